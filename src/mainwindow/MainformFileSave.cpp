// The File menu's Save, Save As and Save As Template: they choose the chart file's name and the
// save-data flag; the chart window writes the file.
#include "mainwindow/Mainform.h"

#include "chart/Graph_Window.h"
#include "core/err/Guard.h"
#include "core/err/ProcFrame.h"
#include "core/helpers/Globals.h"
#include "core/platform/Folders.h"
#include "core/ui/Cursor.h"
#include "dialogs/FileDialog.h"
#include "dialogs/HelpMod.h"
#include "mainwindow/ChartCalls.h"
#include "mainwindow/FileCommandRules.h"

namespace corv {

namespace {

QString cutAtNul(const QString& text)
{
    const qsizetype nul = text.indexOf(QChar(0));
    return nul < 0 ? text : text.left(nul);
}

// The start of a save with a dialog: the active chart (none: nothing to do), the wait cursor,
// the alerts and orders window hidden while its item is checked, the tutor left as it is.
Graph_Window* beginSaveDialog(Mainform& m)
{
    Graph_Window* chart = m.activeChart();
    if (!chart)
        return nullptr;
    ui::setMousePointer(ui::vbHourglass);
    m.hideAlertWindowIfChecked();
    HelpMod::UnloadTutor(true);
    return chart;
}

} // namespace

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
    ui::setMousePointer(ui::vbHourglass);
    bool& flag = Qortex2::globals().FileSave_SaveDataValuesFlag;
    err::ignoreErrors([&] { flag = chartCalls().firstSourceSavesDataValues(*chart) || flag; });
    HelpMod::UnloadTutor(true);
    chartCalls().FileSave(*chart, QString());
    Tutorial_Update();
    EmailSaveDataValuesFlag = flag;
    flag = false;
    ui::setMousePointer(ui::vbArrow);
    ui::setMousePointer(ui::vbDefault);
}

void Mainform::File_SaveAs_Click()
{
    CORV_PROC("Mainform", "File_SaveAs_Click");
    Graph_Window* chart = beginSaveDialog(*this);
    if (!chart)
        return;
    QORTEX1::Globals& g = QORTEX1::globals();
    if (g.LastPath.isEmpty())
        g.LastPath = platform::Folders::AppPath() + QStringLiteral("/charts");
    const QString proposed =
        chart->GraphFileName.isEmpty() ? g.LastPath + QLatin1Char('/') + chart->GraphName : chart->GraphFileName;
    const QChar nul(0);
    const QString filter = QStringLiteral("Corvane Trader Chart Files (*.cht)") + nul + QStringLiteral("*.cht") + nul
                           + QStringLiteral("All Files (*.*)") + nul + QStringLiteral("*.*");
    bool savedataflag = false;
    const QString chosen = cutAtNul(FileDialog::FileSaveAsAPI(proposed, QStringLiteral("cht"), filter, 0, g.LastPath, this,
                                                              40, savedataflag, true));
    if (!chosen.isEmpty()) {
        ui::setMousePointer(ui::vbHourglass);
        bool& flag = Qortex2::globals().FileSave_SaveDataValuesFlag;
        flag = savedataflag;
        chartCalls().FileSave(*chart, chosen);
        EmailSaveDataValuesFlag = savedataflag;
        flag = false;
    }
    endOfDialog();
}

void Mainform::File_SaveAsTemplate_Click()
{
    CORV_PROC("Mainform", "File_SaveAsTemplate_Click");
    Graph_Window* chart = beginSaveDialog(*this);
    if (!chart)
        return;
    QString path;
    {
        FileDialog dialog(this);
        path = dialog.SaveTemplate(FileCommandRules::templateDefaultName(chart->GraphName),
                                   platform::Folders::AppPath() + QStringLiteral("/template"), QStringLiteral("cht"),
                                   QStringLiteral("Save Chart As Template"), 135);
    }
    path = cutAtNul(path);
    if (!path.isEmpty()) {
        ui::setMousePointer(ui::vbHourglass);
        chartCalls().FileSave(*chart, path);
    }
    endOfDialog();
}

} // namespace corv
