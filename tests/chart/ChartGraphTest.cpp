// The chart's object graph through its property array: the objects a save and an open give back,
// damaged child arrays, old arrays that lack later lists, the point values and the questions
// about strategies that were trading live.

#include "ChartFileTestSupport.h"

#include "chart/ChartFile.h"
#include "core/helpers/Globals.h"
#include "core/settings/OrderSettings.h"
#include "core/startup/ProgramVersion.h"
#include "data/DataFileLinks.h"
#include "data/InstType.h"
#include "model/ObjectModule.h"
#include "model/datacluster.h"
#include "realtime/RealTime.h"

using namespace corv;
using namespace corv::test;
using rt::Variant;

namespace {

class ChartGraphTest : public ChartDocumentTest {
protected:
    // The array of a chart with one page whose strategy is in live-trading mode `mode`, saved
    // while integrated trading was `savedIntegrated`.
    rt::VArray liveChart(int16_t mode, bool savedIntegrated)
    {
        Graph_Window g;
        auto strategy = addPage(g, "AAA");
        strategy->IntegratedTradingModes = {1, mode};
        OrderModule::settingsGlobals().IntegratedTradingFlag = savedIntegrated;
        return propsOf(g);
    }

    static std::shared_ptr<TradeObject> strategyOf(const Graph_Window& g, int32_t page)
    {
        const auto ref = g.DataClusters.item(page)->InputSource(Variant::fromLong(2));
        return ref ? std::dynamic_pointer_cast<TradeObject>(ref->Source) : nullptr;
    }
};

TEST_F(ChartGraphTest, SavedAndOpenedChartHasTheSameObjects)
{
    auto a = richChart();
    QString file = path("graph.cht");
    ASSERT_TRUE(a->FileSave(file, false));

    Graph_Window b;
    ASSERT_TRUE(b.FileOpen(file, QString(), false, true));
    EXPECT_TRUE(box->calls.empty()) << box->prompts().join("\n").toStdString();
    expectSameElements(propsOf(b), propsOf(*a));

    // Pages: the data sources are the catalogue's shared objects, registered with the chart
    // once; each page's cluster holds the data source's close and a strategy of its own.
    ASSERT_EQ(b.DataClusters.count(), 2);
    ASSERT_EQ(b.Files.count(), 2);
    EXPECT_EQ(b.Files.item(1), sources["AAA"]);
    EXPECT_EQ(b.Files.item(2), sources["BBB"]);
    for (int32_t p = 1; p <= 2; ++p) {
        SCOPED_TRACE(p);
        const auto& dc = b.DataClusters.item(p);
        ASSERT_EQ(dc->NumberInputs(), 2);
        EXPECT_EQ(dc->InputSource(Variant::fromLong(1))->Source, b.Files.item(p));
        const auto strategy = strategyOf(b, p);
        ASSERT_TRUE(strategy);
        EXPECT_NE(strategy, strategyOf(*a, p));
        EXPECT_EQ(strategy->name, strategyOf(*a, p)->name);
        EXPECT_EQ(strategy->data()->numberoutputs(), TradeObject::kOutputCount);
    }
    EXPECT_EQ(b.datanumber, 2);
    EXPECT_EQ(b.GraphSeriesHost::data, b.DataClusters.item(2));
    EXPECT_EQ(b.file_pnt, sources["BBB"]);
    EXPECT_EQ(b.AlertCount, 0);
    ASSERT_EQ(b.InputSubGraphs.count(), 2);
    EXPECT_EQ(b.InputSubGraphs.item(1), 1);
    EXPECT_EQ(b.InputSubGraphs.item(2), 2);
    ASSERT_EQ(b.InputPESubGraphs.count(), 2);
    EXPECT_EQ(b.InputPESubGraphs.item(1), 0);
    EXPECT_EQ(b.InputPESubGraphs.item(2), 0);

    // Series by their unique names, owned by the new chart; zoom entries; subgraphs; drawing.
    ASSERT_EQ(b.series.count(), 2);
    EXPECT_EQ(b.series.item("Cross2")->Subgraph, 2);
    EXPECT_EQ(b.series.item("Cross2")->LineColor, 0x123456 * 2);
    EXPECT_EQ(b.series.item("Close1")->graph, &b);
    ASSERT_EQ(b.GraphZooms.count(), 2);
    EXPECT_EQ(b.GraphZooms.item(2)->MinXRow, 20);
    EXPECT_EQ(b.GraphZooms.item(2)->MaxX, 40102);
    EXPECT_EQ(b.ZoomBugFlag, -1);
    ASSERT_EQ(b.GraphSubgraphs.count(), 2);
    EXPECT_EQ(b.GraphSubgraphs.item(2)->ManualMaxYValue, 20);
    EXPECT_EQ(b.GraphSubgraphs.item(1)->Proportion, 0.5f);
    ASSERT_EQ(b.UserAnnotations.count(), 1);
    EXPECT_EQ(b.UserAnnotations.item(1)->graph, &b);
}

TEST_F(ChartGraphTest, OpenShowsThePageOfTheRequestedTickerAndOffersTheInstrumentsFrequencies)
{
    auto a = richChart();
    a->datanumber = 1;
    sources["BBB"]->instarrayindex = InstType::zzz_getinfopackage("BBB.txt", "BBB", "BBB", 0, 0x1F, 4, 1, false);
    QString file = path("pages.cht");
    ASSERT_TRUE(a->FileSave(file, false));
    Graph_Window b;
    ASSERT_TRUE(b.FileOpen(file, "bbb", false, true));
    EXPECT_EQ(b.datanumber, 2);
    EXPECT_EQ(b.file_pnt, sources["BBB"]);
    EXPECT_EQ(b.GraphSeriesHost::data, b.DataClusters.item(2));
    EXPECT_EQ(b.ChartMinFrequency, 4);
    // Opened hidden, only the shown page's data is recalculated, within the chart's loaded dates,
    // and the history-reading state is lowered again.
    const int32_t refreshid = ObjectModule::globals().RefreshIdCount;
    EXPECT_NE(refreshid, 0);
    EXPECT_EQ(b.DataClusters.item(2)->LastNormalRefreshId, refreshid);
    EXPECT_NE(b.DataClusters.item(1)->LastNormalRefreshId, refreshid);
    EXPECT_EQ(b.DataClusters.item(2)->FirstDate, 36526.25);
    EXPECT_EQ(RealTime::RTOneConnectStatus(), 0);
    // Without instrument-table records the chart's own frequency bounds them.
    sources["BBB"]->instarrayindex = 0;
    Graph_Window c;
    ASSERT_TRUE(c.FileOpen(file, QString(), false, true));
    EXPECT_EQ(c.datanumber, 1);
    EXPECT_EQ(c.ChartMinFrequency, 6);
}

TEST_F(ChartGraphTest, DamagedChildArraysShowTheirMessageAndOpenNothing)
{
    auto a = richChart();
    const rt::VArray good = propsOf(*a);
    auto damaged = [&](int32_t element, int32_t inner, const Variant& value) {
        rt::VArray p = good;
        rt::VArray child = p.item(element).array();
        child.item(inner) = value;
        p.item(element) = Variant::fromArray(std::move(child));
        return p;
    };
    struct Row {
        const char* name;
        rt::VArray array;
        QString message;
    };
    // A nested array of an unknown version is refused with the chart's newer-version text.
    const appMod::ProgramVersion running = appMod::programVersion();
    const QString version = QString("%1.%2.0.%3").arg(running.major).arg(running.minor).arg(running.revision);
    const QString newer = "Error - The chart can not be loaded because it was created in a newer version ("
                          + good.item(4).toString() + "." + good.item(5).toString() + ".0." + good.item(6).toString()
                          + ") of Corvane Trader than the currently running Corvane Trader (" + version
                          + ").  Please contact Tolvane Systems Group to upgrade to the latest version of Corvane Trader.";
    // Elements of the rich chart: 21 and 22 clusters, 32 and 33 series, 37 and 38 zoom entries,
    // 48 and 49 subgraphs, 58 the drawing.
    const Row rows[] = {
        {"cluster marker", damaged(21, 1, Variant::fromLong(7)), "Error - Invalid array in data setup"},
        {"cluster version", damaged(22, 3, Variant::fromDouble(9)), newer},
        {"series marker", damaged(33, 1, Variant::fromLong(7)), "Error - Invalid array in graph series setup"},
        {"zoom class", damaged(37, 2, Variant::fromInteger(5)), "Error - Invalid object (5 in graphzoom setup"},
        {"subgraph marker", damaged(49, 1, Variant()), "Error - Invalid array in graphsubgraph setup"},
        {"drawing class", damaged(58, 2, Variant::fromInteger(190)), "Error - Invalid object (190 in graphzoom setup"},
    };
    const QString file = path("damaged.cht");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        box->calls.clear();
        ObjectModule::globals().MakeFile_Abort_Flag = false;
        ASSERT_TRUE(writeAll(file, ChartFile::encode(row.array)));
        Graph_Window g;
        EXPECT_FALSE(g.FileOpen(file, QString(), true, true));
        ASSERT_EQ(box->calls.size(), 1u) << box->prompts().join("\n").toStdString();
        EXPECT_EQ(box->calls[0].prompt, row.message);
        EXPECT_EQ(box->calls[0].buttons, ui::vbCritical);
        EXPECT_FALSE(ObjectModule::globals().MakeFile_Abort_Flag);
        EXPECT_FALSE(g.isVisible());
        EXPECT_EQ(readAll(file), ChartFile::encode(row.array));
    }
    EXPECT_TRUE(errors->calls.empty());
    // The chart that was open stays as it was.
    expectSameElements(propsOf(*a), good);
}

