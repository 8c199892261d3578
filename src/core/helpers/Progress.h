#pragma once
// Wait cursor, message pump during long work, floating-point fault reset and progress display.
//
// DoEventsLog, VrnDoevents and ClearErrorFlag are the module's names for the pump of
// core/ui/Pump.h (ui::doEventsLog, ui::throttledDoEvents, ui::clearFloatingPointFlags); the
// throttle's LastDoEventsTime is ui::pumpState().LastDoEventsTime.

#include <QString>

#include <cstdint>

namespace corv::QORTEX1 {

// Sets the program-wide mouse pointer to the hourglass (11) and returns the code in force before.
int16_t HourGlassBegin();
// Gives back the pointer that HourGlassBegin returned: nothing when it is already in force, else
// the arrow (1) and then `oldmousepointer`. Pairs nest.
void HourGlassEnd(int16_t oldmousepointer);

// One turn of the message loop under the breadcrumb "DoeventsLog " + RoutineName.
void DoEventsLog(const QString& RoutineName);
// The throttled pump: pumps when more than half a second has passed since its last pump or when
// input is waiting. With OnErrorResumeNextFlag failures during the pump are ignored.
void VrnDoevents(const QString& ProcedureName, bool OnErrorResumeNextFlag);

// A percent panel: fills from the left up to its flood percentage and draws the percentage in its
// text colour (0x00BBGGRR).
class PercentPanel {
public:
    virtual ~PercentPanel() = default;
    virtual int32_t floodPercent() const = 0;
    virtual void setFloodPercent(int32_t percent) = 0;
    virtual int32_t foreColor() const = 0;
    virtual void setForeColor(int32_t color) = 0;
    // Repaints at once.
    virtual void refresh() = 0;
};

// A text label.
class CaptionLabel {
public:
    virtual ~CaptionLabel() = default;
    virtual QString caption() const = 0;
    virtual void setCaption(const QString& text) = 0;
};

// Percent complete on the panel (white text above 50 %, black otherwise) and the estimated time
// remaining on the label. Returns the new whole percentage when the panel changed, else -1.
// The panel and the label are written only when their values change.
int32_t UpdatePercentComplete(float AllNum, float AllTotal, bool ShowTimeFlag,
                              double TrainingStartTimeStamp, PercentPanel& Progress_Panel,
                              CaptionLabel& TimeRemainingLabel);

// The label text for a time remaining in days: "Approximately 2 hrs 40 mins remaining". Every
// estimate is rounded up.
QString timeRemainingText(double timeremaining);

// The platform family: 2 (the NT family of the platform ids), the only family this program runs on.
int32_t getOSVersion();

} // namespace corv::QORTEX1

namespace corv::Qortex2 {

// Discards a pending floating-point fault without reporting it.
void ClearErrorFlag();

} // namespace corv::Qortex2
