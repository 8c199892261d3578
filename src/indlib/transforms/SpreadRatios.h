#pragma once
// The two-series ratio a / b as a step for the breadth variants.

#include "indlib/frame/Frame.h"

namespace corv::indlib {

IndicatorStatus spreadRatio();

} // namespace corv::indlib
