#include "orders/AlertFormNew.h"

#include <QCloseEvent>

namespace corv {

AlertFormNew::AlertFormNew(QWidget* parent) : ui::Guarded<QWidget>(parent, Qt::Window)
{
    setObjectName(QStringLiteral("AlertFormNew"));
    setWindowTitle(QStringLiteral("Alerts and Orders"));
}

void AlertFormNew::closeEvent(QCloseEvent* e)
{
    if (CodeUnload) {
        CodeUnload = false;
        e->accept();
        return;
    }
    e->ignore();
    hide();
    if (onHiddenByClose)
        onHiddenByClose();
}

} // namespace corv
