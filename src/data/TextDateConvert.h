#pragma once
// Date, time and number texts of plain text price files (module ASCII).
//
// Both date conversions let the run time's general date conversion (rt::tryParseDate, under the
// regional settings) read the text first; only a text it cannot read is tried as a digit date
// (020315, 1020315, 20020315, 0315) or digit time (930, 093015), with a year-2000 repair and
// fractional seconds dropped. Both rewrite the text they are given, as the reader relies on.
//
// The two number readings of the text-file reader live here too: the US reading (the leading
// number, "." as decimal point, blanks and tabs skipped) and the regional reading (a number under
// the regional settings, or not a number).

#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>

namespace corv::rt {
struct RegionalSettings;
}

namespace corv::ASCII {

// Date of a date text, with the time of a date-and-time text ("12/31/2002 10:30") added; no
// value when the text cannot be read. `item` is trimmed, cut at its first blank and replaced by
// the rebuilt date text.
std::optional<double> zzz_vrn_cvdate(QString& item, std::int32_t ForceUSNumberFormat, bool YYMMDDflag);

// Time of day of a time text (whole part 0 for a time alone); an empty text gives 0; no value
// when the text cannot be read. `item` is replaced by the rebuilt time text.
std::optional<double> zzz_vrn_cvtime(QString& item, std::int32_t ForceUSNumberFormat);

// The US number reading: the number at the start of the text ("12abc" 12, "1,234.5" 1, "x" 0).
double usNumber(QStringView text);
// The regional number reading: false when the text is not a number under the regional settings.
bool regionalNumber(QStringView text, double& out);
// The same with the regional settings in hand (readers of many values fetch them once).
bool regionalNumber(QStringView text, double& out, const rt::RegionalSettings& regional);

// A plain decimal number (sign, digits, one decimal separator: "." for the US reading, the
// regional one otherwise) read without allocation; false for any other text, which then needs
// the full reading. Where it answers, it gives what the reading in force gives.
bool plainNumber(QStringView text, std::int32_t ForceUSNumberFormat, const rt::RegionalSettings& regional,
                 double& out);

// The general date conversion as the readers use it (a quick path for the plainest forms).
bool readsAsDate(const QString& text, double& out);

} // namespace corv::ASCII
