// The View menu's view switches, the alerts and orders window toggle and the cursor-mode
// commands.
#include "mainwindow/Mainform.h"

#include "chart/Graph_Window.h"
#include "core/err/ProcFrame.h"
#include "core/helpers/Globals.h"
#include "core/ui/Cursor.h"
#include "dialogs/HelpMod.h"
#include "mainwindow/ChartCalls.h"
#include "orders/AlertFormNew.h"

#include <QAction>

namespace corv {

namespace {

// The four view switches: their menu item, the chart window's flag and the tutor topic shown
// when the view is turned on.
enum class View { Chart, Snapshot, Historical, Portfolio };

struct ViewSwitch {
    const char* item;
    int16_t Graph_Window::*flag;
    int tutorTopic;
};

const ViewSwitch& viewSwitch(View v)
{
    static const ViewSwitch table[] = {
        {"Chart_ChartView_MenuItem", &Graph_Window::GraphFlag, 197},
        {"Chart_SnapshotView_MenuItem", &Graph_Window::SnapShotFlag, 198},
        {"Chart_HistoricalView_MenuItem", &Graph_Window::HistoricalFlag, 199},
        {"Chart_PortfolioView_MenuItem", &Graph_Window::PortfolioFlag, 200},
    };
    return table[int(v)];
}

// Brings a view just turned on up to date before the chart window is laid out again.
void updateViewContent(Graph_Window& g, View v)
{
    ChartCalls& calls = chartCalls();
    switch (v) {
    case View::Chart:
        calls.setGraphFlagJustSet(g, true);
        break;
    case View::Snapshot:
        calls.zzz_Update_SnapShotView(g);
        break;
    case View::Historical:
        calls.zzz_Update_HistoricalView(g);
        break;
    case View::Portfolio:
        // With the portfolio flag already on, the recalculation covers every chart page.
        calls.zzz_Graph_UpdateData(g, false, false, QString(), QString(), false);
        calls.zzz_Setup_DataView(g);
        calls.zzz_Update_PortfolioView(g, QString());
        break;
    }
}

// A view switch turned over on the active chart; the view's flag is part of the chart document,
// so either direction marks the chart changed.
void toggleView(Mainform& m, View v)
{
    const ViewSwitch& sw = viewSwitch(v);
    ui::setMousePointer(ui::vbHourglass);
    Graph_Window* chart = m.activeChart();
    QAction* item = m.action(QLatin1String(sw.item));
    if (chart) {
        item->setChecked(!item->isChecked());
        const bool on = item->isChecked();
        chart->*sw.flag = on ? int16_t(-1) : int16_t(0);
        chart->ChangesMade = true;
        if (on)
            updateViewContent(*chart, v);
        chartCalls().Panel_Resize(*chart);
        if (on && v == View::Chart)
            chartCalls().Repaint(*chart);
        if (m.Help_InteractiveTutor->isChecked()) {
            if (on)
                HelpMod::SetTutor(sw.tutorTopic, &m, false, false);
            else
                m.Tutorial_Update();
        }
        m.menu_update();
    }
    Mainform::arrowThenDefault();
}

} // namespace

// --- view switches

void Mainform::Chart_ChartView_MenuItem_Click()
{
    CORV_PROC("Mainform", "Chart_ChartView_MenuItem_Click");
    toggleView(*this, View::Chart);
}

void Mainform::Chart_SnapshotView_MenuItem_Click()
{
    CORV_PROC("Mainform", "Chart_SnapshotView_MenuItem_Click");
    toggleView(*this, View::Snapshot);
}

void Mainform::Chart_HistoricalView_MenuItem_Click()
{
    CORV_PROC("Mainform", "Chart_HistoricalView_MenuItem_Click");
    toggleView(*this, View::Historical);
}

void Mainform::Chart_PortfolioView_MenuItem_Click()
{
    CORV_PROC("Mainform", "Chart_PortfolioView_MenuItem_Click");
    toggleView(*this, View::Portfolio);
}

void Mainform::Chart_AlertWindow_MenuItem_Click()
{
    CORV_PROC("Mainform", "Chart_AlertWindow_MenuItem_Click");
    ui::setMousePointer(ui::vbHourglass);
    Chart_AlertWindow_MenuItem->setChecked(!Chart_AlertWindow_MenuItem->isChecked());
    if (AlertFormNew* w = AlertFormNew::current()) {
        if (Chart_AlertWindow_MenuItem->isChecked()) {
            w->show();
            if (w->isMinimized())
                w->showNormal();
            w->TabEnablingUpdate();
            w->SetAlertTutorTopic();
        } else {
            // It stays loaded with its lists.
            w->hide();
            if (Help_InteractiveTutor->isChecked())
                Tutorial_Update();
        }
    }
    Mainform::arrowThenDefault();
}

// --- cursor modes

namespace {

// Selection, data window, zoom in and zoom out: one cursor-mode switch, unless a switch is
// already under way.
void cursorCommand(Mainform& m, int16_t mode)
{
    if (m.CursorSetupFlag)
        return;
    ui::setMousePointer(ui::vbHourglass);
    m.Setup_Cursor_Mode(mode);
    ui::setMousePointer(ui::vbDefault);
}

} // namespace

void Mainform::Chart_SelectionMode_MenuItem_Click()
{
    CORV_PROC("Mainform", "Chart_SelectionMode_MenuItem_Click");
    cursorCommand(*this, 1);
}

void Mainform::Chart_TrackingMode_MenuItem_Click()
{
    CORV_PROC("Mainform", "Chart_TrackingMode_MenuItem_Click");
    cursorCommand(*this, 2);
}

void Mainform::Chart_ZoomIn_MenuItem_Click()
{
    CORV_PROC("Mainform", "Chart_ZoomIn_MenuItem_Click");
    cursorCommand(*this, 3);
}

void Mainform::Chart_ZoomOut_MenuItem_Click()
{
    CORV_PROC("Mainform", "Chart_ZoomOut_MenuItem_Click");
    cursorCommand(*this, 4);
}

void Mainform::Chart_CrossHair_MenuItem_Click()
{
    CORV_PROC("Mainform", "Chart_CrossHair_MenuItem_Click");
    if (!CursorSetupFlag) {
        // A pick by the user turns tracking on or off; during a switch (the switch to tracking
        // calls this) only the tutor follows.
        ui::setMousePointer(ui::vbHourglass);
        Chart_CrossHair_MenuItem->setChecked(!Chart_CrossHair_MenuItem->isChecked());
        Setup_Cursor_Mode(int16_t(Chart_CrossHair_MenuItem->isChecked() ? 2 : 1));
        ui::setMousePointer(ui::vbDefault);
    }
    if (Help_InteractiveTutor->isChecked()) {
        if (Chart_CrossHair_MenuItem->isChecked())
            HelpMod::SetTutor(230, this, false, false);
        else
            Tutorial_Update();
    }
}

} // namespace corv
