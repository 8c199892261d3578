#pragma once
// Data directories of the instrument catalogue: category guessing, default category folders,
// building the instrument table from the directory list (the discovery pass) and mapping the
// directories' instruments into the per-category ticker collections (the mapping pass), the
// real-time servers' ticker lists and the user-defined ticker lists.

#include "core/rt/KeyedList.h"

#include <QString>

#include <functional>
#include <memory>

namespace corv::FileModule {

// ---- Category guessing -----------------------------------------------------------------------

// The category a directory, list, exchange or market name suggests; -1 when no word matches.
int16_t DetermineCategory(const QString& pathname);

// The category's default data directory below the program folder (no trailing separator, except
// category 19, the program folder followed by one separator).
QString DetermineCategoryPath(int16_t cat);

// The unit word of a category's quantities: "Share", "Contract", "Unit" or "Share/Contract"
// (codes without a row of their own, 19 included), in the form the two flags choose.
QString GetCategoryShareText(int16_t cat, bool plural, bool caps);

// The display text of a data-source file type; the binary series files of a folder on the data
// CD-ROM show "CDROM". Empty for the feed hub (16) and codes outside the table.
QString GetFileTypeText(int16_t FileType, const QString& pathname);

// The description of a futures ticker: the given description, or the name of the ticker's root
// (the root itself when the table lacks it), followed in parentheses by the contract month and
// year, "Cash/Spot", a put option's month or the continuous-contract mark.
QString zzz_FuturesName(QString ticker, const QString& desc);

// ---- Real-time servers' ticker lists -----------------------------------------------------------

// The active real-time server's folder, with a trailing separator.
QString realTimeServerFolder();

// The file type of a ticker-list directory of a server: 13 QuoteCom, 17 eSignal, 16 feed hub,
// 0 for any other server.
int16_t listFileType(int16_t server);

// Replaces the discovery procedure of every directory when installed (tests, and callers that
// probe folders themselves): answers the directory's instrument list. Without one the table
// build calls the discovery procedure of the directory's file type.
struct DirectoryScanner {
    std::function<std::shared_ptr<rt::Collection>(const QString& path, int16_t pathindex, int16_t cat,
                                                  int16_t fileType)>
        scan;
};
DirectoryScanner& directoryScanner();

// Calls f(index) for every instrument of a directory's instrument list (list or range form).
template <class F>
void forEachDirInstrument(const rt::Collection& list, F&& f)
{
    if (list.isEmpty())
        return;
    if (list.item(1).toLong() > 0) {
        for (const auto& v : list)
            f(v.toLong());
        return;
    }
    if (list.count() < 2)
        return;
    const int32_t first = -list.item(1).toLong();
    const int32_t last = -list.item(2).toLong();
    for (int32_t i = first; i <= last; ++i)
        f(i);
}

// The status-bar caption and progress bar of the long catalogue operations. The main window
// installs the two callbacks; `shown` keeps the caption for tests. A percent of -1 hides the bar.
struct CaptionSink {
    QString shown;
    std::function<void(const QString&)> onCaption;
    std::function<void(const QString&, int)> onPercent;
    void show(const QString& text);
    void hide();
    void percent(const QString& text, int value);
    void hidePercent();
};
CaptionSink& caption();

// Maps the instruments of directory `pos` into the ticker collection of its category (per
// instrument for the Dial/Data download folder): each record takes the position as its
// pathindex and registers its ticker, or joins the record already registered.
void AddPathInstruments(int32_t pos);

// Appends the default folders that exist under the program folder, each with file types 1 and 4.
void SetCorvaneTraderDirectories();

// The discovery pass: drops repeated entries, discovers every directory by its file type, keeps
// each instrument list in DirInst and removes entries that yield nothing (unless on the data
// CD-ROM).
void SetPathInstruments();

// The mapping pass: drops the instruments marked for unmapping (pathindex -1) from the ticker
// collections, then maps the instruments of every data directory again.
void MakeInstruments();

// The folders under which removable volumes are mounted ("/media/" and "/mnt/"; tests point them
// at a fixture). A volume is a folder below one of them; the data CD-ROM is a volume that
// carries the marker folder data/index.
QStringList& volumeRoots();

// Records the data CD-ROM when `path` lies on it: cdrompath and installedfrompath become the
// volume's folder. A path on a volume without the marker, or on no volume, changes nothing. With an
// empty path both are forgotten when cdrompath no longer lies on a mounted volume.
void UpdateCorvaneTraderCDROMDirectory(const QString& path);

} // namespace corv::FileModule

namespace corv::GetFiles {

// Reads a ticker list of the active real-time server and registers each entry (each
// combination of a listing) as an instrument of directory `pathindex` and category `cat`;
// answers the new records' indexes in file order. Empty for another server or a missing file.
std::shared_ptr<rt::Collection> GetRealTimeFiles(const QString& pathname, int16_t pathindex, int16_t cat);

} // namespace corv::GetFiles

namespace corv::FileModule {

// Appends "ticker,description" to the active server's user-defined list of the category and maps
// that list into the catalogue. Category: when the list is new, the category guessed from its
// name.
void AddCustomRealTimeTicker(const QString& ticker, const QString& description, int16_t& Category);

} // namespace corv::FileModule
