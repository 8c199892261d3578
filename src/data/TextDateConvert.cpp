#include "data/TextDateConvert.h"

#include "core/err/Error.h"
#include "core/err/Guard.h"
#include "core/err/ProcFrame.h"
#include "core/rt/Convert.h"
#include "core/rt/DateTime.h"
#include "core/rt/Regional.h"

#include <charconv>

namespace corv::ASCII {

namespace {

// Plain decimal text: optional sign, digits, at most one decimal point (the given character)
// and at least one digit; nothing else. Read exactly (correctly rounded) without allocation:
// up to 15 significant digits and 22 decimals by one exact division (both operands are exact
// doubles, so the quotient is correctly rounded), longer texts by from_chars.
bool plainDecimal(QStringView text, QChar point, double& out)
{
    static constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                        1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const qsizetype n = text.size();
    if (n == 0 || n > 40)
        return false;
    char buf[48];
    qsizetype k = 0;
    bool digits = false, seenPoint = false, negative = false;
    std::uint64_t mantissa = 0;
    int significant = 0, decimals = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            buf[k++] = char(c.unicode());
            digits = true;
            if (mantissa != 0 || c != QLatin1Char('0'))
                ++significant;
            mantissa = mantissa * 10 + std::uint64_t(c.unicode() - '0');
            if (seenPoint)
                ++decimals;
        } else if (c == point && !seenPoint) {
            buf[k++] = '.';
            seenPoint = true;
        } else if (i == 0 && (c == QLatin1Char('-') || c == QLatin1Char('+'))) {
            negative = c == QLatin1Char('-');
            if (negative)
                buf[k++] = '-';
        } else {
            return false;
        }
    }
    if (!digits)
        return false;
    if (significant <= 15 && decimals <= 22) {
        out = double(mantissa) / kPow10[decimals];
        if (negative && out != 0)
            out = -out;
        return true;
    }
    const auto r = std::from_chars(buf, buf + k, out);
    if (r.ec != std::errc() || r.ptr != buf + k)
        return false;
    if (out == 0)
        out = 0.0; // no negative zero, as the run time's readings give
    return true;
}

// Blanks only, not Tabs.
QString trimBlanks(const QString& s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && s.at(b) == QLatin1Char(' '))
        ++b;
    while (e > b && s.at(e - 1) == QLatin1Char(' '))
        --e;
    return b == 0 && e == s.size() ? s : s.mid(b, e - b);
}

// The number and its number text for the digit rules.
void numberOfItem(const QString& item, std::int32_t ForceUSNumberFormat, double& value, QString& text)
{
    if (ForceUSNumberFormat) {
        value = usNumber(item);
        text = rt::CStr(value);
        return;
    }
    if (regionalNumber(item, value)) {
        text = rt::CStr(value);
    } else {
        value = 0;
        text.clear();
    }
}

int digitsAt(const QString& s, qsizetype from, qsizetype count) { return s.mid(from, count).toInt(); }

// Converts a built text and, when it reads, replaces item by the date's short date text.
void replaceByBuiltText(QString& item, const QString& built)
{
    double v = 0;
    if (readsAsDate(built, v))
        item = rt::shortDateText(v);
}

// Step 2 of the date conversion: the digit dates.
void digitDate(QString& item, std::int32_t ForceUSNumberFormat, bool YYMMDDflag)
{
    double itemvalue = 0;
    QString itemstring;
    numberOfItem(item, ForceUSNumberFormat, itemvalue, itemstring);
    if (item.size() > itemstring.size() && item.startsWith(QLatin1Char('0')))
        itemstring = QString(item.size() - itemstring.size(), QLatin1Char('0')) + itemstring;
    const QString& d = itemstring;
    const QChar slash = QLatin1Char('/');
    switch (d.size()) {
    case 6:
        if (YYMMDDflag) {
            err::tryRun([&] {
                item = rt::shortDateText(rt::DateSerial(digitsAt(d, 0, 2), digitsAt(d, 2, 2), digitsAt(d, 4, 2)));
            });
        } else {
            replaceByBuiltText(item, d.mid(0, 2) + slash + d.mid(2, 2) + slash + d.mid(4, 2));
        }
        break;
    case 7:
        replaceByBuiltText(item, QString::number(1900 + digitsAt(d, 0, 3)) + slash + d.mid(3, 2) + slash + d.mid(5, 2));
        break;
    case 8:
        if (digitsAt(d, 0, 2) > 12)
            replaceByBuiltText(item, d.mid(0, 4) + slash + d.mid(4, 2) + slash + d.mid(6, 2));
        else
            replaceByBuiltText(item, d.mid(0, 2) + slash + d.mid(2, 2) + slash + d.mid(4, 4));
        break;
    case 4:
        replaceByBuiltText(item, d.mid(0, 2) + slash + d.mid(2, 2));
        break;
    case 3:
        replaceByBuiltText(item, d.mid(0, 1) + slash + d.mid(1, 2));
        break;
    default:
        break; // a bare day count such as 38000 is not read
    }
}

} // namespace

