#include "indicators/UserLibraryTrust.h"

#include "core/helpers/Globals.h"
#include "core/platform/Folders.h"
#include "core/platform/Profile.h"
#include "core/ui/MessageBox.h"

#include <QDir>
#include <QFileInfo>
#include <QObject>
#include <QVariant>

namespace corv::userlibtrust {

namespace {

using platform::Folders;
using platform::Profile;

// Stored folder paths are longer than the usual 128-character read buffer.
constexpr int kPathBuffer = 4096;

QString settingsFile()
{
    return Folders::AppPath() + QStringLiteral("/kvxparam.ini");
}

QString folderKey(int i)
{
    return QStringLiteral("Folder%1").arg(i);
}

// The real path of a folder; the cleaned absolute path when it does not exist.
QString realFolder(const QString& folder)
{
    const QFileInfo fi(folder);
    const QString real = fi.canonicalFilePath();
    return real.isEmpty() ? QDir::cleanPath(fi.absoluteFilePath()) : real;
}

QString currentChartName()
{
    const QObject* chart = QORTEX1::globals().CurrentChart.data();
    if (!chart)
        return {};
    const QString title = chart->property("windowTitle").toString();
    return title.isEmpty() ? chart->objectName() : title;
}

} // namespace

QStringList ownFolders()
{
    const QString app = Folders::AppPath();
    return {app + QStringLiteral("/Template"), app, Folders::winsys()};
}

QStringList confirmedFolders()
{
    QStringList out;
    const QString file = settingsFile();
    for (int i = 1;; ++i) {
        const auto value = Profile::readRaw(QString::fromLatin1(kSection), folderKey(i), file);
        if (!value)
            break;
        const QString folder =
            Profile::GetPrivateProfileString(QString::fromLatin1(kSection), folderKey(i), QString(), file, kPathBuffer);
        if (!folder.isEmpty())
            out << folder;
    }
    return out;
}

void confirmFolder(const QString& folder)
{
    const QString real = realFolder(folder);
    const QStringList known = confirmedFolders();
    if (known.contains(real))
        return;
    // The next free key: keys of empty values count as taken, so nothing stored is overwritten.
    int i = 1;
    while (Profile::readRaw(QString::fromLatin1(kSection), folderKey(i), settingsFile()))
        ++i;
    Profile::WritePrivateProfileString(QString::fromLatin1(kSection), folderKey(i), real, settingsFile());
}

QString folderOf(const QString& libraryPath)
{
    return realFolder(QFileInfo(libraryPath).absolutePath());
}

bool isTrusted(const QString& libraryPath)
{
    const QString folder = folderOf(libraryPath);
    for (const QString& f : ownFolders())
        if (realFolder(f) == folder)
            return true;
    for (const QString& f : confirmedFolders())
        if (realFolder(f) == folder)
            return true;
    return false;
}

QString questionText(const QString& libraryPath, const QString& indicatorName, const QString& chartName)
{
    const QString CR = QStringLiteral("\r");
    const QString file = QFileInfo(libraryPath).fileName();
    const QString folder = folderOf(libraryPath);
    const QString who = chartName.isEmpty()
        ? QStringLiteral("The indicator '") + indicatorName + QStringLiteral("'")
        : QStringLiteral("The indicator '") + indicatorName + QStringLiteral("' of the chart '") + chartName
            + QStringLiteral("'");
    return who + QStringLiteral(" is calculated by the custom indicator library ") + file
        + QStringLiteral(" in the folder ") + folder
        + QStringLiteral(", which is not one of Corvane Trader's folders.") + CR + CR
        + QStringLiteral("A custom indicator library runs with all the rights of your user account.  "
                         "Load it only when you trust its provider.")
        + CR + CR + QStringLiteral("Load custom indicator libraries from ") + folder
        + QStringLiteral(" now and from now on?");
}

bool askToTrust(const QString& libraryPath, const QString& indicatorName)
{
    const int answer = ui::MsgBox(questionText(libraryPath, indicatorName, currentChartName()),
                                  ui::vbYesNo | ui::vbExclamation | ui::vbDefaultButton2,
                                  QStringLiteral("Corvane Trader - ") + indicatorName);
    if (answer != ui::vbYes)
        return false;
    confirmFolder(folderOf(libraryPath));
    return true;
}

} // namespace corv::userlibtrust
