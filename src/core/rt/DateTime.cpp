#include "core/rt/DateTime.h"

#include "core/err/Error.h"
#include "core/rt/Clock.h"
#include "core/rt/Convert.h"
#include "core/rt/Regional.h"

#include <QRegularExpression>
#include <QStringList>

#include <cmath>
#include <optional>
#include <vector>

namespace corv::rt {

namespace {

const QDate& epoch()
{
    static const QDate e(1899, 12, 30);
    return e;
}

[[noreturn]] void badArgument() { err::raise(5); }

// A date split into its calendar day and the time of day in whole seconds (rounded).
struct Parts {
    QDate date;
    int secs = 0;
};

Parts decompose(double serial)
{
    if (!isValidDateSerial(serial))
        badArgument();
    const double day = std::trunc(serial);
    const double frac = std::fabs(serial - day);
    long long secs = std::llround(frac * 86400.0);
    Parts p;
    p.date = epoch().addDays(static_cast<qint64>(day));
    if (secs >= 86400) {
        p.date = p.date.addDays(1);
        secs -= 86400;
    }
    p.secs = static_cast<int>(secs);
    return p;
}

// Serial of a calendar day plus a time fraction in [0, 1).
double compose(const QDate& date, double timeFraction)
{
    const qint64 days = epoch().daysTo(date);
    return days >= 0 ? days + timeFraction : days - timeFraction;
}

double checkedSerial(double serial)
{
    if (!std::isfinite(serial) || !isValidDateSerial(serial))
        badArgument();
    return serial;
}

int expandYear(int year)
{
    if (year >= 0 && year <= 29)
        return year + 2000;
    if (year >= 30 && year <= 99)
        return year + 1900;
    return year;
}

QDate addMonthsClamped(const QDate& date, long long months)
{
    long long total = static_cast<long long>(date.year()) * 12 + (date.month() - 1) + months;
    const long long y = total >= 0 ? total / 12 : -((-total + 11) / 12);
    const int m = static_cast<int>(total - y * 12) + 1;
    if (y < 100 || y > 9999)
        badArgument();
    const QDate first(static_cast<int>(y), m, 1);
    const int d = std::min(date.day(), first.daysInMonth());
    return QDate(static_cast<int>(y), m, d);
}

long long dayNumber(const Parts& p) { return epoch().daysTo(p.date); }

// Weekday of a day number, 1 = Sunday (1899-12-30 was a Saturday).
int weekdayOfDay(long long dayNo)
{
    long long r = (dayNo + 6) % 7;
    if (r < 0)
        r += 7;
    return static_cast<int>(r) + 1;
}

long long floorDiv(long long a, long long b)
{
    long long q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

QString twoDigits(int v)
{
    return QString::number(v).rightJustified(2, QLatin1Char('0'));
}

// One pattern letter gives the number as it is, two at least two digits.
QString runDigits(int v, int count)
{
    return count == 1 ? QString::number(v) : twoDigits(v);
}

const char* const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                               "July",    "August",   "September", "October", "November", "December"};
const char* const kWeekdays[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                 "Thursday", "Friday", "Saturday"};

// Text of a Windows date or time pattern: 'quoted' text ('' for a quote) and characters other
// than letters as they stand, each run of one letter replaced by letter(c, run length).
template <class Letter>
QString expandPattern(const QString& pattern, Letter letter)
{
    QString out;
    int i = 0;
    const int n = pattern.size();
    while (i < n) {
        const QChar c = pattern.at(i);
        if (c == QLatin1Char('\'')) {
            int j = i + 1;
            while (j < n) {
                if (pattern.at(j) == QLatin1Char('\'')) {
                    if (j + 1 < n && pattern.at(j + 1) == QLatin1Char('\'')) {
                        out += QLatin1Char('\'');
                        j += 2;
                        continue;
                    }
                    break;
                }
                out += pattern.at(j);
                ++j;
            }
            i = j + 1;
            continue;
        }
        if (c.isLetter()) {
            int j = i;
            while (j < n && pattern.at(j) == c)
                ++j;
            out += letter(c, j - i);
            i = j;
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}

} // namespace

bool isValidDateSerial(double serial)
{
    return std::isfinite(serial) && serial >= kMinDateSerial && serial < 2958466.0;
}

double toLinear(double serial)
{
    if (serial >= 0)
        return serial;
    const double day = std::trunc(serial);
    const double t = day - serial;
    return day + t;
}

double fromLinear(double linear)
{
    if (linear >= 0)
        return linear;
    const double day = std::floor(linear);
    const double t = linear - day;
    return day - t;
}

double DateSerial(int year, int month, int day)
{
    const long long y = expandYear(year);
    long long total = y * 12 + (static_cast<long long>(month) - 1);
    const long long yy = floorDiv(total, 12);
    const int mm = static_cast<int>(total - yy * 12) + 1;
    if (yy < 99 || yy > 10000)
        badArgument();
    const QDate first(static_cast<int>(yy), mm, 1);
    const QDate d = first.addDays(static_cast<qint64>(day) - 1);
    if (!d.isValid() || d.year() < 100 || d.year() > 9999)
        badArgument();
    return compose(d, 0.0);
}

double TimeSerial(int hour, int minute, int second)
{
    const long long total = static_cast<long long>(hour) * 3600 + static_cast<long long>(minute) * 60
        + second;
    return checkedSerial(fromLinear(total / 86400.0));
}

int Year(double serial) { return decompose(serial).date.year(); }
int Month(double serial) { return decompose(serial).date.month(); }
int Day(double serial) { return decompose(serial).date.day(); }
int Hour(double serial) { return decompose(serial).secs / 3600; }
int Minute(double serial) { return decompose(serial).secs / 60 % 60; }
int Second(double serial) { return decompose(serial).secs % 60; }

int Weekday(double serial, int firstDayOfWeek)
{
    if (firstDayOfWeek < 0 || firstDayOfWeek > 7)
        badArgument();
    if (firstDayOfWeek == 0)
        firstDayOfWeek = 1;
    const int w = weekdayOfDay(dayNumber(decompose(serial)));
    return (w - firstDayOfWeek + 7) % 7 + 1;
}

double DatePart(double serial)
{
    checkedSerial(serial);
    return std::trunc(serial);
}

double TimePart(double serial)
{
    checkedSerial(serial);
    return std::fabs(serial - std::trunc(serial));
}

double fromQDate(const QDate& date)
{
    if (!date.isValid() || date.year() < 100 || date.year() > 9999)
        badArgument();
    return compose(date, 0.0);
}

double fromQTime(const QTime& time)
{
    if (!time.isValid())
        badArgument();
    return time.msecsSinceStartOfDay() / 1000.0 / 86400.0;
}

double fromQDateTime(const QDateTime& dateTime)
{
    if (!dateTime.isValid())
        badArgument();
    const QDate d = dateTime.date();
    if (d.year() < 100 || d.year() > 9999)
        badArgument();
    return compose(d, fromQTime(dateTime.time()));
}

QDate toQDate(double serial) { return decompose(serial).date; }

QTime toQTime(double serial) { return QTime(0, 0).addSecs(decompose(serial).secs); }

QDateTime toQDateTime(double serial)
{
    const Parts p = decompose(serial);
    return QDateTime(p.date, QTime(0, 0).addSecs(p.secs));
}

double DateAdd(const QString& interval, double number, double serial)
{
    checkedSerial(serial);
    if (!std::isfinite(number))
        badArgument();
    const QString iv = interval.toLower();
    const double day = std::trunc(serial);
    const double timeFrac = std::fabs(serial - day);
    const QDate date = epoch().addDays(static_cast<qint64>(day));
    const double n = std::trunc(number);
    if (std::fabs(n) > 1e9)
        badArgument();
    const auto whole = static_cast<long long>(n);
    double result = 0;
    if (iv == QLatin1String("yyyy"))
        result = compose(addMonthsClamped(date, whole * 12), timeFrac);
    else if (iv == QLatin1String("q"))
        result = compose(addMonthsClamped(date, whole * 3), timeFrac);
    else if (iv == QLatin1String("m"))
        result = compose(addMonthsClamped(date, whole), timeFrac);
    else if (iv == QLatin1String("y") || iv == QLatin1String("d") || iv == QLatin1String("w"))
        result = compose(date.addDays(whole), timeFrac);
    else if (iv == QLatin1String("ww"))
        result = compose(date.addDays(whole * 7), timeFrac);
    else if (iv == QLatin1String("h") || iv == QLatin1String("n") || iv == QLatin1String("s")) {
        const double unit = iv == QLatin1String("h") ? 3600.0 : iv == QLatin1String("n") ? 60.0 : 1.0;
        // Whole seconds from the epoch, so that the steps stay exact.
        const Parts p = decompose(serial);
        const long long secs = dayNumber(p) * 86400LL + p.secs + static_cast<long long>(n * unit);
        const long long d = floorDiv(secs, 86400);
        const long long s = secs - d * 86400;
        result = compose(epoch().addDays(d), s / 86400.0);
    } else {
        badArgument();
    }
    return checkedSerial(result);
}

long long DateDiff(const QString& interval, double date1, double date2, int firstDayOfWeek)
{
    const QString iv = interval.toLower();
    const Parts a = decompose(date1);
    const Parts b = decompose(date2);
    const long long da = dayNumber(a);
    const long long db = dayNumber(b);
    if (iv == QLatin1String("yyyy"))
        return b.date.year() - a.date.year();
    if (iv == QLatin1String("q"))
        return (b.date.year() * 4LL + (b.date.month() - 1) / 3)
            - (a.date.year() * 4LL + (a.date.month() - 1) / 3);
    if (iv == QLatin1String("m"))
        return (b.date.year() * 12LL + b.date.month()) - (a.date.year() * 12LL + a.date.month());
    if (iv == QLatin1String("y") || iv == QLatin1String("d"))
        return db - da;
    if (iv == QLatin1String("w"))
        return (db - da) / 7;
    if (iv == QLatin1String("ww")) {
        if (firstDayOfWeek < 0 || firstDayOfWeek > 7)
            badArgument();
        const int f = firstDayOfWeek == 0 ? 1 : firstDayOfWeek;
        auto weekStart = [f](long long dayNo) {
            return dayNo - (weekdayOfDay(dayNo) - f + 7) % 7;
        };
        return (weekStart(db) - weekStart(da)) / 7;
    }
    const long long sa = da * 86400LL + a.secs;
    const long long sb = db * 86400LL + b.secs;
    if (iv == QLatin1String("h"))
        return floorDiv(sb, 3600) - floorDiv(sa, 3600);
    if (iv == QLatin1String("n"))
        return floorDiv(sb, 60) - floorDiv(sa, 60);
    if (iv == QLatin1String("s"))
        return sb - sa;
    badArgument();
}

QString monthName(int month, bool abbreviate)
{
    if (month < 1 || month > 12)
        badArgument();
    const QString name = QString::fromLatin1(kMonths[month - 1]);
    return abbreviate ? name.left(3) : name;
}

QString weekdayName(int weekday, bool abbreviate)
{
    if (weekday < 1 || weekday > 7)
        badArgument();
    const QString name = QString::fromLatin1(kWeekdays[weekday - 1]);
    return abbreviate ? name.left(3) : name;
}

QString formatWindowsDate(double serial, const QString& pattern)
{
    const Parts p = decompose(serial);
    const QDate& d = p.date;
    return expandPattern(pattern, [&](QChar c, int count) -> QString {
        switch (c.unicode()) {
        case 'd':
            if (count <= 2)
                return runDigits(d.day(), count);
            return weekdayName(weekdayOfDay(dayNumber(p)), count == 3);
        case 'M':
            if (count <= 2)
                return runDigits(d.month(), count);
            return monthName(d.month(), count == 3);
        case 'y':
            return count <= 2 ? runDigits(d.year() % 100, count) : QString::number(d.year());
        case 'g':
            return {}; // era: none in these calendars
        default:
            return QString(count, c);
        }
    });
}

QString formatWindowsTime(double serial, const QString& pattern)
{
    const Parts p = decompose(serial);
    const int h = p.secs / 3600;
    const int m = p.secs / 60 % 60;
    const int s = p.secs % 60;
    const RegionalSettings& rs = Regional::get();
    const QString ampm = h < 12 ? rs.am : rs.pm;
    int h12 = h % 12;
    if (h12 == 0)
        h12 = 12;
    const QString out = expandPattern(pattern, [&](QChar c, int count) -> QString {
        switch (c.unicode()) {
        case 'h': return runDigits(h12, count);
        case 'H': return runDigits(h, count);
        case 'm': return runDigits(m, count);
        case 's': return runDigits(s, count);
        case 't': return count == 1 ? ampm.left(1) : ampm;
        default: return QString(count, c);
        }
    });
    // An empty AM/PM text leaves no dangling blank.
    return ampm.isEmpty() ? out.trimmed() : out;
}

QString shortDateText(double serial) { return formatWindowsDate(serial, Regional::get().shortDate); }

QString longDateText(double serial) { return formatWindowsDate(serial, Regional::get().longDate); }

QString timeText(double serial) { return formatWindowsTime(serial, Regional::get().timeFormat); }

QString CStrDate(double serial)
{
    if (!isValidDateSerial(serial))
        err::raise(6);
    const Parts p = decompose(serial);
    const bool hasDate = p.date != epoch();
    const bool hasTime = p.secs != 0;
    if (!hasDate)
        return timeText(serial);
    if (!hasTime)
        return shortDateText(serial);
    return shortDateText(serial) + QLatin1Char(' ') + timeText(serial);
}

double CDate(double serial)
{
    if (!isValidDateSerial(serial))
        err::raise(6);
    return serial;
}

// ---- parsing ---------------------------------------------------------------------------------

namespace {

struct Token {
    enum Kind { Number, Word } kind;
    QString text;
    int value = 0;
};

int monthFromWord(const QString& w)
{
    const QString lw = w.toLower();
    for (int m = 1; m <= 12; ++m) {
        const QString full = QString::fromLatin1(kMonths[m - 1]).toLower();
        if (lw == full || (lw.size() >= 3 && full.startsWith(lw)))
            return m;
    }
    return 0;
}

bool isWeekdayWord(const QString& w)
{
    const QString lw = w.toLower();
    for (const char* name : kWeekdays) {
        const QString full = QString::fromLatin1(name).toLower();
        if (lw == full || (lw.size() >= 3 && full.startsWith(lw)))
            return true;
    }
    return false;
}

bool validDate(int y, int m, int d, QDate& out)
{
    if (m < 1 || m > 12 || d < 1 || d > 31 || y < 0 || y > 9999)
        return false;
    const QDate date(y, m, d);
    if (y < 100 || !date.isValid())
        return false;
    out = date;
    return true;
}

// Year token: one or two digits take the two-digit window, more digits stand as written.
int yearOf(const Token& t) { return t.text.size() <= 2 ? expandYear(t.value) : t.value; }

// Time part: h[:mm[:ss]] with optional AM/PM, or h AM/PM. Removes it from `text`.
bool extractTime(QString& text, double& time, bool& found)
{
    const RegionalSettings& rs = Regional::get();
    QString seps = QStringLiteral(":");
    if (!rs.timeSeparator.isEmpty() && rs.timeSeparator != QLatin1String(":"))
        seps += QRegularExpression::escape(rs.timeSeparator);
    QString ampmAlt = QStringLiteral("AM|PM|A|P");
    for (const QString& s : {rs.am, rs.pm})
        if (!s.isEmpty())
            ampmAlt = QRegularExpression::escape(s) + QLatin1Char('|') + ampmAlt;
    const QString sepClass = QStringLiteral("(?:") + QStringLiteral(":")
        + (seps.size() > 1 ? QLatin1Char('|') + seps.mid(1) : QString()) + QLatin1Char(')');
    const QRegularExpression withColon(
        QStringLiteral("(?:^|(?<=[\\s,]))(\\d{1,2})\\s*") + sepClass + QStringLiteral("\\s*(\\d{1,2})(?:\\s*")
            + sepClass + QStringLiteral("\\s*(\\d{1,2}))?(?:\\s*(") + ampmAlt
            + QStringLiteral("))?(?=$|[\\s,])"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpression hourOnly(QStringLiteral("(?:^|(?<=[\\s,]))(\\d{1,2})\\s*(") + ampmAlt
                                          + QStringLiteral(")(?=$|[\\s,])"),
                                      QRegularExpression::CaseInsensitiveOption);
    QRegularExpressionMatch m = withColon.match(text);
    bool colon = m.hasMatch();
    if (!colon)
        m = hourOnly.match(text);
    found = m.hasMatch();
    if (!found)
        return true;
    int h = m.captured(1).toInt();
    int mi = colon ? m.captured(2).toInt() : 0;
    int s = colon && m.capturedLength(3) > 0 ? m.captured(3).toInt() : 0;
    const QString ap = (colon ? m.captured(4) : m.captured(2)).toUpper();
    if (!ap.isEmpty()) {
        const bool pm = ap == rs.pm.toUpper() ? true
            : ap == rs.am.toUpper()           ? false
                                              : ap.startsWith(QLatin1Char('P'));
        if (h < 1 || h > 12)
            return false;
        if (h == 12)
            h = 0;
        if (pm)
            h += 12;
    }
    if (h > 23 || mi > 59 || s > 59)
        return false;
    time = (h * 3600 + mi * 60 + s) / 86400.0;
    text.remove(m.capturedStart(0), m.capturedLength(0));
    return true;
}

// A number of a date text: its value and how many digits it was written with.
struct DateNumber {
    int value;
    qsizetype digits;
};

int yearOf(const DateNumber& t) { return t.digits <= 2 ? expandYear(t.value) : t.value; }

// Three numbers: a year first when the first one cannot be a day or month, else in the order of
// the regional settings, falling back to the other orders that make a valid date.
bool dateOfThree(const DateNumber& a, const DateNumber& b, const DateNumber& c, int order, QDate& out)
{
    if (a.digits >= 3 || a.value > 31)
        return validDate(yearOf(a), b.value, c.value, out);
    auto mdy = [&] { return validDate(yearOf(c), a.value, b.value, out); };
    auto dmy = [&] { return validDate(yearOf(c), b.value, a.value, out); };
    auto ymd = [&] { return validDate(yearOf(a), b.value, c.value, out); };
    if (order == 1)
        return dmy() || mdy() || ymd();
    if (order == 2)
        return ymd() || mdy() || dmy();
    return mdy() || dmy() || ymd();
}

bool parseDatePart(const QString& text, QDate& out, bool& found)
{
    const RegionalSettings& rs = Regional::get();
    std::vector<Token> tokens;
    int i = 0;
    const int n = text.size();
    QString lastSep;
    int separators = 0;
    while (i < n) {
        const QChar c = text.at(i);
        if (c.isDigit()) {
            int j = i;
            while (j < n && text.at(j).isDigit())
                ++j;
            Token t{Token::Number, text.mid(i, j - i)};
            if (t.text.size() > 4)
                return false;
            t.value = t.text.toInt();
            tokens.push_back(t);
            i = j;
        } else if (c.isLetter()) {
            int j = i;
            while (j < n && text.at(j).isLetter())
                ++j;
            Token t{Token::Word, text.mid(i, j - i)};
            if (j < n && text.at(j) == QLatin1Char('.'))
                ++j; // "Jan." abbreviations
            if (isWeekdayWord(t.text)) {
                i = j;
                continue;
            }
            t.value = monthFromWord(t.text);
            if (t.value == 0)
                return false;
            tokens.push_back(t);
            i = j;
        } else if (c.isSpace() || c == QLatin1Char('/') || c == QLatin1Char('-')
                   || c == QLatin1Char('.') || c == QLatin1Char(',')
                   || (!rs.dateSeparator.isEmpty() && text.mid(i, rs.dateSeparator.size()) == rs.dateSeparator)) {
            ++separators;
            i += c.isSpace() || rs.dateSeparator.isEmpty() || text.mid(i, rs.dateSeparator.size()) != rs.dateSeparator
                ? 1
                : static_cast<int>(rs.dateSeparator.size());
        } else {
            return false;
        }
    }
    (void)separators;
    found = !tokens.empty();
    if (!found)
        return true;

    std::vector<Token> nums;
    int monthWord = 0;
    for (const Token& t : tokens) {
        if (t.kind == Token::Word) {
            if (monthWord)
                return false;
            monthWord = t.value;
        } else {
            nums.push_back(t);
        }
    }
    const int currentYear = Year(Date());

    if (monthWord) {
        if (nums.empty() || nums.size() > 2)
            return false;
        if (nums.size() == 1) {
            const Token& a = nums[0];
            if (a.text.size() >= 3 || a.value > 31)
                return validDate(yearOf(a), monthWord, 1, out);
            return validDate(currentYear, monthWord, a.value, out);
        }
        const Token& a = nums[0];
        const Token& b = nums[1];
        if (a.text.size() >= 3 || a.value > 31)
            return validDate(yearOf(a), monthWord, b.value, out);
        return validDate(yearOf(b), monthWord, a.value, out);
    }

    const int order = rs.iDate; // 0 MDY, 1 DMY, 2 YMD
    if (nums.size() == 3)
        return dateOfThree({nums[0].value, nums[0].text.size()}, {nums[1].value, nums[1].text.size()},
                           {nums[2].value, nums[2].text.size()}, order, out);
    if (nums.size() == 2) {
        const Token& a = nums[0];
        const Token& b = nums[1];
        // Month and year ("3/2000", "2000/3").
        if (b.text.size() >= 3 || b.value > 31)
            return validDate(yearOf(b), a.value, 1, out);
        if (a.text.size() >= 3 || a.value > 31)
            return validDate(yearOf(a), b.value, 1, out);
        if (order == 1)
            return validDate(currentYear, b.value, a.value, out)
                || validDate(currentYear, a.value, b.value, out);
        return validDate(currentYear, a.value, b.value, out)
            || validDate(currentYear, b.value, a.value, out);
    }
    return false;
}

} // namespace

bool tryParseDate(const QString& text, double& out)
{
    QString rest = text.trimmed();
    if (rest.isEmpty())
        return false;
    double time = 0;
    bool haveTime = false;
    if (!extractTime(rest, time, haveTime))
        return false;
    QDate date;
    bool haveDate = false;
    if (!parseDatePart(rest, date, haveDate))
        return false;
    if (!haveDate && !haveTime)
        return false;
    // A lone number is no date ("5", "2000").
    if (!haveTime && rest.trimmed().size() > 0) {
        bool plainNumber = false;
        rest.trimmed().toInt(&plainNumber);
        if (plainNumber)
            return false;
    }
    out = haveDate ? compose(date, time) : time;
    return true;
}

bool IsDate(const QString& text)
{
    double v = 0;
    return tryParseDate(text, v);
}

double CDate(const QString& text)
{
    double v = 0;
    if (!tryParseDate(text, v))
        err::raise(13);
    return v;
}

// ---- quick reading of the plainest forms -------------------------------------------------------

namespace {

bool isDateSeparatorChar(QChar c)
{
    return c == QLatin1Char('/') || c == QLatin1Char('-') || c == QLatin1Char('.');
}

// Splits text into runs of ASCII digits separated by single characters accepted by `isSep`;
// false when any other character, an empty run or more than `maxRuns` runs occur.
template <class IsSep>
bool digitRuns(QStringView text, IsSep isSep, int maxRuns, DateNumber* runs, int& count)
{
    count = 0;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        qsizetype j = i;
        int value = 0;
        while (j < n && text[j] >= QLatin1Char('0') && text[j] <= QLatin1Char('9')) {
            if (j - i < 9)
                value = value * 10 + (text[j].unicode() - '0');
            ++j;
        }
        if (j == i || count == maxRuns)
            return false;
        runs[count].value = value;
        runs[count].digits = j - i;
        ++count;
        if (j == n)
            return true;
        if (!isSep(text[j]) || j + 1 == n)
            return false;
        i = j + 1;
    }
    return count > 0;
}

} // namespace

int tryParseDateQuick(QStringView text, double& out) { return tryParseDateQuick(text, out, Regional::get()); }

int tryParseDateQuick(QStringView text, double& out, const RegionalSettings& rs)
{
    const qsizetype n = text.size();
    if (n == 0 || n > 12)
        return -1;
    DateNumber runs[3];
    int count = 0;
    const bool hasColon = text.contains(QLatin1Char(':'));
    if (hasColon) {
        // h:mm or h:mm:ss with one- or two-digit parts and nothing else.
        if (!digitRuns(text, [](QChar c) { return c == QLatin1Char(':'); }, 3, runs, count) || count < 2)
            return -1;
        for (int k = 0; k < count; ++k)
            if (runs[k].digits > 2)
                return -1;
        const int h = runs[0].value, mi = runs[1].value, s = count == 3 ? runs[2].value : 0;
        if (h > 23 || mi > 59 || s > 59)
            return 0;
        out = (h * 3600 + mi * 60 + s) / 86400.0;
        return 1;
    }
    // All-digit dates of three numbers. A regional time separator among the date separators
    // would make the general reading look for a time: leave such settings to it.
    for (QChar c : rs.timeSeparator)
        if (isDateSeparatorChar(c) || c.isDigit())
            return -1;
    if (!digitRuns(text, isDateSeparatorChar, 3, runs, count))
        return -1;
    for (int k = 0; k < count; ++k)
        if (runs[k].digits > 4)
            return 0; // the general reading refuses numbers of more than four digits
    if (count != 3)
        return count == 1 ? 0 : -1;
    QDate date;
    if (!dateOfThree(runs[0], runs[1], runs[2], rs.iDate, date))
        return 0;
    out = compose(date, 0);
    return 1;
}

bool tryParseDateFast(const QString& text, double& out)
{
    const int quick = tryParseDateQuick(text, out);
    if (quick >= 0)
        return quick == 1;
    return tryParseDate(text, out);
}

} // namespace corv::rt
