#include "core/rt/Clock.h"

#include "core/AppContext.h"
#include "core/rt/DateTime.h"

#include <QDateTime>

#include <cmath>

namespace corv::rt {

Clock& Clock::current()
{
    return AppContext::current().serviceOr<Clock>([] { return std::make_shared<SystemClock>(); });
}

double SystemClock::now() const
{
    const QDateTime t = QDateTime::currentDateTime();
    const QTime tod = t.time();
    const double secs = tod.msecsSinceStartOfDay() / 1000.0;
    return fromQDate(t.date()) + secs / 86400.0;
}

double SystemClock::timer() const
{
    return QTime::currentTime().msecsSinceStartOfDay() / 1000.0;
}

double FakeClock::timer() const
{
    const double t = std::fabs(serial_ - std::trunc(serial_));
    return t * 86400.0;
}

void FakeClock::advanceSeconds(double seconds)
{
    serial_ = fromLinear(toLinear(serial_) + seconds / 86400.0);
}

std::shared_ptr<FakeClock> installFakeClock(double serial)
{
    auto clock = std::make_shared<FakeClock>(serial);
    AppContext::current().setService<Clock>(clock);
    return clock;
}

double Now() { return Clock::current().now(); }

double Date() { return std::trunc(Clock::current().now()); }

double Time()
{
    const double n = Clock::current().now();
    return std::fabs(n - std::trunc(n));
}

double Timer() { return Clock::current().timer(); }

} // namespace corv::rt
