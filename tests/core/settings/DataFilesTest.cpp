// The data-directory list file, the point values file, the download and AIQ settings files and
// the recent-file list.

#include "SettingsTestSupport.h"

#include "core/err/Error.h"
#include "core/helpers/Globals.h"
#include "core/settings/AiqPaths.h"
#include "core/settings/DataDirList.h"
#include "core/settings/DownloadSettings.h"
#include "core/settings/PointValues.h"
#include "core/settings/RecentFiles.h"
#include "core/startup/StartupState.h"
#include "core/ui/MessageBox.h"
#include "core/settings/DirectoryList.h"
#include "core/settings/RealTimeSettings.h"

namespace corv::test {
namespace {

using namespace corv::QORTEX1;
using platform::Profile;

class DataFilesTest : public SettingsTest {
protected:
    QString dirPath() const { return app(QStringLiteral("kvxrddir.ini")); }
    QStringList keptPaths()
    {
        QStringList out;
        const auto& d = FileModule::directoryGlobals();
        for (int32_t i = 1; i <= d.DirPath.count(); ++i)
            out << d.DirPath.item(i);
        return out;
    }
    // A directory entry of the list file.
    static QByteArray entry(int n, const char* path, int category, int type)
    {
        const QByteArray k = QByteArray::number(n);
        return "DirectoryPath" + k + "=" + path + "\r\nDirectoryCategory" + k + "=" + QByteArray::number(category) +
               "\r\nDirectoryFileType" + k + "=" + QByteArray::number(type) + "\r\n";
    }
    void writeDirFile(const QByteArray& server, const QByteArray& entries, int count)
    {
        writeFile(dirPath(), "[Corvane Trader Data Directories]\r\nNumberDirectories=" + QByteArray::number(count) +
                                 "\r\n" + entries + "[DataServer]\r\n" + server);
    }
};

TEST_F(DataFilesTest, NoDirectoryListFileAndItsFirstWrite)
{
    EXPECT_TRUE(INI_read_dir());
    EXPECT_EQ(globals().RealTimeServer, -1);
    EXPECT_EQ(globals().RealTimeServer_EndofDayFlag, 1);
    EXPECT_TRUE(keptPaths().isEmpty());
    EXPECT_TRUE(links->calls.contains(QStringLiteral("SetupUserTimeZone")));
    INI_Write_Dir();
    EXPECT_EQ(file(dirPath()), QByteArray("[Corvane Trader Data Directories]\r\n"
                                          "CDROMPath=\r\n"
                                          "NumberDirectories=0\r\n"
                                          "[DataServer]\r\n"
                                          "Server=-1\r\n"
                                          "ServerName=\r\n"
                                          "ServerEndofDay=1\r\n"
                                          "TimeZone=0\r\n"));
}

TEST_F(DataFilesTest, DirectoriesRoundTripAndEndOfDayFlagStartsAtOne)
{
    writeDirFile("Server=0\r\nServerEndofDay=0\r\nTimeZone=2\r\n",
                 "CDROMPath=D:\\DATA\\\\\r\n" + entry(1, "C:\\Data\\Stocks\\", 2, 1) + entry(2, "/srv/esig", 9, 17), 2);
    EXPECT_TRUE(INI_read_dir());
    EXPECT_EQ(keptPaths(), (QStringList{"C:\\Data\\Stocks\\", "/srv/esig"}));
    EXPECT_EQ(FileModule::directoryGlobals().cdrompath, QStringLiteral("D:\\DATA\\"));
    EXPECT_EQ(globals().RealTimeServer_EndofDayFlag, 1);
    EXPECT_EQ(RealTime::settingsGlobals().RTUserTimeZone, 2);
    QFile::remove(dirPath());
    Profile::clearCache();
    INI_Write_Dir();
    EXPECT_EQ(file(dirPath()), QByteArray("[Corvane Trader Data Directories]\r\n"
                                          "CDROMPath=D:\\DATA\\\r\n"
                                          "NumberDirectories=2\r\n"
                                          "DirectoryPath1=C:\\Data\\Stocks\\\r\n"
                                          "DirectoryCategory1=2\r\n"
                                          "DirectoryFileType1=1\r\n"
                                          "DirectoryPath2=/srv/esig\r\n"
                                          "DirectoryCategory2=9\r\n"
                                          "DirectoryFileType2=17\r\n"
                                          "[DataServer]\r\n"
                                          "Server=0\r\n"
                                          "ServerName=\r\n"
                                          "ServerEndofDay=1\r\n"
                                          "TimeZone=2\r\n"));
}

TEST_F(DataFilesTest, MarketListChunks)
{
    const QString m127(127, QLatin1Char('m'));
    EXPECT_EQ(marketChunks(m127), QStringList{m127});
    const QString m128 = QString(126, QLatin1Char('a')) + QStringLiteral("bc");
    EXPECT_EQ(marketChunks(m128), (QStringList{QString(126, QLatin1Char('a')) + '*', QStringLiteral("bc")}));
    EXPECT_TRUE(marketChunks(QString()).isEmpty());

    globals().RealTimeServer_Markets = m128;
    INI_Write_Dir();
    globals().RealTimeServer_Markets.clear();
    INI_read_dir();
    EXPECT_EQ(globals().RealTimeServer_Markets, m128);

    // A short chunk ending in "*" ends the list with its mark; the unnumbered key stands in for the first.
    writeDirFile("ServerMarkets=:Stock:*\r\nServerMarkets2=:Future:\r\n", "", 0);
    INI_read_dir();
    EXPECT_EQ(globals().RealTimeServer_Markets, QStringLiteral(":Stock:*"));
}

TEST_F(DataFilesTest, MarketNamesAndMatching)
{
    EXPECT_EQ(marketNameOfPath(QStringLiteral("C:\\qc\\abc.def.lst"), false), QStringLiteral("ABC"));
    EXPECT_EQ(marketNameOfPath(QStringLiteral("C:\\qc\\abc.def.lst"), true), QStringLiteral("ABC.DEF"));
    EXPECT_TRUE(inMarketList(QStringLiteral(":Stock: :Future:"), QStringLiteral("Future")));
    EXPECT_FALSE(inMarketList(QStringLiteral(":Stock: :Future (Continuous):"), QStringLiteral("Future")));
    EXPECT_TRUE(inMarketList(QStringLiteral("NYSE NASDAQ"), QStringLiteral("NYSE")));
    EXPECT_FALSE(inMarketList(QStringLiteral("NYSE"), QStringLiteral("nyse")));
}

TEST_F(DataFilesTest, TradeStationOfferWhenBothKindsOfDirectories)
{
    const QByteArray entries = entry(1, "C:\\qc\\nyse.lst", 2, 13) + entry(2, "C:\\ts\\stocks", 2, 14) +
                               entry(3, "C:\\x\\one", 18, 1) + entry(4, "C:\\x\\two", 18, 1);
    const QString question =
        "Corvane Trader has detected that you have Omega 2000i files and have previously selected QuoteCom as your data "
        "server.  Corvane Trader now has the ability to use Omega 2000i as your Data Server.  Would you like to change "
        "your Data Server to Omega 2000i?\r\rNote: This will deselect QuoteCom as your Data Server.  If you do not select "
        "this option you will no longer have access to your Omega2000i files.";

    auto box = ui::ScriptedMessageBox::install({ui::vbYes});
    writeDirFile("Server=2\r\nServerMarkets1=NYSE\r\n", entries, 4);
    INI_read_dir();
    ASSERT_EQ(box->calls.size(), 1u);
    EXPECT_EQ(box->calls[0].prompt, question);
    EXPECT_EQ(box->calls[0].title, QStringLiteral("Corvane Trader"));
    EXPECT_EQ(box->calls[0].buttons, int(ui::vbYesNo));
    EXPECT_EQ(globals().RealTimeServer, 4);
    EXPECT_EQ(globals().RealTimeServer_Markets, QStringLiteral(":Stock:"));
    EXPECT_EQ(keptPaths(), (QStringList{"C:\\ts\\stocks", "C:\\x\\one"}));

    box->answers = {ui::vbNo};
    INI_read_dir();
    EXPECT_EQ(globals().RealTimeServer, 2);
    EXPECT_EQ(keptPaths(), (QStringList{"C:\\qc\\nyse.lst", "C:\\x\\one"}));

    // Only TradeStation directories: switched without a question, whatever the server.
    box->calls.clear();
    writeDirFile("Server=6\r\nServerName=hub\r\n", entry(1, "C:\\ts\\f", 17, 14), 1);
    INI_read_dir();
    EXPECT_TRUE(box->calls.empty());
    EXPECT_EQ(globals().RealTimeServer, 4);
    EXPECT_EQ(keptPaths(), QStringList{"C:\\ts\\f"});

    // Server 4 in the file: real-time directories dropped, TradeStation ones matched by category.
    writeDirFile("Server=4\r\nServerMarkets1=:Stock:\r\n",
                 entry(1, "C:\\qc\\a.lst", 2, 13) + entry(2, "C:\\m3", 2, 15) + entry(3, "C:\\hub\\b.c.lst", 2, 16) +
                     entry(4, "C:\\ts\\s", 2, 14) + entry(5, "C:\\ts\\f", 0, 14) + entry(6, "C:\\e", 2, 17),
                 6);
    INI_read_dir();
    EXPECT_TRUE(box->calls.empty());
    EXPECT_EQ(keptPaths(), (QStringList{"C:\\ts\\s", "C:\\e"}));
}

TEST_F(DataFilesTest, BadEntryCodesAreErrors)
{
    writeDirFile("", entry(1, "C:\\a", 2, 1), 2); // the count promises an entry that is not there
    EXPECT_THROW(INI_read_dir(), err::RuntimeError);
    writeFile(dirPath(), "[Corvane Trader Data Directories]\r\nNumberDirectories=many\r\n");
    EXPECT_THROW(INI_read_dir(), err::RuntimeError);
}

TEST_F(DataFilesTest, FeedHubPasswordMovesIntoTheSecretStore)
{
    writeDirFile("Server=6\r\nServerName=hub\r\n", "", 0);
    {
        QFile f(dirPath());
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write("[hub]\r\nUserID=me\r\nPassword=pl@in\r\n");
    }
    Profile::clearCache();
    INI_read_dir();
    EXPECT_EQ(RealTime::settingsGlobals().RTUserID, QStringLiteral("me"));
    EXPECT_EQ(RealTime::settingsGlobals().RTPassword, QStringLiteral("pl@in"));
    EXPECT_FALSE(file(dirPath()).contains("pl@in"));
    EXPECT_TRUE(file(dirPath()).contains("[hub]\r\nUserID=me\r\nPassword=\r\n"));
    EXPECT_EQ(secrets->read(kFeedSecretService, QStringLiteral("hub")), std::optional<QString>(QStringLiteral("pl@in")));
    EXPECT_TRUE(links->calls.contains(QStringLiteral("GetKVXFeedFiles There is no way this will every match a category")));

    RealTime::settingsGlobals().RTPassword.clear();
    INI_read_dir();
    EXPECT_EQ(RealTime::settingsGlobals().RTPassword, QStringLiteral("pl@in"));
}

TEST_F(DataFilesTest, DialDataFilesRegisterTheDownloadFolder)
{
    startupGlobals().DownloadDataPath = app(QStringLiteral("download/data"));
    INI_read_dir();
    EXPECT_FALSE(links->calls.contains(QStringLiteral("SetDialDataDownloadDirectory 0")));
    writeFile(app(QStringLiteral("download/data/IBM.DTA")), "x");
    INI_read_dir();
    EXPECT_TRUE(links->calls.contains(QStringLiteral("SetDialDataDownloadDirectory 0")));
}

TEST_F(DataFilesTest, ListSeparator)
{
    struct Case {
        const char* winIni;
        const char* expected;
    };
    const Case cases[] = {{"[Intl]\r\nsList=;\r\n", ";"}, {"[Intl]\r\nsList= ;\r\n", ";"}, {"", ","},
                          {"[Intl]\r\nsList=\r\n", ","}};
    for (const Case& c : cases) {
        writeFile(win(QStringLiteral("win.ini")), c.winIni);
        winini_read();
        EXPECT_EQ(globals().ListSeparator, QString::fromLatin1(c.expected)) << c.winIni;
    }
}

TEST_F(DataFilesTest, PointValueLines)
{
    writeFile(app(QStringLiteral("PointValues.csv")),
              "ES,50\r\n es , 50 \r\nNQ,,,\r\nCL,abc\r\n,5\r\nGC,50,2\r\nplain\n\r\nZB,12.5");
    GlobalPointValues_Load();
    const Globals& g = globals();
    struct Row {
        const char* ticker;
        float value;
    };
    const Row rows[] = {{"ES", 50}, {"es", 50}, {"CL", 1}, {"", 5}, {"GC", 502}, {"ZB", 12.5f}}; // "50,2": "," is the thousands separator here
    ASSERT_EQ(g.NumGlobalPointValues, 6);
    EXPECT_EQ(g.NumGlobalPointValuesAllocated, 50);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(g.GlobalPointValueTickers[size_t(i + 1)], QString::fromLatin1(rows[i].ticker)) << i;
        EXPECT_FLOAT_EQ(g.GlobalPointValues[size_t(i + 1)], rows[i].value) << i;
    }
    // A repeated ticker: the last match wins for readers.
    EXPECT_FLOAT_EQ(pointValueLookup(QStringLiteral("Es (DATA SAVED 1/2/2003)")), 50);
    EXPECT_FLOAT_EQ(pointValueLookup(QStringLiteral("ZB")), 12.5f);
    EXPECT_FLOAT_EQ(pointValueLookup(QStringLiteral("ZB"), false), 1);
    EXPECT_FLOAT_EQ(pointValueLookup(QStringLiteral("XX")), 1);
}

TEST_F(DataFilesTest, AddingPointValues)
{
    GlobalPointValues_Add(QStringLiteral("ES (DATA SAVED 1/2/2003)"), 50, false);
    GlobalPointValues_Add(QStringLiteral("es"), 20, false);
    const Globals& g = globals();
    EXPECT_EQ(g.NumGlobalPointValues, 1);
    EXPECT_EQ(g.GlobalPointValueTickers[1], QStringLiteral("ES"));
    EXPECT_FLOAT_EQ(g.GlobalPointValues[1], 50);
    GlobalPointValues_Add(QStringLiteral("es"), 1, true); // the value 1 changes nothing
    EXPECT_FLOAT_EQ(g.GlobalPointValues[1], 50);
    GlobalPointValues_Add(QStringLiteral("es"), 20, true);
    EXPECT_EQ(g.GlobalPointValueTickers[1], QStringLiteral("ES"));
    EXPECT_FLOAT_EQ(g.GlobalPointValues[1], 20);
    for (int i = 2; i <= 51; ++i)
        GlobalPointValues_Add(QStringLiteral("T%1").arg(i), 2, false);
    EXPECT_EQ(g.NumGlobalPointValues, 51);
    EXPECT_EQ(g.NumGlobalPointValuesAllocated, 100);
    EXPECT_EQ(g.GlobalPointValues.size(), 101u);
}

TEST_F(DataFilesTest, SavingPointValues)
{
    GlobalPointValues_Save();
    EXPECT_EQ(file(app(QStringLiteral("PointValues.csv"))), QByteArray());
    GlobalPointValues_Add(QStringLiteral("ES"), 50, false);
    GlobalPointValues_Add(QString::fromUtf8("DAX\u00e9"), 12.5f, false);
    GlobalPointValues_Add(QStringLiteral("A,B"), 3, false);
    GlobalPointValues_Save();
    EXPECT_EQ(file(app(QStringLiteral("PointValues.csv"))), QByteArray("ES,50\r\nDAX\xe9,12.5\r\nA,B,3\r\n"));
    GlobalPointValues_Load();
    EXPECT_EQ(globals().GlobalPointValueTickers[3], QStringLiteral("A")); // the text after its comma is the value
    EXPECT_FLOAT_EQ(globals().GlobalPointValues[3], 1);
}

TEST_F(DataFilesTest, DownloadSettingsFiles)
{
    const QString S = platform::Folders::AppPath() + QLatin1Char('/');
    writeFile(win(QStringLiteral("DDDown.ini")), "[Other]\r\nKeep=1\r\n");
    for (const char* n : {"mstrmir.tqr", "master.ndx", "master.adf"})
        writeFile(app(QStringLiteral("download/") + QString::fromLatin1(n)), QByteArray("initial ") + n);
    QDir().mkpath(app(QStringLiteral("download/data")));
    KVXRD_DL();
    const QByteArray D = (S + QStringLiteral("Download/")).toUtf8();
    const QByteArray DD = D + "Data/";
    QByteArray paths;
    for (const QString& k : downloadPathKeys())
        paths += k.toLatin1() + "=" + DD + "\r\n";
    EXPECT_EQ(file(win(QStringLiteral("DDDown.ini"))),
              "[Other]\r\nKeep=1\r\n[DIALDATA]\r\nPATHNAME=" + D + "\r\n[PATHS]\r\n" + paths);
    EXPECT_EQ(file(win(QStringLiteral("KVXRDDL.ini"))), "[PATHS]\r\n" + paths);
    EXPECT_EQ(Profile::GetPrivateProfileString("Corvane Trader", "Directory16", "", "corvtrader.ini"),
              platform::Folders::AppPath());
    EXPECT_EQ(file(app(QStringLiteral("download/data/master.adf"))), QByteArray("initial master.adf"));

    // Only one working copy missing: all three are copied again.
    writeFile(app(QStringLiteral("download/data/mstrmir.tqr")), "changed");
    QFile::remove(app(QStringLiteral("download/data/master.adf")));
    const QByteArray before = file(win(QStringLiteral("DDDown.ini")));
    KVXRD_DL();
    EXPECT_EQ(file(app(QStringLiteral("download/data/mstrmir.tqr"))), QByteArray("initial mstrmir.tqr"));
    EXPECT_EQ(file(win(QStringLiteral("DDDown.ini"))), before);

    // All three present: nothing is copied.
    writeFile(app(QStringLiteral("download/data/mstrmir.tqr")), "changed");
    KVXRD_DL();
    EXPECT_EQ(file(app(QStringLiteral("download/data/mstrmir.tqr"))), QByteArray("changed"));

    // A missing initial copy is made in its empty form, and the working copies from it.
    QFile::remove(app(QStringLiteral("download/data/master.ndx")));
    QFile::remove(app(QStringLiteral("download/master.ndx")));
    KVXRD_DL();
    EXPECT_EQ(file(app(QStringLiteral("download/master.ndx"))), QByteArray());
    EXPECT_EQ(file(app(QStringLiteral("download/data/master.ndx"))), QByteArray());
    EXPECT_EQ(file(app(QStringLiteral("download/data/mstrmir.tqr"))), QByteArray("initial mstrmir.tqr"));

    // A working copy that cannot be replaced still goes to the error handler.
    QFile::remove(app(QStringLiteral("download/data/master.adf")));
    QDir().mkpath(app(QStringLiteral("download/data/master.adf/inside")));
    EXPECT_THROW(KVXRD_DL(), err::RuntimeError);
}

TEST_F(DataFilesTest, DownloadSettingsInAProgramFolderWithoutTheDeliveredFiles)
{
    ASSERT_FALSE(QFileInfo::exists(app(QStringLiteral("Download"))));
    KVXRD_DL();
    EXPECT_EQ(file(app(QStringLiteral("Download/mstrmir.tqr"))), QByteArray("1\r\n"));
    for (const char* n : {"mstrmir.tqr", "master.ndx", "master.adf"}) {
        SCOPED_TRACE(n);
        const QString name = QString::fromLatin1(n);
        EXPECT_TRUE(QFileInfo(app(QStringLiteral("Download/Data/") + name)).isFile());
        EXPECT_EQ(file(app(QStringLiteral("Download/Data/") + name)), file(app(QStringLiteral("Download/") + name)));
    }
}

TEST_F(DataFilesTest, AiqPathsFile)
{
    struct Case {
        const char* equityPath; // nullptr: no AIQ32.INI
        const char* folder;
        bool aiqServes;
    };
    const Case cases[] = {
        {"C:\\AIQ\\DATA", "c:\\aiq\\data", true},
        {"C:\\AIQ\\DATA ; D:\\MORE", "C:\\AIQ\\DATA", true},
        {"C:\\AIQ\\DATA2", "C:\\AIQ\\DATA", false},
        {"C:\\AIQ\\DATA\\", "C:\\AIQ\\DATA", false},
        {"C:\\AIQ\\DATA", "C:\\AIQ\\DATA\\", false},
        {"D:\\MORE;C:\\AIQ\\DATA", "C:\\AIQ\\DATA", false},
        {nullptr, "C:\\AIQ\\DATA", false},
    };
    for (const Case& c : cases) {
        QFile::remove(win(QStringLiteral("KVXRDAIQ.ini")));
        QFile::remove(win(QStringLiteral("AIQ32.INI")));
        if (c.equityPath != nullptr)
            writeFile(win(QStringLiteral("AIQ32.INI")), QByteArray("[PATHS]\r\nEquityPath=") + c.equityPath + "\r\n");
        Profile::clearCache();
        QString ini = QStringLiteral("KVXRDAIQ");
        INI_writeAIQ(QString::fromLatin1(c.folder), ini);
        EXPECT_EQ(ini, c.aiqServes ? QStringLiteral("AIQ32") : QStringLiteral("KVXRDAIQ")) << c.equityPath;
        EXPECT_EQ(QFile::exists(win(QStringLiteral("KVXRDAIQ.ini"))), !c.aiqServes) << c.equityPath;
    }
    const QByteArray f = QByteArray(cases[6].folder);
    EXPECT_EQ(file(win(QStringLiteral("KVXRDAIQ.ini"))),
              "[PATHS]\r\nEquityPath=" + f + "\r\nMarketPath=" + f + "\r\nGroupPath=" + f + "\r\nNotePath=" + f +
                  "\r\nReportPath=" + f + "\r\nProfitPath=" + f + "\r\nNewsPath=" + f + "\r\n");
    QString ini = QStringLiteral("KVXRDAIQ");
    INI_writeAIQ(QStringLiteral("E:\\second"), ini);
    EXPECT_EQ(Profile::GetPrivateProfileString("PATHS", "NewsPath", "", "KVXRDAIQ.ini"), QStringLiteral("E:\\second"));
}

TEST_F(DataFilesTest, RecentFileOrder)
{
    std::array<QString, 4>& r = globals().recentfile;
    r = {"a", "b", "c", "d"};
    RecentFileUpdate(QStringLiteral("D"));
    EXPECT_EQ(r, (std::array<QString, 4>{"D", "a", "b", "c"}));
    RecentFileUpdate(QStringLiteral("d"));
    EXPECT_EQ(r, (std::array<QString, 4>{"d", "a", "b", "c"}));
    RecentFileUpdate(QStringLiteral("e"));
    EXPECT_EQ(r, (std::array<QString, 4>{"e", "d", "a", "b"}));
    RecentFileUpdate(QStringLiteral("A"));
    EXPECT_EQ(r, (std::array<QString, 4>{"A", "e", "d", "b"}));
    RecentFileUpdate(QStringLiteral("R&D & more.cht"));
    EXPECT_EQ(r[0], QStringLiteral("R&&D & more.cht"));
    RecentFileUpdate(QStringLiteral("R&D & more.cht")); // found again in its stored form
    EXPECT_EQ(r, (std::array<QString, 4>{"R&&D & more.cht", "A", "e", "d"}));
    // Every change writes the settings.
    EXPECT_TRUE(Profile::readRaw("Corvane Trader", "RecentFile1", iniPath()).has_value());
}

TEST_F(DataFilesTest, RecentFileMenu)
{
    std::array<QString, 4>& r = globals().recentfile;
    const QString charts = platform::Folders::AppPath().toUpper() + QStringLiteral("/CHARTS/");
    r = {charts + QStringLiteral("sub/x.cht"), "", QStringLiteral("/elsewhere") + charts + QStringLiteral("y.cht"), ""};
    RecentFileUpdate(QString());
    EXPECT_FALSE(QFile::exists(iniPath())); // an empty name writes nothing
    const RecentFileMenu& m = links->lastMenu;
    EXPECT_TRUE(m.dashVisible);
    EXPECT_EQ(m.visible, (std::array<bool, 4>{true, false, true, false}));
    EXPECT_EQ(m.captions[0], QStringLiteral("&1 sub/x.cht"));
    EXPECT_EQ(m.captions[2], QStringLiteral("&3 /elsewhere") + charts + QStringLiteral("y.cht"));
    r = {"", "b", "", ""};
    EXPECT_FALSE(recentFileMenu().dashVisible);
    EXPECT_EQ(recentFileMenu().captions[1], QStringLiteral("&2 b"));
}

} // namespace
} // namespace corv::test
