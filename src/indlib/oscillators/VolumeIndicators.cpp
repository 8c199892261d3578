// Volume indicators: ten raw per-bar values (accumulation/distribution, ease of movement, volume
// indexes, on-balance volume, volume accumulation, life force, price trend) with their smoothed
// variants, and the resistance to advances and to declines over a window.

#include "indlib/averages/AverageVariants.h"
#include "indlib/frame/Frame.h"
#include "indlib/frame/MoveParts.h"

#include <tqrind32/volume.h>

#include <algorithm>
#include <bit>
#include <cstdint>

using namespace corv::indlib;

namespace {

// Forward running loop over K operands and the output. A row is valid when no operand is
// missing; rule(store, row, values, prev, first) writes a valid row (prev: the previous valid
// row's values; first: no valid row before it). After a valid row its values become prev.
template <int K, class Rule>
IndicatorStatus rawPass(Rule rule)
{
    const FloatColumn out = output();
    if (out.empty()) return kStatusInvalid;
    FloatColumn cols[K];
    std::ptrdiff_t rows = out.n;
    for (int k = 0; k < K; ++k) {
        cols[k] = operand(k + 1);
        if (cols[k].empty()) return kStatusInvalid;
        rows = std::min(rows, cols[k].n);
    }
    return withStore([&](auto store) {
        double prev[K] = {};
        bool first = true;
        for (std::ptrdiff_t i = 0; i < rows; ++i) {
            double v[K];
            bool valid = true;
            for (int k = 0; k < K; ++k) {
                const float x = cols[k][i];
                valid &= isPresent(x);
                v[k] = x;
            }
            if (!valid) {
                out[i] = kMissing;
                continue;
            }
            rule(store, &out[i], v, prev, first);
            std::copy(v, v + K, prev);
            first = false;
        }
        return kStatusDone;
    });
}

template <class Store>
inline void put(const Store& store, float* row, bool missing, double value)
{
    if (missing) *row = kMissing;
    else store.value(row, static_cast<float>(value));
}

IndicatorStatus accumDist()
{
    return rawPass<3>([](auto store, float* row, const double* v, const double* p, bool first) {
        const double h = v[0], l = v[1], c = v[2];
        put(store, row, first, c > p[2] ? c - l : (c < p[2] ? c - h : 0.0));
    });
}

IndicatorStatus armsEase()
{
    return rawPass<3>([](auto store, float* row, const double* v, const double* p, bool first) {
        const double h = v[0], l = v[1], vol = v[2];
        put(store, row, first || vol == 0.0, ((h + l) - (p[0] + p[1])) * (h - l) / (2.0 * vol));
    });
}

IndicatorStatus negativeVolumeIndex()
{
    return rawPass<2>([](auto store, float* row, const double* v, const double* p, bool first) {
        put(store, row, first || p[0] == 0.0, v[1] < p[1] ? (v[0] - p[0]) / p[0] : 0.0);
    });
}

IndicatorStatus onBalanceVolume()
{
    return rawPass<2>([](auto store, float* row, const double* v, const double* p, bool first) {
        // +volume on a rise, -volume on a fall, 0 when unchanged; selected without a branch.
        put(store, row, first || p[0] == 0.0, keptIf(v[0] > p[0], v[1]) - keptIf(v[0] < p[0], v[1]));
    });
}

IndicatorStatus positiveVolumeIndex()
{
    return rawPass<2>([](auto store, float* row, const double* v, const double* p, bool first) {
        put(store, row, first || p[0] == 0.0, v[1] > p[1] ? (v[0] - p[0]) / p[0] : 0.0);
    });
}

IndicatorStatus volumeAccumulation1()
{
    return rawPass<4>([](auto store, float* row, const double* v, const double*, bool) {
        const double h = v[0], l = v[1], c = v[2], vol = v[3];
        put(store, row, h == l, vol * ((c - l) - (h - c)) / (h - l));
    });
}

IndicatorStatus volumeAccumulation2()
{
    return rawPass<4>([](auto store, float* row, const double* v, const double*, bool) {
        const double h = v[0], l = v[1], c = v[2], vol = v[3];
        put(store, row, false, vol * (c - (h + l) * 0.5));
    });
}

IndicatorStatus volumeAccumulation3()
{
    return rawPass<5>([](auto store, float* row, const double* v, const double*, bool) {
        const double o = v[0], h = v[1], l = v[2], c = v[3], vol = v[4];
        put(store, row, h == l, vol * (c - o) / (h - l));
    });
}

IndicatorStatus volumeLifeForce()
{
    return rawPass<2>([](auto store, float* row, const double* v, const double* p, bool first) {
        put(store, row, first || p[0] == 0.0, v[0] > p[0] ? v[1] - p[1] : (v[0] < p[0] ? p[1] - v[1] : 0.0));
    });
}

IndicatorStatus volumePriceTrend()
{
    return rawPass<2>([](auto store, float* row, const double* v, const double* p, bool first) {
        put(store, row, first || p[0] == 0.0, v[1] * (v[0] - p[0]));
    });
}

// Smoothed variants. The volume-weighted ones weight by the raw computation's own volume operand,
// its last one (n), so the volume-weighted step finds the volume at n and its periods after it.
IndicatorStatus variant(IndicatorStatus (*raw)(), int n, bool ownVolume, Smoothing kind)
{
    const bool weighted = kind == Smoothing::VolwgtMovavg || kind == Smoothing::VolwgtMovavgDiff;
    return smoothedVariant(raw, weighted && ownVolume ? n - 1 : n, kind);
}

// Resistance to advances (Advances) or declines over a window of P rows: the volume of the
// counting rows over the price distance they covered. Backward pass with running sums. A row
// counts when its price, its volume and the previous row's price are present and it moved the
// right way; a row whose own price or volume is missing is written missing.
template <bool Advances>
IndicatorStatus resistance()
{
    const FloatColumn out = output(), price = operand(1), volume = operand(2);
    int p;
    if (out.empty() || price.empty() || volume.empty() || !readPeriod(3, p)) return kStatusInvalid;
    const std::ptrdiff_t rows = commonRows(out, price, volume);
    // Views of the aligned rows (the columns are aligned at their last rows).
    const float* pr = price.first + (price.n - rows);
    const float* vo = volume.first + (volume.n - rows);
    float* o = out.first + (out.n - rows);
    // A row's share of the sums: its volume and distance when it counts, else nothing (adding
    // and taking out 0 leaves the sums exactly as they were, so no branch is needed).
    auto share = [&](std::ptrdiff_t j, double& vol, double& dist) {
        const float p0 = pr[j - 1], p1 = pr[j], v = vo[j];
        const double d = Advances ? double(p1) - double(p0) : double(p0) - double(p1);
        const bool counts = isPresent(p0) & isPresent(p1) & isPresent(v) & (d > 0.0);
        // Masks rather than branches: whether a row counts is as random as the prices.
        const std::uint64_t mask = std::uint64_t(0) - std::uint64_t(counts);
        vol = std::bit_cast<double>(std::bit_cast<std::uint64_t>(double(v)) & mask);
        dist = std::bit_cast<double>(std::bit_cast<std::uint64_t>(d) & mask);
        return int(counts);
    };
    return withStore([&](auto store) {
        double volSum = 0.0, distSum = 0.0;
        std::ptrdiff_t counting = 0;
        auto enter = [&](std::ptrdiff_t j) {
            double v, d;
            counting += share(j, v, d);
            volSum += v;
            distSum += d;
        };
        auto leave = [&](std::ptrdiff_t j) {
            double v, d;
            counting -= share(j, v, d);
            volSum -= v;
            distSum -= d;
        };
        // The last row to receive a value is P + 1: the first P + 1 rows stay missing.
        const std::ptrdiff_t lastMissing = std::min<std::ptrdiff_t>(p, rows - 1);
        if (rows - 1 > p) {
            for (std::ptrdiff_t j = rows - p; j < rows; ++j) enter(j);
            for (std::ptrdiff_t i = rows - 1; i > p; --i) {
                if (isMissing(pr[i]) || isMissing(vo[i])) o[i] = kMissing;
                else store.value(&o[i], counting == 0 ? 0.0f : static_cast<float>(volSum / distSum));
                leave(i);
                enter(i - p);
            }
        }
        for (std::ptrdiff_t i = 0; i <= lastMissing; ++i) o[i] = kMissing;
        return kStatusDone;
    });
}

} // namespace

