// The chart window's tooltip over a series and its full-screen view.

#include "chart/ChartFrame.h"
#include "chart/ChartTooltip.h"
#include "chart/Graph_Window.h"

#include "controls/GraphControl.h"
#include "core/err/ProcFrame.h"
#include "core/ui/FormTimer.h"

#include <QComboBox>
#include <QLabel>

namespace corv {

bool Graph_Window::pointerIsHand()
{
    return Pego1->currentPointer() == Pego1->HandCursor();
}

void Graph_Window::ToolTipTimer_Timer()
{
    CORV_PROC("Graph_Window", "ToolTipTimer_Timer");
    applyTooltipStep(tooltipTimerTick(!ToolTip->isHidden(), pointerIsHand()));
}

void Graph_Window::ToolTipLabel_MouseMove()
{
    CORV_PROC("Graph_Window", "ToolTipLabel_MouseMove");
    applyTooltipStep(tooltipPointerOverBox());
}

void Graph_Window::applyTooltipStep(const TooltipStep& step)
{
    if (step.clearStatusCaption)
        chartFrame().hideStatusCaption();
    if (step.show) {
        ToolTip->show();
        ToolTip->raise();
    }
    if (step.hide)
        ToolTip->hide();
    if (step.repaint)
        (step.show ? static_cast<QWidget*>(ToolTip) : this)->repaint();
    if (step.stopTimer)
        ToolTipTimer->setEnabled(false);
}

void Graph_Window::FullScreen()
{
    if (RedrawGate* gate = redrawGate())
        corv::showFullScreen(*pesgraph1, *gate, Combo2->currentText(), Combo1->currentText());
}

} // namespace corv
