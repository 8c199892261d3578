// The View menu's data window, full screen, hide/unhide and selector bar commands.
#include "mainwindow/Mainform.h"

#include "chart/Graph_Window.h"
#include "chart/HideData_Form.h"
#include "core/err/Guard.h"
#include "core/err/ProcFrame.h"
#include "core/helpers/Globals.h"
#include "core/helpers/Progress.h"
#include "core/ui/Cursor.h"
#include "mainwindow/ChartCalls.h"

#include <QAction>

namespace corv {

void Mainform::Chart_DataWindow_MenuItem_Click()
{
    CORV_PROC("Mainform", "Chart_DataWindow_MenuItem_Click");
    QAction* item = action(QStringLiteral("Chart_DataWindow_MenuItem"));
    QORTEX1::Globals& g = QORTEX1::globals();
    if (item->isChecked()) {
        // Off: no chart is touched.
        g.DataWindow_Mode = false;
        item->setChecked(false);
        return;
    }
    // On: every chart window applies the present cursor mode again and the active chart
    // places its tracking cursor.
    for (Graph_Window* c : chartWindows())
        chartCalls().Setup_Cursor_Mode(*c, true);
    if (Graph_Window* c = activeChart())
        chartCalls().Set_Cursor(*c);
    QORTEX1::DoEventsLog(QStringLiteral("Chart_DataWindow_MenuItem Click"));
    err::ignoreErrors([this] {
        if (Graph_Window* c = activeChart())
            if (QWidget* sub = c->parentWidget())
                sub->show();
    });
    g.DataWindow_Mode = true;
    item->setChecked(true);
}

void Mainform::Chart_FullScreen_MenuItem_Click()
{
    CORV_PROC("Mainform", "Chart_FullScreen_MenuItem_Click");
    Graph_Window* chart = activeChart();
    if (Chart_FullScreen_MenuItem->isChecked() || !chart) {
        // The maximised view is open already.
        ui::setMousePointer(ui::vbHourglass);
        arrowThenDefault();
        return;
    }
    modalCommand(false, [chart] { chartCalls().FullScreen(*chart); });
}

void Mainform::Chart_HideUnhide_MenuItem_Click()
{
    CORV_PROC("Mainform", "Chart_HideUnhide_MenuItem_Click");
    Graph_Window* chart = activeChart();
    if (!chart)
        return;
    modalCommand(true, [this, chart] {
        // A fresh dialog for every use.
        HideData_Form dialog(this);
        dialog.graph = chart;
        dialog.onApplied = [this] { menu_update(); };
        dialog.exec();
    });
}

void Mainform::Chart_SelectorBar_MenuItem_Click()
{
    CORV_PROC("Mainform", "Chart_SelectorBar_MenuItem_Click");
    Graph_Window* chart = activeChart();
    if (!chart)
        return;
    ui::setMousePointer(ui::vbHourglass);
    QAction* item = action(QStringLiteral("Chart_SelectorBar_MenuItem"));
    item->setChecked(!item->isChecked());
    chart->TickerSelectorBar = item->isChecked();
    // The bar is not saved with the chart, yet a change asks to be saved.
    chart->ChangesMade = true;
    chartCalls().Panel_Resize(*chart);
    menu_update();
    arrowThenDefault();
}

} // namespace corv
