#include "core/ui/Pump.h"

#include "core/AppContext.h"
#include "core/err/ErrorTitleStack.h"
#include "core/err/Guard.h"

#include <QCoreApplication>
#include <QTime>

#include <cfenv>

namespace corv::ui {

namespace {

double secondsSinceMidnight()
{
    return QTime::currentTime().msecsSinceStartOfDay() / 1000.0;
}

} // namespace

PumpState& pumpState()
{
    return AppContext::current().state<PumpState>();
}

void pumpEvents()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void clearFloatingPointFlags()
{
    std::feclearexcept(FE_ALL_EXCEPT);
}

void doEventsLog(const QString& routineName)
{
    err::TitleScope step(QStringLiteral("DoeventsLog ") + routineName);
    pumpEvents();
    clearFloatingPointFlags();
}

void throttledDoEvents(const QString& procedureName, bool resumeNext)
{
    clearFloatingPointFlags();
    PumpState& st = pumpState();
    auto now = [&st] { return st.timeOfDay ? st.timeOfDay() : secondsSinceMidnight(); };
    const double t = now();
    if (st.LastDoEventsTime > t) // the clock passed midnight since the last pump
        st.LastDoEventsTime = 0;
    const bool input = st.inputWaiting ? st.inputWaiting() : false;
    const bool due = t - st.LastDoEventsTime > 0.5;
    if (!due && !input)
        return;
    if (resumeNext) {
        err::ignoreErrors([&] { doEventsLog(procedureName); });
        clearFloatingPointFlags();
    } else {
        doEventsLog(procedureName);
    }
    // The pump may have run a test or a window that replaced the state; look it up again.
    PumpState& after = pumpState();
    ++after.pumps;
    after.LastDoEventsTime = after.timeOfDay ? after.timeOfDay() : secondsSinceMidnight();
}

} // namespace corv::ui
