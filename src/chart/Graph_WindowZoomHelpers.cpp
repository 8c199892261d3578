// The chart window's zoom, scroll and visibility helpers (the rules are ZoomHelpers').

#include "chart/Graph_Window.h"

#include "core/err/ProcFrame.h"

namespace corv {

void Graph_Window::zzz_Graph_AdjustZoom_AdjustMinyMaxY(float& MinY, float& MaxY, bool logaxisflag,
                                                       bool BarOrAreaFlag)
{
    ZoomHelpers::AdjustMinyMaxY(MinY, MaxY, logaxisflag, BarOrAreaFlag);
}

void Graph_Window::SetPEPointsToGraph(int32_t pntstograph)
{
    CORV_PROC("Graph_Window", "SetPEPointsToGraph");
    if (pesgraph1)
        ZoomHelpers::SetPEPointsToGraph(*pesgraph1, pntstograph);
}

void Graph_Window::PEGraph_PreHorzScroll()
{
    if (!pesgraph1)
        return;
    // The zoom fitting (zzz_Graph_AdjustZoom with every flag False and scroll position 0) refits
    // the Y ranges to the points now shown; it joins here with the zoom commands.
    ZoomHelpers::PreHorzScroll(*pesgraph1, scrollState_, NoScrollFlag, {});
}

void Graph_Window::zzz_Graph_PreZoom()
{
    ZoomHelpers::PreZoom(*this, {CodeZoomFlag, CodeZoomMaxRow, CodeZoomMinRow});
}

bool Graph_Window::GetPEVisible(const QString& uniquename)
{
    CORV_PROC("Graph_Window", "GetPEVisible");
    return ZoomHelpers::GetPEVisible(series, uniquename);
}

} // namespace corv
