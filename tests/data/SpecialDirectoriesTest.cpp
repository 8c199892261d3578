// The TradeStation set-up and the directories that follow from other software: the TradeStation
// export folder, the Dial/Data download folder and the folders of the data CD-ROM.
#include "core/AppContext.h"
#include "core/platform/Ansi.h"
#include "core/platform/Folders.h"
#include "core/platform/Profile.h"
#include "core/platform/Registry.h"
#include "core/settings/DirectoryList.h"
#include "core/startup/StartupState.h"
#include "core/ui/MessageBox.h"
#include "data/AiqReaderLibrary.h"
#include "data/CatalogueDirectories.h"
#include "data/FileModule.h"
#include "data/FileObject.h"
#include "data/GetFiles.h"
#include "data/InstType.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace corv;

namespace {

class SpecialDirectoriesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        boxes = ui::ScriptedMessageBox::install();
        app = platform::Folders::AppPath();
        QDir().mkpath(app);
        QDir().mkpath(platform::Folders::windir());
        platform::Profile::clearCache();
    }

    static void write(const QString& path, const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    void addDir(const QString& path, int16_t cat, int16_t type, std::vector<int32_t> inst = {})
    {
        auto& d = FileModule::directoryGlobals();
        d.DirPath.add(path);
        d.DirCategory.add(cat);
        d.DirFileType.add(type);
        auto list = std::make_shared<rt::Collection>();
        for (int32_t i : inst)
            list->add(rt::Variant::fromLong(i));
        d.DirInst.add(list);
    }

    static std::vector<QString> symbols(int32_t pos)
    {
        std::vector<QString> v;
        FileModule::forEachDirInstrument(*FileModule::directoryGlobals().DirInst.item(pos),
                                         [&](int32_t i) { v.push_back(InstType::record(i).Symbol); });
        return v;
    }

    static void registerTradeStation(const QString& folder)
    {
        using R = platform::Registry;
        platform::RegKey key = 0;
        ASSERT_EQ(R::RegCreateKeyEx(R::HKEY_LOCAL_MACHINE,
                                    "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\ro32.exe", &key),
                  R::ERROR_SUCCESS);
        R::RegSetValueEx(key, "Path", R::REG_SZ, rt::ansi::encode(folder));
        R::RegCloseKey(key);
    }

    ScopedAppContext ctx;
    std::shared_ptr<ui::ScriptedMessageBox> boxes;
    QString app;
};

