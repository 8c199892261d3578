#pragma once
// The instrument catalogue's start-up and shutdown calls and the TradeStation link.
//
// Minimal form used by the start-up: the calls exist; the data directories, the default data
// files, the real-time check and the instrument table come with the instrument catalogue.
// TradeStation does not exist on this platform: SetupOmega finds no TradeStation program and
// creates no link objects, and the link's import-request operations answer as an idle link.

#include "core/rt/KeyedList.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace corv::FileModule {

// The TradeStation OLE link object (omega32.exe); never created on this platform.
class OmegaLink {
public:
    virtual ~OmegaLink() = default;
    virtual QStringList importInfo() = 0;
    virtual void setLookback(qint16 lookback) = 0;
    virtual void importDone() = 0;
};

struct Globals {
    bool omegaSetUp = false;
    std::shared_ptr<OmegaLink> omegaLink;   // the OLE link object
    std::shared_ptr<void> omegaFileAccess;  // the TradeStation file-access object
    bool defaultFilesSet = false;
    bool realTimeChecked = false;
};

Globals& globals();

void SetupOmega();
void SetDefaultFiles();
void RealTimeCheck();

// The OLE link object; error 91 when the TradeStation set-up created none.
OmegaLink& omegaLink();

} // namespace corv::FileModule

namespace corv {
class Node;
}

namespace corv::InstType {

// One record of the instrument table.
struct InstRecord {
    QString FileName;
    QString Symbol;      // the ticker
    QString description;
    int16_t pathindex = 0;     // position of its data directory; -1: to be unmapped
    int32_t mergedtoindex = 0; // the instrument it was merged into, 0 when none
    double minfrequency = 0;   // the largest frequency value of its data: its finest data
    int16_t Category = 0;
    int32_t columnbits = 0;
    // The instrument's cached data-source nodes, keyed by the frequency as decimal text with
    // "AH" appended for after-hours data; created on first use.
    std::shared_ptr<rt::KeyedList<std::shared_ptr<Node>>> mergeobjcol;
};

using TickerCollection = rt::KeyedList<int32_t>;

struct Globals {
    // The current ticker collection (one of typeinstcol): ticker -> instrument-table index.
    std::shared_ptr<TickerCollection> Instruments;
    // Per category -1 .. 20 (index category + 1); keys compare without regard to case.
    std::array<std::shared_ptr<TickerCollection>, 22> typeinstcol;
    // The instrument table: records 1 .. count at positions 1 .. (position 0 unused).
    std::vector<InstRecord> instarray;
};

Globals& globals();

// Replaces Instruments by a new empty collection and releases the 22 category collections.
void releaseCollections();
// Erases the instrument table.
void eraseTable();

} // namespace corv::InstType
