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

// Where the parts of a number section lie and what its placeholders ask for.
struct NumberLayout {
    int pointAt = -1;
    int expAt = -1;
    int intEnd = 0;          // items before it belong to the integer part
    int fracEnd = 0;         // items from pointAt + 1 up to it belong to the decimals
    std::vector<int> intPos; // the integer digit placeholders
    int firstIntDigit = -1;
    int lastIntDigit = -1;
    int fracCount = 0;       // decimal placeholders
    int fracMin = 0;         // decimals always shown (up to the last "0")
    bool grouping = false;   // a comma between integer placeholders
    int scale = 0;           // commas after the last integer placeholder: each divides by 1000
    int percents = 0;        // each multiplies by 100
    bool interleaved = false; // literals between the integer placeholders
};

NumberLayout layoutOf(const std::vector<Item>& items)
{
    NumberLayout l;
    const int count = static_cast<int>(items.size());
    for (int i = 0; i < count; ++i) {
        if (items[i].kind == Item::Point && l.pointAt < 0)
            l.pointAt = i;
        if (items[i].kind == Item::Exp && l.expAt < 0)
            l.expAt = i;
    }
    l.intEnd = l.pointAt >= 0 ? l.pointAt : (l.expAt >= 0 ? l.expAt : count);
    l.fracEnd = l.expAt >= 0 ? l.expAt : count;
    auto isDigit = [&](int i) { return items[i].kind == Item::Zero || items[i].kind == Item::Hash; };

    for (int i = 0; i < l.intEnd; ++i)
        if (isDigit(i))
            l.intPos.push_back(i);
    if (l.pointAt >= 0)
        for (int i = l.pointAt + 1; i < l.fracEnd; ++i)
            if (isDigit(i)) {
                ++l.fracCount;
                if (items[i].kind == Item::Zero)
                    l.fracMin = l.fracCount;
            }

    // Commas of the integer part: grouping between digit placeholders, scaling after the last.
    l.lastIntDigit = l.intPos.empty() ? -1 : l.intPos.back();
    l.firstIntDigit = l.intPos.empty() ? -1 : l.intPos.front();
    for (int i = 0; i < l.intEnd; ++i) {
        if (items[i].kind != Item::Comma)
            continue;
        if (i > l.lastIntDigit && l.lastIntDigit >= 0)
            ++l.scale;
        else if (i > l.firstIntDigit && l.firstIntDigit >= 0)
            l.grouping = true;
    }
    for (const Item& it : items)
        if (it.kind == Item::Percent)
            ++l.percents;
    for (int i = l.firstIntDigit + 1; i < l.lastIntDigit && l.firstIntDigit >= 0; ++i)
        if (items[i].kind == Item::Lit)
            l.interleaved = true;
    return l;
}

// The digits a number section shows of |value|: integer digits, decimals and the exponent text.
struct NumberParts {
    std::string intPart;
    std::string fracPart;
    QString expText;
};

NumberParts numberParts(double value, int sig, const std::vector<Item>& items, const NumberLayout& l)
{
    double v = std::fabs(value);
    for (int p = 0; p < l.percents; ++p)
        v *= 100.0;
    for (int k = 0; k < l.scale; ++k)
        v /= 1000.0;

    QString digits;
    int exp10 = 0;
    decimalDigits(v, sig, digits, exp10);

    NumberParts parts;
    if (l.expAt >= 0) {
        const int nInt = std::max<int>(1, static_cast<int>(l.intPos.size()));
        int e = exp10;
        std::string d;
        if (v == 0) {
            d.assign(static_cast<size_t>(nInt + l.fracCount), '0');
            e = nInt - 1;
        } else {
            d = roundSignificant(digits, e, nInt + l.fracCount);
        }
        const int shown = e - (nInt - 1);
        parts.intPart = d.substr(0, static_cast<size_t>(nInt));
        parts.fracPart = d.substr(static_cast<size_t>(nInt));
        // Leading zeros of a mantissa with "#" placeholders only are not shown.
        const Item& ex = items[l.expAt];
        QString num = QString::number(std::abs(shown));
        if (num.size() < ex.expZeros)
            num = QString(ex.expZeros - num.size(), QLatin1Char('0')) + num;
        parts.expText = ex.text + (shown < 0 ? QStringLiteral("-") : ex.expPlus ? QStringLiteral("+") : QString())
            + num;
    } else {
        roundFixed(digits, exp10, l.fracCount, parts.intPart, parts.fracPart);
    }
    // Optional decimals ("#") drop their trailing zeros.
    while (static_cast<int>(parts.fracPart.size()) > l.fracMin && !parts.fracPart.empty()
           && parts.fracPart.back() == '0')
        parts.fracPart.pop_back();
    return parts;
}

// The integer digits as shown: padded to the "0" placeholders and grouped, unless literals
// between the placeholders place the digits one by one.
QString integerText(const std::vector<Item>& items, const NumberLayout& l, const std::string& intPart,
                    const RegionalSettings& rs)
{
    QString intText = QString::fromStdString(intPart);
    if (l.interleaved)
        return intText;
    int minInt = 0;
    for (size_t k = 0; k < l.intPos.size(); ++k)
        if (items[l.intPos[k]].kind == Item::Zero) {
            minInt = static_cast<int>(l.intPos.size() - k);
            break;
        }
    if (intText.size() < minInt)
        intText = QString(minInt - intText.size(), QLatin1Char('0')) + intText;
    if (l.grouping)
        intText = group(intText, rs.thousand);
    return intText;
}

