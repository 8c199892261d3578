// The File, Edit, View and Format commands that the frame's toolbars, pop-up and cursor modes run.
#include "mainwindow/Mainform.h"

#include "chart/Graph_Window.h"
#include "core/err/ProcFrame.h"
#include "core/helpers/Globals.h"
#include "core/helpers/Progress.h"
#include "core/ui/Cursor.h"
#include "dialogs/HelpMod.h"
#include "mainwindow/ChartCalls.h"
#include "wizards/InstrumentLists.h"
#include "wizards/WizChart.h"
#include "wizards/WizObj.h"

#include <QAction>
#include <QMdiSubWindow>

namespace corv {

namespace {

// The frame around a command that opens a dialog or wizard for the active chart: wait cursor,
// alerts and orders window hidden and tutor closed while it runs.
template <class Fn>
void dialogFrame(Mainform& m, Fn fn)
{
    ui::setMousePointer(11);
    m.hideAlertWindowIfChecked();
    HelpMod::UnloadTutor(false);
    fn();
    m.endOfDialog();
}

} // namespace

void Mainform::Edit_Cut_MenuItem_Click()
{
    CORV_PROC("Mainform", "Edit_Cut_MenuItem_Click");
    if (Graph_Window* c = activeChart())
        chartCalls().EditCut(*c);
}

void Mainform::Edit_Copy_MenuItem_Click()
{
    CORV_PROC("Mainform", "Edit_Copy_MenuItem_Click");
    if (Graph_Window* c = activeChart())
        chartCalls().EditCopy(*c);
}

void Mainform::Edit_Paste_MenuItem_Click()
{
    CORV_PROC("Mainform", "Edit_Paste_MenuItem_Click");
    if (Graph_Window* c = activeChart())
        chartCalls().EditPaste(*c);
}

void Mainform::Edit_Delete_MenuItem_Click()
{
    CORV_PROC("Mainform", "Edit_Delete_MenuItem_Click");
    if (Graph_Window* c = activeChart())
        chartCalls().EditDelete(*c);
}

void Mainform::Edit_RenameData_MenuItem_Click()
{
    CORV_PROC("Mainform", "Edit_RenameData_MenuItem_Click");
    if (Graph_Window* c = activeChart())
        dialogFrame(*this, [c] { chartCalls().EditRename(*c, false); });
}

void Mainform::Edit_ModifyData_MenuItem_Click()
{
    CORV_PROC("Mainform", "Edit_ModifyData_MenuItem_Click");
    if (Graph_Window* c = activeChart())
        dialogFrame(*this, [c] { chartCalls().EditModify(*c, false); });
}

void Mainform::Edit_Configuration_MenuItem_Click()
{
    CORV_PROC("Mainform", "Edit_Configuration_MenuItem_Click");
    if (Graph_Window* c = activeChart())
        dialogFrame(*this, [c] { chartCalls().EditModify(*c, true); });
}

void Mainform::Chart_HideUnhide_MenuItem_Click()
{
    CORV_PROC("Mainform", "Chart_HideUnhide_MenuItem_Click");
    dialogFrame(*this, [this] { commandLog << QStringLiteral("Chart_HideUnhide"); });
}

void Mainform::Format_Chart_MenuItem_Click()
{
    CORV_PROC("Mainform", "Format_Chart_MenuItem_Click");
    dialogFrame(*this, [this] { commandLog << QStringLiteral("Format_Chart"); });
}

void Mainform::Format_Data_MenuItem_Click()
{
    CORV_PROC("Mainform", "Format_Data_MenuItem_Click");
    dialogFrame(*this, [this] { commandLog << QStringLiteral("Format_Data"); });
}

void Mainform::Format_Toolbar_ButtonClick(int index)
{
    CORV_PROC("Mainform", "Format_Toolbar_ButtonClick");
    if (UpdatingMenu)
        return;
    commandLog << QStringLiteral("Format_Toolbar%1").arg(index);
    menu_update();
}

void Mainform::Chart_ZoomIn_MenuItem_Click()
{
    CORV_PROC("Mainform", "Chart_ZoomIn_MenuItem_Click");
    if (CursorSetupFlag)
        return;
    const int16_t old = QORTEX1::HourGlassBegin();
    Setup_Cursor_Mode(3);
    QORTEX1::HourGlassEnd(old);
}

void Mainform::Chart_ZoomOut_MenuItem_Click()
{
    CORV_PROC("Mainform", "Chart_ZoomOut_MenuItem_Click");
    if (CursorSetupFlag)
        return;
    const int16_t old = QORTEX1::HourGlassBegin();
    Setup_Cursor_Mode(4);
    QORTEX1::HourGlassEnd(old);
}

void Mainform::Chart_CrossHair_MenuItem_Click()
{
    CORV_PROC("Mainform", "Chart_CrossHair_MenuItem_Click");
    if (CursorSetupFlag) {
        // Called from the cursor-mode switch: only the tutor follows.
        if (!Chart_CrossHair_MenuItem->isChecked() && Help_InteractiveTutor->isChecked())
            Tutorial_Update();
        return;
    }
    Chart_CrossHair_MenuItem->setChecked(!Chart_CrossHair_MenuItem->isChecked());
    Setup_Cursor_Mode(int16_t(Chart_CrossHair_MenuItem->isChecked() ? 2 : 1));
}

void Mainform::Chart_AlertWindow_MenuItem_Click()
{
    CORV_PROC("Mainform", "Chart_AlertWindow_MenuItem_Click");
    ui::setMousePointer(11);
    Chart_AlertWindow_MenuItem->setChecked(!Chart_AlertWindow_MenuItem->isChecked());
    if (QWidget* w = qobject_cast<QWidget*>(Qortex2::globals().Alertform.data())) {
        if (Chart_AlertWindow_MenuItem->isChecked()) {
            w->showNormal();
        } else {
            w->hide();
            if (Help_InteractiveTutor->isChecked())
                Tutorial_Update();
        }
    }
    ui::setMousePointer(0);
}

} // namespace corv
