#pragma once
// The TradeStation link library (kvxrdaut) and bridge (kvx-ro32) as the main program calls them.
//
// Minimal form used by the start-up: TradeStation does not run on this platform, so no command
// window is ever registered (GetKVXrdhwnd32 answers 0) and no import request is pending (the four
// request texts are empty unless a test puts some in `pendingInfo`); the answers to a request
// are recorded and go nowhere.

#include <QString>
#include <QStringList>

namespace corv::adapters {

struct TradeStationLinkState {
    qint64 registeredWindow = 0;
    qint16 lastLookback = -1;
    int importsDone = 0;
    int exportsDone = 0;
    qint64 bridgeWindow = 0; // the command window registered with kvx-ro32
    // The four texts the bridge holds for the pending request (none on this platform).
    QStringList pendingInfo;
};

TradeStationLinkState& tradeStationLink();

// The command window registered by a running main program; 0 when none.
qint64 GetKVXrdhwnd32();
void KVXrdhwnd32(qint64 window);
// The four texts of the pending import request: chart file name, symbol, data name, ticker.
QStringList OmegaImportInfo32();
void KVXrdLookback32(qint16 lookback);
void KVXrdImportDone32();
void KVXrdExportDone32();
// Registers the main program's command window with kvx-ro32; 0 withdraws it.
void SetKVXrdhwnd32(qint64 window);

} // namespace corv::adapters
