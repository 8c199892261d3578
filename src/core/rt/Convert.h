#pragma once
// Number and text conversions of the run time: CInt/CLng/CSng/CDbl, CStr, IsNumeric, Val.
//
// Text is read and written under the program's regional settings (rt/Regional.h), except Val,
// which always takes "." as the decimal separator. Failures raise the run time's errors:
// 6 "Overflow", 13 "Type mismatch".

#include <QString>

#include <concepts>
#include <cstdint>

namespace corv::rt {

// Round half to even, as the run time converts to integers.
double roundHalfEven(double v);

// Integer conversions with banker's rounding; error 6 when the rounded value does not fit.
int16_t CInt(double v);
int32_t CLng(double v);
uint8_t CByte(double v);
// Single: error 6 beyond the float range.
float CSng(double v);

// Text to number under the regional settings: error 13 when the text is not numeric.
double CDbl(const QString& text);
int16_t CInt(const QString& text);
int32_t CLng(const QString& text);
float CSng(const QString& text);

// Number to text as the run time prints it: 15 significant digits for Double, 7 for Single,
// regional decimal separator; fixed notation while those digits fit in 15 (Single: 7) places
// before and after the separator ("0.000015", "0.000000000056789"), exponent form beyond that
// ("1E+15", "5.6789E-12").
QString CStr(double v);
QString CStrSingle(float v);
// A float argument takes the Single rules (7 digits), as CStr of a Single does.
inline QString CStr(float v) { return CStrSingle(v); }
// Whole numbers in decimal.
template <std::integral T>
    requires(!std::same_as<T, bool>)
QString CStr(T v)
{
    return QString::number(v);
}
QString CStr(bool v); // "True" / "False"

// Whether CDbl would accept the text (regional separators, spaces, sign, currency, "&H",
// exponent); a number beyond the Double range is not numeric.
bool IsNumeric(const QString& text);
// Parses a number as CDbl does; false when the text is not numeric.
bool tryParseNumber(const QString& text, double& out);

// Leading number of the text: "." decimal, spaces ignored, stops at the first bad character,
// "&H"/"&O" prefixes. Never fails (0 for no number).
double Val(const QString& text);

// Decimal digits of |v| rounded (ties to even on the binary value) to `significant` digits,
// trailing zeros removed ("0" for 0), and the decimal exponent of the first digit:
// 1234.5 with 15 gives "12345" and 3.
void decimalDigits(double v, int significant, QString& digits, int& exponent);

// Hex and octal text as Hex()/Oct() print them; a negative value shows its two's complement in
// `width` bits: 16 for an Integer (Hex(-1) = "FFFF"), 32 for a Long ("FFFFFFFF").
QString Hex(int64_t v, int width = 32);
QString Oct(int64_t v, int width = 32);

} // namespace corv::rt
