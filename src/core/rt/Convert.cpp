#include "core/rt/Convert.h"

#include "core/err/Error.h"
#include "core/rt/Regional.h"

#include <QByteArray>

#include <cfloat>
#include <cstdlib>
#include <cmath>
#include <limits>

namespace corv::rt {

double roundHalfEven(double v)
{
    if (!std::isfinite(v))
        return v;
    return std::nearbyint(v); // default rounding mode: to nearest, ties to even
}

namespace {

[[noreturn]] void overflow() { err::raise(6); }
[[noreturn]] void typeMismatch() { err::raise(13); }

double roundedInRange(double v, double lo, double hi)
{
    if (std::isnan(v))
        overflow();
    const double r = roundHalfEven(v);
    if (r < lo || r > hi)
        overflow();
    return r;
}

// Significant decimal digits of |v| rounded to `sig` digits, and the decimal exponent of the
// first one (v = 0.d1d2d3... * 10^(exp10+1)). Trailing zeros are removed.
} // namespace

void decimalDigits(double v, int sig, QString& digits, int& exp10)
{
    if (v == 0 || !std::isfinite(v)) {
        digits = QStringLiteral("0");
        exp10 = 0;
        return;
    }
    const QString e = QString::number(std::fabs(v), 'e', sig - 1); // d.ddddde+XX
    const int ePos = e.indexOf(QLatin1Char('e'));
    digits = e.left(ePos);
    digits.remove(QLatin1Char('.'));
    exp10 = e.mid(ePos + 1).toInt();
    while (digits.size() > 1 && digits.endsWith(QLatin1Char('0')))
        digits.chop(1);
}

namespace {

// The run time's general number form with the regional decimal separator: `sig` significant
// digits (15 for Double, 7 for Single), fixed notation while the whole part has at most `sig`
// digits and the fraction needs at most `sig` decimal places, exponent form beyond that.
// 1.5E-05 with 15 digits needs 6 places and is "0.000015"; 5.6789E-12 needs 16 and stays
// "5.6789E-12"; 1E+15 has a 16-digit whole part and is "1E+15".
QString generalNumber(double v, int sig)
{
    if (v == 0 || std::isnan(v))
        return QStringLiteral("0");
    QString digits;
    int exp10 = 0;
    decimalDigits(v, sig, digits, exp10);
    const QString dec = Regional::get().decimal;
    QString out;
    if (v < 0)
        out += QLatin1Char('-');
    const int decimalPlaces = exp10 < 0 ? -exp10 - 1 + int(digits.size()) : 0;
    if (decimalPlaces > sig || exp10 >= sig) {
        // d.dddE+XX
        out += digits.at(0);
        if (digits.size() > 1) {
            out += dec;
            out += digits.mid(1);
        }
        out += exp10 < 0 ? QStringLiteral("E-") : QStringLiteral("E+");
        QString ex = QString::number(std::abs(exp10));
        if (ex.size() < 2)
            ex.prepend(QLatin1Char('0'));
        out += ex;
    } else if (exp10 < 0) {
        out += QLatin1Char('0');
        out += dec;
        out += QString(-exp10 - 1, QLatin1Char('0'));
        out += digits;
    } else {
        if (digits.size() <= exp10 + 1) {
            out += digits;
            out += QString(exp10 + 1 - digits.size(), QLatin1Char('0'));
        } else {
            out += digits.left(exp10 + 1);
            out += dec;
            out += digits.mid(exp10 + 1);
        }
    }
    return out;
}

// White space around a number: blanks, tabs and line breaks.
bool isBlank(QChar c)
{
    switch (c.unicode()) {
    case ' ':
    case '\t':
    case '\r':
    case '\n':
    case '\v':
    case '\f':
        return true;
    default:
        return false;
    }
}

int digitValue(QChar c, int base)
{
    int d = -1;
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
        d = c.unicode() - '0';
    else if (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
        d = c.unicode() - 'a' + 10;
    else if (c >= QLatin1Char('A') && c <= QLatin1Char('F'))
        d = c.unicode() - 'A' + 10;
    return d < base ? d : -1;
}

// "&H"/"&O" value as the run time types it: Integer when it fits 16 bits, Long when it fits 32.
// Returns false on overflow.
bool radixValue(uint64_t bits, double& out)
{
    if (bits <= 0xFFFFu)
        out = static_cast<int16_t>(static_cast<uint16_t>(bits));
    else if (bits <= 0xFFFFFFFFu)
        out = static_cast<int32_t>(static_cast<uint32_t>(bits));
    else
        return false;
    return true;
}

// An exponent at position i of the text: "E" or "D", an optional sign, then digits. False when
// none starts there; otherwise its value is added to `exponent`, i moves past it and `digits`
// counts its digits (0 for a bare "E").
bool readExponent(const QString& text, int& i, long long& exponent, int& digits)
{
    const int n = text.size();
    if (i >= n)
        return false;
    const QChar c = text.at(i).toUpper();
    if (c != QLatin1Char('E') && c != QLatin1Char('D'))
        return false;
    int j = i + 1;
    bool negative = false;
    if (j < n && (text.at(j) == QLatin1Char('-') || text.at(j) == QLatin1Char('+'))) {
        negative = text.at(j) == QLatin1Char('-');
        ++j;
    }
    long long e = 0;
    digits = 0;
    for (; j < n && text.at(j) >= QLatin1Char('0') && text.at(j) <= QLatin1Char('9'); ++j, ++digits) {
        if (e < 1000000)
            e = e * 10 + (text.at(j).unicode() - '0');
    }
    exponent += negative ? -e : e;
    i = j;
    return true;
}

enum class ParseResult { Ok, NotNumeric, Overflow };

// Digits and exponent to a double; Overflow when beyond the Double range.
ParseResult buildDouble(const QByteArray& mantissa, long long exponent, bool negative, double& out)
{
    QByteArray text = mantissa.isEmpty() ? QByteArray("0") : mantissa;
    if (exponent > 100000)
        exponent = 100000;
    if (exponent < -100000)
        exponent = -100000;
    text += 'e';
    text += QByteArray::number(exponent);
    // Digits and an exponent only, so the C library reads it the same under any locale.
    double v = std::strtod(text.constData(), nullptr);
    if (!std::isfinite(v))
        return ParseResult::Overflow;
    out = negative ? -v : v;
    return ParseResult::Ok;
}

ParseResult parseRegional(const QString& text, double& out)
{
    const RegionalSettings& rs = Regional::get();
    const QString dec = rs.decimal;
    const QString thou = rs.thousand;
    const QString cur = rs.currency;

    int i = 0;
    const int n = text.size();
    auto skipBlanks = [&] {
        while (i < n && isBlank(text.at(i)))
            ++i;
    };
    auto at = [&](const QString& s) { return !s.isEmpty() && text.mid(i, s.size()) == s; };

    skipBlanks();
    if (i >= n)
        return ParseResult::NotNumeric;

    // Hex / octal.
    if (text.at(i) == QLatin1Char('&') && i + 1 < n) {
        const QChar k = text.at(i + 1).toUpper();
        int base = k == QLatin1Char('H') ? 16 : k == QLatin1Char('O') ? 8 : 0;
        if (base) {
            i += 2;
            uint64_t bits = 0;
            int count = 0;
            bool big = false;
            while (i < n && digitValue(text.at(i), base) >= 0) {
                bits = bits * base + digitValue(text.at(i), base);
                if (bits > 0xFFFFFFFFull)
                    big = true;
                ++i;
                ++count;
            }
            skipBlanks();
            if (count == 0 || i != n)
                return ParseResult::NotNumeric;
            if (big || !radixValue(bits, out))
                return ParseResult::Overflow;
            return ParseResult::Ok;
        }
    }

    bool negative = false;
    bool haveSign = false;
    bool parens = false;
    bool haveCurrency = false;

    // Leading sign, parenthesis and currency symbol, in any order, each at most once.
    for (;;) {
        if (!haveSign && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+'))) {
            negative = text.at(i) == QLatin1Char('-');
            haveSign = true;
            ++i;
        } else if (!parens && !haveSign && text.at(i) == QLatin1Char('(')) {
            parens = true;
            ++i;
        } else if (!haveCurrency && at(cur)) {
            haveCurrency = true;
            i += cur.size();
        } else {
            break;
        }
        skipBlanks();
        if (i >= n)
            return ParseResult::NotNumeric;
    }

    QByteArray mantissa;
    long long exponent = 0;
    int intDigits = 0;
    int fracDigits = 0;
    bool seenDecimal = false;
    while (i < n) {
        const QChar c = text.at(i);
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            mantissa += char(c.unicode());
            if (seenDecimal)
                ++fracDigits, --exponent;
            else
                ++intDigits;
            ++i;
        } else if (!seenDecimal && at(dec)) {
            seenDecimal = true;
            i += dec.size();
        } else if (!seenDecimal && intDigits > 0 && at(thou)) {
            i += thou.size();
        } else {
            break;
        }
    }
    if (intDigits + fracDigits == 0)
        return ParseResult::NotNumeric;

    int expDigits = 0;
    if (readExponent(text, i, exponent, expDigits) && expDigits == 0)
        return ParseResult::NotNumeric;

    // Trailing currency symbol, sign and closing parenthesis.
    skipBlanks();
    for (;;) {
        if (i >= n)
            break;
        if (!haveCurrency && at(cur)) {
            haveCurrency = true;
            i += cur.size();
        } else if (!haveSign && !parens
                   && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+'))) {
            negative = text.at(i) == QLatin1Char('-');
            haveSign = true;
            ++i;
        } else if (parens && text.at(i) == QLatin1Char(')')) {
            parens = false;
            negative = true;
            haveSign = true;
            ++i;
        } else {
            return ParseResult::NotNumeric;
        }
        skipBlanks();
    }
    if (parens)
        return ParseResult::NotNumeric;
    return buildDouble(mantissa, exponent, negative, out);
}

} // namespace

int16_t CInt(double v) { return static_cast<int16_t>(roundedInRange(v, -32768.0, 32767.0)); }

int32_t CLng(double v)
{
    return static_cast<int32_t>(roundedInRange(v, -2147483648.0, 2147483647.0));
}

uint8_t CByte(double v) { return static_cast<uint8_t>(roundedInRange(v, 0.0, 255.0)); }

float CSng(double v)
{
    if (std::isnan(v))
        return std::numeric_limits<float>::quiet_NaN();
    if (std::fabs(v) > FLT_MAX)
        overflow();
    return static_cast<float>(v);
}

bool tryParseNumber(const QString& text, double& out)
{
    return parseRegional(text, out) == ParseResult::Ok;
}

double CDbl(const QString& text)
{
    double v = 0;
    switch (parseRegional(text, v)) {
    case ParseResult::Ok:
        return v;
    case ParseResult::Overflow:
        overflow();
    case ParseResult::NotNumeric:
        break;
    }
    typeMismatch();
}

int16_t CInt(const QString& text) { return CInt(CDbl(text)); }
int32_t CLng(const QString& text) { return CLng(CDbl(text)); }
float CSng(const QString& text) { return CSng(CDbl(text)); }

QString CStr(double v) { return generalNumber(v, 15); }

QString CStrSingle(float v) { return generalNumber(static_cast<double>(v), 7); }

QString CStr(bool v) { return v ? QStringLiteral("True") : QStringLiteral("False"); }

bool IsNumeric(const QString& text)
{
    double v = 0;
    // A number beyond the Double range does not count: CDbl would fail on it.
    return parseRegional(text, v) == ParseResult::Ok;
}

double Val(const QString& text)
{
    // Blanks, tabs and line feeds are ignored anywhere (a carriage return ends the number).
    QString s;
    s.reserve(text.size());
    for (QChar c : text)
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\n'))
            s += c;
    const int n = s.size();
    int i = 0;
    if (n >= 2 && s.at(0) == QLatin1Char('&')) {
        const QChar k = s.at(1).toUpper();
        int base = k == QLatin1Char('H') ? 16 : k == QLatin1Char('O') ? 8 : 0;
        if (base) {
            uint64_t bits = 0;
            bool big = false;
            for (i = 2; i < n && digitValue(s.at(i), base) >= 0; ++i) {
                bits = bits * base + digitValue(s.at(i), base);
                if (bits > 0xFFFFFFFFull)
                    big = true;
            }
            double out = 0;
            if (big || !radixValue(bits, out))
                overflow();
            return out;
        }
    }
    bool negative = false;
    if (i < n && (s.at(i) == QLatin1Char('-') || s.at(i) == QLatin1Char('+'))) {
        negative = s.at(i) == QLatin1Char('-');
        ++i;
    }
    QByteArray mantissa;
    long long exponent = 0;
    bool seenDecimal = false;
    for (; i < n; ++i) {
        const QChar c = s.at(i);
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            mantissa += char(c.unicode());
            if (seenDecimal)
                --exponent;
        } else if (c == QLatin1Char('.') && !seenDecimal) {
            seenDecimal = true;
        } else {
            break;
        }
    }
    if (!mantissa.isEmpty()) {
        int expDigits = 0;
        readExponent(s, i, exponent, expDigits);
    }
    double out = 0;
    if (buildDouble(mantissa, exponent, negative, out) == ParseResult::Overflow)
        overflow();
    return out == 0 ? 0.0 : out;
}

namespace {
QString radixText(int64_t v, int width, int base)
{
    if (v < 0)
        return QString::number(width == 16 ? uint64_t(uint16_t(v)) : uint64_t(uint32_t(v)), base)
            .toUpper();
    return QString::number(static_cast<uint64_t>(v), base).toUpper();
}
} // namespace

QString Hex(int64_t v, int width) { return radixText(v, width, 16); }

QString Oct(int64_t v, int width) { return radixText(v, width, 8); }

} // namespace corv::rt
