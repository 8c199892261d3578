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

void Mainform::File_New_Click()
{
    CORV_PROC("Mainform", "File_New_Click");
    File_New_Click2();
}

void Mainform::File_Open_Click()
{
    CORV_PROC("Mainform", "File_Open_Click");
    commandLog << QStringLiteral("File_Open");
}

void Mainform::File_Save_Click()
{
    CORV_PROC("Mainform", "File_Save_Click");
    Graph_Window* chart = activeChart();
    if (!chart)
        return;
    if (chart->GraphFileName.isEmpty()) {
        File_SaveAs_Click();
        return;
    }
    chartCalls().FileSave(*chart, chart->GraphFileName);
}

void Mainform::File_SaveAs_Click()
{
    CORV_PROC("Mainform", "File_SaveAs_Click");
    commandLog << QStringLiteral("File_SaveAs");
}

void Mainform::File_Print_Click()
{
    CORV_PROC("Mainform", "File_Print_Click");
    commandLog << QStringLiteral("File_Print");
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

bool Mainform::File_New_Click2()
{
    CORV_PROC("Mainform", "File_New_Click2");
    WizObj frame;
    bool made = false;
    {
        WizChart wizard(this);
        if (!wizard.run(frame, this))
            return false;
    }
    const rt::Collection* chosen = Qortex2::collectionOf(frame.Result);
    if (!chosen)
        return false;
    std::vector<int32_t> instruments;
    for (const rt::Variant& v : *chosen)
        instruments.push_back(v.toLong());
    const double freq = frame.result2.toDouble();
    const double firstDate = double(float(frame.result4.toDouble()));
    const QString templateFile = frame.result3.toString();
    Graph_Window* chart = newChartWindow();
    if (templateFile.isEmpty()) {
        made = chart->Setup(instruments, freq, firstDate);
        if (made) {
            chart->parentWidget()->show();
            chart->show();
        }
    } else {
        made = chart->FileOpen(templateFile, QString(), true, true, instruments, freq, float(firstDate));
    }
    if (made) {
        ++ChartCount;
    } else {
        // A chart window that did not open is released.
        chart->parentWidget()->close();
    }
    QORTEX1::HourGlassEnd(0);
    menu_update();
    return made;
}

} // namespace corv
