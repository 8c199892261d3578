// The chart window headless (offscreen) through its real graph control: state at creation, the
// graph control's set-up, the column transfer into the data buffer, the full refresh and the
// zoom commands with the zoom stack.

#include "ChartTestSupport.h"
#include "ChartWindowTestSupport.h"

#include "chart/ChartFrame.h"
#include "chart/GraphSeriesObject.h"
#include "chart/Graph_Window.h"
#include "chart/XAxisLabels.h"
#include "controls/GraphControl.h"
#include "core/startup/StartupState.h"
#include "dialogs/Module1.h"
#include "core/helpers/Globals.h"

#include <QApplication>

#include <bit>
#include <cmath>
#include <utility>

namespace corv::test {
namespace {

constexpr float kMarker = 1951627.0f;

// Records the status captions and cursor-mode commands the chart sends to the main window.
class RecordingFrame : public ChartFrame {
public:
    QStringList calls;
    void showStatusCaption(const QString& text) override { calls << "ShowCaption " + text; }
    void hideStatusCaption() override { calls << "HideCaption"; }
    void Setup_Cursor_Mode(int16_t mode) override
    {
        calls << QString("Setup_Cursor_Mode %1").arg(mode);
        auto& g = QORTEX1::globals();
        g.Cursor_Mode = g.OldCursor_Mode;
    }
};

// The chart window with its neighbouring members recorded.
class Window : public Graph_Window {
public:
    QStringList calls;
    bool dataChanged = true;
    std::vector<double> barsDuringRecalc;

    bool zzz_Graph_UpdateData(bool b, const QString& c, const QString& d, bool e) override
    {
        calls << "zzz_Graph_UpdateData";
        const std::vector<double> bars = std::exchange(barsDuringRecalc, {});
        for (double date : bars)
            UpdateFullBar(QString(), date, 0, false, 0);
        Graph_Window::zzz_Graph_UpdateData(b, c, d, e);
        return dataChanged;
    }
    void UpdateFullBar(const QString& t, double& date, double st, bool r, int32_t n) override
    {
        calls << QString("UpdateFullBar %1 %2").arg(date).arg(GraphUpdatingFlag);
        Graph_Window::UpdateFullBar(t, date, st, r, n);
    }
    void zzz_Process_Orders(bool refill, int32_t id) override { calls << QString("zzz_Process_Orders %1 %2").arg(refill).arg(id); }
    void zzz_Process_Alerts(bool refill) override { calls << QString("zzz_Process_Alerts %1").arg(refill); }
    void showHideDataDialog() override { calls << "HideData_Form"; }
    // The periods of the prediction or strategy behind the series, when a test gives them.
    std::optional<SourcePeriods> periods;
    std::optional<SourcePeriods> seriesSourcePeriods(const GraphSeriesObject&) override { return periods; }
};

class ChartWindowTest : public ChartTest {
protected:
    ChartWindowTest()
    {
        setChartFrame(frame);
        QORTEX1::startupGlobals().MSGBOXTITLE = "Corvane Trader";
        w.resize(900, 600);
    }

