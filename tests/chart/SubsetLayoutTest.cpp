// The chart's series laid out as subsets and axes of the graph control: numbering, legend, axis
// settings and height shares, the value given to subgraphs without data with the one hand-over
// of the Y values, the area drawing of long zooms, and the axes helpers.

#include "ChartTestSupport.h"

#include "chart/SubsetLayout.h"

using namespace corv;
using namespace corv::test;

namespace {

class SubsetLayoutTest : public ChartTest {
protected:
    SubsetLayoutTest()
    {
        page = addPage();
        prices->fill({std::vector<float>(size_t(kRows), 10), std::vector<float>(size_t(kRows), 11),
                      std::vector<float>(size_t(kRows), 9), std::vector<float>(size_t(kRows), 10)});
        empty->fill({std::vector<float>(size_t(kRows), M)});
        names = inputs(page, prices, 1, 4);
        nothing = input(page, empty, 1);
        refreshPages();
    }

    SubsetLayout layout(int16_t slotTotal)
    {
        slotCount = slotTotal;
        while (chart.GraphSubgraphs.count() < slotTotal)
            chart.GraphSubgraphs.add(std::make_shared<GraphSubgraphObject>());
        return SubsetLayout(chart, slotCount, subsets, visible, counts);
    }
    // An open-high-low-close series (style 2) or a line of the close.
    std::shared_ptr<GraphSeriesObject> bars(int16_t slot)
    {
        return addSeries(slot, 2, 0xFF, {"C", "H", "L", "O"}, {names[0], names[1], names[2], names[3]});
    }
    std::shared_ptr<GraphSeriesObject> line(int16_t slot, const QString& unique)
    {
        auto s = std::make_shared<GraphSeriesObject>();
        s->Setup(&chart, slot, 4, 0xFF, {"x"}, {unique});
        chart.series.add(s);
        return s;
    }
    void shape()
    {
        fake.setSubsets(std::max<int>(1, subsets));
        fake.setPoints(kRows);
    }

    static constexpr int kRows = 30;
    std::shared_ptr<PriceNode> prices = std::make_shared<PriceNode>(ObjType::kDataFile, "X", QStringList{"Close", "High", "Low", "Open"});
    std::shared_ptr<PriceNode> empty = std::make_shared<PriceNode>(ObjType::kIndicator, "E", QStringList{"E"});
    std::shared_ptr<datacluster> page;
    QStringList names;
    QString nothing;
    int16_t slotCount = 0;
    int16_t subsets = 0;
    std::vector<int16_t> visible, counts;
};

} // namespace

TEST_F(SubsetLayoutTest, SeriesBecomeSubsetsOnTheVisibleSubgraphsAxes)
{
    auto l = layout(3);
    auto a = bars(1);
    auto b = line(1, names[0]);
    auto c = line(1, names[1]);
    auto d = line(3, names[2]);
    l.SeriesSetup();
    EXPECT_EQ(chart.NumberVisibleSubGraphs, 2);
    EXPECT_EQ(subsets, 7);
    std::vector<int16_t> first, axis, legend, rank;
    for (const auto& s : {a, b, c, d}) {
        first.push_back(s->pesubset), axis.push_back(s->PESubgraph), legend.push_back(s->PELegendPosition);
        rank.push_back(s->Rank);
        EXPECT_EQ(s->PEPlotMethod, -1);
        EXPECT_EQ(s->NullSubset, -1);
    }
    EXPECT_EQ(first, std::vector<int16_t>({0, 4, 5, 6}));
    EXPECT_EQ(axis, std::vector<int16_t>({1, 1, 1, 2}));
    EXPECT_EQ(legend, std::vector<int16_t>({1, 2, 3, 4}));
    EXPECT_EQ(rank, std::vector<int16_t>({1, 2, 3, 4}));
    EXPECT_EQ(counts, std::vector<int16_t>({0, 6, 0, 1}));
    EXPECT_EQ(visible, std::vector<int16_t>({0, -1, 0, -1}));
    EXPECT_TRUE(chart.GraphSubgraphs.item(1)->Visible);
    EXPECT_FALSE(chart.GraphSubgraphs.item(2)->Visible);
    EXPECT_TRUE(chart.GraphSubgraphs.item(3)->Visible);

    shape();
    chart.GraphSubgraphs.item(3)->logaxisflag = -1;
    for (int x : {0, 1}) {
        fake.setWorkingAxis(x);
        fake.setLogScaleExpLabels(true);
    }
    l.SubsetSetup();
    EXPECT_EQ(fake.model().SubsetsToLegend.values(), std::vector<int>({0, 4, 5, 6}));
    EXPECT_EQ(fake.model().MultiAxesSubsets.values(), std::vector<int>({6, 1}));
    EXPECT_NEAR(fake.MultiAxesProportions(0), 2.0 / 3, 1e-6);
    EXPECT_NEAR(fake.MultiAxesProportions(1), 1.0 / 3, 1e-6);
    struct Axis {
        int scale;
        bool expLabels;  // a linear axis' exponent labels are left as they were
    };
    const Axis axes[] = {{graph::PEAC_NORMAL, true}, {graph::PEAC_LOG, false}};
    for (int x : {0, 1}) {
        SCOPED_TRACE(x);
        fake.setWorkingAxis(x);
        EXPECT_EQ(fake.YAxisScaleControl(), axes[x].scale);
        EXPECT_EQ(fake.LogScaleExpLabels(), axes[x].expLabels);
        EXPECT_EQ(fake.ShowYAxis(), 2);
        EXPECT_EQ(fake.ShowTickMarkY(), 1);
        EXPECT_EQ(fake.ShowTickMarkRY(), 1);
    }
}

