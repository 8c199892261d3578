// The trade marks of a strategy series: entries, exits, prices, stop and limit levels and fills,
// as graph annotations of the control, tested on a strategy node's outputs.

#include "ChartTestSupport.h"

#include "controls/GraphControl.h"

using namespace corv;
using namespace corv::test;
using namespace corv::graph;

namespace {

class TradeMarksTest : public StrategyChartTest {
protected:
    TradeMarksTest() : StrategyChartTest(40) { bars(10, 11, 9, 10); }

    // Draws the marks with a fixed distance: offset 0.5, multiplier 0.6.
    void annotate(bool lastBarInProgress = false)
    {
        float mn, mx;
        bool reset = true;
        auto& sub = *chart.GraphSubgraphs.item(1);
        sub.ManualMaxYFlag = sub.ManualMinYFlag = -1;
        sub.ManualMaxYValue = 100;
        sub.ManualMinYValue = 100 - 0.5f / 0.06f;
        series->GetMinMax(1, int(outputs[0].size()), mn, mx, reset, lastBarInProgress);
    }
    struct Mark {
        double x, y;
        int type;
        qint32 color;
    };
    std::vector<Mark> marks() const
    {
        std::vector<Mark> out;
        for (int i = 1; i <= chart.NumberGraphAnnotations; ++i)
            out.push_back({fake.GraphAnnotationX(i), fake.GraphAnnotationY(i), fake.GraphAnnotationType(i),
                           fake.GraphAnnotationColor(i)});
        return out;
    }
    std::vector<Mark> marksOfType(int type) const
    {
        std::vector<Mark> out;
        for (const Mark& m : marks())
            if (m.type == type)
                out.push_back(m);
        return out;
    }
};

} // namespace

TEST_F(TradeMarksTest, EntriesExitsAndPricesOfBothSides)
{
    extra(1, 5) = 1;    // long entry below the low
    extra(2, 5) = 9.5f; // at this price
    extra(4, 9) = 1;    // long exit above the high
    extra(5, 9) = 10.5f;
    extra(6, 12) = 1;   // short entry above the high
    extra(7, 12) = 10;
    extra(9, 15) = 1;   // short exit below the low, where the long entry signal is 0
    extra(1, 15) = 0;
    extra(10, 15) = 9;
    chart.background_color = 0xFFFFFF;
    build();
    annotate();
    const auto m = marks();
    ASSERT_EQ(m.size(), 8u);
    // Block order: long entry, its price, short entry, its price, long exit, its price, short exit, its price.
    const int types[] = {22, 14, 24, 14, 23, 14, 21, 14};
    const double xs[] = {5.25, 5, 12.25, 12, 9.25, 9, 15.25, 15};
    const double ys[] = {8.5, 9.5, 11.5, 10, 11.5, 10.5, 8.5, 9};
    const qint32 colors[] = {0xFF0000, 0xFF0000, 0x0000FF, 0x0000FF, 0xFF0000, 0xFF0000, 0x0000FF, 0x0000FF};
    for (size_t i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(m[i].type, types[i]);
        EXPECT_DOUBLE_EQ(m[i].x, xs[i]);
        EXPECT_NEAR(m[i].y, ys[i], 1e-6);
        EXPECT_EQ(m[i].color, colors[i]);
        EXPECT_EQ(fake.GraphAnnotationAxis(int(i) + 1), 0);
    }
    EXPECT_EQ(fake.GraphAnnotationTextSize(), 100);
    // Six range writes per block that found a row.
    EXPECT_EQ(fake.calls.filter("PEvsetEx 3291").size(), 8);
    // The last bar's fill marks are to be drawn again.
    EXPECT_FALSE(strategy->LastBar_Entry_Annotated);
}

TEST_F(TradeMarksTest, ExitsGiveWayToEntriesOfTheOtherSide)
{
    extra(4, 6) = 1;     // long exit ...
    extra(6, 6) = 1;     // ... where a short entry is: only the short entry
    extra(9, 8) = 1;     // short exit where the long entry is 1: not marked
    extra(1, 8) = 1;
    extra(9, 10) = 1;    // short exit where the long entry is 0: marked
    extra(1, 10) = 0;
    extra(5, 20) = 12;   // long exit price equal to the short entry price: one cross
    extra(7, 20) = 12;
    build();
    annotate();
    EXPECT_EQ(marksOfType(PEGAT_SMALL_DOWNTRIANGLE).size(), 0u);
    EXPECT_EQ(marksOfType(PEGAT_SMALL_DOWNTRIANGLESOLID).size(), 1u);
    ASSERT_EQ(marksOfType(PEGAT_SMALL_UPTRIANGLE).size(), 1u);
    EXPECT_DOUBLE_EQ(marksOfType(PEGAT_SMALL_UPTRIANGLE)[0].x, 10.25);
    ASSERT_EQ(marksOfType(PEGAT_SMALL_CROSS).size(), 1u);
    EXPECT_EQ(marksOfType(PEGAT_SMALL_CROSS)[0].color, 0x0000FF);
    // A block whose every candidate was skipped still writes its (empty) run.
    EXPECT_TRUE(fake.calls.contains("PEvsetEx 3291 4 0"));
}

