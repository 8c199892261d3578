#include "chart/ChartTooltip.h"

#include "chart/RedrawGate.h"
#include "controls/GraphSurface.h"
#include "core/err/ProcFrame.h"

namespace corv {

TooltipStep tooltipTimerTick(bool boxVisible, bool pointerIsHand)
{
    TooltipStep step;
    if (!boxVisible && pointerIsHand) {
        step.show = step.repaint = true;
    } else if (boxVisible && !pointerIsHand) {
        step.hide = step.repaint = step.clearStatusCaption = step.stopTimer = true;
    }
    // Otherwise an armed box waits for the hand pointer and a shown box stays.
    return step;
}

TooltipStep tooltipPointerOverBox()
{
    TooltipStep step;
    step.clearStatusCaption = step.hide = step.repaint = true;
    return step;
}

QString fullScreenTitle(const QString& nameBoxText, const QString& symbolBoxText)
{
    return nameBoxText + QStringLiteral(" (") + symbolBoxText + QStringLiteral(")");
}

void showFullScreen(graph::GraphSurface& control, RedrawGate& gate, const QString& nameBoxText,
                    const QString& symbolBoxText)
{
    CORV_PROC("Graph_Window", "FullScreen");
    control.setMainTitle(fullScreenTitle(nameBoxText, symbolBoxText));
    control.setSubTitle(QString());
    gate.SetPEactions(QStringLiteral("FullScreen"), kLaunchMaximize, 0, 0);
    control.setMainTitle(QString());
    control.setSubTitle(QString());
}

} // namespace corv
