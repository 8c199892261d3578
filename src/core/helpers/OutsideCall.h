#pragma once
// The flag that keeps the real-time quote processing out of an indicator's outside call.
//
// While an evaluation runs a call into a user library, a network run-time or the spreadsheet
// program, RealTime::RTDLLCall() is true and the quote processing that the real-time timer
// starts returns at once, leaving the quote buffer for its next run. OutsideCallScope sets it
// for one call and clears it afterwards, also when the call raises.

#include "core/AppContext.h"

namespace corv::RealTime {

struct OutsideCallState {
    bool RTDLLCall = false;
};

inline bool& RTDLLCall()
{
    return AppContext::current().state<OutsideCallState>().RTDLLCall;
}

class OutsideCallScope {
public:
    OutsideCallScope() { RTDLLCall() = true; }
    ~OutsideCallScope() { RTDLLCall() = false; }
    OutsideCallScope(const OutsideCallScope&) = delete;
    OutsideCallScope& operator=(const OutsideCallScope&) = delete;
};

} // namespace corv::RealTime
