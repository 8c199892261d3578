// Volume indicators: raw values, smoothed variants weighted by the raw computation's own volume,
// and the resistance computations.

#include "SlotHarness.h"

#include <tqrind32/tqrind32.h>
#include <tqrind32/volume.h>

#include <gtest/gtest.h>

using namespace slotharness;

namespace {

using Fn = std::int16_t (*)();

TEST(VolumeIndicators, RawValues)
{
    std::vector<float> p = {10, 11}, v = {500, 700};
    EXPECT_EQ(computed(on_balance_volume_raw, {p, v}, 2), (std::vector<float>{M, 700}));
    EXPECT_EQ(computed(obv_cumulative, {p, v}, 2), (std::vector<float>{M, 700}));
    EXPECT_EQ(computed(volume_price_trend_raw, {p, v}, 2), (std::vector<float>{M, 700}));
    std::vector<float> p3 = {10, 12, 9, 9}, v3 = {100, 100, 50, 80};
    EXPECT_EQ(computed(negative_volume_index_raw, {p3, v3}, 4), (std::vector<float>{M, 0, -0.25f, 0}));
    EXPECT_EQ(computed(positive_volume_index_raw, {p3, v3}, 4), (std::vector<float>{M, 0, 0, 0}));
    EXPECT_EQ(computed(volume_life_force_raw, {p3, v3}, 4), (std::vector<float>{M, 0, 50, 0}));
    std::vector<float> h = {12, 12, 13}, l = {8, 9, 10}, c = {10, 10, 11};
    EXPECT_EQ(computed(accum_dist_raw, {h, l, c}, 3), (std::vector<float>{M, 0, 1}));
    std::vector<float> vol = {100, 200, 300};
    EXPECT_EQ(computed(volume_accumulation2_raw, {h, l, c, vol}, 3), (std::vector<float>{0, -100, -150}));
    EXPECT_FLOAT_EQ(computed(volume_accumulation1_raw, {h, l, c, vol}, 3)[2], -100.0f);
    std::vector<float> o = {9, 11, 10}, flat = {5, 5, 5};
    EXPECT_FLOAT_EQ(computed(volume_accumulation3_raw, {o, h, l, c, vol}, 3)[0], 25.0f);
    EXPECT_TRUE(missing(computed(volume_accumulation3_raw, {o, flat, flat, c, vol}, 3)[0]));
    std::vector<float> zeroVol = {100, 0, 200};
    const std::vector<float> ease = computed(arms_ease_of_movement_raw, {h, l, zeroVol}, 3);
    EXPECT_TRUE(missing(ease[0]) && missing(ease[1]));
    EXPECT_FLOAT_EQ(ease[2], (23.0f - 21.0f) * 3.0f / 400.0f);
}

TEST(VolumeIndicators, OnBalanceVolumeMatchesAPlainLoop)
{
    // Rises, falls and unchanged prices in random order, a few missing rows.
    std::vector<float> p = randomWalk(5000, 31, 0.01), v = randomWalk(5000, 32, 0.01, 1000.0f);
    for (std::size_t i = 0; i < p.size(); i += 7)
        if (i > 0 && !missing(p[i - 1])) p[i] = p[i - 1];
    std::vector<float> raw(p.size(), M), total(p.size(), M);
    double sum = 0;
    float prev = 0;
    bool first = true;
    for (std::size_t i = 0; i < p.size(); ++i) {
        if (missing(p[i]) || missing(v[i])) continue;
        if (!first && prev != 0) {
            raw[i] = p[i] > prev ? v[i] : (p[i] < prev ? -v[i] : 0.0f);
            total[i] = float(sum += raw[i]);
        }
        first = false;
        prev = p[i];
    }
    EXPECT_EQ(computed(on_balance_volume_raw, {p, v}, p.size()), raw);
    EXPECT_TRUE(sameColumn(computed(obv_cumulative, {p, v}, p.size()), total, 1e-6));
}

TEST(VolumeIndicators, ZeroAndMissingPreviousPrice)
{
    std::vector<float> p = {0, 5, M, 6}, v = {1, 2, 3, 4};
    // Row 1 follows a price of 0: missing; row 3 compares with row 1 across the missing row.
    EXPECT_EQ(computed(on_balance_volume_raw, {p, v}, 4), (std::vector<float>{M, M, M, 4}));
    EXPECT_EQ(computed(volume_price_trend_raw, {p, v}, 4), (std::vector<float>{M, M, M, 4}));
}

TEST(VolumeIndicators, VolumeWeightedVariantsUseOwnVolume)
{
    std::vector<float> p = randomWalk(40, 3), v = randomWalk(40, 4, 0.0, 1000.0f);
    std::vector<float> raw = computed(on_balance_volume_raw, {p, v}, 40);
    EXPECT_EQ(computed(obv_volwgt_movavg, {p, v, 5}, 40), computed(volwgt_movavg, {raw, v, 5}, 40));
    EXPECT_EQ(computed(obv_volwgt_movavg_diff, {p, v, 3, 6}, 40), computed(volwgt_movavg_difference, {raw, v, 3, 6}, 40));
    EXPECT_EQ(computed(obv_simple_movavg, {p, v, 4}, 40), computed(simple_movavg, {raw, 4}, 40));
    EXPECT_EQ(computed(obv_sum, {p, v, 4}, 40), computed(movingsum, {raw, 4}, 40));
    // accum_dist has no volume of its own: volume column at 4, period at 5.
    std::vector<float> h = randomWalk(40, 5), l = randomWalk(40, 6), c = randomWalk(40, 7);
    std::vector<float> ad = computed(accum_dist_raw, {h, l, c}, 40);
    EXPECT_EQ(computed(accum_dist_volwgt_movavg, {h, l, c, v, 5}, 40), computed(volwgt_movavg, {ad, v, 5}, 40));
    EXPECT_EQ(computed(obv_simple_movavg, {p, v, 0}, 40, 1).size(), 40u);
}

TEST(VolumeIndicators, ResistanceEdges)
{
    std::vector<float> falling = {10, 9, 8, 7, 6, 5}, v(6, 100.0f);
    EXPECT_EQ(computed(resistance_to_advances, {falling, v, 2}, 6), (std::vector<float>{M, M, M, 0, 0, 0}));
    EXPECT_EQ(computed(resistance_to_declines, {falling, v, 2}, 6), (std::vector<float>{M, M, M, 100, 100, 100}));
    std::vector<float> one = {5}, oneV = {1};
    EXPECT_TRUE(missing(computed(resistance_to_advances, {one, oneV, 1}, 1)[0]));
    EXPECT_EQ(computed(resistance_to_advances, {falling, v, 0}, 6, 1), outColumn(6));
}

TEST(VolumeIndicators, ResistanceMatchesWindowSums)
{
    const std::size_t n = 500;
    std::vector<float> p = randomWalk(n, 8, 0.05), v = randomWalk(n, 9, 0.05, 500.0f);
    for (int period : {1, 3, 10}) {
        for (bool adv : {true, false}) {
            const std::vector<float> out = computed(adv ? resistance_to_advances : resistance_to_declines, {p, v, period}, n);
            for (long i = 0; i < long(n); ++i) {
                if (i <= period || missing(p[i]) || missing(v[i])) {
                    EXPECT_TRUE(missing(out[i])) << i;
                    continue;
                }
                double vs = 0, ds = 0;
                for (long j = i - period + 1; j <= i; ++j) {
                    if (missing(p[j]) || missing(p[j - 1]) || missing(v[j])) continue;
                    const double d = adv ? double(p[j]) - p[j - 1] : double(p[j - 1]) - p[j];
                    if (d > 0) vs += v[j], ds += d;
                }
                const double expected = ds == 0 ? 0 : vs / ds;
                EXPECT_NEAR(out[i], expected, 1e-3 * std::max(1.0, std::fabs(expected))) << i;
            }
        }
    }
}

} // namespace
