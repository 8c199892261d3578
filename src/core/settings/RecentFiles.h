#pragma once
// The recent-file list: the four chart and workspace files used last, newest first, shown near
// the end of the main window's File menu.

#include "core/settings/SettingsLinks.h"

#include <QString>

namespace corv::QORTEX1 {

// With a non-empty name: puts it at the top of the list (its first "&" doubled), rebuilds the
// menu and writes all settings. With an empty name: only rebuilds the menu.
void RecentFileUpdate(const QString& filename);

// The menu part for the current list: the separator follows slot 0, item k shows slot k as
// "&k+1 " and the entry, a path inside the program's charts folder shown from below that folder.
RecentFileMenu recentFileMenu();

} // namespace corv::QORTEX1
