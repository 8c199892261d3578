#include "orders/AlertFormNew.h"

#include "core/helpers/Globals.h"

#include <QCloseEvent>

namespace corv {

AlertFormNew::AlertFormNew(QWidget* parent) : ui::Guarded<QWidget>(parent, Qt::Window)
{
    setObjectName(QStringLiteral("AlertFormNew"));
    setWindowTitle(QStringLiteral("Alerts and Orders"));
}

AlertFormNew* AlertFormNew::current()
{
    return dynamic_cast<AlertFormNew*>(Qortex2::globals().Alertform.data());
}

void AlertFormNew::Rename_Chart(const QString& newName, int32_t chartUniqueId)
{
    chartNames[chartUniqueId] = newName;
}

void AlertFormNew::Remove_Alerts(double, const QString&, int32_t, int32_t)
{
    // No alerts are listed yet, so there is nothing to remove.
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