    // A page of n daily rows: Close = row number, High = row + 1, Low = row - 1, Open = row; one
    // price series (candlesticks when style is 3, else a line of Close) in subgraph 1.
    // Close, High, Low and Open are raised by base when given.
    void load(int n, int16_t style = 10, int subgraphs = 1, float base = 0)
    {
        std::vector<std::vector<float>> cols(4, std::vector<float>(size_t(n)));
        for (int r = 0; r < n; ++r) {
            cols[0][size_t(r)] = base + float(r + 1);
            cols[1][size_t(r)] = base + float(r + 2);
            cols[2][size_t(r)] = base + float(r);
            cols[3][size_t(r)] = base + float(r + 1);
        }
        prices->fill(cols);
        page = std::make_shared<datacluster>();
        page->Setup(-1, 6.0, 0);
        w.DataClusters.add(page);
        w.data = page;
        w.datanumber = 1;
        w.Files.add(prices);
        uniques = inputs(page, prices, 1, 4);
        page->Refresh(0, 0, ObjectModule::NewRefreshId(), -1, 0, {}, -1, -1, 0);
        for (int s = 1; s <= subgraphs; ++s) {
            w.GraphSubgraphs.add(std::make_shared<GraphSubgraphObject>());
            auto series = std::make_shared<GraphSeriesObject>();
            const QStringList cols4 = {uniques[0], uniques[1], uniques[2], uniques[3]};
            series->Setup(&w, int16_t(s), style, 0x0000FF, style == 3 ? cols4 : QStringList{uniques[0]},
                          style == 3 ? cols4 : QStringList{uniques[0]});
            w.series.add(series, QString("s%1").arg(s));
        }
        w.NumberSubGraphs = int16_t(subgraphs);
        w.frequency = 6;
        w.GraphLoaded = true;
        GraphWindowTestAccess(w).loadStarted() = true; // the test sets the chart up itself
        w.show();
        w.zzz_Graph_Initialize();
    }
    void refresh(bool dataRefresh = true) { w.zzz_Graph_Update(dataRefresh, false, false, false, QString()); }
    GraphControl& pe() { return *w.Pego1; }
    const GraphZoomObject& zoom(int i) { return *w.GraphZooms.item(i); }

