#pragma once
// Dates of the run time: a double counting days since 1899-12-30, the fraction being the time of
// day. A negative serial keeps a positive time part: -1.25 is 1899-12-29 06:00 (the whole part
// is the day, the fraction's magnitude the time). Valid dates run from 100-01-01 to 9999-12-31.
//
// Parts are read with the time rounded to the nearest second, as the run time does (a value a
// hair before midnight reads as 00:00:00 of the next day). Texts follow the regional settings
// (rt/Regional.h); the clock comes from rt/Clock.h.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

namespace corv::rt {

struct RegionalSettings;

// Serial range of the valid dates (100-01-01 .. 9999-12-31 23:59:59).
inline constexpr double kMinDateSerial = -657434.0;
inline constexpr double kMaxDateSerial = 2958465.99998843;

// Whether the serial lies in the valid date range.
bool isValidDateSerial(double serial);

// Days since 1899-12-30 counted continuously (a negative serial's time part turned round):
// -1.25 (1899-12-29 06:00) is -0.75. Useful for arithmetic; fromLinear is the inverse.
double toLinear(double serial);
double fromLinear(double linear);

// Year 0..29 means 2000..2029 and 30..99 1930..1999. Month and day outside their ranges roll
// over (month 13 is January of the next year, day 0 the last day of the previous month).
// Error 5 when the result is not a valid date.
double DateSerial(int year, int month, int day);
// Hours, minutes and seconds rolled into a time (negative totals give times of 1899-12-29).
double TimeSerial(int hour, int minute, int second);

// Parts of a date (error 5 outside the valid range). Weekday: 1 = firstDayOfWeek (1 = Sunday).
int Year(double serial);
int Month(double serial);
int Day(double serial);
int Hour(double serial);
int Minute(double serial);
int Second(double serial);
int Weekday(double serial, int firstDayOfWeek = 1);
// The date part / time part as a serial (DateValue-like truncation: -1.25 -> -1 and 0.25).
double DatePart(double serial);
double TimePart(double serial);

// Conversions to and from Qt. An invalid QDate gives error 5.
double fromQDate(const QDate& date);
double fromQDateTime(const QDateTime& dateTime); // local wall time, seconds kept, ms rounded
double fromQTime(const QTime& time);
QDate toQDate(double serial);
QDateTime toQDateTime(double serial); // local time, whole seconds
QTime toQTime(double serial);

// Interval codes as the run time spells them: "yyyy" year, "q" quarter, "m" month,
// "y" day of year, "d" day, "w" weekday, "ww" week, "h" hour, "n" minute, "s" second.
// Error 5 for an unknown interval or a result outside the valid range.
double DateAdd(const QString& interval, double number, double serial);
// Number of interval boundaries between the two dates (date2 - date1); "ww" counts
// firstDayOfWeek boundaries, "w" whole weeks.
long long DateDiff(const QString& interval, double date1, double date2, int firstDayOfWeek = 1);

// The general date text: the short date, one blank and the time; the date alone when there is
// no time part, the time alone when the date part is 0.
QString CStrDate(double serial);
// The short date / the time under the regional settings.
QString shortDateText(double serial);
QString longDateText(double serial);
QString timeText(double serial);

// Text to date under the regional settings: dates in the short-date order (falling back to
// the orders that make the text valid), month names, ISO year-first dates, times with
// optional seconds and AM/PM. Error 13 when the text is no date.
double CDate(const QString& text);
bool IsDate(const QString& text);
bool tryParseDate(const QString& text, double& out);
// Quick reading of the plainest texts for readers of large files: all-digit dates of three
// numbers joined by "/", "-" or "." (2020-01-02, 01/02/2020, 1/2/20) and times h:mm or h:mm:ss.
// Answers 1 (read, `out` set) or 0 (not a date) exactly as tryParseDate would, and -1 for any
// other text, which tryParseDate then has to decide. tryParseDateFast combines the two.
int tryParseDateQuick(QStringView text, double& out);
// The same with the regional settings in hand (readers of many texts fetch them once).
int tryParseDateQuick(QStringView text, double& out, const RegionalSettings& regional);
bool tryParseDateFast(const QString& text, double& out);
// CDate of a number: the same value, error 6 outside the valid date range.
double CDate(double serial);

// Date texts for Windows date pattern letters (d dd ddd dddd M MM MMM MMMM y yy yyyy, 'quoted')
// and time pattern letters (h hh H HH m mm s ss t tt), as the regional formats use them.
QString formatWindowsDate(double serial, const QString& pattern);
QString formatWindowsTime(double serial, const QString& pattern);

// English month and weekday names (1-based), full or abbreviated.
QString monthName(int month, bool abbreviate = false);
QString weekdayName(int weekday, bool abbreviate = false); // 1 = Sunday

} // namespace corv::rt
