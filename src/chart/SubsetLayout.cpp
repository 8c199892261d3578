#include "chart/SubsetLayout.h"

#include "chart/GraphSeriesHost.h"
#include "chart/GraphSeriesObject.h"
#include "chart/GraphSubgraphObject.h"
#include "chart/GraphZoomObject.h"
#include "chart/ZoomHelpers.h"
#include "controls/GraphSurface.h"
#include "core/err/ProcFrame.h"
#include "model/datacluster.h"

#include <algorithm>

namespace corv {

namespace {

using graph::GraphSurface;

constexpr int32_t kLongZoomRows = 10000;
constexpr int kMethodBar = graph::PEGPM_BAR;
constexpr int kMethodArea = graph::PEGPM_AREA;

// Calls f(series) for each series whose slot is `slot`, in series order.
template <class F>
void forSeriesOf(GraphSeriesHost& chart, int32_t slot, F f)
{
    for (const auto& s : chart.series) {
        if (s->Subgraph == slot)
            f(*s);
    }
}

} // namespace

SubsetLayout::SubsetLayout(GraphSeriesHost& chart, int16_t NumberSubGraphs, int16_t& NumVisibleSubSets,
                           std::vector<int16_t>& VisibleSubGraphs, std::vector<int16_t>& SubGraphSubsetCounts)
    : chart_(chart), NumberSubGraphs_(NumberSubGraphs), NumVisibleSubSets_(NumVisibleSubSets),
      VisibleSubGraphs_(VisibleSubGraphs), SubGraphSubsetCounts_(SubGraphSubsetCounts)
{
}

bool SubsetLayout::slotVisible(int32_t slot) const
{
    return slot >= 1 && size_t(slot) < VisibleSubGraphs_.size() && VisibleSubGraphs_[size_t(slot)] != 0;
}

void SubsetLayout::SeriesSetup()
{
    CORV_PROC("Graph_Window", "zzz_Update_Graph_SeriesSetup");
    const int32_t n = std::max<int32_t>(NumberSubGraphs_, 0);
    SubGraphSubsetCounts_.assign(size_t(n) + 1, 0);
    VisibleSubGraphs_.assign(size_t(n) + 1, 0);
    if (chart_.pesgraph1)
        chart_.pesgraph1->setMultiSubTitles(-1, QStringLiteral("0"));
    chart_.subtitlecount = 0;
    for (const auto& s : chart_.series) {
        s->PESubgraph = -1;
        s->pesubset = -1;
        s->PEPlotMethod = -1;
        s->PELegendPosition = -1;
        s->NullSubset = -1;
        s->RefreshLineType();
    }
    const int16_t oldVisible = chart_.NumberVisibleSubGraphs;
    chart_.NumberVisibleSubGraphs = 0;
    NumVisibleSubSets_ = 0;
    int16_t legend = 0;
    int16_t rank = 0;
    for (int32_t j = 1; j <= n; ++j) {
        GraphSubgraphObject* sub = j <= chart_.GraphSubgraphs.count() ? chart_.GraphSubgraphs.item(j).get() : nullptr;
        if (sub)
            sub->Visible = false;
        forSeriesOf(chart_, j, [&](GraphSeriesObject& s) {
            if (s.IsVisible() != 0) {
                if (VisibleSubGraphs_[size_t(j)] == 0) {
                    VisibleSubGraphs_[size_t(j)] = -1;
                    if (sub)
                        sub->Visible = true;
                    ++chart_.NumberVisibleSubGraphs;
                }
                s.PESubgraph = chart_.NumberVisibleSubGraphs;
                s.pesubset = NumVisibleSubSets_;
                s.PEPlotMethod = -1;
                NumVisibleSubSets_ = int16_t(NumVisibleSubSets_ + s.gridcount());
                SubGraphSubsetCounts_[size_t(j)] = int16_t(SubGraphSubsetCounts_[size_t(j)] + s.gridcount());
                s.PELegendPosition = ++legend;
            }
            s.Rank = ++rank;
        });
    }
    if (chart_.pesgraph1 && chart_.pesgraph1->ZoomMode() && chart_.NumberVisibleSubGraphs != oldVisible)
        chart_.ZoomBugFlag = -1;
}

void SubsetLayout::SubsetSetup()
{
    CORV_PROC("Graph_Window", "zzz_Update_Graph_SubsetSetup");
    GraphSurface& pe = *chart_.pesgraph1;
    int legend = 0;
    for (int32_t i = 1; i <= NumberSubGraphs_; ++i) {
        forSeriesOf(chart_, i, [&](GraphSeriesObject& s) {
            if (s.IsVisible() != 0 && s.pesubset >= 0)
                pe.setSubsetsToLegend(legend++, s.pesubset);
        });
    }
    AxesProportionsUpdate();
    int axis = 0;
    for (int32_t i = 1; i <= NumberSubGraphs_; ++i) {
        if (!slotVisible(i))
            continue;
        static const GraphSubgraphObject kUnset;
        const GraphSubgraphObject& sub = i <= chart_.GraphSubgraphs.count() ? *chart_.GraphSubgraphs.item(i) : kUnset;
        pe.setMultiAxesSubsets(axis, SubGraphSubsetCounts_[size_t(i)]);
        pe.setMultiAxesProportions(axis, sub.Proportion);
        pe.setWorkingAxis(axis);
        pe.setShowYAxis(2);
        if (sub.logaxisflag != 0) {
            pe.setYAxisScaleControl(graph::PEAC_LOG);
            pe.setLogScaleExpLabels(false);
        } else {
            pe.setYAxisScaleControl(graph::PEAC_NORMAL);
        }
        pe.setShowTickMarkY(1);
        pe.setShowTickMarkRY(1);
        ++axis;
    }
}

void SubsetLayout::PEBugAdjust(std::vector<float>& buffer)
{
    CORV_PROC("Graph_Window", "zzz_Update_Graph_PEBugAdjust");
    GraphSurface& pe = *chart_.pesgraph1;
    const int64_t points = pe.Points();
    for (int32_t i = 1; i <= NumberSubGraphs_; ++i) {
        if (!slotVisible(i))
            continue;
        int32_t f = -1;
        bool found = false;
        forSeriesOf(chart_, i, [&](GraphSeriesObject& s) {
            if (found)
                return;
            if (f == -1)
                f = s.pesubset;
            if (chart_.data && chart_.data->IsInputColumnNull(rt::Variant::fromString(s.uniquename)) == 0) {
                f = -1;
                found = true;
            }
        });
        // A subgraph none of whose series has data gets one value, so that its axis is drawn.
        if (f >= 0 && size_t(f * points) < buffer.size())
            buffer[size_t(f * points)] = 0;
    }
    pe.setGridInFront(false);
    const int64_t count = std::min<int64_t>(int64_t(pe.Subsets()) * points, int64_t(buffer.size()));
    pe.PEvset(graph::pe::YData, buffer.data(), int(count));
}

void SubsetLayout::fixPEbarbug()
{
    CORV_PROC("Graph_Window", "zzz_fix_PEbarbug");
    GraphSurface& pe = *chart_.pesgraph1;
    int64_t span = 0;
    if (!chart_.GraphZooms.isEmpty()) {
        const GraphZoomObject& z = *chart_.GraphZooms.item(chart_.GraphZooms.count());
        span = int64_t(z.MaxXRow) - z.MinXRow + 1;
    }
    for (const auto& s : chart_.series) {
        if (s->ActualLineType != 7 || s->pesubset < 0)
            continue;
        const int method = pe.PlottingMethods(s->pesubset);
        if (span > kLongZoomRows && method == kMethodArea)
            pe.setPlottingMethods(s->pesubset, kMethodBar);
        else if (span <= kLongZoomRows && method == kMethodBar)
            pe.setPlottingMethods(s->pesubset, kMethodArea);
    }
}

void SubsetLayout::AxesProportionsUpdate()
{
    CORV_PROC("Graph_Window", "zzz_AxesProportions_Update");
    GraphSurface& pe = *chart_.pesgraph1;
    const int32_t n = chart_.NumberVisibleSubGraphs;
    std::vector<GraphSubgraphObject*> visible;
    for (int32_t i = 1; i <= NumberSubGraphs_ && i <= chart_.GraphSubgraphs.count(); ++i) {
        if (slotVisible(i))
            visible.push_back(chart_.GraphSubgraphs.item(i).get());
    }
    float sum = 0;
    float control = 0;
    for (size_t a = 0; a < visible.size(); ++a) {
        float& p = visible[a]->Proportion;
        if (p == 0)
            p = n == 1 ? 1.0f : a == 0 ? 2.0f / float(n + 1) : 1.0f / float(n + 1);
        sum += p;
        control += float(pe.MultiAxesProportions(int(a)));
    }
    if (sum >= 0.9999f && sum <= 1.0001f && control == sum)
        return;
    float running = 0;
    for (size_t a = 0; a < visible.size(); ++a) {
        float& p = visible[a]->Proportion;
        p = a + 1 < visible.size() ? p / sum : 1.0f - running;
        pe.setMultiAxesProportions(int(a), p);
        running += p;
    }
}

void SubsetLayout::AxesProportionsRefresh()
{
    CORV_PROC("Graph_Window", "zzz_AxesProportions_Refresh");
    const GraphSurface& pe = *chart_.pesgraph1;
    int axis = 0;
    for (int32_t i = 1; i <= NumberSubGraphs_; ++i) {
        if (!slotVisible(i))
            continue;
        if (i <= chart_.GraphSubgraphs.count())
            chart_.GraphSubgraphs.item(i)->Proportion = float(pe.MultiAxesProportions(axis));
        ++axis;
    }
}

int32_t SubsetLayout::computeaxis(int32_t subgraph) const
{
    if (!slotVisible(subgraph))
        return -1;
    int32_t axis = 0;
    for (int32_t k = 1; k < subgraph && k <= chart_.GraphSubgraphs.count(); ++k) {
        if (slotVisible(k))
            ++axis;
    }
    return axis;
}

void SubsetLayout::getPESubGraphPixelExtents(int32_t axis, int32_t& left, int32_t& top, int32_t& right,
                                             int32_t& bottom)
{
    CORV_PROC("Graph_Window", "zzz_getPESubGraphPixelExtents");
    GraphSurface& pe = *chart_.pesgraph1;
    pe.setWorkingAxis(axis);
    const double p = pe.PointPadding();
    double x1, y1, x2, y2;
    if (!pe.ZoomMode()) {
        x1 = 1 - p, y1 = pe.ManualMaxY();
        x2 = pe.Points() + p, y2 = pe.ManualMinY();
    } else {
        const double h = pe.HorzScrollPos();
        const double w = ZoomHelpers::GetPEPointsToGraph(pe);
        x1 = h - p, y1 = pe.ZoomMaxY();
        x2 = h + w - 1 + p, y2 = pe.ZoomMinY();
    }
    int a = axis, px = 0, py = 0;
    pe.PEconvpixeltograph(a, px, py, x1, y1, false, false, -1);
    left = px, top = py;
    a = axis;
    pe.PEconvpixeltograph(a, px, py, x2, y2, false, false, -1);
    right = px, bottom = py;
}

void initializeGapThreshold(graph::GraphSurface& pe, double frequency)
{
    double width = 0.5, gap = 1;
    if (frequency == 4)
        width = 0, gap = 45;
    else if (frequency == 5)
        width = 0, gap = 10;
    else if (frequency == 6)
        width = 0.6, gap = 4;
    pe.setBarWidth(width);
    pe.setLineGapThreshold(gap);
}

} // namespace corv
