#include "chart/ChartSplitBar.h"

#include "core/err/Guard.h"
#include "core/ui/Twips.h"

#include <QMouseEvent>

namespace corv {

ChartSplitBar::ChartSplitBar(Qt::Orientation orientation, QWidget* parent) : QFrame(parent), orientation_(orientation)
{
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    setCursor(orientation == Qt::Vertical ? Qt::SplitHCursor : Qt::SplitVCursor);
    hide();
}

void ChartSplitBar::mouseMoveEvent(QMouseEvent* e)
{
    int buttons = 0;
    if (e->buttons() & Qt::LeftButton)
        buttons |= 1;
    if (e->buttons() & Qt::RightButton)
        buttons |= 2;
    if (e->buttons() & Qt::MiddleButton)
        buttons |= 4;
    const QPointF p = e->position();
    if (moved && buttons != 0)
        err::guard([&] { moved(buttons, ui::pixelsToTwipsX(p.x()), ui::pixelsToTwipsY(p.y())); });
}

} // namespace corv
