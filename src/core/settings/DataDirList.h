#pragma once
// The data-directory list file kvxrddir.ini (program folder): the data directories with their
// category and file type codes, the CD-ROM path and the real-time data server (number, name,
// time zone, market list, and a feed-hub server's log-in, its password kept in the protected
// secret store with the key written empty). Also the list separator of the regional settings.

#include <QString>

namespace corv::QORTEX1 {

inline constexpr const char* kDataDirListFile = "kvxrddir.ini";
inline constexpr const char* kDataDirSection = "Corvane Trader Data Directories";
inline constexpr const char* kDataServerSection = "DataServer";
// Where a feed-hub server's password lives in the secret store (key: the server name).
inline constexpr const char* kFeedSecretService = "Corvane Trader Data Server";

// Reads the file: the directory list, the server globals, the feed log-in; may ask once whether
// to switch to the TradeStation 2000i server. Answers true.
bool INI_read_dir();
// Writes the directory list and the server globals.
void INI_Write_Dir();
// QORTEX1::ListSeparator from "sList" of section "Intl" of win.ini.
void winini_read();

// The market name under which a real-time directory is matched: the path's last component in
// capitals, cut before its first "." (file type 13) or its last "." (file type 16).
QString marketNameOfPath(const QString& path, bool cutAtLastDot);
// Whether `name` is in the market list (":" name ":" when the list holds a colon, else plain
// containment); letter case counts.
bool inMarketList(const QString& markets, const QString& name);
// The market list cut into the chunks ServerMarkets1, 2, ...: 126 characters and "*" while more
// than 127 remain.
QStringList marketChunks(const QString& markets);

} // namespace corv::QORTEX1
