#include "data/TickerListFile.h"

#include "core/err/ProcFrame.h"
#include "core/platform/Ansi.h"
#include "core/rt/Strings.h"
#include "core/ui/MessageBox.h"

#include <QFile>
#include <QFileInfo>

namespace corv::TickerList {

QString dropOneQuoteEachEnd(QString s)
{
    if (s.size() > 1 && s.startsWith(QLatin1Char('"')))
        s.remove(0, 1);
    if (s.size() > 1 && s.endsWith(QLatin1Char('"')))
        s.chop(1);
    return s;
}

Line parseLine(const QString& raw)
{
    Line r;
    if (raw.isEmpty())
        return r;
    QString line = rt::Trim(raw);
    while (line.endsWith(QLatin1Char(',')))
        line = rt::Trim(line.left(line.size() - 1));
    const int comma = line.indexOf(QLatin1Char(','));
    if (comma >= 1) {
        r.Tick = rt::Trim(line.left(comma));
        r.desc = rt::Trim(line.mid(comma + 1));
        const int open = r.desc.indexOf(QLatin1Char('{'));
        const int close = open < 0 ? -1 : r.desc.indexOf(QLatin1Char('}'), open + 1);
        if (open >= 0 && close >= 0) {
            // The series' column names, separated by commas, then by bars.
            QString rest = r.desc.mid(open + 1, close - open - 1);
            if (!rest.isEmpty()) {
                while (rest.contains(QLatin1Char(','))) {
                    r.columnNames << rest.left(rest.indexOf(QLatin1Char(',')));
                    rest = rest.mid(rest.indexOf(QLatin1Char(',')) + 1);
                }
                while (rest.contains(QLatin1Char('|'))) {
                    r.columnNames << rest.left(rest.indexOf(QLatin1Char('|')));
                    rest = rest.mid(rest.indexOf(QLatin1Char('|')) + 1);
                }
                r.columnNames << rest;
            }
            r.desc = rt::Trim(r.desc.left(open));
            while (r.desc.endsWith(QLatin1Char(',')))
                r.desc = rt::Trim(r.desc.left(r.desc.size() - 1));
        }
        r.desc = dropOneQuoteEachEnd(r.desc);
    } else {
        r.Tick = line;
        r.desc = line;
    }
    r.Tick = dropOneQuoteEachEnd(r.Tick);
    r.blank = r.Tick.isEmpty();
    return r;
}

bool isCombination(const QString& Tick)
{
    return Tick.contains(QLatin1Char('{')) && Tick.contains(QLatin1Char('}'));
}

int inStr(int start, const QString& s, QChar c)
{
    if (start < 1)
        start = 1;
    const int i = s.indexOf(c, start - 1);
    return i < 0 ? 0 : i + 1;
}

QString midText(const QString& s, int start, int len)
{
    return s.mid(start - 1, len);
}

Combination parseCombination(const QString& Tick)
{
    Combination c;
    int end = 0;
    int start = inStr(1, Tick, QLatin1Char('{'));
    do {
        c.tickpiece[c.tickcnt] = end + 1 < start ? midText(Tick, end + 1, start - end - 1) : QString();
        end = inStr(start, Tick, QLatin1Char('}'));
        if (end == 0) {
            end = start - 1;
            break;
        }
        ++c.tickcnt;
        QStringList& alts = c.tickcol[c.tickcnt];
        QString group = midText(Tick, start + 1, end - start - 1);
        if (!group.isEmpty()) {
            if (!group.endsWith(QLatin1Char('|')))
                group += QLatin1Char('|');
            int p = inStr(1, group, QLatin1Char('|'));
            int q = 1;
            while (p > 1) {
                if (q < p)
                    alts << midText(group, q, p - q);
                q = p + 1;
                p = inStr(q, group, QLatin1Char('|'));
            }
        }
        if (alts.isEmpty())
            alts << QString();
        start = inStr(end, Tick, QLatin1Char('{'));
    } while (start > 0 && c.tickcnt < 10);
    c.tickpiece[c.tickcnt] = end < Tick.size() ? midText(Tick, end + 1) : QString();
    return c;
}

qint64 combinationCount(const Combination& c)
{
    qint64 n = 1;
    for (int g = 1; g <= c.tickcnt; ++g) {
        n *= qMax<qint64>(1, c.tickcol[g].size());
        if (n > kMaxCombinations)
            return kMaxCombinations + 1;
    }
    return n;
}

bool combinationWithinCap(const Combination& c, const QString& listFile, int lineNumber)
{
    if (combinationCount(c) <= kMaxCombinations)
        return true;
    ui::MsgBox(QStringLiteral("Line %1 of the ticker list %2 combines more than %3 tickers and is skipped.")
                   .arg(lineNumber)
                   .arg(QFileInfo(listFile).fileName())
                   .arg(kMaxCombinations),
               ui::vbOKOnly | ui::vbExclamation);
    return false;
}

void forEachCombination(const Combination& c,
                        const std::function<bool(const QString& tick2, const QString& key)>& visit)
{
    int tickpntr[11];
    for (int i = 1; i <= 10; ++i)
        tickpntr[i] = 1;
    for (;;) {
        QString tick2 = c.tickpiece[0];
        QString key = c.tickpiece[0];
        for (int g = 1; g <= c.tickcnt; ++g) {
            const QString& alt = c.tickcol[g].at(tickpntr[g] - 1);
            tick2 += alt + c.tickpiece[g];
            key += alt;
        }
        if (!visit(tick2, key))
            return;
        int g = 1;
        for (; g <= c.tickcnt; ++g) {
            if (++tickpntr[g] <= int(c.tickcol[g].size()))
                break;
            tickpntr[g] = 1;
        }
        if (g > c.tickcnt)
            return;
    }
}

bool readLines(const QString& path, QStringList& lines)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = f.readAll();
    lines.clear();
    qsizetype from = 0;
    while (from < bytes.size()) {
        qsizetype nl = bytes.indexOf('\n', from);
        const qsizetype stop = nl < 0 ? bytes.size() : nl;
        qsizetype len = stop - from;
        if (len > 0 && bytes.at(from + len - 1) == '\r')
            --len;
        lines << rt::ansi::decode(QByteArrayView(bytes.constData() + from, len));
        from = stop + 1;
    }
    return true;
}

} // namespace corv::TickerList

