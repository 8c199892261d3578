#pragma once
// The TradeStation link library (kvxrdaut) and bridge (kvx-ro32) as the main program calls them.
//
// Minimal form used by the start-up: TradeStation does not run on this platform, so no command
// window is ever registered (GetKVXrdhwnd32 answers 0) and no import request is pending (the four
// request texts are empty unless a test puts some in `pendingInfo`); the answers to a request,
// and the rows a chart hands over for an export request, are recorded and go nowhere.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace corv::adapters {

// One row of an export request: TradeStation's date (YYYMMDD), time (HHMM, -1 for none) and value.
struct ExportRow {
    int32_t date = 0;
    int32_t time = 0;
    float value = 0;
    bool operator==(const ExportRow&) const = default;
};

struct TradeStationLinkState {
    qint64 registeredWindow = 0;
    qint16 lastLookback = -1;
    int importsDone = 0;
    int exportsDone = 0;
    qint64 bridgeWindow = 0; // the command window registered with kvx-ro32
    // The four texts the bridge holds for the pending request (none on this platform).
    QStringList pendingInfo;
    // The rows of the pending export request, position p at index p - 1.
    std::vector<ExportRow> exportRows;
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
// Stores one row of the pending export request at its position (counted from 1).
void SetImportValues32(int32_t date, int32_t time, float value, int32_t position);

} // namespace corv::adapters
