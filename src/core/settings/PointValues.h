#pragma once
// The point values of instruments: a table of tickers with a point value other than 1, kept in
// PointValues.csv in the program folder (one "ticker,value" line per entry, CRLF, Windows-1252).

#include <QString>

namespace corv::QORTEX1 {

void GlobalPointValues_Load();
void GlobalPointValues_Save();
void GlobalPointValues_Add(QString ticker, float PointValue, bool ReplaceExisting);

// A chart page's symbol without its "(DATA SAVED ..." suffix and the blank before it.
QString pointValueTicker(const QString& symbol);
// The point value of a symbol by the readers' rule: 1 unless the point-value option is on and an
// entry matches (letter case aside; with repeated tickers the last match wins).
float pointValueLookup(const QString& symbol, bool PointValueFlag = true);

} // namespace corv::QORTEX1
