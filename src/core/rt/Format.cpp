#include "core/rt/Format.h"

#include "core/err/Error.h"
#include "core/rt/Convert.h"
#include "core/rt/DateTime.h"
#include "core/rt/Regional.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace corv::rt {

namespace {

// ---- sections ---------------------------------------------------------------------------------

// Splits a pattern on ";" outside quotes and escapes.
QStringList splitSections(const QString& pattern)
{
    QStringList out;
    QString cur;
    bool quoted = false;
    for (int i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (quoted) {
            cur += c;
            if (c == QLatin1Char('"'))
                quoted = false;
        } else if (c == QLatin1Char('"')) {
            quoted = true;
            cur += c;
        } else if (c == QLatin1Char('\\') && i + 1 < pattern.size()) {
            cur += c;
            cur += pattern.at(++i);
        } else if (c == QLatin1Char(';')) {
            out << cur;
            cur.clear();
        } else {
            cur += c;
        }
    }
    out << cur;
    return out;
}

bool isDateLetter(QChar c)
{
    switch (c.toLower().unicode()) {
    case 'd':
    case 'm':
    case 'y':
    case 'h':
    case 'n':
    case 's':
    case 'w':
    case 'q':
    case 'c':
        return true;
    default:
        return false;
    }
}

// A section is a date section when it has no digit placeholder and some date letter (outside
// quotes and escapes), or an AM/PM marker or "ttttt".
bool sectionIsDate(const QString& s)
{
    bool dateLetter = false;
    for (int i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (c == QLatin1Char('"')) {
            const int j = s.indexOf(QLatin1Char('"'), i + 1);
            i = j < 0 ? s.size() : j;
            continue;
        }
        if (c == QLatin1Char('\\')) {
            ++i;
            continue;
        }
        if (c == QLatin1Char('0') || c == QLatin1Char('#'))
            return false;
        if (isDateLetter(c))
            dateLetter = true;
        if (s.mid(i, 5).compare(QLatin1String("ttttt"), Qt::CaseInsensitive) == 0
            || s.mid(i, 5).compare(QLatin1String("AM/PM"), Qt::CaseInsensitive) == 0
            || s.mid(i, 3).compare(QLatin1String("A/P"), Qt::CaseInsensitive) == 0)
            dateLetter = true;
    }
    return dateLetter;
}

// ---- numbers ----------------------------------------------------------------------------------

struct Item {
    enum Kind { Zero, Hash, Point, Comma, Percent, Exp, Lit } kind;
    QString text;        // Lit: the text; Exp: "E" or "e"
    bool expPlus = false; // Exp: "+" form (sign always shown)
    int expZeros = 0;     // Exp: "0" placeholders of the exponent
};

std::vector<Item> parseNumberSection(const QString& s)
{
    std::vector<Item> items;
    bool seenPoint = false;
    bool seenExp = false;
    auto lit = [&items](const QString& t) {
        if (!items.empty() && items.back().kind == Item::Lit)
            items.back().text += t;
        else
            items.push_back(Item{Item::Lit, t});
    };
    for (int i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (c == QLatin1Char('"')) {
            int j = s.indexOf(QLatin1Char('"'), i + 1);
            if (j < 0)
                j = s.size();
            lit(s.mid(i + 1, j - i - 1));
            i = j;
        } else if (c == QLatin1Char('\\')) {
            if (i + 1 < s.size())
                lit(QString(s.at(++i)));
        } else if (c == QLatin1Char('0')) {
            items.push_back(Item{Item::Zero, {}});
        } else if (c == QLatin1Char('#')) {
            items.push_back(Item{Item::Hash, {}});
        } else if (c == QLatin1Char('.') && !seenPoint && !seenExp) {
            seenPoint = true;
            items.push_back(Item{Item::Point, {}});
        } else if (c == QLatin1Char(',') && !seenExp) {
            items.push_back(Item{Item::Comma, {}});
        } else if (c == QLatin1Char('%')) {
            items.push_back(Item{Item::Percent, QStringLiteral("%")});
        } else if ((c == QLatin1Char('E') || c == QLatin1Char('e')) && !seenExp && i + 1 < s.size()
                   && (s.at(i + 1) == QLatin1Char('+') || s.at(i + 1) == QLatin1Char('-'))) {
            seenExp = true;
            Item e{Item::Exp, QString(c)};
            e.expPlus = s.at(i + 1) == QLatin1Char('+');
            i += 2;
            while (i < s.size() && (s.at(i) == QLatin1Char('0') || s.at(i) == QLatin1Char('#'))) {
                if (s.at(i) == QLatin1Char('0'))
                    ++e.expZeros;
                ++i;
            }
            --i;
            items.push_back(e);
        } else {
            lit(QString(c));
        }
    }
    return items;
}

// Cuts the decimal digits d to their first `keep`, rounding half away from zero on the digit
// after them. True when the carry ran through every digit and put a new "1" in front.
bool cutRounding(std::string& d, size_t keep)
{
    const bool up = d[keep] >= '5';
    d.resize(keep);
    if (!up)
        return false;
    for (size_t k = keep; k-- > 0;) {
        if (d[k] != '9') {
            ++d[k];
            return false;
        }
        d[k] = '0';
    }
    d.insert(d.begin(), '1');
    return true;
}

// Rounds the decimal digits (value = 0.d1d2... * 10^(exp10 + 1)) half away from zero to
// `fracCount` decimals; gives the integer digits (no leading zeros, "" for 0) and exactly
// `fracCount` fraction digits.
void roundFixed(const QString& digits, int exp10, int fracCount, std::string& intPart,
                std::string& fracPart)
{
    std::string d = digits.toStdString();
    if (d == "0")
        d.clear();
    int point = exp10 + 1; // digits before the decimal point
    if (point < 0) {
        d.insert(0, static_cast<size_t>(-point), '0');
        point = 0;
    }
    const size_t keep = static_cast<size_t>(point + fracCount);
    if (d.size() < keep)
        d.append(keep - d.size(), '0');
    else if (d.size() > keep && cutRounding(d, keep))
        ++point;
    intPart = d.substr(0, static_cast<size_t>(point));
    fracPart = d.substr(static_cast<size_t>(point));
    const size_t nz = intPart.find_first_not_of('0');
    intPart = nz == std::string::npos ? std::string() : intPart.substr(nz);
}

// Rounds to `sig` significant digits half away from zero; exp10 moves on a carry.
std::string roundSignificant(const QString& digits, int& exp10, int sig)
{
    std::string d = digits.toStdString();
    if (static_cast<int>(d.size()) > sig && cutRounding(d, static_cast<size_t>(sig))) {
        d.pop_back();
        ++exp10;
    }
    d.append(static_cast<size_t>(sig) - d.size(), '0');
    return d;
}

QString group(const QString& digits, const QString& sep)
{
    if (sep.isEmpty() || digits.size() <= 3)
        return digits;
    QString out;
    const int n = digits.size();
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += sep;
        out += digits.at(i);
    }
    return out;
}