TEST_F(ChartGraphTest, OldArrayWithoutSubgraphListKeepsOnlyTheSubgraphsInUse)
{
    // A version 1.04 series array (34 elements is 1.04; 1.0 stops at 17).
    auto s = std::make_shared<GraphSeriesObject>();
    s->Subgraph = 3;
    s->name = s->uniquename = "Close";
    rt::VArray series = s->propertyarray().array();
    series.item(3) = Variant::fromDouble(1);
    series.redimPreserve({{0, 17}});
    std::vector<Variant> e = {Variant::fromLong(-123456789), Variant::fromInteger(50), Variant::fromInteger(1),
                              Variant::fromInteger(4), Variant::fromString("Old.cht"), Variant::fromInteger(1),
                              Variant::fromDouble(6), Variant::fromLong(0), Variant::fromLong(0),
                              Variant::fromLong(0),                       // clusters
                              Variant::fromLong(0),                       // data sources
                              Variant::fromLong(1), Variant::fromLong(0), // datanumber, InputSubgraphs
                              Variant::fromLong(1), Variant::fromArray(series), Variant::fromInteger(3),
                              Variant::fromInteger(3)};
    rt::VArray p = rt::VArray::propertyArray(int32_t(e.size()));
    for (size_t i = 0; i < e.size(); ++i)
        p.item(int32_t(i) + 1) = e[i];
    Graph_Window g;
    g.Setpropertyarray(p);
    ASSERT_FALSE(ObjectModule::globals().MakeFile_Abort_Flag);
    EXPECT_TRUE(box->calls.empty()) << box->prompts().join("\n").toStdString();
    EXPECT_EQ(g.GraphSubgraphs.count(), 1);
    EXPECT_EQ(g.series.item("Close")->Subgraph, 1);
    EXPECT_TRUE(g.GraphZooms.isEmpty());
    EXPECT_EQ(g.grid_color, 11776947);
    EXPECT_FALSE(ObjectModule::globals().OpeningFile);
    // Written again, it is a version 1.8 chart with one subgraph.
    const rt::VArray again = propsOf(g);
    EXPECT_EQ(again.item(3), Variant::fromDouble(1.8));
    EXPECT_EQ(again.item(27), Variant::fromInteger(1)); // SubgraphCount, after the one series
}

