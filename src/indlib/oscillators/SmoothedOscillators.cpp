// Smoothed variants of the oscillators and of the moving high, low and range: the raw
// computation followed by a moving average, or the difference of two moving averages of it.

#include "indlib/averages/AverageVariants.h"
#include "indlib/oscillators/MovingHighLow.h"
#include "indlib/oscillators/Oscillators.h"

#include <tqrind32/movinghighlow.h>
#include <tqrind32/oscillators.h>

using namespace corv::indlib;

extern "C" {

TQR_SMOOTHED_AVERAGES(cci, commodityChannelIndex, 5)
TQR_SMOOTHED_AVERAGES(dmi, directionalMovementIndex, 4)
TQR_SMOOTHED_AVERAGES(rsi, relativeStrengthIndex, 2)
TQR_SMOOTHED_AVERAGES(percent_k, stochasticK, 4)
TQR_SMOOTHED_AVERAGES(percent_r, williamsPercentR, 4)

TQR_SMOOTHED_AVERAGES(moving_high, movingHigh, 2)
TQR_SMOOTHED_AVERAGES(moving_low, movingLow, 2)
TQR_SMOOTHED_AVERAGES(moving_range, movingRange, 3)
TQR_SMOOTHED_AVERAGES(moving_range_mid, movingRangeMid, 3)

} // extern "C"
