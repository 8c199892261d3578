#pragma once
// Moving averages as internal steps for composites (the exports call the same functions).

#include "indlib/frame/Frame.h"

namespace corv::indlib {

IndicatorStatus simpleMovavg();
IndicatorStatus movingSum();
IndicatorStatus cumulativeTotal();
IndicatorStatus exponentialMovavg();
// Difference of two exponential averages (series 1, fractions 2 and 3) in one pass over the rows
// (in place: block by block, each average then the subtraction). Answers false,
// leaving the output untouched, where the steps must run one after the other (a fraction out of
// range, a combining store, an output overlapping the series other than exactly).
bool exponentialDifference(IndicatorStatus& status);
IndicatorStatus adaptiveMovavg();
IndicatorStatus linwgtMovavg();
IndicatorStatus volwgtMovavg();
IndicatorStatus lagColumn();

} // namespace corv::indlib
