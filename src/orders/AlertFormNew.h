#pragma once
// The alerts and orders window.
//
// LEAST FORM: one top-level window created by the main window's load for the whole run and held
// in Qortex2's Alertform; closing it only hides it (and tells its owner, whose View menu item
// loses its check) unless CodeUnload is set, which lets it really close. It knows the names of
// the charts whose alerts it lists (Rename_Chart) and forgets a chart's alerts (Remove_Alerts
// with no date, no ticker and alert id 0). Its alert, position and order lists come with the
// orders subsystem; until then there are no alerts to list.

#include "core/ui/Guarded.h"

#include <QMap>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>

namespace corv {

class AlertFormNew : public ui::Guarded<QWidget> {
public:
    explicit AlertFormNew(QWidget* parent = nullptr);

    // The window held in Qortex2.Alertform, or null when none is loaded.
    static AlertFormNew* current();

    // Shows the chart's new name in the window's lists.
    void Rename_Chart(const QString& newName, int32_t chartUniqueId);
    // Removes alerts: with no date, no ticker and alert id 0 every alert of the chart.
    void Remove_Alerts(double date, const QString& ticker, int32_t chartUniqueId, int32_t alertUniqueId);
    // LEAST FORM: the order tabs come with the orders subsystem, so nothing is enabled or
    // disabled and the current tab stays the first.
    void TabEnablingUpdate();
    // While the owner's "Interactive T&utor" item (Help_InteractiveTutor) is checked, shows the
    // tutor at the topic of the current tab; otherwise nothing.
    void SetAlertTutorTopic();
    // The current tab, 0 to 6.
    int16_t CurrentTab = 0;

    // The chart names the window shows, by chart unique id.
    QMap<int32_t, QString> chartNames;
    // When true, closing unloads the window instead of hiding it.
    bool CodeUnload = false;
    // Run when a close only hid the window.
    std::function<void()> onHiddenByClose;

protected:
    void closeEvent(QCloseEvent* e) override;
};

} // namespace corv
