#pragma once
// The real-time links of a data source: the charts and synthetic instruments registered on a
// server series for its updates, each once with a count of its registrations.
//
// LEAST FORM: the registration bookkeeping; the real-time bar building that calls the links
// uses them as the data source keeps them (GraphLinks, GraphLinksCount, keyed by the
// registrant's identity).

#include "data/FileObject.h"

#include <QObject>

#include <cstdint>
#include <optional>

namespace corv {

// What a chart window or a synthetic instrument answers to a data source's real-time updates;
// registrants are QObjects that implement it.
class RealTimeListener : public GraphLink {
public:
    // The identity registrations are counted by.
    virtual int32_t listenerUniqueId() const = 0;
    // Redraw the bar in progress of the series fed by real-time file `rtFile`.
    virtual void zzz_Graph_UpdateLastPrice(int32_t rtFile) = 0;
};

// File types of real-time server series (13 QuoteCom, 14 TradeStation 2000i Global Server, 15 M3,
// 16 feed hub, 17 eSignal).
inline bool isServerFileType(int32_t type) { return type >= 13 && type <= 17; }

// The data source a node is; null for any other node.
FileObject* dataFileOf(const Node* node);

// Registers `graph` (a QObject that is a RealTimeListener) on the series: a second registration
// of the same identity raises its count; a new one is appended with count 1 and clears
// DontReadMeEver.
void AddGraphLink(FileObject& f, QObject* graph);
// Takes one registration of `graph` away; the entry goes with its last registration.
void RemoveGraphLink(FileObject& f, QObject* graph);
// The registration count of an identity; 0 when it is not registered.
int32_t GraphLinkCount(const FileObject& f, int32_t uniqueid);

} // namespace corv