namespace corv::FileModule {

namespace {

struct ListLabel {
    const char* name;
    const char* label;
};

// The display labels of the data servers' market lists.
constexpr ListLabel kListLabels[] = {
    {"NYSE", " - New York Stock Exchange"},
    {"NASDAQ", " - NASDAQ Stock Market"},
    {"AMEX", " - American Stock Exchange"},
    {"AMEX ETFS", " - American Stock Exchange ETFs"},
    {"DOW30", " - Dow Jones Industrial Stocks"},
    {"S&P500", " - S&P 500 Index Stocks"},
    {"S&P100", " - S&P 100 Index Stocks"},
    {"NASDAQ100", " - Nasdaq 100 Index Stocks"},
    {"BREADTHALIZER", " - QuoteCom stock market breadth statistics"},
    {"NASDAQ BREADTHALIZER", " - QuoteCom NASDAQ market breadth statistics"},
    {"AMEX BREADTHALIZER", " - QuoteCom AMEX market breadth statistics"},
    {"NYSE BREADTHALIZER", " - QuoteCom NYSE market breadth statistics"},
    {"OPRA", " - Options Pricing Authority"},
    {"BB", " - NASDAQ BB"},
    {"INDEX", " - Indexes"},
    {"INDEX MRI", " - Indexes (Most Requested Indices)"},
    {"INDEX MRMS", " - Indexes (Most Requested Market Stats)"},
    {"ONECHICAGO", " - OneChicago Futures Exchange"},
    {"CBOT", " - Chicago Board of Trade"},
    {"CME", " - Chicago Mercantile Exchange"},
    {"CSC", " - Cocoa, Sugar & Coffee Exchange"},
    {"KCBT", " - Kansas City Board of Trade"},
    {"KBT", " - Kansas City Board of Trade"},
    {"MACE", " - Mid America Commodity Exchange"},
    {"COMEX", " - New York Commodities Exchange Center"},
    {"FINEX", " - Financial Instruments Exchange"},
    {"CEC", " - Commodities Exchange Center"},
    {"MGE", " - Minneapolis Grain Exchange"},
    {"NYMEX", " - New York Mercantile Exchange"},
    {"NYCE", " - New York Cotton Exchange"},
    {"NYBOT", " - New York Board of Trade"},
    {"DTB", " - EUREX / Deutche Terminborse"},
    {"ATA", " - Amsterdam Commodity Exchange"},
    {"IMM", " - International Money Market"},
    {"IPE", " - International Petroleum Exchange"},
    {"LIFFE", " - London International Financial Futures Exchange"},
    {"LCE", " - London Commodity Exchange"},
    {"MATIF", " - Marche A Terme Int'l de France"},
    {"SIMEX", " - Singapore International Monetary Exchange"},
    {"ASE", " - Alberta"},
    {"ME", " - Montreal Stock Exchange"},
    {"MIDAM", " - MidAm Commodity Exchange"},
    {"MID", " - MidAm Commodity Exchange"},
    {"TSE", " - Toronto Stock Exchange"},
    {"WCE", " - Winnipeg Commodity Exchange"},
    {"VSE", " - Vancouver Stock Exchange"},
    {"NYFE", " - New York Futures Exchange"},
    {"MOE", " - Montreal Options"},
    {"WGE", " - Winnipeg Grain Exchange"},
    {"CANOTC", " - Canadian OTC"},
    {"OTCF OTC", " - Foreign"},
    {"TOE", " - Toronto Options Exchange"},
    {"VOE", " - Vancouver Options Exchange"},
    {"MUTUAL", " - Mutual Fund"},
    {"MONEY", " - Money Market"},
    {"YSEBND", " - NYSE Bonds"},
    {"QC", " - QuoteCom"},
};

} // namespace

QString GetLSTLabel(const QString& name)
{
    CORV_PROC("FileModule", "GetLSTLabel");
    const QLatin1String continuous(" CONTINUOUS");
    QString base = name;
    int continuousCount = 0;
    while (base.endsWith(continuous)) {
        base.chop(continuous.size());
        ++continuousCount;
    }
    QString label;
    for (const ListLabel& l : kListLabels) {
        if (base == QLatin1String(l.name)) {
            label = QLatin1String(l.label);
            break;
        }
    }
    for (int i = 0; i < continuousCount; ++i)
        label += QStringLiteral(" (Continuous)");
    return label;
}

} // namespace corv::FileModule
