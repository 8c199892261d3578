#pragma once
// The rules of the chart-page selector: the sorted entries of the symbol and name boxes with
// their page numbers, the list of recently shown pages with its ten-page memory, whether the
// after-hours box shows, and the page of a ticker. Plain values in and out; the chart window
// wires them to its boxes.

#include "core/rt/KeyedList.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace corv::chartpages {

// Pages a chart remembers as recently shown; a switch beyond them releases the page left.
inline constexpr int kRecentPages = 10;

// Where a new text goes into a box list kept in ascending order of exact character codes: into
// an empty list at the end; at 0 when it is at most entry 0; otherwise right after the last entry
// that is less than it, so a text equal to entries already there goes before them.
int insertionIndex(const QStringList& entries, const QString& text);

// One box's entries: texts in box order and each entry's page number (its item data).
struct BoxEntries {
    QStringList texts;
    std::vector<int16_t> pages;
};

// The entries of a box for pages 1..n whose texts are pageTexts[0..n-1], inserted in page order.
BoxEntries buildBox(const QStringList& pageTexts);

// For each page (element 1..n; element 0 unused) the 0-based index of its entry.
std::vector<int16_t> pageEntries(const BoxEntries& box, int pageCount);

// The first page (1-based) whose symbol equals `symbol` exactly; 0 when none.
int pageOfSymbol(const QStringList& pageSymbols, const QString& symbol);

// The first page whose symbol equals the ticker when both are upper-cased; 0 when none.
int pageOfTicker(const QStringList& pageSymbols, const QString& ticker);

// The message when a ticker names no page of the chart.
QString tickerNotFoundText(const QString& graphFileName, const QString& ticker);

// The after-hours box shows for QuoteCom data at a frequency value of 14 or less.
bool afterHoursShown(bool quoteComFile, double frequency);

// RecentChartPages (page numbers as Integers, newest first): puts `page` in front, dropping an
// earlier occurrence. Answers whether the list now holds more than kRecentPages entries.
bool visitRecentPage(rt::Collection& recent, int16_t page);
// Drops the entry after the kRecentPages newest (the least recently shown page).
void dropOldestRecentPage(rt::Collection& recent);

// Whether a switch that overflows the recent list may release the memory of the page left:
// nothing trades actively, no portfolio view, no alert, not all pages loaded, and the real-time
// server is neither QuoteCom (2) nor eSignal (7).
bool mayReleaseLeftPage(bool activeOrdersEmpty, bool portfolioFlag, int alertCount, bool loadAllChartPages,
                        int realTimeServer);

// Whether a switch recalculates: no portfolio view, no alert, not all pages loaded, nothing
// trading actively.
bool switchRecalculates(bool activeOrdersEmpty, bool portfolioFlag, int alertCount, bool loadAllChartPages);

// The symbol and name box messages for a committed text that names no entry.
QString symbolNotFoundText(const QString& text);
QString nameNotFoundText(const QString& text);

} // namespace corv::chartpages
