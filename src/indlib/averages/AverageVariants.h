#pragma once
// Composite building blocks shared with the indicator families of other topics.
//
// Smoothed variants of a raw computation R whose own operands are 1..n: the exports named
// R_cumulative, R_sum, R_exp_movavg, R_simple_movavg, R_volwgt_movavg, R_exp_movavg_diff,
// R_simple_movavg_diff and R_volwgt_movavg_diff are each one line:
//
//   extern "C" TQRIND32_API std::int16_t accum_dist_exp_movavg_diff(void)
//   {
//       return corv::indlib::smoothedVariant(accumDist, 2, corv::indlib::Smoothing::ExpMovavgDiff);
//   }
//
// where accumDist is the raw computation (an IndicatorStatus function reading its operands
// through the slot map) and 2 its operand count n. The smoothing parameters follow at n+1....

#include "indlib/frame/Frame.h"

namespace corv::indlib {

enum class Smoothing
{
    Cumulative,        // running total from the first row
    Sum,               // moving sum over operand n+1 present rows
    ExpMovavg,         // exponential average, fraction n+1
    SimpleMovavg,      // simple average, period n+1
    VolwgtMovavg,      // volume-weighted average, volume n+1, period n+2
    ExpMovavgDiff,     // difference of two exponential averages, fractions n+1, n+2
    SimpleMovavgDiff,  // difference of two simple averages, periods n+1, n+2
    VolwgtMovavgDiff,  // difference of two volume-weighted averages, volume n+1, periods n+2, n+3
};

IndicatorStatus smoothedVariant(IndicatorStatus (*raw)(), int n, Smoothing kind);

// Internal steps other composites may chain.
IndicatorStatus simpleMovavgDifference();
IndicatorStatus exponentialMovavgDifference();
IndicatorStatus volwgtMovavgDifference();
IndicatorStatus lagRatio();

} // namespace corv::indlib

// The six averaged variants of a raw computation (exports prefix_exp_movavg, _exp_movavg_diff,
// _simple_movavg, _simple_movavg_diff, _volwgt_movavg and _volwgt_movavg_diff), for use inside
// extern "C" with `using namespace corv::indlib`.
#define TQR_SMOOTHED_AVERAGES(prefix, raw, n)                                                      \
    TQRIND32_API std::int16_t prefix##_exp_movavg(void)                                            \
    {                                                                                              \
        return smoothedVariant(raw, n, Smoothing::ExpMovavg);                                      \
    }                                                                                              \
    TQRIND32_API std::int16_t prefix##_exp_movavg_diff(void)                                       \
    {                                                                                              \
        return smoothedVariant(raw, n, Smoothing::ExpMovavgDiff);                                  \
    }                                                                                              \
    TQRIND32_API std::int16_t prefix##_simple_movavg(void)                                         \
    {                                                                                              \
        return smoothedVariant(raw, n, Smoothing::SimpleMovavg);                                   \
    }                                                                                              \
    TQRIND32_API std::int16_t prefix##_simple_movavg_diff(void)                                    \
    {                                                                                              \
        return smoothedVariant(raw, n, Smoothing::SimpleMovavgDiff);                               \
    }                                                                                              \
    TQRIND32_API std::int16_t prefix##_volwgt_movavg(void)                                         \
    {                                                                                              \
        return smoothedVariant(raw, n, Smoothing::VolwgtMovavg);                                   \
    }                                                                                              \
    TQRIND32_API std::int16_t prefix##_volwgt_movavg_diff(void)                                    \
    {                                                                                              \
        return smoothedVariant(raw, n, Smoothing::VolwgtMovavgDiff);                               \
    }