// Formats |value| with one number section; `sig` is 15 (Double) or 7 (Single).
QString formatNumberSection(double value, int sig, const QString& section)
{
    const RegionalSettings& rs = Regional::get();
    const std::vector<Item> items = parseNumberSection(section);

    int pointAt = -1;
    int expAt = -1;
    for (int i = 0; i < static_cast<int>(items.size()); ++i) {
        if (items[i].kind == Item::Point && pointAt < 0)
            pointAt = i;
        if (items[i].kind == Item::Exp && expAt < 0)
            expAt = i;
    }
    const int intEnd = pointAt >= 0 ? pointAt : (expAt >= 0 ? expAt : static_cast<int>(items.size()));
    const int fracEnd = expAt >= 0 ? expAt : static_cast<int>(items.size());
    auto isDigit = [&](int i) { return items[i].kind == Item::Zero || items[i].kind == Item::Hash; };

    std::vector<int> intPos;
    for (int i = 0; i < intEnd; ++i)
        if (isDigit(i))
            intPos.push_back(i);
    int fracCount = 0;
    int fracMin = 0;
    if (pointAt >= 0)
        for (int i = pointAt + 1; i < fracEnd; ++i)
            if (isDigit(i)) {
                ++fracCount;
                if (items[i].kind == Item::Zero)
                    fracMin = fracCount;
            }

    // Commas of the integer part: grouping between digit placeholders, scaling after the last.
    bool grouping = false;
    int scale = 0;
    const int lastIntDigit = intPos.empty() ? -1 : intPos.back();
    const int firstIntDigit = intPos.empty() ? -1 : intPos.front();
    for (int i = 0; i < intEnd; ++i) {
        if (items[i].kind != Item::Comma)
            continue;
        if (i > lastIntDigit && lastIntDigit >= 0)
            ++scale;
        else if (i > firstIntDigit && firstIntDigit >= 0)
            grouping = true;
    }
    int percents = 0;
    for (const Item& it : items)
        if (it.kind == Item::Percent)
            ++percents;

    double v = std::fabs(value);
    for (int p = 0; p < percents; ++p)
        v *= 100.0;
    for (int k = 0; k < scale; ++k)
        v /= 1000.0;

    QString digits;
    int exp10 = 0;
    decimalDigits(v, sig, digits, exp10);

    std::string intPart;
    std::string fracPart;
    QString expText;
    if (expAt >= 0) {
        const int nInt = std::max<int>(1, static_cast<int>(intPos.size()));
        int e = exp10;
        std::string d;
        if (v == 0) {
            d.assign(static_cast<size_t>(nInt + fracCount), '0');
            e = nInt - 1;
        } else {
            d = roundSignificant(digits, e, nInt + fracCount);
        }
        const int shown = e - (nInt - 1);
        intPart = d.substr(0, static_cast<size_t>(nInt));
        fracPart = d.substr(static_cast<size_t>(nInt));
        // Leading zeros of a mantissa with "#" placeholders only are not shown.
        const Item& ex = items[expAt];
        QString num = QString::number(std::abs(shown));
        if (num.size() < ex.expZeros)
            num = QString(ex.expZeros - num.size(), QLatin1Char('0')) + num;
        expText = ex.text + (shown < 0 ? QStringLiteral("-") : ex.expPlus ? QStringLiteral("+") : QString())
            + num;
    } else {
        roundFixed(digits, exp10, fracCount, intPart, fracPart);
    }
    // Optional decimals ("#") drop their trailing zeros.
    while (static_cast<int>(fracPart.size()) > fracMin && !fracPart.empty() && fracPart.back() == '0')
        fracPart.pop_back();

    // Literals between the integer placeholders place the digits one by one; otherwise the
    // whole integer text goes where the first placeholder stands.
    bool interleaved = false;
    for (int i = firstIntDigit + 1; i < lastIntDigit && firstIntDigit >= 0; ++i)
        if (items[i].kind == Item::Lit)
            interleaved = true;

    QString intText = QString::fromStdString(intPart);
    if (!interleaved) {
        int minInt = 0;
        for (size_t k = 0; k < intPos.size(); ++k)
            if (items[intPos[k]].kind == Item::Zero) {
                minInt = static_cast<int>(intPos.size() - k);
                break;
            }
        if (intText.size() < minInt)
            intText = QString(minInt - intText.size(), QLatin1Char('0')) + intText;
        if (grouping)
            intText = group(intText, rs.thousand);
    }

    QString out;
    int fracIndex = 0;
    for (int i = 0; i < static_cast<int>(items.size()); ++i) {
        const Item& it = items[i];
        switch (it.kind) {
        case Item::Lit:
        case Item::Percent:
            out += it.text;
            break;
        case Item::Comma:
            if (i > intEnd)
                out += QLatin1Char(','); // a comma among the decimals stands as written
            break;
        case Item::Point:
            out += rs.decimal;
            break;
        case Item::Exp:
            out += expText;
            break;
        case Item::Zero:
        case Item::Hash:
            if (i < intEnd) {
                if (!interleaved) {
                    if (i == firstIntDigit)
                        out += intText;
                } else {
                    const int k = static_cast<int>(intPos.size());
                    const int j = static_cast<int>(std::find(intPos.begin(), intPos.end(), i) - intPos.begin());
                    const int idx = intText.size() - (k - j);
                    if (j == 0 && idx > 0)
                        out += intText.left(idx);
                    if (idx >= 0)
                        out += intText.at(idx);
                    else if (it.kind == Item::Zero)
                        out += QLatin1Char('0');
                }
            } else if (i < fracEnd) {
                if (fracIndex < static_cast<int>(fracPart.size()))
                    out += QChar::fromLatin1(fracPart[static_cast<size_t>(fracIndex)]);
                ++fracIndex;
            }
            break;
        }
    }
    return out;
}

