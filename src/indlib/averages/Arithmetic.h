#pragma once
// Per-row operators used as steps by composites.

#include "indlib/frame/Frame.h"

namespace corv::indlib {

IndicatorStatus maxOf2();
IndicatorStatus minOf2();
IndicatorStatus add2Op();
IndicatorStatus multiply2Op();
IndicatorStatus subtractOp();
IndicatorStatus divideOp();

} // namespace corv::indlib
