// The full refresh of a chart: recalculation on request, the graph control's content rebuilt from
// the series, the views, the zoom and the cursor, a bar completed meanwhile replayed, and the new
// bars handed to integrated trading.

#include "chart/Graph_Window.h"

#include "chart/ChartFrame.h"
#include "chart/GraphSeriesObject.h"
#include "chart/GraphZoomObject.h"
#include "controls/GraphControl.h"
#include "core/err/Error.h"
#include "core/err/ErrorTitleStack.h"
#include "core/err/ProcFrame.h"
#include "core/helpers/Globals.h"
#include "core/helpers/Progress.h"
#include "core/startup/StartupState.h"
#include "core/ui/MessageBox.h"
#include "model/datacluster.h"

#include <limits>

namespace corv {

namespace {

constexpr float kChartNull = 1951627.0f;

// The most subgraphs a chart shows at once.
constexpr int16_t kMaxVisibleSubGraphs = 6;

void step(const char* text)
{
    ErrorMod::ErrorTitleSet(QString::fromLatin1(text));
}

// Empties the control's per-subset arrays.
void emptyControl(graph::GraphSurface& pe)
{
    pe.setRandomSubsetsToGraph(-1, 0);
    pe.setMultiAxesProportions(-1, 0);
    pe.setMultiAxesSubsets(-1, 0);
    pe.setPlottingMethods(-1, 0);
    pe.setSubsetLineTypes(-1, 0);
    pe.setSubsetColors(-1, 0);
    pe.setSubsetLabels(-1, QStringLiteral("0"));
    pe.setSubsetPointTypes(-1, 0);
    pe.setSubsetsToLegend(-1, 0);
}

// Subsets x Points of the control, or the overflow error beyond the Long range.
int32_t bufferSize(const graph::GraphSurface& pe)
{
    const int64_t n = int64_t(pe.Subsets()) * int64_t(pe.Points());
    if (n > std::numeric_limits<int32_t>::max())
        err::raise(6);
    return int32_t(n);
}

} // namespace

void Graph_Window::zzz_Graph_Update(bool DataRefreshFlag, bool InstrumentChange, bool UpdateDataPESubgraph,
                                    bool ForceRetrainAllChartPagesFlag, const QString& recenteventtext)
{
    CORV_PROC("Graph_Window", "zzz_Graph_Update");
    // 1-2.
    Qortex2::ClearErrorFlag();
    if (!GraphLoaded || Files.isEmpty())
        return;
    // 3-4.
    err::TitleScope title(QStringLiteral("GraphWin zzz_Graph_Update"));
    GraphUpdatingFlag = true;
    // 5.
    bool changed = true;
    if (DataRefreshFlag)
        changed = zzz_Graph_UpdateData(ForceRetrainAllChartPagesFlag, recenteventtext, QString(), false);
    step("GraphWin zzz_Graph_Update 2");
    const auto tracking = [] { return QORTEX1::globals().Cursor_Mode == 2; };
    if (changed || InstrumentChange) {
        // 7.
        chartFrame().showStatusCaption(QStringLiteral("Updating chart ..."));
        step("GraphWin zzz_Graph_Update 3");
        zzz_Update_Graph_SeriesSetup();
        // 8.
        step("GraphWin zzz_Graph_Update 4");
        graph::GraphSurface& pe = *pesgraph1;
        if (ZoomBugFlag) {
            pe.setZoomMode(false);
            if (GraphZooms.count() == 1)
                ZoomBugFlag = 0;
        }
        // 9.
        step("GraphWin zzz_Graph_Update 5");
        if (NumberVisibleSubGraphs > kMaxVisibleSubGraphs) {
            ui::MsgBox(QStringLiteral("Warning - Corvane Trader can only display 6 subgraphs per chart.  You will have "
                                      "to hide at least one subgraph before the new subgraph can be displayed."),
                       ui::vbExclamation | ui::vbOKOnly, QORTEX1::startupGlobals().MSGBOXTITLE);
            QORTEX1::HourGlassBegin();
            showHideDataDialog();
            GraphUpdatingFlag = false;
            return;
        }
        // 10.
        if (UpdateDataPESubgraph) {
            for (int32_t i = 1; i <= series.count(); ++i) {
                GraphSeriesObject& s = *series.item(i);
                zz_ChangeGraphLinePESubgraph(s.uniquename, s.gridcount(), s.PESubgraph);
            }
        }
        // 11.
        step("GraphWin zzz_Graph_Update 6");
        pe.setSubsets(NumVisibleSubSets);
        pe.setPoints(data ? data->NumberRows() : 0);
        pe.PEnset(graph::pe::SubsetsTimesPoints, bufferSize(pe));
        emptyControl(pe);
        emptyGraphAnnotations();
        // 12.
        step("GraphWin zzz_Graph_Update 7");
        zzz_Setup_DynamicBars_Pre();
        // 13. The buffer starts as missing values, so rows no series writes are not drawn.
        GraphDataBuffer.assign(size_t(bufferSize(pe)) + 1, kChartNull);
        // 14.
        step("GraphWin zzz_Graph_Update 8");
        const bool barInProgress = pageBarInProgress();
        for (int32_t i = 1; i <= series.count(); ++i) {
            GraphSeriesObject& s = *series.item(i);
            s.RefreshData();
            s.RefreshFormat(barInProgress, 0);
        }
        // 15-16.
        step("GraphWin zzz_Graph_Update 9");
        zzz_Update_Graph_PEBugAdjust();
        step("GraphWin zzz_Graph_Update 10");
        zzz_Update_Graph_SubsetSetup();
        // 17.
        step("GraphWin zzz_Graph_Update 11");
        zzz_Setup_DataView();
        zzz_Graph_UpdateLastPrices(true);
        // 18.
        step("GraphWin zzz_Graph_Update 12");
        if (GraphZooms.count() <= 1)
            zzz_Graph_PreZoom();
        // 19.
        step("GraphWin zzz_Graph_Update 13");
        if (GraphZooms.isEmpty()) {
            zzz_fix_PEbarbug();
            SetPEactions(QStringLiteral("zzz_Graph_Update"), 0, 0, 0);
            zzz_Graph_AdjustZoom(false, barInProgress, InstrumentChange, false, false, 0);
        } else if (!ZoomBugFlag) {
            zzz_Graph_AdjustZoom(false, barInProgress, InstrumentChange, false, false, 0);
            SetPEactions(QStringLiteral("zzz_Graph_Update"), 0, 0, 0);
        } else {
            SetPEactions(QStringLiteral("zzz_Graph_Update"), 1, 0, 0);
            SetPEactions(QStringLiteral("zzz_Graph_Update"), 2, 0, 0);
            const GraphZoomObject top = *GraphZooms.item(GraphZooms.count());
            NoScrollFlag = top.NoScroll;
            zzz_graph_codezoom(top.MinX, top.MaxX, top.MinXRow, top.MaxXRow, top.NoScroll);
            ZoomBugFlag = 0;
            Qortex2::ClearErrorFlag();
            SetPEactions(QStringLiteral("zzz_Graph_Update"), 0, 0, 0);
        }
        // 20-21.
        Qortex2::ClearErrorFlag();
        step("GraphWin zzz_Graph_Update 14");
        if (tracking()) {
            step("GraphWin zzz_Graph_Update 15");
            Set_Cursor(CursorDate, CursorRow);
        }
    } else {
        // 22. Views only.
        zzz_Setup_DataView();
        zzz_Graph_UpdateLastPrices(true);
    }
    // 23-24.
    step("GraphWin zzz_Graph_Update 16");
    zzz_Update_DataView(tracking() ? CursorDate : 0, QString());
    GraphUpdatingFlag = false;
    // 25. A bar completed while the refresh ran.
    step("GraphWin zzz_Graph_Update 17");
    if (PendingFullBarDate > 0) {
        double date = PendingFullBarDate;
        UpdateFullBar(QString(), date, 0, false, 0);
    }
    // 26.
    step("GraphWin zzz_Graph_Update 18");
    update();
    // 27.
    step("GraphWin zzz_Graph_Update 19");
    if (isVisible()) {
        zzz_Process_Orders(false, 0);
        zzz_Process_Alerts(false);
    }
    // 28.
    step("GraphWin zzz_Graph_Update 20");
    chartFrame().hideStatusCaption();
}

} // namespace corv