QString currencyText(double value)
{
    const RegionalSettings& rs = Regional::get();
    const int digitsAfter = std::clamp(rs.iCurrDigits, 0, 15);
    QString pattern = QStringLiteral("#,##0");
    if (digitsAfter > 0)
        pattern += QLatin1Char('.') + QString(digitsAfter, QLatin1Char('0'));
    const QString num = formatNumberSection(value, 15, pattern);
    const QString& c = rs.currency;
    if (!(value < 0)) {
        switch (rs.iCurrency) {
        case 1: return num + c;
        case 2: return c + QLatin1Char(' ') + num;
        case 3: return num + QLatin1Char(' ') + c;
        default: return c + num;
        }
    }
    switch (rs.iNegCurr) {
    case 1: return QLatin1Char('-') + c + num;
    case 2: return c + QLatin1Char('-') + num;
    case 3: return c + num + QLatin1Char('-');
    case 4: return QLatin1Char('(') + num + c + QLatin1Char(')');
    case 5: return QLatin1Char('-') + num + c;
    case 6: return num + QLatin1Char('-') + c;
    case 7: return num + c + QLatin1Char('-');
    case 8: return QLatin1Char('-') + num + QLatin1Char(' ') + c;
    case 9: return QLatin1Char('-') + c + QLatin1Char(' ') + num;
    case 10: return num + QLatin1Char(' ') + c + QLatin1Char('-');
    case 11: return c + QLatin1Char(' ') + num + QLatin1Char('-');
    case 12: return c + QStringLiteral(" -") + num;
    case 13: return num + QStringLiteral("- ") + c;
    case 14: return QLatin1Char('(') + c + QLatin1Char(' ') + num + QLatin1Char(')');
    case 15: return QLatin1Char('(') + num + QLatin1Char(' ') + c + QLatin1Char(')');
    default: return QLatin1Char('(') + c + num + QLatin1Char(')');
    }
}

