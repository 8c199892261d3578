// Price targets, stop and trailing levels, activation, inactivity and extremes since a trade
// event.

#include "SlotHarness.h"

#include <tqrind32/trading.h>

#include <gtest/gtest.h>

#include <random>

using namespace slotharness;

namespace {

using Fn = std::int16_t (*)();

using Trade = FillColumns;

TEST(TradeTargets, ProfitTargetsAndFloor)
{
    Trade f(10);
    f.le[5] = 100.0f;
    f.lx[9] = 101.0f;
    std::vector<float> price = {99, 99, 99, 99, 99, 100, 101, 102, 101.5f, 101};
    std::vector<float> out = outColumn(10);
    ASSERT_EQ(call(price_change_target_points, out, {price, f.le, f.lx, f.se, f.sx, 2}), 0);
    EXPECT_EQ(out, (std::vector<float>{0, 0, 0, 0, 0, 0, 0, 1, 0, 0}));
    ASSERT_EQ(call(price_change_targetvalue_points, out, {price, f.le, f.lx, f.se, f.sx, 2}), 0);
    EXPECT_EQ(out, (std::vector<float>{M, M, M, M, M, 102, 102, 102, 102, M}));
    ASSERT_EQ(call(price_floor_points, out, {f.le, f.lx, f.se, f.sx, 2}), 0);
    EXPECT_EQ(out, (std::vector<float>{M, M, M, M, M, 98, 98, 98, 98, M}));
    // A missing price while in the trade leaves the row as it was.
    price[6] = M;
    out = outColumn(10);
    ASSERT_EQ(call(price_change_target_points, out, {price, f.le, f.lx, f.se, f.sx, 2}), 0);
    EXPECT_EQ(out[6], -12345.0f);
}

TEST(TradeTargets, ShortPercentLevels)
{
    Trade f(3);
    f.se[1] = 50.0f;
    std::vector<float> price = {50, 50, 44};
    std::vector<float> out = outColumn(3);
    ASSERT_EQ(call(price_change_targetvalue_percent, out, {price, f.le, f.lx, f.se, f.sx, 10}), 0);
    EXPECT_FLOAT_EQ(out[1], 45.0f);
    ASSERT_EQ(call(price_floor_percent, out, {f.le, f.lx, f.se, f.sx, 10}), 0);
    EXPECT_FLOAT_EQ(out[2], 55.0f);
    ASSERT_EQ(call(price_change_target_percent, out, {price, f.le, f.lx, f.se, f.sx, 10}), 0);
    EXPECT_EQ(out, (std::vector<float>{0, 0, 1}));
}

TEST(TradeTargets, TrailingAndActivation)
{
    Trade f(6);
    f.le[1] = 100.0f;
    std::vector<float> high = {99, 100.5f, 103, 102, M, 101.5f}, low(6, 95.0f);
    std::vector<float> out = outColumn(6);
    ASSERT_EQ(call(trailing_price_points, out, {high, low, f.le, f.lx, f.se, f.sx, 1}), 0);
    EXPECT_EQ(out, (std::vector<float>{M, 99.5f, 102, 102, 102, 102}));

    std::vector<float> high2 = {99, 101.5f, 102, 102.5f, 100, 100};
    ASSERT_EQ(call(entry_price_point_activation, out, {high2, low, f.le, f.lx, f.se, f.sx, 2}), 0);
    EXPECT_EQ(out, (std::vector<float>{M, M, M, 100, 100, 100}));
}

TEST(TradeTargets, DistanceChecks)
{
    Trade f(3);
    std::vector<float> price = {1, 2, 3};
    for (float t : {-1.0f, M}) {
        std::vector<float> out = outColumn(3);
        EXPECT_EQ(call(price_change_target_points, out, {price, f.le, f.lx, f.se, f.sx, t}), 1);
        EXPECT_EQ(call(price_floor_percent, out, {f.le, f.lx, f.se, f.sx, t}), 1);
        EXPECT_EQ(out, outColumn(3));
    }
    f.le[0] = 1.0f;
    std::vector<float> out = outColumn(3);
    EXPECT_EQ(call(price_change_target_points, out, {price, f.le, f.lx, f.se, f.sx, 0}), 0);
    EXPECT_EQ(out, (std::vector<float>{1, 1, 1}));
    std::vector<float> values = {4, 5, 6};
    EXPECT_EQ(call(minvalue_since_exit_filled, out, {f.le, f.lx, f.se, f.sx, values, 0}), 0);
    EXPECT_EQ(out, (std::vector<float>{0, 0, 0}));
    out = outColumn(3);
    EXPECT_EQ(call(minvalue_since_exit_activated, out, {f.le, f.lx, f.se, f.sx, values, 0}), 1);
    EXPECT_EQ(call(price_inactivity_points, out, {price, price, f.le, f.lx, f.se, f.sx, 1, 0}), 1);
    EXPECT_EQ(out, outColumn(3));
}

TEST(TradeTargets, Inactivity)
{
    Trade f(8);
    f.le[1] = 10.0f;
    // Rows 1..7 long. The bars after the entry barely move; row 6 has a rise of 2 from its low.
    std::vector<float> high = {10, 10.5f, 10.4f, 10.6f, 10.5f, 10.5f, 12.0f, 11.9f};
    std::vector<float> low = {9.5f, 9.8f, 9.9f, 10.0f, 10.1f, 10.0f, 10.0f, 11.8f};
    std::vector<float> out = outColumn(8);
    ASSERT_EQ(call(price_inactivity_points, out, {high, low, f.le, f.lx, f.se, f.sx, 1, 3}), 0);
    // k = 1, 2, 3 on rows 1-3 (not more than N); rows 4, 5 quiet; rows 6, 7 see the rise.
    EXPECT_EQ(out, (std::vector<float>{0, 0, 0, 0, 1, 1, 0, 0}));
}

TEST(TradeTargets, MaxSinceEntryFilled)
{
    Trade f(7);
    f.le[2] = 5.0f;
    f.lx[4] = 6.0f;
    std::vector<float> values = {9, 1, 3, 2, M, 7, 4};
    std::vector<float> out = outColumn(7);
    ASSERT_EQ(call(maxvalue_since_entry_filled, out, {f.le, f.lx, f.se, f.sx, values, 1}), 0);
    EXPECT_EQ(out, (std::vector<float>{0, 0, 3, 3, 3, 7, 7}));
}

// Reference: the extreme over the rows from the N-th most recent event found by a backward walk.
TEST(TradeTargets, ExtremesMatchBackwardWalk)
{
    std::mt19937 rng(9);
    std::uniform_int_distribution<int> d(0, 99);
    const std::size_t n = 600;
    Trade f(n);
    for (std::size_t i = 0; i < n; ++i) {
        if (d(rng) < 8) f.le[i] = d(rng) % 2 ? 1.0f : 50.0f + d(rng);
        if (d(rng) < 8) f.lx[i] = 60.0f;
        if (d(rng) < 8) f.se[i] = d(rng) % 2 ? 1.0f : 40.0f;
        if (d(rng) < 8) f.sx[i] = 45.0f;
    }
    std::vector<float> values = randomWalk(n, 2, 0.3);
    struct E
    {
        Fn fn;
        bool max, act, exits;
    };
    const E cases[] = {{maxvalue_since_entry_activated, true, true, false}, {minvalue_since_entry_filled, false, false, false},
                       {maxvalue_since_exit_filled, true, false, true}, {minvalue_since_exit_activated, false, true, false}};
    for (const E& e : cases) {
        for (int nth : {1, 2, 4}) {
            std::vector<float> out = outColumn(n);
            ASSERT_EQ(call(e.fn, out, {f.le, f.lx, f.se, f.sx, values, nth}), 0);
            const auto& a = e.exits ? f.lx : f.le;
            const auto& b = e.exits ? f.sx : f.se;
            auto ev = [&](float v) { return !missing(v) && (!e.act || v == 1.0f); };
            int side = 0;
            for (long i = 0; i < long(n); ++i) {
                // Round trip of the fill form (entry-fill exports only).
                bool rt = false;
                if (!e.act && !e.exits) {
                    if (!missing(f.le[i])) { side = 1; rt = !missing(f.lx[i]); if (rt) side = 0; }
                    else if (side == 1 && !missing(f.lx[i])) side = 0;
                    if (!missing(f.se[i])) { side = -1; rt = !missing(f.sx[i]); if (rt) side = 0; }
                    else if (side == -1 && !missing(f.sx[i])) side = 0;
                }
                float expected;
                if (rt) {
                    expected = values[i];
                } else {
                    long seen = 0, r = i;
                    for (; r >= 0; --r) {
                        seen += ev(a[r]) + ev(b[r]);
                        if (seen >= nth) break;
                    }
                    if (r < 0) {
                        expected = 0;
                    } else {
                        expected = M;
                        for (long j = r; j <= i; ++j)
                            if (!missing(values[j]) && (missing(expected) || (e.max ? values[j] > expected : values[j] < expected)))
                                expected = values[j];
                    }
                }
                EXPECT_EQ(out[i], expected) << nth << " row " << i;
            }
        }
    }
}

} // namespace

namespace {

// Short trade: the walk looks for a high more than T above a low on the same or a later row;
// a missing low on the current row starts the reference far above every price.
TEST(TradeTargets, InactivityShortWithMissingLow)
{
    Trade f(6);
    f.se[0] = 20.0f;
    std::vector<float> high = {20.5f, 20.4f, 20.3f, 21.0f, 20.0f, 20.0f};
    std::vector<float> low = {19.5f, 19.6f, M, 19.8f, 19.9f, 19.9f};
    const std::vector<float> expected = {0, 0, 1, 0, 0, 1};
    std::vector<float> out = outColumn(6);
    ASSERT_EQ(call(price_inactivity_points, out, {high, low, f.le, f.lx, f.se, f.sx, 1, 2}), 0);
    EXPECT_EQ(out, expected);
    out = outColumn(6);
    ASSERT_EQ(call(price_inactivity_percent, out, {high, low, f.le, f.lx, f.se, f.sx, 5, 2}), 0);
    EXPECT_EQ(out, expected);
}

} // namespace
