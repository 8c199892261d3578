// The chart's property array and its file framing: the element table, the golden bytes of every
// chart file's head, the round trip of save and open, and the reader's versions and refusals.

#include "ChartFileTestSupport.h"

#include "chart/ChartFile.h"
#include "chart/ChartOpenState.h"
#include "core/settings/OrderSettings.h"
#include "core/startup/ProgramVersion.h"
#include "data/DataFileLinks.h"
#include "data/FileObject.h"
#include "model/ObjectModule.h"

#include <QBuffer>

using namespace corv;
using namespace corv::test;
using rt::Variant;

namespace {

class ChartFileTest : public ChartDocumentTest {};

TEST_F(ChartFileTest, EmptyChartArrayHasTheFixedElementsInTableOrder)
{
    Graph_Window g;
    g.GraphName = "Demo.cht";
    g.frequency = 6;
    g.FirstDateLoaded = 36526;
    g.LastDateLoaded = 43831;
    fileObjectServices().UserTimeZoneDiff = 1.0 / 24;
    OrderModule::settingsGlobals().IntegratedTradingFlag = true;
    const rt::VArray p = propsOf(g);
    ASSERT_EQ(p.lbound(), 0);
    ASSERT_EQ(p.ubound(), 48);
    EXPECT_TRUE(p.item(0).isEmpty());
    const appMod::ProgramVersion v = appMod::programVersion();
    const QString revision = v.major == 5 && v.minor == 0 ? "60" : QString::number(v.revision);
    const std::vector<std::pair<int, Variant>> expected = {
        {1, Variant::fromLong(-123456789)}, {2, Variant::fromInteger(50)}, {3, Variant::fromDouble(1.8)},
        {4, Variant::fromString(QString::number(v.major))}, {5, Variant::fromString(QString::number(v.minor))},
        {6, Variant::fromString(revision)}, {7, Variant::fromInteger(0)}, {8, Variant::fromString("Demo.cht")},
        {9, Variant::fromInteger(1)}, {10, Variant::fromDouble(6)}, {11, Variant::fromBoolean(false)},
        {12, Variant::fromLong(0xFFFFFF)}, {13, Variant::fromLong(0)}, {14, Variant::fromLong(11776947)},
        {17, Variant::fromBoolean(false)}, {19, Variant::fromInteger(46)}, {20, Variant::fromLong(0)},
        {21, Variant::fromLong(0)}, {22, Variant::fromLong(0)}, {23, Variant::fromLong(0)}, {24, Variant::fromLong(0)},
        {25, Variant::fromLong(0)}, {26, Variant::fromInteger(0)}, {27, Variant::fromInteger(0)}, {28, Variant::fromLong(0)},
        {29, Variant::fromInteger(0)}, {30, Variant::fromInteger(0)}, {33, Variant::fromDouble(36526)},
        {34, Variant::fromDouble(43831)}, {35, Variant::fromInteger(0)}, {36, Variant::fromInteger(0)},
        {37, Variant::fromLong(0)}, {38, Variant::fromInteger(-1)}, {39, Variant::fromInteger(0)},
        {42, Variant::fromSingle(0.33f)}, {43, Variant::fromSingle(0.25f)}, {44, Variant::fromSingle(0.25f)},
        {45, Variant::fromLong(0)}, {46, Variant::fromLong(0)}, {47, Variant::fromDouble(1.0 / 24)},
        {48, Variant::fromBoolean(true)}};
    for (const auto& [index, value] : expected) {
        SCOPED_TRACE(index);
        EXPECT_EQ(p.item(index), value);
    }
}

TEST_F(ChartFileTest, TemplateIndexCountsEveryListEntryBeforeIt)
{
    auto g = richChart();
    const rt::VArray p = propsOf(*g);
    // 46 + 2 clusters + 2 data sources + 2 InputSubGraphs + 2 series + 2 zooms + 2 subgraphs + 1 drawing.
    EXPECT_EQ(p.item(19), Variant::fromInteger(59));
    EXPECT_EQ(p.item(59), Variant::fromLong(0));
    EXPECT_EQ(p.ubound(), 48 + 2 + 2 + 2 + 2 + 2 + 2 + 1);
    // Each data source was written as the input of its page's cluster: the list holds positions.
    EXPECT_EQ(p.item(24), Variant::fromLong(2));
    for (int32_t k : {25, 26}) {
        SCOPED_TRACE(k);
        EXPECT_TRUE(p.item(k).isNumeric());
        EXPECT_GT(p.item(k).toLong(), 0);
    }
}

TEST_F(ChartFileTest, RebuildPreparesTheInProgressBarsOnceEveryPageIsListed)
{
    struct Counting : Graph_Window {
        std::vector<int32_t> pagesSeen;
        void zzz_PreSetup_DynamicBars() override { pagesSeen.push_back(Files.count()); }
    };
    auto g = richChart();
    Counting b;
    b.Setpropertyarray(propsOf(*g));
    ASSERT_FALSE(ObjectModule::globals().MakeFile_Abort_Flag);
    EXPECT_EQ(b.pagesSeen, std::vector<int32_t>{2});
}

TEST_F(ChartFileTest, OpenedChartListensToItsPagesDataSources)
{
    auto a = richChart();
    QString file = path("listened.cht");
    ASSERT_TRUE(a->FileSave(file, false));
    a.reset();
    Graph_Window b;
    ASSERT_TRUE(b.FileOpen(file, QString(), false, true));
    ASSERT_EQ(b.Files.count(), 2);
    for (const auto& f : b.Files) {
        auto* source = dynamic_cast<FileObject*>(f.get());
        ASSERT_TRUE(source);
        EXPECT_EQ(GraphLinkCount(*source, b.uniqueid), 1);
        EXPECT_EQ(source->GraphLinks.item(1).data(), b.graphLinkObject());
    }
}

TEST_F(ChartFileTest, EveryChartFileStartsWithTheCountAndTheMarkerClassAndVersion)
{
    Graph_Window g;
    QString file = path("head.cht");
    ASSERT_TRUE(g.FileSave(file, false));
    const QByteArray bytes = readAll(file);
    const QByteArray head = QByteArray::fromHex("30000000" "0300EB32A4F8" "02003200" "0500CDCCCCCCCCCCFC3F");
    EXPECT_EQ(bytes.left(head.size()).toHex(' '), head.toHex(' '));
    EXPECT_EQ(bytes, ChartFile::encode(propsOf(g)));
}

TEST_F(ChartFileTest, SavedAndOpenedChartYieldsTheSameElementsAndBytes)
{
    auto a = richChart();
    QString first = path("first.cht");
    ASSERT_TRUE(a->FileSave(first, false));

    const QByteArray written = readAll(first);

    Graph_Window b;
    ASSERT_TRUE(b.FileOpen(first, QString(), false, true));
    EXPECT_TRUE(box->calls.empty()) << box->prompts().join("\n").toStdString();
    EXPECT_EQ(b.GraphName, "first.cht");
    EXPECT_EQ(b.GraphFileName, first);
    EXPECT_FALSE(b.ChangesMade);
    expectSameElements(propsOf(b), propsOf(*a));
    QString own;
    ASSERT_TRUE(b.FileSave(own, false));
    EXPECT_EQ(own, first);
    const QByteArray again = readAll(first);
    EXPECT_EQ(again.toHex(), written.toHex());
}

TEST_F(ChartFileTest, ViewProportionsAndTypeCodeTravelThroughTheArray)
{
    Graph_Window a;
    rt::VArray p = propsOf(a);
    p.item(9) = Variant::fromInteger(7);            // GraphKind
    p.item(42) = Variant::fromSingle(0.5f);         // SnapShotFraction
    p.item(26) = Variant::fromInteger(4);           // SubgraphCount
    p.item(23) = Variant::fromLong(0);              // datanumber: a chart without pages shows none
    Graph_Window b;
    b.Setpropertyarray(p);
    ASSERT_FALSE(ObjectModule::globals().MakeFile_Abort_Flag);
    expectSameElements(propsOf(b), p);
}

TEST_F(ChartFileTest, FramingReaderRefusesCountsNoChartCanHave)
{
    struct Row {
        const char* name;
        QByteArray bytes;
        long error;
    };
    const Row rows[] = {
        {"negative count", QByteArray::fromHex("ffffffff"), 458},
        {"count above 32767", QByteArray::fromHex("00800000") + QByteArray(70000, '\0'), 6},
        {"count past the end", QByteArray::fromHex("05000000" "0000"), 62},
        {"short count", QByteArray::fromHex("0500"), 62},
        {"text past the end", QByteArray::fromHex("01000000" "0800" "0a00" "4142"), 62},
        {"unknown type word", QByteArray::fromHex("01000000" "0e00"), 458},
        {"array count past the end", QByteArray::fromHex("01000000" "0c20" "0100" "ffffff7f" "00000000"), 62},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(errorOf([&] { ChartFile::decode(row.bytes); }), row.error);
    }
    EXPECT_EQ(ChartFile::decode(QByteArray::fromHex("00000000")).ubound(), 0);
}

// ---- The reader's versions -------------------------------------------------------------------

// A chart array of a given class version, element by element as that version lays it out.
rt::VArray versionArray(double version, int32_t datanumber = 1, int32_t files = 0)
{
    std::vector<Variant> e = {Variant::fromLong(-123456789), Variant::fromInteger(50),
                              version == 1 ? Variant::fromInteger(1) : Variant::fromDouble(version)};
    auto add = [&](const Variant& v) { e.push_back(v); };
    if (version >= 1.7)
        for (const char* t : {"5", "9", "23"})
            add(Variant::fromString(t));
    add(Variant::fromInteger(4));             // Category
    add(Variant::fromString("Old.cht"));      // GraphName
    add(Variant::fromInteger(1));             // GraphKind
    add(Variant::fromDouble(6));              // frequency
    if (version >= 1.09)
        add(Variant::fromBoolean(true));
    add(Variant::fromLong(0x111111));         // background
    add(Variant::fromLong(0x222222));         // axes
    if (version >= 1.1) {
        add(Variant::fromLong(0x333333));
        if (version >= 1.2) {
            add(Variant::fromLong(0x444444));
            add(Variant::fromLong(0x555555));
        }
        add(Variant::fromBoolean(true));
        add(Variant::fromBoolean(false));
    }
    size_t templateSlot = 0;
    if (version >= 1.07) {
        templateSlot = e.size();
        add(Variant());
    }
    add(Variant::fromLong(0)); // clusters
    if (version >= 1.08)
        add(Variant::fromLong(0));
    add(Variant::fromLong(files));
    for (int32_t f = 1; f <= files; ++f)
        add(Variant::fromLong(f));
    add(Variant::fromLong(datanumber));
    add(Variant::fromLong(0)); // InputSubGraphs
    add(Variant::fromLong(0)); // series
    add(Variant::fromInteger(3));
    add(Variant::fromInteger(2));
    if (version >= 1.01)
        add(Variant::fromLong(0));
    if (version >= 1.03) {
        for (int k = 0; k < 2; ++k)
            add(Variant::fromInteger(0));
        add(Variant::fromInteger(-1));
        add(Variant::fromInteger(0));
        add(Variant::fromDouble(40000));
        add(Variant::fromDouble(41000));
        add(Variant::fromInteger(0));
        add(Variant::fromInteger(0));
    }
    if (version >= 1.04)
        add(Variant::fromLong(0));
    if (version >= 1.06) {
        for (int16_t f : {0, -1, 0, 0})
            add(Variant::fromInteger(f));
        for (float p : {0.4f, 0.3f, 0.2f})
            add(Variant::fromSingle(p));
    }
    if (version >= 1.3)
        add(Variant::fromLong(0));
    if (version >= 1.07) {
        e[templateSlot] = Variant::fromInteger(int16_t(e.size() + 1));
        add(Variant::fromLong(0));
    }
    if (version >= 1.4)
        add(Variant::fromDouble(0.5));
    if (version >= 1.5)
        add(Variant::fromBoolean(false));
    rt::VArray a = rt::VArray::propertyArray(int32_t(e.size()));
    for (size_t i = 0; i < e.size(); ++i)
        a.item(int32_t(i) + 1) = e[i];
    return a;
}

TEST_F(ChartFileTest, EveryAcceptedVersionIsReadWithTheDefaultsOfItsTime)
{
    struct Row {
        const char* name;
        double version;
        int32_t grid, price, volume;
        int16_t firstFlag;
        double first, last;
    };
    const Row rows[] = {
        {"1.0", 1, 11776947, 0, 0, 0, 32143, 43831},
        {"1.02", 1.02, 11776947, 0, 0, 0, 32143, 43831},
        {"1.03", 1.03, 11776947, 0, 0, -1, 40000, 41000},
        {"1.1", 1.1, 0x333333, 0x222222, 0x222222, -1, 40000, 41000},
        {"1.6", 1.6, 0x333333, 0x444444, 0x555555, -1, 40000, 41000},
        {"1.8", 1.8, 0x333333, 0x444444, 0x555555, -1, 40000, 41000},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ObjectModule::globals().MakeFile_Abort_Flag = false;
        Graph_Window g;
        g.Setpropertyarray(versionArray(row.version));
        EXPECT_FALSE(ObjectModule::globals().MakeFile_Abort_Flag);
        EXPECT_TRUE(box->calls.empty());
        EXPECT_EQ(g.Category, 4);
        EXPECT_EQ(g.GraphName, "Old.cht");
        EXPECT_EQ(g.background_color, 0x111111);
        EXPECT_EQ(g.grid_color, row.grid);
        EXPECT_EQ(g.price_color, row.price);
        EXPECT_EQ(g.volume_color, row.volume);
        EXPECT_EQ(g.FirstDateLoadedFlag, row.firstFlag);
        EXPECT_EQ(g.FirstDateLoaded, row.first);
        EXPECT_EQ(g.LastDateLoaded, row.last);
        EXPECT_EQ(g.AfterHoursFlag, row.version >= 1.09 ? -1 : 0);
        EXPECT_EQ(g.SnapShotFlag, row.version >= 1.06 ? -1 : 0);
        EXPECT_FALSE(ObjectModule::globals().OpeningFile);
    }
}

TEST_F(ChartFileTest, EachOfTheEighteenVersionsIsAccepted)
{
    for (double v : {1.0, 1.01, 1.02, 1.03, 1.04, 1.05, 1.06, 1.07, 1.08, 1.09, 1.1, 1.2, 1.3, 1.4, 1.5, 1.6, 1.7, 1.8}) {
        SCOPED_TRACE(v);
        ObjectModule::globals().MakeFile_Abort_Flag = false;
        Graph_Window g;
        g.Setpropertyarray(versionArray(v));
        EXPECT_FALSE(ObjectModule::globals().MakeFile_Abort_Flag);
        EXPECT_EQ(g.GraphName, "Old.cht");
        EXPECT_EQ(g.NumberVisibleSubGraphs, 2);
        // Without series every subgraph slot of an array older than 1.05 is dropped.
        EXPECT_EQ(propsOf(g).item(26), Variant::fromInteger(v < 1.05 ? 0 : 3));
    }
    EXPECT_TRUE(box->calls.empty()) << box->prompts().join("\n").toStdString();
}

TEST_F(ChartFileTest, ZoomFlagsAndTemplateFrequencySetTheirDefaults)
{
    auto& q = QORTEX1::globals();
    q.DefaultFirstDateLoadedFlag[5] = -1;
    q.DefaultFirstDateLoaded[5] = 42000;
    q.DefaultLastDateLoaded[5] = 43000;
    struct Row {
        const char* name;
        bool secondFlag;
        double imposed;
        bool forceNull;
        int16_t server;
        int zooms, bug;
        int16_t firstFlag;
        double first;
    };
    const Row rows[] = {
        {"plain", false, 0, false, 0, 0, 0, -1, 40000},
        {"second zoom flag adds the whole range", true, 0, false, 0, 1, -1, -1, 40000},
        {"template at its own frequency", false, 5, true, 0, 0, 0, -1, 42000},
        {"frequency change keeps the chart's limits", false, 5, false, 0, 0, 0, -1, 40000},
        {"eSignal always limits the first date", false, 0, false, 7, 0, 0, -1, 40000},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        rt::VArray p = versionArray(1.8);
        // Elements of the empty 1.8 array: 29 and 30 the zoom flags, 31 the first-date flag.
        p.item(30) = Variant::fromInteger(row.secondFlag ? -1 : 0);
        ChartOpen::globals().LoadFrequencyOverride = row.imposed;
        ObjectModule::globals().MakeFile_ForceNull_Flag = row.forceNull;
        q.RealTimeServer = row.server;
        Graph_Window g;
        g.Setpropertyarray(p);
        ChartOpen::globals().LoadFrequencyOverride = 0;
        ObjectModule::globals().MakeFile_ForceNull_Flag = false;
        EXPECT_EQ(g.GraphZooms.count(), row.zooms);
        EXPECT_EQ(g.ZoomBugFlag, row.bug);
        EXPECT_EQ(g.FirstDateLoadedFlag, row.firstFlag);
        EXPECT_EQ(g.FirstDateLoaded, row.first);
    }
}

TEST_F(ChartFileTest, RefusedArraysShowTheirMessageAndRaiseTheAbortFlag)
{
    const appMod::ProgramVersion running = appMod::programVersion();
    const QString newer = "Error - The chart can not be loaded because it was created in a newer version (5.9.0.23) of "
                          "Corvane Trader than the currently running Corvane Trader ("
                          + QString("%1.%2.0.%3").arg(running.major).arg(running.minor).arg(running.revision)
                          + ").  Please contact Tolvane Systems Group to upgrade to the latest version of Corvane Trader.";
    struct Row {
        const char* name;
        rt::VArray array;
        QString message;
    };
    rt::VArray wrongMarker = versionArray(1.8);
    wrongMarker.item(1) = Variant::fromLong(5);
    rt::VArray wrongClass = versionArray(1.8);
    wrongClass.item(2) = Variant::fromInteger(60);
    rt::VArray v115 = versionArray(1.6);
    v115.item(3) = Variant::fromDouble(1.15);
    rt::VArray v19 = versionArray(1.8);
    v19.item(3) = Variant::fromDouble(1.9);
    const Row rows[] = {
        {"marker", wrongMarker, "Error - Invalid array in graph setup"},
        {"too short", rt::VArray::propertyArray(2), "Error - Invalid array in graph setup"},
        {"class code", wrongClass, "Error - Invalid object (60 in graph setup"},
        {"unknown older version", v115,
         "Error - The chart being loaded was created in a newer version of Corvane Trader than you are running.  You need "
         "to use a newer version of Corvane Trader to load this chart.\r\r[Invalid version (1.15 in graph setup]"},
        {"newer version", v19, newer},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        box->calls.clear();
        ObjectModule::globals().MakeFile_Abort_Flag = false;
        ObjectModule::globals().MakeFile_OldVersion_Message.clear();
        Graph_Window g;
        g.Setpropertyarray(row.array);
        EXPECT_TRUE(ObjectModule::globals().MakeFile_Abort_Flag);
        ASSERT_EQ(box->calls.size(), 1u);
        EXPECT_EQ(box->calls[0].prompt, row.message);
        EXPECT_EQ(box->calls[0].buttons, ui::vbCritical);
        EXPECT_EQ(box->calls[0].title, "Corvane Trader");
        EXPECT_EQ(g.GraphName, "");
    }
}

TEST_F(ChartFileTest, ShownPageIsHeldWithinThePages)
{
    auto a = richChart();
    rt::VArray p = propsOf(*a);
    p.item(27) = Variant::fromLong(5); // datanumber
    Graph_Window g;
    g.Setpropertyarray(p);
    ASSERT_FALSE(ObjectModule::globals().MakeFile_Abort_Flag);
    EXPECT_EQ(g.datanumber, 2);
    EXPECT_EQ(g.Files.count(), 2);
    EXPECT_EQ(g.file_pnt, sources["BBB"]);
    EXPECT_EQ(g.GraphSeriesHost::data, g.DataClusters.item(2));
}

TEST_F(ChartFileTest, ImposedFrequencyDropsTheZoomEntries)
{
    auto a = richChart();
    const rt::VArray p = propsOf(*a);
    ChartOpen::globals().LoadFrequencyOverride = 5;
    Graph_Window b;
    b.Setpropertyarray(p);
    ChartOpen::globals().LoadFrequencyOverride = 0;
    EXPECT_EQ(b.frequency, 5);
    EXPECT_EQ(b.AfterHoursFlag, 0);
    EXPECT_TRUE(b.GraphZooms.isEmpty());
    EXPECT_EQ(b.ZoomBugFlag, -1); // two entries were stored
    EXPECT_EQ(b.series.count(), 2);
}

} // namespace
