// Discovery through data servers: the feed hub, the M3 server, TradeStation folders and the
// TradeStation 2000i Global Server, against scripted servers.
#include "core/AppContext.h"
#include "core/err/Error.h"
#include "core/helpers/Frequency.h"
#include "core/helpers/Globals.h"
#include "core/platform/Folders.h"
#include "core/settings/DirectoryList.h"
#include "core/settings/RealTimeSettings.h"
#include "core/startup/StartupState.h"
#include "core/ui/MessageBox.h"
#include "data/CatalogueDirectories.h"
#include "data/FileModule.h"
#include "data/FileObject.h"
#include "data/GetFiles.h"
#include "data/InstType.h"
#include "data/ServerSymbols.h"

#include "DiscoveredRecords.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace corv;

namespace {

// A hub with a scripted ticker list; a ticker without a category leaves the category buffer as
// the previous ticker left it.
class ScriptedTickerHub : public KVXFeedLibrary {
public:
    struct Ticker {
        QByteArray ticker, description, category;
        int32_t frequency = 15; // the legacy code of 30 seconds
    };
    std::vector<Ticker> tickers;
    int asked = 0;

    int32_t KVXGETNUMTICKERS() override
    {
        ++asked;
        return int32_t(tickers.size());
    }
    int32_t KVXGETTICKER(int32_t index, QByteArray& ticker, QByteArray& description, int32_t& frequency,
                         QByteArray& category) override
    {
        const Ticker& t = tickers.at(size_t(index));
        auto put = [](QByteArray& buffer, const QByteArray& text) { buffer.replace(0, text.size(), text); };
        put(ticker, t.ticker);
        put(description, t.description);
        if (!t.category.isEmpty())
            category = t.category.leftJustified(100, ' ');
        frequency = t.frequency;
        return 0;
    }
};

class ScriptedSymbols : public data::ServerSymbolRequests {
public:
    QStringList symbols{"", " ES ", "NQ"}, names{"", " E-mini ", "Nasdaq"};
    int32_t count = 2;
    std::vector<int16_t> asked;
    void fill(int16_t cat, QStringList& s, QStringList& n, int32_t& c)
    {
        asked.push_back(cat);
        s = symbols.mid(1);
        n = names.mid(1);
        c = count;
    }
    void UMDS_SymbolsRequest(int16_t cat, QStringList& s, QStringList& n, int32_t& c) override { fill(cat, s, n, c); }
    void Omega2000_SymbolsRequest(int16_t cat, QStringList& s, QStringList& n, int32_t& c) override
    {
        fill(cat, s, n, c);
    }
};

// The TradeStation object with scripted headers; a call named in `failIn` raises.
class ScriptedHeaders : public FileModule::Omega32Automation {
public:
    int32_t headers = 2;
    bool openInterest = false;
    QString failIn;
    QStringList calls;
    int32_t OpenHeaderFile(const QString& Path) override
    {
        calls << "open " + Path;
        fail("open");
        return headers;
    }
    void ReadHeaders(const QString& Path, QStringList& Symbols, QStringList& names, std::vector<int16_t>&, bool&,
                     bool&, bool&, bool&, bool&, bool& OpenIntFlag) override
    {
        calls << "read " + Path;
        fail("read");
        Symbols = {"", "IBM ", " MSFT"};
        names = {"", "Intl Business", "Microsoft "};
        OpenIntFlag = openInterest;
    }
    void CloseHeaderFile() override
    {
        calls << "close";
        fail("close");
    }
    void fail(const QString& where)
    {
        if (failIn == where)
            err::raise(440, "Automation error");
    }
};

class ServerDiscoveryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        boxes = ui::ScriptedMessageBox::install();
        fileObjectServices().kvxFeed = hub;
        data::serverSymbols() = symbols;
        QORTEX1::globals().RealTimeServer = 6;
        QORTEX1::globals().RealTimeServerName = "Hub";
        QORTEX1::globals().AllowTickbyTick = true;
        QORTEX1::startupGlobals().MSGBOXTITLE = "Title";
        FileModule::caption().onCaption = [this](const QString& t) { captions << t; };
    }

    void addDir(const QString& path, int16_t cat, int16_t type)
    {
        auto& d = FileModule::directoryGlobals();
        d.DirPath.add(path);
        d.DirCategory.add(cat);
        d.DirFileType.add(type);
    }

    using Rec = test::DiscoveredRecord;
    static std::vector<Rec> records(const GetFiles::InstList& list) { return test::discoveredRecords(list); }

    ScopedAppContext ctx;
    std::shared_ptr<ui::ScriptedMessageBox> boxes;
    std::shared_ptr<ScriptedTickerHub> hub = std::make_shared<ScriptedTickerHub>();
    std::shared_ptr<ScriptedSymbols> symbols = std::make_shared<ScriptedSymbols>();
    QStringList captions;
};

