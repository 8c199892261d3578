#pragma once
// Moving averages as internal steps for composites (the exports call the same functions).

#include "indlib/frame/Frame.h"

namespace corv::indlib {

IndicatorStatus simpleMovavg();
IndicatorStatus movingSum();
IndicatorStatus cumulativeTotal();
IndicatorStatus exponentialMovavg();
IndicatorStatus adaptiveMovavg();
IndicatorStatus linwgtMovavg();
IndicatorStatus volwgtMovavg();
IndicatorStatus lagColumn();

} // namespace corv::indlib
