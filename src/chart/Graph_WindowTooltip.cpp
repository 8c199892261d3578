// The chart window's tooltip over a series and its full-screen view.

#include "chart/ChartFrame.h"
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
    const bool hand = pointerIsHand();
    if (ToolTip->isHidden() && hand) {
        ToolTip->show();
        ToolTip->raise();
        ToolTip->repaint();
    } else if (!ToolTip->isHidden() && !hand) {
        ToolTip->hide();
        repaint();
        chartFrame().hideStatusCaption();
        ToolTipTimer->setEnabled(false);
    }
}

void Graph_Window::ToolTipLabel_MouseMove()
{
    CORV_PROC("Graph_Window", "ToolTipLabel_MouseMove");
    chartFrame().hideStatusCaption();
    ToolTip->hide();
    repaint();
}

void Graph_Window::FullScreen()
{
    CORV_PROC("Graph_Window", "FullScreen");
    Pego1->setMainTitle(Combo2->currentText() + QStringLiteral(" (") + Combo1->currentText() + QStringLiteral(")"));
    Pego1->setSubTitle(QString());
    SetPEactions(QStringLiteral("FullScreen"), 4, 0, 0);
    Pego1->setMainTitle(QString());
    Pego1->setSubTitle(QString());
}

} // namespace corv
