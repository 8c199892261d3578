#pragma once
// Search and removal of tickers in the real-time servers' ticker-list files ("*.lst" in the
// active server's folder). The lists named in the server's markets text are in use: each is a
// data directory of the instrument catalogue.

#include <QString>

#include <cstdint>

namespace corv::ObjectModule {

// Delete mode (DeleteTicker true): walks the lists in use, asks about every entry holding the
// ticker, rewrites each list without the confirmed entries (a list left without entries is
// deleted), unmaps the ticker and rebuilds the catalogue's category collections; true unless the
// user answered No about a plain entry.
// Search mode: walks the lists not in use, picks the one that best fits the ticker, name and
// category and puts it into use; true when a list was put into use.
bool SearchForTickerInLSTfiles(const QString& ticker, const QString& name, int16_t Category, bool DeleteTicker);

// Unmaps the ticker of one list (FileName: the list's full path) from the catalogue in memory.
void RemoveTicker(const QString& ticker, const QString& FileName, int16_t Category);

// True when no chart or node uses an instrument with that ticker in a server list.
bool RemoveTickerCheck(const QString& ticker);

} // namespace corv::ObjectModule
