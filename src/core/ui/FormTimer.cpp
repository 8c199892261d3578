#include "core/ui/FormTimer.h"

#include "core/err/Guard.h"

#include <QTimerEvent>

#include <algorithm>

namespace corv::ui {

namespace {

std::vector<FormTimer*>& registry()
{
    static std::vector<FormTimer*> timers;
    return timers;
}

} // namespace

FormTimer::FormTimer(QObject* parent)
    : QObject(parent)
{
    registry().push_back(this);
}

FormTimer::FormTimer(int intervalMs, bool enabled, QObject* parent)
    : FormTimer(parent)
{
    setInterval(intervalMs);
    setEnabled(enabled);
}

FormTimer::~FormTimer()
{
    auto& r = registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

void FormTimer::setInterval(int ms)
{
    if (ms < 0)
        err::raise(380);
    interval_ = ms;
    rearm();
}

void FormTimer::setEnabled(bool on)
{
    if (on == enabled_)
        return;
    enabled_ = on;
    rearm();
}

void FormTimer::rearm()
{
    if (enabled_ && interval_ > 0)
        timer_.start(interval_, this);
    else
        timer_.stop();
}

void FormTimer::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != timer_.timerId()) {
        QObject::timerEvent(event);
        return;
    }
    ++ticks_;
    QPointer<FormTimer> self(this);
    // A copy: the handler may destroy this timer.
    const std::function<void()> handler = handler_;
    err::guard([&handler] {
        if (handler)
            handler();
    });
    if (self)
        emit ticked();
}

std::vector<FormTimer*> FormTimer::all()
{
    return registry();
}

TimerSuspension FormTimer::stopAll()
{
    TimerSuspension stopped;
    for (FormTimer* t : registry()) {
        if (t->enabled()) {
            stopped.timers.emplace_back(t);
            t->setEnabled(false);
        }
    }
    return stopped;
}

void FormTimer::restoreAll(const TimerSuspension& stopped)
{
    for (const QPointer<FormTimer>& t : stopped.timers)
        if (t)
            t->setEnabled(true);
}

} // namespace corv::ui
