#include "realtime/RealTime.h"

#include "core/AppContext.h"
#include "core/rt/Convert.h"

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

} // namespace corv::RealTime