#define TQR_VOLUME_FAMILY(prefix, raw, n, own)                                                         \
    TQRIND32_API std::int16_t prefix##cumulative(void) { return variant(raw, n, own, Smoothing::Cumulative); } \
    TQRIND32_API std::int16_t prefix##sum(void) { return variant(raw, n, own, Smoothing::Sum); }       \
    TQRIND32_API std::int16_t prefix##exp_movavg(void) { return variant(raw, n, own, Smoothing::ExpMovavg); } \
    TQRIND32_API std::int16_t prefix##exp_movavg_diff(void)                                            \
    {                                                                                                  \
        return variant(raw, n, own, Smoothing::ExpMovavgDiff);                                         \
    }                                                                                                  \
    TQRIND32_API std::int16_t prefix##simple_movavg(void) { return variant(raw, n, own, Smoothing::SimpleMovavg); } \
    TQRIND32_API std::int16_t prefix##simple_movavg_diff(void)                                         \
    {                                                                                                  \
        return variant(raw, n, own, Smoothing::SimpleMovavgDiff);                                      \
    }                                                                                                  \
    TQRIND32_API std::int16_t prefix##volwgt_movavg(void) { return variant(raw, n, own, Smoothing::VolwgtMovavg); } \
    TQRIND32_API std::int16_t prefix##volwgt_movavg_diff(void)                                         \
    {                                                                                                  \
        return variant(raw, n, own, Smoothing::VolwgtMovavgDiff);                                      \
    }

