#pragma once
// The alerts and orders window.
//
// LEAST FORM: one window per run, held in Qortex2's Alertform, that knows the names of the
// charts whose alerts it lists (Rename_Chart) and forgets a chart's alerts (Remove_Alerts with
// no date, no ticker and alert id 0). Its lists, tabs, positions and orders come with the
// alerts and orders window; until then there are no alerts to list.

#include "core/ui/Guarded.h"

#include <QMap>
#include <QString>
#include <QWidget>

#include <cstdint>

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

    // The chart names the window shows, by chart unique id.
    QMap<int32_t, QString> chartNames;
    // When true, closing unloads the window instead of hiding it.
    bool CodeUnload = false;
};

} // namespace corv
