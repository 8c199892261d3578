// Moving averages, windowed and running sums and products, lag and lead.
//
// Window computations run backward (last row to first) over the N most recent present values at
// or before each row; running computations run forward. Sums are kept in double precision.

#include "indlib/averages/MovingAverages.h"

#include "indlib/frame/Frame.h"
#include "indlib/frame/Windows.h"

#include <cmath>

namespace corv::indlib {

namespace {

// Window sum of the N most recent present values, stored as sum / N or as the sum.
template <bool kAverage, class Store>
void validWindowSum(FloatColumn in, FloatColumn out, int n, Store store)
{
    const double divisor = static_cast<float>(n);
    double sum = 0.0;
    backwardValidWindow(
        in, out, n, [&](float v) { sum += v; },
        [&](float* row, bool full, float) {
            if (!full) {
                *row = kMissing;
            } else if constexpr (kAverage) {
                store.value(row, static_cast<float>(sum / divisor));
            } else {
                store.value(row, static_cast<float>(sum));
            }
        },
        [&](float cur) { sum -= cur; });
}

template <bool kAverage>
IndicatorStatus windowSumExport()
{
    const FloatColumn out = output();
    const FloatColumn in = operand(1);
    int n;
    if (out.empty() || in.empty() || !readPeriod(2, n)) return kStatusInvalid;
    return withStore([&](auto store) {
        validWindowSum<kAverage>(in, out, n, store);
        return kStatusDone;
    });
}

// Forward running total from `start`; missing rows stay missing and leave the total.
IndicatorStatus runningSum(double start)
{
    const FloatColumn out = output();
    const FloatColumn in = operand(1);
    if (out.empty() || in.empty()) return kStatusInvalid;
    const std::ptrdiff_t rows = commonRows(in, out);
    return withStore([&](auto store) {
        double s = start;
        for (std::ptrdiff_t i = 0; i < rows; ++i) {
            const float x = in[i];
            if (isMissing(x)) {
                out[i] = kMissing;
            } else {
                s += x;
                store.value(&out[i], static_cast<float>(s));
            }
        }
        return kStatusDone;
    });
}

} // namespace

IndicatorStatus simpleMovavg() { return windowSumExport<true>(); }
IndicatorStatus movingSum() { return windowSumExport<false>(); }
IndicatorStatus cumulativeTotal() { return runningSum(0.0); }

} // namespace corv::indlib

using namespace corv::indlib;

extern "C" {

TQRIND32_API std::int16_t simple_movavg(void) { return simpleMovavg(); }
TQRIND32_API std::int16_t movingsum(void) { return movingSum(); }
TQRIND32_API std::int16_t moving_sum(void) { return movingSum(); }
TQRIND32_API std::int16_t cumulative(void) { return cumulativeTotal(); }

TQRIND32_API std::int16_t cumulativesum(void)
{
    float s0;
    if (!readNumber(2, s0) || isMissing(s0)) return kStatusInvalid;
    return runningSum(s0);
}

TQRIND32_API std::int16_t cumulativeproduct(void)
{
    const FloatColumn out = output();
    const FloatColumn in = operand(1);
    float p0;
    if (out.empty() || in.empty() || !readNumber(2, p0) || isMissing(p0)) return kStatusInvalid;
    const std::ptrdiff_t rows = commonRows(in, out);
    return withStore([&](auto store) {
        double p = p0;
        for (std::ptrdiff_t i = 0; i < rows; ++i) {
            const float x = in[i];
            if (isMissing(x) || x == 0.0f) {
                out[i] = kMissing;
                continue;
            }
            if (p > -1E12 && p < 1E12) p *= x;
            store.value(&out[i], static_cast<float>(p));
        }
        return kStatusDone;
    });
}

} // extern "C"