TEST_F(TradeMarksTest, MissingLowIsBridgedFromEarlierBars)
{
    at(3, 7) = M;
    at(3, 6) = M;
    at(3, 5) = 4;
    extra(1, 7) = 1;
    build();
    annotate();
    ASSERT_EQ(marks().size(), 1u);
    EXPECT_DOUBLE_EQ(marks()[0].x, 7.25);
    // 0.6 x 4 = 2.4 is above the offset 0.5.
    EXPECT_NEAR(marks()[0].y, 3.5, 1e-6);
}

TEST_F(TradeMarksTest, LevelsBecomeSegmentsOnlyWithEighteenColumns)
{
    for (int r = 10; r <= 30; ++r)
        extra(3, r) = r < 20 ? 8 : 8.5f;  // long trailing stop, changing at row 20
    for (int r = 2; r <= 4; ++r)
        extra(12, r) = 12;                 // long entry limit
    extra(13, 33) = 7;                     // long exit stop where a short entry stop is: left out
    extra(15, 33) = 13;
    build(18);
    annotate();
    const auto m = marks();
    ASSERT_EQ(m.size(), 8u);
    // Stop: 10.25 .. 20.25 at 8, 20.25 .. 31.25 at 8.5.
    EXPECT_EQ(m[0].type, PEGAT_THIN_SOLIDLINE);
    EXPECT_DOUBLE_EQ(m[0].x, 10.25);
    EXPECT_EQ(m[1].type, PEGAT_LINECONTINUE);
    EXPECT_DOUBLE_EQ(m[1].x, 20.25);
    EXPECT_DOUBLE_EQ(m[2].x, 20.25);
    EXPECT_DOUBLE_EQ(m[3].x, 31.25);
    EXPECT_DOUBLE_EQ(m[3].y, 8.5);
    // Limit 2.25 .. 5.25, dotted; the short entry stop 33.25 .. 34.25, short colour.
    EXPECT_EQ(m[4].type, PEGAT_DOT_LINE);
    EXPECT_DOUBLE_EQ(m[4].x, 2.25);
    EXPECT_DOUBLE_EQ(m[5].x, 5.25);
    EXPECT_DOUBLE_EQ(m[6].y, 13);
    EXPECT_EQ(m[6].color, 0x0000FF);

    // Ten extra columns draw no stop and limit orders: only the trailing stop.
    clearChart();
    page = addPage();
    build(10);
    annotate();
    EXPECT_EQ(marks().size(), 4u);
}

