// Conditional statistics: statistics of the values on the N most recent rows on which a condition
// holds, and the value on the N-th earlier such row. Every computation runs from the last row to
// the first with a running state, searching further back only as the window needs: running sums
// for the averages and deviations, monotonic queues for the extremes (each value enters and
// leaves once, so a row costs O(1) on average whatever the data).

#include "indlib/frame/Frame.h"
#include "indlib/frame/Windows.h"

#include <tqrind32/conditional.h>

#include <cmath>
#include <functional>

namespace corv::indlib {
namespace {

enum class CondStat { Max, Min, Range, Sum, Average, Deviation, Normal, InverseNormal };

inline bool conditionHolds(float c) { return isPresent(c) && c != 0.0f; }

template <CondStat kStat>
IndicatorStatus conditionalStatistic()
{
    constexpr bool kDeviationFamily =
        kStat == CondStat::Deviation || kStat == CondStat::Normal || kStat == CondStat::InverseNormal;
    constexpr bool kExtremes =
        kStat == CondStat::Max || kStat == CondStat::Min || kStat == CondStat::Range;
    const FloatColumn out = output();
    const FloatColumn x = operand(1);
    const FloatColumn c = operand(2);
    int n;
    if (out.empty() || x.empty() || c.empty() || !readPeriod(3, n)) return kStatusInvalid;
    if (kDeviationFamily && n < 2) return kStatusInvalid;
    float zParam = 0.0f;
    if constexpr (kStat == CondStat::InverseNormal) {
        if (!readNumber(4, zParam) || isMissing(zParam)) return kStatusInvalid;
    }

    // Aligned at the last rows: index j counts rows back from the last one.
    const std::ptrdiff_t inputs = std::min(x.n, c.n);
    const std::ptrdiff_t rows = std::min(inputs, out.n);
    auto xAt = [&](std::ptrdiff_t j) { return x[x.n - 1 - j]; };
    auto cAt = [&](std::ptrdiff_t j) { return c[c.n - 1 - j]; };

    return withStore([&](auto store) {
        std::ptrdiff_t s = 0;  // next row the search reads
        int k = 0;
        long double s1 = 0.0L, s2 = 0.0L;
        // Extremes of the window: the values enter at its lower edge with the row index as their
        // sequence number and leave at the top, in the same order.
        using HighQueue = MonotonicQueue<std::greater<float>>;
        using LowQueue = MonotonicQueue<std::less<float>>;
        HighQueue::Entry* highRing = nullptr;
        LowQueue::Entry* lowRing = nullptr;
        if constexpr (kExtremes) {
            highRing = workBuffer<HighQueue::Entry, 6>(static_cast<std::size_t>(n));
            lowRing = workBuffer<LowQueue::Entry, 7>(static_cast<std::size_t>(n));
            if (highRing == nullptr || lowRing == nullptr) return kStatusNoMemory;
        }
        HighQueue highs(highRing, n);
        LowQueue lows(lowRing, n);
        double rememberedZ = 0.0;
        double rememberedSd = 0.0;
        const long double nl = n;

        for (std::ptrdiff_t j = 0; j < rows; ++j) {
            while (k < n && s < inputs) {
                const float v = xAt(s);
                const float cv = cAt(s);
                ++s;
                if (isMissing(v) || !conditionHolds(cv)) continue;
                if constexpr (kExtremes) {
                    if (kStat != CondStat::Min) highs.push(s - 1, v);
                    if (kStat != CondStat::Max) lows.push(s - 1, v);
                } else {
                    s1 += v;
                    if constexpr (kDeviationFamily) s2 += static_cast<long double>(v) * v;
                }
                ++k;
            }

            float* row = out.first + (out.n - 1 - j);
            const float xr = xAt(j);
            const float cr = cAt(j);
            if (k < n) {
                *row = kMissing;
            } else {
                switch (kStat) {
                case CondStat::Max: store.value(row, highs.best()); break;
                case CondStat::Min: store.value(row, lows.best()); break;
                case CondStat::Range:
                    store.value(row, static_cast<float>(static_cast<long double>(highs.best()) - lows.best()));
                    break;
                case CondStat::Sum: store.value(row, static_cast<float>(s1)); break;
                case CondStat::Average: store.value(row, static_cast<float>(s1 / nl)); break;
                case CondStat::Deviation: {
                    const long double ss = s2 - s1 * s1 / nl;
                    store.value(row, ss <= 0 ? 0.0f : static_cast<float>(std::sqrt(ss / (nl - 1))));
                    break;
                }
                case CondStat::InverseNormal: {
                    const long double ss = s2 - s1 * s1 / nl;
                    const long double sd = ss <= 0 ? 0.0L : std::sqrt(ss / (nl - 1));
                    store.value(row, static_cast<float>(s1 / nl + zParam * sd));
                    break;
                }
                case CondStat::Normal:
                    if (isPresent(xr) && isPresent(cr)) {
                        const long double ss = s2 - s1 * s1 / nl;
                        if (ss <= 0) {
                            rememberedSd = 0.0;
                            *row = kMissing;
                        } else {
                            const long double sd = std::sqrt(ss / (nl - 1));
                            rememberedSd = static_cast<double>(sd);
                            if (sd == 0) {
                                *row = kMissing;
                            } else {
                                rememberedZ = static_cast<double>((xr - s1 / nl) / sd);
                                store.value(row, static_cast<float>(rememberedZ));
                            }
                        }
                    } else if (rememberedSd != 0.0) {
                        store.value(row, static_cast<float>(rememberedZ));
                    } else {
                        *row = kMissing;
                    }
                    break;
                }
            }

            // Row j leaves the window before the next (earlier) row is done.
            if (isPresent(xr) && conditionHolds(cr) && k > 0) {
                if constexpr (kExtremes) {
                    if (kStat != CondStat::Min) highs.popIfFront(j);
                    if (kStat != CondStat::Max) lows.popIfFront(j);
                } else {
                    s1 -= xr;
                    if constexpr (kDeviationFamily) s2 -= static_cast<long double>(xr) * xr;
                }
                --k;
            }
        }
        return kStatusDone;
    });
}

IndicatorStatus conditionalLag()
{
    const FloatColumn out = output();
    const FloatColumn x = operand(1);
    const FloatColumn c = operand(2);
    int n;
    if (out.empty() || x.empty() || c.empty() || !readCount(3, n)) return kStatusInvalid;
    const std::ptrdiff_t inputs = std::min(x.n, c.n);
    const std::ptrdiff_t rows = std::min(inputs, out.n);
    auto xAt = [&](std::ptrdiff_t j) { return x[x.n - 1 - j]; };
    auto cAt = [&](std::ptrdiff_t j) { return c[c.n - 1 - j]; };
    std::ptrdiff_t s = 0;
    int k = 0;
    for (std::ptrdiff_t j = 0; j < rows; ++j) {
        if (conditionHolds(cAt(j)) && k > 0) --k;
        while (k < n && s < inputs - 1) {
            ++s;
            if (s > j && conditionHolds(cAt(s))) ++k;
        }
        out[out.n - 1 - j] = k == n ? xAt(s) : kMissing;
    }
    return kStatusDone;
}

} // namespace
} // namespace corv::indlib

using namespace corv::indlib;

extern "C" {

TQRIND32_API std::int16_t conditional_maximum_value(void) { return conditionalStatistic<CondStat::Max>(); }
TQRIND32_API std::int16_t conditional_minimum_value(void) { return conditionalStatistic<CondStat::Min>(); }
TQRIND32_API std::int16_t conditional_range_max_min(void) { return conditionalStatistic<CondStat::Range>(); }
TQRIND32_API std::int16_t conditional_sum(void) { return conditionalStatistic<CondStat::Sum>(); }
TQRIND32_API std::int16_t conditional_simple_movavg(void) { return conditionalStatistic<CondStat::Average>(); }
TQRIND32_API std::int16_t conditional_standard_deviation(void) { return conditionalStatistic<CondStat::Deviation>(); }
TQRIND32_API std::int16_t conditional_standard_normal(void) { return conditionalStatistic<CondStat::Normal>(); }
TQRIND32_API std::int16_t conditional_inverse_standard_normal(void) { return conditionalStatistic<CondStat::InverseNormal>(); }
TQRIND32_API std::int16_t conditional_lag(void) { return conditionalLag(); }

} // extern "C"
