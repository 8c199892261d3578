#include "core/err/ErrorTitleStack.h"

#include "core/AppContext.h"

#include <algorithm>

namespace corv::ErrorMod {

namespace {

const QString kTitleStart = QStringLiteral("Corvtrader [");
const QString kTitleEnd = QStringLiteral("]");

// Strips leading and trailing spaces (only spaces, not other white space).
QString trimSpaces(const QString& s)
{
    qsizetype b = 0;
    qsizetype e = s.size();
    while (b < e && s.at(b) == QLatin1Char(' '))
        ++b;
    while (e > b && s.at(e - 1) == QLatin1Char(' '))
        --e;
    return s.mid(b, e - b);
}

} // namespace

Globals& globals()
{
    return AppContext::current().state<Globals>();
}

void ErrorTitlePush(const QString& text)
{
    Globals& g = globals();
    g.ErrorTitle = kTitleStart + text + kTitleEnd;
    if (g.ErrorTitleCount == g.ErrorTitleAllocated) {
        g.ErrorTitleAllocated += 100;
        g.ErrorTitleCollection.resize(static_cast<size_t>(g.ErrorTitleAllocated) + 1);
    }
    ++g.ErrorTitleCount;
    g.ErrorTitleCollection[static_cast<size_t>(g.ErrorTitleCount)] = g.ErrorTitle;
}

void ErrorTitlePop(const QString&)
{
    Globals& g = globals();
    if (g.ErrorTitleCount > 0)
        --g.ErrorTitleCount;
}

void ErrorTitleSet(const QString& text)
{
    Globals& g = globals();
    g.ErrorTitle = kTitleStart + trimSpaces(text) + kTitleEnd;
    if (g.ErrorTitleCount > 0)
        g.ErrorTitleCollection[static_cast<size_t>(g.ErrorTitleCount)] = g.ErrorTitle;
}

QStringList Stack2Lines(qint32 count, qint32 firstIndex, const QStringList& entries)
{
    QStringList lines;
    if (count >= 101)
        lines << QStringLiteral("(... %1 ...)").arg(count - 100);
    const qint32 from = std::max<qint32>(1, count - 100);
    for (qint32 i = from; i <= count; ++i) {
        const qint64 at = qint64(i) - firstIndex;
        lines << (at >= 0 && at < entries.size() ? trimSpaces(entries.at(at)) : QString());
    }
    return lines;
}

QStringList Stack2Lines()
{
    const Globals& g = globals();
    const qint32 from = std::max<qint32>(1, g.ErrorTitleCount - 100);
    QStringList entries;
    for (qint32 i = from; i <= g.ErrorTitleCount; ++i)
        entries << g.ErrorTitleCollection[static_cast<size_t>(i)];
    return Stack2Lines(g.ErrorTitleCount, from, entries);
}

QString Stack2Text()
{
    QString out;
    for (const QString& line : Stack2Lines())
        out += line + QStringLiteral("\r\n");
    return out;
}

} // namespace corv::ErrorMod