// The integer digit for the placeholder at item i when literals stand between the placeholders;
// the first placeholder takes every digit beyond their count.
void appendInterleavedDigit(QString& out, const std::vector<Item>& items, const NumberLayout& l,
                            const QString& intText, int i)
{
    const int k = static_cast<int>(l.intPos.size());
    const int j = static_cast<int>(std::find(l.intPos.begin(), l.intPos.end(), i) - l.intPos.begin());
    const int idx = intText.size() - (k - j);
    if (j == 0 && idx > 0)
        out += intText.left(idx);
    if (idx >= 0)
        out += intText.at(idx);
    else if (items[i].kind == Item::Zero)
        out += QLatin1Char('0');
}

// Formats |value| with one number section; `sig` is 15 (Double) or 7 (Single).
QString formatNumberSection(double value, int sig, const QString& section)
{
    const RegionalSettings& rs = Regional::get();
    const std::vector<Item> items = parseNumberSection(section);
    const NumberLayout l = layoutOf(items);
    const NumberParts parts = numberParts(value, sig, items, l);
    // Without interleaving the whole integer text goes where the first placeholder stands.
    const QString intText = integerText(items, l, parts.intPart, rs);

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
            if (i > l.intEnd)
                out += QLatin1Char(','); // a comma among the decimals stands as written
            break;
        case Item::Point:
            out += rs.decimal;
            break;
        case Item::Exp:
            out += parts.expText;
            break;
        case Item::Zero:
        case Item::Hash:
            if (i < l.intEnd) {
                if (l.interleaved)
                    appendInterleavedDigit(out, items, l, intText, i);
                else if (i == l.firstIntDigit)
                    out += intText;
            } else if (i < l.fracEnd) {
                if (fracIndex < static_cast<int>(parts.fracPart.size()))
                    out += QChar::fromLatin1(parts.fracPart[static_cast<size_t>(fracIndex)]);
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

// An AM/PM marker anywhere in a date section makes the hours 12-hour ones.
bool hasTwelveHourMarker(const QString& s)
{
    for (int i = 0; i < s.size(); ++i) {
        if (s.mid(i, 5).compare(QLatin1String("AM/PM"), Qt::CaseInsensitive) == 0
            || s.mid(i, 3).compare(QLatin1String("A/P"), Qt::CaseInsensitive) == 0
            || s.mid(i, 4).compare(QLatin1String("AMPM"), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// A quoted text, an escaped character or an AM/PM marker at position i of a date section,
// appended to out; answers how many characters it takes (0 when none starts there).
int appendLiteralOrMarker(QString& out, const QString& s, int i, int hour, const RegionalSettings& rs)
{
    const int n = s.size();
    const QChar c = s.at(i);
    if (c == QLatin1Char('"')) {
        int j = s.indexOf(QLatin1Char('"'), i + 1);
        if (j < 0)
            j = n;
        out += s.mid(i + 1, j - i - 1);
        return j + 1 - i;
    }
    if (c == QLatin1Char('\\')) {
        if (i + 1 < n)
            out += s.at(i + 1);
        return 2;
    }
    if (s.mid(i, 5) == QLatin1String("AM/PM") || s.mid(i, 5) == QLatin1String("am/pm")) {
        const bool upper = c == QLatin1Char('A');
        out += hour < 12 ? (upper ? QStringLiteral("AM") : QStringLiteral("am"))
                         : (upper ? QStringLiteral("PM") : QStringLiteral("pm"));
        return 5;
    }
    if (s.mid(i, 5).compare(QLatin1String("AM/PM"), Qt::CaseInsensitive) == 0) {
        out += hour < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
        return 5;
    }
    if (s.mid(i, 3).compare(QLatin1String("A/P"), Qt::CaseInsensitive) == 0) {
        const bool upper = c == QLatin1Char('A');
        const QChar m = hour < 12 ? QLatin1Char('a') : QLatin1Char('p');
        out += upper ? m.toUpper() : m;
        return 3;
    }
    if (s.mid(i, 4).compare(QLatin1String("AMPM"), Qt::CaseInsensitive) == 0) {
        out += hour < 12 ? rs.am : rs.pm;
        return 4;
    }
    return 0;
}

// A run of one placeholder letter (or separator) at position i of a date section, appended to
// out; answers how many characters of the run it takes. `afterHour` tells "m" (minutes after an
// hour) from months and is updated for the next run.
int appendDateRun(QString& out, double serial, const QString& s, int i, int run, int hourShown,
                  bool& afterHour, const RegionalSettings& rs)
{
    const QChar lc = s.at(i).toLower();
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
    return run;
}

QString formatDateSection(double serial, const QString& s)
{
    const RegionalSettings& rs = Regional::get();
    const int h = Hour(serial);
    int h12 = h % 12;
    if (h12 == 0)
        h12 = 12;
    const int hourShown = hasTwelveHourMarker(s) ? h12 : h;

    QString out;
    bool afterHour = false; // the last date token was an hour: "m" means minutes
    const int n = s.size();
    int i = 0;
    while (i < n) {
        const int taken = appendLiteralOrMarker(out, s, i, h, rs);
        if (taken > 0) {
            i += taken;
            continue;
        }
        const QChar lc = s.at(i).toLower();
        int run = 1;
        while (i + run < n && s.at(i + run).toLower() == lc)
            ++run;
        i += appendDateRun(out, serial, s, i, run, hourShown, afterHour, rs);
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
