// Least-squares lines over a trailing window of P pairs: on time (the rank of each valid value)
// and of one series on another. The slope on time usually runs on linearly weighted window sums
// (slopeOnRanks). One backward pass keeps the window sums of x, y, x², y² and xy
// (Double between rows; a window taking in more than one pair at a time accumulates in extended
// precision); a pair leaves the sums exactly as it entered them. The kernels are compiled for the
// baseline instruction set and with fused multiply-add, chosen at run time, with equal results.

#include "indlib/averages/LinearWeights.h"
#include "indlib/frame/Frame.h"

#include <tqrind32/statistics.h>

#include <cmath>

using namespace corv::indlib;

namespace {

enum class Out { Slope, R, R2, StdErr, PredChange, PredValue, XIntercept, YIntercept };

constexpr bool needsYY(Out k) { return k == Out::R || k == Out::R2 || k == Out::StdErr; }

#define INDLIB_KERNELS "indlib/oscillators/LinearRegressionKernels.h"
#include "indlib/oscillators/TwoCodePaths.h"

// Slope on time for the usual call (plain store, output and series of one length, ranks exact as
// Singles). The ranks of a window's values are consecutive, so its slope follows from the linearly
// weighted sums of its values without the ranks being written: Sxy is the sum of the values times
// their weights less the middle weight (P + 1) / 2, and Sxx = P (P² - 1) / 12 for every full
// window.
bool slopeOnRanks(FloatColumn out, FloatColumn ys, int p)
{
    if (out.n != ys.n || frame().OutputCombineCode != 0) return false;
    constexpr std::ptrdiff_t kExactRanks = std::ptrdiff_t(1) << 24;
    if (ys.n > kExactRanks) {
        std::ptrdiff_t valid = 0;
        for (std::ptrdiff_t i = 0; i < ys.n; ++i) valid += isPresent(ys[i]);
        if (valid > kExactRanks) return false;
    }
    const double pd = p;
    const double sxx = static_cast<float>(pd * (pd * pd - 1.0) / 12.0);
    const double centre = (pd + 1.0) * 0.5;
    LinearWeightKernel<PlainStore> k{PlainStore{}, p, centre, sxx};
    backwardWindowBlocks(ys, out, p, k);
    return true;
}

// Regression on time: operand 1 the series, 2 the period, 3 the horizon of the predictions.
template <Out K>
IndicatorStatus onTime()
{
    const FloatColumn out = output(), ys = operand(1);
    int p;
    if (out.empty() || ys.empty() || !readPeriod(2, p) || p < 3) return kStatusInvalid;
    int h = 0;
    if constexpr (K == Out::PredChange || K == Out::PredValue) {
        float hv;
        if (!readNumber(3, hv)) return kStatusInvalid;
        h = toPeriod(hv);
    }
    if constexpr (K == Out::Slope)
        if (slopeOnRanks(out, ys, p)) return kStatusDone;
    return fusedPathAvailable() ? fused::onTime<K>(out, ys, p, h) : baseline::onTime<K>(out, ys, p, h);
}

// Regression of y (operand 2) on x (operand 1) over the period (operand 3).
template <Out K>
IndicatorStatus onSeries()
{
    const FloatColumn out = output(), xs = operand(1), ys = operand(2);
    int p;
    if (out.empty() || xs.empty() || ys.empty() || !readPeriod(3, p) || p < 3) return kStatusInvalid;
    return fusedPathAvailable() ? fused::onSeries<K>(out, xs, ys, p) : baseline::onSeries<K>(out, xs, ys, p);
}

} // namespace
extern "C" {

TQRIND32_API std::int16_t linear_regression1_slope(void) { return onTime<Out::Slope>(); }
TQRIND32_API std::int16_t linear_regression1_r(void) { return onTime<Out::R>(); }
TQRIND32_API std::int16_t linear_regression1_r2(void) { return onTime<Out::R2>(); }
TQRIND32_API std::int16_t linear_regression1_standard_error(void) { return onTime<Out::StdErr>(); }
TQRIND32_API std::int16_t linear_regression1_predicted_change(void) { return onTime<Out::PredChange>(); }
TQRIND32_API std::int16_t linear_regression1_predicted_value(void) { return onTime<Out::PredValue>(); }
TQRIND32_API std::int16_t linear_regression2_r(void) { return onSeries<Out::R>(); }
TQRIND32_API std::int16_t linear_regression2_r2(void) { return onSeries<Out::R2>(); }
TQRIND32_API std::int16_t linear_regression2_slope(void) { return onSeries<Out::Slope>(); }
TQRIND32_API std::int16_t linear_regression2_standard_error(void) { return onSeries<Out::StdErr>(); }
TQRIND32_API std::int16_t linear_regression2_x_intercept(void) { return onSeries<Out::XIntercept>(); }
TQRIND32_API std::int16_t linear_regression2_y_intercept(void) { return onSeries<Out::YIntercept>(); }

} // extern "C"
