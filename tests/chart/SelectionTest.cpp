// Selection marks of a series: appended behind the chart's own annotations, thinned to about 25
// intervals of the rows in view, held inside the visible band, cut off again on unselect; and
// the box painted at once through the real widget.

#include "ChartTestSupport.h"

#include "controls/GraphControl.h"

using namespace corv;
using namespace corv::test;
using namespace corv::graph;

namespace {

class SelectionTest : public ChartTest {
protected:
    // A line over `rows` rows, values 1..rows except where `missing` says; Y band 0..rows.
    std::shared_ptr<GraphSeriesObject> line(int rows, std::vector<int> missing = {})
    {
        std::vector<float> values(static_cast<size_t>(rows));
        for (int r = 1; r <= rows; ++r)
            values[size_t(r - 1)] = float(r);
        prices->fill({values});
        page = addPage();
        const QString u = input(page, prices, 1);
        refreshPages();
        for (int r : missing)
            page->InputColumn(rt::Variant::fromString(u))->setRow(r, M);
        auto s = addSeries(1, 10, 1, {"L"}, {u});
        placeSeries();
        auto& sub = *chart.GraphSubgraphs.item(1);
        sub.ActualMinYValue = 0;
        sub.ActualMaxYValue = float(rows);
        fake.setManualScaleControlY(PEMSC_MINMAX);
        fake.setManualMinY(0);
        fake.setManualMaxY(rows);
        return s;
    }
    std::vector<double> marksX() const
    {
        std::vector<double> out;
        for (int i = chart.NumberGraphAnnotationsPreSelect + 1; i <= chart.NumberGraphAnnotations; ++i)
            out.push_back(fake.GraphAnnotationX(i));
        return out;
    }
    std::shared_ptr<PriceNode> prices = std::make_shared<PriceNode>(ObjType::kDataFile, "P", QStringList{"Close"});
    std::shared_ptr<datacluster> page;
};

} // namespace

TEST_F(SelectionTest, MarksAreThinnedToTheRowsInView)
{
    struct Row {
        const char* name;
        int rows;
        bool zoom;
        int scroll, toGraph;
        int count;
        double firstX, lastX;
    };
    const Row rows[] = {
        {"100 rows", 100, false, 1, 0, 25, 1, 97},
        {"500 rows", 500, false, 1, 0, 25, 1, 481},
        {"20 rows", 20, false, 1, 0, 20, 1, 20},
        {"39 rows", 39, false, 1, 0, 20, 1, 39},
        {"zoomed to 200..260 of 1000", 1000, true, 200, 61, 31, 200, 260},
        {"zoom without points to graph", 30, true, 5, 0, 30, 1, 30},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        clearChart();
        auto s = line(row.rows);
        fake.setZoomMode(row.zoom);
        fake.setHorzScrollPos(row.scroll);
        fake.setPointsToGraph(row.toGraph);
        s->setSelected(-1);
        const auto x = marksX();
        ASSERT_EQ(int(x.size()), row.count);
        EXPECT_EQ(x.front(), row.firstX);
        EXPECT_EQ(x.back(), row.lastX);
        s->setSelected(0);
    }
}

TEST_F(SelectionTest, MarksGoBehindTheChartsAnnotationsAndUnselectCutsExactlyThem)
{
    auto s = line(100, {5});
    for (int i = 1; i <= 5; ++i) {
        fake.setGraphAnnotationX(i, i);
        fake.setGraphAnnotationY(i, i);
        fake.setGraphAnnotationType(i, PEGAT_SMALL_CROSS);
    }
    chart.NumberGraphAnnotations = 5;
    chart.background_color = 0;
    s->SelectedPointIndex = 7;
    fake.calls.clear();
    s->setSelected(-1);
    EXPECT_EQ(chart.NumberGraphAnnotationsPreSelect, 5);
    EXPECT_EQ(chart.NumberGraphAnnotations, 30);
    EXPECT_EQ(chart.LastPriceUpdateSelectionFlag, -1);
    // Six bulk writes, in order, over elements 6..30.
    EXPECT_EQ(fake.calls.filter("PEvsetEx"),
              QStringList({"PEvsetEx 3291 6 25", "PEvsetEx 3292 6 25", "PEvsetEx 3002 6 25", "PEvsetEx 3236 6 25",
                           "PEvsetEx 3293 6 25", "PEvsetEx 3246 6 25"}));
    EXPECT_EQ(fake.GraphAnnotationType(6), PEGAT_SMALL_SQUARESOLID);
    EXPECT_EQ(fake.GraphAnnotationColor(6), 0xFFFFFF);
    EXPECT_EQ(fake.GraphAnnotationAxis(6), 0);
    // The missing value at row 5 sits on the bottom of the band; row 97 below its top.
    const double bottom = fake.GraphAnnotationY(7), top = fake.GraphAnnotationY(30);
    EXPECT_GT(bottom, 0);
    EXPECT_LT(bottom, 2);
    EXPECT_DOUBLE_EQ(top, 97);
    // A box for each mark, painted at once.
    EXPECT_EQ(fake.calls.filter("FillRect").size(), 25);
    // Selecting again changes nothing.
    s->setSelected(-1);
    EXPECT_EQ(chart.NumberGraphAnnotations, 30);
    EXPECT_EQ(s->SelectedPointIndex, 7);

    s->setSelected(0);
    EXPECT_EQ(s->SelectedPointIndex, 0);
    EXPECT_EQ(chart.NumberGraphAnnotations, 5);
    EXPECT_EQ(chart.NumberGraphAnnotationsPreSelect, -1);
    EXPECT_EQ(fake.annotationCount(), 6);
    EXPECT_EQ(fake.model().GraphAnnotationColor.size(), 6);
    EXPECT_EQ(fake.model().GraphAnnotationText.size(), 6);
}

