// The chart window's layout rules in twips: least size, workspace tracking, the selector bar, the
// view panels with their split bars, and the split-bar drag limits.

#include "chart/ChartLayout.h"

#include "core/AppContext.h"

#include <gtest/gtest.h>

using namespace corv;

namespace {

void expectRect(const TwipsRect& r, double left, double top, double width, double height)
{
    EXPECT_NEAR(r.left, left, 1e-3);
    EXPECT_NEAR(r.top, top, 1e-3);
    EXPECT_NEAR(r.width, width, 1e-3);
    EXPECT_NEAR(r.height, height, 1e-3);
}

TEST(ChartLayout, WindowResize)
{
    const struct {
        const char* name;
        WindowPlace place;
        std::optional<double> setWidth, setHeight, panelWidth;
    } rows[] = {
        {"too narrow snaps to 1200 and does nothing else", {0, 0, 1100, 5000, WindowState::Normal}, 1200, {}, {}},
        {"1190 wide is accepted", {0, 0, 1190, 5000, WindowState::Normal}, {}, {}, 1190 - 120},
        {"too low snaps to 1200", {0, 0, 5000, 1000, WindowState::Normal}, {}, 1200, {}},
        {"a maximised window is never forced", {0, 0, 800, 800, WindowState::Maximized}, {}, {}, 800 - 120},
        {"a minimised window's panel is not moved", {0, 0, 800, 800, WindowState::Minimized}, {}, {}, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        WindowResizeRule rule;
        const ResizeAnswer a = rule.onResize(row.place, true, false, 120, 400);
        EXPECT_EQ(a.setWidth, row.setWidth);
        EXPECT_EQ(a.setHeight, row.setHeight);
        EXPECT_EQ(a.panelWidth, row.panelWidth);
        EXPECT_FALSE(a.workspaceChanged);
    }
}

TEST(ChartLayout, OnlyLaterMovesOfAShownWindowChangeTheWorkspace)
{
    WindowResizeRule rule;
    WindowPlace p{100, 100, 6000, 4000, WindowState::Normal};
    EXPECT_FALSE(rule.onResize(p, false, false, 0, 0).workspaceChanged);  // hidden: not recorded
    EXPECT_FALSE(rule.onResize(p, true, false, 0, 0).workspaceChanged);   // first shown pass
    EXPECT_FALSE(rule.onResize(p, true, false, 0, 0).workspaceChanged);   // unchanged
    p.left = 200;
    EXPECT_TRUE(rule.onResize(p, true, false, 0, 0).workspaceChanged);
    p.state = WindowState::Maximized;
    EXPECT_TRUE(rule.onResize(p, true, false, 0, 0).workspaceChanged);
    p.width = 7000;
    EXPECT_FALSE(rule.onResize(p, true, true, 0, 0).workspaceChanged);    // a chart window unloading
}

SelectorBarInput bar(double panelWidth, double widest = 500)
{
    SelectorBarInput in;
    in.panelWidth = panelWidth;
    in.label1Width = 420;
    in.label2Width = 400;
    in.frequencyLabelWidth = 700;
    in.combo1Width = 1092;
    in.widestSymbolEntry = widest;
    in.frequencyComboWidth = 1455;
    in.frequencyTextWidth = 675;
    in.afterHoursWidth = 1215;
    in.afterHoursVisible = true;
    in.frequencyTextFlag = true;
    in.intraday = true;
    return in;
}

TEST(ChartLayout, AWideBarCentresTheLabelledRow)
{
    const SelectorBarLayout l = arrangeSelectorBar(bar(12000));
    ASSERT_TRUE(l.arranged);
    EXPECT_TRUE(l.wide);
    EXPECT_TRUE(l.labelsVisible);
    EXPECT_EQ(l.label1, (ControlPlace{676.5, 51, {}}));
    EXPECT_EQ(l.combo1, (ControlPlace{1156.5, 15, 1092}));
    EXPECT_EQ(l.label2, (ControlPlace{2398.5, 51, {}}));
    EXPECT_EQ(l.combo2, (ControlPlace{2858.5, 15, 4000}));  // the name box at most 4000
    EXPECT_EQ(l.frequencyLabel, (ControlPlace{7008.5, 51, {}}));
    EXPECT_EQ(l.frequencyText, (ControlPlace{7768.5, 15, {}}));
    EXPECT_EQ(l.frequencyCombo, (ControlPlace{8503.5, 15, {}}));
    EXPECT_EQ(l.afterHours, (ControlPlace{10108.5, 51, {}}));
    EXPECT_FALSE(l.line1Visible);
}

TEST(ChartLayout, ANarrowBarDropsTheLabelsAndStretchesTheNameBox)
{
    const SelectorBarLayout l = arrangeSelectorBar(bar(8000));
    EXPECT_FALSE(l.wide);
    EXPECT_FALSE(l.labelsVisible);
    EXPECT_EQ(l.label1, (ControlPlace{-1000, {}, {}}));
    EXPECT_EQ(l.label2, (ControlPlace{-1000, {}, {}}));
    EXPECT_EQ(l.combo1, (ControlPlace{0, 15, 1092}));
    EXPECT_EQ(l.combo2, (ControlPlace{1152, 15, 3323}));
    EXPECT_EQ(l.frequencyText, (ControlPlace{4535, 15, {}}));
    EXPECT_EQ(l.frequencyCombo, (ControlPlace{5270, 15, {}}));
    EXPECT_EQ(l.afterHours, (ControlPlace{6785, 51, {}}));
    EXPECT_EQ(l.afterHours.left + 1215, 8000);  // the frequency controls end at the panel's edge
    EXPECT_EQ(l.frequencyLabel, (ControlPlace{3775, 51, {}}));  // behind the name box
}

TEST(ChartLayout, SymbolBoxWidthAndWindowStates)
{
    EXPECT_EQ(arrangeSelectorBar(bar(12000, 500)).combo1.width, 1092);
    EXPECT_EQ(arrangeSelectorBar(bar(12000, 1000)).combo1.width, 1360);
    SelectorBarInput maximised = bar(12000);
    maximised.state = WindowState::Maximized;
    EXPECT_TRUE(arrangeSelectorBar(maximised).line1Visible);
    SelectorBarInput minimised = bar(12000);
    minimised.state = WindowState::Minimized;
    EXPECT_FALSE(arrangeSelectorBar(minimised).arranged);
}

PanelsInput panels(bool graph, bool snap, bool hist, bool port)
{
    PanelsInput in;
    in.panelWidth = 9000;
    in.panelHeight = 6000;
    in.flags.GraphFlag = graph;
    in.flags.SnapShotFlag = snap;
    in.flags.HistoricalFlag = hist;
    in.flags.PortfolioFlag = port;
    in.portfolioRowHeight = 240;
    in.portfolioRows = 100;
    return in;
}

TEST(ChartLayout, ChartAndSnapshotShareTheTopBand)
{
    const PanelsLayout l = arrangePanels(panels(true, true, false, false));
    ASSERT_TRUE(l.laidOut);
    EXPECT_EQ(l.barDepth, 354);
    expectRect(l.graphPanel, 0, 354, 0.67 * 9000, 5646);
    ASSERT_TRUE(l.ssPanel1);
    expectRect(*l.ssPanel1, 6030 - 12, 354, 48, 5646 + 15);
    expectRect(l.snapShotPanel, 6042, 354, 2970, 5646);  // 12 twips past the panel's edge
    expectRect(l.graphControl, 0, 0, 6030 - 60, 5646 - 60);
    EXPECT_TRUE(l.ssPanel1Visible);
    EXPECT_FALSE(l.ssPanel2 || l.ssPanel3);
    EXPECT_TRUE(l.remakeXAxis);
    EXPECT_FALSE(l.reinitializeGraph);
}

TEST(ChartLayout, AllFourViewsShareTheHeightHalfAndQuarters)
{
    PanelsInput in = panels(true, true, true, true);
    in.graphFlagJustSet = true;
    const PanelsLayout l = arrangePanels(in);
    expectRect(l.graphPanel, 0, 354, 6030, 2823);
    ASSERT_TRUE(l.ssPanel2 && l.ssPanel3);
    expectRect(*l.ssPanel2, -30, 3177 - 12, 9120, 48);
    expectRect(l.historicalPanel, 0, 3189, 9000, 1411.5);
    expectRect(*l.ssPanel3, -30, 4600.5 - 12, 9120, 48);
    expectRect(l.portfolioPanel, 0, 4612.5, 9000, 1411.5);
    EXPECT_TRUE(l.ssPanel1Visible && l.ssPanel2Visible && l.ssPanel3Visible);
    EXPECT_TRUE(l.reinitializeGraph);
}

TEST(ChartLayout, SingleViews)
{
    {
        SCOPED_TRACE("only the snapshot: full width from the left, no split bar");
        const PanelsLayout l = arrangePanels(panels(false, true, false, false));
        expectRect(l.snapShotPanel, 0, 354, 9000, 5646);
        EXPECT_FALSE(l.ssPanel1);
        EXPECT_FALSE(l.ssPanel1Visible);
        EXPECT_FALSE(l.remakeXAxis);
    }
    {
        SCOPED_TRACE("only the portfolio: no selector bar, from the top");
        PanelsInput in = panels(false, false, false, true);
        const PanelsLayout l = arrangePanels(in);
        EXPECT_FALSE(l.selectorBarShown);
        expectRect(l.portfolioPanel, 0, 0, 9000, 6000);
        EXPECT_FALSE(l.ssPanel3);
        EXPECT_FALSE(l.ssPanel3Visible);
    }
    {
        SCOPED_TRACE("selector bar turned off");
        PanelsInput in = panels(true, false, false, false);
        in.flags.TickerSelectorBar = false;
        expectRect(arrangePanels(in).graphPanel, 0, 0, 9000, 6000);
    }
    {
        SCOPED_TRACE("a panel too small for anything");
        PanelsInput in = panels(true, false, false, false);
        in.panelHeight = 354 + 60;
        EXPECT_FALSE(arrangePanels(in).laidOut);
        in.panelHeight = 354 + 61;
        EXPECT_TRUE(arrangePanels(in).laidOut);
        expectRect(arrangePanels(in).graphControl, 0, 0, 9000 - 60, 1);
        // A graph panel of 4 pixels or less gets a control 4 pixels tall.
        in.flags.HistoricalFlag = true;
        in.fractions.HistoricalFraction = 0.95f;
        in.fractions.PortfolioFraction = 0;
        in.panelHeight = 354 + 100;
        const PanelsLayout l = arrangePanels(in);
        EXPECT_NEAR(l.graphPanel.height, 5, 1e-3);
        expectRect(l.graphControl, 0, 0, 9000 - 60, 60);
    }
}

TEST(ChartLayout, ThePortfolioTakesNoMoreThanItsRowsNeed)
{
    PanelsInput in = panels(true, false, false, true);
    in.portfolioRows = 3;  // (240 + 12) x 4 + 270 = 1278 twips, plus 120
    const PanelsLayout l = arrangePanels(in);
    EXPECT_NEAR(l.portfolioPanel.height, 1398, 0.01);
    EXPECT_NEAR(l.graphPanel.height + l.portfolioPanel.height, 5646, 0.01);
    EXPECT_EQ(in.fractions.PortfolioFraction, 0.25f);
    // A portfolio that needs more keeps its share.
    in.portfolioRows = 30;
    EXPECT_NEAR(arrangePanels(in).portfolioPanel.height, 5646 * 0.25 / 0.75, 0.01);
}

TEST(ChartLayout, SplitBarDragLimits)
{
    EXPECT_EQ(dragSnapShotBar(100000, 48, 2970, 9000), 0.1f);
    EXPECT_EQ(dragSnapShotBar(-100000, 48, 2970, 9000), 0.9f);
    EXPECT_EQ(dragSnapShotBar(20, 48, 2970, 9000), std::nullopt);
    EXPECT_NEAR(*dragSnapShotBar(-900, 48, 2970, 9000), 0.43, 1e-6);  // 900 twips to the left

    const PanelsInput in = panels(true, false, true, true);
    EXPECT_EQ(dragHistoricalBar(100000, 48, 1411.5, in), 0.05f);
    EXPECT_EQ(dragHistoricalBar(-100000, 48, 1411.5, in), 1 - 0.25f - 0.05f);  // the top band keeps 0.05
    EXPECT_EQ(dragHistoricalBar(30, 48, 1411.5, in), std::nullopt);
    PanelsInput noPortfolioShare = in;
    noPortfolioShare.fractions.PortfolioFraction = 0;
    EXPECT_EQ(dragHistoricalBar(-100000, 48, 1411.5, noPortfolioShare), 0.95f);
    EXPECT_EQ(dragPortfolioBar(-100000, 48, 1411.5, in), 1 - 0.25f - 0.05f);
    EXPECT_EQ(dragPortfolioBar(100000, 48, 1411.5, in), 0.05f);
}

TEST(ChartLayout, GridColumns)
{
    EXPECT_EQ(fitFirstColumn(960, true), 1920);
    EXPECT_EQ(fitFirstColumn(960, false), 960);
    EXPECT_EQ(fitFirstColumn(1000, true), 1000);
    const SnapshotColumns wide = fitSnapshotColumns(3000, 960, 960, true);
    EXPECT_EQ(wide.column2, 1920);
    EXPECT_EQ(wide.column1, 3000 - 1920 - 30);
    const SnapshotColumns narrow = fitSnapshotColumns(1000, 960, 990, false);
    EXPECT_EQ(narrow.column2, 960);
    EXPECT_EQ(narrow.column1, 10);
    EXPECT_EQ(fitSnapshotColumns(500, 960, 990, false).column1, 0);
}

TEST(ChartLayout, SelectorBarControlsAndFocus)
{
    const struct {
        const char* name;
        bool bar, resizeCall;
        double frequency;
        bool textFlag, quoteCom;
        SelectorBarShown shown;
    } rows[] = {
        {"daily, resize", true, true, 6, true, false, {true, {}, false, false}},
        {"intraday with the bar-size box, a drag shows the labels", true, false, 8, true, false, {true, true, true, false}},
        {"intraday without the box's flag", true, true, 8, false, false, {true, {}, false, false}},
        {"QuoteCom data up to base code 14", true, true, 14, false, true, {true, {}, false, true}},
        {"QuoteCom data at tick bars", true, true, 15, false, true, {true, {}, false, false}},
        {"no selector bar hides everything", false, false, 8, true, true, {false, false, false, false}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        PanelsInput in = panels(true, false, false, false);
        in.flags.TickerSelectorBar = r.bar;
        in.resizeCall = r.resizeCall;
        in.frequency = r.frequency;
        in.frequencyTextFlag = r.textFlag;
        in.quoteComData = r.quoteCom;
        const SelectorBarShown s = arrangePanels(in).selectorBar;
        EXPECT_EQ(s.boxes, r.shown.boxes);
        EXPECT_EQ(s.labels, r.shown.labels);
        EXPECT_EQ(s.frequencyText, r.shown.frequencyText);
        EXPECT_EQ(s.afterHours, r.shown.afterHours);
    }
    EXPECT_TRUE(clickFocusesGraph(WindowState::Normal, true, true, true));
    EXPECT_TRUE(clickFocusesGraph(WindowState::Maximized, true, true, true));
    EXPECT_FALSE(clickFocusesGraph(WindowState::Minimized, true, true, true));
    EXPECT_FALSE(clickFocusesGraph(WindowState::Normal, false, true, true));
    EXPECT_FALSE(clickFocusesGraph(WindowState::Normal, true, false, true));
    EXPECT_FALSE(clickFocusesGraph(WindowState::Normal, true, true, false));
}

} // namespace
