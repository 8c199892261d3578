// Market breadth indicators from daily market statistics (advancing and declining issues and
// their volumes, unchanged issues, new highs and lows, issues): per-row ratios with wrapping
// operands, running totals (32-bit), the advance/decline line over a window, and the smoothed
// variants of eight of them.

#include "indlib/averages/Arithmetic.h"
#include "indlib/averages/AverageVariants.h"
#include "indlib/frame/Frame.h"
#include "indlib/frame/Windows.h"
#include "indlib/transforms/SpreadRatios.h"

#include <tqrind32/breadth.h>

#include <algorithm>
#include <cmath>

using namespace corv::indlib;

namespace {

using LD = long double;

IndicatorStatus armsIndex()
{
    return forwardPerRow<4>([](auto store, float* row, const float* v) {
        if (v[1] == 0.0f || v[2] == 0.0f) *row = kMissing;
        else store.value(row, static_cast<float>(LD(v[0]) * v[3] / (LD(v[1]) * v[2])));
    });
}

IndicatorStatus marketThrust()
{
    return forwardPerRow<4>([](auto store, float* row, const float* v) {
        store.value(row, static_cast<float>(LD(v[0]) * v[2] - LD(v[1]) * v[3]));
    });
}

IndicatorStatus marketThrustOscillator()
{
    return forwardPerRow<4>([](auto store, float* row, const float* v) {
        const LD up = LD(v[0]) * v[2], down = LD(v[1]) * v[3];
        if (v[0] == 0.0f || v[1] == 0.0f || v[2] == 0.0f || v[3] == 0.0f || up + down == 0.0L) *row = kMissing;
        else store.value(row, static_cast<float>((up - down) / (up + down)));
    });
}

IndicatorStatus marketRatio2()
{
    return forwardPerRow<3>([](auto store, float* row, const float* v) {
        if (v[2] == 0.0f) *row = kMissing;
        else store.value(row, static_cast<float>((LD(v[0]) - v[1]) / v[2]));
    });
}

IndicatorStatus marketRatio3()
{
    return forwardPerRow<2>([](auto store, float* row, const float* v) {
        const LD sum = LD(v[0]) + v[1];
        if (sum == 0.0L) *row = kMissing;
        else store.value(row, static_cast<float>((LD(v[0]) - v[1]) / sum));
    });
}

IndicatorStatus marketRatio4()
{
    return forwardPerRow<2>([](auto store, float* row, const float* v) {
        const LD sum = LD(v[0]) + v[1];
        if (sum == 0.0L) *row = kMissing;
        else store.value(row, static_cast<float>(LD(v[0]) / sum));
    });
}

// Running total (32-bit) of a - b, or of abs(a - b).
IndicatorStatus runningDifference(bool absolute)
{
    float total = 0.0f;
    return forwardPerRow<2>([&](auto store, float* row, const float* v) {
        const LD d = LD(v[0]) - v[1];
        total = static_cast<float>(total + (absolute ? std::fabs(d) : d));
        store.value(row, total);
    });
}

} // namespace