TEST_F(ChartGraphTest, OldChartWithPagesReadsBackWithoutTheLaterElements)
{
    auto a = richChart();
    const rt::VArray p = propsOf(*a);
    // The rich chart as version 1.06 lays it out: no program-version texts, after-hours flag,
    // grid, price and volume colours, grid flags, template index, autosave count, drawings,
    // templates, time zone or integrated-trading flag.
    std::vector<Variant> e;
    for (int32_t i = 1; i <= p.ubound(); ++i)
        if (!(i >= 4 && i <= 6) && i != 11 && !(i >= 14 && i <= 19) && i != 23 && i < 57)
            e.push_back(p.item(i));
    e[2] = Variant::fromDouble(1.06);
    rt::VArray old = rt::VArray::propertyArray(int32_t(e.size()));
    for (size_t i = 0; i < e.size(); ++i)
        old.item(int32_t(i) + 1) = e[i];
    Graph_Window b;
    b.Setpropertyarray(old);
    ASSERT_FALSE(ObjectModule::globals().MakeFile_Abort_Flag);
    EXPECT_TRUE(box->calls.empty()) << box->prompts().join("\n").toStdString();
    // Custom indicators of a chart without a template section restore their templates as they
    // did then: the indicator reader sees OpeningFile while the graph is read.
    EXPECT_EQ(openingFileSeen, (std::vector<bool>{true, true}));
    EXPECT_FALSE(ObjectModule::globals().OpeningFile);
    EXPECT_EQ(b.Category, 3);
    EXPECT_EQ(b.AfterHoursFlag, 0);
    EXPECT_EQ(b.DataClusters.count(), 2);
    EXPECT_EQ(b.Files.item(2), sources["BBB"]);
    EXPECT_EQ(b.series.count(), 2);
    EXPECT_EQ(b.GraphZooms.count(), 2);
    EXPECT_EQ(b.GraphSubgraphs.count(), 2);
    EXPECT_TRUE(b.UserAnnotations.isEmpty());
    EXPECT_EQ(b.grid_color, 11776947);
    // Written again it is the rich chart without its drawing and with the defaults of 1.06.
    a->UserAnnotations.clear();
    a->AfterHoursFlag = 0;
    a->grid_color = 11776947;
    a->price_color = 0;
    a->volume_color = 0;
    a->xaxisgridflag = false;
    expectSameElements(propsOf(b), propsOf(*a));
}

