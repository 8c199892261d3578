#pragma once
// The real-time hub's items of the active server, as the data-source side sees them.
//
// LEAST FORM: the queue of items to remove from the active server. Connecting to servers,
// registering items and processing the quote buffer come with the real-time hub (the table of
// last values is data/RealTimeTables.h).

#include <QString>

#include <cstdint>
#include <vector>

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
};

Items& items();

// The key of a server item: the ticker, "->FREQ", the frequency as text and "->AH" for
// after-hours items.
QString RTItemKey(const QString& ticker, double frequency, bool AfterHoursFlag);

// Queues a registered item for removal from the active server; an unregistered item is ignored.
void RTRemoveItem(const QString& ticker, double frequency, bool AfterHoursFlag);

} // namespace corv::RealTime
