#include "core/settings/DownloadSettings.h"

#include "core/err/Error.h"
#include "core/err/ProcFrame.h"
#include "core/platform/FileSys.h"
#include "core/platform/Folders.h"
#include "core/platform/Profile.h"
#include "core/settings/SettingsText.h"
#include "core/startup/StartupState.h"

#include <QFile>
#include <QSaveFile>

namespace corv::QORTEX1 {

namespace {

bool endsWithSeparator(const QString& p)
{
    return p.endsWith(QLatin1Char('\\')) || p.endsWith(QLatin1Char('/'));
}

// Copies one download list file over its working copy.
void copyOver(const QString& from, const QString& to)
{
    const QString source = platform::FileSys::findCaseInsensitive(from);
    if (source.isEmpty() || !platform::FileSys::isFile(source))
        err::raise(53, QStringLiteral("File not found: ") + from);
    if (QFile::exists(to) && !QFile::remove(to))
        err::raise(70, QStringLiteral("Permission denied: ") + to);
    if (!QFile::copy(source, to))
        err::raise(75, QStringLiteral("Path/File access error: ") + to);
}

// The download list as delivered when it holds no ticker: a mirror file with only its format
// version line and empty store files.
QByteArray emptyDownloadListFile(const QString& name)
{
    return name == QLatin1String("mstrmir.tqr") ? QByteArrayLiteral("1\r\n") : QByteArray();
}

// A missing initial copy of the download list (a program folder without the delivered files)
// is created in its empty form, so that the working copies can be made from it.
void ensureInitialCopy(const QString& downloadFolder, const QString& name)
{
    if (!platform::FileSys::findCaseInsensitive(downloadFolder + name).isEmpty())
        return;
    QSaveFile f(downloadFolder + name);
    const QByteArray bytes = emptyDownloadListFile(name);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        err::raise(75, QStringLiteral("Path/File access error: ") + downloadFolder + name);
}

// The folder below the program folder, found without regard to case, or created in the program's
// spelling when none of that name exists.
QString existingOrNewFolder(const QString& programFolder, const QString& relative)
{
    const QString folder = platform::FileSys::makeFolder(programFolder + relative);
    if (folder.isEmpty())
        err::raise(76, QStringLiteral("Path not found: ") + programFolder + relative);
    return folder;
}

} // namespace

const QStringList& downloadPathKeys()
{
    static const QStringList keys = {QStringLiteral("EquityPath"), QStringLiteral("NotePath"),
                                     QStringLiteral("NewsPath"),   QStringLiteral("MarketPath"),
                                     QStringLiteral("GroupPath"),  QStringLiteral("ReportPath"),
                                     QStringLiteral("ProfitPath")};
    return keys;
}

QString GetShortName(const QString& sLongFileName)
{
    return sLongFileName;
}

void KVXRD_DL()
{
    CORV_PROC("QORTEX1", "KVXRD_DL");
    QString S = GetShortName(platform::Folders::AppPath());
    if (!endsWithSeparator(S))
        S += QLatin1Char('/');
    const QString D = S + QLatin1String(kDownloadFolder) + QLatin1Char('/');
    const QString DD = S + QLatin1String(kDownloadDataFolder) + QLatin1Char('/');
    {
        platform::Profile::Batch batch;
        const QString dd = QStringLiteral("DDDown.ini");
        const QString dl = QStringLiteral("KVXRDDL.ini");
        const QString paths = QStringLiteral("PATHS");
        settings::writeKey(QStringLiteral("DIALDATA"), QStringLiteral("PATHNAME"), D, dd);
        for (const QString& k : downloadPathKeys())
            settings::writeKey(paths, k, DD, dd);
        for (const QString& k : downloadPathKeys())
            settings::writeKey(paths, k, DD, dl);
        settings::writeKey(QString::fromLatin1(settings::kProgramSection), QStringLiteral("Directory16"),
                           S.left(S.size() - 1), QString::fromLatin1(settings::kInstallRecord));
        batch.flush();
    }

    // The working copies of the download list.
    static const char* const names[] = {"mstrmir.tqr", "master.ndx", "master.adf"};
    bool allThere = true;
    for (const char* n : names) {
        if (!platform::FileSys::isFile(DD + QString::fromLatin1(n)))
            allThere = false;
    }
    if (allThere)
        return;
    const QString downloadFolder = existingOrNewFolder(S, QLatin1String(kDownloadFolder)) + QLatin1Char('/');
    const QString dataFolder = existingOrNewFolder(S, QLatin1String(kDownloadDataFolder));
    for (const char* n : names) {
        const QString name = QString::fromLatin1(n);
        ensureInitialCopy(downloadFolder, name);
        QString target = platform::FileSys::findCaseInsensitive(DD + name);
        if (target.isEmpty())
            target = dataFolder + QLatin1Char('/') + name;
        copyOver(D + name, target);
    }
}

} // namespace corv::QORTEX1