TEST_F(ChartGraphTest, PagePointValuesReachTheProgramTable)
{
    Graph_Window a;
    addPage(a, "AAA");
    auto second = addPage(a, "BBB");
    second->PointValueFlag = true;
    second->PointValue = 2.5f;
    const rt::VArray p = propsOf(a);
    Graph_Window b;
    b.Setpropertyarray(p);
    ASSERT_FALSE(ObjectModule::globals().MakeFile_Abort_Flag);
    const auto& q = QORTEX1::globals();
    ASSERT_EQ(q.NumGlobalPointValues, 1);
    EXPECT_EQ(q.GlobalPointValueTickers[1], "BBB");
    EXPECT_EQ(q.GlobalPointValues[1], 2.5f);
}

TEST_F(ChartGraphTest, QueuedTemplatesAreWrittenOnceEachAndTheQueueEmptied)
{
    Graph_Window g;
    auto& queue = QORTEX1::globals().GlobalSaveInd;
    queue = std::make_shared<rt::Collection>();
    auto tpl = std::make_shared<TradeObject>();
    tpl->Setup("Template");
    queue->add(Variant::fromObject(tpl), "Template");
    g.AutoSaveCollection.push_back(std::make_shared<TradeObject>());
    const rt::VArray p = propsOf(g);
    EXPECT_EQ(p.item(19), Variant::fromInteger(47)); // 46 + one autosave object
    EXPECT_EQ(p.item(47), Variant::fromLong(1));
    ASSERT_TRUE(p.item(48).isArray());
    EXPECT_EQ(p.item(48).array().item(4), Variant::fromString("Template"));
    EXPECT_EQ(p.ubound(), 50);
    EXPECT_EQ(queue->count(), 0);
    EXPECT_TRUE(g.AutoSaveCollection.empty());
    // The second array lacks the consumed autosave object and the template only.
    EXPECT_EQ(propsOf(g).ubound(), 48);
}

// ---- Strategies that were trading live ---------------------------------------------------

const QString kActive = "The chart being loaded contains one or more active trading strategies.";
const QString kActiveNotSaved = "The chart being loaded contains one or more active trading strategies, but was NOT "
                                "utilizing integrated trading when it was saved.";
const QString kSetup = "The chart being loaded contains one or more active trading strategies and WAS utilizing "
                       "integrated trading when it was saved.  However, integrated trading is NOT currently activated."
                       "\r\rWould you like to setup integrated trading at this time?";
const QString kPopupTail = "\r\rDo you want to be actively trading the trading strategies in this chart?\r\r  YES - Keep "
                           "the trading strategies active\r  NO - Deactive the trading strategies\r\rNote: Trading "
                           "strategies can be activated and deactivated manually, by selecting 'Alerts and Orders "
                           "Window' from the View menu.";
const QString kAutoTail = "\r\rDo you want the active trading strategies to AUTOMATICALLY SEND TRADING ORDERS to your "
                          "broker WITHOUT POPUP ORDER PROMPTING?\r\r  YES - Keep the Trading Strategies active and "
                          "therefore allow ******* AUTOMATIC TRADING WITH NO PROMPTING ********\r  NO - Deactive the "
                          "Trading Strategies.\r\rNote: Trading Strategies can be activated and deactivated manually by "
                          "selecting 'Alerts and Orders Window' from the View menu.";

