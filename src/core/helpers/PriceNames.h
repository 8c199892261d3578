#pragma once
// Recognising the role of a price column by its name.
//
// The eight price tests compare the upper-cased name with fixed texts (no trimming): "equals",
// "begins with" or "contains" as each test says. The two bid/ask statistic tests compare the name
// as it stands, case and blanks included.

#include <QString>

namespace corv::QORTEX1 {

bool IsDateColumn(const QString& text);     // contains "DATE"
bool IsTimeColumn(const QString& text);     // contains "TIME" and is no date column
bool IsOpen(const QString& text);           // "OPEN", "O"
bool IsHigh(const QString& text);           // "HIGH", "H"
bool IsLow(const QString& text);            // "LOW", "L"
bool IsClose(const QString& text);          // "CLOSE", "C", "ASSET VALUE", "ASSETVALUE", "PRICE"
bool IsVolume(const QString& text);         // begins with "VOLUME"; "VOL", "V"
bool IsOpenInterest(const QString& text);   // begins with "OPENINT" or "OPEN INT"; "OI"
bool IsBidAskSumStat(const QString& text);  // "# Bid Trades", "Bid Volume", ... (summed)
bool IsBidAskAvgStat(const QString& text);  // "Avg Bid Trade Volume", ... (averaged)

} // namespace corv::QORTEX1
