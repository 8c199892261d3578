// Discovery in AIQ stores and in the Dial/Data download folder, against a scripted reader library.
#include "core/AppContext.h"
#include "core/err/Error.h"
#include "core/startup/StartupState.h"
#include "core/ui/MessageBox.h"
#include "data/AiqReaderLibrary.h"
#include "data/FileModule.h"
#include "data/FileObject.h"
#include "data/GetFiles.h"
#include "data/InstType.h"

#include "DiscoveredRecords.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <random>
#include <set>

using namespace corv;

namespace {

// A store with a scripted ticker list and a set of keys it holds.
class ScriptedAiqStore : public data::NoAiqStores {
public:
    struct Ticker {
        QByteArray ticker, company, type, fileName;
        int32_t answer = -1;
    };
    std::vector<Ticker> list;
    std::set<QByteArray> held;
    int32_t setIniAnswer = 1;
    bool endless = false;
    int installs = 0, uninstalls = 0, loadCalls = 0;
    QByteArray iniSeen;

    int32_t LoadTickers2(const QByteArray& ini, data::AiqTickerFields& f, int32_t firstCall) override
    {
        ++loadCalls;
        iniSeen = ini;
        if (firstCall)
            pos_ = 0;
        if (endless)
            return 1;
        if (pos_ >= list.size())
            return 0;
        const Ticker& t = list[pos_++];
        // The library leaves a NUL-ended text followed by what the buffer held before.
        auto fill = [](const QByteArray& v) { return (v + '\0' + "stale").leftJustified(100, ' '); };
        f.ticker = fill(t.ticker);
        f.Company = fill(t.company);
        f.TickerType = fill(t.type);
        f.FileName = fill(t.fileName);
        return t.answer;
    }
    int32_t InstallAIQ() override { return ++installs; }
    int32_t UninstallAIQ() override { return ++uninstalls; }
    int32_t SetIni(const QByteArray& ini) override
    {
        iniSeen = ini;
        return setIniAnswer;
    }
    int32_t ReadFromTicker(const QByteArray& key) override { return held.count(key) ? 1 : 0; }

private:
    size_t pos_ = 0;
};

class CatalogueAiqTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        boxes = ui::ScriptedMessageBox::install();
        store = std::make_shared<ScriptedAiqStore>();
        fileObjectServices().aiq = store;
        QORTEX1::startupGlobals().MSGBOXTITLE = "Title";
    }

    QString folder(const QString& name, std::initializer_list<const char*> files)
    {
        const QString path = ctx.root() + "/" + name;
        QDir().mkpath(path);
        for (const char* f : files)
            write(path + "/" + f, "x");
        return path;
    }

    static void write(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    using Rec = test::DiscoveredRecord;
    static std::vector<Rec> records(const GetFiles::InstList& list) { return test::discoveredRecords(list); }

    ScopedAppContext ctx;
    std::shared_ptr<ui::ScriptedMessageBox> boxes;
    std::shared_ptr<ScriptedAiqStore> store;
};

TEST_F(CatalogueAiqTest, AiqFolderGivesTheTickersOfTheCallsFileType)
{
    const QString dir = folder("aiq", {"MASTER.ADF", "master.ndx"});
    store->list = {{"IBM", "Intl Business", "Stock", "ibmkey"},
                   {"SPX", "S&P 500", "Index", "spxkey"},
                   {"W1", "Warrant one", "Warrant", "w1key"},
                   {"FND", "A fund", "Mutual Fund", "fndkey"},
                   {"CL", "Crude", "Futures", "clkey"},
                   {"LOW", "lower case type", "stock", "lowkey"},
                   {"BAD", "cut short", "Stock", "badkey", 1}};
    struct Row {
        const char* name;
        int16_t fileType;
        std::vector<Rec> expected;
    } rows[] = {
        {"stock", 7, {{"ibmkey", "IBM", "Intl Business", 125, 6.0, 3}}},
        {"index", 8, {{"spxkey", "SPX", "S&P 500", 125, 6.0, 3}}},
        {"warrant", 9, {{"w1key", "W1", "Warrant one", 125, 6.0, 3}}},
        {"futures", 10, {{"clkey", "CL", "Crude", 253, 6.0, 3}}},
        {"fund", 11, {{"fndkey", "FND", "A fund", 1793, 6.0, 3}}},
    };
    InstType::catalogue().Instruments = InstType::typeinstcol(2);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(records(GetFiles::GetAIQFiles(dir, 3, row.fileType, 2)), row.expected);
    }
    EXPECT_EQ(store->iniSeen, "KVXRDAIQ");
    EXPECT_TRUE(boxes->calls.empty());
}