TEST_F(TradeMarksTest, RowStepThinsMarksToTheChartWidthAndWindow)
{
    fake.setClientSize(QSize(300, 200));
    struct Row {
        const char* name;
        int rows;
        bool zoom;
        int scroll, toGraph;
        std::vector<int> signalRows;
        std::vector<double> marked;
    };
    const Row rows[] = {
        {"600 bars on 300 pixels: every bar", 600, false, 1, 0, {10, 11, 12}, {10.25, 11.25, 12.25}},
        {"5000 bars: a step of 8", 5000, false, 1, 0, {10, 11, 18, 19}, {10.25, 18.25}},
        {"zoomed to 101..150 of 150", 150, true, 101, 100, {100, 101, 150}, {101.25, 150.25}},
        {"zoomed from 0", 150, true, 0, 100, {1, 99, 100}, {1.25, 99.25}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        clearChart();
        page = addPage();
        outputs.assign(22, std::vector<float>(size_t(row.rows), M));
        bars(10, 11, 9, 10);
        for (int r : row.signalRows)
            extra(1, r) = 1;
        build(10);
        fake.setZoomMode(row.zoom);
        fake.setHorzScrollPos(row.scroll);
        fake.setPointsToGraph(row.toGraph);
        annotate();
        std::vector<double> xs;
        for (const Mark& m : marks())
            xs.push_back(m.x);
        EXPECT_EQ(xs, row.marked);
    }
}

TEST_F(TradeMarksTest, ColoursFollowTheBackground)
{
    struct Row {
        int32_t background;
        qint32 longColor, shortColor;
    };
    for (const Row& row : {Row{0xFF0000, 0xFFFFFF, 0x0000FF}, Row{0x808080, 0xFF8000, 0x0000FF},
                           Row{0, 0xFF8000, 0x0000FF}, Row{0x0000FF, 0xFF0000, 0xFFFFFF}}) {
        SCOPED_TRACE(row.background);
        chart.background_color = row.background;
        chart.NumberGraphAnnotations = 0;
        series = series ? series : build();
        series->zzz_trading_annotate_fillpoint(7, 9.5f, true);
        series->zzz_trading_annotate_fillpoint(8, 10.5f, false, true);
        EXPECT_EQ(chart.NumberGraphAnnotations, 2);
        EXPECT_EQ(fake.GraphAnnotationColor(1), row.longColor);
        EXPECT_EQ(fake.GraphAnnotationColor(2), row.shortColor);
        EXPECT_EQ(fake.GraphAnnotationType(2), PEGAT_SMALL_CROSS);
        EXPECT_EQ(fake.GraphAnnotationX(2), 8);
        EXPECT_EQ(fake.GraphAnnotationY(2), 10.5);
    }
}

TEST_F(TradeMarksTest, FinishResetsTheStrategysLastBarFlags)
{
    build();
    strategy->LastBar_Entry_Annotated = strategy->LastBar_Exit_Annotated = true;
    chart.NumberGraphAnnotations = 4;
    series->zzz_trading_annotate(true);
    EXPECT_FALSE(strategy->LastBar_Entry_Annotated);
    EXPECT_FALSE(strategy->LastBar_Exit_Annotated);
    EXPECT_EQ(chart.members.last(), "zzz_Update_Graph_LastPrice_NewTickFill " + uniques[0] + " 1");
    EXPECT_EQ(chart.NumberGraphAnnotations, 4);
    EXPECT_EQ(fake.model().GraphAnnotationText.size(), 0);
}

TEST_F(TradeMarksTest, NoExtraColumnsOrNoRowsGiveNothing)
{
    auto plain = std::make_shared<PriceNode>(ObjType::kDataFile, "P", QStringList{"C"});
    plain->fill({{1, 2}});
    const QString u = input(page, plain, 1);
    refreshPages();
    auto s = addSeries(1, 10, 1, {"P"}, {u});
    placeSeries();
    chart.NumberGraphAnnotations = 3;
    s->zzz_trading_annotate(false);
    EXPECT_EQ(chart.NumberGraphAnnotations, 3);

    clearChart();
    page = addPage();
    outputs.assign(22, {});
    build();
    fake.calls.clear();
    series->zzz_trading_annotate(false);
    EXPECT_TRUE(fake.calls.filter("PEvsetEx").isEmpty());
}

// Through the real widget: a long entry's solid triangle shows in the long colour below the bar.
TEST_F(TradeMarksTest, RealWidgetDrawsTheEntryTriangleBelowTheBar)
{
    GraphControl control;
    control.resize(400, 300);
    chart.pesgraph1 = &control;
    chart.background_color = 0xFFFFFF;
    control.setGraphBackColor(0xFFFFFF);
    control.setDeskColor(0xFFFFFF);
    control.setGridLineControl(PEGLC_NONE);
    extra(1, 20) = 1;
    build(10);
    control.setSubsets(3);
    control.setPoints(40);
    series->RefreshData();
    series->RefreshFormat(false, 0);
    control.setManualScaleControlY(PEMSC_MINMAX);
    control.setManualMinY(0);
    control.setManualMaxY(20);
    annotate();
    ASSERT_EQ(chart.NumberGraphAnnotations, 1);
    const double x = control.GraphAnnotationX(1), y = control.GraphAnnotationY(1);
    EXPECT_DOUBLE_EQ(x, 20.25);
    EXPECT_LT(y, 9);
    control.PEactions(RESET_IMAGE);
    const QImage& img = control.cachedImage();
    const QPoint at = control.graphToPixel(0, x, y).toPoint();
    int blue = 0;
    for (int dx = -4; dx <= 4; ++dx)
        for (int dy = -4; dy <= 4; ++dy) {
            const QColor c = img.pixelColor(at + QPoint(dx, dy));
            blue += c.blue() > 180 && c.red() < 80 && c.green() < 80;
        }
    EXPECT_GT(blue, 6);
    // Nothing of it far above the bar.
    EXPECT_EQ(img.pixelColor(control.graphToPixel(0, x, 18).toPoint()), QColor(Qt::white));
    chart.pesgraph1 = &fake;
}
