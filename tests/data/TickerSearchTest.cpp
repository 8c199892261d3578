// Ticker-list search and removal: list lines and combination listings, the delete mode's
// questions and rewritten lists, the search mode's choice of list and the in-use check.

#include "core/AppContext.h"
#include "core/helpers/Globals.h"
#include "core/platform/Folders.h"
#include "core/startup/StartupState.h"
#include "core/ui/MessageBox.h"
#include "data/CatalogueDirectories.h"
#include "core/settings/DirectoryList.h"
#include "data/InstType.h"
#include "data/TickerListFile.h"
#include "model/Node.h"
#include "data/TickerSearch.h"
#include "../support/TestSupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace corv::test {
namespace {

class TickerSearchTest : public ::testing::Test {
protected:
    TickerSearchTest() : boxes(ui::ScriptedMessageBox::install())
    {
        QORTEX1::startupGlobals().MSGBOXTITLE = QStringLiteral("Corvane Trader");
        QORTEX1::globals().RealTimeServer = 2;
        folder = platform::Folders::AppPath() + QStringLiteral("/Servers/QuoteCom/");
        QDir().mkpath(folder);
    }

    void writeList(const QString& name, const QByteArray& text) { ASSERT_TRUE(writeAll(folder + name, text)); }

    // Puts a list into use as the data sources dialog does: markets entry, directory, instruments.
    void useList(const QString& name)
    {
        auto& d = FileModule::directoryGlobals();
        const QString shortName = name.left(name.size() - 4).toUpper();
        QORTEX1::globals().RealTimeServer_Markets += QLatin1Char(':') + shortName + QStringLiteral(": ");
        const int16_t cat = FileModule::DetermineCategory(name.section(QLatin1Char('.'), 0, 0));
        d.DirPath.add((folder + name).toUpper());
        d.DirCategory.add(cat);
        d.DirFileType.add(13);
        d.DirInst.add(GetFiles::GetRealTimeFiles(folder + name, int16_t(d.DirPath.count()), cat));
        FileModule::MakeInstruments();
    }

    bool mapped(int16_t cat, const QString& ticker) const
    {
        const auto& c = InstType::catalogue().typeinstcol[size_t(cat + 1)];
        return c && c->contains(ticker);
    }

