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

// ---- Data servers and TradeStation --------------------------------------------------------------

// The feed hub's tickers of one category (records with the description as file name, column bits
// 0 and the hub's frequency). Every hub category that the directory list does not hold yet as a
// file type 16 entry (exact spelling) is appended as one. An empty request takes the first new
// category and hands its name back; kRegisterOnlyRequest only registers the categories, without
// captions. A server whose folder holds symbol lists (*.lst) is not asked.
InstList GetKVXFeedFiles(QString& RequestCategory);
inline constexpr char kRegisterOnlyRequest[] = "There is no way this will every match a category";
inline constexpr int kHubBufferBytes = 100;
inline constexpr int32_t kMaxHubTickers = 1000000;

// The M3 market data server's symbols of the category; the entry text is "M3" in any letters.
InstList GetUMDSFiles(const QString& pathname, int16_t pathindex, int16_t cat);

// The symbol headers of a TradeStation data folder holding "master.omg", read through the
// TradeStation object (FileModule::globals().omegaFileAccess): daily records, with open interest
// when the headers report it. A failing call of the object disables the older TradeStation, says
// "Error trying to access omega32.exe OLE object.  Error encountered was '...'" and keeps the
// records read so far.
InstList GetOmegaFiles(const QString& pathname, int16_t pathindex, int16_t cat);
inline constexpr int32_t kMaxOmegaHeaders = 1000000;

// The TradeStation 2000i Global Server's symbols of the category; its entry names the folder above
// the registered TradeStation program folder.
InstList GetOmega2000Files(const QString& pathname, int16_t pathindex, int16_t cat);

// The frequency of a TradeStation file series: always daily.
int16_t zzz_determine_OMEGA_Frequency(const QString& Path, const QString& Symbol, int32_t max_years, float start_date,
                                      double end_date);

// The discovery procedure of a file type, as the table build dispatches it; an unknown file
// type gives an empty list.
InstList discover(const QString& pathname, int16_t pathindex, int16_t cat, int16_t fileType);

} // namespace corv::GetFiles
