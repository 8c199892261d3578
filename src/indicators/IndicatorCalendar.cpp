// The date and time functions of the indicator node: values computed from the dates of the
// node's rows (the cluster's date column), written into output column 1. The library has no
// export for them; the dispatch of the evaluation calls them by the member names of the
// function-code table.

#include "indicators/IndicatorObject.h"

#include "core/err/Guard.h"
#include "core/err/ProcFrame.h"
#include "core/rt/DateTime.h"
#include "core/rt/Missing.h"
#include "model/ColumnObject.h"
#include "model/DateColumnObject.h"
#include "model/datacluster.h"

#include <cmath>
#include <cstring>

namespace corv {

namespace {

constexpr int kFriday = 6;
constexpr int kExpiryEarliestDay = 15; // the third Friday is the first Friday on or after the 15th

// Writes f(date) into every row of output 1 whose date is present, the missing value elsewhere.
template <class F>
void writeByDate(datacluster& dc, F&& f)
{
    const auto dates = dc.IndexColumn()->values();
    const auto out = dc.OutputColumn(rt::Variant::fromLong(1))->values();
    const size_t n = std::min({size_t(std::max(dc.NumberRows(), 0)), dates.size(), out.size()});
    for (size_t r = 0; r < n; ++r)
        out[r] = isMissing(dates[r]) ? kMissingFloat : float(f(dates[r]));
}

// The first Friday on or after the 15th, from a day not after the 15th of its month.
double fridayFromThe15th(double day)
{
    while (rt::Day(day) < kExpiryEarliestDay)
        day += 1;
    while (rt::Weekday(day) != kFriday)
        day += 1;
    return day;
}

// The expiry Friday of the month of `day`.
double thirdFridayOfMonth(double day)
{
    while (rt::Day(day) > kExpiryEarliestDay)
        day -= 1;
    return fridayFromThe15th(day);
}

// The next target from a day after the last one: past the 15th it runs on into the next month,
// whether or not this month's expiry Friday is still ahead.
double nextThirdFriday(double day)
{
    while (rt::Day(day) > kExpiryEarliestDay)
        day += 1;
    return fridayFromThe15th(day);
}

} // namespace

void IndicatorObject::zzzz_days_until_third_friday()
{
    CORV_PROC("IndicatorObject", "zzzz_days_until_third_friday");
    datacluster& dc = data();
    const auto dates = dc.IndexColumn()->values();
    const auto out = dc.OutputColumn(rt::Variant::fromLong(1))->values();
    const size_t n = std::min({size_t(std::max(dc.NumberRows(), 0)), dates.size(), out.size()});
    size_t first = 0;
    while (first < n && isMissing(dates[first]))
        ++first;
    if (first == n) {
        std::fill(out.begin(), out.begin() + ptrdiff_t(n), kMissingFloat);
        return;
    }
    // The target only moves forward, so every bar of one day gets the same count.
    double target = thirdFridayOfMonth(std::floor(dates[first]));
    for (size_t r = 0; r < n; ++r) {
        if (isMissing(dates[r])) {
            out[r] = kMissingFloat;
            continue;
        }
        const double day = std::floor(dates[r]);
        if (day > target)
            target = nextThirdFriday(day);
        out[r] = float(target - day);
    }
}

void IndicatorObject::zzzz_day_of_week()
{
    CORV_PROC("IndicatorObject", "zzzz_day_of_week");
    writeByDate(data(), [](double d) { return rt::Weekday(d); });
}

void IndicatorObject::zzzz_day_is_equal_to(int16_t& daynumber)
{
    CORV_PROC("IndicatorObject", "zzzz_day_is_equal_to");
    const int want = daynumber;
    writeByDate(data(), [want](double d) { return rt::Weekday(d) == want ? 1 : 0; });
}

void IndicatorObject::zzzz_day_of_month()
{
    CORV_PROC("IndicatorObject", "zzzz_day_of_month");
    writeByDate(data(), [](double d) { return rt::Day(d); });
}

void IndicatorObject::zzzz_month_number()
{
    CORV_PROC("IndicatorObject", "zzzz_month_number");
    writeByDate(data(), [](double d) { return rt::Month(d); });
}

void IndicatorObject::zzzz_month_is_equal_to(int16_t& monthnumber)
{
    CORV_PROC("IndicatorObject", "zzzz_month_is_equal_to");
    const int want = monthnumber;
    writeByDate(data(), [want](double d) { return rt::Month(d) == want ? 1 : 0; });
}

void IndicatorObject::zzzz_time_of_day()
{
    CORV_PROC("IndicatorObject", "zzzz_time_of_day");
    writeByDate(data(), [](double d) { return d - std::floor(d); });
}

void IndicatorObject::zzzz_hour_of_day()
{
    CORV_PROC("IndicatorObject", "zzzz_hour_of_day");
    writeByDate(data(), [](double d) { return rt::Hour(d); });
}

void IndicatorObject::zzzz_minute_of_hour()
{
    CORV_PROC("IndicatorObject", "zzzz_minute_of_hour");
    writeByDate(data(), [](double d) { return rt::Minute(d); });
}

// The node-function rows of the function-code table, by member name.
void IndicatorObject::runNodeFunction(const char* member, int16_t argument)
{
    using Plain = void (IndicatorObject::*)();
    using WithArgument = void (IndicatorObject::*)(int16_t&);
    static const struct {
        const char* name;
        Plain plain;
        WithArgument withArgument;
    } kMembers[] = {
        {"zzzz_days_until_third_friday", &IndicatorObject::zzzz_days_until_third_friday, nullptr},
        {"zzzz_day_of_week", &IndicatorObject::zzzz_day_of_week, nullptr},
        {"zzzz_day_is_equal_to", nullptr, &IndicatorObject::zzzz_day_is_equal_to},
        {"zzzz_day_of_month", &IndicatorObject::zzzz_day_of_month, nullptr},
        {"zzzz_month_number", &IndicatorObject::zzzz_month_number, nullptr},
        {"zzzz_month_is_equal_to", nullptr, &IndicatorObject::zzzz_month_is_equal_to},
        {"zzzz_time_of_day", &IndicatorObject::zzzz_time_of_day, nullptr},
        {"zzzz_hour_of_day", &IndicatorObject::zzzz_hour_of_day, nullptr},
        {"zzzz_minute_of_hour", &IndicatorObject::zzzz_minute_of_hour, nullptr},
    };
    // A node function reports its own failure through the central error handler; whatever the
    // answer, the pass status stays 0.
    err::guard([&] {
        for (const auto& m : kMembers) {
            if (std::strcmp(m.name, member) != 0)
                continue;
            if (m.plain) {
                (this->*m.plain)();
            } else {
                int16_t a = argument;
                (this->*m.withArgument)(a);
            }
            return;
        }
        err::raise(438, QStringLiteral("Object doesn't support this property or method: %1").arg(QLatin1String(member)));
    });
}

} // namespace corv
