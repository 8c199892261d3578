#pragma once
// The instrument catalogue's start-up calls, the TradeStation objects and the data directories
// that follow from other software (TradeStation export, Dial/Data download, data CD-ROM).
//
// TradeStation is found through the registry (the registered installation: a file-access object
// over its file library) and through "omega.ini" (the older installation: the omega32.exe
// automation object, a least form here that answers as an idle link without symbol headers).

#include "core/rt/KeyedList.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace corv::data {
class Kvxomg32Library;
}

namespace corv::FileModule {

// The TradeStation OLE link object (omega32.exe), as start-up and the main window use it.
class OmegaLink {
public:
    virtual ~OmegaLink() = default;
    virtual QStringList importInfo() = 0;
    virtual void setLookback(qint16 lookback) = 0;
    virtual void importDone() = 0;
    virtual void exportDone() {}
    // Registers the main program's command window; 0 withdraws it.
    virtual void SetKVXrdhwnd(qint64 window) { (void)window; }
};

// The TradeStation object's symbol headers, as the catalogue reads a TradeStation data folder.
class TradeStationHeaders {
public:
    virtual ~TradeStationHeaders() = default;
    // The number of symbol headers of the folder; 0 or less when there are none.
    virtual int32_t OpenHeaderFile(const QString& Path) = 0;
    // Fills rows 1.. of the three lists (grown to the header count) and sets the flags of the
    // price fields that hold data.
    virtual void ReadHeaders(const QString& Path, QStringList& Symbols, QStringList& names,
                             std::vector<int16_t>& Categories, bool& OpenFlag, bool& highflag, bool& lowflag,
                             bool& closeflag, bool& VolumeFlag, bool& OpenIntFlag) = 0;
    virtual void CloseHeaderFile() = 0;
};

// The omega32.exe automation object of the older TradeStation: its link and its header calls.
//
// LEAST FORM: omega32.exe does not exist on this platform. This object reports no import, keeps
// no lookback and finds no symbol header; tests install scripted ones through createOmega32.
class Omega32Automation : public OmegaLink, public TradeStationHeaders {
public:
    QStringList importInfo() override { return {}; }
    void setLookback(qint16) override {}
    void importDone() override {}
    int32_t OpenHeaderFile(const QString&) override { return 0; }
    void ReadHeaders(const QString&, QStringList&, QStringList&, std::vector<int16_t>&, bool&, bool&, bool&, bool&,
                     bool&, bool&) override
    {
    }
    void CloseHeaderFile() override {}
};

struct Globals {
    bool omegaSetUp = false;
    std::shared_ptr<OmegaLink> omegaLink;   // the omega32.exe automation object
    // The TradeStation object: the file-access object of the registered TradeStation, else the
    // omega32.exe automation object; null when neither was found.
    std::shared_ptr<TradeStationHeaders> omegaFileAccess;
    // Makes the omega32.exe automation object (null: the least form) and the file library under
    // the file-access object (null: the stand-in that reports no installation).
    std::function<std::shared_ptr<Omega32Automation>()> createOmega32;
    std::shared_ptr<data::Kvxomg32Library> kvxomg32;
    bool defaultFilesSet = false;
    bool realTimeChecked = false;
    // Where data lie besides the directory list; flags are -1 true, 0 false.
    int16_t Omega16Enabled = 0;
    int16_t Omega32Enabled = 0;
    int16_t Omega2000Enabled = 0;
    QString Omega2000Prog;
    int16_t OmegaImport16Update = 0;
    int16_t DialDataDownloadUpdate = 0;
    int16_t DialDataDownloadUpdate2 = 0;
    // One category per instrument of the Dial/Data download folder, in its list's order.
    rt::KeyedList<int16_t> DialDataDownloadCategories;
    // Start-up without data: hides the splash window, and ends the program at once. Without them
    // the installed start-up steps do both (tests set them).
    std::function<void()> hideSplash;
    std::function<void()> endProgram;
};

Globals& globals();

void SetupOmega();
// Completes the directory list with the default folders (first run, or an empty list without the
// feed hub), builds the instrument table, and without any data warns, shows the data sources
// dialog and ends the program when the list stays empty.
void SetDefaultFiles();
void RealTimeCheck();

// The older TradeStation's program and root folders from "omega.ini" [Main] (upper case): 0 when
// both keys were found, -1 otherwise (omegaprog may then hold its new value already).
int16_t zzz_ReadOmegaINIFile(QString& omegaprog, QString& omegaroot);

// The TradeStation export folder (AppPath/omega/, category 18, text files) and the Dial/Data
// download folder (DownloadDataPath/, category 19, file type 6): each enters the directory list
// when its folder exists; with `rescan` (after start-up, and only when its update flag is set) the
// entry is scanned again and its instruments mapped into the table.
void SetDialDataDownloadDirectory(bool rescan);
void SetOmegaImportDirectory(bool rescan);
// Rescans every listed directory on the data CD-ROM (cdrompath) with the series-file discovery.
void RescanCD();

// How recent a source's data is (a date value; 0 when unknown): the modification time of a data
// file, the present moment for live servers. TradeStation, AIQ and Dial/Data stores and the
// TradeStation 2000i Global Server do not exist here and give 0 (TradeStation with its message);
// an unknown file type gives 0 after "Unknown filetype in GetFileDate". The data sources' installed
// date service (fileObjectServices().getFileDate) answers in its place; the catalogue's start-up
// (SetupOmega) installs fileDateOfSource there.
double GetFileDate(const QString& Path, const QString& Symbol, const QString& FileName, int16_t FileType,
                   double frequency);
double fileDateOfSource(const QString& Path, const QString& Symbol, const QString& FileName, int16_t FileType,
                        double frequency);

// The OLE link object; error 91 when the TradeStation set-up created none.
OmegaLink& omegaLink();

} // namespace corv::FileModule

namespace corv {
class Node;
}

namespace corv::InstType {

// One record of the instrument table. A new record starts with every field zero or empty.
struct InstRecord {
    QString Symbol;      // the ticker
    QString description; // the name; the ticker when none was given
    QString FileName;    // the data file's name as its discovery gave it (with pathindex: the source)
    int16_t pathindex = 0;     // position of its data directory; 0 none, -1 withdrawn, 9999 QuoteCom
    int32_t columnbits = 0;
    // Column names of a server entry with column bits 0; empty for every other record.
    std::shared_ptr<rt::KeyedList<QString>> ColumnNames;
    double frequency = 0;      // frequency value of the record's own data
    bool DataSaved = false;    // made for data values stored inside a chart document
    int16_t mergecount = 0;    // number of member records
    double minfrequency = 0;   // the largest frequency value of the record and its members
    double maxfrequency = 0;   // the smallest
    std::vector<int32_t> mergeindexes; // the member records in joining order
    int32_t mergedtoindex = 0; // for a member, its primary record; 0 otherwise
    // Category kept for callers that file records without a directory; the category of a record
    // with a directory is its directory's (InstType::InstCategory).
    int16_t Category = 0;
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
    // Allocated upper bound of the table: grows in steps of 500 (discovery of a master index in
    // larger steps), so that appending does not reallocate for every record.
    int32_t instarrayubound = 0;
};

Globals& globals();

// Replaces Instruments by a new empty collection and releases the 22 category collections.
void releaseCollections();
// Erases the instrument table.
void eraseTable();

} // namespace corv::InstType
