#pragma once
// The real-time hub's items of the active server, as the data-source side sees them.
//
// LEAST FORM: the queue of items to remove from the active server, the count of registered items
// that arms the main window's real-time timer, and a buffer drain that only counts its calls.
// Connecting to servers, registering items and processing the quote buffer come with the
// real-time hub (the table of last values is data/RealTimeTables.h).

#include <QPointer>
#include <QString>

#include <cstdint>
#include <vector>

namespace corv::ui {
class FormTimer;
}

namespace corv::RealTime {

struct Items {
    // Items the active server streams (key: ticker "->FREQ" frequency ["->AH"]).
    std::vector<QString> registeredItems;
    // Items queued for removal from the active server, in order.
    struct Removal {
        QString ticker;
        double frequency = 0;
        bool AfterHoursFlag = false;
    };
    std::vector<Removal> removals;
    // Registered real-time items, and the main window's timer that drains the quote buffer
    // while there are any.
    int32_t RTNumItems = 0;
    QPointer<ui::FormTimer> TimerRT;
    // Calls of RTProcessBuffer so far.
    long processBufferCalls = 0;
    // Drains under way (RTNumTimers) and an indicator library call in progress (RTDLLCall): a
    // drain that finds either returns at once.
    int16_t RTNumTimers = 0;
    bool RTDLLCall = false;
};

Items& items();

// RealTime.RTOneConnectStatus: a QuoteCom or eSignal feed window that is not connected tries to
// connect only while this is below 2, and each failed try adds 1. A chart recalculation sets it
// to 1 for its length (one connection try at most) and back to 0 at its end.
int16_t& RTOneConnectStatus();

// The key of a server item: the ticker, "->FREQ", the frequency as text and "->AH" for
// after-hours items.
QString RTItemKey(const QString& ticker, double frequency, bool AfterHoursFlag);

// Queues a registered item for removal from the active server; an unregistered item is ignored.
void RTRemoveItem(const QString& ticker, double frequency, bool AfterHoursFlag);

// Registers an item: the count rises and the real-time timer runs at 100 ms while it is above 0.
void RTAddItem();
// Final removal of an item: the count falls and the timer stops at 0 when a data server is set.
void RTRemoveItemFinal();
// Takes the rows written into the quote buffer since the last call and serves the removals
// queued (the least form serves only the removals). Returns at once while a drain is under way
// or an indicator library call runs.
void RTProcessBuffer();
// Processes the items queued for removal until none is left, letting the message loop run.
void RTRemoveClearCheck();

} // namespace corv::RealTime
