#pragma once
// Moving high, low and range as internal steps for composites.

#include "indlib/frame/Frame.h"

namespace corv::indlib {

IndicatorStatus movingHigh();      // 1 series, 2 period
IndicatorStatus movingLow();       // 1 series, 2 period
IndicatorStatus movingRange();     // 1 high, 2 low, 3 period
IndicatorStatus movingRangeMid();  // 1 high, 2 low, 3 period

} // namespace corv::indlib
