#pragma once
// The instrument catalogue's start-up and shutdown calls and the TradeStation link.
//
// Minimal form used by the start-up: the calls exist; the data directories, the default data
// files, the real-time check and the instrument table come with the instrument catalogue.
// TradeStation does not exist on this platform: SetupOmega finds no TradeStation program and
// creates no link objects, and the link's import-request operations answer as an idle link.

#include <QString>
#include <QStringList>

#include <array>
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

namespace corv::InstType {

struct Globals {
    std::map<QString, int> Instruments;       // ticker -> instrument-table index
    std::array<std::shared_ptr<std::vector<int>>, 22> typeinstcol; // categories -1 .. 20
    std::vector<QString> instarray;           // the instrument table
};

Globals& globals();

// Replaces Instruments by a new empty collection and releases the 22 category collections.
void releaseCollections();
// Erases the instrument table.
void eraseTable();

} // namespace corv::InstType
