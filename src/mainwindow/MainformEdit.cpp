// The Edit menu: the chart clipboard and delete commands, and the modify, rename and chart-page
// commands with the frame of a modal dialog on the active chart.
#include "mainwindow/Mainform.h"

#include "chart/Graph_Window.h"
#include "core/err/ProcFrame.h"
#include "core/ui/Cursor.h"
#include "dialogs/HelpMod.h"
#include "mainwindow/ChartCalls.h"

namespace corv {

namespace {

// A clipboard or delete command: the chart window's own operation under the hourglass. Every
// question and refusal comes from that operation.
void clipboardCommand(Mainform& m, void (ChartCalls::*operation)(Graph_Window&))
{
    Graph_Window* chart = m.activeChart();
    if (!chart)
        return;
    ui::setMousePointer(ui::vbHourglass);
    (chartCalls().*operation)(*chart);
    Mainform::arrowThenDefault();
}

} // namespace

void Mainform::arrowThenDefault()
{
    ui::setMousePointer(ui::vbArrow);
    ui::setMousePointer(ui::vbDefault);
}

void Mainform::modalCommand(bool temporaryTutorUnload, const std::function<void()>& modal)
{
    ui::setMousePointer(ui::vbHourglass);
    hideAlertWindowIfChecked();
    HelpMod::UnloadTutor(temporaryTutorUnload);
    modal();
    endOfDialog();
}

// --- clipboard and delete

void Mainform::Edit_Cut_MenuItem_Click()
{
    CORV_PROC("Mainform", "Edit_Cut_MenuItem_Click");
    clipboardCommand(*this, &ChartCalls::EditCut);
}

void Mainform::Edit_Copy_MenuItem_Click()
{
    CORV_PROC("Mainform", "Edit_Copy_MenuItem_Click");
    clipboardCommand(*this, &ChartCalls::EditCopy);
}

void Mainform::Edit_Paste_MenuItem_Click()
{
    CORV_PROC("Mainform", "Edit_Paste_MenuItem_Click");
    clipboardCommand(*this, &ChartCalls::EditPaste);
}

void Mainform::Edit_Delete_MenuItem_Click()
{
    CORV_PROC("Mainform", "Edit_Delete_MenuItem_Click");
    clipboardCommand(*this, &ChartCalls::EditDelete);
}

// --- modify, rename and chart pages

namespace {

// The chart window's modify or rename for the chart as a whole (true) or its selected item.
void editOnChart(Mainform& m, void (ChartCalls::*operation)(Graph_Window&, bool), bool chartFlag)
{
    Graph_Window* chart = m.activeChart();
    if (!chart)
        return;
    m.modalCommand(true, [chart, operation, chartFlag] { (chartCalls().*operation)(*chart, chartFlag); });
}

} // namespace

void Mainform::Edit_ModifyData_MenuItem_Click()
{
    CORV_PROC("Mainform", "Edit_ModifyData_MenuItem_Click");
    editOnChart(*this, &ChartCalls::EditModify, false);
}

void Mainform::Edit_RenameData_MenuItem_Click()
{
    CORV_PROC("Mainform", "Edit_RenameData_MenuItem_Click");
    editOnChart(*this, &ChartCalls::EditRename, false);
}

void Mainform::Edit_Configuration_MenuItem_Click()
{
    CORV_PROC("Mainform", "Edit_Configuration_MenuItem_Click");
    editOnChart(*this, &ChartCalls::EditModify, true);
}

void Mainform::Edit_Rename_MenuItem_Click()
{
    CORV_PROC("Mainform", "Edit_Rename_MenuItem_Click");
    editOnChart(*this, &ChartCalls::EditRename, true);
}

} // namespace corv
