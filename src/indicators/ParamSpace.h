#pragma once
// The default optimisation range of a parameter: "low to high", from its type code and value.

#include <QString>

#include <cstdint>

namespace corv::QORTEX1 {

// `paramcode` is not reduced modulo 100; `paramval` is the missing value when the parameter has
// no number. Raises 6 when a doubled value leaves its type's range.
QString ind_get_paramspace(int16_t paramcode, float paramval);

} // namespace corv::QORTEX1
