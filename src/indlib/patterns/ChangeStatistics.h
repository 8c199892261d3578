#pragma once
// Change statistics as internal steps for composites (the exports call the same functions).

#include "indlib/frame/Frame.h"

namespace corv::indlib {

// Operand 1 series, operand 2 lag: each row's value minus the value L valid rows before it.
IndicatorStatus netChange();

} // namespace corv::indlib
