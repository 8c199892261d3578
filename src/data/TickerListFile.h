#pragma once
// Lines of the real-time servers' ticker-list files ("*.lst"): one instrument or one ticker
// combination listing per line, "ticker,description".
//
// The catalogue's list reader and the ticker search and removal read the lines with these rules,
// so both see the same entries.

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace corv::TickerList {

// One parsed line. `blank` lines are no entries.
struct Line {
    bool blank = true;
    QString Tick;
    QString desc;
    // The column names between braces in the description field; empty when none are given.
    QStringList columnNames;
};

QString dropOneQuoteEachEnd(QString s);

Line parseLine(const QString& raw);

bool isCombination(const QString& Tick);

// A ticker combination listing: literal pieces 0..tickcnt and up to ten groups of alternatives.
struct Combination {
    int tickcnt = 0;
    QString tickpiece[11];
    QStringList tickcol[11]; // groups 1..tickcnt
};

// Positions below are 1-based as in the list format's description; 0 means "not found".
int inStr(int start, const QString& s, QChar c);

QString midText(const QString& s, int start, int len = -1);

Combination parseCombination(const QString& Tick);

// The most tickers one combination listing may stand for. Lists written by hand stay far below
// it (a futures root over its delivery months and a few years gives some dozens); a line above it
// would expand into up to 10^10 tickers, so it is reported and left out.
inline constexpr qint64 kMaxCombinations = 10000;

// The number of tickers a listing stands for; kMaxCombinations + 1 for any number above the cap.
qint64 combinationCount(const Combination& c);

// True when the listing stays within kMaxCombinations. Otherwise a message box names the list
// file and the line (1-based) and the answer is false: the caller leaves the line out and reads
// on.
bool combinationWithinCap(const Combination& c, const QString& listFile, int lineNumber);

// Calls visit(tick2, futuresKey) for every combination, the first group turning fastest; the
// futures key is piece 0 followed by the chosen alternatives alone. visit answers false to stop.
void forEachCombination(const Combination& c,
                               const std::function<bool(const QString& tick2, const QString& key)>& visit);

// The lines of a list file as read (Windows-1252, CR LF or LF line ends); false when the file
// cannot be opened.
bool readLines(const QString& path, QStringList& lines);

} // namespace corv::TickerList

namespace corv::FileModule {

// The label that the market list shows after a server list's upper-cased name ("NYSE" gives
// " - New York Stock Exchange"); a name ending in " CONTINUOUS" gets the label of the rest
// followed by " (Continuous)". A name not in the table (exact spelling) gets the empty text.
QString GetLSTLabel(const QString& name);

} // namespace corv::FileModule
