#pragma once
// Wait cursor, message pump during long work, floating-point fault reset and progress display.
//
// DoEventsLog, VrnDoevents and ClearErrorFlag are the module's names for the pump of
// core/ui/Pump.h (ui::doEventsLog, ui::throttledDoEvents, ui::clearFloatingPointFlags); the
// throttle's LastDoEventsTime is ui::pumpState().LastDoEventsTime.
//
// Long work reports through one progress object (ProgressObject): its percentage, its caption,
// an estimate of the time remaining and a cancel request. Whatever shows progress (the percent
// display of the main window's status bar, the panel and label of a progress window) is a view
// of such an object. The object holds no widgets; views hear only of what changed.

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace corv {

// Something that shows a progress object. Each call reports a change of what it shows.
class ProgressView {
public:
    virtual ~ProgressView() = default;
    // The progress is shown at 0 with its caption.
    virtual void progressShown(const QString& /*caption*/) {}
    // The whole percentage changed (0 to 100).
    virtual void progressPercent(int32_t /*percent*/) {}
    // The caption changed while the progress is shown.
    virtual void progressCaption(const QString& /*caption*/) {}
    // The estimate of the time remaining changed (empty: no estimate to show).
    virtual void progressTimeRemaining(const QString& /*text*/) {}
    // The progress is hidden again.
    virtual void progressHidden() {}
};

// The progress of one piece of long work (a load, scan, back-test, training or optimisation run)
// as the work reports it and its views show it.
class ProgressObject {
public:
    // Views are held weakly: a view that is gone is dropped.
    void addView(const std::shared_ptr<ProgressView>& view);
    void removeView(const ProgressView* view);

    // Shows the progress at 0 with the caption; a new run starts without a cancel request and
    // without an estimate.
    void ShowPercent(const QString& caption);
    // Clamps the value to 0..100 in the caller's variable and shows it.
    void UpdatePercent(int16_t& percent);
    // Hides the progress again.
    void HidePercent();
    void setCaption(const QString& caption);

    // Percent complete from AllNum of AllTotal (wholePercent). With ShowTimeFlag, also the estimate
    // of the time remaining since TrainingStartTimeStamp (estimateText), worked out again only
    // when the percentage changed or a second has passed since the last estimate. Returns the new
    // whole percentage when it changed, else -1.
    int32_t setProgress(float AllNum, float AllTotal, bool ShowTimeFlag = false, double TrainingStartTimeStamp = 0);

    // The user's wish to stop the work; the work asks cancelRequested() between its steps.
    void requestCancel() { cancel_ = true; }
    bool cancelRequested() const { return cancel_; }

    bool shown() const { return shown_; }
    // The whole percentage shown; -1 before the first.
    int32_t percent() const { return percent_; }
    QString caption() const { return caption_; }
    QString timeRemaining() const { return timeRemaining_; }

    // The whole percentage of AllNum out of AllTotal: 100 for a total of 0, clamped to 0..100,
    // rounded half to even except that 99.5 to just under 100 shows 99. `exact` receives the
    // clamped percentage before rounding.
    static int32_t wholePercent(float AllNum, float AllTotal, float* exact = nullptr);
    // The estimate at `now` of work started at TrainingStartTimeStamp (days) and `exact` percent
    // done: empty in the first 15 seconds while under 10 %, else timeRemainingText of the time
    // the rest takes at the pace so far (the elapsed time itself at 0 %).
    static QString estimateText(float exact, int32_t whole, double TrainingStartTimeStamp, double now);

private:
    template <class F>
    void tell(F&& call);
    bool setPercent(int32_t percent);
    void setTimeRemaining(const QString& text);

    std::vector<std::weak_ptr<ProgressView>> views_;
    bool shown_ = false;
    bool cancel_ = false;
    int32_t percent_ = -1;
    QString caption_;
    QString timeRemaining_;
    double lastEstimate_ = -1; // clock time of the last estimate; -1: none yet
};

// Shows a progress object for the life of a scope: ShowPercent at the start, HidePercent on
// every way out.
class ProgressScope {
public:
    ProgressScope(ProgressObject& progress, const QString& caption) : progress_(progress)
    {
        progress_.ShowPercent(caption);
    }
    ~ProgressScope() { progress_.HidePercent(); }
    ProgressScope(const ProgressScope&) = delete;
    ProgressScope& operator=(const ProgressScope&) = delete;

private:
    ProgressObject& progress_;
};

// The program's progress object, which the main window's status bar shows.
ProgressObject& programProgress();

} // namespace corv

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

// A progress window's percent panel and time-remaining label as a view of a progress object:
// the panel is written only when its percentage differs (white text above 50 %, black otherwise),
// the label only when its text differs.
class PercentCompleteView : public ProgressView {
public:
    PercentCompleteView(PercentPanel& panel, CaptionLabel& label) : panel_(panel), label_(label) {}
    void progressPercent(int32_t percent) override { showPercent(percent); }
    void progressTimeRemaining(const QString& text) override;
    // Shows the percentage; true when the panel changed.
    bool showPercent(int32_t percent);

private:
    PercentPanel& panel_;
    CaptionLabel& label_;
};

// Percent complete on the panel (white text above 50 %, black otherwise) and the estimated time
// remaining on the label, by the rules of ProgressObject. Returns the new whole percentage when
// the panel changed, else -1. The panel and the label are written only when their values change.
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
