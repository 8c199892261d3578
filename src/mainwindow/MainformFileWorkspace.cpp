// Workspaces: the open chart windows with their places saved to a workspace file and opened from
// one, the main window's workspace state and the Save Workspace command. The file's layout is
// WorkspaceFile.h.
#include "mainwindow/Mainform.h"

#include "chart/Graph_Window.h"
#include "core/err/ErrorTitleStack.h"
#include "core/err/Guard.h"
#include "core/err/ProcFrame.h"
#include "core/helpers/Globals.h"
#include "core/helpers/Paths.h"
#include "core/helpers/Progress.h"
#include "core/platform/Folders.h"
#include "core/rt/BinaryIO.h"
#include "core/settings/RecentFiles.h"
#include "core/startup/StartupState.h"
#include "core/ui/Cursor.h"
#include "core/ui/MessageBox.h"
#include "core/ui/Twips.h"
#include "dialogs/FileDialog.h"
#include "dialogs/HelpMod.h"
#include "mainwindow/ChartCalls.h"
#include "mainwindow/FileCommandRules.h"
#include "mainwindow/WorkspaceFile.h"
#include "model/ObjectModule.h"

#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSaveFile>

#include <cmath>

namespace corv {

namespace {

const QString& title()
{
    return QORTEX1::startupGlobals().MSGBOXTITLE;
}

int16_t stateOf(const QMdiSubWindow& sub)
{
    if (sub.isMinimized())
        return 1;
    if (sub.isMaximized())
        return 2;
    return 0;
}

QList<QMdiSubWindow*> chartFrames(QMdiArea* area)
{
    QList<QMdiSubWindow*> out;
    for (QMdiSubWindow* sub : area->subWindowList(QMdiArea::CreationOrder))
        if (dynamic_cast<Graph_Window*>(sub->widget()))
            out << sub;
    return out;
}

} // namespace

bool Mainform::GetWorkSpacePropertyArray(rt::VArray& props)
{
    CORV_PROC("Mainform", "GetWorkSpacePropertyArray");
    err::TitleScope crumb(QStringLiteral("WorkSpace GetPropertyArray"));
    const QList<QMdiSubWindow*> frames = chartFrames(mdiArea);
    bool warned = false;
    for (QMdiSubWindow* sub : frames) {
        auto* chart = static_cast<Graph_Window*>(sub->widget());
        if (!chart->GraphFileName.isEmpty())
            continue;
        if (!warned) {
            warned = true;
            if (ui::MsgBox(FileCommandRules::workspaceNewChartsWarning(), ui::vbOKCancel + ui::vbExclamation, title())
                == ui::vbCancel)
                return false;
        }
        if (chart->SaveChangesPrompt(0, true) == ui::vbCancel)
            return false;
    }
    WorkspaceFile::Workspace ws;
    ws.lastarrange = lastarrange;
    for (QMdiSubWindow* sub : chartFrames(mdiArea)) {
        auto* chart = static_cast<Graph_Window*>(sub->widget());
        const QRect r = sub->geometry();
        ws.charts.push_back({chart->GraphFileName, float(ui::pixelsToTwipsY(r.y())), float(ui::pixelsToTwipsX(r.x())),
                             float(ui::pixelsToTwipsX(r.width())), float(ui::pixelsToTwipsY(r.height())), stateOf(*sub)});
    }
    props = WorkspaceFile::toArray(ws);
    return true;
}

bool Mainform::WorkSpaceSave(const QString& FileName)
{
    CORV_PROC("Mainform", "WorkSpaceSave");
    bool result = false;
    const int16_t oldPointer = QORTEX1::HourGlassBegin();
    StatusBar.ShowCaption(QStringLiteral("Saving ") + FileName);
    rt::VArray props;
    if (GetWorkSpacePropertyArray(props)) {
        const QFileInfo existing(FileName);
        if (existing.exists() && !existing.isWritable()) {
            ui::MsgBox(FileCommandRules::workspaceAccessText(FileName), ui::vbExclamation, title());
        } else {
            // The old file is replaced only by a completely written new one.
            QSaveFile out(FileName);
            QByteArray bytes;
            {
                rt::BinaryWriter w(bytes);
                w.writeElements(props);
            }
            if (out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size() && out.commit())
                result = true;
            else
                ui::MsgBox(FileCommandRules::workspaceWriteText(FileName), ui::vbExclamation, title());
        }
    }
    StatusBar.HideCaption();
    menu_update();
    QORTEX1::HourGlassEnd(oldPointer);
    return result;
}

bool Mainform::WorkSpaceOpen(const QString& FileName)
{
    CORV_PROC("Mainform", "WorkSpaceOpen");
    lastWorkspaceUnreadable.clear();
    const bool found = err::tryRun([&] { return QFileInfo(FileName).isFile(); }).value_or(false);
    if (!found) {
        ui::MsgBox(FileCommandRules::workspaceMissingText(FileName), ui::vbQuestion + ui::vbOKOnly, title());
        return false;
    }
    File_CloseAll_Click();
    StatusBar.ShowPercent(QStringLiteral("Reading ") + FileName);
    QFile file(FileName);
    WorkspaceFile::Cells cells;
    try {
        if (!file.open(QIODevice::ReadOnly))
            err::raise(53, file.errorString());
        const qint64 length = file.size();
        cells = WorkspaceFile::readCells(
            file, [] { QORTEX1::DoEventsLog(QStringLiteral("WorkSpaceOpen")); },
            [&](qint64 pos) {
                if (length > 0)
                    err::ignoreErrors([&] { StatusBar.UpdatePercent(int16_t(std::nearbyint(double(pos) * 50 / length))); });
            });
    } catch (const err::RuntimeError& e) {
        file.close();
        StatusBar.HidePercent();
        ui::MsgBox(FileCommandRules::workspaceReadErrorText(FileName, e.number(), e.description()), ui::vbExclamation,
                   title());
        return false;
    }
    file.close();
    if (cells.declared == 0) {
        StatusBar.HidePercent();
        ui::MsgBox(FileCommandRules::workspaceInvalidText(FileName), ui::vbQuestion, title());
        return false;
    }
    const bool damaged = !cells.damage.isEmpty();
    SetWorkSpacePropertyArray(cells.cells, FileName);
    StatusBar.HidePercent();
    if (damaged || !lastWorkspaceUnreadable.isEmpty()) {
        // A damaged file gives back the charts it can and names the rest; it does not become the
        // current workspace, so no later save writes over what is left of it.
        const QString damage = damaged ? cells.damage
                                       : QStringLiteral("it stores fewer cells than its charts need");
        ui::MsgBox(FileCommandRules::workspaceDamagedText(FileName, damage, lastWorkspaceUnreadable), ui::vbExclamation,
                   title());
        return true;
    }
    if (!CurrentWorkspaceName.isEmpty())
        QORTEX1::RecentFileUpdate(CurrentWorkspaceName);
    CurrentWorkspaceName = FileName;
    CurrentWorkspaceChangesMade = false;
    return true;
}

void Mainform::SetWorkSpacePropertyArray(const rt::VArray& props, const QString& WorkSpaceName)
{
    CORV_PROC("Mainform", "SetWorkSpacePropertyArray");
    const WorkspaceFile::Restore r = WorkspaceFile::restore(props);
    switch (r.head) {
    case WorkspaceFile::Head::BadMarker:
        ui::MsgBox(QStringLiteral("Error - Invalid array in graph setup"), ui::vbCritical, title());
        ObjectModule::globals().MakeFile_Abort_Flag = true;
        return;
    case WorkspaceFile::Head::BadClass:
        ui::MsgBox(FileCommandRules::workspaceInvalidClassText(r.classText), ui::vbCritical, title());
        ObjectModule::globals().MakeFile_Abort_Flag = true;
        return;
    case WorkspaceFile::Head::BadVersion:
        ui::MsgBox(FileCommandRules::workspaceNewerVersionText(r.versionText), ui::vbCritical, title());
        return;
    case WorkspaceFile::Head::Valid:
        break;
    }
    if (r.hasArrange)
        lastarrange = r.lastarrange;
    for (const WorkspaceFile::ChartPlace& place : r.charts) {
        const QString path = WorkspaceFile::findChart(place.file, WorkSpaceName);
        if (path.isEmpty())
            continue; // a chart never saved, or a file found neither where it was nor beside the workspace
        Graph_Window* chart = newChartWindow();
        auto* sub = qobject_cast<QMdiSubWindow*>(chart->parentWidget());
        // The chart window's load places it at its saved place and gives it its saved state.
        chart->InitialLeft = place.left;
        chart->InitialTop = place.top;
        chart->InitialWidth = place.width;
        chart->InitialHeight = place.height;
        chart->InitialWindowState = place.windowState;
        if (!chartCalls().FileOpen(*chart, path, QString(), true, true)) {
            delete sub;
            continue;
        }
        ++ChartCount;
        HelpMod::SetExampleHelp(path, false);
    }
    lastWorkspaceUnreadable = r.unreadable;
}

bool Mainform::WorkSpaceSaveCheck()
{
    CORV_PROC("Mainform", "WorkSpaceSaveCheck");
    if (CurrentWorkspaceName.isEmpty() || !CurrentWorkspaceChangesMade)
        return true;
    const int answer = ui::MsgBox(FileCommandRules::workspaceSaveQuestion(CurrentWorkspaceName),
                                  ui::vbQuestion + ui::vbYesNoCancel, title());
    if (answer == ui::vbCancel)
        return false;
    if (answer == ui::vbYes)
        WorkSpaceSave(CurrentWorkspaceName);
    QORTEX1::RecentFileUpdate(CurrentWorkspaceName);
    CurrentWorkspaceChangesMade = false;
    return true;
}

void Mainform::File_SaveWorkspace_Click()
{
    CORV_PROC("Mainform", "File_SaveWorkspace_Click");
    ui::setMousePointer(ui::vbHourglass);
    hideAlertWindowIfChecked();
    QORTEX1::Globals& g = QORTEX1::globals();
    if (g.LastPath.isEmpty())
        g.LastPath = platform::Folders::AppPath() + QStringLiteral("/charts");
    const QString proposed =
        CurrentWorkspaceName.isEmpty() ? g.LastPath + QStringLiteral("/Workspace1.wrk") : CurrentWorkspaceName;
    const QChar nul(0);
    const QString filter = QStringLiteral("Corvane Trader Workspaces (*.wrk)") + nul + QStringLiteral("*.wrk") + nul
                           + QStringLiteral("All Files (*.*)") + nul + QStringLiteral("*.*");
    bool saveData = false;
    QString path = FileDialog::FileSaveAsAPI(proposed, QStringLiteral("wrk"), filter, 0, g.LastPath, this, 40, saveData,
                                             false);
    const qsizetype cut = path.indexOf(nul);
    if (cut >= 0)
        path.truncate(cut);
    if (!path.isEmpty()) {
        ui::setMousePointer(ui::vbHourglass);
        WorkSpaceSave(path);
        if (!CurrentWorkspaceName.isEmpty())
            QORTEX1::RecentFileUpdate(CurrentWorkspaceName);
        CurrentWorkspaceName = path;
        CurrentWorkspaceChangesMade = false;
    }
    endOfDialog();
}

} // namespace corv
