#include "core/rt/Regional.h"

#include "core/AppContext.h"
#include "core/platform/Profile.h"

#include <optional>

namespace corv::rt {

namespace {

struct RegionalState {
    bool loaded = false;
    RegionalSettings settings;
};

// A default no real value can have, to tell a missing key from an empty one.
const QString kMissing = QStringLiteral("\x01missing\x01");

std::optional<QString> readKey(const QString& key)
{
    const QString v = platform::Profile::GetPrivateProfileString(QStringLiteral("Intl"), key, kMissing,
                                                                 QStringLiteral("win.ini"));
    if (v == kMissing)
        return std::nullopt;
    return v;
}

// Leading whole number of a value, as the profile functions read numbers; nullopt when missing
// or not a number.
std::optional<int> readInt(const QString& key)
{
    const auto v = readKey(key);
    if (!v)
        return std::nullopt;
    int i = 0;
    bool neg = false;
    if (i < v->size() && (v->at(i) == QLatin1Char('-') || v->at(i) == QLatin1Char('+'))) {
        neg = v->at(i) == QLatin1Char('-');
        ++i;
    }
    if (i >= v->size() || !v->at(i).isDigit())
        return std::nullopt;
    long long n = 0;
    while (i < v->size() && v->at(i).isDigit() && n < 100000) {
        n = n * 10 + (v->at(i).unicode() - '0');
        ++i;
    }
    return static_cast<int>(neg ? -n : n);
}

// The characters of a pattern outside 'quoted' text, in order, until `stop` returns true;
// the character it stopped at (a null QChar when it never did).
template <class Stop>
QChar firstUnquoted(const QString& pattern, Stop stop)
{
    bool quoted = false;
    for (QChar c : pattern) {
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        else if (!quoted && stop(c))
            return c;
    }
    return {};
}

// First character between pattern letters, skipping quoted text ("M/d/yyyy" gives "/").
QString separatorOf(const QString& pattern)
{
    bool seenLetter = false;
    const QChar sep = firstUnquoted(pattern, [&](QChar c) {
        if (c.isLetter()) {
            seenLetter = true;
            return false;
        }
        return seenLetter && c != QLatin1Char(' ');
    });
    return sep.isNull() ? QString() : QString(sep);
}

// Day order of a short date pattern: 0 month first, 1 day first, 2 year first.
int orderOf(const QString& pattern)
{
    const QChar first = firstUnquoted(pattern, [](QChar c) {
        return c == QLatin1Char('M') || c == QLatin1Char('d') || c == QLatin1Char('y');
    });
    return first == QLatin1Char('d') ? 1 : first == QLatin1Char('y') ? 2 : 0;
}

RegionalSettings load()
{
    RegionalSettings rs;

    if (auto v = readKey(QStringLiteral("sDecimal")); v && !v->isEmpty())
        rs.decimal = *v;
    if (auto v = readKey(QStringLiteral("sThousand")))
        rs.thousand = *v;
    if (auto v = readKey(QStringLiteral("sList")); v && !v->isEmpty())
        rs.list = *v;
    if (auto v = readKey(QStringLiteral("sCurrency")))
        rs.currency = *v;
    if (auto v = readKey(QStringLiteral("s1159")))
        rs.am = *v;
    if (auto v = readKey(QStringLiteral("s2359")))
        rs.pm = *v;
    if (auto v = readKey(QStringLiteral("sLongDate")); v && !v->isEmpty())
        rs.longDate = *v;

    auto readIntInto = [](const char* key, int& field, int lo, int hi) {
        if (auto v = readInt(QString::fromLatin1(key)); v && *v >= lo && *v <= hi)
            field = *v;
    };
    readIntInto("iCurrDigits", rs.iCurrDigits, 0, 15);
    readIntInto("iCurrency", rs.iCurrency, 0, 3);
    readIntInto("iNegCurr", rs.iNegCurr, 0, 15);
    readIntInto("iDigits", rs.iDigits, 0, 15);
    readIntInto("iLzero", rs.iLzero, 0, 1);
    readIntInto("iNegNumber", rs.iNegNumber, 0, 4);
    readIntInto("iTLZero", rs.iTLZero, 0, 1);

    // Date: the short date pattern, else one built from the order and the separator.
    const auto sDate = readKey(QStringLiteral("sDate"));
    const auto iDate = readInt(QStringLiteral("iDate"));
    if (auto v = readKey(QStringLiteral("sShortDate")); v && !v->isEmpty()) {
        rs.shortDate = *v;
        rs.iDate = iDate && *iDate >= 0 && *iDate <= 2 ? *iDate : orderOf(*v);
        const QString sep = separatorOf(*v);
        rs.dateSeparator = sDate && !sDate->isEmpty() ? *sDate : sep.isEmpty() ? rs.dateSeparator : sep;
    } else if (iDate || sDate) {
        if (iDate && *iDate >= 0 && *iDate <= 2)
            rs.iDate = *iDate;
        if (sDate && !sDate->isEmpty())
            rs.dateSeparator = *sDate;
        const QString& s = rs.dateSeparator;
        rs.shortDate = rs.iDate == 1   ? QStringLiteral("d") + s + QStringLiteral("M") + s + QStringLiteral("yyyy")
            : rs.iDate == 2            ? QStringLiteral("yyyy") + s + QStringLiteral("M") + s + QStringLiteral("d")
                                       : QStringLiteral("M") + s + QStringLiteral("d") + s + QStringLiteral("yyyy");
    }

    // Time: the time pattern, else one built from the clock kind, leading zero and separator.
    const auto sTime = readKey(QStringLiteral("sTime"));
    const auto iTime = readInt(QStringLiteral("iTime"));
    if (auto v = readKey(QStringLiteral("sTimeFormat")); v && !v->isEmpty()) {
        rs.timeFormat = *v;
        rs.iTime = iTime && (*iTime == 0 || *iTime == 1) ? *iTime : (v->contains(QLatin1Char('H')) ? 1 : 0);
        const QString sep = separatorOf(*v);
        rs.timeSeparator = sTime && !sTime->isEmpty() ? *sTime : sep.isEmpty() ? rs.timeSeparator : sep;
    } else if (iTime || sTime || readInt(QStringLiteral("iTLZero"))) {
        if (iTime && (*iTime == 0 || *iTime == 1))
            rs.iTime = *iTime;
        if (sTime && !sTime->isEmpty())
            rs.timeSeparator = *sTime;
        QString h = rs.iTime == 1 ? QStringLiteral("H") : QStringLiteral("h");
        if (rs.iTLZero == 1)
            h += h;
        const QString& s = rs.timeSeparator;
        rs.timeFormat = h + s + QStringLiteral("mm") + s + QStringLiteral("ss");
        if (rs.iTime == 0)
            rs.timeFormat += QStringLiteral(" tt");
    }
    return rs;
}

} // namespace

const RegionalSettings& Regional::get()
{
    auto& st = AppContext::current().state<RegionalState>();
    if (!st.loaded) {
        st.settings = load();
        st.loaded = true;
    }
    return st.settings;
}

void Regional::reload()
{
    auto& st = AppContext::current().state<RegionalState>();
    st.settings = load();
    st.loaded = true;
}

void Regional::set(const RegionalSettings& settings)
{
    auto& st = AppContext::current().state<RegionalState>();
    st.settings = settings;
    st.loaded = true;
}

} // namespace corv::rt