bool plainNumber(QStringView text, std::int32_t ForceUSNumberFormat, const rt::RegionalSettings& regional,
                 double& out)
{
    if (ForceUSNumberFormat)
        return plainDecimal(text, QLatin1Char('.'), out);
    return regional.decimal.size() == 1 && plainDecimal(text, regional.decimal.at(0), out);
}

bool readsAsDate(const QString& text, double& out) { return rt::tryParseDateFast(text, out); }

double usNumber(QStringView text)
{
    double v = 0;
    if (plainDecimal(text, QLatin1Char('.'), v))
        return v;
    return rt::Val(text.toString());
}

bool regionalNumber(QStringView text, double& out) { return regionalNumber(text, out, rt::Regional::get()); }

bool regionalNumber(QStringView text, double& out, const rt::RegionalSettings& regional)
{
    const QString& dec = regional.decimal;
    if (dec.size() == 1 && plainDecimal(text, dec.at(0), out))
        return true;
    return rt::tryParseNumber(text.toString(), out);
}

std::optional<double> zzz_vrn_cvdate(QString& item, std::int32_t ForceUSNumberFormat, bool YYMMDDflag)
{
    CORV_PROC("ASCII", "zzz_vrn_cvdate");
    double v = 0;
    // The plainest case first: a date text that reads as it stands.
    if (readsAsDate(item, v) && !item.contains(QLatin1Char(' ')))
        return v;
    item = trimBlanks(item);
    double itemtime = 0;
    const qsizetype blank = item.indexOf(QLatin1Char(' '));
    if (blank >= 0) {
        QString itemextra = trimBlanks(item.mid(blank + 1));
        item.truncate(blank);
        itemtime = zzz_vrn_cvtime(itemextra, -1).value_or(0.0);
    }
    if (!readsAsDate(item, v)) {
        digitDate(item, ForceUSNumberFormat, YYMMDDflag);
        if (!readsAsDate(item, v)) {
            const qsizetype zeros = item.indexOf(QLatin1String("00"));
            if (zeros >= 0)
                item.insert(zeros, QLatin1String("20"));
        }
    }
    if (readsAsDate(item, v))
        return v + itemtime;
    return std::nullopt;
}

std::optional<double> zzz_vrn_cvtime(QString& item, std::int32_t ForceUSNumberFormat)
{
    CORV_PROC("ASCII", "zzz_vrn_cvtime");
    double v = 0;
    if (!readsAsDate(item, v)) {
        if (item.isEmpty())
            return 0.0;
        // Fractional seconds: 10:30:15.25 is tried as 10:30:15.
        const qsizetype colon = item.indexOf(QLatin1Char(':'));
        const qsizetype point = item.indexOf(QLatin1Char('.'), 1);
        if (colon >= 0 && point >= 1 && colon < point) {
            const QString txt = item.left(point);
            if (readsAsDate(txt, v))
                item = txt;
        }
        if (!readsAsDate(item, v)) {
            double itemnumber = 0;
            if (ForceUSNumberFormat)
                itemnumber = usNumber(item);
            else if (!regionalNumber(item, itemnumber))
                itemnumber = 0;
            // Single precision, as the number is kept.
            const float n = static_cast<float>(itemnumber);
            if (n > 0 && n < 1)
                return std::nullopt; // a day fraction: no digit time
            const QChar c = QLatin1Char(':');
            QString built;
            switch (item.size()) {
            case 3:
                built = item.mid(0, 1) + c + item.mid(1, 2);
                break;
            case 4:
                built = item.mid(0, 2) + c + item.mid(2, 2);
                break;
            case 5:
                built = item.mid(0, 1) + c + item.mid(1, 2) + c + item.mid(3, 2);
                break;
            case 6:
                built = item.mid(0, 2) + c + item.mid(2, 2) + c + item.mid(4, 2);
                break;
            default:
                break;
            }
            if (!built.isEmpty() && readsAsDate(built, v))
                item = rt::CStrDate(v);
        }
    }
    if (readsAsDate(item, v))
        return v;
    return std::nullopt;
}

} // namespace corv::ASCII
