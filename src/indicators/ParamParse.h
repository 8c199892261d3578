#pragma once
// Parameter texts: one grammar for the wizard's parameter texts and the optimisation ranges.
//
//   text    := [name " [" ] body ["]"]
//   body    := item { (S | " to ") item }         S: the regional list separator
//   item    := number | "*" | start ":" end ":" increment | anything else (0)
//
// " to " joins the two ends of a range (it yields its ends, not the values between); a colon
// range yields start, start + increment, ... up to end. Values take the kind that the
// parameter-type code asks for: a date value (time code with `timeformatflag`), a 32-bit float
// (time code otherwise and the real codes) or a 32-bit integer rounded half to even.

#include "core/rt/KeyedList.h"

#include <QString>

#include <cstdint>

namespace corv::QORTEX1 {

// The parameter-type codes whose constants are real numbers.
bool isRealParamCode(int code);

// The values of a parameter text, in the text's order, a bracket form's name first. Raises
// through the error handler: "*" for an integer code (6), a piece of a time range that is no
// time (13), a loop value beyond the float range (6), a range of more than kMaxRangeValues
// values (7).
rt::Collection ind_param_parse(const QString& paramtext, int16_t paramcode, bool timeformatflag);

// A colon range that would give more values than this is refused (error 7) instead of
// exhausting memory; an increment too small to move the value ends the range.
inline constexpr int32_t kMaxRangeValues = 1000000;

} // namespace corv::QORTEX1