extern "C" {

TQRIND32_API std::int16_t arms_trading_index(void) { return armsIndex(); }
TQRIND32_API std::int16_t market_thrust(void) { return marketThrust(); }
TQRIND32_API std::int16_t market_thrust_oscillator(void) { return marketThrustOscillator(); }
TQRIND32_API std::int16_t market_ratio2(void) { return marketRatio2(); }
TQRIND32_API std::int16_t market_ratio3(void) { return marketRatio3(); }
TQRIND32_API std::int16_t market_ratio4(void) { return marketRatio4(); }

TQRIND32_API std::int16_t absolute_breadth_index(void)
{
    return forwardPerRow<2>([](auto store, float* row, const float* v) {
        store.value(row, static_cast<float>(std::fabs(LD(v[0]) - v[1])));
    });
}

// Sum of a - b over the N most recent rows in which both are present (backward window).
TQRIND32_API std::int16_t advance_decline_line_indicator(void)
{
    const FloatColumn out = output(), a = operand(1), d = operand(2);
    int n;
    if (out.empty() || a.empty() || d.empty() || !readPeriod(3, n)) return kStatusInvalid;
    return withStore([&](auto store) {
        const std::ptrdiff_t rows = commonRows(out, a, d);
        std::ptrdiff_t la = a.n - 1, ld = d.n - 1;  // next pair to read downward
        double sum = 0.0;
        int count = 0;
        for (std::ptrdiff_t i = 0; i < rows; ++i) {
            while (count < n && la >= 0 && ld >= 0) {
                const float x = a[la--], y = d[ld--];
                if (isPresent(x) && isPresent(y)) {
                    sum += double(x) - double(y);
                    ++count;
                }
            }
            const float x = a[a.n - 1 - i], y = d[d.n - 1 - i];
            float* row = &out[out.n - 1 - i];
            if (count == n) store.value(row, static_cast<float>(sum));
            else *row = kMissing;
            if (isPresent(x) && isPresent(y)) {
                sum -= double(x) - double(y);
                --count;
            }
        }
        return kStatusDone;
    });
}

TQRIND32_API std::int16_t bolton_tremblay_indicator(void)
{
    float total = 0.0f;
    return forwardPerRow<3>([&](auto store, float* row, const float* v) {
        if (v[2] == 0.0f) {
            *row = kMissing;
            return;
        }
        const double r = std::sqrt(std::fabs(double(v[0]) / v[2] + double(v[1]) / v[2]));
        total = static_cast<float>(v[0] > v[1] ? total + r : total - r);
        store.value(row, total);
    });
}

TQRIND32_API std::int16_t cumulative_volume_index(void) { return runningDifference(false); }
TQRIND32_API std::int16_t advance_decline_line(void) { return runningDifference(false); }
TQRIND32_API std::int16_t plurality_index(void) { return runningDifference(true); }

TQRIND32_API std::int16_t high_low_logic_index(void)
{
    return forwardPerRow<3>([](auto store, float* row, const float* v) {
        if (v[2] == 0.0f) *row = kMissing;
        else store.value(row, static_cast<float>(LD(std::min(v[0], v[1])) / v[2]));
    });
}

TQR_SMOOTHED_AVERAGES(arms_trading_index, armsIndex, 4)
TQR_SMOOTHED_AVERAGES(market_thrust, marketThrust, 4)
TQR_SMOOTHED_AVERAGES(market_thrust_osc, marketThrustOscillator, 4)
TQR_SMOOTHED_AVERAGES(market_ratio2, marketRatio2, 3)
TQR_SMOOTHED_AVERAGES(market_ratio3, marketRatio3, 2)
TQR_SMOOTHED_AVERAGES(market_ratio4, marketRatio4, 2)
TQR_SMOOTHED_AVERAGES(market_spread, subtractOp, 2)

// The two-series ratio's other smoothed variants (the ratio itself is a spread ratio).
TQRIND32_API std::int16_t market_ratio1_exp_movavg(void) { return smoothedVariant(spreadRatio, 2, Smoothing::ExpMovavg); }
TQRIND32_API std::int16_t market_ratio1_exp_movavg_diff(void) { return smoothedVariant(spreadRatio, 2, Smoothing::ExpMovavgDiff); }
TQRIND32_API std::int16_t market_ratio1_simple_movavg(void) { return smoothedVariant(spreadRatio, 2, Smoothing::SimpleMovavg); }
TQRIND32_API std::int16_t market_ratio1_volwgt_movavg_diff(void) { return smoothedVariant(spreadRatio, 2, Smoothing::VolwgtMovavgDiff); }
TQRIND32_API std::int16_t futures_ratio1_exp_movavg(void) { return smoothedVariant(spreadRatio, 2, Smoothing::ExpMovavg); }
TQRIND32_API std::int16_t futures_ratio1_exp_movavg_diff(void) { return smoothedVariant(spreadRatio, 2, Smoothing::ExpMovavgDiff); }
TQRIND32_API std::int16_t futures_ratio1_simple_movavg(void) { return smoothedVariant(spreadRatio, 2, Smoothing::SimpleMovavg); }
TQRIND32_API std::int16_t futures_ratio1_volwgt_movavg_diff(void) { return smoothedVariant(spreadRatio, 2, Smoothing::VolwgtMovavgDiff); }

} // extern "C"
