#include "realtime/RealTime.h"

#include "core/AppContext.h"
#include "core/helpers/Globals.h"
#include "core/helpers/Progress.h"
#include "core/rt/Convert.h"
#include "core/ui/FormTimer.h"

#include <algorithm>

namespace corv::RealTime {

Items& items() { return AppContext::current().state<Items>(); }

namespace {
struct ConnectState {
    int16_t RTOneConnectStatus = 0;
};
} // namespace

int16_t& RTOneConnectStatus() { return AppContext::current().state<ConnectState>().RTOneConnectStatus; }

QString RTItemKey(const QString& ticker, double frequency, bool AfterHoursFlag)
{
    QString key = ticker + QStringLiteral("->FREQ") + rt::CStr(frequency);
    if (AfterHoursFlag)
        key += QStringLiteral("->AH");
    return key;
}

void RTRemoveItem(const QString& ticker, double frequency, bool AfterHoursFlag)
{
    auto& g = items();
    const QString key = RTItemKey(ticker, frequency, AfterHoursFlag);
    if (std::find(g.registeredItems.begin(), g.registeredItems.end(), key) == g.registeredItems.end())
        return;
    g.removals.push_back({ticker, frequency, AfterHoursFlag});
}

void RTAddItem()
{
    auto& g = items();
    ++g.RTNumItems;
    if (g.TimerRT) {
        g.TimerRT->setInterval(100);
        g.TimerRT->setEnabled(g.RTNumItems > 0);
    }
}

void RTRemoveItemFinal()
{
    auto& g = items();
    if (g.RTNumItems > 0)
        --g.RTNumItems;
    if (g.RTNumItems == 0 && QORTEX1::globals().RealTimeServer != 0 && g.TimerRT)
        g.TimerRT->setEnabled(false);
}

void RTProcessBuffer()
{
    auto& g = items();
    if (g.RTDLLCall || g.RTNumTimers > 0)
        return;
    ++g.RTNumTimers;
    ++g.processBufferCalls;
    for (const Items::Removal& r : g.removals) {
        const QString key = RTItemKey(r.ticker, r.frequency, r.AfterHoursFlag);
        g.registeredItems.erase(std::remove(g.registeredItems.begin(), g.registeredItems.end(), key),
                                g.registeredItems.end());
    }
    g.removals.clear();
    --g.RTNumTimers;
}

void RTRemoveClearCheck()
{
    while (!items().removals.empty()) {
        QORTEX1::DoEventsLog(QStringLiteral("RTRemoveClearCheck"));
        if (!items().removals.empty()) {
            // The queued removals are served even from inside a drain.
            auto& g = items();
            const int16_t running = g.RTNumTimers;
            g.RTNumTimers = 0;
            RTProcessBuffer();
            g.RTNumTimers = running;
        }
    }
}

} // namespace corv::RealTime
