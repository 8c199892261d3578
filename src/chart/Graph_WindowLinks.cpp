// The chart window's neighbouring members that its set-up, zoom and full refresh call.
//
// LEAST FORM: the recalculation, series and subset set-up, spreadsheet views, cursor, real-time
// and integrated-trading members below do the least the refresh needs of them (or nothing);
// their own code replaces these bodies. The redraw gate is SetPEactions (GraphSeriesHost) and
// the x-axis labels are zzz_Graph_Remake_XAxis: both are call points for their own classes.

#include "chart/Graph_Window.h"

#include "chart/ChartFrameLinks.h"
#include "chart/GraphSeriesObject.h"
#include "chart/GraphSubgraphObject.h"
#include "chart/GraphZoomObject.h"
#include "chart/ZoomRules.h"
#include "controls/GraphSurface.h"
#include "core/err/ProcFrame.h"
#include "core/helpers/Frequency.h"
#include "core/helpers/Progress.h"
#include "model/DateColumnObject.h"
#include "model/ObjectModule.h"
#include "model/datacluster.h"

#include <algorithm>

namespace corv {

// LEAST FORM: recalculates the page shown (its data cluster pulls its inputs); the data always
// count as changed.
bool Graph_Window::zzz_Graph_UpdateData(bool, bool, const QString&, const QString&, bool)
{
    CORV_PROC("Graph_Window", "zzz_Graph_UpdateData");
    chartframe::ShowCaption(QStringLiteral("Calculating ..."));
    if (data)
        data->Refresh(0, 0, ObjectModule::NewRefreshId(), -1, 0, {}, -1, -1, 0);
    return true;
}

// LEAST FORM: the visible series take the axes of their subgraphs in slot order and consecutive
// subsets.
void Graph_Window::zzz_Update_Graph_SeriesSetup()
{
    CORV_PROC("Graph_Window", "zzz_Update_Graph_SeriesSetup");
    NumberSubGraphs = int16_t(GraphSubgraphs.count());
    int16_t visible = 0, subsets = 0;
    for (int32_t i = 1; i <= series.count(); ++i) {
        GraphSeriesObject& s = *series.item(i);
        s.PESubgraph = -1;
        s.pesubset = -1;
        s.RefreshLineType();
    }
    for (int32_t slot = 1; slot <= GraphSubgraphs.count(); ++slot) {
        GraphSubgraphObject& sub = *GraphSubgraphs.item(slot);
        sub.Visible = false;
        for (int32_t i = 1; i <= series.count(); ++i) {
            GraphSeriesObject& s = *series.item(i);
            if (s.Subgraph != slot || s.IsVisible() == 0)
                continue;
            if (!sub.Visible) {
                sub.Visible = true;
                ++visible;
            }
            s.PESubgraph = visible;
            s.pesubset = subsets;
            subsets = int16_t(subsets + s.gridcount());
        }
    }
    NumberVisibleSubGraphs = visible;
    NumVisibleSubSets = subsets;
}

// Hands the chart's data buffer to the control as the data of all subsets.
void Graph_Window::zzz_Update_Graph_PEBugAdjust()
{
    CORV_PROC("Graph_Window", "zzz_Update_Graph_PEBugAdjust");
    pesgraph1->setGridInFront(false);
    const int64_t n = int64_t(pesgraph1->Subsets()) * pesgraph1->Points();
    pesgraph1->PEvset(graph::pe::YData, GraphDataBuffer.data(), int(std::min<int64_t>(n, int64_t(GraphDataBuffer.size()))));
}

// LEAST FORM: one axis per visible subgraph with the subsets of its series, in equal shares.
void Graph_Window::zzz_Update_Graph_SubsetSetup()
{
    CORV_PROC("Graph_Window", "zzz_Update_Graph_SubsetSetup");
    std::vector<int> perAxis(size_t(std::max<int16_t>(NumberVisibleSubGraphs, 0)), 0);
    for (int32_t i = 1; i <= series.count(); ++i) {
        const GraphSeriesObject& s = *series.item(i);
        if (s.PESubgraph >= 1 && size_t(s.PESubgraph) <= perAxis.size())
            perAxis[size_t(s.PESubgraph - 1)] += s.gridcount();
    }
    for (size_t a = 0; a < perAxis.size(); ++a) {
        pesgraph1->setMultiAxesSubsets(int(a), perAxis[a]);
        pesgraph1->setMultiAxesProportions(int(a), 1.0 / double(perAxis.size()));
    }
}

// Clears the remembered period ranges of the subsets.
void Graph_Window::zzz_Setup_DynamicBars_Pre()
{
    const size_t n = size_t(std::max(0, pesgraph1->Subsets())) + 1;
    for (auto* v : {&AnnotTestSetColor, &AnnotOptimizationColor, &AnnotTestSetStartRow, &AnnotTestSetEndRow,
                    &AnnotOptimizationStartRow, &AnnotOptimizationEndRow})
        v->assign(n, 0);
}

// LEAST FORM: the page's input bookkeeping of graph-control axes is not kept yet.
void Graph_Window::zz_ChangeGraphLinePESubgraph(const QString&, int16_t, int16_t) {}

// The first preparation of the zoom stack: the whole data as entry 1, and for long data views
// of the last 1000, 2000, 4000 ... rows above it, the narrowest on top.
void Graph_Window::zzz_Graph_PreZoom()
{
    CORV_PROC("Graph_Window", "zzz_Graph_PreZoom");
    if (GraphZooms.isEmpty())
        GraphZooms.add(std::make_shared<GraphZoomObject>());
    GraphZoomObject& whole = *GraphZooms.item(1);
    const auto dc = data ? data->IndexColumn() : nullptr;
    const int32_t rows = dc ? dc->NumberRows() : 0;
    if (whole.MaxXRow != 0 || whole.MinXRow != 0 || whole.MaxX != 0 || whole.MinX != 0 || rows <= 0)
        return;
    const auto dates = std::as_const(*dc).values();
    const auto date = [&](int32_t row) { return dates[size_t(row - 1)]; };
    whole.MaxX = date(rows);
    whole.MaxXRow = rows;
    whole.MinX = date(1);
    whole.MinXRow = 1;
    int32_t width = 1000;
    if (CodeZoomFlag) {
        if (GraphZooms.count() > 1) {
            const GraphZoomObject& second = *GraphZooms.item(2);
            width = 2 * (second.MaxXRow - second.MinXRow);
        } else {
            width = 2 * (CodeZoomMaxRow - CodeZoomMinRow);
        }
        width = std::max(width, 1000);
    }
    if (width < rows) {
        if (!CodeZoomFlag) {
            SetPEPointsToGraph(width);
            pesgraph1->setZoomMode(true);
            SetPEactions(QStringLiteral("zzz_Graph_PreZoom"), 0, 0, 0);
        }
        for (; width < rows; width *= 2) {
            auto view = std::make_shared<GraphZoomObject>();
            view->MaxX = date(rows);
            view->MaxXRow = rows;
            view->MinX = date(rows - width);
            view->MinXRow = rows - width;
            GraphZooms.add(view, {}, {}, 1);
        }
    }
    ZoomBugFlag = -1;
}

// LEAST FORM: the bar series keep their plotting method whatever the span shown.
void Graph_Window::zzz_fix_PEbarbug() {}

void Graph_Window::SetPEPointsToGraph(int32_t pntstograph)
{
    pesgraph1->PEnset(graph::pe::PointsToGraph, std::min(pntstograph, pesgraph1->Points()));
}

void Graph_Window::zzz_graph_initialize_gapthreshold()
{
    switch (QORTEX1::FrequencyNew_GetBaseFrequency(frequency)) {
    case 4: pesgraph1->setBarWidth(0); pesgraph1->setLineGapThreshold(45); break;
    case 5: pesgraph1->setBarWidth(0); pesgraph1->setLineGapThreshold(10); break;
    case 6: pesgraph1->setBarWidth(0.6); pesgraph1->setLineGapThreshold(4); break;
    default: pesgraph1->setBarWidth(0.5); pesgraph1->setLineGapThreshold(1); break;
    }
}

void Graph_Window::zzz_Graph_AdjustZoom_AdjustMinyMaxY(float& MinY, float& MaxY, bool logaxisflag, bool BarOrAreaFlag)
{
    zoomrules::adjustMinMax(MinY, MaxY, logaxisflag, BarOrAreaFlag);
}

// Call point of the x-axis labels (marks and texts chosen by frequency, span and width).
void Graph_Window::zzz_Graph_Remake_XAxis(bool) {}

// LEAST FORM: the cursor modes' control settings come with the chart's mouse handling.
void Graph_Window::Setup_Cursor_Mode() {}
// LEAST FORM: the tracking cursor comes with the chart's mouse handling.
void Graph_Window::Set_Cursor(double, int32_t) {}
// LEAST FORM: the spreadsheet views come with their own code.
void Graph_Window::zzz_Setup_DataView() {}
void Graph_Window::zzz_Update_DataView(double, const QString&) {}
// LEAST FORM: the last-price display of real-time series comes with the real-time updates.
void Graph_Window::zzz_Graph_UpdateLastPrices(bool) {}
void Graph_Window::zzz_Update_Graph_LastPrice(int32_t) {}

// LEAST FORM of a completed real-time bar reaching the chart: deferred while a refresh runs,
// otherwise the chart is recalculated and refitted with the bar added.
void Graph_Window::UpdateFullBar(const QString& ticker, double& dateval, double, bool RecalcFlag, int32_t)
{
    CORV_PROC("Graph_Window", "UpdateFullBar");
    if (!GraphLoaded || !isVisible() || IgnoreRealTimeUpdates)
        return;
    if (GraphUpdatingFlag) {
        PendingFullBarDate = std::max(PendingFullBarDate, dateval);
        return;
    }
    GraphUpdatingFlag = true;
    zzz_Graph_UpdateData(false, false, QString(), ticker, RecalcFlag);
    zzz_Graph_AdjustZoom(false, false, false, false, true, 0);
    SetPEactions(QStringLiteral("UpdateFullBar"), 0, 0, 0);
    PendingFullBarDate = 0;
    GraphUpdatingFlag = false;
}

// LEAST FORM of integrated trading on the chart: no strategy trades actively yet, so there are no
// orders and no alerts to process.
void Graph_Window::zzz_Process_Orders(bool, int32_t) {}
void Graph_Window::zzz_Process_Alerts(bool) {}

// LEAST FORM of the Hide/Unhide Data dialog: it gives back the normal pointer as it loads.
void Graph_Window::showHideDataDialog()
{
    QORTEX1::HourGlassEnd(0);
}

} // namespace corv