// The pattern a named number form stands for; empty when the name is none.
QString namedNumberPattern(const QString& name)
{
    const QString n = name.toLower();
    if (n == QLatin1String("fixed"))
        return QStringLiteral("0.00");
    if (n == QLatin1String("standard"))
        return QStringLiteral("#,##0.00");
    if (n == QLatin1String("percent"))
        return QStringLiteral("0.00%");
    if (n == QLatin1String("scientific"))
        return QStringLiteral("0.00E+00");
    return {};
}

bool isNamedDate(const QString& name)
{
    static const char* const names[] = {"general date", "long date",   "medium date", "short date",
                                        "long time",    "medium time", "short time"};
    const QString n = name.toLower();
    for (const char* x : names)
        if (n == QLatin1String(x))
            return true;
    return false;
}

// ---- dates ------------------------------------------------------------------------------------

QString twoDigits(int v) { return QString::number(v).rightJustified(2, QLatin1Char('0')); }

// A run of one pattern letter gives the number as it is, a longer run at least two digits.
QString runDigits(int v, int run) { return run == 1 ? QString::number(v) : twoDigits(v); }

// Week of the year with the year's first week the one holding January 1 (Sunday first).
int weekOfYear(double serial)
{
    const int y = Year(serial);
    const double jan1 = DateSerial(y, 1, 1);
    return static_cast<int>(DateDiff(QStringLiteral("ww"), jan1, serial)) + 1;
}

