#include "orders/AlertFormNew.h"

#include "core/helpers/Globals.h"
#include "dialogs/HelpMod.h"

#include <QAction>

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

void AlertFormNew::TabEnablingUpdate() {}

void AlertFormNew::SetAlertTutorTopic()
{
    static constexpr int kTopics[] = {208, 232, 233, 234, 237, 247, 262};
    const QAction* tutor =
        parentWidget() ? parentWidget()->findChild<QAction*>(QStringLiteral("Help_InteractiveTutor")) : nullptr;
    if (tutor && tutor->isChecked() && CurrentTab >= 0 && CurrentTab < 7)
        HelpMod::SetTutor(kTopics[CurrentTab], this, false, false);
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