TEST_F(ServerDiscoveryTest, FeedHubRegistersNewCategoriesAndListsTheRequestedOne)
{
    const double seconds30 = QORTEX1::FrequencyNew_ConvertOldFrequency(15);
    hub->tickers = {{"AA", "Alpha one", "A"},
                    {QByteArray("B1\0   ", 6), "Beta one", QByteArray("B\0\0\0", 4)},
                    {"B2", "Beta two", ""}, // keeps category B
                    {"   ", "no ticker", "C"}, // no ticker: C is not registered
                    {"A2", "Alpha two", "A"}};
    addDir("A", 2, 16);
    addDir("B", 2, 13);  // another file type: not B's entry
    addDir("b", 2, 16);  // other letters: not B's entry

    QString request = GetFiles::kRegisterOnlyRequest;
    EXPECT_EQ(GetFiles::GetKVXFeedFiles(request)->count(), 0);
    auto& d = FileModule::directoryGlobals();
    ASSERT_EQ(d.DirPath.count(), 4);
    EXPECT_EQ(d.DirPath.item(4), "B");
    EXPECT_EQ(d.DirFileType.item(4), 16);
    EXPECT_EQ(d.DirCategory.item(4), FileModule::DetermineCategory("B"));
    EXPECT_EQ(d.DirInst.count(), 0);
    EXPECT_TRUE(captions.isEmpty());

    // A new category "D" taken by an empty request; its two tickers share the new entry.
    hub->tickers.push_back({"D1", "Delta one", "D"});
    hub->tickers.push_back({"D2", "", "D"});
    request.clear();
    const auto list = GetFiles::GetKVXFeedFiles(request);
    EXPECT_EQ(request, "D");
    EXPECT_EQ(records(list), (std::vector<Rec>{{"Delta one", "D1", "Delta one", 0, seconds30, 5},
                                               {"", "D2", "D2", 0, seconds30, 5}}));
    EXPECT_EQ(captions, (QStringList{"Reading Corvane Trader Data Feed symbols",
                                     "Reading Corvane Trader Data Feed D symbols", "", ""})); // cleared after each
    EXPECT_EQ(FileModule::caption().shown, "");
    EXPECT_EQ(InstType::catalogue().Instruments, nullptr);

    request = "A";
    EXPECT_EQ(records(GetFiles::GetKVXFeedFiles(request)),
              (std::vector<Rec>{{"Alpha one", "AA", "Alpha one", 0, seconds30, 1},
                                {"Alpha two", "A2", "Alpha two", 0, seconds30, 1}}));
    EXPECT_EQ(d.DirPath.count(), 5);
}

TEST_F(ServerDiscoveryTest, FeedHubBadAnswersGiveSafeEntriesOrNothing)
{
    // A category that could name a path is made safe; a negative ticker count lists nothing.
    hub->tickers = {{"X", "x", "../lists/a.lst"}};
    QString request = GetFiles::kRegisterOnlyRequest;
    GetFiles::GetKVXFeedFiles(request);
    ASSERT_EQ(FileModule::directoryGlobals().DirPath.count(), 1);
    EXPECT_EQ(FileModule::directoryGlobals().DirPath.item(1), ".._lists_a.lst");

    class NegativeHub : public KVXFeedLibrary {
    public:
        int32_t KVXGETNUMTICKERS() override { return -5; }
        int32_t KVXGETTICKER(int32_t, QByteArray&, QByteArray&, int32_t&, QByteArray&) override
        {
            ADD_FAILURE() << "asked for a ticker";
            return 0;
        }
    };
    fileObjectServices().kvxFeed = std::make_shared<NegativeHub>();
    request.clear();
    EXPECT_EQ(GetFiles::GetKVXFeedFiles(request)->count(), 0);
}

TEST_F(ServerDiscoveryTest, FeedHubIsNotAskedWhenItsServerHasSymbolLists)
{
    const QString folder = platform::Folders::AppPath() + "/Servers/Hub";
    QDir().mkpath(folder);
    QFile f(folder + "/NYSE.LST");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    QString request;
    EXPECT_EQ(GetFiles::GetKVXFeedFiles(request)->count(), 0);
    EXPECT_EQ(hub->asked, 0);
    EXPECT_TRUE(captions.isEmpty());
}

