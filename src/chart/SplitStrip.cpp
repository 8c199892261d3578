#include "chart/SplitStrip.h"

#include "core/err/Guard.h"
#include "core/ui/Twips.h"

#include <QMouseEvent>

namespace corv {

SplitStrip::SplitStrip(Qt::Orientation orientation, QWidget* parent) : QFrame(parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(1);
    setCursor(orientation == Qt::Vertical ? Qt::SplitHCursor : Qt::SplitVCursor);
    setMouseTracking(true);
}

void SplitStrip::mouseMoveEvent(QMouseEvent* e)
{
    err::guard([&] {
        if (e->buttons() == Qt::NoButton)
            return;
        const QPointF p = e->position();
        emit dragged(ui::pixelsToTwipsX(p.x()), ui::pixelsToTwipsY(p.y()));
    });
}

} // namespace corv
