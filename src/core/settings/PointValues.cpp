#include "core/settings/PointValues.h"

#include "core/err/Error.h"
#include "core/err/ErrorTitleStack.h"
#include "core/err/ProcFrame.h"
#include "core/helpers/Globals.h"
#include "core/platform/FileSys.h"
#include "core/platform/Folders.h"
#include "core/platform/Ansi.h"
#include "core/rt/Convert.h"

#include <QFile>
#include <QSaveFile>

namespace corv::QORTEX1 {

namespace {

const QString kMarker = QStringLiteral("(DATA SAVED");

QString pointValuesFile()
{
    return platform::Folders::AppPath() + QStringLiteral("/PointValues.csv");
}

// Both arrays grow by 50 elements when the count passes the allocated length.
void growFor(Globals& g, int32_t count)
{
    if (count > g.NumGlobalPointValuesAllocated)
        g.NumGlobalPointValuesAllocated += 50;
    // Both arrays always hold positions 0 .. allocated length.
    const size_t size = size_t(qMax(g.NumGlobalPointValuesAllocated, count)) + 1;
    if (g.GlobalPointValueTickers.size() < size)
        g.GlobalPointValueTickers.resize(size);
    if (g.GlobalPointValues.size() < size)
        g.GlobalPointValues.resize(size);
}

void parseLine(Globals& g, QString line)
{
    line = line.trimmed();
    while (line.endsWith(QLatin1Char(','))) {
        line.chop(1);
        while (line.endsWith(QLatin1Char(' ')) || line.endsWith(QLatin1Char('\t')))
            line.chop(1);
    }
    const qsizetype comma = line.indexOf(QLatin1Char(','));
    if (comma < 0)
        return;
    const QString ticker = line.left(comma).trimmed();
    const QString value = line.mid(comma + 1).trimmed();
    const int32_t n = g.NumGlobalPointValues + 1;
    growFor(g, n);
    g.NumGlobalPointValues = n;
    g.GlobalPointValueTickers[size_t(n)] = ticker;
    g.GlobalPointValues[size_t(n)] = 1;
    if (rt::IsNumeric(value))
        g.GlobalPointValues[size_t(n)] = rt::CSng(rt::CDbl(value));
}

} // namespace

QString pointValueTicker(const QString& symbol)
{
    const qsizetype at = symbol.toUpper().indexOf(kMarker);
    if (at < 0)
        return symbol;
    return symbol.left(qMax<qsizetype>(0, at - 1));
}

void GlobalPointValues_Load()
{
    CORV_PROC("QORTEX1", "GlobalPointValues_Load");
    err::TitleScope crumb(QStringLiteral("LdPntVal"));
    Globals& g = globals();
    const QString path = platform::FileSys::findCaseInsensitive(pointValuesFile());
    if (path.isEmpty() || !platform::FileSys::isFile(path))
        return;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        err::raise(75, QStringLiteral("Path/File access error: ") + path);
    const QByteArray bytes = f.readAll();
    g.NumGlobalPointValues = 0;
    qsizetype start = 0;
    const qsizetype n = bytes.size();
    while (start < n) {
        qsizetype end = start;
        while (end < n && bytes[end] != '\r' && bytes[end] != '\n')
            ++end;
        parseLine(g, rt::ansi::decode(QByteArrayView(bytes.constData() + start, end - start)));
        if (end < n && bytes[end] == '\r' && end + 1 < n && bytes[end + 1] == '\n')
            ++end;
        start = end + 1;
    }
}

void GlobalPointValues_Save()
{
    CORV_PROC("QORTEX1", "GlobalPointValues_Save");
    err::TitleScope crumb(QStringLiteral("SvPntVal"));
    const Globals& g = globals();
    QString path = platform::FileSys::findCaseInsensitive(pointValuesFile());
    if (path.isEmpty())
        path = pointValuesFile();
    QByteArray out;
    for (int32_t i = 1; i <= g.NumGlobalPointValues && size_t(i) < g.GlobalPointValues.size() &&
                        size_t(i) < g.GlobalPointValueTickers.size();
         ++i) {
        out += rt::ansi::encode(g.GlobalPointValueTickers[size_t(i)] + QLatin1Char(',') +
                                rt::CStrSingle(g.GlobalPointValues[size_t(i)]));
        out += "\r\n";
    }
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(out) != out.size() || !f.commit())
        err::raise(75, QStringLiteral("Path/File access error: ") + path);
}

void GlobalPointValues_Add(QString ticker, float PointValue, bool ReplaceExisting)
{
    CORV_PROC("QORTEX1", "GlobalPointValues_Add");
    if (PointValue == 1.0f)
        return;
    ticker = pointValueTicker(ticker);
    const QString upper = ticker.toUpper();
    Globals& g = globals();
    for (int32_t i = 1; i <= g.NumGlobalPointValues && size_t(i) < g.GlobalPointValueTickers.size(); ++i) {
        if (g.GlobalPointValueTickers[size_t(i)].toUpper() == upper) {
            if (ReplaceExisting)
                g.GlobalPointValues[size_t(i)] = PointValue;
            return;
        }
    }
    const int32_t n = g.NumGlobalPointValues + 1;
    growFor(g, n);
    g.NumGlobalPointValues = n;
    g.GlobalPointValueTickers[size_t(n)] = ticker;
    g.GlobalPointValues[size_t(n)] = PointValue;
}

float pointValueLookup(const QString& symbol, bool PointValueFlag)
{
    float value = 1;
    if (!PointValueFlag)
        return value;
    const QString upper = pointValueTicker(symbol.toUpper());
    const Globals& g = globals();
    for (int32_t i = 1; i <= g.NumGlobalPointValues && size_t(i) < g.GlobalPointValues.size() &&
                        size_t(i) < g.GlobalPointValueTickers.size();
         ++i) {
        if (g.GlobalPointValueTickers[size_t(i)].toUpper() == upper)
            value = g.GlobalPointValues[size_t(i)];
    }
    return value;
}

} // namespace corv::QORTEX1
