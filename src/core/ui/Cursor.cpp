#include "core/ui/Cursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace corv::ui {

namespace {

struct PointerState {
    int code = vbDefault;
    bool overridden = false; // an override cursor of ours is installed
    int waitDepth = 0;
    int savedCode = vbDefault;
};

PointerState& pointer()
{
    static PointerState state;
    return state;
}

Qt::CursorShape shapeFor(int code)
{
    switch (code) {
    case vbArrow: return Qt::ArrowCursor;
    case vbCrosshair: return Qt::CrossCursor;
    case vbIbeam: return Qt::IBeamCursor;
    case vbIconPointer: return Qt::ArrowCursor;
    case vbSizePointer: return Qt::SizeAllCursor;
    case vbSizeNESW: return Qt::SizeBDiagCursor;
    case vbSizeNS: return Qt::SizeVerCursor;
    case vbSizeNWSE: return Qt::SizeFDiagCursor;
    case vbSizeWE: return Qt::SizeHorCursor;
    case vbUpArrow: return Qt::UpArrowCursor;
    case vbHourglass: return Qt::WaitCursor;
    case vbNoDrop: return Qt::ForbiddenCursor;
    case vbArrowHourglass: return Qt::BusyCursor;
    case vbArrowQuestion: return Qt::WhatsThisCursor;
    case vbSizeAll: return Qt::SizeAllCursor;
    default: return Qt::ArrowCursor;
    }
}

} // namespace

int mousePointer()
{
    return pointer().code;
}

void setMousePointer(int code)
{
    PointerState& p = pointer();
    p.code = code;
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    if (code == vbDefault) {
        if (p.overridden) {
            QGuiApplication::restoreOverrideCursor();
            p.overridden = false;
        }
        return;
    }
    const QCursor cursor(shapeFor(code));
    if (p.overridden) {
        QGuiApplication::changeOverrideCursor(cursor);
    } else {
        QGuiApplication::setOverrideCursor(cursor);
        p.overridden = true;
    }
}

WaitCursor::WaitCursor()
{
    PointerState& p = pointer();
    if (p.waitDepth++ == 0) {
        p.savedCode = p.code;
        setMousePointer(vbHourglass);
    }
}

WaitCursor::~WaitCursor()
{
    PointerState& p = pointer();
    if (--p.waitDepth == 0)
        setMousePointer(p.savedCode);
}

int WaitCursor::depth()
{
    return pointer().waitDepth;
}

} // namespace corv::ui
