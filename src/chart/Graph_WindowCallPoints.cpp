// The chart window shell's calls into the chart's integrated-trading and mouse members.
//
// LEAST FORMS: each body below stands in for a member that another part of the chart provides
// (orders and alerts, the retrain check, selection and the tracking cursor, the x-axis labels).
// They do the least that keeps the shell's sequences whole.

#include "chart/Graph_Window.h"

#include "controls/GraphControl.h"
#include "core/err/ProcFrame.h"
#include "core/helpers/Globals.h"
#include "core/startup/StartupState.h"
#include "core/ui/FormTimer.h"
#include "core/ui/MessageBox.h"

namespace corv {

void Graph_Window::zzz_Process_Orders(bool, int32_t) {}
void Graph_Window::zzz_Process_Alerts(bool) {}


void Graph_Window::UnselectAll(bool) {}
void Graph_Window::Set_Cursor() {}

// No prediction or strategy node keeps its training and paper-trading periods yet.
std::optional<SourcePeriods> Graph_Window::seriesSourcePeriods(const GraphSeriesObject&)
{
    return std::nullopt;
}

bool Graph_Window::optimisationSettings(const Node&)
{
    return false;
}

} // namespace corv