TEST_F(CatalogueAiqTest, AiqFolderWithoutItsIndexOrWithAMirrorGivesNothing)
{
    store->list = {{"IBM", "", "Stock", "ibm"}};
    for (const QString& dir : {folder("a", {"master.adf"}), folder("b", {"master.ndx"}),
                               folder("c", {"master.adf", "master.ndx", "MSTRMIR.TQR"}),
                               ctx.root() + "/missing"}) {
        SCOPED_TRACE(dir.toStdString());
        EXPECT_EQ(GetFiles::GetAIQFiles(dir, 0, 7, 2)->count(), 0);
    }
    EXPECT_EQ(store->loadCalls, 0);
}

TEST_F(CatalogueAiqTest, AiqLibraryThatNeverEndsItsListIsStopped)
{
    store->endless = true;
    EXPECT_EQ(GetFiles::GetAIQFiles(folder("aiq", {"master.adf", "master.ndx"}), 0, 7, 2)->count(), 0);
    EXPECT_EQ(store->loadCalls, GetFiles::kMaxAiqTickers + 1);
}

class DialDataTest : public CatalogueAiqTest {
protected:
    QString download(const QByteArray& mirror)
    {
        const QString dir = folder("dl", {"master.adf", "master.ndx", "IBM.DTA"});
        write(dir + "/mstrmir.tqr", mirror);
        return dir + "/";
    }
    static QByteArray entry(const char* ticker, const char* cat, const char* code, const char* desc,
                            const char* key)
    {
        return QByteArray(ticker) + "\r\n" + cat + "\r\nx\r\n" + code + "\r\n" + desc + "\r\n" + key + "\r\n";
    }
};

TEST_F(DialDataTest, MirrorEntriesOfKnownCategoriesHeldByTheStoreBecomeRecords)
{
    const QString dir = download("1\r\n" + entry("IBM", "Stock", "2", "Intl Business", "k1") +
                                 entry("T", "Bonds", "10", "Treasury", "k2") +
                                 entry("CL", "Futures", "0", "Crude", "k3") +
                                 entry("GONE", "Stock", "2", "not held", "k4"));
    store->held = {"k1", "k2", "k3"};
    const auto list = GetFiles::GetAIQTQRFiles(dir, 5);
    EXPECT_EQ(records(list), (std::vector<Rec>{{"k1", "IBM", "Intl Business", 125, 6.0, 5},
                                               {"k3", "CL", "Crude", 253, 6.0, 5}}));
    const auto& cats = FileModule::globals().DialDataDownloadCategories;
    ASSERT_EQ(cats.count(), 2);
    EXPECT_EQ(cats.item(1), 2);
    EXPECT_EQ(cats.item(2), 0);
    EXPECT_EQ(InstType::typeinstcol(2)->find("IBM") != nullptr, true);
    EXPECT_EQ(InstType::typeinstcol(0)->find("CL") != nullptr, true);
    ASSERT_EQ(boxes->calls.size(), 1u);
    EXPECT_EQ(boxes->calls[0].prompt, "Unknown dial data category 'Bonds' encountered while reading " + dir +
                                          "mstrmir.tqr");
    EXPECT_EQ(boxes->calls[0].title, "Title");
    EXPECT_EQ(GetFiles::downloadMapping().TempAIQTQRPathName, dir);
    EXPECT_EQ(store->installs, 1);
    EXPECT_EQ(store->uninstalls, 1);
}

