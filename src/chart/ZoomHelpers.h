#pragma once
// The chart's small operations around its zoom and horizontal scrolling on the graph control:
// the margins added to a subgraph's Y range, the number of points shown, the chart's own rules
// for a horizontal scroll, the first preparation of the zoom stack, and the visibility of a
// series found by the unique name of any of its columns.

#include "core/rt/KeyedList.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

namespace corv {

namespace graph {
class GraphSurface;
}
class GraphSeriesHost;
class GraphSeriesObject;

namespace ZoomHelpers {

// Adds margins to a Y range (results in single precision). On a log axis with a positive
// minimum the margins are worked out on the base-10 logarithms. Bars and areas keep 0 inside
// the range and get 5 % on the ends away from it; other series get 5 % on each end, 1 % on an
// end at 0, and a positive minimum (negative maximum) that would cross 0 stops at 0.
void AdjustMinyMaxY(float& MinY, float& MaxY, bool logaxisflag, bool BarOrAreaFlag);

// Points shown at once (library property 3325), at most the control's Points.
void SetPEPointsToGraph(graph::GraphSurface& pe, int32_t pntstograph);
int32_t GetPEPointsToGraph(const graph::GraphSurface& pe);

// What the scroll handling keeps from one scroll to the next (per chart window).
struct ScrollState {
    int32_t LastSBCode = 0;
    float ThumbScale = 0;
};

// The chart's handling of the control's pending horizontal scroll (SBCode, SBPos): works out the
// first point to show, kept within 1 .. Points - shown + 1, writes it to the control, sets
// NoScrollFlag when the view does not end at the last point, refits the Y ranges through
// `adjustZoom`, and tells the control not to scroll by itself (SBCode -1). Code 8 (end of a
// scroll) does nothing.
void PreHorzScroll(graph::GraphSurface& pe, ScrollState& state, bool& NoScrollFlag,
                   const std::function<void()>& adjustZoom);

// A zoom made by program in progress and its last and first rows.
struct CodeZoom {
    bool CodeZoomFlag = false;
    int32_t CodeZoomMaxRow = 0;
    int32_t CodeZoomMinRow = 0;
};

// Prepares the chart's zoom stack while its first entry is still empty: entry 1 the whole range
// of the shown page, then windows over the last rows from the largest down to 1000 rows (or twice
// the width of a zoom made by program), the last one in force; sets ZoomBugFlag.
void PreZoom(GraphSeriesHost& chart, const CodeZoom& codeZoom);

// The visibility of the first series with a main, open, high or low column of that unique name;
// false when there is none.
bool GetPEVisible(const rt::KeyedList<std::shared_ptr<GraphSeriesObject>>& series, const QString& uniquename);

} // namespace ZoomHelpers

} // namespace corv
