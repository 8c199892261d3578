#pragma once
// What a chart's rename of a series asks of the alerts and orders window (Qortex2::Alertform):
// the alert rows, and the active-trading items and order rows, of one chart and node take a new
// name. The window implements it; the rename reaches it through the window's global reference.

#include <QString>

#include <cstdint>

namespace corv {

class AlertFormRenames {
public:
    virtual ~AlertFormRenames() = default;
    // Rows of the Alerts grid keyed "<chart uniqueid>:<alert uniqueid>" take NewName.
    virtual void Rename_Alerts(const QString& NewName, int32_t ChartUniqueId, int32_t alertuniqueid) = 0;
    // Active-trading items and order rows keyed "<chart uniqueid>:<strategy uniqueid>" take NewName.
    virtual void Rename_OrderStrategy(const QString& NewName, int32_t ChartUniqueId, int32_t StrategyUniqueId) = 0;
};

} // namespace corv