TEST_F(SubsetLayoutTest, HiddenSeriesTakesNoSubsetButARank)
{
    auto l = layout(1);
    auto a = line(1, names[0]);
    auto hidden = line(1, names[1]);
    auto c = line(1, names[2]);
    hidden->setIsVisible(0);
    l.SeriesSetup();
    EXPECT_EQ(a->pesubset, 0);
    EXPECT_EQ(hidden->pesubset, -1);
    EXPECT_EQ(hidden->PELegendPosition, -1);
    EXPECT_EQ(hidden->PESubgraph, -1);
    EXPECT_EQ(hidden->Rank, 2);
    EXPECT_EQ(c->pesubset, 1);
    EXPECT_EQ(c->PELegendPosition, 2);
    EXPECT_EQ(c->Rank, 3);

    // A series outside the slots is not placed and has no rank.
    auto outside = line(4, names[3]);
    outside->Rank = 9;
    l.SeriesSetup();
    EXPECT_EQ(outside->pesubset, -1);
    EXPECT_EQ(outside->Rank, 9);
}

TEST_F(SubsetLayoutTest, EmptiedSubgraphInAZoomAsksForTheZoomAgain)
{
    for (bool zoomed : {true, false}) {
        SCOPED_TRACE(zoomed);
        clearChart();
        chart.data = page;
        chart.ZoomBugFlag = 0;
        auto l = layout(2);
        line(1, names[0]);
        auto second = line(2, names[1]);
        fake.setZoomMode(zoomed);
        l.SeriesSetup();
        chart.ZoomBugFlag = 0;
        l.SeriesSetup();
        EXPECT_EQ(chart.ZoomBugFlag, 0);
        second->setIsVisible(0);
        l.SeriesSetup();
        EXPECT_EQ(chart.NumberVisibleSubGraphs, 1);
        EXPECT_EQ(chart.ZoomBugFlag, zoomed ? -1 : 0);
    }
}

TEST_F(SubsetLayoutTest, SubgraphWithoutDataGetsOneValueAndTheBufferGoesInOneCall)
{
    auto l = layout(3);
    line(1, nothing);
    line(2, nothing);
    line(2, names[0]);
    line(3, names[1]);
    l.SeriesSetup();
    shape();
    std::vector<float> buffer(size_t(4 * kRows + 1), 5.0f);
    fake.setGridInFront(true);
    fake.calls.clear();
    l.PEBugAdjust(buffer);
    EXPECT_EQ(fake.calls, QStringList({"PEvset 2140 120"}));
    EXPECT_FALSE(fake.GridInFront());
    std::vector<float> firsts;
    for (int s = 0; s < 4; ++s)
        firsts.push_back(fake.YData(s, 0));
    EXPECT_EQ(firsts, std::vector<float>({0, 5, 5, 5}));
    EXPECT_EQ(fake.YData(0, 1), 5);
}

TEST_F(SubsetLayoutTest, LongZoomDrawsAreasAsBars)
{
    auto l = layout(1);
    auto area = addSeries(1, 7, 0xFF, {"C"}, {names[0]});
    auto bar = addSeries(1, 6, 0xFF, {"H"}, {names[1]});
    l.SeriesSetup();
    shape();
    fake.setPlottingMethods(0, graph::PEGPM_AREA);
    fake.setPlottingMethods(1, graph::PEGPM_BAR);
    struct Row {
        const char* name;
        int32_t minRow, maxRow;  // 0, 0: empty stack
        int areaMethod;
    };
    const Row rows[] = {
        {"10001 rows", 1, 10001, graph::PEGPM_BAR},
        {"10000 rows", 2, 10001, graph::PEGPM_AREA},
        {"10001 rows again", 1, 10001, graph::PEGPM_BAR},
        {"empty stack", 0, 0, graph::PEGPM_AREA},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        chart.GraphZooms.clear();
        if (row.maxRow) {
            chart.GraphZooms.add(std::make_shared<GraphZoomObject>());
            auto z = std::make_shared<GraphZoomObject>();
            z->MinXRow = row.minRow, z->MaxXRow = row.maxRow;
            chart.GraphZooms.add(z);
        }
        l.fixPEbarbug();
        EXPECT_EQ(fake.PlottingMethods(area->pesubset), row.areaMethod);
        EXPECT_EQ(fake.PlottingMethods(bar->pesubset), graph::PEGPM_BAR);  // a bar series stays a bar series
    }
}

