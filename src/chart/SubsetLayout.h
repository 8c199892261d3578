#pragma once
// The chart's series laid out on the graph control, which knows only numbered subsets (one row
// of values each, from 0), numbered axes (one per visible subgraph, from 0), a legend and one
// buffer of Y values.
//
//   - SeriesSetup numbers everything: the visible subgraphs (slots holding a visible series),
//     the axis of each, the subsets each visible series occupies (gridcount of them from its
//     pesubset, in slot order and within a slot in series order), legend positions and ranks.
//   - SubsetSetup writes that layout into the control: legend, subsets and height share per
//     axis, and each axis' Y-axis settings.
//   - PEBugAdjust gives a visible subgraph whose series have no data one value (the control
//     needs one to draw the axis) and hands the whole Y buffer to the control in one call.
//   - fixPEbarbug draws area series as bars while the zoomed range is longer than 10000 rows.
//   - The axes helpers: height shares (defaults give the first subgraph twice the share of each
//     other; the shares always sum to 1), the shares the user dragged read back, the axis of a
//     slot, the pixel rectangle of an axis, and bar width and line-gap threshold by frequency.
//
// The layout works on the chart (GraphSeriesHost: control, series, subgraph slots, zoom stack,
// shown page, counters) and on the chart window's layout state passed in by reference.
// VisibleSubGraphs and SubGraphSubsetCounts are indexed by slot 1..NumberSubGraphs (element 0
// unused); VisibleSubGraphs holds -1 for a visible slot.

#include <cstdint>
#include <vector>

namespace corv {

class GraphSeriesHost;

class SubsetLayout {
public:
    SubsetLayout(GraphSeriesHost& chart, int16_t NumberSubGraphs, int16_t& NumVisibleSubSets,
                 std::vector<int16_t>& VisibleSubGraphs, std::vector<int16_t>& SubGraphSubsetCounts);

    void SeriesSetup();
    void SubsetSetup();
    // `buffer`: the Y values of every subset and point, subset after subset.
    void PEBugAdjust(std::vector<float>& buffer);
    void fixPEbarbug();

    void AxesProportionsUpdate();
    void AxesProportionsRefresh();
    // The control axis of slot `subgraph`; -1 when the slot holds no visible series.
    int32_t computeaxis(int32_t subgraph) const;
    // Pixels of the control's window that the shown points of axis `axis` cover.
    void getPESubGraphPixelExtents(int32_t axis, int32_t& left, int32_t& top, int32_t& right, int32_t& bottom);

private:
    bool slotVisible(int32_t slot) const;

    GraphSeriesHost& chart_;
    int16_t NumberSubGraphs_;
    int16_t& NumVisibleSubSets_;
    std::vector<int16_t>& VisibleSubGraphs_;
    std::vector<int16_t>& SubGraphSubsetCounts_;
};

namespace graph {
class GraphSurface;
}

// Bar width and line-gap threshold that suit the chart's bar frequency.
void initializeGapThreshold(graph::GraphSurface& pe, double frequency);

} // namespace corv
