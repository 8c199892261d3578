#pragma once
// What merged and synthetic instruments read and write of a data-source node (the node of one
// data file at one frequency and after-hours setting), and the data source's real-time links.
//
// LEAST FORM: the data-source node mixes this in beside the node protocol; the links count
// registrations per identity but nothing feeds them real-time updates until the real-time bar
// building comes.

#include "realtime/RealTime.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace corv {

class Node;

class DataFileMembers {
public:
    virtual ~DataFileMembers() = default;

    // Directory and file name of the data file; together its full path.
    QString Path;
    QString FileName;
    // File type 1 to 17; 13 to 17 are real-time server series.
    int16_t FileType = 0;
    double frequency = 0;
    bool AfterHoursFlag = false;
    QString Symbol;
    // Row of the series in the real-time table; 0 for a series not fed by a server.
    int32_t RTfileuniqueid = 0;
    // While set, a server series reads only its saved file and asks the server for no history.
    bool DontReadMeEver = false;
    // Name of the series' correction file in the folder "Correct"; empty until one is known.
    QString CorrectionFile;

    // One entry per registered listener, with its registration count.
    struct GraphLink {
        std::weak_ptr<RealTimeListener> graph;
        int32_t uniqueid = 0;
        int32_t count = 0;
    };
    std::vector<GraphLink> GraphLinks;

    // Registers `graph` for the series' real-time updates: a second registration of the same
    // identity raises its count; a new one is appended with count 1 and clears DontReadMeEver.
    virtual void AddGraphLink(const std::shared_ptr<RealTimeListener>& graph);
    // Takes one registration of `graph` away; the entry goes with its last registration.
    virtual void RemoveGraphLink(const std::shared_ptr<RealTimeListener>& graph);
};

// File types of real-time server series (13 QuoteCom, 14 TradeStation 2000i Global Server, 15 M3,
// 16 feed hub, 17 eSignal).
inline bool isServerFileType(int32_t type) { return type >= 13 && type <= 17; }

// The data-source members of a node; null when the node is no data source.
DataFileMembers* dataFileOf(const Node* node);

} // namespace corv