    std::shared_ptr<RecordingFrame> frame = std::make_shared<RecordingFrame>();
    std::shared_ptr<PriceNode> prices = std::make_shared<PriceNode>(int16_t(140), "X", QStringList{"C", "H", "L", "O"});
    // The colour point p (from 0) of subset s shows.
    qint32 pointColour(int s, int p) { return w.zzz_getPointColors(int16_t(s), p); }
    std::shared_ptr<datacluster> page;
    QStringList uniques;
    Window w;
};

TEST_F(ChartWindowTest, NewWindowState)
{
    Graph_Window a;
    Graph_Window b;
    EXPECT_EQ(b.uniqueid, a.uniqueid + 1);
    EXPECT_EQ(a.Object_Type, 50);
    EXPECT_TRUE(a.TickerSelectorBar);
    EXPECT_TRUE(a.GraphFlag);
    EXPECT_FALSE(a.SnapShotFlag || a.HistoricalFlag || a.PortfolioFlag);
    EXPECT_EQ(a.SnapShotFraction, 0.33f);
    EXPECT_EQ(a.HistoricalFraction, 0.25f);
    EXPECT_EQ(a.PortfolioFraction, 0.25f);
    EXPECT_EQ(a.NumberGraphAnnotationsPreSelect, -1);
    EXPECT_FALSE(a.GraphLoaded || a.ChangesMade || a.ZoomBugFlag);
    EXPECT_EQ(a.pesgraph1, nullptr);
}

TEST_F(ChartWindowTest, DefaultLoadDatesByFrequency)
{
    struct Row {
        const char* name;
        double frequency;
        int16_t server;
        double presetFirst;
        bool firstFlag;
        double first, last;
    } rows[] = {
        {"daily chart takes the daily defaults", 6, 0, 0, false, 36000, 36500},
        {"weekly chart takes the weekly defaults", 5, 0, 0, true, 35000, 0},
        {"eSignal sets the first-date flag", 6, 7, 0, true, 36000, 36500},
        {"feed hub sets the first-date flag", 6, 6, 0, true, 36000, 36500},
        {"TradeStation leaves it", 6, 4, 0, false, 36000, 36500},
        {"a chart with a load date keeps its dates", 6, 7, 30000, false, 30000, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto& g = QORTEX1::globals();
        g.DefaultFirstDateLoaded[6] = 36000;
        g.DefaultLastDateLoaded[6] = 36500;
        g.DefaultFirstDateLoadedFlag[6] = 0;
        g.DefaultFirstDateLoaded[5] = 35000;
        g.DefaultFirstDateLoadedFlag[5] = -1;
        g.RealTimeServer = row.server;
        Graph_Window c;
        c.frequency = row.frequency;
        c.FirstDateLoaded = row.presetFirst;
        c.LastDateLoadedFlag = true;
        c.zzz_Graph_Initialize();
        EXPECT_EQ(c.FirstDateLoadedFlag, row.firstFlag);
        EXPECT_EQ(c.LastDateLoadedFlag, row.presetFirst == 0 ? false : true);
        EXPECT_EQ(c.FirstDateLoaded, row.first);
        EXPECT_EQ(c.LastDateLoaded, row.last);
    }
}

TEST_F(ChartWindowTest, GraphControlSetUp)
{
    struct Row {
        const char* name;
        int32_t grid;
        bool x, y;
        int gridLines;
        qint32 fore;
        bool annotationsInFront;
    } rows[] = {
        {"grid colour of the background: no grid, axes colour", 0xFFFFFF, true, true, graph::PEGLC_NONE, 0x112233, false},
        {"both grids", 0x808080, true, true, graph::PEGLC_BOTH, 0x808080, false},
        {"vertical grid", 0x808080, true, false, graph::PEGLC_XAXIS, 0x808080, false},
        {"horizontal grid", 0x808080, false, true, graph::PEGLC_YAXIS, 0x808080, true},
        {"no grid", 0x808080, false, false, graph::PEGLC_NONE, 0x808080, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Graph_Window c;
        c.frequency = 6;
        c.background_color = 0xFFFFFF;
        c.axes_color = 0x112233;
        c.grid_color = row.grid;
        c.xaxisgridflag = row.x;
        c.yaxisgridflag = row.y;
        c.zzz_Graph_Initialize();
        ASSERT_EQ(c.pesgraph1, c.Pego1);
        const graph::GraphSurface& p = *c.pesgraph1;
        EXPECT_EQ(p.GridLineControl(), row.gridLines);
        EXPECT_EQ(p.GraphForeColor(), row.fore);
        EXPECT_EQ(p.AnnotationsInFront(), row.annotationsInFront);
        EXPECT_EQ(p.GraphBackColor(), 0xFFFFFF);
        EXPECT_EQ(p.TextColor(), 0x112233);
        EXPECT_EQ(p.NullDataValue(), kMarker);
        EXPECT_EQ(p.MultiAxesSeparators(), 1);
        EXPECT_EQ(p.MultiAxisSeparatorSize(), 50);
        EXPECT_EQ(p.LineAnnotationTextSize(), 90);
        EXPECT_EQ(p.PointPadding(), 1.75);
        EXPECT_EQ(p.BarWidth(), 0.6);
        EXPECT_EQ(p.LineGapThreshold(), 4);
        EXPECT_EQ(p.PEnget(graph::pe::Kept3252), 1000000);
        EXPECT_EQ(p.PEnget(graph::pe::CharSet), Module1::GetLocaleCharset());
        EXPECT_EQ(p.AltFrequencies(1), 32000);
    }
}

TEST_F(ChartWindowTest, ColumnTransferWithTheMissingValueMarker)
{
    load(5);
    auto col = page->InputColumn(rt::Variant::fromString(uniques[0]))->values();
    col[1] = 3.4E38f;
    col[2] = 3.2E38f;
    refresh(false);
    const auto& buf = w.graphDataBuffer();
    ASSERT_EQ(buf.size(), 6u);
    EXPECT_EQ(std::bit_cast<uint32_t>(buf[1]), 0x49EE3C58u);
    EXPECT_EQ(buf[2], 3.2E38f);
    EXPECT_EQ(buf[0], 1.0f);
    EXPECT_EQ(pe().YData(0, 1), kMarker);
    EXPECT_EQ(pe().YData(0, 4), 5.0f);

    const std::vector<float> before = buf;
    w.GraphSeries_RefreshColumn(uniques[1], -1);
    w.GraphSeries_RefreshColumn(QString(), 0);
    EXPECT_EQ(w.graphDataBuffer(), before);
    w.GraphSeries_RefreshNullColumn(0);
    for (int r = 0; r < 5; ++r)
        EXPECT_EQ(w.graphDataBuffer()[size_t(r)], kMarker);
}

TEST_F(ChartWindowTest, RefreshLeavesAnUnloadedChartAlone)
{
    load(5);
    w.GraphLoaded = false;
    const int points = pe().Points();
    frame->calls.clear();
    refresh();
    EXPECT_TRUE(w.calls.isEmpty());
    EXPECT_TRUE(frame->calls.isEmpty());
    EXPECT_EQ(pe().Points(), points);
}

TEST_F(ChartWindowTest, FullRefreshRebuildsTheControl)
{
    load(50, 3);
    refresh();
    EXPECT_EQ(w.calls, QStringList({"zzz_Graph_UpdateData", "zzz_Process_Orders 0 0", "zzz_Process_Alerts 0"}));
    EXPECT_TRUE(frame->calls.contains("ShowCaption Updating chart ..."));
    EXPECT_EQ(frame->calls.last(), "HideCaption");
    EXPECT_EQ(pe().Subsets(), 4);
    EXPECT_EQ(pe().Points(), 50);
    EXPECT_EQ(pe().PEnget(graph::pe::SubsetsTimesPoints), 200);
    EXPECT_EQ(pe().YData(0, 9), 11.0f);  // high of row 10
    EXPECT_EQ(pe().YData(3, 9), 10.0f);  // close of row 10
    EXPECT_FALSE(w.GraphUpdatingFlag);
    // The prepared whole-data view re-applied by program: the top entry holds rows 1..50 (the
    // re-application took the prepared entry off and the fit recorded the view anew); the
    // subgraph fitted to rows 1..50 (0..51 before the margins).
    ASSERT_EQ(w.GraphZooms.count(), 2);
    EXPECT_EQ(zoom(2).MinXRow, 1);
    EXPECT_EQ(zoom(2).MaxXRow, 50);
    EXPECT_EQ(zoom(2).MaxX, 40049);
    EXPECT_FALSE(w.ZoomBugFlag);
    const GraphSubgraphObject& sub = *w.GraphSubgraphs.item(1);
    EXPECT_EQ(sub.MinZoomSeriesValue, 0.0f);
    EXPECT_EQ(sub.MaxZoomSeriesValue, 51.0f);
    EXPECT_NEAR(sub.ActualMaxYValue, 53.55 + 0.04 * 54.06, 1e-3);
    EXPECT_NEAR(sub.ActualMinYValue, -0.51 - 0.02 * 54.06, 1e-3);
}

TEST_F(ChartWindowTest, UnchangedRecalculationOnlyUpdatesTheViews)
{
    load(20);
    refresh();
    w.dataChanged = false;
    w.calls.clear();
    frame->calls.clear();
    pe().setPoints(7);
    refresh();
    EXPECT_EQ(pe().Points(), 7);
    EXPECT_FALSE(frame->calls.contains("ShowCaption Updating chart ..."));
    // Format-only callers rebuild whatever the recalculation would say.
    refresh(false);
    EXPECT_EQ(pe().Points(), 20);
}

TEST_F(ChartWindowTest, SevenSubgraphsAreRefused)
{
    load(10, 10, 7);
    refresh();
    EXPECT_EQ(prompts(), QStringList({"Warning - Corvane Trader can only display 6 subgraphs per chart.  You will "
                                      "have to hide at least one subgraph before the new subgraph can be displayed."}));
    EXPECT_TRUE(w.calls.contains("HideData_Form"));
    EXPECT_FALSE(w.calls.contains("zzz_Process_Orders 0 0"));
    EXPECT_FALSE(w.GraphUpdatingFlag);
    // The refresh stops before it hides its caption (the recalculation's own captions come first).
    ASSERT_FALSE(frame->calls.isEmpty());
    EXPECT_EQ(frame->calls.last(), "ShowCaption Updating chart ...");
}

TEST_F(ChartWindowTest, SixSubgraphsAreDrawn)
{
    load(10, 10, 6);
    refresh();
    EXPECT_TRUE(prompts().isEmpty());
    EXPECT_EQ(pe().Subsets(), 6);
    EXPECT_EQ(pe().MultiAxesSubsets(5), 1);
}

TEST_F(ChartWindowTest, BarsCompletedDuringTheRefreshAreReplayedOnce)
{
    load(20);
    w.barsDuringRecalc = {40010, 40015, 40012};
    refresh();
    EXPECT_EQ(w.calls.filter("UpdateFullBar"),
              QStringList({"UpdateFullBar 40010 1", "UpdateFullBar 40015 1", "UpdateFullBar 40012 1",
                           "UpdateFullBar 40015 0"}));
    EXPECT_EQ(w.PendingFullBarDate, 0);
    // A window that is not visible keeps the bar pending and processes no orders.
    w.hide();
    w.calls.clear();
    w.barsDuringRecalc.clear();
    w.PendingFullBarDate = 40015;
    refresh();
    EXPECT_EQ(w.PendingFullBarDate, 40015);
    EXPECT_FALSE(w.calls.contains("zzz_Process_Orders 0 0"));
}

TEST_F(ChartWindowTest, LongDataOpensOnTheLastThousandRows)
{
    load(3000);
    refresh();
    ASSERT_EQ(w.GraphZooms.count(), 3);
    EXPECT_EQ(zoom(1).MinXRow, 1);
    EXPECT_EQ(zoom(2).MinXRow, 1000);
    EXPECT_EQ(zoom(3).MinXRow, 2000);
    EXPECT_EQ(zoom(3).MaxXRow, 3000);
    EXPECT_FALSE(w.ZoomBugFlag);
    EXPECT_TRUE(pe().ZoomMode());
    EXPECT_EQ(pe().HorzScrollPos(), 2000);
    EXPECT_EQ(w.GetPEPointsToGraph(), 1001);
    EXPECT_FALSE(w.NoScrollFlag);
    const GraphSubgraphObject& sub = *w.GraphSubgraphs.item(1);
    EXPECT_EQ(sub.MinZoomSeriesValue, 2000.0f);
    EXPECT_EQ(sub.MaxZoomSeriesValue, 3000.0f);
    // The zoom by program left the cursor mode and the control's zoom settings as they were.
    EXPECT_EQ(pe().AllowZooming(), graph::PEAZ_NONE);
    EXPECT_TRUE(pe().AllowDataHotSpots());

    QORTEX1::globals().Cursor_Mode = 4;
    QORTEX1::globals().OldCursor_Mode = 1;
    w.GraphZoomOut();
    ASSERT_EQ(w.GraphZooms.count(), 2);
    EXPECT_EQ(pe().HorzScrollPos(), 1000);
    EXPECT_EQ(w.GetPEPointsToGraph(), 2001);
    EXPECT_TRUE(w.ChangesMade);
    EXPECT_EQ(frame->calls.last(), "Setup_Cursor_Mode 4");
    EXPECT_EQ(QORTEX1::globals().Cursor_Mode, 1);
    w.GraphZoomOut();
    ASSERT_EQ(w.GraphZooms.count(), 1);
    EXPECT_FALSE(pe().ZoomMode());
    EXPECT_EQ(w.GetPEPointsToGraph(), 0);
    EXPECT_EQ(zoom(1).MaxXRow, 3000);
    EXPECT_EQ(sub.MinZoomSeriesValue, 1.0f);
    w.GraphZoomOut();
    EXPECT_EQ(w.GraphZooms.count(), 1);
}

TEST_F(ChartWindowTest, FittingWritesAnAxisForEachUsedSubgraph)
{
    // Closes 100..199 in three subgraphs; the second subgraph's series hidden, the third on a
    // log axis.
    load(100, 10, 3, 99);
    w.series.item(2)->setIsVisible(0);
    w.GraphSubgraphs.item(3)->logaxisflag = -1;
    refresh(false);
    const GraphSubgraphObject& first = *w.GraphSubgraphs.item(1);
    const GraphSubgraphObject& hidden = *w.GraphSubgraphs.item(2);
    const GraphSubgraphObject& log = *w.GraphSubgraphs.item(3);
    EXPECT_EQ(first.MinZoomSeriesValue, 100.0f);
    EXPECT_EQ(first.MaxZoomSeriesValue, 199.0f);
    EXPECT_EQ(hidden.MinZoomSeriesValue, 0.0f);
    EXPECT_EQ(hidden.MaxZoomSeriesValue, 1.0f);
    // Linear: 95.05..203.95 after the margins, then 4 % above and 2 % below.
    pe().setWorkingAxis(0);
    EXPECT_NEAR(pe().ZoomMaxY(), 203.95 + 0.04 * 108.9, 1e-3);
    EXPECT_NEAR(pe().ZoomMinY(), 95.05 - 0.02 * 108.9, 1e-3);
    EXPECT_EQ(pe().ManualScaleControlY(), graph::PEMSC_MINMAX);
    // The log axis takes the next axis number; its zoom limits are logarithms, the rest linear.
    pe().setWorkingAxis(1);
    EXPECT_NEAR(pe().ZoomMaxY(), std::log10(double(log.ActualMaxYValue)), 1e-5);
    EXPECT_NEAR(pe().ZoomMinY(), std::log10(double(log.ActualMinYValue)), 1e-5);
    EXPECT_NEAR(pe().ManualMaxY(), log.ActualMaxYValue, 1e-3);
    EXPECT_GT(log.ActualMaxYValue, first.ActualMaxYValue);

    // The bar in progress widens the range, unless the view stays put.
    w.DynamicBarPriceIndex = {1};
    w.DynamicBarMaxValue = {500};
    w.DynamicBarMinValue = {50};
    w.zzz_Graph_AdjustZoom(false, false, false, false, false);
    EXPECT_EQ(first.MaxZoomSeriesValue, 500.0f);
    EXPECT_EQ(first.MinZoomSeriesValue, 50.0f);
    w.NoScrollFlag = true;
    w.zzz_Graph_AdjustZoom(false, false, false, false, false);
    EXPECT_EQ(first.MaxZoomSeriesValue, 199.0f);
}

TEST_F(ChartWindowTest, ChangeOfInstrumentFindsTheViewByItsDates)
{
    load(100);
    refresh();
    const int32_t views = w.GraphZooms.count();
    // A stored view of rows 20..60 that stays put, re-applied by program: it takes the place of
    // the top entry.
    w.zzz_graph_codezoom(40019, 40059, 20, 60, true);
    ASSERT_EQ(w.GraphZooms.count(), views);
    EXPECT_EQ(zoom(views).MinXRow, 20);
    EXPECT_EQ(zoom(views).MaxXRow, 60);
    EXPECT_TRUE(w.NoScrollFlag);
    // The page now starts ten days later: the same dates are rows 10..50, the top entry is
    // rewritten, nothing is pushed.
    for (double& d : w.data->IndexColumn()->values())
        d += 10;
    w.zzz_Graph_AdjustZoom(false, false, true, false, false);
    ASSERT_EQ(w.GraphZooms.count(), views);
    EXPECT_EQ(zoom(views).MinXRow, 10);
    EXPECT_EQ(zoom(views).MaxXRow, 50);
    EXPECT_EQ(zoom(views).MinX, 40019);
    EXPECT_EQ(pe().HorzScrollPos(), 10);
    // A stored view that scrolls with new bars ends on the last row, keeping its width.
    w.zzz_graph_codezoom(40019, 40059, 10, 50, false);
    EXPECT_EQ(zoom(w.GraphZooms.count()).MaxXRow, 100);
    EXPECT_EQ(zoom(w.GraphZooms.count()).MinXRow, 60);
    EXPECT_FALSE(w.NoScrollFlag);
}

TEST_F(ChartWindowTest, ScreenshotOfARefreshedChart)
{
    w.background_color = 0xFFFFFF;
    w.axes_color = 0x000000;
    w.grid_color = 0xC0C0C0;
    w.xaxisgridflag = w.yaxisgridflag = true;
    load(400, 3, 2);
    refresh();
    const QImage shot = w.grab().toImage();
    ASSERT_FALSE(shot.isNull());
    const QString file = QCoreApplication::applicationDirPath() + "/chart_window.png";
    ASSERT_TRUE(shot.save(file));
    // The series' colour reaches the painted graph.
    const QImage graph = pe().grab().toImage();
    const QColor series = graph::toQColor(0x0000FF);
    int painted = 0;
    for (int y = 0; y < graph.height(); y += 2)
        for (int x = 0; x < graph.width(); x += 2)
            painted += graph.pixelColor(x, y) == series;
    EXPECT_GT(painted, 50);
}

TEST_F(ChartWindowTest, ZoomBoxDraggedOnTheControl)
{
    load(400);
    refresh();
    QORTEX1::globals().Cursor_Mode = 3;
    QORTEX1::globals().OldCursor_Mode = 2;
    const auto pixel = [&](int row) { return pe().graphToPixel(0, row, 0).x(); };
    const int32_t views = w.GraphZooms.count();
    // Rows 100..200: far from both ends, recorded as a new view.
    ASSERT_TRUE(pe().zoomToPixels(pixel(100), pixel(200)));
    ASSERT_EQ(w.GraphZooms.count(), views + 1);
    const GraphZoomObject& top = zoom(views + 1);
    EXPECT_EQ(top.MinXRow, pe().HorzScrollPos());
    EXPECT_NEAR(top.MinXRow, 100, 1);
    EXPECT_NEAR(top.MaxXRow, 200, 1);
    EXPECT_TRUE(w.NoScrollFlag);
    EXPECT_TRUE(top.NoScroll);
    EXPECT_TRUE(w.ChangesMade);
    EXPECT_EQ(QORTEX1::globals().Cursor_Mode, 2);
    // Back to all rows; a box ending a row short of the last row (a few pixels once zoomed) is
    // extended to it.
    QORTEX1::globals().Cursor_Mode = 4;
    w.GraphZoomOut();
    ASSERT_EQ(w.GraphZooms.count(), views);
    EXPECT_EQ(w.GetPEPointsToGraph(), 400);
    QORTEX1::globals().Cursor_Mode = 3;
    ASSERT_TRUE(pe().zoomToPixels(pixel(250), pixel(399)));
    ASSERT_EQ(w.GraphZooms.count(), views + 1);
    EXPECT_EQ(zoom(views + 1).MaxXRow, 400);
    EXPECT_FALSE(w.NoScrollFlag);
}

TEST_F(ChartWindowTest, ARefreshedChartHasItsDateMarksAlongTheXAxis)
{
    load(400);
    refresh();
    const std::vector<XAxisMark>& marks = w.xAxisLabels().marks();
    ASSERT_FALSE(marks.empty());
    // The control holds exactly the marks the labels made, and the first row's year as the
    // first bottom title line.
    for (size_t i = 0; i < marks.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(pe().VertLineAnnotation(int(i)), marks[i].position);
        EXPECT_EQ(pe().VertLineAnnotationType(int(i)), marks[i].type);
        EXPECT_EQ(pe().VertLineAnnotationText(int(i)), marks[i].text);
        EXPECT_GE(marks[i].position, 0.5);
        EXPECT_LE(marks[i].position, 400);
    }
    EXPECT_EQ(pe().MultiBottomTitles(0), w.xAxisLabels().bottomTitle());
    EXPECT_TRUE(w.xAxisLabels().bottomTitle().startsWith("2009"));
    // A zoom to a few weeks marks them anew, with day lines.
    const size_t wholeRange = marks.size();
    w.zzz_graph_codezoom(40100, 40120, 101, 121, true);
    EXPECT_TRUE(w.xAxisLabels().info().DayLines);
    EXPECT_NE(w.xAxisLabels().marks().size(), wholeRange);
    for (const XAxisMark& m : w.xAxisLabels().marks()) {
        EXPECT_GE(m.position, 100.5);
        EXPECT_LE(m.position, 121);
    }
}

TEST_F(ChartWindowTest, RedrawsGoThroughTheGate)
{
    load(50);
    refresh();
    EXPECT_EQ(w.PartialResetCount(), 0);
    // The last-price updates of a bar in progress repaint its point only.
    for (int i = 0; i < 3; ++i)
        w.SetPEactions("zzz_Update_Graph_LastPrice", -1, 49, 1);
    EXPECT_EQ(w.PartialResetCount(), 3);
    w.Form_Activate();  // an invalidation keeps the count
    EXPECT_EQ(w.PartialResetCount(), 3);
    w.GraphZoomOut();   // a whole-image action starts it again
    EXPECT_EQ(w.PartialResetCount(), 0);

    // The rubber band of a drawing being placed comes off before the image is rebuilt and is
    // painted again after an invalidation.
    QORTEX1::globals().Cursor_Mode = 11;
    w.DrawingInProgress = 1;
    w.RubberBandShown = true;
    w.SetPEactions("caller", 2, 0, 0);
    EXPECT_FALSE(w.RubberBandShown);
    w.SetPEactions("caller", 3, 0, 0);
    EXPECT_TRUE(w.RubberBandShown);
    // Outside the drawing mode the band is left alone.
    QORTEX1::globals().Cursor_Mode = 2;
    w.SetPEactions("caller", 2, 0, 0);
    EXPECT_TRUE(w.RubberBandShown);
}

TEST_F(ChartWindowTest, ASeriesWithTrendAndRangeColoursGetsThem)
{
    // Close rises by one every row: every point after the first rises.
    constexpr qint32 kUp = 0x00FF00, kDown = 0x0000FF, kAbove = 0xFF0000;
    load(50);
    GraphSeriesObject& s = *w.series.item(1);
    s.IncreasingDecreasingColors = true;
    s.IncreasingColor = kUp;
    s.DecreasingColor = kDown;
    refresh();
    EXPECT_EQ(pointColour(0, 0), s.LineColor);
    for (int p = 1; p < 50; ++p)
        EXPECT_EQ(pointColour(0, p), kUp) << p;
    // Range colours win over the trend where both apply: closes above 40 (rows 41..50).
    s.UpperLowerRangeColors = true;
    s.UpperRangeColor = kAbove;
    s.UpperRangeValue = 40;
    s.LowerRangevalue = 0;
    refresh(false);
    EXPECT_EQ(pointColour(0, 39), kUp);
    for (int p = 40; p < 50; ++p)
        EXPECT_EQ(pointColour(0, p), kAbove) << p;
}

TEST_F(ChartWindowTest, APredictionSeriesIsColouredByPeriod)
{
    constexpr qint32 kTraining = 0x00A000, kPaper = 0xA00000;
    prices = std::make_shared<PriceNode>(ObjType::kPrediction, "P", QStringList{"C", "H", "L", "O"});
    w.periods = SourcePeriods{{40004, 40009}, {40010, 40019}, {}, 0};
    load(30);
    GraphSeriesObject& s = *w.series.item(1);
    s.LineColor2 = kPaper;
    s.LineColor3 = kTraining;
    refresh();
    // A line series stands one point later: training rows 5..10 are points 6..11, the paper
    // trading stretch rows 11..20 points 12..21 (from 1).
    const PeriodAnnotations& a = w.periodAnnotations();
    EXPECT_EQ(a.AnnotOptimizationStartRow(0), 6);
    EXPECT_EQ(a.AnnotOptimizationEndRow(0), 11);
    EXPECT_EQ(a.AnnotTestSetStartRow(0), 12);
    EXPECT_EQ(a.AnnotTestSetEndRow(0), 21);
    EXPECT_EQ(pointColour(0, 4), s.LineColor);
    EXPECT_EQ(pointColour(0, 5), kTraining);
    EXPECT_EQ(pointColour(0, 10), kTraining);
    EXPECT_EQ(pointColour(0, 11), kPaper);
    EXPECT_EQ(pointColour(0, 20), kPaper);
    EXPECT_EQ(pointColour(0, 21), s.LineColor);
    // The next full refresh forgets ranges that no longer apply.
    w.periods.reset();
    refresh(false);
    EXPECT_EQ(w.periodAnnotations().AnnotOptimizationStartRow(0), 0);
    EXPECT_EQ(pointColour(0, 5), s.LineColor);
}

} // namespace
} // namespace corv::test
