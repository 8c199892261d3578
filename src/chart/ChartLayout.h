#pragma once
// The layout rules of the chart window, in twips: its least size and the tracking of its place
// for the workspace, the selector bar (symbol, name, frequency and after-hours controls) in a
// wide labelled row or a narrow row without labels, the view panels (chart and snapshot side by
// side in the top band, historical and portfolio views below at full width) with the split bars
// between them, and the proportions the split-bar drags change within their limits.
//
// Plain values in, places out: the chart window measures its controls, asks for the places and
// moves its widgets there.

#include <optional>

namespace corv {

// Window states as the window reports them.
enum class WindowState { Normal, Minimized, Maximized };

struct ViewFlags {
    bool TickerSelectorBar = true;
    bool GraphFlag = true;
    bool SnapShotFlag = false;
    bool HistoricalFlag = false;
    bool PortfolioFlag = false;
};

// The three proportions saved with the chart.
struct ViewFractions {
    float SnapShotFraction = 0.33f;
    float HistoricalFraction = 0.25f;
    float PortfolioFraction = 0.25f;
};

// A rectangle in twips.
struct TwipsRect {
    double left = 0, top = 0, width = 0, height = 0;
    double right() const { return left + width; }
    double bottom() const { return top + height; }
    bool operator==(const TwipsRect&) const = default;
};

// ---- Window resize ----

struct WindowPlace {
    double left = 0, top = 0, width = 0, height = 0;
    WindowState state = WindowState::Normal;
};

struct ResizeAnswer {
    // Set: give the window this size and do nothing else (the size change resizes again).
    std::optional<double> setWidth, setHeight;
    // Set: the size of the panel that holds everything (placed at 0, 0).
    std::optional<double> panelWidth, panelHeight;
    // The window moved, was sized or changed its state since the last visible pass.
    bool workspaceChanged = false;
};

class WindowResizeRule {
public:
    static constexpr double kLeast = 1190, kLeastSet = 1200;

    // frameWidth and frameHeight: the allowances between the window and its panel.
    ResizeAnswer onResize(const WindowPlace& w, bool visible, bool formUnloading, double frameWidth, double frameHeight);

private:
    double lastHeight_ = 0, lastWidth_ = 0, lastLeft_ = 0, lastTop_ = 0;
    WindowState lastState_ = WindowState::Normal;
};

// ---- Selector bar ----

struct SelectorBarInput {
    double panelWidth = 0;
    WindowState state = WindowState::Normal;
    double label1Width = 0, label2Width = 0, frequencyLabelWidth = 0;
    double combo1Width = 0;            // the symbol box's width before this pass
    double widestSymbolEntry = 0;      // widest entry of the symbol list, measured in twips
    double frequencyComboWidth = 0, frequencyTextWidth = 0, afterHoursWidth = 0;
    bool afterHoursVisible = false;
    bool frequencyTextFlag = false;    // the bar-size text box is enabled
    bool intraday = false;             // frequency above daily
};

// Where one control goes; an unset top or width stays as it is.
struct ControlPlace {
    double left = 0;
    std::optional<double> top, width;
    bool operator==(const ControlPlace&) const = default;
};

struct SelectorBarLayout {
    bool arranged = false;             // false for a minimised window: nothing changes
    bool line1Visible = false;         // the separator line shows while maximised
    bool wide = false;                 // the labelled row
    bool labelsVisible = false;        // Label1, Label2 and the frequency label
    ControlPlace label1, combo1, label2, combo2, frequencyLabel, frequencyText, frequencyCombo, afterHours;
    bool frequencyTextPlaced = false;  // the bar-size box was placed (intraday with its flag)
};

SelectorBarLayout arrangeSelectorBar(const SelectorBarInput& in);

// ---- View panels ----

struct PanelsInput {
    double panelWidth = 0, panelHeight = 0;
    double combo1Bottom = 330;         // top plus height of the symbol box
    ViewFlags flags;
    ViewFractions fractions;
    double twipsPerPixelX = 15, twipsPerPixelY = 15;
    // The portfolio grid: height of its row 0 and its number of rows.
    double portfolioRowHeight = 0;
    int portfolioRows = 0;
    bool graphFlagJustSet = false;
    // For the selector bar's controls.
    bool resizeCall = true;            // laid out for a resize or view change (not a drag)
    double frequency = 6;              // the chart's frequency value
    bool frequencyTextFlag = false;
    bool quoteComData = false;         // some data source of the chart reads a QuoteCom file
};

// Which selector-bar controls show; an unset label stays as the bar's arrangement left it.
struct SelectorBarShown {
    bool boxes = false;                // symbol, name and frequency boxes
    std::optional<bool> labels;        // Label1, Label2 and the frequency label
    bool frequencyText = false;
    bool afterHours = false;
};

struct PanelsLayout {
    bool laidOut = false;              // false: the panel is too small, nothing changes
    bool selectorBarShown = false;
    double barDepth = 0;
    TwipsRect graphPanel, snapShotPanel, historicalPanel, portfolioPanel;
    // The graph control and the grids, inside their panels.
    TwipsRect graphControl, snapShotGrid, historicalGrid, portfolioGrid;
    // Split bars; placed only where a panel lies before them.
    std::optional<TwipsRect> ssPanel1, ssPanel2, ssPanel3;
    bool ssPanel1Visible = false, ssPanel2Visible = false, ssPanel3Visible = false;
    SelectorBarShown selectorBar;
    bool remakeXAxis = false;          // the graph control moved: a full x-axis pass follows
    bool reinitializeGraph = false;    // the chart view was just turned on: a full image reset
};

// Heights and widths of a layout pass.
double barDepth(const PanelsInput& in);
double availableHeight(const PanelsInput& in);
double widthSum(const ViewFlags& f, const ViewFractions& v);
double heightSum(const ViewFlags& f, const ViewFractions& v);

PanelsLayout arrangePanels(const PanelsInput& in);

// Column widths of the grids in twips (column 1 and 2 of the snapshot, column 1 of the others).
struct SnapshotColumns {
    double column1 = 0, column2 = 0;
};
SnapshotColumns fitSnapshotColumns(double gridWidth, double column1, double column2, bool intraday);
double fitFirstColumn(double column1, bool intraday);

// A click on the panel or the graph panel gives the graph control the focus.
bool clickFocusesGraph(WindowState state, bool graphFlag, bool graphEnabled, bool graphVisible);

// ---- Split-bar drags ----
// Each takes the pointer's position in the bar's own coordinates (X or Y from its top-left
// corner) and answers the new proportion, or nothing when the pointer is on the bar.

std::optional<float> dragSnapShotBar(double x, double barWidth, double snapShotPanelWidth, double panelWidth);
std::optional<float> dragHistoricalBar(double y, double barHeight, double historicalPanelHeight, const PanelsInput& in);
std::optional<float> dragPortfolioBar(double y, double barHeight, double portfolioPanelHeight, const PanelsInput& in);

} // namespace corv
