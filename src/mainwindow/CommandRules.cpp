#include "mainwindow/CommandRules.h"

#include "core/rt/DateTime.h"

#include <QStringList>

namespace corv::CommandRules {

namespace {

const QString kFields = QStringLiteral("!@#");

bool digits(const QString& s)
{
    if (s.isEmpty())
        return false;
    for (QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

} // namespace

std::optional<double> exportDate(const QString& D, const QString& T)
{
    if (!digits(D) || !digits(T) || D.size() < 5 || D.size() > 8 || T.size() < 3 || T.size() > 4)
        return std::nullopt;
    const QString yearPart = D.left(D.size() - 4);
    const int month = D.mid(D.size() - 4, 2).toInt();
    const int day = D.right(2).toInt();
    const QString lastTwo = QStringLiteral("0") + yearPart;
    const int year = (yearPart.toInt() >= 100 ? 2000 : 1900) + lastTwo.right(2).toInt();
    const int minutes = T.right(2).toInt();
    const int hours = T.left(T.size() - 2).toInt();
    if (month < 1 || month > 12 || day < 1 || day > 31 || hours > 23 || minutes > 59)
        return std::nullopt;
    return rt::DateSerial(year, month, day) + rt::TimeSerial(hours, minutes, 0);
}

Parsed parse(const QString& text)
{
    Parsed p;
    if (text == QLatin1String("RTProc")) {
        p.command = Command::RTProc;
    } else if (text == QLatin1String("InformCD")) {
        p.command = Command::InformCD;
    } else if (text.contains(QLatin1String("Export"))) {
        p.command = Command::Export;
        p.code = 1;
        if (text.contains(QLatin1String("Export32"))) {
            p.TradeStation5 = true;
            const QStringList parts = text.split(kFields);
            if (parts.size() >= 3)
                p.exportDate = exportDate(parts[1], parts.mid(2).join(kFields));
        }
    } else if (text.contains(QLatin1String("Import"))) {
        p.command = Command::Import;
        p.code = 3;
        p.TradeStation5 = text.contains(QLatin1String("32"));
    } else if (text.contains(QLatin1String("Setup"))) {
        p.command = Command::Setup;
        p.code = 2;
        p.TradeStation5 = text.contains(QLatin1String("32"));
    } else if (text.contains(QLatin1String("KVXFeed"))) {
        p.command = Command::KVXFeed;
    }
    return p;
}

} // namespace corv::CommandRules
