#pragma once
// The real-time hub's table of last values and its item bookkeeping, as the data-source side sees
// them.
//
// LEAST FORM: the table of last real-time values (`rtfiledata`) with its row numbering, and the
// queue of items to remove from the active server. Connecting to servers, registering items and
// processing the quote buffer come with the real-time hub.

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace corv::RealTime {

struct Globals {
    // Rows 1..rows of columns 0..RTMaxCols, row-major at (row - 1) * (RTMaxCols + 1) + col.
    std::vector<double> rtfiledata;
    int32_t rows = 0;
    // Real-time file numbers given out so far; whoever needs a new number adds 1 and takes it.
    int32_t RTFileUniqueIdCount = 0;
    // Highest column of the table: the time stamp at 0, then up to 16 values (a synthetic
    // instrument has at most 16 outputs).
    int32_t RTMaxCols = 16;
    // Items the active server streams (key: ticker "->FREQ" frequency ["->AH"]).
    std::vector<QString> registeredItems;
    // Items queued for removal from the active server, in order.
    struct Removal {
        QString ticker;
        double frequency = 0;
        bool AfterHoursFlag = false;
    };
    std::vector<Removal> removals;
};

Globals& globals();

// Resizes the table to RTFileUniqueIdCount rows and RTMaxCols + 1 columns, keeping its contents.
void RTRedimRTFileData();

// Element (file number, column) of the table; error 9 outside it.
double& rtfiledata(int32_t file, int32_t col);

// The key of a server item: the ticker, "->FREQ", the frequency as text and "->AH" for
// after-hours items.
QString RTItemKey(const QString& ticker, double frequency, bool AfterHoursFlag);

// Queues a registered item for removal from the active server; an unregistered item is ignored.
void RTRemoveItem(const QString& ticker, double frequency, bool AfterHoursFlag);

} // namespace corv::RealTime

namespace corv {

// What a real-time data source calls on whatever is linked to it for its updates: a chart
// window, or a synthetic instrument that relays the updates to its own charts.
class RealTimeListener {
public:
    virtual ~RealTimeListener() = default;
    // The identity links are counted by.
    virtual int32_t listenerUniqueId() const = 0;
    // False while the chart is loading or unloading: completed bars are not passed to it.
    virtual bool GraphLoaded() const = 0;
    // Redraw the bar in progress of the series fed by real-time file `rtFile`.
    virtual void zzz_Graph_UpdateLastPrice(int32_t rtFile) = 0;
    // A real-time bar completed. Left-out arguments stay unset, as a caller that left them out.
    virtual void UpdateFullBar(const QString& ticker, double dateval, std::optional<double> ServerTime = {},
                               std::optional<int16_t> RecalcFlag = {}, std::optional<int16_t> NewDataFlag = {}) = 0;
};

} // namespace corv
