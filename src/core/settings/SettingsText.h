#pragma once
// Reading and writing single keys of the program's settings files, with the encodings the files
// use (whole numbers, colours, "True"/"False" flags, texts, lists of four numbers).

#include <QString>

#include <cstdint>

namespace corv::QORTEX1::settings {

// The main settings file (program folder) and the install record (Windows folder).
QString mainSettingsFile();
inline constexpr const char* kInstallRecord = "corvtrader.ini";
inline constexpr const char* kProgramSection = "Corvane Trader";

// One key through the 128-character read buffer: at most 127 characters come back.
QString readKey(const QString& section, const QString& key, const QString& def, const QString& file);
void writeKey(const QString& section, const QString& key, const QString& value, const QString& file);

// Flag of the main settings file: False when the first five characters, upper-cased, are
// "FALSE"; any other text (empty and "0" included) is True.
bool flagFromText(const QString& text);
QString flagText(bool value); // "True" / "False"

// Numeric text (the run time's test, under the regional settings) to a whole number of the
// variable's size, rounded halves to even; false (variable untouched) when not numeric.
// Error 6 when the number does not fit.
bool takeWhole16(const QString& text, int16_t& value);
bool takeWhole32(const QString& text, int32_t& value);
// The same through single precision first (the geometry keys).
bool takeWhole32ViaSingle(const QString& text, int32_t& value);

// A number as the run time's Str prints it: one blank before a number that is not negative,
// "." as the decimal point whatever the locale, 15 significant digits (7 for a single).
QString strNumber(double value);
QString strSingle(float value);
// Four numbers in that form joined by ";".
QString numberListText(double a, double b, double c, double d);
QString singleListText(float a, float b, float c, float d);

// The number at the start of a text: leading blanks skipped, optional sign, digits with "." as
// the decimal point, an optional exponent; reading stops at the first character that cannot
// continue the number; 0 when there is none.
double leadingNumber(const QString& text);

} // namespace corv::QORTEX1::settings
