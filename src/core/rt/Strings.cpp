#include "core/rt/Strings.h"

#include "core/err/Error.h"
#include "core/platform/Ansi.h"

#include <algorithm>

namespace corv::rt {

namespace {

[[noreturn]] void badArgument() { err::raise(5); }

Qt::CaseSensitivity cs(Compare c)
{
    return c == Compare::Text ? Qt::CaseInsensitive : Qt::CaseSensitive;
}

} // namespace

QString Left(const QString& s, int length)
{
    if (length < 0)
        badArgument();
    return s.left(length);
}

QString Right(const QString& s, int length)
{
    if (length < 0)
        badArgument();
    return s.right(length);
}

QString Mid(const QString& s, int start, int length)
{
    if (start < 1 || length < -1)
        badArgument();
    if (start > s.size())
        return {};
    return length < 0 ? s.mid(start - 1) : s.mid(start - 1, length);
}

void MidAssign(QString& target, int start, const QString& replacement, int length)
{
    if (start < 1 || start > target.size() || length < -1)
        badArgument();
    qsizetype n = replacement.size();
    if (length >= 0)
        n = std::min<qsizetype>(n, length);
    n = std::min<qsizetype>(n, target.size() - (start - 1));
    for (qsizetype i = 0; i < n; ++i)
        target[start - 1 + i] = replacement.at(i);
}

int InStr(int start, const QString& s, const QString& find, Compare compare)
{
    if (start < 1)
        badArgument();
    if (s.isEmpty() || start > s.size())
        return 0;
    if (find.isEmpty())
        return start;
    const qsizetype at = s.indexOf(find, start - 1, cs(compare));
    return at < 0 ? 0 : static_cast<int>(at) + 1;
}

int InStrRev(const QString& s, const QString& find, int start, Compare compare)
{
    if (start == 0 || start < -1)
        badArgument();
    if (s.isEmpty())
        return 0;
    if (start == -1)
        start = static_cast<int>(s.size());
    if (start > s.size())
        return 0;
    if (find.isEmpty())
        return start;
    // The match must end at or before `start`.
    const qsizetype from = start - find.size();
    if (from < 0)
        return 0;
    const qsizetype at = s.lastIndexOf(find, from, cs(compare));
    return at < 0 ? 0 : static_cast<int>(at) + 1;
}

QString LTrim(const QString& s)
{
    qsizetype i = 0;
    while (i < s.size() && s.at(i) == QLatin1Char(' '))
        ++i;
    return s.mid(i);
}

QString RTrim(const QString& s)
{
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1) == QLatin1Char(' '))
        --n;
    return s.left(n);
}

QString Trim(const QString& s) { return LTrim(RTrim(s)); }

QString UCase(const QString& s) { return s.toUpper(); }
QString LCase(const QString& s) { return s.toLower(); }

QString Space(int count)
{
    if (count < 0)
        badArgument();
    return QString(count, QLatin1Char(' '));
}

QString StringOf(int count, QChar ch)
{
    if (count < 0)
        badArgument();
    return QString(count, ch);
}

QString StrReverse(const QString& s)
{
    QString r = s;
    std::reverse(r.begin(), r.end());
    return r;
}

int StrComp(const QString& a, const QString& b, Compare compare)
{
    const int c = QString::compare(a, b, cs(compare));
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

QString Replace(const QString& expression, const QString& find, const QString& replacement,
                int start, int count, Compare compare)
{
    if (start < 1 || count < -1)
        badArgument();
    if (start > expression.size())
        return {};
    QString rest = expression.mid(start - 1);
    if (find.isEmpty() || count == 0)
        return rest;
    QString out;
    qsizetype pos = 0;
    int done = 0;
    while (count < 0 || done < count) {
        const qsizetype at = rest.indexOf(find, pos, cs(compare));
        if (at < 0)
            break;
        out += QStringView(rest).mid(pos, at - pos);
        out += replacement;
        pos = at + find.size();
        ++done;
    }
    out += QStringView(rest).mid(pos);
    return out;
}

QStringList Split(const QString& expression, const QString& delimiter, int limit, Compare compare)
{
    if (limit < -1)
        badArgument();
    if (expression.isEmpty() || limit == 0)
        return {};
    if (delimiter.isEmpty() || limit == 1)
        return {expression};
    QStringList out;
    qsizetype pos = 0;
    while (limit < 0 || out.size() < limit - 1) {
        const qsizetype at = expression.indexOf(delimiter, pos, cs(compare));
        if (at < 0)
            break;
        out << expression.mid(pos, at - pos);
        pos = at + delimiter.size();
    }
    out << expression.mid(pos);
    return out;
}

QString Join(const QStringList& list, const QString& delimiter) { return list.join(delimiter); }

int Asc(const QString& s)
{
    if (s.isEmpty())
        badArgument();
    return static_cast<unsigned char>(ansi::encodeChar(s.at(0).unicode()));
}

int AscW(const QString& s)
{
    if (s.isEmpty())
        badArgument();
    return static_cast<int16_t>(s.at(0).unicode());
}

QString Chr(int code)
{
    if (code < 0 || code > 255)
        badArgument();
    return QString(QChar(ansi::decodeByte(static_cast<unsigned char>(code))));
}

QString ChrW(int code)
{
    if (code < -32768 || code > 65535)
        badArgument();
    return QString(QChar(static_cast<char16_t>(code & 0xFFFF)));
}

} // namespace corv::rt
