#include "core/settings/RecentFiles.h"

#include "core/err/ProcFrame.h"
#include "core/helpers/Globals.h"
#include "core/platform/FileSys.h"
#include "core/platform/Folders.h"
#include "core/settings/MainSettings.h"

namespace corv::QORTEX1 {

RecentFileMenu recentFileMenu()
{
    const std::array<QString, 4>& r = globals().recentfile;
    RecentFileMenu m;
    m.dashVisible = !r[0].isEmpty();
    const QString prefix = (platform::Folders::AppPath() + QStringLiteral("/charts/")).toUpper();
    for (size_t k = 0; k < 4; ++k) {
        m.visible[k] = !r[k].isEmpty();
        if (!m.visible[k])
            continue;
        QString shown = r[k];
        // Either separator may stand in a stored path; the comparison sees them as one.
        if (platform::FileSys::toInternal(shown).toUpper().startsWith(prefix))
            shown = shown.mid(prefix.size());
        m.captions[k] = QLatin1Char('&') + QString::number(k + 1) + QLatin1Char(' ') + shown;
    }
    return m;
}

void RecentFileUpdate(const QString& filename)
{
    CORV_PROC("QORTEX1", "RecentFileUpdate");
    std::array<QString, 4>& r = globals().recentfile;
    if (!filename.isEmpty()) {
        QString name = filename;
        const qsizetype amp = name.indexOf(QLatin1Char('&'));
        if (amp >= 0)
            name.insert(amp, QLatin1Char('&'));
        const QString upper = name.toUpper();
        int p = 4;
        for (int k = 0; k < 4; ++k) {
            if (r[size_t(k)].toUpper() == upper) {
                p = k + 1;
                break;
            }
        }
        for (int k = p - 1; k >= 1; --k)
            r[size_t(k)] = r[size_t(k - 1)];
        r[0] = name;
    }
    settingsLinks().showRecentFileMenu(recentFileMenu());
    if (!filename.isEmpty())
        INI_Write();
}

} // namespace corv::QORTEX1