TEST_F(DialDataTest, EmptyOrUnreadableMirrorGivesNothing)
{
    struct Row {
        const char* name;
        QByteArray mirror;
        int setIni;
        bool distributed;
        int messages;
    } rows[] = {
        {"other version", "2\r\n" + entry("IBM", "Stock", "2", "d", "k1"), 1, false, 0},
        {"nothing held", "1\r\n" + entry("IBM", "Stock", "2", "d", "gone"), 1, false, 1},
        {"nothing held, distributed client", "1\r\n" + entry("IBM", "Stock", "2", "d", "gone"), 1, true, 0},
        {"store not opened", "1\r\n" + entry("IBM", "Stock", "2", "d", "k1"), 0, false, 1},
        {"last entry without its key", "1\r\nIBM\r\nStock\r\nx\r\n2\r\nd\r\n", 1, false, 1},
    };
    store->held = {"k1"};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        boxes->calls.clear();
        GetFiles::downloadMapping().TempAIQTQRPathName.clear();
        store->setIniAnswer = row.setIni;
        QORTEX1::startupGlobals().DistributedGAClient = row.distributed;
        const QString dir = download(row.mirror);
        EXPECT_EQ(GetFiles::GetAIQTQRFiles(dir, 1)->count(), 0);
        ASSERT_EQ(int(boxes->calls.size()), row.messages);
        if (row.messages) {
            EXPECT_EQ(boxes->calls[0].prompt,
                      "The directory " + dir +
                          " may have valid downloaded files, but the directory may have been moved or renamed.  If "
                          "this is the case, please restore the directory to its original location and remap it.");
            EXPECT_EQ(boxes->calls[0].title, "Corvane Trader");
        }
        EXPECT_TRUE(GetFiles::downloadMapping().TempAIQTQRPathName.isEmpty());
    }
}

TEST_F(DialDataTest, BrokenMirrorIsAReadFailureAndReleasesTheLibrary)
{
    struct Row {
        const char* name;
        QByteArray mirror;
    } rows[] = {
        {"ends after three lines", "1\r\nIBM\r\nStock\r\nx\r\n"},
        {"code not a number", "1\r\n" + entry("IBM", "Stock", "two", "d", "k1")},
        {"code out of range", "1\r\n" + entry("IBM", "Stock", "21", "d", "k1")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const int before = store->uninstalls;
        EXPECT_THROW(GetFiles::GetAIQTQRFiles(download(row.mirror), 1), err::RuntimeError);
        EXPECT_EQ(store->uninstalls, before + 1);
    }
}

TEST_F(DialDataTest, OnlyOneDownloadFolderIsMapped)
{
    const QString dir = download("1\r\n" + entry("IBM", "Stock", "2", "d", "k1"));
    GetFiles::downloadMapping().TempAIQTQRPathName = "/old/";
    EXPECT_EQ(GetFiles::GetAIQTQRFiles(dir, 1)->count(), 0);
    ASSERT_EQ(boxes->calls.size(), 1u);
    EXPECT_EQ(boxes->calls[0].prompt,
              "Corvane Trader can only map one Downloaded directory at a time.\r\r" + dir +
                  "was not added to the directory list because /old/ was previously mapped.\r\rTo add " + dir +
                  " you must first unmap /old/, then map " + dir + " by selecting Data Directories from the Tools menu.");
    EXPECT_EQ(boxes->calls[0].title, "Corvane Trader");
    EXPECT_EQ(store->installs, 0);
    EXPECT_EQ(GetFiles::downloadMapping().TempAIQTQRPathName, "/old/");
    // The same folder in other letters counts as the mapped one.
    GetFiles::downloadMapping().TempAIQTQRPathName = dir.toUpper();
    store->held = {"k1"};
    EXPECT_EQ(GetFiles::GetAIQTQRFiles(dir, 1)->count(), 1);
}

} // namespace

namespace {

// Random byte changes and truncations of a mirror file give records, nothing or a read failure,
// and always release the library.
TEST_F(DialDataTest, MutatedMirrorFilesGiveRecordsNothingOrAReadFailure)
{
    const QByteArray good = "1\r\n" + entry("IBM", "Stock", "2", "Intl Business", "k1") +
                            entry("CL", "Futures", "0", "Crude", "k2") + entry("SPX", "Index", "4", "S&P", "k3");
    store->held = {"k1", "k2", "k3"};
    boxes->answers.clear();
    std::mt19937 rng(1234);
    for (int round = 0; round < 2000; ++round) {
        QByteArray bytes = good;
        if (round % 3 == 0) {
            bytes.truncate(int(rng() % uint32_t(bytes.size())));
        } else {
            for (int k = 0, n = 1 + int(rng() % 4); k < n; ++k)
                bytes[int(rng() % uint32_t(bytes.size()))] = char(rng() % 256);
        }
        GetFiles::downloadMapping().TempAIQTQRPathName.clear();
        const int before = store->uninstalls;
        const int installsBefore = store->installs;
        try {
            const auto list = GetFiles::GetAIQTQRFiles(download(bytes), 1);
            EXPECT_LE(list->count(), 3);
        } catch (const err::RuntimeError&) {
        }
        EXPECT_EQ(store->uninstalls - before, store->installs - installsBefore) << "round " << round;
    }
}

} // namespace
