// The chart window shell's calls into the chart's refresh, graph set-up, document, content,
// integrated-trading and mouse members.
//
// LEAST FORMS: each body below stands in for a member that another part of the chart provides
// (the full refresh, the graph control's set-up, the property array, the autosave copy and the
// save-changes prompt, the data catalogue, orders and alerts, the retrain check, selection and
// the tracking cursor, the x-axis labels). They do the least that keeps the shell's sequences
// whole: the set-up hands the control to the chart state, the property array carries the
// window's own frequency and view settings, the save prompt asks its question.

#include "chart/Graph_Window.h"

#include "controls/GraphControl.h"
#include "core/err/ProcFrame.h"
#include "core/helpers/Globals.h"
#include "core/startup/StartupState.h"
#include "core/ui/FormTimer.h"
#include "core/ui/MessageBox.h"

namespace corv {

void Graph_Window::zzz_Graph_Update(bool, bool, bool, bool, const QString&)
{
    CORV_PROC("Graph_Window", "zzz_Graph_Update");
    SetPEactions(QStringLiteral("zzz_Graph_Update"), 0, 0, 0);
}

void Graph_Window::zzz_Graph_Initialize()
{
    CORV_PROC("Graph_Window", "zzz_Graph_Initialize");
    pesgraph1 = Pego1;
}

void Graph_Window::Getpropertyarray(rt::VArray& props)
{
    props = rt::VArray::propertyArray(3);
    props.set(1, rt::Variant::fromDouble(frequency));
    props.set(2, rt::Variant::fromBoolean(AfterHoursFlag != 0));
    props.set(3, rt::Variant::fromString(GraphName));
}

void Graph_Window::Setpropertyarray(const rt::VArray& props)
{
    const auto& q = QORTEX1::globals();
    if (q.NewIndicatorfrequency != 0) {
        frequency = q.NewIndicatorfrequency;
        AfterHoursFlag = q.NewIndicatorAfterHoursFlag ? -1 : 0;
    } else if (props.ubound() >= 2) {
        frequency = props.item(1).toDouble();
        AfterHoursFlag = props.item(2).toBool() ? -1 : 0;
    }
}

void Graph_Window::KillAutoSavedFile(const QString&) {}

int32_t Graph_Window::SaveChangesPrompt(int32_t btns, bool)
{
    if (!ChangesMade)
        return 0;
    const int answer = ui::MsgBox(QStringLiteral("Save changes to '") + GraphName + QStringLiteral("'?"),
                                  (btns == 0 ? ui::vbYesNo : btns) | ui::vbQuestion,
                                  QORTEX1::startupGlobals().MSGBOXTITLE);
    if (answer == ui::vbCancel) {
        ToolTipTimer->setEnabled(true);
        return ui::vbCancel;
    }
    // No chart file writer here: a Yes saves nothing, which counts as a cancel.
    return answer == ui::vbYes ? int32_t(ui::vbCancel) : int32_t(answer);
}

void Graph_Window::zzz_graph_initialize_gapthreshold() {}
void Graph_Window::GetDataCollection_Init(int32_t, int32_t) {}
void Graph_Window::zzz_Process_Orders(bool, int32_t) {}
void Graph_Window::zzz_Process_Alerts(bool) {}

bool Graph_Window::zzz_retrain_rebacktest(bool, bool, const QString&, int16_t, bool)
{
    RetrainRebacktestDone = false;
    return false;
}

void Graph_Window::UnselectAll(bool) {}
void Graph_Window::Set_Cursor() {}
void Graph_Window::zzz_Graph_Remake_XAxis(int32_t) {}

bool Graph_Window::optimisationSettings(const Node&)
{
    return false;
}

} // namespace corv
