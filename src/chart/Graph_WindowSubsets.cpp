// The chart window's series, subsets and axes on the graph control (the rules are SubsetLayout's)
// and the point colours of its series' subset groups (SubsetPointColours).

#include "chart/Graph_Window.h"
#include "chart/SubsetLayout.h"
#include "chart/SubsetPointColours.h"

#include "controls/GraphSurface.h"
#include "core/err/ProcFrame.h"

#include <algorithm>

namespace corv {


SubsetLayout Graph_Window::subsetLayout()
{
    return SubsetLayout(*this, NumberSubGraphs, NumVisibleSubSets, VisibleSubGraphs, SubGraphSubsetCounts);
}

void Graph_Window::zzz_Update_Graph_SeriesSetup()
{
    subsetLayout().SeriesSetup();
}

void Graph_Window::zzz_Update_Graph_SubsetSetup()
{
    subsetLayout().SubsetSetup();
}

void Graph_Window::zzz_Update_Graph_PEBugAdjust()
{
    subsetLayout().PEBugAdjust(GraphDataBuffer);
}

void Graph_Window::zzz_fix_PEbarbug()
{
    subsetLayout().fixPEbarbug();
}

void Graph_Window::zzz_AxesProportions_Update()
{
    subsetLayout().AxesProportionsUpdate();
}

void Graph_Window::zzz_AxesProportions_Refresh()
{
    subsetLayout().AxesProportionsRefresh();
}

int32_t Graph_Window::zzz_computeaxis(int32_t subgraph)
{
    return subsetLayout().computeaxis(subgraph);
}

void Graph_Window::zzz_getPESubGraphPixelExtents(int32_t axis, int32_t& left, int32_t& top, int32_t& right,
                                                 int32_t& bottom)
{
    subsetLayout().getPESubGraphPixelExtents(axis, left, top, right, bottom);
}

void Graph_Window::zzz_graph_initialize_gapthreshold()
{
    CORV_PROC("Graph_Window", "zzz_graph_initialize_gapthreshold");
    if (pesgraph1)
        initializeGapThreshold(*pesgraph1, frequency);
}

void Graph_Window::PElog(const QString&, bool) {}

void Graph_Window::zzz_SetPointColors(int16_t subset, int16_t linetype, int32_t color, int32_t startrow,
                                      int32_t endrow)
{
    CORV_PROC("Graph_Window", "zzz_SetPointColors");
    if (pesgraph1)
        SubsetPointColours::SetPointColors(*pesgraph1, subset, linetype, color, startrow, endrow, background_color);
}

void Graph_Window::zzz_SetLastPointColor(int16_t subset, int16_t linetype, int32_t n, int32_t color)
{
    CORV_PROC("Graph_Window", "zzz_SetLastPointColor");
    if (pesgraph1)
        SubsetPointColours::SetLastPointColor(*pesgraph1, subset, linetype, n, color, background_color);
}

int32_t Graph_Window::zzz_getPointColors(int16_t pesubset, int32_t PEpoint)
{
    CORV_PROC("Graph_Window", "zzz_getPointColors");
    return pesgraph1 ? SubsetPointColours::GetPointColor(*pesgraph1, pesubset, PEpoint) : 0;
}

void Graph_Window::GraphSeries_Prediction_Annotate_AppendRefresh(int16_t subset, int32_t points)
{
    CORV_PROC("Graph_Window", "GraphSeries_Prediction_Annotate_AppendRefresh");
    if (!pesgraph1 || subset < 0 || size_t(subset) >= SubsetGroupLineType.size())
        return;
    const PeriodAnnotations& a = periodAnnotations_;
    const SubsetPointColours::Period test{a.AnnotTestSetStartRow(subset), a.AnnotTestSetEndRow(subset),
                                          a.AnnotTestSetColor(subset)};
    const SubsetPointColours::Period optimisation{a.AnnotOptimizationStartRow(subset),
                                                  a.AnnotOptimizationEndRow(subset),
                                                  a.AnnotOptimizationColor(subset)};
    SubsetPointColours::AppendRefresh(*pesgraph1, subset, SubsetGroupLineType[size_t(subset)], points, test,
                                      optimisation, background_color);
}

void Graph_Window::zzz_Setup_DynamicBars_Pre()
{
    CORV_PROC("Graph_Window", "zzz_Setup_DynamicBars_Pre");
    periodAnnotations_.clear(pesgraph1 ? pesgraph1->Subsets() : 0);
}

void Graph_Window::zzz_Setup_DynamicBars()
{
    CORV_PROC("Graph_Window", "zzz_Setup_DynamicBars");
    SubsetGroupLineType = SubsetPointColours::GroupLineTypes(series, pesgraph1 ? pesgraph1->Subsets() : 0);
}

} // namespace corv
