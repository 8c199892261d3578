#include "core/settings/DownloadSettings.h"

#include "core/err/Error.h"
#include "core/err/ProcFrame.h"
#include "core/platform/FileSys.h"
#include "core/platform/Folders.h"
#include "core/platform/Profile.h"
#include "core/settings/SettingsText.h"

#include <QFile>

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
    const QString D = S + QStringLiteral("Download/");
    const QString DD = D + QStringLiteral("Data/");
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
    const QString dataFolder = platform::FileSys::findCaseInsensitive(S + QStringLiteral("Download/Data"));
    if (dataFolder.isEmpty() || !platform::FileSys::isDir(dataFolder))
        err::raise(76, QStringLiteral("Path not found: ") + DD);
    for (const char* n : names) {
        const QString name = QString::fromLatin1(n);
        QString target = platform::FileSys::findCaseInsensitive(DD + name);
        if (target.isEmpty())
            target = dataFolder + QLatin1Char('/') + name;
        copyOver(D + name, target);
    }
}

} // namespace corv::QORTEX1
