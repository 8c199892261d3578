#include "core/helpers/NameSuffix.h"

#include "core/err/ProcFrame.h"
#include "core/rt/Convert.h"

namespace corv::QORTEX1 {

namespace {

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Scans positions `from` down to `to` (1-based) over digits; the 1-based position of the first
// non-digit, or 0 when only digits were met.
int firstNonDigit(const QString& s, int from, int to)
{
    for (int p = from; p >= to; --p) {
        if (!isDigit(s.at(p - 1)))
            return p;
    }
    return 0;
}

// The text after the "#" at position p reads as a number.
bool numberAfter(const QString& s, int p, double& value)
{
    return rt::tryParseNumber(s.mid(p), value);
}

} // namespace

int32_t zzz_stripuniquenum(const QString& name)
{
    CORV_PROC("QORTEX1", "zzz_stripuniquenum");
    const int len = int(name.size());
    const int p = firstNonDigit(name, len - 1, 2);
    double value = 0;
    if (p > 0 && name.at(p - 1) == QLatin1Char('#') && p < len && numberAfter(name, p, value))
        return rt::CLng(value);
    return 1;
}

QString zzz_striprootname(const QString& name)
{
    CORV_PROC("QORTEX1", "zzz_striprootname");
    const int len = int(name.size());
    const int p = firstNonDigit(name, len, 2);
    double value = 0;
    if (p > 0 && name.at(p - 1) == QLatin1Char('#') && p < len && numberAfter(name, p, value))
        return name.left(p - 2);
    return name;
}

QString GetExtraText(const QString& text)
{
    CORV_PROC("QORTEX1", "GetExtraText");
    const int len = int(text.size());
    const int p = firstNonDigit(text, len, 1);
    if (p > 0 && text.at(p - 1) == QLatin1Char('#'))
        return p <= 2 ? text : text.right(len - p + 2);
    return QString();
}

QString SetExtraText(const QString& text, const QString& extratext)
{
    CORV_PROC("QORTEX1", "SetExtraText");
    const int p = firstNonDigit(text, int(text.size()), 1);
    if (p > 2 && text.at(p - 1) == QLatin1Char('#'))
        return text.left(p - 2) + extratext;
    return text + extratext;
}

QString GetTradingStrategyUniqueName(QString& name, const UniqueObjectNumberFn& uniqueObjectNumber)
{
    CORV_PROC("QORTEX1", "GetTradingStrategyUniqueName");
    if (name.isEmpty())
        name = QStringLiteral("Trading Strategy");
    const int32_t n = uniqueObjectNumber ? uniqueObjectNumber(kTradingStrategyObjectType, name) : 1;
    const QString root = zzz_striprootname(name);
    return n == 1 ? root : root + QStringLiteral(" #") + QString::number(n);
}

} // namespace corv::QORTEX1
