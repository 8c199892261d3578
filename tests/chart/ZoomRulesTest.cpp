// The zoom rules as tables (the margins are the zoom helpers'): axis scales with manual limits and
// log axes, date search,
// the zoom stack's push or rewrite, zoom-box snapping and zooming out through the stack.

#include "chart/GraphSubgraphObject.h"
#include "chart/GraphZoomObject.h"
#include "chart/ZoomRules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace corv::zoomrules {
namespace {

TEST(ZoomRules, AxisScaleFromRangeAndManualLimits)
{
    struct Row {
        const char* name;
        float min, max;
        int16_t manualMaxFlag, manualMinFlag;
        float manualMax, manualMin;
        double top, bottom;
    } rows[] = {
        {"range 10..20", 10, 20, 0, 0, 0, 0, 20.4, 9.8},
        {"subgraph without a value (0..1)", 0, 1, 0, 0, 0, 0, 1.04, -0.02},
        {"constant positive", 5, 5, 0, 0, 0, 0, 5.5, 4.5},
        {"constant negative", -5, -5, 0, 0, 0, 0, -4.5, -5.5},
        {"zero at both ends", 0, 0, 0, 0, 0, 0, 1, -1},
        {"manual maximum", 10, 20, -1, 0, 30, 0, 30.8, 9.6},
        {"manual minimum", 10, 20, 0, -1, 0, 0, 20.8, -0.4},
        {"manual limits inverted", 10, 20, -1, -1, 5, 10, 4.8, 10.1},
        {"manual maximum at the none end", 10, 20, -1, 0, -3.4E38f, 0, 1, -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        GraphSubgraphObject sub;
        sub.ManualMaxYFlag = row.manualMaxFlag;
        sub.ManualMinYFlag = row.manualMinFlag;
        sub.ManualMaxYValue = row.manualMax;
        sub.ManualMinYValue = row.manualMin;
        const AxisScale s = axisScale(row.min, row.max, sub);
        EXPECT_NEAR(s.top, row.top, 1e-5);
        EXPECT_NEAR(s.bottom, row.bottom, 1e-5);
    }
}

TEST(ZoomRules, LogZoomLimitsOnlyForPositiveLimitsOfALogAxis)
{
    GraphSubgraphObject lin, log;
    log.logaxisflag = -1;
    double mx = 1000, mn = 10;
    EXPECT_FALSE(logZoomLimits(mx, mn, lin));
    EXPECT_EQ(mx, 1000);
    EXPECT_TRUE(logZoomLimits(mx, mn, log));
    EXPECT_NEAR(mx, 3, 1e-12);
    EXPECT_NEAR(mn, 1, 1e-12);
    double mx2 = 10, mn2 = -1;
    EXPECT_FALSE(logZoomLimits(mx2, mn2, log));
    EXPECT_EQ(mn2, -1);
}

TEST(ZoomRules, DateSearch)
{
    const std::vector<double> dates{100, 101, 102, 103, 104, 105, 106, 107, 108, 109};
    const double tenth = 0.1 / 86400;
    struct Row {
        const char* name;
        double start, end;
        bool codeZoom, codeNoScroll;
        int32_t first, last;
        bool adjusted;
    } rows[] = {
        {"range wider than the data", 50, 500, false, false, 1, 10, false},
        {"range inside", 103, 106, false, false, 4, 7, false},
        {"between two neighbouring rows: swapped", 103.5, 103.7, false, false, 4, 5, true},
        {"on one row: a neighbour each side", 105, 105, false, false, 5, 7, true},
        {"on the first row: only the later neighbour", 100, 100, false, false, 1, 2, true},
        {"row within a tenth of a second after the end", 103, 104 - 0.5 * tenth, false, false, 4, 5, false},
        {"row beyond a tenth of a second after the end", 103, 104 - 2 * tenth, false, false, 3, 5, true},
        {"start after the last row", 200, 300, false, false, 1, 10, false},
        {"end before the first row", 0, 50, false, false, 1, 10, false},
        {"zoom by program moved to the last row", 102, 104, true, false, 8, 10, false},
        {"zoom by program that stays put", 102, 104, true, true, 3, 5, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const RowRange r = searchDates(dates, row.start, row.end, row.codeZoom, row.codeNoScroll);
        EXPECT_EQ(r.first, row.first);
        EXPECT_EQ(r.last, row.last);
        EXPECT_EQ(r.adjusted, row.adjusted);
    }
}

TEST(ZoomRules, StackPushOrRewrite)
{
    GraphZoomObject top;
    top.MinX = 100;
    top.MaxX = 200;
    top.MinXRow = 1;
    top.MaxXRow = 101;
    const auto facts = [](int32_t count, int32_t first, int32_t last) {
        StackFacts f;
        f.zoomMode = true;
        f.stackCount = count;
        f.first = first;
        f.last = last;
        return f;
    };
    struct Row {
        const char* name;
        StackFacts f;
        StackAction expected;
    };
    StackFacts notZoomed = facts(1, 10, 50);
    notZoomed.zoomMode = false;
    StackFacts scrolling = facts(1, 10, 50);
    scrolling.scrolling = true;
    StackFacts zoomOut = facts(3, 10, 50);
    zoomOut.zoomOut = true;
    StackFacts addBar = facts(1, 10, 50);
    addBar.addBar = true;
    StackFacts sameDates = facts(2, 10, 50);
    sameDates.startDate = 100;
    sameDates.endDate = 200;
    StackFacts narrowDates = facts(2, 10, 50);
    narrowDates.startDate = 120;
    narrowDates.endDate = 150;
    StackFacts wideDates = facts(2, 10, 50);
    wideDates.startDate = 101;
    wideDates.endDate = 199;
    StackFacts adjusted = narrowDates;
    adjusted.adjusted = true;
    const Row rows[] = {
        {"user zoom with one entry pushes", facts(1, 10, 50), StackAction::Push},
        {"user zoom on a stack pushes (no date search)", facts(3, 10, 50), StackAction::Push},
        {"width within one row rewrites", facts(3, 11, 110), StackAction::Rewrite},
        {"not zoomed rewrites", notZoomed, StackAction::Rewrite},
        {"scrolling rewrites", scrolling, StackAction::Rewrite},
        {"zoom out rewrites", zoomOut, StackAction::Rewrite},
        {"added bar rewrites", addBar, StackAction::Rewrite},
        {"the top's own dates rewrite", sameDates, StackAction::Rewrite},
        {"dates under 95 % of the top push", narrowDates, StackAction::Push},
        {"dates at 98 % of the top rewrite", wideDates, StackAction::Rewrite},
        {"adjusted search rewrites", adjusted, StackAction::Rewrite},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(stackAction(top, row.f), row.expected);
    }
}

TEST(ZoomRules, ZoomBoxSnapsToTheDataEnds)
{
    struct Row {
        const char* name;
        int32_t perRow;  // pixels per row
        int32_t first, shown;
        int32_t expFirst, expShown;
    } rows[] = {
        {"far from both ends", 2, 50, 30, 50, 30},
        {"right edge within 24 pixels", 2, 50, 40, 50, 51},
        {"left edge within 24 pixels", 2, 10, 30, 1, 39},
        {"left edge at exactly 25 pixels", 5, 6, 30, 6, 30},
        {"both ends near", 2, 5, 90, 1, 100},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        View v{100, row.shown, row.first};
        snapZoomBox(v, [&](int32_t r) { return r * row.perRow; });
        EXPECT_EQ(v.first, row.expFirst);
        EXPECT_EQ(v.pointsToGraph, row.expShown);
    }
}

ZoomStack stackOf(std::initializer_list<std::pair<int32_t, int32_t>> rows)
{
    ZoomStack s;
    for (auto [mn, mx] : rows) {
        auto z = std::make_shared<GraphZoomObject>();
        z->MinXRow = mn;
        z->MaxXRow = mx;
        s.add(z);
    }
    return s;
}

TEST(ZoomRules, ZoomOutThroughTheStack)
{
    struct Row {
        const char* name;
        ZoomStack stack;
        View view;
        bool placed;
        int32_t count;
        int32_t first, shown;
    };
    Row rows[] = {
        {"one entry: full zoom out, nothing removed", stackOf({{1, 10000}}), {10000, 0, 1}, false, 1, 1, 0},
        {"two entries: back to the whole data", stackOf({{1, 10000}, {9001, 10000}}), {10000, 1000, 9001}, false, 1,
         9001, 1000},
        {"narrower middle entry dropped too", stackOf({{1, 10000}, {9501, 10000}, {8001, 10000}}),
         {10000, 2000, 8001}, false, 1, 8001, 2000},
        {"older view left of the shown rows: right end stays", stackOf({{1, 10000}, {7001, 9000}, {9001, 10000}}),
         {10000, 1000, 9001}, true, 2, 8001, 2000},
        {"older view holding the shown rows", stackOf({{1, 10000}, {5001, 9000}, {6001, 7000}}), {10000, 1000, 6001},
         true, 2, 5001, 4000},
        {"older view right of the shown rows: first row stays", stackOf({{1, 10000}, {3001, 6000}, {1001, 2000}}),
         {10000, 1000, 1001}, true, 2, 1001, 3000},
        {"older view wider than the data dropped", stackOf({{1, 5000}, {1, 8000}, {4001, 5000}}), {5000, 1000, 4001},
         false, 1, 4001, 1000},
    };
    for (Row& row : rows) {
        SCOPED_TRACE(row.name);
        View v = row.view;
        EXPECT_EQ(zoomOutStep(row.stack, v), row.placed);
        ASSERT_EQ(row.stack.count(), row.count);
        EXPECT_EQ(v.first, row.first);
        EXPECT_EQ(v.pointsToGraph, row.shown);
        if (row.placed) {
            const GraphZoomObject& top = *row.stack.item(row.stack.count());
            EXPECT_EQ(top.MinXRow, v.first);
            EXPECT_EQ(top.MaxXRow, v.first + v.pointsToGraph - 1);
        }
    }
}

} // namespace
} // namespace corv::zoomrules