TEST_F(ChartGraphTest, LiveStrategiesAskWhatToDoAndFollowTheAnswer)
{
    struct Row {
        const char* name;
        int16_t mode;
        bool saved, integrated, popup;
        int answer;
        QString prompt; // empty: no question
        int buttons;
        bool aborted;
        int16_t modeAfter;
        bool optionsOpened;
    };
    const int q3 = ui::vbYesNoCancel | ui::vbDefaultButton2;
    const Row rows[] = {
        {"saved on, now off: yes opens the options", 2, true, false, false, ui::vbYes, kSetup,
         ui::vbYesNoCancel | ui::vbQuestion, false, 2, true},
        {"saved on, now off: no keeps it live", 3, true, false, false, ui::vbNo, kSetup,
         ui::vbYesNoCancel | ui::vbQuestion, false, 3, false},
        {"saved on, now off: cancel aborts", 4, true, false, false, ui::vbCancel, kSetup,
         ui::vbYesNoCancel | ui::vbQuestion, true, 4, false},
        {"popup, saved on: yes", 6, true, true, true, ui::vbYes,
         kActive + "  Integrated trading is currently activated with popup order prompting, so the chart will ask if you "
                   "want to send trading orders to the integrated trading broker as new orders occur!" + kPopupTail,
         q3 | ui::vbQuestion, false, 6, false},
        {"popup, saved off: no turns it off", 8, false, true, true, ui::vbNo,
         kActiveNotSaved + "  However, integrated trading IS currently activated with popup order prompting, so the "
                           "chart WILL ask if you want to send trading orders to the integrated trading broker as new "
                           "orders occur!" + kPopupTail,
         q3 | ui::vbQuestion, false, 0, false},
        {"automatic, saved on: no turns it off", 10, true, true, false, ui::vbNo,
         kActive + "  Integrated trading IS currently activated WITHOUT POPUP ORDER PROMPTING, so the chart will "
                   "AUTOMATICALLY SEND TRADING ORDERS to the integrated trading broker as new orders occur!" + kAutoTail,
         q3 | ui::vbExclamation, false, 0, false},
        {"automatic, saved off: cancel aborts", 12, false, true, false, ui::vbCancel,
         kActiveNotSaved + "  However, integrated trading IS currently activated WITHOUT POPUP ORDER PROMPTING, so the "
                           "chart will AUTOMATICALLY SEND TRADING ORDERS to the integrated trading broker as new orders "
                           "occur!" + kAutoTail,
         q3 | ui::vbExclamation, true, 12, false},
        {"off then and now: kept live without a question", 11, false, false, false, 0, {}, 0, false, 11, false},
        {"not a live mode: turned off without a question", 13, true, true, true, 0, {}, 0, false, 0, false},
        {"no mode: nothing to turn off", 0, true, false, false, 0, {}, 0, false, 0, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const rt::VArray p = liveChart(row.mode, row.saved);
        auto& orders = OrderModule::settingsGlobals();
        orders.IntegratedTradingFlag = row.integrated;
        orders.PopupMsgFlag = row.popup;
        ObjectModule::globals().MakeFile_Abort_Flag = false;
        box->calls.clear();
        host->calls.clear();
        if (!row.prompt.isEmpty())
            box->answers = {row.answer};
        Graph_Window g;
        g.Setpropertyarray(p);
        if (row.prompt.isEmpty()) {
            EXPECT_TRUE(box->calls.empty()) << box->prompts().join("\n").toStdString();
        } else {
            ASSERT_EQ(box->calls.size(), 1u);
            EXPECT_EQ(box->calls[0].prompt, row.prompt);
            EXPECT_EQ(box->calls[0].buttons, row.buttons);
            EXPECT_EQ(box->calls[0].title, "Corvane Trader");
        }
        EXPECT_EQ(ObjectModule::globals().MakeFile_Abort_Flag, row.aborted);
        EXPECT_EQ(host->calls.contains("Tools_Program_Options"), row.optionsOpened);
        const auto strategy = strategyOf(g, 1);
        ASSERT_TRUE(strategy);
        EXPECT_EQ(strategy->ActiveIntegratedTradingMode(), row.modeAfter);
    }
}

} // namespace
