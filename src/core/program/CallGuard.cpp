// The guard around user-library calls: the message armed before each call and the fault
// handlers installed only for the call. Kept apart from the fatal fault handler, which writes the
// report files, so that the indicator node reaches it without the windows side.
#include "core/program/CrashGuard.h"

#include "core/AppContext.h"
#include "core/err/ProcFrame.h"

#include <csetjmp>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <vector>

namespace corv::ExceptionMod {

Globals& globals()
{
    return AppContext::current().state<Globals>();
}

void SetIndicatorExceptionHandler(const QString& indicatorName, const QString& procedureName,
                                  const QString& libraryFile)
{
    globals().ExceptionText = QStringLiteral("An exception error occurred when calculating the ")
        + indicatorName + QStringLiteral(" indicator.  This error occurred calling ") + procedureName
        + QStringLiteral(" located in ") + libraryFile
        + QStringLiteral(".   Contact the provider of this Indicator for help with this exception error.");
}

void ReSetExceptionHandler() {}

} // namespace corv::ExceptionMod

namespace corv::err {

namespace {

constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL};

struct ArmedCall {
    sigjmp_buf jump;
    volatile sig_atomic_t signal = 0;
    volatile sig_atomic_t code = 0;
};

thread_local ArmedCall* armed = nullptr;

void guardedFaultHandler(int sig, siginfo_t* info, void*)
{
    ArmedCall* a = armed;
    if (!a) {
        // Not ours: fall back to the default action.
        std::signal(sig, SIG_DFL);
        ::raise(sig);
        return;
    }
    a->signal = sig;
    a->code = info ? info->si_code : 0;
    siglongjmp(a->jump, 1);
}

} // namespace

namespace detail {

std::vector<char>& altStackMemory()
{
    static thread_local std::vector<char> mem(std::max<size_t>(SIGSTKSZ, 256 * 1024));
    return mem;
}

} // namespace detail

QString faultDescription(int signal, int code)
{
    switch (signal) {
    case SIGSEGV:
        return QStringLiteral("Exception: Access Violation");
    case SIGBUS:
        return code == BUS_ADRALN ? QStringLiteral("Exception: Datatype Misalignment")
                                  : QStringLiteral("Exception: In Page Error");
    case SIGFPE:
        switch (code) {
        case FPE_INTDIV: return QStringLiteral("Exception: Integer Divide By Zero");
        case FPE_INTOVF: return QStringLiteral("Exception: Integer Overflow");
        case FPE_FLTDIV: return QStringLiteral("Exception: Float Divide By Zero");
        case FPE_FLTOVF: return QStringLiteral("Exception: Float Overflow");
        case FPE_FLTUND: return QStringLiteral("Exception: Float Underflow");
        case FPE_FLTRES: return QStringLiteral("Exception: Float Inexact Result");
        case FPE_FLTINV: return QStringLiteral("Exception: Float Invalid Operation");
        case FPE_FLTSUB: return QStringLiteral("Exception: Array Bounds Exceeded");
        default: return QStringLiteral("Unknown Exception");
        }
    case SIGILL:
        return (code == ILL_PRVOPC || code == ILL_PRVREG) ? QStringLiteral("Exception: Priv Instruction")
                                                          : QStringLiteral("Exception: Illegal Instruction");
    case SIGTRAP:
        return QStringLiteral("Exception: Breakpoint");
    case SIGINT:
        return QStringLiteral("Exception: Control C Exit");
    default:
        return QStringLiteral("Unknown Exception");
    }
}

void callGuarded(const std::function<void()>& call)
{
    ArmedCall a;
    ArmedCall* const outer = armed;
    const int depth = detail::frameStack.depth;
    const int resumeNext = detail::frameStack.resumeNext;

    stack_t alt{};
    stack_t oldAlt{};
    auto& mem = detail::altStackMemory();
    alt.ss_sp = mem.data();
    alt.ss_size = mem.size();
    alt.ss_flags = 0;
    const bool altInstalled = outer == nullptr && sigaltstack(&alt, &oldAlt) == 0;

    struct sigaction act{};
    act.sa_sigaction = &guardedFaultHandler;
    act.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_NODEFER;
    sigemptyset(&act.sa_mask);
    struct sigaction old[std::size(kSignals)]{};
    for (size_t i = 0; i < std::size(kSignals); ++i)
        sigaction(kSignals[i], &act, &old[i]);

    auto restore = [&] {
        for (size_t i = 0; i < std::size(kSignals); ++i)
            sigaction(kSignals[i], &old[i], nullptr);
        if (altInstalled)
            sigaltstack(&oldAlt, nullptr);
        armed = outer;
    };

    std::exception_ptr failure;
    if (sigsetjmp(a.jump, 1) == 0) {
        armed = &a;
        try {
            call();
        } catch (...) {
            failure = std::current_exception();
        }
        restore();
        if (failure)
            std::rethrow_exception(failure);
        return;
    }
    // Back from a fault: the frames the faulting code left behind are gone.
    restore();
    detail::frameStack.depth = depth;
    detail::frameStack.resumeNext = resumeNext;
    err::raise(kFaultError, faultDescription(a.signal, a.code));
}

} // namespace corv::err
