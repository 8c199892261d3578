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

void SetImportValues32(int32_t date, int32_t time, float value, int32_t position)
{
    // One request record holds 5000 rows; the bridge ignores positions outside it.
    if (position < 1 || position > 5000)
        return;
    auto& rows = tradeStationLink().exportRows;
    if (rows.size() < size_t(position))
        rows.resize(size_t(position));
    rows[size_t(position - 1)] = {date, time, value};
}

} // namespace corv::adapters
