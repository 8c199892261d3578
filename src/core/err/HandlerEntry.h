#pragma once
// The way from a guard to the central error handler.
//
// A guard (err::guard) hands every failure to the central handler and carries out its answer.
// The handler and its dialog belong to the program's windows side (core/program/ErrorHandler.h);
// that side installs it with setCentralHandler when a program starts (installDesktopServices).
// Until one is installed, a failure is written to the log and the answer is End, as the handler
// itself answers when it has no dialog to ask.

#include "core/err/Error.h"

namespace corv::err {

// The handler's answers to a guard.
enum class Answer : int { End = 3, Retry = 4, Continue = 5, Collect = 8 };

inline constexpr int code(Answer a) { return static_cast<int>(a); }

// The error number of the collecting call.
inline constexpr long kCollectingCall = -1;

// The exit status of a program ended by the handler's answer End.
inline constexpr int kEndExitCode = 3;

// The central handler: takes the facts of a failure and returns the answer code.
using CentralHandler = int (*)(const ErrorFacts& facts);

// Installs the central handler for the whole process (nullptr removes it).
void setCentralHandler(CentralHandler handler);

// Hands the facts to the installed handler and returns its answer.
int callCentralHandler(const ErrorFacts& facts);

// Ends the program at once: no window receives its unload events, the process exits with
// kEndExitCode. Handlers registered with std::at_quick_exit run first.
[[noreturn]] void endProgram();

} // namespace corv::err
