// Data-source re-creation on chart open: catalogue look-ups by ticker, category and frequency,
// the questions to the user, data saved in the chart and placeholders.

#include "core/AppContext.h"
#include "core/helpers/Frequency.h"
#include "core/helpers/Globals.h"
#include "core/platform/Folders.h"
#include "core/rt/VArray.h"
#include "core/startup/StartupState.h"
#include "core/ui/MessageBox.h"
#include "data/CatalogueDirectories.h"
#include "data/DataSourcesForm.h"
#include "core/settings/DirectoryList.h"
#include "data/InstType.h"
#include "data/MergeObject.h"
#include "model/DateColumnObject.h"
#include "data/DataSourceRecreate.h"
#include "model/ObjectModule.h"
#include "model/OutputObject.h"
#include "model/ColumnObject.h"
#include "../support/TestSupport.h"

#include <QDir>
#include <QObject>

#include <gtest/gtest.h>

namespace corv::test {
namespace {

const QString T = QStringLiteral("Corvane Trader");
const QString CR = QStringLiteral("\r");

class TestChart : public QObject, public OpeningChart {
public:
    double chartFrequency() const override { return frequency; }
    bool chartAfterHoursFlag() const override { return false; }
    QString chartFileName() const override { return fileName; }
    double chartFirstDateLoaded() const override { return 40000; }
    std::vector<std::shared_ptr<Node>> chartFiles() const override { return files; }
    std::vector<std::shared_ptr<Node>> chartOtherInstrumentFiles() const override { return others; }

    double frequency = 6.0;
    QString fileName = QStringLiteral("chart.cht");
    std::vector<std::shared_ptr<Node>> files;
    std::vector<std::shared_ptr<Node>> others;
};

// A saved array: element 1 upwards.
rt::Variant savedArray(const std::vector<rt::Variant>& elements)
{
    rt::VArray a = rt::VArray::propertyArray(int32_t(elements.size()));
    for (size_t i = 0; i < elements.size(); ++i)
        a.item(int32_t(i + 1)) = elements[i];
    return rt::Variant::fromArray(std::move(a));
}
rt::Variant S(const QString& s) { return rt::Variant::fromString(s); }
rt::Variant I(int16_t v) { return rt::Variant::fromInteger(v); }
rt::Variant L(int32_t v) { return rt::Variant::fromLong(v); }
rt::Variant D(double v) { return rt::Variant::fromDouble(v); }
rt::Variant B(bool v) { return rt::Variant::fromBoolean(v); }

// A merged instrument, version 1.04, with one data file and the column "Close".
rt::Variant merged(const QString& ticker, int16_t cat, const QString& name, const QString& dir = "C:\\DATA",
                   const QString& file = "ibm.dat", bool dataSaved = false)
{
    std::vector<rt::Variant> e{L(-123456789), I(230), D(1.04), S(ticker), I(cat), S(name), L(1), S(dir),
                               S(file),      I(1),   L(1),     S("Close"), B(dataSaved)};
    if (dataSaved) {
        datacluster dc;
        dc.Setup(-1, 6.0, -1);
        dc.AddOutput("Close");
        dc.setNumberRows(2);
        dc.IndexColumn()->setRow(1, 40000);
        dc.IndexColumn()->setRow(2, 40001);
        e.push_back(dc.propertyarray());
    }
    return savedArray(e);
}

class DataSourceRecreateTest : public ::testing::Test {
protected:
    DataSourceRecreateTest() : boxes(ui::ScriptedMessageBox::install())
    {
        QORTEX1::startupGlobals().MSGBOXTITLE = T;
        QORTEX1::globals().CurrentChart = &chart;
        InstType::nodeFactory().make = [](int32_t index, double freq, bool, double) {
            auto m = std::make_shared<MergeObject>();
            m->Symbol = InstType::record(index).Symbol;
            m->name = InstType::record(index).description;
            m->instarrayindex = index;
            m->frequencies.push_back(freq);
            return m;
        };
        ObjectModule::makeFileHooks().MainformRefresh = [this] { ++repaints; };
    }

