// Closing the chart window: the close checks, the release sequence and the detaching of a chart
// from its data sources that a frequency change shares.

#include "chart/ChartDataSources.h"
#include "chart/ChartFrame.h"
#include "chart/ChartPageRules.h"
#include "chart/GraphSeriesObject.h"
#include "chart/Graph_Window.h"

#include "core/err/Guard.h"
#include "core/err/ProcFrame.h"
#include "core/helpers/Globals.h"
#include "core/helpers/Progress.h"
#include "core/settings/RecentFiles.h"
#include "core/startup/StartupState.h"
#include "core/ui/FormTimer.h"
#include "core/ui/MessageBox.h"
#include "dialogs/HelpMod.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMdiSubWindow>

namespace corv {

namespace {

const QString kTwoReturns = QStringLiteral("\r\r");

QString integratedTradingQuestion(int32_t mode, const QString& name)
{
    QString text = QStringLiteral("NOTE: The chart '") + name +
                   QStringLiteral("' is actively trading and currently has open trading positions and/or orders "
                                  "with your brokerage.  ");
    if (mode == 1)
        text += QStringLiteral("If you close the chart now, you will need to reload the chart before the "
                               "positions/orders are closed out or else you will need to manually close out the "
                               "positions/orders with your brokerage.") +
                kTwoReturns +
                QStringLiteral("To turn off active trading before you close the chart, unselect all trading "
                               "strategies associated with this chart in the 'Active Trading' tab in the "
                               "'Alerts/Orders Window' before you close the chart.") +
                kTwoReturns + QStringLiteral("Do you still wish to close the chart '") + name + QStringLiteral("'?");
    else
        text += QStringLiteral("If you change the chart frequency now, you will need to manually close out the "
                               "positions/orders with your brokerage.") +
                kTwoReturns +
                QStringLiteral("To turn off active trading before you change frequencies, unselect all trading "
                               "strategies associated with this chart in the 'Active Trading' tab in the "
                               "'Alerts/Orders Window' before you change the chart frequency.") +
                kTwoReturns + QStringLiteral("Do you still wish to change the chart frequency?");
    return text;
}

} // namespace

bool Graph_Window::zzz_CheckIntegratedTradingPositions(int32_t mode)
{
    CORV_PROC("Graph_Window", "zzz_CheckIntegratedTradingPositions");
    if (!chartFrame().activeTradingPositions(*this))
        return false;
    const int answer = ui::MsgBox(integratedTradingQuestion(mode, GraphName),
                                  ui::vbYesNo | ui::vbDefaultButton2 | ui::vbQuestion,
                                  QORTEX1::startupGlobals().MSGBOXTITLE);
    return answer != ui::vbYes;
}

void Graph_Window::closeEvent(QCloseEvent* e)
{
    if (closing_) {
        e->accept();
        return;
    }
    bool close = false;
    err::guard([&] { close = Form_QueryUnload(); });
    if (!close) {
        e->ignore();
        return;
    }
    closing_ = true;
    err::guard([this] { Form_Unload(); });
    e->accept();
}

bool Graph_Window::Form_QueryUnload()
{
    CORV_PROC("Graph_Window", "Form_QueryUnload");
    if (FormLoadingFlag)
        return false;
    // The frame asked every chart before it began to close them (an exit).
    if (chartFrame().closeChecksDone())
        return true;
    ToolTipTimer->setEnabled(false);
    if (zzz_CheckIntegratedTradingPositions(1))
        return false;
    if (!chartFrame().WorkSpaceSaveCheck())
        return false;
    return SaveChangesPrompt(3, false) != ui::vbCancel;
}

void Graph_Window::unlinkAndDropSources()
{
    GDCCollection.reset();
    for (int32_t i = 1; i <= OtherInstrumentFiles.count(); ++i)
        chartsources::removeGraphLink(OtherInstrumentFiles.item(i), realTimeLink_);
    for (int32_t i = Files.count(); i >= 1; --i)
        chartsources::removeGraphLink(Files.item(i), realTimeLink_);
}

void Graph_Window::dropPages()
{
    GraphSeriesHost::data.reset();
    file_pnt.reset();
    for (int32_t i = Files.count(); i >= 1; --i) {
        Files.remove(i);
        if (i <= DataClusters.count())
            DataClusters.remove(i);
    }
    DataClusters.clear();
    for (int32_t i = OtherInstrumentFiles.count(); i >= 1; --i)
        OtherInstrumentFiles.remove(i);
}

void Graph_Window::Form_Unload()
{
    CORV_PROC("Graph_Window", "Form_Unload");
    auto& q = QORTEX1::globals();
    ChartFrame& frame = chartFrame();
    // 1.-5. Autosave copy, recent files, status bar, tooltip.
    q.FormUnloadingFlag = true;
    const int16_t pointer = QORTEX1::HourGlassBegin();
    KillAutoSavedFile();
    if (!GraphFileName.isEmpty() && InitialHeight == 0)
        QORTEX1::RecentFileUpdate(GraphFileName);
    frame.hideStatusCaption();
    frame.clearStatusPanels();
    ToolTipTimer->setEnabled(false);
    UnloadingFlag = true;

    // 6.-8. The alerts and orders window, the data catalogue and the data sources' links.
    if (q.AlertFormLoaded) {
        frame.Remove_Orders(uniqueid, 0);
        frame.Remove_ActiveStrategy(uniqueid, 0);
        frame.Remove_Alerts(0, QString(), uniqueid, 0);
    }
    unlinkAndDropSources();

    // 9.-12. Hidden, one turn of the message loop, orders, pages.
    err::ignoreErrors([this] { frameWindow()->hide(); });
    QORTEX1::DoEventsLog(QStringLiteral("Graph FormUnload"));
    frame.Clear_Graph_Orders(uniqueid);
    dropPages();

    // 13. The cursor mode and the tracking and alert windows for the charts that stay.
    if (q.Cursor_Mode != 1) {
        bool another = false;
        for (QWidget* w : QApplication::allWidgets()) {
            auto* g = dynamic_cast<Graph_Window*>(w);
            if (!g || g->uniqueid == uniqueid)
                continue;
            bool child = false;
            err::ignoreErrors([&] { child = qobject_cast<QMdiSubWindow*>(g->parentWidget()) != nullptr; });
            if (child && g->frameWindow()->isVisible()) {
                another = true;
                break;
            }
        }
        if (!another) {
            frame.Chart_SelectionMode_MenuItem_Click();
        } else {
            if (q.DataWindow_Mode || q.Cursor_Mode == 2)
                frame.ShowTrackingForm();
            if (frame.alertWindowMenuChecked())
                frame.showAlertWindow();
        }
    }

    // 14.-16. The example tutorial, the arrangement, the menus.
    auto& help = HelpMod::globals();
    if (help.ExampleTutorialTopic != 0 && GraphFileName == help.ExampleTutorialFileName) {
        help.ExampleTutorialTopic = 0;
        if (!help.ExampleTutorialRestoreTutor)
            frame.Help_InteractiveTutor_Click();
    }
    if (!q.CloseAllFlag)
        frame.GraphArrange();
    frame.menu_update();
    frame.Tutorial_Update();

    // 17.-19. Everything the window held.
    GraphSubgraphs.clear();
    GraphZooms.clear();
    GraphSelections.clear();
    GraphClipBoard.clear();
    Combo1Object.reset();
    Combo2Object.reset();
    pesgraph1 = nullptr;
    DataViewSeries.clear();
    DataViewColumns.clear();
    RecentChartPages.clear();
    wizardinputcollection.reset();
    for (int32_t i = 1; i <= series.count(); ++i)
        if (series.item(i))
            series.item(i)->graph = nullptr;
    series.clear();
    GraphLoaded = false;
    QORTEX1::HourGlassEnd(pointer);
    q.FormUnloadingFlag = false;
}

void Graph_Window::CleanUp(bool FrequencyChangeCleanup)
{
    CORV_PROC("Graph_Window", "CleanUp");
    unlinkAndDropSources();
    dropPages();
    GraphSubgraphs.clear();
    if (!FrequencyChangeCleanup)
        GraphZooms.clear();
    GraphSelections.clear();
    GraphClipBoard.clear();
    series.clear();
    if (!FrequencyChangeCleanup) {
        Combo1Object.reset();
        Combo2Object.reset();
    }
}

} // namespace corv
