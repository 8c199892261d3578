#pragma once
// Dates of the run time: a double counting days since 1899-12-30, the fraction being the time of
// day. A negative serial keeps a positive time part: -1.25 is 1899-12-29 06:00.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

namespace corv::rt {

// General date form under the regional short date and time formats: date only when there is no
// time part, time only when the date part is 0.
QString CStrDate(double serial);

} // namespace corv::rt
