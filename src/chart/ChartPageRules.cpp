#include "chart/ChartPageRules.h"

#include "core/rt/Variant.h"

namespace corv::chartpages {

int insertionIndex(const QStringList& entries, const QString& text)
{
    if (entries.isEmpty())
        return 0;
    if (QString::compare(text, entries.front(), Qt::CaseSensitive) <= 0)
        return 0;
    for (int i = int(entries.size()) - 1; i >= 0; --i)
        if (QString::compare(entries[i], text, Qt::CaseSensitive) < 0)
            return i + 1;
    return 0;
}

BoxEntries buildBox(const QStringList& pageTexts)
{
    BoxEntries box;
    for (int p = 0; p < pageTexts.size(); ++p) {
        const int at = insertionIndex(box.texts, pageTexts[p]);
        box.texts.insert(at, pageTexts[p]);
        box.pages.insert(box.pages.begin() + at, int16_t(p + 1));
    }
    return box;
}

std::vector<int16_t> pageEntries(const BoxEntries& box, int pageCount)
{
    std::vector<int16_t> out(size_t(pageCount) + 1, 0);
    for (size_t e = 0; e < box.pages.size(); ++e) {
        const int page = box.pages[e];
        if (page >= 1 && page <= pageCount)
            out[size_t(page)] = int16_t(e);
    }
    return out;
}

int pageOfSymbol(const QStringList& pageSymbols, const QString& symbol)
{
    for (int i = 0; i < pageSymbols.size(); ++i)
        if (pageSymbols[i] == symbol)
            return i + 1;
    return 0;
}

int pageOfTicker(const QStringList& pageSymbols, const QString& ticker)
{
    const QString wanted = ticker.toUpper();
    for (int i = 0; i < pageSymbols.size(); ++i)
        if (pageSymbols[i].toUpper() == wanted)
            return i + 1;
    return 0;
}

QString tickerNotFoundText(const QString& graphFileName, const QString& ticker)
{
    return QStringLiteral("The chart '") + graphFileName +
           QStringLiteral("' does not contain a chart page based upon the instrument whose ticker symbol is '") +
           ticker + QStringLiteral("'.");
}

bool afterHoursShown(bool quoteComFile, double frequency)
{
    return quoteComFile && frequency <= 14;
}

bool visitRecentPage(rt::Collection& recent, int16_t page)
{
    for (int32_t i = 1; i <= recent.count(); ++i) {
        if (recent.item(i).toInteger() == page) {
            recent.remove(i);
            break;
        }
    }
    if (recent.isEmpty())
        recent.add(rt::Variant::fromInteger(page));
    else
        recent.add(rt::Variant::fromInteger(page), {}, rt::KeyedPos(1));
    return recent.count() > kRecentPages;
}

void dropOldestRecentPage(rt::Collection& recent)
{
    if (recent.count() > kRecentPages)
        recent.remove(kRecentPages + 1);
}

bool mayReleaseLeftPage(bool activeOrdersEmpty, bool portfolioFlag, int alertCount, bool loadAllChartPages,
                        int realTimeServer)
{
    return switchRecalculates(activeOrdersEmpty, portfolioFlag, alertCount, loadAllChartPages) &&
           realTimeServer != 2 && realTimeServer != 7;
}

bool switchRecalculates(bool activeOrdersEmpty, bool portfolioFlag, int alertCount, bool loadAllChartPages)
{
    return activeOrdersEmpty && !portfolioFlag && alertCount == 0 && !loadAllChartPages;
}

QString symbolNotFoundText(const QString& text)
{
    return QStringLiteral("Ticker symbol '") + text + QStringLiteral("' not found in current group of instruments");
}

QString nameNotFoundText(const QString& text)
{
    return QStringLiteral("'") + text + QStringLiteral("' not found in current group of instruments");
}

} // namespace corv::chartpages
