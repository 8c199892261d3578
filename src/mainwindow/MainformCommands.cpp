// The File and Format commands that the frame's toolbars and pop-up run.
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

} // namespace corv