TEST_F(SubsetLayoutTest, HeightSharesSumToOne)
{
    struct Row {
        const char* name;
        std::vector<float> proportions;
        std::vector<double> control;
        std::vector<double> expected;
    };
    const Row rows[] = {
        {"two unset", {0, 0}, {}, {2.0 / 3, 1.0 / 3}},
        {"three unset", {0, 0, 0}, {}, {0.5, 0.25, 0.25}},
        {"one unset", {0}, {}, {1}},
        {"sum 1.1", {0.5f, 0.3f, 0.3f}, {}, {0.5 / 1.1, 0.3 / 1.1, 1 - (0.5f / 1.1f + 0.3f / 1.1f)}},
        {"already in the control (sum alike)", {0.5f, 0.5f}, {0.7, 0.3}, {0.5, 0.5}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        clearChart();
        chart.data = page;
        chart.GraphSubgraphs.clear();
        fake.setMultiAxesProportions(-1, 0);
        for (size_t a = 0; a < row.control.size(); ++a)
            fake.setMultiAxesProportions(int(a), row.control[a]);
        auto l = layout(int16_t(row.proportions.size()));
        for (size_t i = 0; i < row.proportions.size(); ++i) {
            chart.GraphSubgraphs.item(int32_t(i + 1))->Proportion = row.proportions[i];
            line(int16_t(i + 1), names[0]);
        }
        l.SeriesSetup();
        l.AxesProportionsUpdate();
        float sum = 0;
        for (size_t i = 0; i < row.expected.size(); ++i) {
            const float p = chart.GraphSubgraphs.item(int32_t(i + 1))->Proportion;
            EXPECT_NEAR(p, row.expected[i], 1e-6);
            sum += p;
            const double inControl = row.control.empty() ? p : row.control[i];
            EXPECT_NEAR(fake.MultiAxesProportions(int(i)), inControl, 1e-6);
        }
        EXPECT_NEAR(sum, 1, 1e-6);
    }
}

TEST_F(SubsetLayoutTest, AxesHelpers)
{
    auto l = layout(3);
    line(1, names[0]);
    line(3, names[1]);
    l.SeriesSetup();
    shape();
    EXPECT_EQ(l.computeaxis(1), 0);
    EXPECT_EQ(l.computeaxis(2), -1);
    EXPECT_EQ(l.computeaxis(3), 1);
    EXPECT_EQ(l.computeaxis(7), -1);

    // Shares the user dragged reach the subgraph objects.
    fake.setMultiAxesProportions(0, 0.75);
    fake.setMultiAxesProportions(1, 0.25);
    l.AxesProportionsRefresh();
    EXPECT_FLOAT_EQ(chart.GraphSubgraphs.item(1)->Proportion, 0.75f);
    EXPECT_FLOAT_EQ(chart.GraphSubgraphs.item(2)->Proportion, 0.0f);
    EXPECT_FLOAT_EQ(chart.GraphSubgraphs.item(3)->Proportion, 0.25f);

    // Pixel extents of axis 1: unzoomed over all points, zoomed over the points shown, each with
    // the point padding.
    l.SubsetSetup();
    fake.setWorkingAxis(1);
    fake.setManualMinY(8), fake.setManualMaxY(12), fake.setZoomMinY(9), fake.setZoomMaxY(11);
    fake.setPointPadding(0.5);
    struct Row {
        const char* name;
        bool zoomed;
        double x1, y1, x2, y2;
    };
    const Row rows[] = {{"unzoomed", false, 0.5, 12, kRows + 0.5, 8}, {"zoomed", true, 4.5, 11, 14.5, 9}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        fake.setZoomMode(row.zoomed);
        fake.setPointsToGraph(10);
        fake.setHorzScrollPos(5);
        int32_t left, top, right, bottom;
        l.getPESubGraphPixelExtents(1, left, top, right, bottom);
        const QPointF tl = fake.graphToPixel(1, row.x1, row.y1);
        const QPointF br = fake.graphToPixel(1, row.x2, row.y2);
        EXPECT_EQ(left, int(std::floor(tl.x())));
        EXPECT_EQ(top, int(std::floor(tl.y())));
        EXPECT_EQ(right, int(std::floor(br.x())));
        EXPECT_EQ(bottom, int(std::floor(br.y())));
        EXPECT_LT(left, right);
        EXPECT_LT(top, bottom);
    }
}

TEST(GapThreshold, ByFrequency)
{
    struct Row {
        double frequency;
        double width, gap;
    };
    const Row rows[] = {{4, 0, 45}, {5, 0, 10}, {6, 0.6, 4}, {1, 0.5, 1}, {12, 0.5, 1}, {13.5, 0.5, 1}};
    FakeGraphControl pe;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.frequency);
        initializeGapThreshold(pe, row.frequency);
        EXPECT_EQ(pe.BarWidth(), row.width);
        EXPECT_EQ(pe.LineGapThreshold(), row.gap);
    }
}
