#include "core/settings/DataDirList.h"

#include "core/err/Guard.h"
#include "core/err/ProcFrame.h"
#include "core/helpers/Globals.h"
#include "core/platform/FileSys.h"
#include "core/platform/Folders.h"
#include "core/platform/Profile.h"
#include "core/platform/SecretStore.h"
#include "core/rt/Convert.h"
#include "core/settings/SettingsLinks.h"
#include "core/settings/SettingsText.h"
#include "core/startup/StartupState.h"
#include "core/ui/MessageBox.h"
#include "core/settings/DirectoryList.h"
#include "core/settings/RealTimeSettings.h"

namespace corv::QORTEX1 {

namespace {

using settings::readKey;
using settings::writeKey;

QString dirFile()
{
    return platform::Folders::AppPath() + QLatin1Char('/') + QString::fromLatin1(kDataDirListFile);
}

// Through single precision, rounded halves to even; error 13 when not numeric, 6 when too large.
int16_t toInteger16(const QString& text)
{
    return rt::CInt(double(rt::CSng(rt::CDbl(text))));
}
int32_t toLong32(const QString& text)
{
    return rt::CLng(double(rt::CSng(rt::CDbl(text))));
}

QString feedPassword(const QString& serverName, const QString& section, const QString& file)
{
    platform::SecretStore& store = platform::SecretStore::current();
    const QString service = QString::fromLatin1(kFeedSecretService);
    if (const std::optional<QString> secret = store.read(service, serverName))
        return *secret;
    const QString plain = readKey(section, QStringLiteral("Password"), QString(), file);
    if (!plain.isEmpty()) {
        // A plain password written by an earlier version: moved into the secret store.
        store.write(service, serverName, plain);
        writeKey(section, QStringLiteral("Password"), QString(QLatin1String("")), file);
    }
    return plain;
}

const QString kOfferText = QStringLiteral(
    "Corvane Trader has detected that you have Omega 2000i files and have previously selected QuoteCom "
    "as your data server.  Corvane Trader now has the ability to use Omega 2000i as your Data Server.  "
    "Would you like to change your Data Server to Omega 2000i?");
const QString kOfferNote = QStringLiteral(
    "Note: This will deselect QuoteCom as your Data Server.  If you do not select this option you will "
    "no longer have access to your Omega2000i files.");

} // namespace

QString marketNameOfPath(const QString& path, bool cutAtLastDot)
{
    QString name = path.toUpper();
    const qsizetype sep = qMax(name.lastIndexOf(QLatin1Char('\\')), name.lastIndexOf(QLatin1Char('/')));
    if (sep >= 0)
        name = name.mid(sep + 1);
    const qsizetype dot = cutAtLastDot ? name.lastIndexOf(QLatin1Char('.')) : name.indexOf(QLatin1Char('.'));
    if (dot >= 0)
        name = name.left(dot);
    return name;
}

bool inMarketList(const QString& markets, const QString& name)
{
    if (markets.contains(QLatin1Char(':')))
        return markets.contains(QLatin1Char(':') + name + QLatin1Char(':'));
    return markets.contains(name);
}

QStringList marketChunks(const QString& markets)
{
    QStringList chunks;
    QString rest = markets;
    while (!rest.isEmpty()) {
        if (rest.size() > 127) {
            chunks << rest.left(126) + QLatin1Char('*');
            rest.remove(0, 126);
        } else {
            chunks << rest;
            rest.clear();
        }
    }
    return chunks;
}

namespace {

QString entryKey(const char* name, int32_t n)
{
    return QString::fromLatin1(name) + QString::number(n);
}

int16_t entryCategory(const QString& file, int32_t n)
{
    return toInteger16(readKey(QString::fromLatin1(kDataDirSection), entryKey("DirectoryCategory", n), QString(), file));
}

int16_t entryFileType(const QString& file, int32_t n)
{
    return toInteger16(readKey(QString::fromLatin1(kDataDirSection), entryKey("DirectoryFileType", n), QString(), file));
}

// The data server, the eSignal login of server 7 and the user's time zone.
void readDataServer(const QString& file)
{
    Globals& g = globals();
    RealTime::SettingsGlobals& rtg = RealTime::settingsGlobals();
    const QString server = QString::fromLatin1(kDataServerSection);
    const QString serverText = readKey(server, QStringLiteral("Server"), QStringLiteral("-1"), file);
    g.RealTimeServer = rt::IsNumeric(serverText) ? toInteger16(serverText) : int16_t(0);
    g.RealTimeServerName = readKey(server, QStringLiteral("ServerName"), QString(), file);

    if (g.RealTimeServer == 7) {
        // eSignal's own settings file in the Windows folder.
        const QString winros = QStringLiteral("winros.ini");
        const QString sec = QStringLiteral("winros");
        rtg.RTUserID = readKey(sec, QStringLiteral("InternetUserName"), QString(), winros);
        rtg.RTPassword = readKey(sec, QStringLiteral("InternetPassword"), QString(), winros);
        rtg.EsignalHost = readKey(sec, QStringLiteral("InternetAddress"), rtg.EsignalHost, winros);
    }

    const QString tz = readKey(server, QStringLiteral("TimeZone"), QStringLiteral("0"), file);
    rtg.RTUserTimeZone = rt::IsNumeric(tz) ? toLong32(tz) : 0;
    settingsLinks().SetupUserTimeZone();
}

// The market list, in chunks continued by a final "*"; the login of the feed hub (server 6).
void readServerMarkets(const QString& file)
{
    Globals& g = globals();
    const QString server = QString::fromLatin1(kDataServerSection);
    g.RealTimeServer_Markets.clear();
    for (int k = 1;; ++k) {
        QString chunk = readKey(server, QStringLiteral("ServerMarkets") + QString::number(k), QString(), file);
        if (k == 1 && chunk.isEmpty())
            chunk = readKey(server, QStringLiteral("ServerMarkets"), QString(), file);
        if (chunk.endsWith(QLatin1Char('*')) && chunk.size() >= 125) {
            chunk.chop(1);
            g.RealTimeServer_Markets += chunk;
        } else {
            g.RealTimeServer_Markets += chunk;
            break;
        }
    }

    if (g.RealTimeServer == 6) {
        RealTime::SettingsGlobals& rtg = RealTime::settingsGlobals();
        const QString sec = g.RealTimeServerName;
        rtg.RTUserID = readKey(sec, QStringLiteral("UserID"), QString(), file);
        rtg.RTPassword = sec.isEmpty() ? QString() : feedPassword(g.RealTimeServerName, sec, file);
    }
}

// Which directory kinds the list leaves out after the offer of the TradeStation 2000i server.
struct LeftOut {
    bool realTime = false;
    bool tradeStation = false;
};

LeftOut offerTradeStationServer(const QString& file, int32_t N)
{
    Globals& g = globals();
    LeftOut out;
    if (g.RealTimeServer == 4) {
        out.realTime = true;
        return out;
    }
    int realTimeDirs = 0;
    int tradeStationDirs = 0;
    QString candidates;
    for (int32_t n = 1; n <= N; ++n) {
        const int16_t cat = entryCategory(file, n);
        const int16_t type = entryFileType(file, n);
        if (type == 13 || type == 15) {
            ++realTimeDirs;
        } else if (type == 14) {
            ++tradeStationDirs;
            if (!candidates.isEmpty())
                candidates += QLatin1Char(' ');
            candidates += QLatin1Char(':') + FileModule::GetCategoryText(cat, false, true) + QLatin1Char(':');
        }
    }
    bool yes = false;
    if (realTimeDirs > 0 && tradeStationDirs > 0)
        yes = ui::MsgBox(kOfferText + QStringLiteral("\r\r") + kOfferNote,
                         ui::vbYesNo | ui::vbDefaultButton1, QStringLiteral("Corvane Trader")) == ui::vbYes;
    else if (tradeStationDirs > 0)
        yes = true;
    if (yes) {
        g.RealTimeServer = 4;
        g.RealTimeServer_EndofDayFlag = 1;
        g.RealTimeServer_Markets = candidates;
        out.realTime = true;
    } else {
        out.tradeStation = true;
    }
    return out;
}

// The directories of the list that the data server and the market list let through; only the
// first directory of the Omega export category counts.
void readDirectories(const QString& file, int32_t N, LeftOut leftOut)
{
    const Globals& g = globals();
    FileModule::DirectoryGlobals& d = FileModule::directoryGlobals();
    const QString dirSection = QString::fromLatin1(kDataDirSection);
    bool omegaExportSeen = false;
    for (int32_t n = 1; n <= N; ++n) {
        const QString path = readKey(dirSection, entryKey("DirectoryPath", n), QString(), file);
        const int16_t cat = entryCategory(file, n);
        const int16_t type = entryFileType(file, n);
        if (cat == 18) {
            if (omegaExportSeen)
                continue;
            omegaExportSeen = true;
        }
        bool keep = true;
        switch (type) {
        case 13:
            keep = !leftOut.realTime && inMarketList(g.RealTimeServer_Markets, marketNameOfPath(path, false));
            break;
        case 16:
            keep = !leftOut.realTime && inMarketList(g.RealTimeServer_Markets, marketNameOfPath(path, true));
            break;
        case 15:
            keep = !leftOut.realTime &&
                   inMarketList(g.RealTimeServer_Markets, FileModule::GetCategoryText(cat, false, true));
            break;
        case 14:
            keep = !leftOut.tradeStation &&
                   inMarketList(g.RealTimeServer_Markets, FileModule::GetCategoryText(cat, false, true));
            break;
        default:
            break;
        }
        if (keep) {
            d.DirPath.add(path);
            d.DirCategory.add(cat);
            d.DirFileType.add(type);
        }
    }
}

// Dial/Data files downloaded into the download data folder register that folder.
void registerDialDataDownloads()
{
    bool dialData = false;
    err::ignoreErrors([&] {
        const QString folder = startupGlobals().DownloadDataPath;
        dialData = !folder.isEmpty() && !platform::FileSys::list(folder + QStringLiteral("/*.dta")).isEmpty();
    });
    if (dialData)
        settingsLinks().SetDialDataDownloadDirectory(false);
}

} // namespace

bool INI_read_dir()
{
    CORV_PROC("QORTEX1", "INI_read_dir");
    Globals& g = globals();
    FileModule::DirectoryGlobals& d = FileModule::directoryGlobals();
    const QString file = dirFile();
    const QString dirSection = QString::fromLatin1(kDataDirSection);

    d.DirPath = {};
    d.DirCategory = {};
    d.DirFileType = {};
    d.DirInst = {};
    g.RealTimeServer = -1;
    g.RealTimeServer_EndofDayFlag = 1;

    readDataServer(file);
    readServerMarkets(file);

    QString cd = readKey(dirSection, QStringLiteral("CDROMPath"), QString(), file);
    if (cd.endsWith(QLatin1Char('\\')) || cd.endsWith(QLatin1Char('/')))
        cd.chop(1);
    d.cdrompath = cd;

    const int32_t N = toLong32(readKey(dirSection, QStringLiteral("NumberDirectories"), QStringLiteral("0"), file));
    const LeftOut leftOut = offerTradeStationServer(file, N);
    readDirectories(file, N, leftOut);
    registerDialDataDownloads();

    if (g.RealTimeServer == 6)
        settingsLinks().GetKVXFeedFiles(QStringLiteral("There is no way this will every match a category"));
    return true;
}

void INI_Write_Dir()
{
    CORV_PROC("QORTEX1", "INI_Write_Dir");
    const Globals& g = globals();
    const FileModule::DirectoryGlobals& d = FileModule::directoryGlobals();
    const QString file = dirFile();
    const QString dirSection = QString::fromLatin1(kDataDirSection);
    const QString server = QString::fromLatin1(kDataServerSection);
    platform::Profile::Batch batch;

    writeKey(dirSection, QStringLiteral("CDROMPath"), d.cdrompath, file);
    const int32_t count = d.DirPath.count();
    writeKey(dirSection, QStringLiteral("NumberDirectories"), QString::number(count), file);
    for (int32_t n = 1; n <= count; ++n) {
        writeKey(dirSection, QStringLiteral("DirectoryPath") + QString::number(n), d.DirPath.item(n), file);
        writeKey(dirSection, QStringLiteral("DirectoryCategory") + QString::number(n),
                 n <= d.DirCategory.count() ? QString::number(d.DirCategory.item(n)) : QStringLiteral("0"), file);
        writeKey(dirSection, QStringLiteral("DirectoryFileType") + QString::number(n),
                 n <= d.DirFileType.count() ? QString::number(d.DirFileType.item(n)) : QStringLiteral("0"), file);
    }

    writeKey(server, QStringLiteral("Server"), QString::number(g.RealTimeServer), file);
    writeKey(server, QStringLiteral("ServerName"), g.RealTimeServerName, file);
    writeKey(server, QStringLiteral("ServerEndofDay"), QString::number(g.RealTimeServer_EndofDayFlag), file);
    writeKey(server, QStringLiteral("TimeZone"), QString::number(RealTime::settingsGlobals().RTUserTimeZone), file);
    const QStringList chunks = marketChunks(g.RealTimeServer_Markets);
    for (int k = 0; k < chunks.size(); ++k)
        writeKey(server, QStringLiteral("ServerMarkets") + QString::number(k + 1), chunks.at(k), file);
    batch.flush();
}

void winini_read()
{
    CORV_PROC("QORTEX1", "winini_read");
    const QString t = readKey(QStringLiteral("Intl"), QStringLiteral("sList"), QStringLiteral(","),
                              QStringLiteral("win.ini"))
                          .trimmed();
    // An empty value gives the comma as well.
    globals().ListSeparator = t.isEmpty() ? QStringLiteral(",") : t.left(1);
}

} // namespace corv::QORTEX1
