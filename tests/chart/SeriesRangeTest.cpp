// The value range of a series over the rows in view, and the room for a strategy's trade marks.

#include "ChartTestSupport.h"

#include <random>

using namespace corv;
using namespace corv::test;

namespace {

constexpr float kNone = kMissingFloat;

class RangeTest : public ChartTest {
protected:
    RangeTest()
    {
        page = addPage();
        prices->fill({{5, 3.2e38f, M, 7, 6}, {9, 8, 10, 9, 9}, {1, 2, 0.5f, 3, 2}, {4, 4, 4, -1, 4}, {M, M, M, M, M}});
        cols = inputs(page, prices, 1, 5);
        refreshPages();
    }
    // The range of a series of the given style over rows first..last.
    std::pair<float, float> range(int16_t style, const QStringList& uniques, int first, int last, bool draw = true)
    {
        chart.series.clear();
        auto s = addSeries(1, style, 1, QStringList({"C", "H", "L", "O"}).mid(0, int(uniques.size())), uniques);
        placeSeries();
        if (draw)
            s->RefreshData();
        float mn = 0, mx = 0;
        bool reset = false;
        s->GetMinMax(first, last, mn, mx, reset, false);
        return {mn, mx};
    }
    std::shared_ptr<PriceNode> prices = std::make_shared<PriceNode>(ObjType::kDataFile, "IBM",
                                                                    QStringList{"Close", "High", "Low", "Open", "Empty"});
    std::shared_ptr<datacluster> page;
    QStringList cols;
};

} // namespace

TEST_F(RangeTest, ColumnsScannedByLineType)
{
    struct Row {
        const char* name;
        int16_t style;
        QList<int> columns;
        int first, last;
        float min, max;
    };
    const Row rows[] = {
        {"line: main only, 3.2E38 counts, missing does not", 10, {0}, 1, 5, 5, 3.2e38f},
        {"line over rows 3 to 5", 10, {0}, 3, 5, 6, 7},
        {"first above last", 10, {0}, 4, 3, kNone, -kNone},
        {"empty main column", 10, {4}, 1, 5, kNone, -kNone},
        {"HLC adds high and low", 1, {0, 1, 2}, 3, 5, 0.5f, 10},
        {"OHLC adds the open", 2, {0, 1, 2, 3}, 3, 5, -1, 10},
        {"candles", 3, {0, 1, 2, 3}, 4, 4, -1, 9},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QStringList u;
        for (int c : row.columns)
            u << cols[c];
        for (bool drawn : {true, false}) {
            SCOPED_TRACE(drawn ? "from the control" : "from the columns");
            const auto [mn, mx] = range(row.style, u, row.first, row.last, drawn);
            EXPECT_EQ(mn, row.min);
            EXPECT_EQ(mx, row.max);
        }
    }
}

// The control's range summaries and the library's scan of the columns agree on every window,
// also after the series moved to other subsets.
TEST_F(RangeTest, ControlSummariesAgreeWithTheColumnScan)
{
    const int n = 3000;
    std::mt19937 rng(7);
    std::vector<std::vector<float>> data(4, std::vector<float>(n));
    for (auto& c : data)
        for (auto& v : c)
            v = rng() % 17 == 0 ? M : float(int(rng() % 20000) - 10000) / 8;
    auto big = std::make_shared<PriceNode>(ObjType::kDataFile, "Big", QStringList{"C", "H", "L", "O"});
    big->fill(data);
    clearChart();
    auto p = addPage();
    const QStringList u = inputs(p, big, 1, 4);
    refreshPages();
    auto line = addSeries(1, 10, 1, {"x"}, {u[3]});
    auto candles = addSeries(1, 3, 1, {"C", "H", "L", "O"}, u);
    placeSeries();
    line->RefreshData();
    candles->RefreshData();
    for (int k = 0; k < 300; ++k) {
        if (k == 150) {
            // The line is hidden: the candles move to subset 0 without being drawn again there.
            line->setIsVisible(0);
            placeSeries();
        }
        int a = int(rng() % n) + 1, b = int(rng() % n) + 1;
        if (k % 3 == 0)
            b = std::min(n, a + int(rng() % 300));
        float mn1, mx1;
        bool reset = false;
        candles->GetMinMax(std::min(a, b), std::max(a, b), mn1, mx1, reset, false);
        float lo = kNone, hi = -kNone;
        for (const auto& c : data)
            for (int r = std::min(a, b); r <= std::max(a, b); ++r)
                if (!isMissing(c[size_t(r - 1)])) {
                    lo = std::min(lo, c[size_t(r - 1)]);
                    hi = std::max(hi, c[size_t(r - 1)]);
                }
        ASSERT_EQ(mn1, lo) << a << " " << b;
        ASSERT_EQ(mx1, hi) << a << " " << b;
    }
}

