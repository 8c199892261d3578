// File > Print Chart and Print Setup: the chart's picture and the text reports of its views
// through the program's print dialog.
#include "mainwindow/Mainform.h"

#include "chart/Graph_Window.h"
#include "core/err/Error.h"
#include "core/err/Guard.h"
#include "core/err/ProcFrame.h"
#include "core/helpers/Globals.h"
#include "core/platform/Folders.h"
#include "core/rt/Clock.h"
#include "core/rt/Format.h"
#include "core/startup/StartupState.h"
#include "core/ui/Cursor.h"
#include "core/ui/MessageBox.h"
#include "dialogs/HelpMod.h"
#include "dialogs/PrintDialog.h"
#include "mainwindow/ChartCalls.h"
#include "mainwindow/FileCommandRules.h"

#include <QAction>
#include <QLineEdit>

namespace corv {

namespace {

// The chart window as the print dialog's reports reach it.
class PrintedChart : public ReportChart {
public:
    explicit PrintedChart(Graph_Window& g) : g_(g) {}
    // LEAST FORM: the chart's spreadsheet views are not built yet, so a view's report holds its
    // heading lines only.
    void ExportView(int16_t, int16_t, const QString&, ReportFile*) override {}
    void ExportImage(bool bitmap, int32_t width, int32_t height, const QString& fileName) override
    {
        g_.ExportImage(bitmap ? 1 : 0, width, height, fileName);
    }
    void PrintImage() override { chartCalls().PrintImage(g_); }

private:
    Graph_Window& g_;
};

struct PrintEntry {
    const char* item;
    const char* entry;
    const char* heading;
    int16_t view; // 0: the chart's picture; -1: the alerts and orders window's list
};

constexpr PrintEntry kEntries[] = {
    {"Chart_ChartView_MenuItem", "Chart View", "", 0},
    {"Chart_SnapshotView_MenuItem", "Snapshot View", "SNAPSHOT VIEW", 3},
    {"Chart_HistoricalView_MenuItem", "Historical View", "HISTORICAL VIEW", 4},
    {"Chart_PortfolioView_MenuItem", "Portfolio View", "PORTFOLIO VIEW", 5},
    {"Chart_AlertWindow_MenuItem", "Alert Window", "ALERT WINDOW", -1},
};

// One text report: heading, caption and time, then the view's rows.
void emitReport(PrintDialog& d, const PrintEntry& e, Graph_Window& chart, PrintedChart& printed)
{
    const bool snapshot = e.view == 3;
    d.ChangeUnderline(true);
    d.Output(QString::fromLatin1(e.heading));
    d.Output(QString());
    if (!snapshot)
        d.ChangeUnderline(false);
    d.Output(chart.windowTitle());
    d.Output(rt::FormatDate(rt::Now()));
    d.Output(QString());
    d.Output(QString());
    if (snapshot)
        d.ChangeUnderline(false);
    if (e.view > 0)
        d.zzz_print_grid(&printed, e.view);
    // LEAST FORM: the alerts and orders window keeps no list view of its own yet; its report
    // holds its heading lines only.
}

} // namespace

void Mainform::File_Print_Click()
{
    CORV_PROC("Mainform", "File_Print_Click");
    Graph_Window* chart = activeChart();
    if (!chart)
        return;
    bool NeedEndDoc = false;
    int16_t OptionalPrintsCounter = 0;
    ui::setMousePointer(ui::vbHourglass);
    hideAlertWindowIfChecked();
    HelpMod::UnloadTutor(true);
    int16_t oldorientation = 2;
    err::ignoreErrors([&] { oldorientation = reportPrinter().orientation(); },
                      [&] { reportPrinter().followDefaultPrinter(); });
    PrintedChart printed(*chart);
    {
        PrintDialog d(this);
        d.TutorTopic = 231;
        const auto checked = [this](const PrintEntry& e) {
            QAction* a = action(QLatin1String(e.item));
            return a && a->isChecked();
        };
        for (const PrintEntry& e : kEntries)
            if (checked(e))
                d.SelectionList << QString::fromLatin1(e.entry);
        d.SelectedList.push_back(1);
        d.FileName->setText(platform::Folders::AppPath() + QStringLiteral("/Chart.txt"));
        d.AllowMultipleSelectionToClipboard = false;
        d.AllowMultipleSelectionToFile = false;
        d.showModal();
        if (!d.CancelFlag) {
            try {
                ui::setMousePointer(ui::vbHourglass);
                d.ChangeFont(QStringLiteral("Arial"));
                d.ChangeFontSize(11);
                const auto takeIfNext = [&] {
                    ++OptionalPrintsCounter;
                    if (d.SelectedList.empty() || d.SelectedList.front() != OptionalPrintsCounter)
                        return false;
                    d.SelectedList.erase(d.SelectedList.begin());
                    return true;
                };
                if (checked(kEntries[0]) && takeIfNext())
                    d.zzz_print_graph(&printed);
                if (!d.SelectedList.empty()) {
                    if (!d.Setup()) {
                        ui::setMousePointer(ui::vbArrow);
                        ui::setMousePointer(ui::vbDefault);
                        return;
                    }
                    NeedEndDoc = true;
                }
                for (size_t i = 1; i < std::size(kEntries); ++i) {
                    if (!checked(kEntries[i]) || !takeIfNext())
                        continue;
                    emitReport(d, kEntries[i], *chart, printed);
                    if (!d.SelectedList.empty()) {
                        d.Output(QString());
                        d.Output(QString());
                    }
                }
                if (NeedEndDoc)
                    d.EndDocument();
            } catch (const err::RuntimeError& e) {
                ui::MsgBox(FileCommandRules::printFailureText(e.number(), e.description()), ui::vbOKOnly);
            }
        }
    }
    err::ignoreErrors([&] { reportPrinter().setOrientation(oldorientation); });
    endOfDialog();
    ui::setMousePointer(ui::vbArrow);
    ui::setMousePointer(ui::vbDefault);
}

void Mainform::File_Print_Setup_Click()
{
    CORV_PROC("Mainform", "File_Print_Setup_Click");
    ui::MsgBox(QStringLiteral("This menuitem is not functional in the current version"), ui::vbExclamation + ui::vbOKOnly,
               QORTEX1::startupGlobals().MSGBOXTITLE);
}

} // namespace corv
