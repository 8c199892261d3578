#pragma once
// The rules of a chart's zoom, kept apart from the window and the graph control so that they can
// be checked on their own:
//   - the margins added to a series' value range (linear, logarithmic, bars and areas from 0);
//   - the Y scale of a subgraph axis from its range and its manual limits, and its log limits;
//   - the rows of a view found from a first and last date in a page's date column;
//   - whether a fit records a new view on the zoom stack or rewrites the current one;
//   - snapping a zoom box to the ends of the data;
//   - one step of zooming out through the stack.
// The chart window (Graph_Window) applies them to its graph control and its series.

#include "core/rt/KeyedList.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>

namespace corv {

class GraphSubgraphObject;
class GraphZoomObject;

namespace zoomrules {

// The "no value yet" ends of a running range.
inline constexpr float kNoMin = 3.4E38f;
inline constexpr float kNoMax = -3.4E38f;

// True when both ends of a series' range are values (not the "none" ends, not missing).
bool usableRange(float min, float max);

// The limits written to a subgraph's axis: the range min..max after the subgraph's manual limits,
// with 4 % of the span above and 2 % below; a range without values or 0 at both ends gives 1
// and -1; a single value v gives 10 % of v either way.
struct AxisScale {
    double top = 0;
    double bottom = 0;
};
AxisScale axisScale(float min, float max, const GraphSubgraphObject& subgraph);

// The zoom limits of a log axis: both read-back limits positive and the subgraph's log flag set
// turn them into base-10 logarithms (true); otherwise they stay linear (false).
bool logZoomLimits(double& zoomMax, double& zoomMin, const GraphSubgraphObject& subgraph);

// The rows of a view searched by dates in a page's date column (dates[0] is row 1).
struct RowRange {
    int32_t first = 1;
    int32_t last = 0;
    // The search had to swap or widen the rows.
    bool adjusted = false;
};
// First row at or after startDate, last row at or before endDate (a row up to a tenth of a second
// later still counts); swapped when crossed, widened by a row each way when on one row. A zoom
// by program that scrolls with new bars (codeZoom without codeNoScroll) keeps its width and is
// moved to end on the last row.
RowRange searchDates(std::span<const double> dates, double startDate, double endDate, bool codeZoom,
                     bool codeNoScroll);

// What a fit does with the zoom stack's top entry.
enum class StackAction { Push, Rewrite };
struct StackFacts {
    bool zoomMode = false;          // the control shows a zoomed view
    bool scrolling = false;         // scroll bar or mouse drag in progress
    bool zoomOut = false;           // a zoom out made an older entry the top
    bool addBar = false;            // a completed bar was added
    int32_t stackCount = 0;         // entries on the stack
    double startDate = 0, endDate = 0;  // dates of a date search (0 without one)
    int32_t first = 1, last = 0;    // rows shown after the fit
    bool adjusted = false;          // the date search swapped or widened the rows
};
StackAction stackAction(const GraphZoomObject& top, const StackFacts& facts);

// The view a zoom command works on: the page's rows, the rows shown at once (0 = all) and the
// first row shown (from 1).
struct View {
    int32_t Points = 0;
    int32_t pointsToGraph = 0;
    int32_t first = 1;
    // The view does not end at the last row (new bars do not scroll it).
    bool noScroll() const { return first < Points - pointsToGraph + 1; }
};

// Snaps a zoom box to the ends of the data: a box whose right edge is less than 25 pixels from
// the last row is extended to it, then one whose left edge is less than 25 pixels from row 1 is
// extended to row 1. pixelOf gives the horizontal pixel of a row.
void snapZoomBox(View& view, const std::function<int32_t(int32_t row)>& pixelOf);

using ZoomStack = rt::KeyedList<std::shared_ptr<GraphZoomObject>>;

// One step back through the zoom stack. Drops the top entry and any older entry narrower than the
// view shown or wider than the data; places the view of the entry returned to (keeping the end of
// the shown rows that lies outside it) and gives the entry the rows actually shown. Returns false
// when at most two entries remain (a full zoom out: the second entry, if any, is dropped and the
// view is left to the caller).
bool zoomOutStep(ZoomStack& stack, View& view);

} // namespace zoomrules
} // namespace corv
