#pragma once
// Closest dates, window starts of a duration, the whole-day part with tolerance, display rounding
// and duration texts.
//
// The date procedures work on the rows of a data cluster's date column, handed over as the
// column's dates in row order (dates[0] is row 1; an empty span is an empty cluster). Dates are
// doubles counting days since 1899-12-30, the time of day as the fraction; durations are days.

#include "core/err/Error.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <span>

namespace corv::QORTEX1 {

// The date of the last bar at or before `initialdate`; a date at or after the last bar (and any
// date when there is one row or none) comes back unchanged; a date before the first bar gives
// the first bar's date.
double GetClosestDate(std::span<const double> dates, double initialdate);
// The row of the last bar at or before `initialdate`: 1 when every bar is later, -1 when there
// are no rows.
int32_t GetClosestDateRow(std::span<const double> dates, double initialdate);

// The largest whole number not above d, except that a value less than about 1E-15 below a whole
// number gives that whole number (2.9999999999999996 gives 3). Error 6 outside the 32-bit range.
int32_t Vrn_Fix(double d);

// Display rounding: 3 decimals beyond one in magnitude, 3 significant digits below; halves to
// even on the widened value. 0, the missing value and not-a-number come back unchanged.
float KVXRounding(float vals);

// The dates of rows 1 .. data.NumberRows() of a data cluster's date column (data.IndexColumn());
// error 9 when the column holds fewer rows.
template <class Cluster>
    requires requires(Cluster& c) { c.NumberRows(); c.IndexColumn()->values(); }
std::span<const double> clusterDates(Cluster& data)
{
    const int32_t n = int32_t(data.NumberRows());
    if (n <= 0)
        return {};
    const auto col = data.IndexColumn();
    if (!col)
        err::raise(91);
    const std::span<const double> all = col->values();
    if (size_t(n) > all.size())
        err::raise(9);
    return all.first(size_t(n));
}

// The same for a data cluster.
template <class Cluster>
    requires requires(Cluster& c) { clusterDates(c); }
double GetClosestDate(Cluster& data, double initialdate)
{
    return GetClosestDate(clusterDates(data), initialdate);
}
template <class Cluster>
    requires requires(Cluster& c) { clusterDates(c); }
int32_t GetClosestDateRow(Cluster& data, double initialdate)
{
    return GetClosestDateRow(clusterDates(data), initialdate);
}

} // namespace corv::QORTEX1

namespace corv::Qortex2 {

// Start of the window of `thesize` days that ends at `thedate`. Whole years and whole months
// (365 and 30 days) are subtracted on the calendar (at midnight); 7 days or more otherwise give
// thedate - thesize + one second; shorter durations are counted back along the date column of a
// cluster of frequency `frequency`, with breaks in trading left out. `therow` is the row of the
// end date, 0 to search it. Error 9 for a `therow` beyond the rows.
double zzz_subtract_fromdate(std::span<const double> dates, double frequency, double thesize,
                             double thedate, int32_t therow);

namespace detail {
// The subtraction with the date column read only when the window is counted back along it.
double subtractFromDate(const std::function<std::span<const double>()>& dates, double frequency,
                        double thesize, double thedate, int32_t therow);
} // namespace detail

// The same for a data cluster: its date column and its frequency (data.frequency).
template <class Cluster>
    requires requires(Cluster& c) { QORTEX1::clusterDates(c); double(c.frequency); }
double zzz_subtract_fromdate(Cluster& data, double thesize, double thedate, int32_t therow)
{
    return detail::subtractFromDate([&data] { return QORTEX1::clusterDates(data); }, data.frequency,
                                    thesize, thedate, therow);
}

// A duration in words ("15 minutes", "3 months", "2 years"); empty when it is no whole number of
// minutes.
QString gettimetext(double size);

} // namespace corv::Qortex2
