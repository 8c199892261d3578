#include "core/err/HandlerEntry.h"

#include <QDebug>

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace corv::err {

namespace {

std::atomic<CentralHandler> installedHandler{nullptr};

} // namespace

void setCentralHandler(CentralHandler handler)
{
    installedHandler.store(handler);
}

int callCentralHandler(const ErrorFacts& facts)
{
    if (CentralHandler handler = installedHandler.load())
        return handler(facts);
    if (facts.number != kCollectingCall)
        qCritical().noquote() << QStringLiteral("Error %1: %2").arg(facts.number).arg(facts.description)
                              << facts.source;
    return code(Answer::End);
}

void endProgram()
{
    std::fflush(nullptr);
    std::quick_exit(kEndExitCode);
}

} // namespace corv::err
