#pragma once
// FormTimer: the timer control of the program's windows.
//
// Interval is in milliseconds; Enabled switches ticking on and off. A timer ticks every Interval
// ms while it is enabled and its Interval is above 0 (an Interval of 0 stops the ticking but
// leaves Enabled as it is). Enabling a disabled timer, or setting its Interval, starts the
// interval again from the beginning. Each tick runs the handler inside err::guard.
//
// Every FormTimer is listed in one registry, so that the central error handler can stop all
// enabled timers while its dialog is up (stopAll) and later re-enable exactly those
// (restoreAll).

#include <QBasicTimer>
#include <QObject>
#include <QPointer>

#include <functional>
#include <vector>

namespace corv::ui {

class FormTimer;

// The timers that stopAll disabled.
struct TimerSuspension {
    std::vector<QPointer<FormTimer>> timers;
};

class FormTimer : public QObject {
    Q_OBJECT
public:
    explicit FormTimer(QObject* parent = nullptr);
    FormTimer(int intervalMs, bool enabled, QObject* parent = nullptr);
    ~FormTimer() override;

    int interval() const { return interval_; }
    // Sets the interval (ms, not negative: error 380 otherwise) and restarts the count.
    void setInterval(int ms);

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);

    // True while the timer actually ticks (enabled and Interval above 0).
    bool isTicking() const { return timer_.isActive(); }

    // The tick handler (the form's Timer event).
    void onTimer(std::function<void()> handler) { handler_ = std::move(handler); }

    // Number of ticks delivered so far.
    long tickCount() const { return ticks_; }

    // The registry: every live FormTimer, in order of creation.
    static std::vector<FormTimer*> all();
    // Disables every enabled timer and lists them.
    static TimerSuspension stopAll();
    // Re-enables the listed timers that still exist.
    static void restoreAll(const TimerSuspension& stopped);

signals:
    // Emitted after every tick's handler has run.
    void ticked();

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    void rearm();

    QBasicTimer timer_;
    int interval_ = 0;
    bool enabled_ = false;
    long ticks_ = 0;
    std::function<void()> handler_;
};

} // namespace corv::ui
