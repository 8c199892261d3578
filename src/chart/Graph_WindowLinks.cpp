// The chart window's neighbouring members that its set-up, zoom and full refresh call.
//
// LEAST FORM: the recalculation, series and subset set-up, spreadsheet views, cursor, real-time
// and integrated-trading members below do the least the refresh needs of them (or nothing);
// their own code replaces these bodies.

#include "chart/Graph_Window.h"

#include "chart/ChartFrame.h"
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
    zzz_Graph_UpdateData(false, QString(), ticker, RecalcFlag);
    zzz_Graph_AdjustZoom(false, false, false, false, true, 0);
    SetPEactions(QStringLiteral("UpdateFullBar"), 0, 0, 0);
    PendingFullBarDate = 0;
    GraphUpdatingFlag = false;
}

// LEAST FORM of the Hide/Unhide Data dialog: it gives back the normal pointer as it loads.
void Graph_Window::showHideDataDialog()
{
    QORTEX1::HourGlassEnd(0);
}

} // namespace corv