TEST_F(RangeTest, ResetClearsEveryAnnotationOnceAndComesBackFalse)
{
    for (int i = 1; i <= 5; ++i) {
        fake.setGraphAnnotationX(i, i);
        fake.setGraphAnnotationY(i, i);
        fake.setGraphAnnotationType(i, 14);
    }
    chart.NumberGraphAnnotations = 5;
    chart.NumberGraphAnnotationsPreSelect = 3;
    auto s = addSeries(1, 10, 1, {"C"}, {cols[0]});
    placeSeries();
    float mn, mx;
    bool reset = true;
    s->GetMinMax(1, 5, mn, mx, reset, false);
    EXPECT_FALSE(reset);
    EXPECT_EQ(chart.NumberGraphAnnotations, 0);
    EXPECT_EQ(chart.NumberGraphAnnotationsPreSelect, -1);
    EXPECT_EQ(fake.annotationCount(), 0);
    EXPECT_EQ(fake.model().GraphAnnotationText.size(), 0);
}

namespace {

class StrategyRangeTest : public StrategyChartTest {
protected:
    std::pair<float, float> range(int first, int last)
    {
        float mn, mx;
        bool reset = false;
        series->GetMinMax(first, last, mn, mx, reset, false);
        return {mn, mx};
    }
};

} // namespace

TEST_F(StrategyRangeTest, MarkDistanceFollowsTheSpanOrTheFixedEnds)
{
    build();
    range(1, 40);
    EXPECT_FLOAT_EQ(series->annotationoffset(), 0.06f);
    EXPECT_FLOAT_EQ(series->annotationmultiplier(), 0.6f);
    auto& sub = *chart.GraphSubgraphs.item(1);
    sub.ManualMaxYFlag = -1;
    sub.ManualMaxYValue = 100;
    sub.ManualMinYFlag = -1;
    sub.ManualMinYValue = 50;
    range(1, 40);
    EXPECT_FLOAT_EQ(series->annotationoffset(), 3);
}

TEST_F(StrategyRangeTest, SignalsWidenTheRangeByTheirMarkDistance)
{
    struct Row {
        const char* name;
        float price;
        int signalColumn;  // extra column
        float signal;
        float min, max;
    };
    const Row rows[] = {
        {"long entry at 10: the offset", 10, 1, 1, 7, 13},
        {"long entry at 2: 60 % of the price", 2, 1, 1, 0.8f, 3.2f},
        {"short exit at -2", -2, 9, 1, -3.2f, -0.8f},
        {"long exit of 2 is no signal", 10, 4, 2, 10, 10},
        {"short entry 0.5 is no signal", 10, 6, 0.5f, 10, 10},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        clearChart();
        page = addPage();
        outputs.assign(22, std::vector<float>(40, M));
        bars(row.price, row.price, row.price, row.price);
        extra(row.signalColumn, 5) = row.signal;
        // Entry and exit prices never widen the range.
        for (int k : {2, 5, 7, 10})
            extra(k, 6) = 1000;
        build();
        auto& sub = *chart.GraphSubgraphs.item(1);
        sub.ManualMaxYFlag = sub.ManualMinYFlag = -1;
        sub.ManualMaxYValue = 100;
        sub.ManualMinYValue = 50;
        range(1, 40);
        const auto [mn, mx] = range(1, 40);
        EXPECT_FLOAT_EQ(mn, row.min);
        EXPECT_FLOAT_EQ(mx, row.max);
    }
}

TEST_F(StrategyRangeTest, StopAndLimitLinesCountOnlyWithEighteenExtraColumns)
{
    bars(10, 10, 10, 10);
    extra(3, 2) = 8;     // long trailing stop
    extra(14, 3) = 30;   // long exit limit
    build(10);
    EXPECT_EQ(range(1, 40), std::make_pair(8.0f, 10.0f));
    clearChart();
    page = addPage();
    build(18);
    EXPECT_EQ(range(1, 40), std::make_pair(8.0f, 30.0f));
}

TEST_F(StrategyRangeTest, MarksAreRedrawnOnlyWhenTheirDistanceChangesOrAsked)
{
    bars(10, 11, 9, 10);
    at(2, 20) = 30;
    extra(1, 4) = 1;
    build();
    const auto markCount = [&] { return fake.calls.filter("PEvsetEx 3291").size(); };
    range(1, 40);
    const auto first = markCount();
    EXPECT_GT(first, 0);
    EXPECT_FALSE(series->ReannotateFlag);
    range(1, 40);
    EXPECT_EQ(markCount(), first);
    series->ReannotateFlag = true;
    range(1, 40);
    EXPECT_GT(markCount(), first);
    // A narrower window changes the span and so the distance.
    const auto second = markCount();
    range(1, 3);
    EXPECT_GT(markCount(), second);
}

// A drawn series is measured from what the control holds for it: a value written into its
// subset shows in the range; once the series is hidden and shown again the columns count.
TEST_F(RangeTest, DrawnSeriesIsMeasuredFromTheControl)
{
    auto s = addSeries(1, 10, 1, {"C"}, {cols[1]});
    placeSeries();
    s->RefreshData();
    fake.setYData(0, 2, 500);
    float mn, mx;
    bool reset = false;
    s->GetMinMax(1, 5, mn, mx, reset, false);
    EXPECT_EQ(mx, 500);
    s->setIsVisible(0);
    s->setIsVisible(-1);
    s->GetMinMax(1, 5, mn, mx, reset, false);
    EXPECT_EQ(mx, 10);
}
