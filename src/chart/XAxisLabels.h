#pragma once
// The chart's own date and time marks along the x axis.
//
// For the rows the graph control shows, a full pass writes one vertical-line mark per year,
// month, week, day or time boundary (a position, a line type and a text "|h" + date) and the
// year of the first marked row as the first bottom title line; an incremental pass after a
// real-time append marks only the appended row, going on from where the last pass stopped.
// Texts of one kind stand at least as many rows apart as fit into 40 pixels of control width.
//
// The class keeps the marking state from pass to pass and a copy of the marks the control holds;
// the chart window feeds it the view (plain values and the page's dates) and writes each pass's
// changes to its graph control with writeTo.

#include <QString>

#include <cstdint>
#include <span>
#include <vector>

namespace corv::graph {
class GraphSurface;
}

namespace corv {

// Line types of the marks (the control's PELAT_GRIDTICK and PELAT_GRIDLINE).
inline constexpr int kXMarkTick = 7;
inline constexpr int kXMarkGridLine = 8;

struct XAxisMark {
    double position = 0;  // i on the bar of row i, i - 0.5 on the boundary before it
    int type = kXMarkTick;
    QString text;         // empty or "|h" + formatted date
    bool operator==(const XAxisMark&) const = default;
};

// What the chart shows now, in plain values.
struct XAxisView {
    bool hasDataSources = true;   // the chart has data-source objects
    bool zoomMode = false;        // the control's ZoomMode
    int horzScrollPos = 0;        // first shown point when zoomed
    int pointsInZoom = 0;         // points shown in the zoom
    int points = 0;               // the control's Points
    int numberRows = 0;           // rows of the page's data cluster
    bool lastBarInProgress = false;  // the page's last bar is still being built
    double frequency = 6;         // the chart's frequency value
    float widthPixels = 0;        // the control's width in pixels
    // Date of row r at dates[r - 1] (days since 1899-12-30); the bar in progress is row
    // numberRows + 1. Rows past the end read as the missing date.
    std::span<const double> dates;
};

// The marking state kept between passes.
struct XAxisInfo {
    double LastDate = 0;
    int32_t LastSeconds = 0;
    int32_t LabelCount = 0;
    double TimeStep = 0;
    QString TimeFormat;
    int32_t RowsSinceTimeMark = 0;
    bool ShowTimeLabels = false;
    bool SingleDayView = false;
    bool DayLines = false;
    bool WeekLines = false;
    bool MonthLines = false;
    int32_t DateTextCounter = 0;
    int32_t DateTextSpacing = 0;
    int32_t TimeTextCounter = 0;
    int32_t TimeTextSpacing = 0;
};

class XAxisLabels {
public:
    // One pass: full (rowAdded false, or no full pass yet) or incremental for an appended row.
    // Raises the overflow error past 32,768 marks since the last full pass.
    void remake(const XAxisView& view, bool rowAdded);

    const XAxisInfo& info() const { return info_; }
    // The marks the control holds after the passes so far (index = the control's index).
    const std::vector<XAxisMark>& marks() const { return marks_; }
    // First bottom title line written by the last pass that wrote anything.
    const QString& bottomTitle() const { return title_; }
    // Whether the last pass wrote anything (false when it ended at once).
    bool lastPassWrote() const { return pass_.wrote; }

    // Writes the last pass's changes to the control: the emptied mark arrays after a full pass,
    // the marks the pass added or changed, and element 0 of MultiBottomTitles.
    void writeTo(graph::GraphSurface& control) const;

private:
    struct Pass {
        bool wrote = false;
        bool cleared = false;
        size_t firstTouched = 0;
    };

    double dateOf(const XAxisView& v, int row) const;
    bool shownRows(const XAxisView& v, int& first, int& last) const;
    double fullPassSetup(const XAxisView& v, int first, int last, bool& yearTitle);
    void markRow(const XAxisView& v, int row, double span, double& titleDate, QString& longDateTitle);
    void markNewDay(double d, int row, double frequency);
    XAxisMark& addMark(double position, int type);
    void dateText(XAxisMark& mark, double d, const QString& pattern);
    void monthSeparator(double d, int row, double frequency);
    void touch(size_t index);

    XAxisInfo info_;
    std::vector<XAxisMark> marks_;
    QString title_;
    Pass pass_;
};

} // namespace corv
