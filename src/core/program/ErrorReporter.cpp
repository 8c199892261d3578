#include "core/program/ErrorReporter.h"

#include "core/AppContext.h"
#include "core/err/ErrorTitleStack.h"
#include "core/err/Guard.h"
#include "core/err/Trace.h"
#include "core/platform/FileSys.h"
#include "core/platform/Folders.h"
#include "core/platform/Profile.h"
#include "core/program/AppMod.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLocale>
#include <QPixmap>
#include <QScreen>
#include <QSslSocket>
#include <QSysInfo>
#include <QThread>

#include <zip.h>

namespace corv::err {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kIni = QStringLiteral("kvxparam.ini");

struct ReporterHooks {
    OpenChartLister openCharts;
};

ReporterHooks& hooks()
{
    return AppContext::current().state<ReporterHooks>();
}

QString appPath()
{
    return programFolder();
}

// Every step of the bundle ignores its own failure.
template <class F>
void quietly(F&& f)
{
    tryRun(std::forward<F>(f));
}

bool writeFile(const QString& path, const QByteArray& bytes, bool append = false)
{
    QFile f(path);
    if (!f.open(append ? (QIODevice::WriteOnly | QIODevice::Append) : QIODevice::WriteOnly))
        return false;
    return f.write(bytes) == bytes.size();
}

// Copies a file of the program folder (found without regard to case) into the report folder.
void copyIntoReport(const QString& source, const QString& targetName, const QString& errorPath)
{
    const QString real = platform::FileSys::findCaseInsensitive(source);
    if (real.isEmpty() || !QFileInfo(real).isFile())
        return;
    const QString target = errorPath + targetName;
    QFile::remove(target);
    QFile::copy(real, target);
    // A copy of a read-only autosave chart must stay deletable.
    QFile(target).setPermissions(QFile(target).permissions() | QFileDevice::WriteOwner);
}

void copySettingsWithoutPasswords(const QString& name, const QStringList& keys,
                                  const QString& errorPath)
{
    const QString real = platform::FileSys::findCaseInsensitive(appPath() + QLatin1Char('/') + name);
    if (real.isEmpty())
        return;
    QFile f(real);
    if (!f.open(QIODevice::ReadOnly))
        return;
    writeFile(errorPath + name, withoutPasswordKeys(f.readAll(), keys));
}

QString versionText()
{
    const appMod::ProgramVersion v = appMod::programVersion();
    QString t;
    t += QStringLiteral("Corvtrader %1").arg(appMod::versionNumbers(v)) + kCrLf;
    t += QStringLiteral("Qt %1").arg(QString::fromLatin1(qVersion())) + kCrLf;
    t += QStringLiteral("libzip %1").arg(QString::fromLatin1(zip_libzip_version())) + kCrLf;
    t += QStringLiteral("TLS library %1").arg(QSslSocket::sslLibraryVersionString()) + kCrLf;
    return t;
}

QString memoryTotal()
{
    QFile f(QStringLiteral("/proc/meminfo"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray line = f.readLine();
    return QString::fromLatin1(line).trimmed();
}

QString systemText()
{
    QString t;
    t += QStringLiteral("Operating system: %1").arg(QSysInfo::prettyProductName()) + kCrLf;
    t += QStringLiteral("Kernel: %1 %2").arg(QSysInfo::kernelType(), QSysInfo::kernelVersion()) + kCrLf;
    t += QStringLiteral("Processor: %1, %2 threads")
             .arg(QSysInfo::currentCpuArchitecture())
             .arg(QThread::idealThreadCount())
        + kCrLf;
    const QString mem = memoryTotal();
    if (!mem.isEmpty())
        t += mem + kCrLf;
    t += QStringLiteral("Locale: %1").arg(QLocale::system().name()) + kCrLf;
    t += QStringLiteral("Display platform: %1").arg(QGuiApplication::platformName()) + kCrLf;
    const auto screens = QGuiApplication::screens();
    for (int i = 0; i < screens.size(); ++i) {
        const QRect g = screens.at(i)->geometry();
        t += QStringLiteral("Screen %1: %2 x %3 at %4,%5, %6 dpi")
                 .arg(i + 1)
                 .arg(g.width())
                 .arg(g.height())
                 .arg(g.x())
                 .arg(g.y())
                 .arg(screens.at(i)->logicalDotsPerInch())
            + kCrLf;
    }
    return t;
}

void saveScreenshots(const QString& errorPath)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    ReportState& r = reportState();
    if (QWindow* w = r.foreground.data()) {
        w->raise();
        w->requestActivate();
        QScreen* ws = w->screen() ? w->screen() : screen;
        const QPixmap shot = ws->grabWindow(w->winId());
        if (!shot.isNull())
            shot.toImage().save(errorPath + QStringLiteral("Screenshot.bmp"), "BMP");
    }
    const QRect desk = screen->virtualGeometry();
    const QPixmap all = screen->grabWindow(0, desk.x(), desk.y(), desk.width(), desk.height());
    if (!all.isNull())
        all.toImage().save(errorPath + QStringLiteral("Screenshot2.bmp"), "BMP");
}

} // namespace

QString programFolder()
{
    return appMod::dropTrailingSeparator(platform::Folders::AppPath());
}

QString reportFolder()
{
    return programFolder() + QStringLiteral("/Error Report Files/");
}

ReportState& reportState()
{
    return AppContext::current().state<ReportState>();
}

ReportSettings reportSettings()
{
    using platform::Profile;
    const QString file = appPath() + QLatin1Char('/') + kIni;
    const QString section = QStringLiteral("Error Report");
    ReportSettings s;
    s.recipient = Profile::GetPrivateProfileString(section, QStringLiteral("ErrorReportRecipient"),
                                                   QStringLiteral("support@corvanetrader.com"), file);
    s.smtpHost = Profile::GetPrivateProfileString(section, QStringLiteral("ErrorReportSmtpHost"),
                                                  QStringLiteral("mail.corvanetrader.com"), file);
    s.smtpPort = Profile::GetPrivateProfileInt(section, QStringLiteral("ErrorReportSmtpPort"), 465, file);
    s.supportAddress = Profile::GetPrivateProfileString(
        section, QStringLiteral("ErrorReportSupportAddress"), QStringLiteral("support@corvanetrader.com"),
        file);
    return s;
}

QString composeMessage(const ErrorFacts& f, const appMod::ProgramVersion& v)
{
    const QString pad = QStringLiteral("          ");
    QString m;
    m += QStringLiteral("An unexpected error has occurred in this application: ") + kCrLf;
    m += kCrLf;
    m += pad + f.errorTitle + kCrLf;
    m += pad + QStringLiteral("Error %1: ").arg(f.number) + f.description + kCrLf;
    m += pad + QStringLiteral("Location: ") + f.moduleName + QLatin1Char(' ') + f.procedureName
        + QLatin1Char(' ') + QString::number(f.line) + kCrLf;
    m += pad + QStringLiteral("Version: ") + appMod::versionNumbers(v) + kCrLf;
    return m;
}

QString composeSubject(const ErrorFacts& f, const appMod::ProgramVersion& v, const QString& message)
{
    const bool user = message.toLower().contains(QStringLiteral("user generated"));
    return (user ? QStringLiteral("User Generated for Corvtrader ")
                 : QStringLiteral("Error Report for Corvtrader "))
        + appMod::versionNumbers(v) + QStringLiteral(" (RT") + QString::number(f.number)
        + QLatin1Char(' ') + f.moduleName + QLatin1Char(' ') + f.procedureName + QLatin1Char(' ')
        + QString::number(f.line) + QLatin1Char(')');
}

QByteArray withoutPasswordKeys(const QByteArray& content, const QStringList& keys)
{
    QByteArray out;
    qsizetype pos = 0;
    while (pos < content.size()) {
        qsizetype nl = content.indexOf('\n', pos);
        const qsizetype end = nl < 0 ? content.size() : nl + 1;
        const QByteArray line = content.mid(pos, end - pos);
        pos = end;
        const qsizetype eq = line.indexOf('=');
        if (eq > 0 && !line.trimmed().startsWith('[') && !line.trimmed().startsWith(';')) {
            const QString key = QString::fromLatin1(line.left(eq)).trimmed();
            bool secret = key.endsWith(QStringLiteral("Password"), Qt::CaseInsensitive);
            for (const QString& k : keys)
                secret = secret || key.compare(k, Qt::CaseInsensitive) == 0;
            if (secret)
                continue;
        }
        out += line;
    }
    return out;
}

void setOpenChartLister(OpenChartLister lister)
{
    hooks().openCharts = std::move(lister);
}

std::vector<OpenChart> openCharts()
{
    const auto& l = hooks().openCharts;
    return l ? l() : std::vector<OpenChart>{};
}

QStringList readOnlyAutosaveCopies(const QString& programFolder)
{
    const QString folder = programFolder + QStringLiteral("/charts");
    QStringList out;
    for (const QString& name :
         platform::FileSys::list(folder + QStringLiteral("/_KVXTemp*.cht"), platform::FileSys::Files)) {
        const QString full = platform::FileSys::findCaseInsensitive(folder + QLatin1Char('/') + name);
        if (!full.isEmpty() && platform::FileSys::isReadOnly(full))
            out << full;
    }
    return out;
}

bool anyChartToInclude()
{
    if (!readOnlyAutosaveCopies().isEmpty())
        return true;
    if (!ErrorMod::globals().ErrorFileOpenFileName.isEmpty())
        return true;
    for (const OpenChart& c : openCharts())
        if (!c.GraphFileName.isEmpty())
            return true;
    return false;
}

void prepareReportFolder()
{
    ReportState& r = reportState();
    r.ErrorPath = reportFolder();
    quietly([&] {
        QDir dir(r.ErrorPath);
        if (dir.exists()) {
            for (const QFileInfo& fi : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
                QFile f(fi.absoluteFilePath());
                f.setPermissions(f.permissions() | QFileDevice::WriteOwner);
                f.remove();
            }
            dir.rmdir(r.ErrorPath);
        }
        QDir().mkpath(r.ErrorPath);
    });
    traceState().dumpFile = r.ErrorPath + QStringLiteral("Variables.txt");
    r.Report.clear();
}

void appendVariablesDump(const ErrorFacts& f)
{
    const QString file = traceState().dumpFile.isEmpty()
        ? reportState().ErrorPath + QStringLiteral("Variables.txt")
        : traceState().dumpFile;
    const QString stars = QString(26, QLatin1Char('*'));
    QString t;
    t += kCrLf + stars + kCrLf + QStringLiteral("* LOCAL LEVEL VARIABLES  *") + kCrLf + stars + kCrLf + kCrLf;
    t += QStringLiteral("Error number: %1").arg(f.number) + kCrLf;
    t += QStringLiteral("Description: ") + f.description + kCrLf;
    t += QStringLiteral("Source line: %1").arg(f.line) + kCrLf;
    if (!f.file.isEmpty())
        t += QStringLiteral("Source file: ") + f.file + kCrLf;
    t += kCrLf + stars + kCrLf + QStringLiteral("* MODULE LEVEL VARIABLES *") + kCrLf + stars + kCrLf + kCrLf;
    t += QStringLiteral("Procedure chain: ") + f.procedureChain() + kCrLf;
    t += QStringLiteral("Procedure depth: %1").arg(f.frameDepth) + kCrLf;
    t += QStringLiteral("Global Variables: not reported") + kCrLf;
    quietly([&] { writeFile(file, t.toUtf8(), true); });
}

QString archiveName(const QString& subject)
{
    QString s = subject;
    for (QChar& c : s)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 32)
            c = QLatin1Char('_');
    return s + QStringLiteral(".zip");
}