    ScopedAppContext ctx;
    std::shared_ptr<ui::ScriptedMessageBox> boxes;
    QString folder;
};

// ---- List lines ------------------------------------------------------------------------------

TEST(TickerListLine, FieldsQuotesAndColumnNames)
{
    struct Row {
        const char* line;
        bool blank;
        const char* tick;
        const char* desc;
    } rows[] = {
        {"ABC,Alpha Beta Corp", false, "ABC", "Alpha Beta Corp"},
        {"  \"ABC\" , \"Alpha\" ,, ", false, "ABC", "Alpha"},
        {"ABC", false, "ABC", "ABC"},
        {",ABC", false, ",ABC", ",ABC"},
        {"ES,S&P 500,{Open,Close}", false, "ES", "S&P 500"},
        {"\"", false, "\"", "\""},
        {"", true, "", ""},
        {"   ", true, "", ""},
        {" , ", true, "", ""},
    };
    for (const Row& r : rows) {
        const auto e = TickerList::parseLine(QString::fromUtf8(r.line));
        EXPECT_EQ(e.blank, r.blank) << r.line;
        if (!r.blank) {
            EXPECT_EQ(e.Tick, QString::fromUtf8(r.tick)) << r.line;
            EXPECT_EQ(e.desc, QString::fromUtf8(r.desc)) << r.line;
        }
    }
}

QStringList combinations(const QString& tick)
{
    QStringList out;
    TickerList::forEachCombination(TickerList::parseCombination(tick), [&](const QString& t, const QString&) {
        out << t;
        return true;
    });
    return out;
}

TEST(TickerListLine, CombinationListings)
{
    EXPECT_EQ(combinations("ES{H|M}{4|5}"), (QStringList{"ESH4", "ESM4", "ESH5", "ESM5"}));
    EXPECT_EQ(combinations("X{A||B}Y"), (QStringList{"XAY", "XBY"}));
    EXPECT_EQ(combinations("X{}Y"), (QStringList{"XY"}));
    EXPECT_EQ(combinations("X{|A}Y"), (QStringList{"XY"}));
    EXPECT_EQ(combinations("A}B{C"), (QStringList{"{C"}));
    EXPECT_EQ(combinations("Q{A}{B"), (QStringList{"QA{B"}));
    // Eleven groups: the text after the tenth stays literal.
    EXPECT_EQ(combinations("{a}{b}{c}{d}{e}{f}{g}{h}{i}{j}{k}z"), (QStringList{"abcdefghij{k}z"}));
    // The futures key is piece 0 and the alternatives alone.
    QStringList keys;
    TickerList::forEachCombination(TickerList::parseCombination("C{Z}-X{1}Y"), [&](const QString&, const QString& k) {
        keys << k;
        return true;
    });
    EXPECT_EQ(keys, QStringList{"CZ1"});
}

TEST(TickerListLine, CategoryGuessing)
{
    struct Row {
        const char* text;
        int16_t code;
    } rows[] = {{"Stock Options", 3},    {"Index Options", 8},     {"indexes", 4},      {"Foreign Exchange", 12},
                {"exchange rates", 15},  {"money market funds", 7}, {"nymex", 0},       {"my nymex data", -1},
                {"future continuous", 17}, {"breadthalizer continuous", 4}, {"continuous", -1}, {"", -1},
                {"NYSE", 2},             {"cme index", 4},          {"User Defined candian stocks", 2}};
    for (const Row& r : rows)
        EXPECT_EQ(FileModule::DetermineCategory(QString::fromUtf8(r.text)), r.code) << r.text;
}

// ---- Delete mode -----------------------------------------------------------------------------

TEST_F(TickerSearchTest, DeleteYesRemovesLineAndUnmapsTicker)
{
    writeList("NASDAQ.LST", "ABC,Alpha Beta Corp\r\n\r\nXYZ,Other\r\n");
    useList("NASDAQ.LST");
    ASSERT_TRUE(mapped(2, "ABC"));
    boxes->answers = {ui::vbYes};

    EXPECT_TRUE(ObjectModule::SearchForTickerInLSTfiles("abc", "Alpha Beta Corp", 2, true));

    ASSERT_EQ(boxes->calls.size(), 1u);
    EXPECT_EQ(boxes->calls[0].prompt,
              QStringLiteral("Corvane Trader has found the ticker ABC in NASDAQ\r\rDo you want to delete this ticker?"));
    EXPECT_EQ(boxes->calls[0].buttons, ui::vbYesNo);
    EXPECT_EQ(boxes->calls[0].title, QStringLiteral("Corvane Trader"));
    // Blank lines are dropped from the rewritten list.
    EXPECT_EQ(readAll(folder + "NASDAQ.LST"), QByteArray("XYZ,Other\r\n"));
    EXPECT_FALSE(QFile::exists(folder + "NASDAQ.LST.copy"));
    EXPECT_FALSE(mapped(2, "ABC"));
    EXPECT_TRUE(mapped(2, "XYZ"));
    EXPECT_EQ(InstType::record(1).pathindex, -1);
}

TEST_F(TickerSearchTest, DeleteNoKeepsListAndAnswersFalse)
{
    const QByteArray text = "ABC,Alpha Beta Corp\r\nXYZ,Other\r\n";
    writeList("NASDAQ.LST", text);
    useList("NASDAQ.LST");
    boxes->answers = {ui::vbNo};
    EXPECT_FALSE(ObjectModule::SearchForTickerInLSTfiles("ABC", "", 2, true));
    EXPECT_EQ(readAll(folder + "NASDAQ.LST"), text);
    EXPECT_TRUE(mapped(2, "ABC"));
}

TEST_F(TickerSearchTest, TickerOnTwoLinesAsksTwiceAndOnlyEntryDeletesList)
{
    writeList("AMEX.LST", "ABC,One\r\nABC,Two\r\n");
    useList("AMEX.LST");
    boxes->answers = {ui::vbYes, ui::vbYes};
    EXPECT_TRUE(ObjectModule::SearchForTickerInLSTfiles("ABC", "", 2, true));
    EXPECT_EQ(boxes->calls.size(), 2u);
    EXPECT_FALSE(QFile::exists(folder + "AMEX.LST"));
    EXPECT_FALSE(QFile::exists(folder + "AMEX.LST.copy"));
    // The directory lost its last instrument and left the directory list.
    EXPECT_EQ(FileModule::directoryGlobals().DirPath.count(), 0);
}

TEST_F(TickerSearchTest, SkippedEntriesAreNeverMatchedAndKept)
{
    writeList("NYSE.LST", "BRK.A,Berkshire\r\nXYZ,Other\r\nXY,Rate 5%\r\n");
    writeList("CBOT.LST", "-ZC,Corn\r\nZC,Corn\r\n");
    useList("NYSE.LST");
    useList("CBOT.LST");
    boxes->answers = {ui::vbYes};
    EXPECT_TRUE(ObjectModule::SearchForTickerInLSTfiles("brk.a", "", 2, true));
    EXPECT_TRUE(boxes->calls.empty());
    boxes->answers = {ui::vbYes};
    EXPECT_TRUE(ObjectModule::SearchForTickerInLSTfiles("XYZ", "", 2, true));
    EXPECT_EQ(readAll(folder + "NYSE.LST"), QByteArray("BRK.A,Berkshire\r\nXY,Rate 5%\r\n"));
    boxes->answers = {};
    EXPECT_TRUE(ObjectModule::SearchForTickerInLSTfiles("-ZC", "", 0, true));
    EXPECT_EQ(boxes->calls.size(), 1u);
}

TEST_F(TickerSearchTest, CombinationListingAsksPerCombinationAndDropsWholeLine)
{
    writeList("NYMEX.LST", "ES{H|M}{4|5},S&P 500\r\nCL,Crude\r\n");
    useList("NYMEX.LST");
    boxes->answers = {ui::vbYes};
    EXPECT_TRUE(ObjectModule::SearchForTickerInLSTfiles("ESH5", "", 0, true));
    ASSERT_EQ(boxes->calls.size(), 1u);
    EXPECT_EQ(boxes->calls[0].prompt,
              QStringLiteral("Corvane Trader has found the ticker ESH5 in the ticker combination listing ES{H|M}{4|5} "
                             "in NYMEX\r\rDo you want to delete this ticker/ticker combination?"));
    EXPECT_EQ(readAll(folder + "NYMEX.LST"), QByteArray("CL,Crude\r\n"));
    EXPECT_FALSE(mapped(0, "ESH5"));
}

TEST_F(TickerSearchTest, DeleteModeNeverTouchesListsNotInUse)
{
    writeList("NASDAQ.LST", "ABC,Alpha\r\n");
    EXPECT_TRUE(ObjectModule::SearchForTickerInLSTfiles("ABC", "", 2, true));
    EXPECT_TRUE(boxes->calls.empty());
    EXPECT_EQ(readAll(folder + "NASDAQ.LST"), QByteArray("ABC,Alpha\r\n"));
}

// ---- Search mode -----------------------------------------------------------------------------

TEST_F(TickerSearchTest, SearchPrefersNameAndCategoryThenSizeThenListingOrder)
{
    writeList("AMEX.LST", "ABC,Alpha\r\n");                               // name and category
    writeList("NASDAQ.LST", "ABC,Other\r\nD,D\r\nE,E\r\n");               // larger, ticker only
    writeList("NYSE.LST", "Q,Q\r\n");                                     // no ticker
    EXPECT_TRUE(ObjectModule::SearchForTickerInLSTfiles("abc", "Alpha", 2, false));
    auto& d = FileModule::directoryGlobals();
    ASSERT_EQ(d.DirPath.count(), 1);
    EXPECT_EQ(d.DirPath.item(1), (folder + "AMEX.LST").toUpper());
    EXPECT_EQ(d.DirCategory.item(1), 2);
    EXPECT_EQ(d.DirFileType.item(1), 13);
    EXPECT_EQ(QORTEX1::globals().RealTimeServer_Markets, QStringLiteral(":AMEX: "));
    EXPECT_TRUE(mapped(2, "ABC"));
    EXPECT_TRUE(boxes->calls.empty());

    // AMEX is in use now: the next search takes the larger of the remaining lists.
    EXPECT_TRUE(ObjectModule::SearchForTickerInLSTfiles("ABC", "None", 2, false));
    EXPECT_EQ(d.DirPath.item(2), (folder + "NASDAQ.LST").toUpper());
    EXPECT_FALSE(ObjectModule::SearchForTickerInLSTfiles("ABC", "None", 2, false));
}

TEST_F(TickerSearchTest, SearchEqualSizesTakeTheEarlierListAndOldMarketsForm)
{
    writeList("AMEX.LST", "ABC,X\r\n");
    writeList("NASDAQ.LST", "ABC,Y\r\n");
    writeList("DOW30.LST", "ABC,Z\r\n");
    // Old blank-separated form: AMEX counts as in use while the text holds no colon.
    QORTEX1::globals().RealTimeServer_Markets = QStringLiteral("AMEX");
    EXPECT_TRUE(ObjectModule::SearchForTickerInLSTfiles("ABC", "", 2, false));
    EXPECT_EQ(FileModule::directoryGlobals().DirPath.item(1), (folder + "DOW30.LST").toUpper());
    EXPECT_EQ(QORTEX1::globals().RealTimeServer_Markets, QStringLiteral("AMEX:DOW30: "));
    // With a colon in the text the old form no longer counts: AMEX is searched again.
    EXPECT_TRUE(ObjectModule::SearchForTickerInLSTfiles("ABC", "", 2, false));
    EXPECT_EQ(FileModule::directoryGlobals().DirPath.item(2), (folder + "AMEX.LST").toUpper());
}

TEST_F(TickerSearchTest, ListNamedWithABlankIsPutIntoUseOnce)
{
    writeList("OTC .LST", "ABC,X\r\n");
    EXPECT_TRUE(ObjectModule::SearchForTickerInLSTfiles("ABC", "", 2, false));
    EXPECT_EQ(QORTEX1::globals().RealTimeServer_Markets, QStringLiteral(":OTC: "));
    EXPECT_FALSE(ObjectModule::SearchForTickerInLSTfiles("ABC", "", 2, false));
    EXPECT_EQ(FileModule::directoryGlobals().DirPath.count(), 1);
}

TEST_F(TickerSearchTest, NoServerFolderGivesNoList)
{
    QORTEX1::globals().RealTimeServer = 7;
    EXPECT_FALSE(ObjectModule::SearchForTickerInLSTfiles("ABC", "", 2, false));
    EXPECT_TRUE(ObjectModule::SearchForTickerInLSTfiles("ABC", "", 2, true));
}

// ---- In-use check ----------------------------------------------------------------------------

TEST_F(TickerSearchTest, RemoveTickerCheckFollowsChartUseAndMergedInstruments)
{
    writeList("NASDAQ.LST", "ABC,Alpha\r\nDEF,Delta\r\n");
    useList("NASDAQ.LST");
    EXPECT_TRUE(ObjectModule::RemoveTickerCheck("ABC"));

    auto node = std::make_shared<Node>();
    InstType::mergeobjcol(InstType::record(1)).add(node, "6");
    node->Graph_Count = 1;
    EXPECT_FALSE(ObjectModule::RemoveTickerCheck("ABC"));
    EXPECT_TRUE(ObjectModule::RemoveTickerCheck("abc")); // exact comparison
    node->Graph_Count = 0;
    EXPECT_TRUE(ObjectModule::RemoveTickerCheck("ABC"));

    // DEF was merged into ABC and has no node of its own: it is judged by ABC's nodes.
    InstType::record(2).mergedtoindex = 1;
    node->Dependency_Count = 1;
    EXPECT_FALSE(ObjectModule::RemoveTickerCheck("DEF"));
}

} // namespace
} // namespace corv::test
