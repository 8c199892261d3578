// Smoothed variants of the oscillators and of the moving high, low and range: the raw
// computation followed by a moving average, or the difference of two moving averages of it.

#include "indlib/averages/AverageVariants.h"
#include "indlib/oscillators/MovingHighLow.h"
#include "indlib/oscillators/Oscillators.h"

#include <tqrind32/movinghighlow.h>
#include <tqrind32/oscillators.h>

using namespace corv::indlib;

#define CORV_SMOOTHED(prefix, raw, n)                                                              \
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

extern "C" {

CORV_SMOOTHED(cci, commodityChannelIndex, 5)
CORV_SMOOTHED(dmi, directionalMovementIndex, 4)
CORV_SMOOTHED(rsi, relativeStrengthIndex, 2)
CORV_SMOOTHED(percent_k, stochasticK, 4)
CORV_SMOOTHED(percent_r, williamsPercentR, 4)

CORV_SMOOTHED(moving_high, movingHigh, 2)
CORV_SMOOTHED(moving_low, movingLow, 2)
CORV_SMOOTHED(moving_range, movingRange, 3)
CORV_SMOOTHED(moving_range_mid, movingRangeMid, 3)

} // extern "C"