QString formatDateSection(double serial, const QString& s)
{
    const RegionalSettings& rs = Regional::get();
    const int h = Hour(serial);
    // An AM/PM marker anywhere makes the hours 12-hour ones.
    bool twelve = false;
    for (int i = 0; i < s.size(); ++i) {
        if (s.mid(i, 5).compare(QLatin1String("AM/PM"), Qt::CaseInsensitive) == 0
            || s.mid(i, 3).compare(QLatin1String("A/P"), Qt::CaseInsensitive) == 0
            || s.mid(i, 4).compare(QLatin1String("AMPM"), Qt::CaseInsensitive) == 0)
            twelve = true;
    }
    int h12 = h % 12;
    if (h12 == 0)
        h12 = 12;
    const int hourShown = twelve ? h12 : h;

    QString out;
    bool afterHour = false; // the last date token was an hour: "m" means minutes
    const int n = s.size();
    int i = 0;
    while (i < n) {
        const QChar c = s.at(i);
        const QChar lc = c.toLower();
        int run = 1;
        while (i + run < n && s.at(i + run).toLower() == lc)
            ++run;
        if (c == QLatin1Char('"')) {
            int j = s.indexOf(QLatin1Char('"'), i + 1);
            if (j < 0)
                j = n;
            out += s.mid(i + 1, j - i - 1);
            i = j + 1;
            continue;
        }
        if (c == QLatin1Char('\\')) {
            if (i + 1 < n)
                out += s.at(i + 1);
            i += 2;
            continue;
        }
        if (s.mid(i, 5) == QLatin1String("AM/PM") || s.mid(i, 5) == QLatin1String("am/pm")) {
            const bool upper = c == QLatin1Char('A');
            out += h < 12 ? (upper ? QStringLiteral("AM") : QStringLiteral("am"))
                          : (upper ? QStringLiteral("PM") : QStringLiteral("pm"));
            i += 5;
            continue;
        }
        if (s.mid(i, 5).compare(QLatin1String("AM/PM"), Qt::CaseInsensitive) == 0) {
            out += h < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
            i += 5;
            continue;
        }
        if (s.mid(i, 3).compare(QLatin1String("A/P"), Qt::CaseInsensitive) == 0) {
            const bool upper = c == QLatin1Char('A');
            const QChar m = h < 12 ? QLatin1Char('a') : QLatin1Char('p');
            out += upper ? m.toUpper() : m;
            i += 3;
            continue;
        }
        if (s.mid(i, 4).compare(QLatin1String("AMPM"), Qt::CaseInsensitive) == 0) {
            out += h < 12 ? rs.am : rs.pm;
            i += 4;
            continue;
        }
        switch (lc.unicode()) {
        case 'd':
            if (run <= 2)
                out += runDigits(Day(serial), run);
            else if (run == 3)
                out += weekdayName(Weekday(serial), true);
            else if (run == 4)
                out += weekdayName(Weekday(serial), false);
            else if (run == 5)
                out += shortDateText(serial);
            else
                out += longDateText(serial);
            afterHour = false;
            break;
        case 'w':
            out += QString::number(run == 1 ? Weekday(serial) : weekOfYear(serial));
            if (run > 2)
                run = 2;
            afterHour = false;
            break;
        case 'm':
            if (run <= 2) {
                out += runDigits(afterHour ? Minute(serial) : Month(serial), run);
            } else if (run == 3) {
                out += monthName(Month(serial), true);
            } else {
                out += monthName(Month(serial), false);
            }
            afterHour = false;
            break;
        case 'q':
            out += QString::number((Month(serial) - 1) / 3 + 1);
            run = 1;
            afterHour = false;
            break;
        case 'y':
            if (run == 1 || run == 3) {
                const double jan1 = DateSerial(Year(serial), 1, 1);
                const long long dayOfYear = DateDiff(QStringLiteral("d"), jan1, serial) + 1;
                if (run == 3)
                    out += twoDigits(Year(serial) % 100);
                out += QString::number(dayOfYear);
            } else if (run == 2) {
                out += twoDigits(Year(serial) % 100);
            } else {
                out += QString::number(Year(serial));
            }
            afterHour = false;
            break;
        case 'h':
        case 'n':
        case 's':
            out += runDigits(lc == QLatin1Char('h')   ? hourShown
                             : lc == QLatin1Char('n') ? Minute(serial)
                                                      : Second(serial),
                             run);
            run = std::min(run, 2);
            afterHour = lc == QLatin1Char('h');
            break;
        case 't':
            if (run >= 5) {
                out += timeText(serial);
                run = 5;
            } else {
                out += s.mid(i, run);
            }
            afterHour = false;
            break;
        case 'c':
            out += CStrDate(serial);
            run = 1;
            afterHour = false;
            break;
        case '/':
            for (int k = 0; k < run; ++k)
                out += rs.dateSeparator;
            break;
        case ':':
            for (int k = 0; k < run; ++k)
                out += rs.timeSeparator;
            break;
        default:
            out += s.mid(i, run);
        }
        i += run;
    }
    return out;
}

