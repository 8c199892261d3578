#pragma once
// What a chart's content operations ask of the alerts and orders window (Qortex2::Alertform)
// besides the renames: strategies entering and leaving its Active Trading list, the order and
// alert rows of one chart and node leaving it or taking a new colour. The window implements it;
// the chart reaches it through the window's global reference.

#include <QString>

#include <cstdint>

namespace corv {

class ChartAlertForm {
public:
    virtual ~ChartAlertForm() = default;
    // An Active Trading entry tagged "<chart>:<strategy>": its check mark set to Active when it
    // exists, else a new entry showing ticker, strategy and chart.
    virtual void Add_ActiveStrategy(const QString& Chart, const QString& Strategy, const QString& ticker,
                                    bool Active, int32_t ChartUniqueId, int32_t StrategyUniqueId) = 0;
    virtual void Remove_Orders(int32_t ChartUniqueId, int32_t StrategyUniqueId) = 0;
    virtual void Remove_ActiveStrategy(int32_t ChartUniqueId, int32_t StrategyUniqueId) = 0;
    // Alert rows matching every given key (a date of 0 and an empty ticker match any).
    virtual void Remove_Alerts(double date, const QString& ticker, int32_t ChartUniqueId, int32_t alertuniqueid) = 0;
    virtual void ReColor_Alerts(int32_t NewColor, int32_t ChartUniqueId, int32_t alertuniqueid) = 0;
    virtual void ReColor_OrderStrategy(int32_t NewColor, int32_t ChartUniqueId, int32_t StrategyUniqueId) = 0;
    // Every date and time shown for the chart moves by the difference (days).
    virtual void TimeZoneChange(int32_t ChartUniqueId, double UserTimeZoneDiff) = 0;
};

// The alerts and orders window while it is loaded; null otherwise.
ChartAlertForm* loadedAlertForm();

} // namespace corv