TEST_F(SelectionTest, SeveralSelectedSeriesShareTheMarksAfterTheChartsOwn)
{
    auto a = line(40);
    auto b = std::make_shared<GraphSeriesObject>();
    b->Setup(&chart, 1, 10, 1, {"B"}, {a->uniquename});
    b->PESubgraph = 1;
    b->pesubset = 1;
    a->setSelected(-1);
    const int32_t afterA = chart.NumberGraphAnnotations;
    b->setSelected(-1);
    EXPECT_EQ(chart.NumberGraphAnnotationsPreSelect, 0);
    EXPECT_EQ(chart.NumberGraphAnnotations, afterA);
    // One unselect cuts every mark; the other then finds none and leaves the chart alone.
    a->setSelected(0);
    EXPECT_EQ(fake.annotationCount(), 0);
    b->setSelected(0);
    EXPECT_EQ(chart.NumberGraphAnnotations, 0);
    EXPECT_EQ(chart.NumberGraphAnnotationsPreSelect, -1);
    // reselect of an unselected series does nothing; of a selected one paints no box.
    b->reselect();
    EXPECT_EQ(chart.NumberGraphAnnotations, 0);
    b->setSelected(-1);
    fake.calls.clear();
    b->reselect();
    EXPECT_EQ(fake.calls.filter("FillRect").size(), 0);
    EXPECT_EQ(chart.NumberGraphAnnotations, 20);
    // The zoom fitting's form rebuilds the image first.
    fake.calls.clear();
    b->zzz_select(0, -1);
    EXPECT_EQ(fake.calls.first(), "PEactions 2");
}

TEST_F(SelectionTest, SeriesWithoutRowsGetsNoMarks)
{
    prices->fill({{}});
    page = addPage();
    const QString u = input(page, prices, 1);
    auto s = addSeries(1, 10, 1, {"E"}, {u});
    placeSeries();
    chart.NumberGraphAnnotations = 3;
    s->setSelected(-1);
    EXPECT_EQ(chart.NumberGraphAnnotationsPreSelect, 3);
    EXPECT_EQ(chart.NumberGraphAnnotations, 3);
    EXPECT_EQ(chart.LastPriceUpdateSelectionFlag, -1);
    EXPECT_TRUE(fake.calls.filter("PEvsetEx 32").isEmpty());
}

// Through the real widget: black 10 x 10 boxes on a light chart, gone when the image is rebuilt;
// the marks stay as annotations.
TEST_F(SelectionTest, RealWidgetPaintsTheBoxesAtOnce)
{
    GraphControl control;
    control.resize(400, 300);
    control.show();
    chart.pesgraph1 = &control;
    chart.background_color = 0xFFFFFF;
    control.setGraphBackColor(0xFFFFFF);
    control.setDeskColor(0xFFFFFF);
    control.setGridLineControl(PEGLC_NONE);
    auto s = line(20);
    control.setSubsets(1);
    control.setPoints(20);
    control.setManualScaleControlY(PEMSC_MINMAX);
    control.setManualMinY(0);
    control.setManualMaxY(20);
    s->setSelected(-1);
    ASSERT_EQ(control.windowBoxes().size(), 20u);
    const QRect box = control.windowBoxes()[9].rect;
    EXPECT_EQ(box.size(), QSize(10, 10));
    QImage shown = control.grab().toImage();
    EXPECT_EQ(shown.pixelColor(box.center()), QColor(Qt::black));
    control.PEactions(RESET_IMAGE);
    EXPECT_TRUE(control.windowBoxes().empty());
    EXPECT_EQ(control.annotationCount(), 21);
    chart.pesgraph1 = &fake;
}
