#pragma once
// Guards and resume-next regions.
//
// err::guard(unit) runs one entry from the event loop (slot, timer tick, posted call, event
// handler, main). A failure inside is reported through HandleError, and the handler's answer is
// carried out: End ends the program, Retry runs the unit again from its start, Continue (and any
// other answer) leaves it as at its normal end; a guarded function that returns something then
// returns its default value (guardOr: the given fallback). No exception leaves a guard.
//
// err::tryRun(f) and err::ignoreErrors(f...) are "resume next" regions: a failure inside is
// swallowed, recorded in err::Err() (Number, Description, Source) and never reported. tryRun
// answers whether f ran through (for f returning a value: an optional with the value).
// ignoreErrors runs each of its callables in turn, each on its own, as statements under
// "On Error Resume Next" would run; Err() keeps the last failure.

#include "core/err/Error.h"
#include "core/err/HandlerEntry.h"
#include "core/err/ProcFrame.h"

#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

namespace corv::err {

// The run time's pending-error state (Err.Number, Err.Description, Err.Source).
struct ErrObject {
    long Number = 0;
    QString Description;
    QString Source;
    void Clear()
    {
        Number = 0;
        Description.clear();
        Source.clear();
    }
};

// The pending-error state of the current AppContext.
ErrObject& Err();

namespace detail {

// A guard starts a fresh reporting scope: resume-next regions around it do not silence it.
struct GuardScope {
    int saved;
    GuardScope() noexcept : saved(frameStack.resumeNext) { frameStack.resumeNext = 0; }
    ~GuardScope() { frameStack.resumeNext = saved; }
    GuardScope(const GuardScope&) = delete;
    GuardScope& operator=(const GuardScope&) = delete;
};

struct ResumeNextScope {
    ResumeNextScope() noexcept { ++frameStack.resumeNext; }
    ~ResumeNextScope() { --frameStack.resumeNext; }
    ResumeNextScope(const ResumeNextScope&) = delete;
    ResumeNextScope& operator=(const ResumeNextScope&) = delete;
};

// Called inside a catch block: reports the exception in flight and carries out the answer.
// Returns true for Retry; returns false for Continue and other answers; never returns for End.
bool reportCurrentException() noexcept;

// Called inside a catch block: records the exception in flight in Err().
void recordCurrentException() noexcept;

} // namespace detail

// The facts of the exception in flight (call inside a catch block).
ErrorFacts factsOfCurrentException();

template <class F, class R>
R guardOr(F&& unit, R fallback)
{
    for (;;) {
        detail::GuardScope scope;
        try {
            return std::invoke(unit);
        } catch (...) {
            if (detail::reportCurrentException())
                continue;
            return fallback;
        }
    }
}

template <class F>
auto guard(F&& unit) -> std::invoke_result_t<F&>
{
    using R = std::invoke_result_t<F&>;
    if constexpr (std::is_void_v<R>) {
        for (;;) {
            detail::GuardScope scope;
            try {
                std::invoke(unit);
                return;
            } catch (...) {
                if (detail::reportCurrentException())
                    continue;
                return;
            }
        }
    } else {
        return guardOr(std::forward<F>(unit), R{});
    }
}

namespace detail {

template <class F>
auto tryRunNoClear(F& f)
{
    using R = std::invoke_result_t<F&>;
    ResumeNextScope scope;
    if constexpr (std::is_void_v<R>) {
        try {
            std::invoke(f);
            return true;
        } catch (...) {
            recordCurrentException();
            return false;
        }
    } else {
        try {
            return std::optional<R>(std::invoke(f));
        } catch (...) {
            recordCurrentException();
            return std::optional<R>();
        }
    }
}

} // namespace detail

// Runs f with failures swallowed; Err() is cleared first and holds the failure afterwards.
template <class F>
auto tryRun(F&& f)
{
    Err().Clear();
    return detail::tryRunNoClear(f);
}

// Runs each callable in turn, each with failures swallowed; Err() is cleared first and holds the
// last failure.
template <class... F>
void ignoreErrors(F&&... fs)
{
    Err().Clear();
    (detail::tryRunNoClear(fs), ...);
}

} // namespace corv::err
