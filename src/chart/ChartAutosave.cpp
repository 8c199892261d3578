// The chart's crash-recovery copies and the question asked before unsaved changes are lost:
// AutoSave, AutoSaveTrading and SaveChangesPrompt.
//
// A numbered copy is "<program folder>/charts/_KVXTemp<n>.cht" with the smallest n whose file
// does not exist, written read-only through the chart save (which replaces a file only by a
// completely written one). The new copy is written before the previous one is deleted, so a
// crash at any moment leaves a complete copy on disk.

#include "chart/ChartFrame.h"
#include "chart/Graph_Window.h"

#include "core/err/ErrorTitleStack.h"
#include "core/err/Guard.h"
#include "core/err/ProcFrame.h"
#include "core/helpers/Globals.h"
#include "core/helpers/Progress.h"
#include "core/platform/FileSys.h"
#include "core/platform/Folders.h"
#include "core/rt/Clock.h"
#include "core/startup/StartupState.h"
#include "core/ui/MessageBox.h"
#include "orders/AlertFormNew.h"

#include <QFileInfo>

namespace corv {

namespace {

constexpr double kMinute = 1.0 / 1440.0;

// The throttle: a numbered copy is skipped while the time since the last one (days) is below the
// row's wait for the last copy's duration (seconds).
bool throttled(double lastDuration, double sinceLast)
{
    struct Row {
        double durationAbove;
        double waitBelow;
    };
    static constexpr Row kRows[] = {{10, 20 * kMinute}, {5, 10 * kMinute}, {1, 5 * kMinute}, {0.5, 1 * kMinute}};
    for (const Row& r : kRows)
        if (lastDuration > r.durationAbove && sinceLast < r.waitBelow)
            return true;
    return false;
}

QString autoSaveName(int n)
{
    return platform::Folders::AppPath() + QStringLiteral("/charts/_KVXTemp") + QString::number(n) + QStringLiteral(".cht");
}

} // namespace

void Graph_Window::AutoSave(std::vector<std::shared_ptr<Archivable>>* objects, const QString& path,
                            bool LastAutoSaveTimeIgnore)
{
    CORV_PROC("Graph_Window", "AutoSave");
    if ((path.isEmpty() && QORTEX1::startupGlobals().DistributedGAClient) || QORTEX1::globals().AutoSaveMode == 0)
        return;
    err::TitleScope title(QStringLiteral("AutoSave"));
    AutoSaveCollection = objects ? *objects : std::vector<std::shared_ptr<Archivable>>();
    if (!path.isEmpty()) {
        QString target = path;
        FileSave(target, true);
    } else {
        if (AutoSaveCollection.empty() && !LastAutoSaveTimeIgnore
            && throttled(LastAutoSaveDuration, rt::Now() - LastAutoSaveTime))
            return;
        const double start = rt::Timer();
        const QString previous = AutoSaveFileName;
        int n = 1;
        while (QFileInfo::exists(autoSaveName(n)))
            ++n;
        AutoSaveFileName = autoSaveName(n);
        platform::FileSys::makeFolder(platform::FileSys::folderOf(AutoSaveFileName));
        QString target = AutoSaveFileName;
        const bool written = FileSave(target, true);
        if (written) {
            platform::FileSys::setReadOnly(AutoSaveFileName, true);
            if (!previous.isEmpty())
                KillAutoSavedFile(previous);
        } else {
            // The failed copy is not kept; the previous one stays the chart's copy.
            AutoSaveFileName = previous;
        }
        LastAutoSaveDuration = rt::Timer() - start;
        LastAutoSaveTime = rt::Now();
    }
    AutoSaveCollection.clear();
}

void Graph_Window::AutoSaveTrading()
{
    CORV_PROC("Graph_Window", "AutoSaveTrading");
    AutoSave(nullptr, QString(), true);
}

int32_t Graph_Window::SaveChangesPrompt(int32_t btns, bool WorkSpaceSave)
{
    CORV_PROC("Graph_Window", "SaveChangesPrompt");
    if (btns == 0)
        btns = ui::vbYesNo;
    if (!ChangesMade && !ChangesMadeBrokerageFills)
        return 0;
    ChartFrame& host = chartFrame();
    const bool alertsChecked = host.alertWindowMenuChecked();
    AlertFormNew* alerts = AlertFormNew::current();
    if (alertsChecked && alerts)
        alerts->hide();
    QORTEX1::DoEventsLog(QStringLiteral("SaveChangesPrompt"));

    const QString& title = QORTEX1::startupGlobals().MSGBOXTITLE;
    int32_t answer = ui::vbYes;
    if (!(WorkSpaceSave && GraphFileName.isEmpty())) {
        QString text = QStringLiteral("Save changes to '") + GraphName + QStringLiteral("'?");
        if (ChangesMadeBrokerageFills)
            text += QStringLiteral("\r\rYour chart contains new brokerage orders and fills due to integrated trading, so it "
                                   "is HIGHLY recommended that you save the chart!\r\rNOTE: If you don't save the chart, the "
                                   "brokerage order statuses and fills will not be remembered next time you load the chart.  "
                                   "If you are currently in a position, the position will not be remembered next time you "
                                   "load the chart and you will have to manually close out the position with your "
                                   "brokerage.");
        answer = ui::MsgBox(text, btns + ui::vbQuestion, title);
    }
    if (QORTEX1::globals().DataWindow_Mode || QORTEX1::globals().Cursor_Mode == 2)
        host.ShowTrackingForm();
    if (alertsChecked && alerts)
        alerts->show();

    if (answer == ui::vbCancel) {
        ToolTipTimerEnabled = true;
        return ui::vbCancel;
    }
    if (answer == ui::vbYes) {
        const int16_t oldPointer = QORTEX1::HourGlassBegin();
        if (!GraphFileName.isEmpty()) {
            QString file;
            if (!FileSave(file, false))
                answer = ui::vbCancel;
        } else {
            bool saveData = false;
            const QString filter = QStringLiteral("Corvane Trader Chart Files (*.cht)") + QChar(0) + QStringLiteral("*.cht")
                                   + QChar(0) + QStringLiteral("All Files (*.*)") + QChar(0) + QStringLiteral("*.*");
            QString chosen = host.FileSaveAsAPI(GraphName, QStringLiteral("cht"), filter, 0,
                                                platform::Folders::AppPath() + QStringLiteral("/charts"), host.mainWindow(),
                                                40, saveData, true);
            if (chosen.isEmpty()) {
                answer = ui::vbCancel;
                ToolTipTimerEnabled = true;
            } else {
                const qsizetype nul = chosen.indexOf(QChar(0));
                if (nul >= 0)
                    chosen.truncate(nul);
                auto& q2 = Qortex2::globals();
                q2.FileSave_SaveDataValuesFlag = saveData;
                if (!FileSave(chosen, false))
                    answer = ui::vbCancel;
                q2.FileSave_SaveDataValuesFlag = false;
            }
        }
        QORTEX1::HourGlassEnd(oldPointer);
    }
    return answer;
}

} // namespace corv
