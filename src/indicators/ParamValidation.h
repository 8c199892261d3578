#pragma once
// Whether one parameter value, as text, suits a parameter-type code.

#include <QString>

#include <cstdint>

namespace corv::QORTEX1 {

// True when `text` passes the test of `paramcode` (not reduced modulo 100) or the code has no
// test. With `msgflag` a failed test shows the code's message (OK only) before returning.
// Nothing raises: a text that does not convert is an invalid value.
bool valid_param_value(const QString& text, int16_t paramcode, bool msgflag);

} // namespace corv::QORTEX1
