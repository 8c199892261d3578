// The chart's zoom helpers: Y-range margins, points shown, its own horizontal scroll rules, the
// first zoom stack and the visibility of a series by any column's name.

#include "ChartTestSupport.h"

#include "chart/ZoomHelpers.h"

using namespace corv;
using namespace corv::test;

TEST(ZoomMargins, ByFlags)
{
    struct Row {
        const char* name;
        float min, max;
        bool log, barOrArea;
        float wantMin, wantMax;
        float tolerance;
    };
    const Row rows[] = {
        {"both ends", 10, 20, false, false, 9.5f, 20.5f, 0},
        {"minimum at 0", 0, 20, false, false, -0.2f, 21, 0},
        {"positive minimum stops at 0", 2, 100, false, false, 0, 104.9f, 0},
        {"negative maximum stops at 0", -100, -2, false, false, -104.9f, 0, 0},
        {"maximum at 0", -50, 0, false, false, -52.5f, 0.5f, 0},
        {"no span", 7, 7, false, false, 7, 7, 0},
        {"bars from 0", 5, 20, false, true, 0, 21, 0},
        {"bars below 0", -8, -2, false, true, -8.4f, 0, 0},
        {"bars across 0", -10, 30, false, true, -12, 32, 0},
        {"log", 10, 1000, true, false, 7.943f, 1258.93f, 0.01f},
        {"log, minimum stops at 1", 1.2f, 1000, true, false, 1, 1399.7f, 0.05f},
        {"log axis with minimum below 0", -5, 1000, true, false, -55.25f, 1050.25f, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        float mn = row.min, mx = row.max;
        ZoomHelpers::AdjustMinyMaxY(mn, mx, row.log, row.barOrArea);
        if (row.tolerance == 0) {
            EXPECT_FLOAT_EQ(mn, row.wantMin);
            EXPECT_FLOAT_EQ(mx, row.wantMax);
        } else {
            EXPECT_NEAR(mn, row.wantMin, row.tolerance);
            EXPECT_NEAR(mx, row.wantMax, row.tolerance);
        }
    }
}

TEST(ZoomPoints, AtMostThePointsHeld)
{
    FakeGraphControl pe;
    pe.setPoints(500);
    ZoomHelpers::SetPEPointsToGraph(pe, 200);
    EXPECT_EQ(ZoomHelpers::GetPEPointsToGraph(pe), 200);
    ZoomHelpers::SetPEPointsToGraph(pe, 501);
    EXPECT_EQ(ZoomHelpers::GetPEPointsToGraph(pe), 500);
    EXPECT_EQ(pe.calls, QStringList({"PEnset 3325 200", "PEnset 3325 500"}));
}

TEST(ZoomScroll, FirstPointByScrollCode)
{
    struct Row {
        const char* name;
        int code, pos, first, shown, lastCode;
        float thumbScale;
        int want;
        bool noScroll;
        float wantScale;
    };
    // 1000 points.
    const Row rows[] = {
        {"line left, few shown", 0, 0, 10, 50, 0, 0, 9, true, 0},
        {"line left, many shown", 0, 0, 10, 250, 0, 0, 8, true, 0},  // 7.5 to the even 8
        {"line right", 1, 0, 10, 250, 0, 0, 12, true, 0},           // 12.5 to the even 12
        {"line right from 11", 1, 0, 11, 250, 0, 0, 14, true, 0},   // 13.5 to 14
        {"line right, few shown", 1, 0, 10, 50, 0, 0, 11, true, 0},
        {"page left stops at 1", 2, 0, 100, 250, 0, 0, 1, true, 0},
        {"page right stops at the end", 3, 0, 700, 250, 0, 0, 751, false, 0},
        {"thumb position", 4, 40, 10, 250, 0, 2.5f, 100, true, 2.5f},
        {"thumb drag starts", 5, 40, 200, 250, 4, 0, 200, true, 5},
        {"thumb drag goes on", 5, 41, 200, 250, 5, 5, 205, true, 5},
        {"to the end", 6, 0, 10, 250, 0, 0, 751, false, 0},
        {"to the start", 7, 0, 500, 250, 0, 0, 1, true, 0},
        {"other code keeps the first point", 9, 0, 300, 250, 0, 0, 300, true, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        FakeGraphControl pe;
        pe.setPoints(1000);
        pe.setZoomMode(true);
        pe.setPointsToGraph(row.shown);
        pe.setHorzScrollPos(row.first);
        pe.setSBCode(row.code);
        pe.setSBPos(row.pos);
        ZoomHelpers::ScrollState state{row.lastCode, row.thumbScale};
        bool noScroll = !row.noScroll;
        int refits = 0;
        ZoomHelpers::PreHorzScroll(pe, state, noScroll, [&] { ++refits; });
        EXPECT_EQ(pe.HorzScrollPos(), row.want);
        EXPECT_EQ(pe.PEnget(graph::pe::FirstPointShown), row.want);
        EXPECT_EQ(noScroll, row.noScroll);
        EXPECT_EQ(state.LastSBCode, row.code);
        EXPECT_FLOAT_EQ(state.ThumbScale, row.wantScale);
        EXPECT_EQ(refits, 1);
        EXPECT_EQ(pe.SBCode(), -1);
    }

    FakeGraphControl pe;
    pe.setSBCode(8);
    ZoomHelpers::ScrollState state{3, 1};
    bool noScroll = true;
    ZoomHelpers::PreHorzScroll(pe, state, noScroll, [] { FAIL() << "refit at the end of a scroll"; });
    EXPECT_EQ(state.LastSBCode, 3);
    EXPECT_EQ(pe.SBCode(), 8);
}

namespace {

class PreZoomTest : public ChartTest {
protected:
    // The shown page with `rows` days from day 40000.
    void rows(int n)
    {
        clearChart();
        chart.GraphZooms.clear();
        auto page = addPage();
        page->IndexColumn()->setNumberRows(n);
        for (int r = 0; r < n; ++r)
            page->IndexColumn()->values()[size_t(r)] = 40000 + r;
        fake.setPoints(std::max(1, n));
        fake.setZoomMode(false);
        chart.ZoomBugFlag = 0;
    }
    // The stack as "MinXRow-MaxXRow" entries.
    QStringList stack() const
    {
        QStringList out;
        for (const auto& z : chart.GraphZooms) {
            out << QString("%1-%2").arg(z->MinXRow).arg(z->MaxXRow);
            if (z->MaxXRow == 0)
                continue;
            EXPECT_EQ(z->MinX, 40000 + z->MinXRow - 1);
            EXPECT_EQ(z->MaxX, 40000 + z->MaxXRow - 1);
        }
        return out;
    }
};

} // namespace

TEST_F(PreZoomTest, LadderOfWindowsOverTheLastRows)
{
    rows(5000);
    fake.calls.clear();
    ZoomHelpers::PreZoom(chart, {});
    EXPECT_EQ(stack(), QStringList({"1-5000", "1000-5000", "3000-5000", "4000-5000"}));
    EXPECT_EQ(chart.ZoomBugFlag, -1);
    EXPECT_TRUE(fake.ZoomMode());
    EXPECT_EQ(fake.pointsToGraph(), 1000);
    EXPECT_EQ(fake.calls, QStringList({"PEnset 3325 1000", "PEactions 0"}));

    // Prepared once: a filled first entry leaves the stack alone.
    chart.ZoomBugFlag = 0;
    ZoomHelpers::PreZoom(chart, {});
    EXPECT_EQ(stack().size(), 4);
    EXPECT_EQ(chart.ZoomBugFlag, 0);

    rows(800);
    ZoomHelpers::PreZoom(chart, {});
    EXPECT_EQ(stack(), QStringList({"1-800"}));
    EXPECT_EQ(chart.ZoomBugFlag, -1);
    EXPECT_FALSE(fake.ZoomMode());

    // A zoom made by program asks for twice its width; the control is left to it.
    rows(5000);
    fake.calls.clear();
    ZoomHelpers::PreZoom(chart, {true, 4900, 3600});
    EXPECT_EQ(stack(), QStringList({"1-5000", "2400-5000"}));
    EXPECT_TRUE(fake.calls.isEmpty());
    EXPECT_FALSE(fake.ZoomMode());

    // An empty page leaves an empty first entry.
    rows(0);
    ZoomHelpers::PreZoom(chart, {});
    EXPECT_EQ(stack(), QStringList({"0-0"}));
    EXPECT_EQ(chart.ZoomBugFlag, 0);
}

TEST_F(ChartTest, VisibilityFoundByAnyColumnOfASeries)
{
    addPage();
    auto bars = addSeries(1, 2, 0xFF, {"C", "H", "L", "O"}, {"c", "h", "l", "o"});
    auto hidden = addSeries(1, 4, 0xFF, {"X"}, {"x"});
    hidden->setIsVisible(0);
    for (const char* name : {"c", "h", "l", "o"})
        EXPECT_TRUE(ZoomHelpers::GetPEVisible(chart.series, name)) << name;
    EXPECT_FALSE(ZoomHelpers::GetPEVisible(chart.series, "x"));
    EXPECT_FALSE(ZoomHelpers::GetPEVisible(chart.series, "y"));
    EXPECT_FALSE(ZoomHelpers::GetPEVisible(chart.series, "C"));  // names compare exactly
}