    int32_t addInstrument(const QString& ticker, int16_t cat, double minfrequency)
    {
        const int32_t i = InstType::zzz_getinfopackage("", ticker, ticker + " Inc", 1, 0, minfrequency, cat, false);
        InstType::typeinstcol(cat)->add(i, ticker);
        return i;
    }
    QStringList prompts() const { return boxes->prompts(); }
    std::shared_ptr<MergeObject> make(const rt::Variant& a, bool other = false)
    {
        return std::dynamic_pointer_cast<MergeObject>(ObjectModule::MakeFile2(a, other));
    }

    ScopedAppContext ctx;
    std::shared_ptr<ui::ScriptedMessageBox> boxes;
    TestChart chart;
    int repaints = 0;
};

QString requiresData(const QString& name, const QString& ticker, const QString& cat)
{
    return "The chart being opened requires data for " + name + " (" + ticker +
           ").  You must add at least one directory which contains this data to the directories which Corvane Trader "
           "recognizes as containing market data for the '" +
           cat +
           "' category.  If you do not add any directories or the data no longer exists, your chart will be missing "
           "data and any indicators or predictions that use this data will need to be changed." +
           CR + CR + "Would you like to add any data directories at this time?";
}

TEST_F(DataSourceRecreateTest, RejectedArraysShowTheirMessagesAndLaterSourcesBecomeEmptyPlaceholders)
{
    struct Row {
        rt::Variant a;
        const char* message;
    } rows[] = {
        {savedArray({L(1), I(230), D(1.04)}), "Error - Invalid array in makefile setup"},
        {S("not an array"), "Error - Invalid array in makefile setup"},
        {savedArray({L(-123456789), I(999), D(1.04)}), "Error - Invalid object (999 in makefile setup"},
        {savedArray({L(-123456789), I(230), D(1.05)}), "Error - Invalid version (1.05 in makefile setup"},
        {savedArray({L(-123456789), I(270), D(1.3)}), "Error - Invalid composite ticker version (1.3 in makefile setup"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.message);
        ObjectModule::globals().MakeFile_Abort_Flag = false;
        boxes->calls.clear();
        EXPECT_EQ(ObjectModule::MakeFile2(r.a, false), nullptr);
        ASSERT_EQ(boxes->calls.size(), 1u);
        EXPECT_EQ(boxes->calls[0].prompt, QString::fromUtf8(r.message));
        EXPECT_EQ(boxes->calls[0].buttons, ui::vbOKOnly);
        EXPECT_TRUE(ObjectModule::globals().MakeFile_Abort_Flag);
    }
    boxes->calls.clear();
    auto p = make(merged("IBM", 2, "IBM Corp"));
    ASSERT_TRUE(p);
    EXPECT_TRUE(p->NullFlag);
    EXPECT_EQ(p->Symbol, QString());
    EXPECT_TRUE(boxes->calls.empty());
}

TEST_F(DataSourceRecreateTest, FoundInItsCategoryGivesTheSharedCatalogueNode)
{
    addInstrument("IBM", 2, 6.0);
    auto a = make(merged("IBM", 2, "IBM Corp"));
    auto b = ObjectModule::MakeFile2(merged("IBM", 2, "IBM Corp"), false);
    ASSERT_TRUE(a);
    EXPECT_FALSE(a->NullFlag);
    EXPECT_EQ(a->Symbol, QStringLiteral("IBM"));
    EXPECT_EQ(std::shared_ptr<Node>(a), b);
    EXPECT_TRUE(boxes->calls.empty());

    // A data file (class 140, version 1.02) is found the same way.
    auto f = make(savedArray({L(-123456789), I(140), D(1.02), S("IBM"), I(2), S("IBM Corp"), S("C:\\DATA"),
                              S("ibm.dat"), I(1)}));
    EXPECT_EQ(std::shared_ptr<Node>(f), b);
}

TEST_F(DataSourceRecreateTest, CoarserDataIsAcceptedOnlyForRangeBarsOrNamedInstruments)
{
    addInstrument("IBM", 2, 5.0); // weekly data only
    // A reference that names the instrument takes it at the instrument's finest frequency.
    auto other = make(merged("IBM", 2, "IBM Corp"), true);
    ASSERT_TRUE(other);
    EXPECT_FALSE(other->NullFlag);
    EXPECT_EQ(other->frequencies.front(), 5.0);

    // A range-bar chart accepts it.
    chart.frequency = QORTEX1::FrequencyNew_Create(QORTEX1::kFreqRange, 0.5);
    EXPECT_FALSE(make(merged("IBM", 2, "IBM Corp"))->NullFlag);

    // A daily chart asks for more data; No gives a placeholder that keeps the description.
    chart.frequency = 6.0;
    boxes->answers = {ui::vbNo};
    auto p = make(merged("IBM", 2, "IBM Corp"));
    ASSERT_EQ(boxes->calls.size(), 1u);
    EXPECT_EQ(boxes->calls[0].prompt,
              "The chart being opened requires additional data for IBM Corp (IBM).  The IBM data already mapped is too "
              "high a periodicity to be used in the Daily Chart being opened." +
                  CR + CR +
                  "You must add at least one directory which contains the required data to the directories which "
                  "Corvane Trader recognizes as containing market data for the 'Stocks' category.  If you do not add "
                  "any directories or the data no longer exists, your chart will be missing data and any indicators "
                  "or predictions that use this data will need to be changed." +
                  CR + CR + "Would you like to add any data directories at this time?");
    EXPECT_EQ(boxes->calls[0].buttons, ui::vbYesNoCancel | ui::vbQuestion);
    EXPECT_EQ(boxes->calls[0].title, T);
    EXPECT_TRUE(p->NullFlag);
    EXPECT_EQ(p->Symbol, QStringLiteral("IBM"));
    EXPECT_EQ(p->name, QStringLiteral("IBM Corp"));
    ASSERT_EQ(p->filenames.size(), 1u);
    EXPECT_EQ(p->filenames[0], QStringLiteral("ibm.dat"));
    EXPECT_EQ(p->data()->OutputColumn(rt::Variant::fromLong(1))->name, QStringLiteral("Close"));
    EXPECT_FALSE(ObjectModule::globals().MakeFile_Abort_Flag);
}

TEST_F(DataSourceRecreateTest, OtherCategoriesAreTriedInRisingOrderWithoutQuestion)
{
    addInstrument("XYZ", 9, 6.0);
    addInstrument("XYZ", 7, 6.0);
    auto p = make(merged("XYZ", 2, "XYZ Fund"));
    ASSERT_TRUE(p);
    EXPECT_EQ(p->instarrayindex, 2); // category 7 comes before 9
    EXPECT_TRUE(boxes->calls.empty());

    // A synthetic instrument's leg (category -2) is taken from the first category holding it.
    auto leg = make(savedArray({L(-123456789), I(270), D(1.2), S("XYZ"), S("XYZ"), I(-2)}));
    EXPECT_EQ(leg->instarrayindex, 2);
}

TEST_F(DataSourceRecreateTest, DataSavedInTheChartIsAskedOnceAndGivesUniqueTickers)
{
    boxes->answers = {ui::vbYes};
    auto first = make(merged("T", 2, "Tee", "C:\\DATA", "t.dat", true));
    auto second = make(merged("T", 2, "Tee", "C:\\DATA", "t.dat", true));
    ASSERT_EQ(boxes->calls.size(), 1u);
    EXPECT_EQ(boxes->calls[0].prompt,
              "The chart being opened has data saved in it." + CR + CR +
                  "Using the data saved in the chart allows you to view the chart/data in the exact same state as "
                  "when it was saved.  However, no other data sources (files, data feeds, etc.) are utilized when "
                  "using the saved data and therefore no realtime updates or other such data changes will occur." +
                  CR + CR + "Do you want to use the data saved in the chart?");
    EXPECT_EQ(boxes->calls[0].buttons, ui::vbYesNoCancel | ui::vbExclamation);
    EXPECT_EQ(first->Symbol, QStringLiteral("T (data saved)"));
    EXPECT_EQ(first->name, QStringLiteral("Tee (data saved)"));
    EXPECT_EQ(second->Symbol, QStringLiteral("T (data saved #2)"));
    EXPECT_EQ(first->SaveDataValues, -1);
    EXPECT_GT(first->instarrayindex, 0);

    // A source saved without data is pointed at the placeholder of its ticker.
    chart.files = {first};
    auto third = ObjectModule::MakeFile2(merged("T", 2, "Tee"), false);
    EXPECT_EQ(third, std::shared_ptr<Node>(first));
    EXPECT_EQ(boxes->calls.size(), 1u);

    // One that matches none is told so and looked up normally.
    boxes->answers = {ui::vbOK, ui::vbNo};
    auto fourth = make(merged("Q", 2, "Queue"));
    EXPECT_EQ(prompts().at(1), QStringLiteral("Data Saved unable to restore properly error"));
    EXPECT_EQ(prompts().at(2), requiresData("Queue", "Q", "Stocks"));
    EXPECT_TRUE(fourth->NullFlag);
}

TEST_F(DataSourceRecreateTest, LastReferenceOntoAPlaceholderWithSavedDataLeavesTheCatalogueCache)
{
    InstType::installCacheRelease();
    boxes->answers = {ui::vbYes};
    std::weak_ptr<MergeObject> weak;
    int32_t index = 0;
    {
        auto p = make(merged("T", 2, "Tee", "C:\\DATA", "t.dat", true));
        weak = p;
        index = p->instarrayindex;
        ASSERT_GT(index, 0);
        EXPECT_FALSE(InstType::IsEmptyInstFileObj(index));
        auto r = std::make_shared<OutputObject>();
        r->Setup(p, p->data()->OutputColumn(rt::Variant::fromLong(1)), p->data()->IndexColumn(), int16_t(-1),
                 int16_t(0));
    }
    EXPECT_TRUE(InstType::IsEmptyInstFileObj(index));
    EXPECT_TRUE(weak.expired());
}

TEST_F(DataSourceRecreateTest, ExampleChartsAndCancelOfTheDataSavedQuestion)
{
    ObjectModule::makeFileHooks().IsExampleChart = [](const QString& f) { return f == "chart.cht" ? 12 : 0; };
    auto p = make(merged("T", 2, "Tee", "C:\\DATA", "t.dat", true));
    EXPECT_TRUE(boxes->calls.empty());
    EXPECT_EQ(p->Symbol, QStringLiteral("T (data saved)"));

    ObjectModule::makeFileHooks().IsExampleChart = {};
    ObjectModule::globals().MakeFile_DataSavedAsk_Flag = false;
    boxes->answers = {ui::vbCancel};
    auto c = make(merged("U", 2, "You", "C:\\DATA", "u.dat", true));
    EXPECT_TRUE(ObjectModule::globals().MakeFile_Abort_Flag);
    EXPECT_EQ(c->Symbol, QStringLiteral("U"));
    EXPECT_EQ(c->SaveDataValues, -1); // a placeholder always keeps its values, but holds no saved data
    EXPECT_EQ(c->instarrayindex, 0);
    EXPECT_EQ(repaints, 1);
}

TEST_F(DataSourceRecreateTest, SavedDirectoriesAreOfferedOnceAndMappedDirectoriesRebuildTheCatalogue)
{
    const QString dir = ctx.root() + "/MyData";
    QDir().mkpath(dir);
    ASSERT_TRUE(writeAll(dir + "/ibm.dat", "x"));
    auto& d = FileModule::directoryGlobals();
    // The same directory mapped for another file type still counts as unmapped.
    d.DirPath.add(dir);
    d.DirCategory.add(2);
    d.DirFileType.add(4);
    d.DirInst.add(std::make_shared<rt::Collection>());
    FileModule::directoryScanner().scan = [](const QString&, int16_t pos, int16_t cat, int16_t) {
        auto list = std::make_shared<rt::Collection>();
        list->add(rt::Variant::fromLong(InstType::zzz_getinfopackage("", "IBM", "IBM Corp", pos, 0, 6.0, cat, false)));
        return list;
    };
    boxes->answers = {ui::vbYes};
    auto p = make(merged("IBM", 2, "IBM Corp", dir, "ibm.dat"));
    ASSERT_EQ(boxes->calls.size(), 1u);
    EXPECT_EQ(boxes->calls[0].prompt,
              "The chart being opened requires one or more data files from the directory '" + dir.toLower() +
                  "'.  This directory is not currently mapped to any category." + CR + CR +
                  "Would you like this directory mapped to the Stocks category?");
    EXPECT_EQ(boxes->calls[0].buttons, ui::vbYesNoCancel | ui::vbExclamation);
    EXPECT_FALSE(p->NullFlag);
    EXPECT_EQ(d.DirPath.count(), 2);
    EXPECT_EQ(d.DirFileType.item(2), 1);
    EXPECT_EQ(repaints, 1);
}

TEST_F(DataSourceRecreateTest, NoToASavedDirectoryGoesOnWithTheNextFile)
{
    const QString one = ctx.root() + "/One";
    const QString two = ctx.root() + "/Two";
    QDir().mkpath(one);
    QDir().mkpath(two);
    ASSERT_TRUE(writeAll(one + "/a.dat", "x"));
    ASSERT_TRUE(writeAll(two + "/b.dat", "x"));
    std::vector<rt::Variant> e{L(-123456789), I(230), D(1.03), S("AB"), I(2), S("Ab"), L(2),
                               S(one),        S("a.dat"), I(1), S(two), S("b.dat"), I(1), L(0)};
    boxes->answers = {ui::vbNo, ui::vbNo, ui::vbNo};
    make(savedArray(e));
    ASSERT_EQ(boxes->calls.size(), 3u);
    EXPECT_TRUE(boxes->calls[0].prompt.contains("'" + one.toLower() + "'"));
    EXPECT_TRUE(boxes->calls[1].prompt.contains("'" + two.toLower() + "'"));
    EXPECT_EQ(boxes->calls[2].prompt, requiresData("Ab", "AB", "Stocks"));
    EXPECT_EQ(FileModule::directoryGlobals().DirPath.count(), 0);
}

TEST_F(DataSourceRecreateTest, CategoryDirectoryNoStopsAndCancelAbandons)
{
    const QString catDir = FileModule::DetermineCategoryPath(2);
    QDir().mkpath(catDir);
    ASSERT_TRUE(writeAll(catDir + "/a.dat", "x"));
    ASSERT_TRUE(writeAll(catDir + "/b.dat", "x"));
    std::vector<rt::Variant> e{L(-123456789), I(230), D(1.03), S("AB"), I(2), S("Ab"), L(2),
                               S("C:\\GONE"), S("a.dat"), I(1), S("C:\\GONE2"), S("b.dat"), I(4), L(0)};
    boxes->answers = {ui::vbNo, ui::vbNo};
    auto p = make(savedArray(e));
    ASSERT_EQ(boxes->calls.size(), 2u);
    EXPECT_EQ(boxes->calls[0].prompt,
              "The chart being opened could not find the original data files for Ab (AB)  However, data for AB was "
              "found in the directory '" +
                  catDir.toLower() + "'." + CR + CR +
                  "Would you like this directory to be added to the list of directories that Corvane Trader "
                  "recognizes as containing market data?");
    EXPECT_EQ(boxes->calls[1].prompt, requiresData("Ab", "AB", "Stocks"));
    EXPECT_TRUE(p->NullFlag);

    // Within the same open the directory is not offered again; Cancel on the last question abandons.
    boxes->calls.clear();
    boxes->answers = {ui::vbCancel};
    ObjectModule::globals().FileMapMsgNoCancelButtonFlag = false;
    make(savedArray(e));
    ASSERT_EQ(boxes->calls.size(), 1u);
    EXPECT_TRUE(ObjectModule::globals().MakeFile_Abort_Flag);
}

TEST_F(DataSourceRecreateTest, FrequencyChangeOffersYesAndNoAndYesShowsTheDataSourcesDialog)
{
    ObjectModule::globals().FileMapMsgNoCancelButtonFlag = true;
    int shown = 0;
    DataSourcesForm::globals().showModal = [&] {
        ++shown;
        EXPECT_EQ(DataSourcesForm::globals().HiddenTabs, 4);
        addInstrument("NEW", 2, 6.0);
    };
    boxes->answers = {ui::vbYes};
    auto p = make(merged("NEW", 2, "New Co"));
    EXPECT_EQ(shown, 1);
    ASSERT_EQ(boxes->calls.size(), 1u);
    EXPECT_EQ(boxes->calls[0].buttons, ui::vbYesNo | ui::vbQuestion);
    EXPECT_FALSE(p->NullFlag);
}

TEST_F(DataSourceRecreateTest, TemplateOpenMakesTildePlaceholders)
{
    auto& g = ObjectModule::globals();
    g.MakeFile_ForceNull_Flag = true;
    addInstrument("IBM", 2, 6.0);
    auto page = make(merged("IBM", 2, "IBM Corp"));
    EXPECT_EQ(page->Symbol, QStringLiteral("~"));
    EXPECT_EQ(g.MakeFile_ForceNull_Flag_Ticker, QStringLiteral("IBM"));
    // An other-instrument reference keeps its ticker; one saved as "~" takes the page's ticker.
    EXPECT_EQ(make(merged("MSFT", 2, "Microsoft"), true)->Symbol, QStringLiteral("MSFT"));
    EXPECT_EQ(make(merged("~", 2, "Page"), true)->Symbol, QStringLiteral("IBM"));
    EXPECT_TRUE(boxes->calls.empty());
}

TEST_F(DataSourceRecreateTest, TradeStationSetupEndsTheOpenWithTheMissingFiles)
{
    QORTEX1::startupGlobals().TradeStationExport = true;
    make(merged("IBM", 2, "IBM Corp", "C:\\DATA", "IBM.DAT"));
    ASSERT_EQ(boxes->calls.size(), 1u);
    EXPECT_EQ(boxes->calls[0].prompt,
              QStringLiteral("Corvane Trader could not find the data file 'c:\\data\\ibm.dat' necessary to load the "
                             "specified chart.  To change the data file used by this chart, remap the proper data "
                             "directory, reload the chart in Corvane Trader, and resave it to disk."));
    EXPECT_EQ(boxes->calls[0].title, QString());
    EXPECT_TRUE(ObjectModule::globals().MakeFile_Abort_Flag);
}

TEST_F(DataSourceRecreateTest, RealTimeListsAndCustomTickers)
{
    auto& q = QORTEX1::globals();
    q.RealTimeServer = 2;
    const QString folder = platform::Folders::AppPath() + "/Servers/QuoteCom/";
    QDir().mkpath(folder);
    ASSERT_TRUE(writeAll(folder + "NASDAQ.LST", "MSFT,Microsoft\r\n"));
    // The ticker is in a list not in use: the list is put into use and the ticker found.
    auto m = make(merged("MSFT", 2, "Microsoft"));
    EXPECT_FALSE(m->NullFlag);
    EXPECT_TRUE(boxes->calls.empty());
    EXPECT_EQ(q.RealTimeServer_Markets, QStringLiteral(":NASDAQ: "));

    // In no list: the user adds it to a custom category list.
    boxes->answers = {ui::vbYes};
    auto c = make(merged("ZZZ", 2, "Zed"));
    ASSERT_GE(boxes->calls.size(), 1u);
    EXPECT_EQ(boxes->calls[0].prompt,
              "Corvane Trader was unable to find Zed (ZZZ) in any of the unmapped realtime server categories." + CR +
                  CR + "Would you like to add this ticker to a custom realtime server category?");
    EXPECT_EQ(boxes->calls[0].buttons, ui::vbYesNo);
    EXPECT_FALSE(c->NullFlag);
    EXPECT_EQ(readAll(folder + "USER DEFINED STOCKS.LST"), QByteArray("ZZZ,Zed\r\n"));
}

TEST_F(DataSourceRecreateTest, AListFoundOnceIsNotSearchedAgain)
{
    auto& q = QORTEX1::globals();
    q.RealTimeServer = 2;
    const QString folder = platform::Folders::AppPath() + "/Servers/QuoteCom/";
    QDir().mkpath(folder);
    // The list's name has a blank before its extension, and its instruments fall in a category
    // other than the saved one: the list is put into use, the look-up still fails, and the open
    // goes on to its questions instead of searching the same list again.
    ASSERT_TRUE(writeAll(folder + "OTC .LST", "MSFT,Microsoft\r\n"));
    const rt::Variant a = savedArray({L(-123456789), I(230), D(1.01), S("MSFT"), I(9), S("Microsoft"), L(1),
                                      S("C:\\DATA"), S("msft.dat"), I(1)});
    boxes->answers = {ui::vbNo, ui::vbNo};
    auto m = make(a);
    ASSERT_TRUE(m);
    EXPECT_TRUE(m->NullFlag);
    EXPECT_EQ(q.RealTimeServer_Markets, QStringLiteral(":OTC: "));
    EXPECT_EQ(FileModule::directoryGlobals().DirPath.count(), 1);
    EXPECT_EQ(boxes->calls.size(), 2u);
}

} // namespace
} // namespace corv::test