QString namedDate(double serial, const QString& name)
{
    const QString n = name.toLower();
    if (n == QLatin1String("general date"))
        return CStrDate(serial);
    if (n == QLatin1String("long date"))
        return longDateText(serial);
    if (n == QLatin1String("medium date"))
        return formatDateSection(serial, QStringLiteral("dd-mmm-yy"));
    if (n == QLatin1String("short date"))
        return shortDateText(serial);
    if (n == QLatin1String("long time"))
        return timeText(serial);
    if (n == QLatin1String("medium time"))
        return formatDateSection(serial, QStringLiteral("hh:nn AMPM"));
    return formatDateSection(serial, QStringLiteral("hh:nn")); // short time
}

// Picks the section for the value and formats it.
QString formatWithSections(double value, int sig, const QString& pattern)
{
    const QStringList sections = splitSections(pattern);
    QString section = sections.at(0);
    bool minus = false;
    if (value < 0) {
        if (sections.size() >= 2 && !sections.at(1).isEmpty())
            section = sections.at(1);
        else
            minus = true;
    } else if (value == 0 && sections.size() >= 3 && !sections.at(2).isEmpty()) {
        section = sections.at(2);
    }
    if (sectionIsDate(section)) {
        if (!isValidDateSerial(value))
            err::raise(6);
        // A date section shows the date itself, whatever its sign.
        return formatDateSection(value, section);
    }
    const QString text = formatNumberSection(value, sig, section);
    return minus ? QLatin1Char('-') + text : text;
}

QString formatNumber(double value, int sig, const QString& pattern)
{
    if (pattern.isEmpty())
        return sig == 7 ? CStrSingle(static_cast<float>(value)) : CStr(value);
    const QString n = pattern.toLower();
    if (n == QLatin1String("general number"))
        return sig == 7 ? CStrSingle(static_cast<float>(value)) : CStr(value);
    if (n == QLatin1String("currency"))
        return currencyText(value);
    if (n == QLatin1String("yes/no"))
        return value != 0 ? QStringLiteral("Yes") : QStringLiteral("No");
    if (n == QLatin1String("true/false"))
        return value != 0 ? QStringLiteral("True") : QStringLiteral("False");
    if (n == QLatin1String("on/off"))
        return value != 0 ? QStringLiteral("On") : QStringLiteral("Off");
    if (isNamedDate(pattern)) {
        if (!isValidDateSerial(value))
            err::raise(6);
        return namedDate(value, pattern);
    }
    const QString named = namedNumberPattern(pattern);
    return formatWithSections(value, sig, named.isEmpty() ? pattern : named);
}

} // namespace

bool isDatePattern(const QString& pattern)
{
    if (isNamedDate(pattern))
        return true;
    return sectionIsDate(splitSections(pattern).at(0));
}

QString Format(double value, const QString& pattern) { return formatNumber(value, 15, pattern); }

QString FormatSingle(float value, const QString& pattern)
{
    return formatNumber(static_cast<double>(value), 7, pattern);
}

QString formatWhole(long long value, const QString& pattern)
{
    if (pattern.isEmpty())
        return QString::number(value);
    return formatNumber(static_cast<double>(value), 15, pattern);
}

QString FormatDate(double serial, const QString& pattern)
{
    if (!isValidDateSerial(serial))
        err::raise(6);
    if (pattern.isEmpty())
        return CStrDate(serial);
    if (isNamedDate(pattern))
        return namedDate(serial, pattern);
    const QString first = splitSections(pattern).at(0);
    if (sectionIsDate(first))
        return formatDateSection(serial, first);
    return formatNumber(serial, 15, pattern);
}

QString Format(const QString& text, const QString& pattern)
{
    double v = 0;
    if (tryParseNumber(text, v))
        return Format(v, pattern);
    if (tryParseDate(text, v))
        return FormatDate(v, pattern);
    return text;
}

} // namespace corv::rt
