#pragma once
// The program folder, the Windows folder and the system folder.
//
// AppPath is CORV_APPPATH, else the folder of the executable; windir is CORV_WINDIR, else
// AppPath/windows; winsys is CORV_WINSYS, else windir/system. Tests override all three through
// ScopedAppContext. Paths are returned with "/" and without a trailing separator.

#include <QString>

namespace corv::platform {

struct FolderState {
    bool overridden = false;
    QString appPath;
    QString windir;
    QString winsys;
};

class Folders {
public:
    static QString AppPath();
    static QString windir();
    static QString winsys();
    // The drive of the Windows folder; "/" here, where there are no drive letters.
    static QString sysdrive();

    // Overrides for the current AppContext (tests, or a program given explicit folders).
    static void setOverrides(const QString& appPath, const QString& windir, const QString& winsys);
    static void clearOverrides();
};

} // namespace corv::platform
