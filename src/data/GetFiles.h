#pragma once
// Discovery of the instruments of one data directory: one procedure per kind of source. Each
// appends one instrument-table record per instrument found and answers the directory's
// instrument list (list form, or range form -first, -last). With a positive pathindex the
// records belong to that directory and are registered in the current ticker collection
// (InstType::catalogue().Instruments, set by the caller); with pathindex 0 (probe) they are
// neither. A missing folder or an empty source is no failure: the list is empty.

#include "core/rt/KeyedList.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace corv::GetFiles {

using InstList = std::shared_ptr<rt::Collection>;

// ---- The program's own series files (file types 4 and 5) ------------------------------------

// One instrument of a master index "master.kvx".
struct MasterKvxEntry {
    QString FileName; // series file name without its extension
    QString ticker;
    QString description;
    int16_t columnbits = 0;
};

struct MasterKvx {
    bool understood = false;             // the version line reads "1"
    std::vector<MasterKvxEntry> entries; // in file order
    int skipped = 0;                     // groups left out: cut short, bad column bits, unsafe name
};

// Reads a master index (Windows-1252 text, CR LF or LF). Every group of four lines becomes an
// entry; a group cut short by the end of the file, column bits that are no 16-bit whole number
// and a file name that could leave the folder are skipped and counted. Lines are read to at most
// kMaxLineBytes, and at most kMaxEntries groups are taken.
MasterKvx readMasterKvx(const QString& path);
inline constexpr int kMaxLineBytes = 4096;
inline constexpr int kMaxEntries = 1000000;

// The frequency that a release 2 or 3 series file name carries ("IBM.30 min.tqr"); a name that
// matches no word is daily. `ok` is false for a word without its number ("min").
double tqrFileFrequency(const QString& fileName, bool& ok);

InstList GetTQRFiles(QString pathname, int16_t pathindex, int16_t cat);

// ---- Text and CSI directories (file types 1 and 12) -----------------------------------------
InstList GetASCIIFiles(const QString& pathname, int16_t pathindex, int16_t cat);
InstList GetCSIFiles(QString& pathname, int16_t pathindex, int16_t cat);

// ---- MetaStock directories (file type 3), read from their master files ----------------------
InstList GetMetaStockFiles(QString pathname, int16_t pathindex, int16_t cat);

// ---- AIQ stores (file types 7 to 11) and the Dial/Data download folder (6) ------------------
// Both read the store through the AIQ reader library (data::aiqReaderLibrary()).

// An AIQ folder of the user's own: a record (frequency daily) for each ticker of the store whose
// AIQ type belongs to the file type. A folder holding the mirror file "mstrmir.tqr", or missing
// "master.adf" or "master.ndx", gives nothing.
InstList GetAIQFiles(const QString& pathname, int16_t pathindex, int16_t fileType, int16_t cat);

// The Dial/Data download folder: a record for each ticker of its mirror file that the store holds,
// each in the category the mirror gives it (kept in FileModule DialDataDownloadCategories). Only
// one download folder can be mapped at a time (DownloadMapping). A mirror entry cut short within
// its first five lines, or a category code that is not a whole number from -1 to 20, is a read
// failure (error raised); an entry without its store key line at the end is dropped.
InstList GetAIQTQRFiles(const QString& pathname, int16_t pathindex);

// The mapped download folder, with its trailing separator: the working copy that GetAIQTQRFiles
// tests and sets, and the committed copy that its callers copy in before and back after it.
struct DownloadMapping {
    QString TempAIQTQRPathName;
    QString AIQTQRPathName;
};
DownloadMapping& downloadMapping();

inline constexpr int kAiqBufferBytes = 100;
inline constexpr int32_t kMaxAiqTickers = 1000000;
inline constexpr int kMaxMirrorEntries = 1000000;

// ---- Servers that do not exist on this platform ---------------------------------------------
// TradeStation folders (2), the TradeStation 2000i Global Server (14), the M3 market data server
// (15) and the feed hub (16): their outside programs are not available here, so they offer no
// instrument.
InstList GetOmegaFiles(const QString& pathname, int16_t pathindex, int16_t cat);
InstList GetOmega2000Files(const QString& pathname, int16_t pathindex, int16_t cat);
InstList GetUMDSFiles(const QString& pathname, int16_t pathindex, int16_t cat);
InstList GetKVXFeedFiles(const QString& pathname);

// The discovery procedure of a file type, as the table build dispatches it; an unknown file
// type gives an empty list.
InstList discover(const QString& pathname, int16_t pathindex, int16_t cat, int16_t fileType);

} // namespace corv::GetFiles
