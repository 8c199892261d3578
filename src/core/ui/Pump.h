#pragma once
// Letting the message loop run during long work.
//
// doEventsLog(name): one turn of the message loop under the breadcrumb "DoeventsLog " + name on
// the error-title stack; the pending floating-point exception flags are cleared afterwards and
// the breadcrumb is popped, so the stack is left as it was found.
//
// throttledDoEvents(name, resumeNext): the form for tight loops. It pumps only when more than
// half a second has passed since its last pump (program-wide) or when input is waiting;
// otherwise it costs one clock reading. With resumeNext a failure during the pump is swallowed
// (recorded in err::Err()); without it the failure goes to the caller.

#include <QString>

#include <functional>

namespace corv::ui {

// Processes the pending events once.
void pumpEvents();

void doEventsLog(const QString& routineName);

void throttledDoEvents(const QString& procedureName, bool resumeNext);

// Clears the floating-point unit's pending exception flags.
void clearFloatingPointFlags();

// State of the throttled pump (in the current AppContext).
struct PumpState {
    // Time of day (seconds since midnight) of the last throttled pump; 0 at start.
    double LastDoEventsTime = 0;
    // The clock (seconds since midnight); the local time of day unless replaced.
    std::function<double()> timeOfDay;
    // Whether mouse or keyboard input is waiting; unless replaced, the toolkit offers no such
    // query and the answer is false, so the half-second rule alone decides.
    std::function<bool()> inputWaiting;
    // Number of pumps made by throttledDoEvents.
    long pumps = 0;
};

PumpState& pumpState();

} // namespace corv::ui
