#include "data/CorrectionIndex.h"

#include "core/AppContext.h"
#include "core/helpers/Frequency.h"
#include "core/platform/Ansi.h"
#include "core/platform/FileSys.h"
#include "core/platform/Folders.h"
#include "core/rt/Convert.h"

#include <QFile>

#include <array>
#include <utility>

namespace corv::Corrections {

Globals& globals() { return AppContext::current().state<Globals>(); }

QString CorrectSymbol(const QString& symbol)
{
    QString s = symbol;
    s.replace(QLatin1Char(' '), QLatin1Char('_'));
    s.replace(QLatin1Char('*'), QLatin1Char('!'));
    s.replace(QLatin1Char('.'), QLatin1Char('@'));
    s.replace(QLatin1Char('/'), QLatin1Char('%'));
    s.replace(QLatin1Char(':'), QLatin1Char('~'));
    return s;
}

QString IndexPath(const QString& symbol)
{
    return platform::Folders::AppPath() + QStringLiteral("/Correct/") + CorrectSymbol(symbol) + QStringLiteral(".MAP");
}

QString CorrectionFileName(const QString& correctSymbol, int32_t k)
{
    if (k < 1 || k > 999)
        return {};
    const QString n = QString::number(k);
    if (k < 10)
        return correctSymbol + QStringLiteral(".00") + n;
    if (k < 100)
        return correctSymbol + QStringLiteral(".0") + n;
    return correctSymbol + QLatin1Char('.') + n;
}

QString ServerMarker(int32_t fileType)
{
    switch (fileType) {
    case 13: return QStringLiteral("QuoteCom");
    case 14: return QStringLiteral("Omega Global Server 2000");
    case 15: return QStringLiteral("M3");
    case 16: return QStringLiteral("KVXFeed");
    case 17: return QStringLiteral("eSignal");
    default: return {};
    }
}

std::optional<double> FrequencyOfText(const QString& FreqName)
{
    static const std::array<std::pair<const char*, double>, 7> words{{{"Error", 0.0},
                                                                     {"Date - Tick", 1.0},
                                                                     {"Year", 2.0},
                                                                     {"Quarter", 3.0},
                                                                     {"Month", 4.0},
                                                                     {"Week", 5.0},
                                                                     {"Daily", 6.0}}};
    for (const auto& [word, value] : words) {
        if (FreqName == QLatin1String(word))
            return value;
    }
    static const std::array<std::pair<const char*, int32_t>, 6> units{{{" hour", QORTEX1::kFreqHours},
                                                                      {" min", QORTEX1::kFreqMinutes},
                                                                      {" sec", QORTEX1::kFreqSeconds},
                                                                      {" tick", QORTEX1::kFreqTicks},
                                                                      {" vol", QORTEX1::kFreqShares},
                                                                      {" range", QORTEX1::kFreqRange}}};
    for (const auto& [unit, base] : units) {
        const int p = FreqName.indexOf(QLatin1String(unit));
        if (p >= 0)
            return QORTEX1::FrequencyNew_Create(base, rt::Val(FreqName.left(p)));
    }
    return std::nullopt;
}

std::optional<QStringList> ReadIndex(const QString& symbol)
{
    const QString path = platform::FileSys::findCaseInsensitive(IndexPath(symbol));
    if (path.isEmpty())
        return std::nullopt;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    QStringList lines;
    while (!f.atEnd()) {
        QByteArray line = f.readLine();
        while (line.endsWith('\n') || line.endsWith('\r'))
            line.chop(1);
        lines << rt::ansi::decode(line);
    }
    return lines;
}

} // namespace corv::Corrections