TEST_F(ServerDiscoveryTest, ServerSymbolsOfACategory)
{
    auto& g = FileModule::globals();
    g.Omega2000Enabled = -1;
    g.Omega2000Prog = "/ts/PROGRAM";
    struct Row {
        const char* name;
        bool m3;
        QString entry;
        int16_t cat;
        bool realTime;
        int expected; // records
        int32_t bits;
        double freq;
    } rows[] = {
        {"m3 futures", true, "m3", 0, false, 2, 253, 27.0},
        {"M3 stocks", true, "M3", 2, false, 2, 125, 27.0},
        {"M3 with separator", true, "M3/", 2, false, 0, 0, 0},
        {"global server daily", false, "/TS/", 2, false, 2, 125, 6.0},
        {"global server real time", false, "/ts", 0, true, 2, 253, 27.0},
        {"global server program folder", false, "/ts/PROGRAM", 2, false, 0, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        RealTime::settingsGlobals().RTOmegaRTFlag = row.realTime;
        const auto list = row.m3 ? GetFiles::GetUMDSFiles(row.entry, 3, row.cat)
                                 : GetFiles::GetOmega2000Files(row.entry, 3, row.cat);
        std::vector<Rec> expected;
        if (row.expected)
            expected = {{"", "ES", "E-mini", row.bits, row.freq, 3}, {"", "NQ", "Nasdaq", row.bits, row.freq, 3}};
        EXPECT_EQ(records(list), expected);
        EXPECT_NE(InstType::typeinstcol(row.cat)->find("ES") != nullptr, expected.empty());
        InstType::releaseCollections();
    }
    // A count beyond the symbols handed back takes only those.
    symbols->count = 7;
    EXPECT_EQ(GetFiles::GetUMDSFiles("M3", 0, 2)->count(), 2);
    EXPECT_EQ(GetFiles::zzz_determine_OMEGA_Frequency("x", "y", 10, 1.0f, 2.0), 6);
}

TEST_F(ServerDiscoveryTest, TradeStationFolderHeaders)
{
    const QString dir = ctx.root() + "/tsdata";
    QDir().mkpath(dir);
    QFile m(dir + "/MASTER.OMG");
    ASSERT_TRUE(m.open(QIODevice::WriteOnly));
    m.close();
    auto ts = std::make_shared<ScriptedHeaders>();
    auto& g = FileModule::globals();
    g.omegaFileAccess = ts;
    EXPECT_EQ(GetFiles::GetOmegaFiles(dir + "/", 2, 4)->count(), 0); // neither TradeStation enabled
    EXPECT_TRUE(ts->calls.isEmpty());

    g.Omega32Enabled = -1;
    ts->openInterest = true;
    EXPECT_EQ(records(GetFiles::GetOmegaFiles(dir + "/", 2, 4)),
              (std::vector<Rec>{{"", "IBM", "Intl Business", 253, 6.0, 2}, {"", "MSFT", "Microsoft", 253, 6.0, 2}}));
    EXPECT_EQ(ts->calls, (QStringList{"open " + dir, "read " + dir, "close"}));

    ts->calls.clear();
    ts->headers = 0;
    EXPECT_EQ(GetFiles::GetOmegaFiles(dir, 2, 4)->count(), 0);
    EXPECT_EQ(ts->calls, QStringList{"open " + dir});
    EXPECT_TRUE(boxes->calls.empty());

    ts->headers = 2;
    ts->openInterest = false;
    ts->failIn = "close";
    g.Omega16Enabled = -1;
    EXPECT_EQ(records(GetFiles::GetOmegaFiles(dir, 2, 4)).front().columnbits, 125);
    ASSERT_EQ(boxes->calls.size(), 1u);
    EXPECT_EQ(boxes->calls[0].prompt, "Error trying to access omega32.exe OLE object.  Error encountered was "
                                      "'Automation error'");
    EXPECT_EQ(g.Omega16Enabled, 0);

    ts->calls.clear();
    ts->failIn = "read";
    EXPECT_EQ(GetFiles::GetOmegaFiles(dir, 2, 4)->count(), 0);
    EXPECT_EQ(ts->calls, (QStringList{"open " + dir, "read " + dir}));

    g.omegaFileAccess.reset(); // no TradeStation object at all
    EXPECT_EQ(GetFiles::GetOmegaFiles(dir, 2, 4)->count(), 0);
    EXPECT_EQ(boxes->calls.back().prompt, "Error trying to access omega32.exe OLE object.  Error encountered was "
                                          "'Object variable or With block variable not set'");
}

} // namespace
