#pragma once
// Which user indicator libraries the program loads without asking.
//
// A chart or template file names a native library that the evaluation loads and runs, so a file
// from elsewhere could run anything with the user's rights. A library is trusted when the folder
// it lies in is one of the program's own folders (the template folder, the program folder, the
// system folder) or a folder the user confirmed before; only the folder itself counts, not its
// subfolders. Folders are compared by their real paths (links resolved).
//
// The confirmed folders are kept in the main settings file kvxparam.ini, section
// "Custom Indicator Folders", keys Folder1, Folder2, ... in the order they were confirmed; a
// confirmation is written at once.

#include <QString>
#include <QStringList>

namespace corv::userlibtrust {

inline constexpr const char* kSection = "Custom Indicator Folders";

// The program's own folders: template folder, program folder, system folder.
QStringList ownFolders();
// The folders confirmed before, as stored.
QStringList confirmedFolders();
// Adds the real path of the folder to the confirmed folders (once).
void confirmFolder(const QString& folder);

// The real path of the folder that holds the file.
QString folderOf(const QString& libraryPath);
// True when the library lies directly in one of the program's own or the confirmed folders.
bool isTrusted(const QString& libraryPath);

// Asks the user whether the libraries of the folder of libraryPath may be loaded, naming the
// file, the indicator and the chart (the current chart's title when there is one). Yes confirms
// the folder and answers true.
bool askToTrust(const QString& libraryPath, const QString& indicatorName);

// The text of that question.
QString questionText(const QString& libraryPath, const QString& indicatorName, const QString& chartName);

} // namespace corv::userlibtrust
