#include "adapters/link/TradeStationLink.h"

#include "core/AppContext.h"

namespace corv::adapters {

TradeStationLinkState& tradeStationLink()
{
    return AppContext::current().state<TradeStationLinkState>();
}

qint64 GetKVXrdhwnd32()
{
    return 0; // no TradeStation link library on this platform: nothing is ever registered
}

void KVXrdhwnd32(qint64 window)
{
    tradeStationLink().registeredWindow = window;
}

QStringList OmegaImportInfo32()
{
    QStringList info = tradeStationLink().pendingInfo;
    while (info.size() < 4)
        info << QString();
    return info;
}

void KVXrdLookback32(qint16 lookback)
{
    tradeStationLink().lastLookback = lookback;
}

void KVXrdImportDone32()
{
    ++tradeStationLink().importsDone;
}

void KVXrdExportDone32()
{
    ++tradeStationLink().exportsDone;
}

void SetKVXrdhwnd32(qint64 window)
{
    tradeStationLink().bridgeWindow = window;
}

} // namespace corv::adapters
