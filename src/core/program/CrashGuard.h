#pragma once
// Faults inside user-library calls.
//
// A user indicator library is outside code: a routine that reads through a bad pointer, divides
// an integer by zero or executes an illegal instruction must not take the program down. The
// indicator node arms the guard (ExceptionMod::SetIndicatorExceptionHandler) and makes the call
// through err::callGuarded, which turns a fault inside the call into run-time error 65535 with a
// description naming the kind of fault ("Exception: Access Violation", ...). The node runs the
// call in a resume-next region, so the error is pending when the call returns.
//
// On Linux the guard catches SIGSEGV, SIGBUS, SIGFPE and SIGILL, with its handlers installed only
// for the duration of the call (on an alternate signal stack, so that a stack overflow is
// caught too) and jumps back out of the faulting library code. A fault anywhere else in the
// program is not turned into an error: the program's fault handler (installFatalFaultHandler)
// writes the error report files and ends the program.

#include "core/err/Error.h"

#include <QString>

#include <exception>
#include <functional>
#include <vector>

namespace corv::ExceptionMod {

struct Globals {
    // The message prepared by the last arming; disarming does not clear it.
    QString ExceptionText;
};

Globals& globals();

// Arms the guard: prepares ExceptionText naming the indicator, the routine and the library.
void SetIndicatorExceptionHandler(const QString& indicatorName, const QString& procedureName,
                                  const QString& libraryFile);
// Disarms the guard; no effect of its own.
void ReSetExceptionHandler();

} // namespace corv::ExceptionMod

namespace corv::err {

// The error number of a fault.
inline constexpr long kFaultError = 65535;

// The description of a fault by its signal and si_code.
QString faultDescription(int signal, int code);

// Runs `call` with the fault handlers armed. A fault inside raises error 65535 with the fault's
// description after the handlers were restored and the procedure frames reset to their depth
// before the call. C++ exceptions of the callable pass through unchanged.
void callGuarded(const std::function<void()>& call);

namespace detail {
// The alternate signal stack of this thread, shared by the guard and the fatal fault handler.
std::vector<char>& altStackMemory();
} // namespace detail

// Installs the process-wide handler for faults outside guarded calls: it writes Error.txt and
// Stack2.txt into the report folder and ends the program.
void installFatalFaultHandler();

} // namespace corv::err
