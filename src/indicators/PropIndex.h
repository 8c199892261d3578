#pragma once
// Where a stored indicator or template-record property array holds one of its fields.
//
// Arrays of version 2 and later keep the array's scrambler key in element 4 and their fields
// (elements 5 to the upper bound) in an order shuffled by that key and the upper bound; older
// arrays have no key element, so each field stands one element below its number. Writers and
// readers of both arrays reach every field from element 5 on through PropIndex.

#include <cstdint>

namespace corv::QORTEX1 {

// The element of a stored array (version, key from element 4, upper bound) that holds the field
// numbered `index` (5 or more) in the current layout.
int16_t PropIndex(float version, int16_t RndNum, int16_t ub, int16_t index);

} // namespace corv::QORTEX1
