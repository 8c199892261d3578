#pragma once
// Classic oscillators as internal steps for composites (the exports call the same functions).

#include "indlib/frame/Frame.h"

namespace corv::indlib {

IndicatorStatus commodityChannelIndex();    // 1-3 prices, 4 period, 5 factor
IndicatorStatus directionalMovementIndex(); // 1 high, 2 low, 3 close, 4 fraction
IndicatorStatus relativeStrengthIndex();    // 1 series, 2 period
IndicatorStatus stochasticK();              // 1 high, 2 low, 3 close, 4 period
IndicatorStatus stochasticD();              // as stochasticK, 5 %D period
IndicatorStatus williamsPercentR();         // 1 high, 2 low, 3 close, 4 period

} // namespace corv::indlib