TEST_F(SpecialDirectoriesTest, OmegaIniGivesTheOlderTradeStationsFolders)
{
    struct Row {
        const char* name;
        QByteArray ini;
        int16_t answer;
        const char* prog;
        const char* root;
    } rows[] = {
        {"no file", "", -1, "keep", "keep"},
        {"program folder only", "[Main]\r\nProg=c:\\omega\\prog\r\n", -1, "C:\\OMEGA\\PROG", "keep"},
        {"both", "[Main]\r\nProg=c:\\omega\\prog\r\nRootDir=c:\\omega\r\n", 0, "C:\\OMEGA\\PROG", "C:\\OMEGA"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QString file = platform::Folders::windir() + "/omega.ini";
        QFile::remove(file);
        if (!row.ini.isEmpty())
            write(file, row.ini);
        platform::Profile::clearCache();
        QString prog = "keep", root = "keep";
        EXPECT_EQ(FileModule::zzz_ReadOmegaINIFile(prog, root), row.answer);
        EXPECT_EQ(prog, row.prog);
        EXPECT_EQ(root, row.root);
    }
}

TEST_F(SpecialDirectoriesTest, SetupFindsEachTradeStationThatIsInstalled)
{
    const QString registered = ctx.root() + "/ts/program";
    const QString older = ctx.root() + "/OMEGA";
    QDir().mkpath(registered);
    QDir().mkpath(older);
    struct Row {
        const char* name;
        bool registry, ini;
        int16_t e16, e32, e2000;
        bool link, fileAccessIsLink;
    } rows[] = {
        {"none", false, false, 0, 0, 0, false, false},
        {"registered only", true, false, 0, -1, -1, false, false},
        {"older only", false, true, -1, 0, 0, true, true},
        {"both", true, true, -1, -1, -1, true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ScopedAppContext inner;
        QDir().mkpath(platform::Folders::windir());
        if (row.registry)
            registerTradeStation(registered);
        if (row.ini)
            write(platform::Folders::windir() + "/omega.ini", ("[Main]\r\nProg=" + older + "\r\nRootDir=/\r\n").toLatin1());
        platform::Profile::clearCache();
        FileModule::SetupOmega();
        const auto& g = FileModule::globals();
        EXPECT_EQ(g.Omega16Enabled, row.e16);
        EXPECT_EQ(g.Omega32Enabled, row.e32);
        EXPECT_EQ(g.Omega2000Enabled, row.e2000);
        EXPECT_EQ(g.Omega2000Prog, row.registry ? registered : QString());
        EXPECT_EQ(bool(g.omegaLink), row.link);
        EXPECT_EQ(bool(g.omegaFileAccess), row.registry || row.ini);
        if (g.omegaFileAccess) {
            EXPECT_EQ(dynamic_cast<FileModule::Omega32Automation*>(g.omegaFileAccess.get()) != nullptr,
                      row.fileAccessIsLink);
        }
        EXPECT_EQ(bool(fileObjectServices().omegaFiles), row.registry);
    }
}

TEST_F(SpecialDirectoriesTest, ExportFolderEntersTheListAndIsRescannedAfterAnExport)
{
    auto& g = FileModule::globals();
    auto& d = FileModule::directoryGlobals();
    // Without the folder nothing changes, but the flag is cleared.
    g.OmegaImport16Update = -1;
    FileModule::SetOmegaImportDirectory(true);
    EXPECT_EQ(g.OmegaImport16Update, 0);
    EXPECT_EQ(d.DirPath.count(), 0);

    QByteArray body = "Date,Open,High,Low,Close,Volume\r\n";
    for (int day = 1; day <= 20; ++day)
        body += "2024-01-" + QByteArray::number(day).rightJustified(2, '0') + ",1,2,0.5,1.5,100\r\n";
    write(app + "/Omega/IBM.csv", body);
    addDir("/data/", 2, 4);
    addDir("/old/omega/", 18, 1);
    FileModule::SetOmegaImportDirectory(false);
    ASSERT_EQ(d.DirPath.count(), 2);
    EXPECT_EQ(d.DirPath.item(2), app + "/Omega/"); // replaced in place, spelt as on disk
    EXPECT_EQ(d.DirCategory.item(2), 18);

    // A wizard opening without an export in between does not rescan.
    FileModule::SetOmegaImportDirectory(true);
    EXPECT_TRUE(symbols(2).empty());
    g.OmegaImport16Update = -1;
    FileModule::SetOmegaImportDirectory(true);
    EXPECT_EQ(symbols(2), std::vector<QString>{"IBM"});
    const int32_t* ibm = InstType::typeinstcol(18)->find("IBM");
    ASSERT_NE(ibm, nullptr);
    EXPECT_EQ(InstType::record(*ibm).pathindex, 2);
    EXPECT_EQ(g.OmegaImport16Update, 0);
}

// A download store with one ticker in its mirror.
class ScriptedStore : public data::NoAiqStores {
public:
    int32_t SetIni(const QByteArray&) override { return 1; }
    int32_t ReadFromTicker(const QByteArray& key) override { return held && key == "k1"; }
    bool held = true;
};

TEST_F(SpecialDirectoriesTest, DownloadFolderRescanKeepsItsInstrumentsWhenNoneAreFound)
{
    auto store = std::make_shared<ScriptedStore>();
    fileObjectServices().aiq = store;
    QORTEX1::startupGlobals().DownloadDataPath = app + "/Download/Data";
    const QString dir = app + "/Download/Data/";
    for (const char* f : {"master.adf", "master.ndx", "ibm.dta"})
        write(dir + f, "x");
    write(dir + "mstrmir.tqr", "1\r\nIBM\r\nStock\r\nx\r\n2\r\nIntl Business\r\nk1\r\n");
    auto& g = FileModule::globals();
    auto& d = FileModule::directoryGlobals();
    addDir("/data/", 2, 4);
    FileModule::SetDialDataDownloadDirectory(false);
    ASSERT_EQ(d.DirPath.count(), 2);
    EXPECT_EQ(d.DirPath.item(2), dir);
    EXPECT_EQ(d.DirCategory.item(2), 19);
    EXPECT_EQ(d.DirFileType.item(2), 6);

    g.DialDataDownloadUpdate = -1;
    FileModule::SetDialDataDownloadDirectory(true);
    EXPECT_EQ(symbols(2), std::vector<QString>{"IBM"});
    EXPECT_EQ(GetFiles::downloadMapping().AIQTQRPathName, dir);
    EXPECT_NE(InstType::typeinstcol(2)->find("IBM"), nullptr);

    store->held = false;
    g.DialDataDownloadUpdate = -1;
    FileModule::SetDialDataDownloadDirectory(true);
    EXPECT_EQ(symbols(2), std::vector<QString>{"IBM"});
    ASSERT_EQ(boxes->calls.size(), 1u); // the "may have valid downloaded files" message
    EXPECT_EQ(d.DirPath.count(), 2);
}

TEST_F(SpecialDirectoriesTest, DataCdIsAVolumeWithTheMarkerFolder)
{
    const QString media = ctx.root() + "/media/";
    FileModule::volumeRoots() = {media};
    QDir().mkpath(media + "user/CD/data/index");
    QDir().mkpath(media + "user/BLANK/data");
    auto& d = FileModule::directoryGlobals();
    struct Row {
        const char* name;
        QString path;
        QString expected;
    } rows[] = {
        {"folder on the data CD", media + "user/CD/data/stock", media + "user/CD"},
        {"volume without the marker", media + "user/BLANK/data", ""},
        {"no volume", ctx.root() + "/data/index", ""},
        {"empty", "", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        d.cdrompath.clear();
        d.installedfrompath.clear();
        FileModule::UpdateCorvaneTraderCDROMDirectory(row.path);
        EXPECT_EQ(d.cdrompath, row.expected);
        EXPECT_EQ(d.installedfrompath, row.expected);
    }
    // An empty path forgets a CD that is no longer mounted, and keeps one that is.
    d.cdrompath = media + "user/CD";
    FileModule::UpdateCorvaneTraderCDROMDirectory("");
    EXPECT_EQ(d.cdrompath, media + "user/CD");
    d.cdrompath = media + "user/GONE";
    d.installedfrompath = "x";
    FileModule::UpdateCorvaneTraderCDROMDirectory("");
    EXPECT_EQ(d.cdrompath, "");
    EXPECT_EQ(d.installedfrompath, "");
}

TEST_F(SpecialDirectoriesTest, CdRescanReadsEveryFolderOnTheCdAsSeriesFiles)
{
    const QString cd = ctx.root() + "/media/CD";
    FileModule::volumeRoots() = {ctx.root() + "/media/"};
    QDir().mkpath(cd + "/data/index");
    write(cd + "/data/stock/master.kvx", "1\r\nibm\r\nIBM\r\nIBM Corp\r\n61\r\n");
    write(cd + "/data/text/master.kvx", "1\r\nmsft\r\nMSFT\r\nMicrosoft\r\n61\r\n");
    auto& d = FileModule::directoryGlobals();
    addDir("/elsewhere/", 2, 4, {});
    addDir(cd + "/data/stock/", 2, 4);
    addDir(ctx.root() + "/media/cd/data/text/", 4, 1); // other letters, text file type
    FileModule::RescanCD(); // no CD known: nothing
    EXPECT_TRUE(symbols(2).empty());
    d.cdrompath = cd;
    FileModule::RescanCD();
    EXPECT_TRUE(symbols(1).empty());
    EXPECT_EQ(symbols(2), std::vector<QString>{"IBM"});
    EXPECT_EQ(InstType::record(*InstType::typeinstcol(2)->find("IBM")).pathindex, 2);
    EXPECT_EQ(symbols(3), std::vector<QString>{"MSFT"});
    EXPECT_NE(InstType::typeinstcol(4)->find("MSFT"), nullptr);
}

} // namespace

namespace {

TEST_F(SpecialDirectoriesTest, TableBuildCommitsTheMappedDownloadFolder)
{
    auto store = std::make_shared<ScriptedStore>();
    fileObjectServices().aiq = store;
    const QString dir = ctx.root() + "/dl/";
    for (const char* f : {"master.adf", "master.ndx", "ibm.dta"})
        write(dir + f, "x");
    write(dir + "mstrmir.tqr", "1\r\nIBM\r\nStock\r\nx\r\n2\r\nIntl Business\r\nk1\r\n");
    auto& d = FileModule::directoryGlobals();
    d.DirPath.add(dir);
    d.DirCategory.add(19);
    d.DirFileType.add(6);
    auto& mapping = GetFiles::downloadMapping();
    mapping.TempAIQTQRPathName = "/stale/"; // a working copy left by a cancelled dialog
    FileModule::SetPathInstruments();
    EXPECT_EQ(symbols(1), std::vector<QString>{"IBM"});
    EXPECT_EQ(mapping.AIQTQRPathName, dir);
    EXPECT_TRUE(boxes->calls.empty());
}

} // namespace
