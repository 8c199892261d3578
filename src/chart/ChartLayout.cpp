#include "chart/ChartLayout.h"

#include "core/err/ProcFrame.h"
#include "core/rt/Convert.h"

#include <algorithm>
#include <cmath>

namespace corv {

namespace {

// Gaps of the selector bar (twips).
constexpr double kLabelGap = 60, kGroupGap = 150, kNameBoxMost = 4000, kSymbolBoxLeast = 1092, kSymbolBoxExtra = 360;
constexpr double kBoxTop = 15, kLabelTop = 51, kOutOfSight = -1000;
// Split bars: 48 twips thick, straddling the border 12 twips each side.
constexpr double kBarThickness = 48, kBarOverlap = 12;
constexpr float kLeastSnapShot = 0.1f, kMostSnapShot = 0.9f, kLeastLower = 0.05f, kMostLower = 0.95f;

// A control inside its panel: 4 pixels smaller, at least 4 pixels tall.
TwipsRect inside(const TwipsRect& panel, double tppX, double tppY)
{
    const double h = panel.height <= 4 * tppY ? 4 * tppY : panel.height - 4 * tppY;
    return {0, 0, panel.width - 4 * tppX, h};
}

bool topBandShown(const ViewFlags& f) { return f.GraphFlag || f.SnapShotFlag; }

} // namespace

ResizeAnswer WindowResizeRule::onResize(const WindowPlace& w, bool visible, bool formUnloading, double frameWidth,
                                        double frameHeight)
{
    CORV_PROC("Graph_Window", "Form_Resize");
    ResizeAnswer a;
    if (w.state != WindowState::Minimized) {
        if (w.state == WindowState::Normal) {
            if (w.width < kLeast) {
                a.setWidth = kLeastSet;
                return a;
            }
            if (w.height < kLeast) {
                a.setHeight = kLeastSet;
                return a;
            }
        }
        a.panelWidth = w.width - frameWidth;
        a.panelHeight = w.height - frameHeight;
    }
    if (visible) {
        const bool moved = w.height != lastHeight_ || w.width != lastWidth_ || w.left != lastLeft_ ||
                           w.top != lastTop_ || w.state != lastState_;
        // The first visible pass only records the place.
        a.workspaceChanged = moved && lastHeight_ != 0 && !formUnloading;
        lastHeight_ = rt::CLng(w.height);
        lastWidth_ = rt::CLng(w.width);
        lastLeft_ = rt::CLng(w.left);
        lastTop_ = rt::CLng(w.top);
        lastState_ = w.state;
    }
    return a;
}

SelectorBarLayout arrangeSelectorBar(const SelectorBarInput& in)
{
    CORV_PROC("Graph_Window", "Panel_Resize");
    SelectorBarLayout out;
    if (in.state == WindowState::Minimized)
        return out;
    out.arranged = true;
    out.line1Visible = in.state == WindowState::Maximized;

    double fixed = in.label1Width + kLabelGap + in.combo1Width + kGroupGap + in.label2Width + kLabelGap;
    double nameWidth = std::min(in.panelWidth - fixed, kNameBoxMost);
    if (2 * in.combo1Width > nameWidth)
        nameWidth = 2.5 * in.combo1Width;
    fixed += kGroupGap + in.frequencyLabelWidth + kLabelGap + in.frequencyComboWidth;
    if (in.frequencyTextFlag)
        fixed += kLabelGap + in.frequencyTextWidth;
    if (in.afterHoursVisible)
        fixed += kGroupGap + in.afterHoursWidth;

    // The symbol box is as wide as its widest entry needs.
    const double symbolWidth = std::max(double(rt::CLng(in.widestSymbolEntry)) + kSymbolBoxExtra, kSymbolBoxLeast);
    const bool barSize = in.intraday && in.frequencyTextFlag;

    if (fixed + nameWidth <= in.panelWidth) {
        // A centred row with labels.
        out.wide = true;
        out.labelsVisible = true;
        out.label1 = {(in.panelWidth - fixed - nameWidth) / 2, kLabelTop, std::nullopt};
        out.combo1 = {out.label1.left + in.label1Width + kLabelGap, kBoxTop, symbolWidth};
        out.label2 = {out.combo1.left + symbolWidth + kGroupGap, kLabelTop, std::nullopt};
        out.combo2 = {out.label2.left + in.label2Width + kLabelGap, kBoxTop, nameWidth};
        out.frequencyLabel = {out.combo2.left + nameWidth + kGroupGap, kLabelTop, std::nullopt};
        double next = out.frequencyLabel.left + in.frequencyLabelWidth + kLabelGap;
        if (barSize) {
            out.frequencyText = {next, kBoxTop, std::nullopt};
            next = out.frequencyText.left + in.frequencyTextWidth + kLabelGap;
        }
        out.frequencyCombo = {next, kBoxTop, std::nullopt};
        out.afterHours = {out.frequencyCombo.left + in.frequencyComboWidth + kGroupGap, kLabelTop, std::nullopt};
    } else {
        // No labels: the name box stretches between the symbol box and the frequency controls.
        out.label2 = {kOutOfSight, std::nullopt, std::nullopt};
        out.label1 = {kOutOfSight, std::nullopt, std::nullopt};
        out.combo1 = {0, kBoxTop, symbolWidth};
        double rest = symbolWidth + kLabelGap + kLabelGap + in.frequencyComboWidth;
        if (in.afterHoursVisible)
            rest += kLabelGap + in.afterHoursWidth;
        if (in.frequencyTextFlag)
            rest += in.frequencyTextWidth + kLabelGap;
        const double name = symbolWidth + rest < in.panelWidth ? in.panelWidth - rest : symbolWidth;
        out.combo2 = {out.combo1.left + symbolWidth + kLabelGap, kBoxTop, name};
        double next = out.combo2.left + name + kLabelGap;
        if (barSize) {
            out.frequencyText = {next, kBoxTop, std::nullopt};
            next = out.frequencyText.left + in.frequencyTextWidth + kLabelGap;
        }
        out.frequencyCombo = {next, kBoxTop, std::nullopt};
        out.afterHours = {out.frequencyCombo.left + in.frequencyComboWidth + kLabelGap, kLabelTop, std::nullopt};
        // Behind the name box, where a later pass that shows the labels leaves it unseen.
        out.frequencyLabel = {out.combo2.left + name - in.frequencyLabelWidth, kLabelTop, std::nullopt};
    }
    out.frequencyTextPlaced = barSize;
    return out;
}

double barDepth(const PanelsInput& in)
{
    const ViewFlags& f = in.flags;
    const bool shown = (f.GraphFlag || f.SnapShotFlag || f.HistoricalFlag) && f.TickerSelectorBar;
    return shown ? in.combo1Bottom + 24 : 0;
}

double availableHeight(const PanelsInput& in) { return in.panelHeight - barDepth(in); }

double widthSum(const ViewFlags& f, const ViewFractions& v)
{
    return (f.GraphFlag ? 1 - double(v.SnapShotFraction) : 0) + (f.SnapShotFlag ? double(v.SnapShotFraction) : 0);
}

double heightSum(const ViewFlags& f, const ViewFractions& v)
{
    return (topBandShown(f) ? 1 - (double(v.HistoricalFraction) + double(v.PortfolioFraction)) : 0) +
           (f.HistoricalFlag ? double(v.HistoricalFraction) : 0) + (f.PortfolioFlag ? double(v.PortfolioFraction) : 0);
}

PanelsLayout arrangePanels(const PanelsInput& in)
{
    CORV_PROC("Graph_Window", "zzz_panels_resize");
    PanelsLayout out;
    const ViewFlags& f = in.flags;
    const double depth = barDepth(in);
    const double tppX = in.twipsPerPixelX, tppY = in.twipsPerPixelY;
    if (!(in.panelWidth > 4 * tppX && in.panelHeight > depth + 4 * tppY))
        return out;
    out.laidOut = true;
    out.barDepth = depth;
    out.selectorBarShown = depth > 0;

    // The pass works on a copy: the portfolio fit changes its share for this pass only, and
    // proportions that leave no room (possible in a chart file) give way to the defaults.
    ViewFractions v = in.fractions;
    const bool anyShown = topBandShown(f) || f.HistoricalFlag || f.PortfolioFlag;
    if ((topBandShown(f) && !(widthSum(f, v) > 0)) || (anyShown && !(heightSum(f, v) > 0)))
        v = ViewFractions{};
    const double avail = availableHeight(in);
    double hsum = heightSum(f, v);
    const double wsum = widthSum(f, v);

    if (f.PortfolioFlag) {
        // The portfolio view takes no more height than its rows need.
        const double need = (in.portfolioRowHeight + 0.8 * tppY) * (in.portfolioRows + 1) + 18 * tppY;
        if (avail * v.PortfolioFraction / hsum > need + 120) {
            v.PortfolioFraction = float((need + 120) / avail * hsum);
            if (v.PortfolioFraction < kLeastLower)
                v.PortfolioFraction = kLeastLower;
            hsum = heightSum(f, v);
        }
    }
    const double topBand = (1 - double(v.HistoricalFraction) - double(v.PortfolioFraction)) * avail / hsum;

    if (out.selectorBarShown) {
        const bool intraday = in.frequency > 6;
        out.selectorBar.boxes = true;
        if (!in.resizeCall)
            out.selectorBar.labels = true;
        out.selectorBar.frequencyText = intraday && in.frequencyTextFlag;
        // After-hours data come from QuoteCom files, for every frequency up to base code 14.
        out.selectorBar.afterHours = in.quoteComData && in.frequency <= 14;
    } else {
        out.selectorBar.labels = false;
    }

    double x = 0, y = depth;
    if (f.GraphFlag) {
        out.graphPanel = {x, y, (1 - double(v.SnapShotFraction)) * in.panelWidth / wsum, topBand};
        out.graphControl = inside(out.graphPanel, tppX, tppY);
        out.remakeXAxis = true;
        out.reinitializeGraph = in.graphFlagJustSet;
        x = out.graphPanel.right();
    }
    if (f.SnapShotFlag) {
        if (x > 0) {
            out.ssPanel1 = TwipsRect{x - kBarOverlap, y, kBarThickness, topBand + 15};
            x += kBarOverlap;
        }
        out.snapShotPanel = {x, y, in.panelWidth * double(v.SnapShotFraction) / wsum, topBand};
        out.snapShotGrid = inside(out.snapShotPanel, tppX, tppY);
        x = out.snapShotPanel.right();
    }
    if (f.GraphFlag)
        y = out.graphPanel.bottom();
    else if (f.SnapShotFlag)
        y = out.snapShotPanel.bottom();

    auto lowerView = [&](TwipsRect& panel, TwipsRect& grid, std::optional<TwipsRect>& bar, float fraction) {
        if (y > depth) {
            bar = TwipsRect{-30, y - kBarOverlap, in.panelWidth + 120, kBarThickness};
            y += kBarOverlap;
        }
        panel = {0, y, in.panelWidth, avail * double(fraction) / hsum};
        grid = inside(panel, tppX, tppY);
        y = panel.bottom();
    };
    if (f.HistoricalFlag)
        lowerView(out.historicalPanel, out.historicalGrid, out.ssPanel2, v.HistoricalFraction);
    if (f.PortfolioFlag)
        lowerView(out.portfolioPanel, out.portfolioGrid, out.ssPanel3, v.PortfolioFraction);

    out.ssPanel1Visible = f.SnapShotFlag && f.GraphFlag;
    out.ssPanel2Visible = f.HistoricalFlag && f.GraphFlag;
    out.ssPanel3Visible = (f.GraphFlag || f.HistoricalFlag) && f.PortfolioFlag;
    return out;
}

SnapshotColumns fitSnapshotColumns(double gridWidth, double column1, double column2, bool intraday)
{
    SnapshotColumns c{column1, column2};
    // An intraday chart's dates need room for the time.
    if (column1 == 960 && column2 == 960 && intraday)
        c.column2 = 2 * column2;
    double rest = gridWidth - c.column2 - 30;
    if (rest < 0) {
        c.column2 -= 30;
        rest = gridWidth - c.column2 - 30;
    }
    // Still no room: the first column shrinks to nothing.
    c.column1 = std::max(0.0, rest);
    return c;
}

double fitFirstColumn(double column1, bool intraday)
{
    return column1 == 960 && intraday ? 1920 : column1;
}

bool clickFocusesGraph(WindowState state, bool graphFlag, bool graphEnabled, bool graphVisible)
{
    return state != WindowState::Minimized && graphFlag && graphEnabled && graphVisible;
}

std::optional<float> dragSnapShotBar(double x, double barWidth, double snapShotPanelWidth, double panelWidth)
{
    if (x > barWidth)
        return std::max(float((snapShotPanelWidth - (x - barWidth)) / panelWidth), kLeastSnapShot);
    if (x < 0)
        return std::min(float((snapShotPanelWidth - x) / panelWidth), kMostSnapShot);
    return std::nullopt;
}

namespace {

// A horizontal bar above a lower view: dragging down shrinks the view, dragging up grows it, and
// the top band keeps at least its least share when the view grows.
std::optional<float> dragLowerBar(double y, double barHeight, double viewHeight, const PanelsInput& in, float other)
{
    const double hsum = heightSum(in.flags, in.fractions), avail = availableHeight(in);
    if (y > barHeight)
        return std::max(float((viewHeight - (y - barHeight)) / avail * hsum), kLeastLower);
    if (y < 0) {
        float share = std::min(float((viewHeight - y) / avail * hsum), kMostLower);
        if (1 - share - other < kLeastLower)
            share = 1 - other - kLeastLower;
        return share;
    }
    return std::nullopt;
}

} // namespace

std::optional<float> dragHistoricalBar(double y, double barHeight, double historicalPanelHeight, const PanelsInput& in)
{
    return dragLowerBar(y, barHeight, historicalPanelHeight, in, in.fractions.PortfolioFraction);
}

std::optional<float> dragPortfolioBar(double y, double barHeight, double portfolioPanelHeight, const PanelsInput& in)
{
    return dragLowerBar(y, barHeight, portfolioPanelHeight, in, in.fractions.HistoricalFraction);
}

} // namespace corv
