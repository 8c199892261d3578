#include "core/err/Trace.h"

#include "core/AppContext.h"
#include "core/err/ProcFrame.h"
#include "core/platform/Registry.h"

#include <QFile>

#include <cstdio>

namespace corv::err {

namespace {

std::FILE* traceFile = nullptr;

void traceHook(const char* module, const char* procedure, bool entering)
{
    if (!traceFile)
        return;
    std::fprintf(traceFile, "%s %s.%s\n", entering ? "Enter" : "Exit", module, procedure);
    std::fflush(traceFile);
}

} // namespace

TraceState& traceState()
{
    return AppContext::current().state<TraceState>();
}

bool tracingRequested(const QString& commandLine)
{
    if (commandLine.contains(QStringLiteral("/trace")))
        return true;
    return platform::Registry::GetSetting(QStringLiteral("Corvtrader"), QStringLiteral("Debug"),
                                          QStringLiteral("Trace"))
        == QStringLiteral("1");
}

void startTrace(bool tracingOn, const QString& traceLogFile)
{
    TraceState& t = traceState();
    t.started = true;
    t.tracingOn = tracingOn;
    t.traceLogFile = traceLogFile;
    stopTrace();
    if (!tracingOn)
        return;
    traceFile = std::fopen(QFile::encodeName(traceLogFile).constData(), "a");
    if (traceFile)
        setTraceHook(&traceHook);
}

void stopTrace()
{
    setTraceHook(nullptr);
    if (traceFile) {
        std::fclose(traceFile);
        traceFile = nullptr;
    }
}

} // namespace corv::err
