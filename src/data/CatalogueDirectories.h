#pragma once
// Data directories of the instrument catalogue: category guessing, default category folders,
// mapping the directories' instruments into the per-category ticker collections, the real-time
// servers' ticker lists and the user-defined ticker lists.
//
// LEAST FORM: what the object graph's data-source re-creation and ticker removal use. Discovery
// of instruments in a newly mapped directory is left to a scanner that the catalogue installs
// (none by default: a new directory brings no instruments).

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

// The display name of a futures contract. LEAST FORM: the description, or the ticker itself when
// the description is empty (the futures-root table comes with the catalogue).
QString zzz_FuturesName(const QString& ticker, const QString& description);

// ---- Real-time servers' ticker lists -----------------------------------------------------------

// The active real-time server's folder, with a trailing separator.
QString realTimeServerFolder();

// The file type of a ticker-list directory of a server: 13 QuoteCom, 17 eSignal, 16 feed hub,
// 0 for any other server.
int16_t listFileType(int16_t server);

// Scanner of a newly mapped data directory: answers the directory's instrument list (indexes of
// new instrument-table records). Installed by the catalogue; without one a directory brings none.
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

// Maps the instruments of directory `pos` into the ticker collection of its category.
void AddPathInstruments(int32_t pos);

// Maps the symbols of every data directory that has no instrument list yet.
void SetPathInstruments();

// Rebuilds the per-category collections: drops the instruments marked for unmapping (pathindex
// -1), then maps the instruments of every data directory again.
void MakeInstruments();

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
