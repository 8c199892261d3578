#pragma once
// The run time's Format function for numbers and dates.
//
// Number patterns: digit placeholders "0" and "#", the decimal point (the first "."), ","
// between digit placeholders for thousands grouping and "," just left of the decimal point for
// scaling by 1000, "%" (times 100), "E+ E- e+ e-" for exponent forms, literal text in double
// quotes or after "\", other characters as they stand; up to four sections separated by ";"
// (positive; negative; zero; null). A single section puts "-" in front of a negative value
// (also when it rounds to zero, as the run time does: -0.001 with "0.00" gives "-0.00").
// Rounding is half away from zero on the value's decimal digits (15 significant for a
// Double, 7 for a Single): 2.5 with "0" gives "3", 0.125 with "0.00" gives "0.13".
// Named forms: "General Number", "Currency", "Fixed", "Standard", "Percent", "Scientific",
// "Yes/No", "True/False", "On/Off".
//
// Date patterns (letters in any case): d dd ddd dddd ddddd dddddd, w ww, m mm mmm mmmm (minutes
// right after an hour), q, y yy yyyy, h hh, n nn, s ss, ttttt, c, AM/PM am/pm A/P a/p AMPM,
// "/" and ":" as the regional date and time separators. Named forms: "General Date",
// "Long Date", "Medium Date", "Short Date", "Long Time", "Medium Time", "Short Time".
// A number given a date pattern is read as a date serial.
//
// Separators, currency and date/time forms come from rt/Regional.h.

#include <QString>

#include <concepts>

namespace corv::rt {

// Format of a Double (an empty pattern gives CStr's text).
QString Format(double value, const QString& pattern = {});
// Format of a Single: the same with 7 significant digits (an empty pattern gives CStrSingle's).
QString FormatSingle(float value, const QString& pattern = {});
// A float argument takes the Single rules.
inline QString Format(float value, const QString& pattern = {}) { return FormatSingle(value, pattern); }
// Format of a whole number (an empty pattern gives its decimal digits).
QString formatWhole(long long value, const QString& pattern);
template <std::integral T>
    requires(!std::same_as<T, bool>)
QString Format(T value, const QString& pattern = {})
{
    return formatWhole(static_cast<long long>(value), pattern);
}
// Format of a date value (an empty pattern gives CStrDate's text).
QString FormatDate(double serial, const QString& pattern = {});
// Format of a text: a numeric text is formatted as its number, a date text as its date, any
// other text comes back unchanged.
QString Format(const QString& text, const QString& pattern = {});
inline QString Format(const char* text, const QString& pattern = {})
{
    return Format(QString::fromUtf8(text), pattern);
}

// Whether the pattern (its first section) formats dates rather than numbers.
bool isDatePattern(const QString& pattern);

} // namespace corv::rt
