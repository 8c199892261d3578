// The File menu's commands that open and close charts: New, Open, the recent files, Close,
// Close All and Exit, with the close checks every chart window runs before it closes.
#include "mainwindow/Mainform.h"

#include "chart/Graph_Window.h"
#include "core/AppContext.h"
#include "core/err/Guard.h"
#include "core/err/ProcFrame.h"
#include "core/helpers/Globals.h"
#include "core/helpers/Paths.h"
#include "core/helpers/Progress.h"
#include "core/platform/Folders.h"
#include "core/settings/RecentFiles.h"
#include "core/startup/StartupState.h"
#include "core/ui/Cursor.h"
#include "core/ui/MessageBox.h"
#include "dialogs/FileDialog.h"
#include "mainwindow/ChartCalls.h"
#include "mainwindow/FileCommandRules.h"
#include "wizards/InstrumentLists.h"
#include "wizards/WizChart.h"
#include "wizards/WizObj.h"

#include <QAction>
#include <QChildEvent>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

namespace corv {

namespace {

void pointerArrowThenDefault()
{
    ui::setMousePointer(ui::vbArrow);
    ui::setMousePointer(ui::vbDefault);
}

} // namespace

bool Mainform::chartCloseChecks(Graph_Window& chart)
{
    CORV_PROC("Mainform", "chartCloseChecks");
    return chartCalls().Form_QueryUnload(chart, *this);
}

// --- New

void Mainform::File_New_Click()
{
    CORV_PROC("Mainform", "File_New_Click");
    File_New_Click2();
}

bool Mainform::File_New_Click2()
{
    CORV_PROC("Mainform", "File_New_Click2");
    ui::setMousePointer(ui::vbHourglass);
    hideAlertWindowIfChecked();
    WizObj frame;
    bool finished = false;
    {
        WizChart wizard(this);
        finished = wizard.run(frame, this);
    }
    bool made = false;
    const rt::Collection* chosen = finished ? Qortex2::collectionOf(frame.Result) : nullptr;
    if (chosen) {
        ui::setMousePointer(ui::vbHourglass);
        std::vector<int32_t> instruments;
        for (const rt::Variant& v : *chosen)
            instruments.push_back(v.toLong());
        const double freq = frame.result2.toDouble();
        const float firstDate = float(frame.result4.toDouble());
        const QString templateFile = frame.result3.toString();
        Graph_Window* chart = newChartWindow();
        if (templateFile.isEmpty()) {
            made = chart->Setup(instruments, freq, firstDate);
            if (made) {
                chart->parentWidget()->show();
                chart->show();
                chart->repaint();
            }
        } else {
            made = chart->FileOpen(templateFile, QString(), true, true, instruments, freq, firstDate);
        }
        if (made) {
            ++ChartCount;
            // A template whose custom indicators took restored templates' records is set up again.
            if (!templateFile.isEmpty())
                refreshRestoredIndicators(chart);
        } else {
            delete chart->parentWidget(); // a window whose chart did not come up is released
        }
    }
    menu_update();
    endOfDialog();
    return made;
}

// --- Open

Graph_Window* Mainform::openChartFile(const QString& file)
{
    CORV_PROC("Mainform", "openChartFile");
    Graph_Window* chart = newChartWindow();
    if (!chartCalls().FileOpen(*chart, file, QString(), true, true)) {
        // The reader has told the user why; the window is released without its close checks.
        delete chart->parentWidget();
        return nullptr;
    }
    ++ChartCount;
    return chart;
}

void Mainform::refreshRestoredIndicators(Graph_Window* chart)
{
    QORTEX1::Globals& g = QORTEX1::globals();
    if (!chart || !g.GlobalIndicatorRestoredFlag)
        return;
    ui::setMousePointer(ui::vbHourglass);
    chartCalls().zzz_graph_OBJ_RefreshNames(*chart, true);
    chartCalls().zzz_Graph_Update(*chart, false, true, false, true, QString());
    g.GlobalIndicatorRestoredFlag = false;
}

void Mainform::File_Open_Click()
{
    CORV_PROC("Mainform", "File_Open_Click");
    File_Open_Click2();
}

void Mainform::File_Open_Click2()
{
    CORV_PROC("Mainform", "File_Open_Click2");
    QORTEX1::Globals& g = QORTEX1::globals();
    ui::setMousePointer(ui::vbHourglass);
    hideAlertWindowIfChecked();
    if (g.LastPath.isEmpty())
        g.LastPath = platform::Folders::AppPath() + QStringLiteral("/charts");
    const QChar nul(0);
    const QString filter = QStringLiteral("All Corvane Trader Files (*.cht; *.wrk)") + nul + QStringLiteral("*.cht; *.wrk")
                           + nul + QStringLiteral("Corvane Trader Chart Files (*.cht)") + nul + QStringLiteral("*.cht")
                           + nul + QStringLiteral("Corvane Trader Workspaces (*.wrk)") + nul + QStringLiteral("*.wrk")
                           + nul + nul;
    const QString selection = FileDialog::FileOpenAPI(g.LastPath, QStringLiteral("cht"), filter, 0, this);
    const QStringList files = FileCommandRules::openSelection(selection);
    if (files.isEmpty())
        Tutorial_Update();
    // The current file name (empty after a chart that did not open) and the chart window this
    // run opened last.
    QString current;
    QPointer<Graph_Window> openedLast;
    for (const QString& file : files) {
        current = file;
        bool recognised = false;
        if (file.size() > 4) {
            recognised = true;
            err::ignoreErrors([&] { QORTEX1::SetLastPath(file); });
            if (FileCommandRules::isChartName(file)) {
                ui::setMousePointer(ui::vbHourglass);
                Tutorial_Update();
                openedLast = openChartFile(file);
                if (!openedLast)
                    current.clear();
            } else if (FileCommandRules::isWorkspaceName(file)) {
                WorkSpaceOpen(file);
            } else {
                recognised = false;
            }
        }
        if (!recognised) {
            ui::MsgBox(FileCommandRules::notAChartOrWorkspaceText(), ui::vbOKOnly, QStringLiteral("Corvane Trader"));
            Tutorial_Update();
        }
    }
    // Only the chart opened last is refreshed, once, after the whole selection, and only while
    // it is still open (a workspace that followed may have closed it).
    if (!current.isEmpty() && openedLast && chartWindows().contains(openedLast.data()))
        refreshRestoredIndicators(openedLast);
    if (g.DataWindow_Mode || g.Cursor_Mode == 2)
        ShowTrackingForm();
    showAlertWindowIfChecked();
    StatusBar.HideCaption();
    pointerArrowThenDefault();
}

// --- Recent files

void Mainform::File_RecentFile_MenuItem_Click(int index)
{
    CORV_PROC("Mainform", "File_RecentFile_MenuItem_Click");
    if (index < 0 || index > 3)
        return;
    QORTEX1::Globals& g = QORTEX1::globals();
    const QString name = FileCommandRules::undoubleAmpersands(g.recentfile[size_t(index)]);
    // A hidden file, or a probe that fails, counts as missing.
    const QFileInfo probe(name);
    const bool found = !name.isEmpty() && probe.isFile() && !probe.isHidden();
    if (found) {
        ui::setMousePointer(ui::vbHourglass);
        hideAlertWindowIfChecked();
        Tutorial_Update();
        if (FileCommandRules::isWorkspaceName(name))
            WorkSpaceOpen(name);
        else
            refreshRestoredIndicators(openChartFile(name));
        if (g.DataWindow_Mode || g.Cursor_Mode == 2)
            ShowTrackingForm();
        showAlertWindowIfChecked();
    } else {
        ui::MsgBox(FileCommandRules::recentFileMissingText(name), ui::vbInformation,
                   QORTEX1::startupGlobals().MSGBOXTITLE);
    }
    StatusBar.HideCaption();
    pointerArrowThenDefault();
}

// --- Close, Close All and Exit

void Mainform::File_Close_Click()
{
    CORV_PROC("Mainform", "File_Close_Click");
    ui::setMousePointer(ui::vbHourglass);
    if (QMdiSubWindow* sub = mdiArea->currentSubWindow())
        sub->close();
    pointerArrowThenDefault();
}

void Mainform::File_CloseAll_Click()
{
    CORV_PROC("Mainform", "File_CloseAll_Click");
    QORTEX1::Globals& g = QORTEX1::globals();
    ui::setMousePointer(ui::vbHourglass);
    g.CloseAllFlag = true;
    // Once through the chart windows in load order; one that refuses stays open.
    for (QMdiSubWindow* sub : mdiArea->subWindowList(QMdiArea::CreationOrder))
        if (dynamic_cast<Graph_Window*>(sub->widget()))
            sub->close();
    g.CloseAllFlag = false;
    pointerArrowThenDefault();
}

void Mainform::Exit_MenuItem_Click()
{
    CORV_PROC("Mainform", "Exit_MenuItem_Click");
    QORTEX1::globals().CloseAllFlag = true;
    // Every chart window is asked before any closes: one that refuses abandons the whole exit.
    bool agreed = true;
    for (QMdiSubWindow* sub : mdiArea->subWindowList(QMdiArea::CreationOrder))
        if (auto* chart = dynamic_cast<Graph_Window*>(sub->widget()); chart && agreed)
            agreed = chartCloseChecks(*chart);
    if (agreed) {
        chartsCheckedForExit = true;
        close();
        chartsCheckedForExit = false;
    }
    QORTEX1::globals().CloseAllFlag = false;
}

} // namespace corv
