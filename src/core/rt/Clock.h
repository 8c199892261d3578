#pragma once
// The clock of the run time (Now, Date, Time, Timer) as a service, so that tests can fix it.
//
// `Clock::current()` is the service installed in the current AppContext, the system clock when
// none is; tests install a FakeClock with `AppContext::current().setService<rt::Clock>(...)`.

#include <memory>

namespace corv::rt {

class Clock {
public:
    virtual ~Clock() = default;
    // Local date and time as a date serial (days since 1899-12-30, time of day as fraction).
    virtual double now() const = 0;
    // Seconds since local midnight, with fractions.
    virtual double timer() const = 0;

    static Clock& current();
};

// The machine's local time.
class SystemClock : public Clock {
public:
    double now() const override;
    double timer() const override;
};

// A clock that shows what it was set to; `advance` moves it on.
class FakeClock : public Clock {
public:
    explicit FakeClock(double serial = 0) : serial_(serial) {}
    double now() const override { return serial_; }
    double timer() const override;
    void set(double serial) { serial_ = serial; }
    void advanceSeconds(double seconds);

private:
    double serial_;
};

// Installs a FakeClock in the current AppContext and returns it.
std::shared_ptr<FakeClock> installFakeClock(double serial);

// The run time's clock functions.
double Now();
double Date();  // today, no time part
double Time();  // time of day, no date part
double Timer(); // seconds since midnight

} // namespace corv::rt
