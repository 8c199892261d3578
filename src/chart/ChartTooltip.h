#pragma once
// The chart's tooltip and full-screen view.
//
// The tooltip names the series under the pointer while the pointer rests on a hot spot of the
// graph control. The mouse handling fills and places the box and arms its timer; at each tick
// the box shows when the pointer is the control's hand pointer (over a hot spot) and hides,
// clearing the status-bar caption and stopping the timer, when it is not. Moving onto the box
// hides it but leaves the timer running, so the box comes back at the next tick over the hot spot.
//
// The full-screen view is the control's maximised view, titled "name (symbol)" for as long as it
// opens; the chart's own titles stay empty.

#include <QString>

namespace corv::graph {
class GraphSurface;
}

namespace corv {

class RedrawGate;

// What the window does with the box, the status bar and the timer.
struct TooltipStep {
    bool show = false;
    bool hide = false;
    bool repaint = false;
    bool clearStatusCaption = false;
    bool stopTimer = false;
    bool operator==(const TooltipStep&) const = default;
};

// A tick of the tooltip's timer.
TooltipStep tooltipTimerTick(bool boxVisible, bool pointerIsHand);
// The pointer moved onto the box.
TooltipStep tooltipPointerOverBox();

// Title of the maximised view: the name box's text, " (", the symbol box's text and ")".
QString fullScreenTitle(const QString& nameBoxText, const QString& symbolBoxText);
// Opens the control's maximised view through the redraw gate with that title.
void showFullScreen(graph::GraphSurface& control, RedrawGate& gate, const QString& nameBoxText,
                    const QString& symbolBoxText);

} // namespace corv