bool packFolder(const QString& folder, const QString& zipPath)
{
    QFile::remove(zipPath);
    int errorp = 0;
    zip_t* z = zip_open(QFile::encodeName(zipPath).constData(), ZIP_CREATE | ZIP_TRUNCATE, &errorp);
    if (!z)
        return false;
    const QString zipName = QFileInfo(zipPath).fileName();
    bool ok = true;
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files, QDir::Name);
    for (const QFileInfo& fi : files) {
        if (fi.fileName() == zipName)
            continue;
        zip_source_t* src = zip_source_file(z, QFile::encodeName(fi.absoluteFilePath()).constData(), 0, 0);
        if (!src) {
            ok = false;
            continue;
        }
        if (zip_file_add(z, fi.fileName().toUtf8().constData(), src, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0) {
            zip_source_free(src);
            ok = false;
        }
    }
    if (zip_close(z) != 0) {
        zip_discard(z);
        return false;
    }
    return ok;
}

void collectReportBundle(const ErrorFacts& f)
{
    ReportState& r = reportState();
    if (r.ErrorPath.isEmpty())
        r.ErrorPath = reportFolder();
    const QString ep = r.ErrorPath;
    const QString app = appPath();
    quietly([&] { QDir().mkpath(ep); });

    quietly([&] { copySettingsWithoutPasswords(QStringLiteral("kvxrddir.ini"), {QStringLiteral("Password")}, ep); });
    quietly([&] {
        copySettingsWithoutPasswords(kIni, {QStringLiteral("IntegratedTradingAccountPassword")}, ep);
    });
    for (const char* log : {"inttrd.log", "inttrd2.log", "inttrd3.log", "inttrd4.log"}) {
        const QString name = QString::fromLatin1(log);
        quietly([&] { copyIntoReport(app + QLatin1Char('/') + name, name, ep); });
    }
    quietly([&] {
        copyIntoReport(app + QStringLiteral("/BrokerageServers/Ibridge.map"), QStringLiteral("Ibridge.map"), ep);
    });

    if (r.ChartDontSendFlag != -1) {
        quietly([&] {
            for (const QString& copy : readOnlyAutosaveCopies())
                copyIntoReport(copy, QFileInfo(copy).fileName(), ep);
        });
        quietly([&] {
            const QString opening = ErrorMod::globals().ErrorFileOpenFileName;
            if (!opening.isEmpty())
                copyIntoReport(opening, platform::FileSys::fileName(opening), ep);
        });
        quietly([&] {
            for (const OpenChart& c : openCharts())
                if (!c.GraphFileName.isEmpty() && platform::FileSys::isSafeName(c.GraphName))
                    copyIntoReport(c.GraphFileName, c.GraphName, ep);
        });
    }

    quietly([&] {
        QStringList entries = f.titles;
        writeFile(ep + QStringLiteral("Stack2.txt"),
                  (ErrorMod::Stack2Lines(f.titleCount, f.firstTitleIndex, entries).join(kCrLf) + kCrLf).toUtf8());
    });
    quietly([&] {
        const TraceState& t = traceState();
        if (t.tracingOn && QFileInfo::exists(t.traceLogFile)) {
            QFile in(t.traceLogFile);
            if (in.open(QIODevice::ReadOnly))
                writeFile(ep + QStringLiteral("Trace.txt"), in.readAll());
        }
    });
    quietly([&] { writeFile(ep + QStringLiteral("Error.txt"), (r.MessageString + kCrLf).toUtf8()); });

    // The report component: version and system texts, screenshots, the archive.
    quietly([&] { writeFile(ep + QStringLiteral("Version.txt"), (versionText() + kCrLf).toUtf8()); });
    quietly([&] { writeFile(ep + QStringLiteral("System.txt"), (systemText() + kCrLf).toUtf8()); });
    quietly([&] { saveScreenshots(ep); });

    const QString zip = ep + archiveName(r.SubjectString);
    for (int attempt = 0; attempt < 5; ++attempt) {
        bool packed = false;
        quietly([&] { packed = packFolder(ep, zip); });
        if (packed)
            r.Report = zip;
        if (QFileInfo::exists(zip))
            break;
    }
    if (!QFileInfo::exists(zip)) {
        r.Report = ep + QStringLiteral("Error.txt");
        return;
    }
    quietly([&] {
        static const char* const endings[] = {".bmp", ".txt", ".cht", ".log", ".ini", ".map"};
        for (const QFileInfo& fi : QDir(ep).entryInfoList(QDir::Files)) {
            const QString n = fi.fileName().toLower();
            for (const char* e : endings) {
                if (n.endsWith(QLatin1String(e))) {
                    QFile file(fi.absoluteFilePath());
                    file.setPermissions(file.permissions() | QFileDevice::WriteOwner);
                    file.remove();
                    break;
                }
            }
        }
    });
}

} // namespace corv::err