extern "C" {

TQRIND32_API std::int16_t accum_dist_raw(void) { return accumDist(); }
TQRIND32_API std::int16_t arms_ease_of_movement_raw(void) { return armsEase(); }
TQRIND32_API std::int16_t negative_volume_index_raw(void) { return negativeVolumeIndex(); }
TQRIND32_API std::int16_t on_balance_volume_raw(void) { return onBalanceVolume(); }
TQRIND32_API std::int16_t positive_volume_index_raw(void) { return positiveVolumeIndex(); }
TQRIND32_API std::int16_t volume_accumulation1_raw(void) { return volumeAccumulation1(); }
TQRIND32_API std::int16_t volume_accumulation2_raw(void) { return volumeAccumulation2(); }
TQRIND32_API std::int16_t volume_accumulation3_raw(void) { return volumeAccumulation3(); }
TQRIND32_API std::int16_t volume_life_force_raw(void) { return volumeLifeForce(); }
TQRIND32_API std::int16_t volume_price_trend_raw(void) { return volumePriceTrend(); }

TQR_VOLUME_FAMILY(accum_dist_, accumDist, 3, false)
TQR_VOLUME_FAMILY(arms_ease_of_movement_, armsEase, 3, true)
TQR_VOLUME_FAMILY(neg_vol_index_, negativeVolumeIndex, 2, true)
TQR_VOLUME_FAMILY(obv_, onBalanceVolume, 2, true)
TQR_VOLUME_FAMILY(pos_vol_index_, positiveVolumeIndex, 2, true)
TQR_VOLUME_FAMILY(vol_accum1_, volumeAccumulation1, 4, true)
TQR_VOLUME_FAMILY(vol_accum2_, volumeAccumulation2, 4, true)
TQR_VOLUME_FAMILY(vol_accum3_, volumeAccumulation3, 5, true)
TQR_VOLUME_FAMILY(vol_lifeforce_, volumeLifeForce, 2, true)
TQR_VOLUME_FAMILY(vol_pricetrend_, volumePriceTrend, 2, true)

TQRIND32_API std::int16_t resistance_to_advances(void) { return resistance<true>(); }
TQRIND32_API std::int16_t resistance_to_declines(void) { return resistance<false>(); }

} // extern "C"
