#include "core/program/CrashGuard.h"

#include "core/AppContext.h"
#include "core/program/ErrorReporter.h"
#include "core/err/ErrorTitleStack.h"
#include "core/err/ProcFrame.h"
#include "core/platform/Folders.h"
#include "core/startup/ProgramVersion.h"

#include <QDir>
#include <QFile>

#include <csignal>
#include <cstdlib>
#include <unistd.h>
#include <vector>

namespace corv::err {

namespace {

constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL};

volatile sig_atomic_t fatalEntered = 0;

void fatalFaultHandler(int sig, siginfo_t* info, void*)
{
    if (fatalEntered)
        _exit(128 + sig);
    fatalEntered = 1;
    // The program ends here; writing the report is best effort.
    ErrorFacts facts;
    facts.number = kFaultError;
    facts.description = faultDescription(sig, info ? info->si_code : 0);
    facts.errorTitle = ErrorMod::globals().ErrorTitle;
    const int d = detail::frameStack.depth;
    if (d > 0 && d <= detail::kFrameCapacity) {
        const FrameInfo& top = detail::frameStack.entries[d - 1];
        facts.moduleName = QLatin1String(top.module);
        facts.procedureName = QLatin1String(top.procedure);
    }
    const QString path = reportFolder();
    QDir().mkpath(path);
    const QString crlf = QStringLiteral("\r\n");
    const QString message = composeMessage(facts, appMod::programVersion());
    QFile e(path + QStringLiteral("Error.txt"));
    if (e.open(QIODevice::WriteOnly)) {
        e.write((message + crlf).toUtf8());
        e.close();
    }
    QFile s(path + QStringLiteral("Stack2.txt"));
    if (s.open(QIODevice::WriteOnly)) {
        s.write(ErrorMod::Stack2Text().toUtf8());
        s.close();
    }
    const QByteArray text = message.toLocal8Bit();
    (void)!write(2, text.constData(), size_t(text.size()));
    _exit(128 + sig);
}

} // namespace

void installFatalFaultHandler()
{
    // The report is written on a stack of its own, so that a stack overflow is reported too.
    stack_t alt{};
    auto& mem = detail::altStackMemory();
    alt.ss_sp = mem.data();
    alt.ss_size = mem.size();
    alt.ss_flags = 0;
    sigaltstack(&alt, nullptr);

    struct sigaction act{};
    act.sa_sigaction = &fatalFaultHandler;
    act.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&act.sa_mask);
    for (int sig : kSignals)
        sigaction(sig, &act, nullptr);
}

} // namespace corv::err