namespace corv::test {
namespace {

// Answers No to every question and OK to every message, so that no retry loop runs.
class AlwaysNo : public ui::MessageBoxService {
public:
    int msgBox(const QString&, int buttons, const QString&) override
    {
        ++calls;
        const int kind = buttons & 7;
        return kind == ui::vbYesNo || kind == ui::vbYesNoCancel ? ui::vbNo : ui::vbOK;
    }
    int calls = 0;
};

TEST(DataSourceRecreateMutation, DamagedSavedFormsAreRestoredOrRefusedNeverCrash)
{
    ScopedAppContext ctx;
    QORTEX1::startupGlobals().MSGBOXTITLE = T;
    auto box = std::make_shared<AlwaysNo>();
    AppContext::current().setService<ui::MessageBoxService>(box);
    InstType::nodeFactory().make = [](int32_t, double, bool, double) { return std::make_shared<MergeObject>(); };
    const int32_t i = InstType::zzz_getinfopackage("", "IBM", "IBM Corp", 1, 0, 6.0, 2, false);
    InstType::typeinstcol(2)->add(i, "IBM");

    const std::vector<rt::Variant> bases{
        merged("IBM", 2, "IBM Corp", "C:\\DATA", "ibm.dat", true),
        merged("IBM", 2, "IBM Corp"),
        savedArray({L(-123456789), I(140), D(1.02), S("IBM"), I(2), S("IBM Corp"), S("C:\\DATA"), S("ibm.dat"), I(1)}),
        savedArray({L(-123456789), I(270), D(1.1), S("IBM"), S("IBM"), I(2), merged("X", 2, "X")}),
    };
    const std::vector<rt::Variant> junk{rt::Variant(),          S(""),        S("~"),       L(-1),
                                        L(2147483647),          I(-32768),    D(1e300),     D(-0.5),
                                        B(true),                rt::Variant::null(),        savedArray({L(1)}),
                                        rt::Variant::fromObject(std::make_shared<MergeObject>())};
    uint32_t seed = 12345;
    auto next = [&seed](uint32_t n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % n;
    };
    int restored = 0;
    int refused = 0;
    for (int k = 0; k < 3000; ++k) {
        rt::Variant a = bases[next(uint32_t(bases.size()))];
        rt::VArray& arr = a.arrayMut();
        const int changes = 1 + int(next(3));
        for (int c = 0; c < changes; ++c) {
            const int32_t at = 1 + int32_t(next(uint32_t(arr.ubound())));
            arr.item(at) = junk[next(uint32_t(junk.size()))];
        }
        if (next(4) == 0)
            arr.redimPreserve({{0, int32_t(next(uint32_t(arr.ubound() + 1)))}});
        auto& g = ObjectModule::globals();
        g.MakeFile_Abort_Flag = false;
        g.MakeFile_DataSavedAsk_Flag = false;
        try {
            if (ObjectModule::MakeFile2(a, next(2) == 0))
                ++restored;
            else
                ++refused;
        } catch (const err::RuntimeError&) {
            ++refused;
        }
    }
    EXPECT_EQ(restored + refused, 3000);
    EXPECT_GT(restored, 0);
    EXPECT_GT(refused, 0);
}

} // namespace
} // namespace corv::test
