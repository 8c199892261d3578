#include "core/helpers/PriceNames.h"

#include "core/err/ProcFrame.h"
#include "core/rt/Strings.h"

#include <initializer_list>

namespace corv::QORTEX1 {

namespace {

bool equalsAny(const QString& upper, std::initializer_list<const char*> names)
{
    for (const char* n : names) {
        if (upper == QLatin1String(n))
            return true;
    }
    return false;
}

bool beginsWithAny(const QString& upper, std::initializer_list<const char*> names)
{
    for (const char* n : names) {
        if (upper.startsWith(QLatin1String(n), Qt::CaseSensitive))
            return true;
    }
    return false;
}

} // namespace

bool IsDateColumn(const QString& text)
{
    CORV_PROC("QORTEX1", "IsDateColumn");
    return rt::UCase(text).contains(QLatin1String("DATE"), Qt::CaseSensitive);
}

bool IsTimeColumn(const QString& text)
{
    CORV_PROC("QORTEX1", "IsTimeColumn");
    return rt::UCase(text).contains(QLatin1String("TIME"), Qt::CaseSensitive) && !IsDateColumn(text);
}

bool IsOpen(const QString& text)
{
    CORV_PROC("QORTEX1", "IsOpen");
    return equalsAny(rt::UCase(text), {"OPEN", "O"});
}

bool IsHigh(const QString& text)
{
    CORV_PROC("QORTEX1", "IsHigh");
    return equalsAny(rt::UCase(text), {"HIGH", "H"});
}

bool IsLow(const QString& text)
{
    CORV_PROC("QORTEX1", "IsLow");
    return equalsAny(rt::UCase(text), {"LOW", "L"});
}

bool IsClose(const QString& text)
{
    CORV_PROC("QORTEX1", "IsClose");
    return equalsAny(rt::UCase(text), {"CLOSE", "C", "ASSET VALUE", "ASSETVALUE", "PRICE"});
}

bool IsVolume(const QString& text)
{
    CORV_PROC("QORTEX1", "IsVolume");
    const QString u = rt::UCase(text);
    return beginsWithAny(u, {"VOLUME"}) || equalsAny(u, {"VOL", "V"});
}

bool IsOpenInterest(const QString& text)
{
    CORV_PROC("QORTEX1", "IsOpenInterest");
    const QString u = rt::UCase(text);
    return beginsWithAny(u, {"OPENINTEREST", "OPENINT", "OPEN INTEREST", "OPEN INT"}) ||
           equalsAny(u, {"OI"});
}

bool IsBidAskSumStat(const QString& text)
{
    CORV_PROC("QORTEX1", "IsBidAskSumStat");
    return equalsAny(text, {"# Bid Trades", "# Ask Trades", "# Outside Bid Trades",
                            "# Outside Ask Trades", "# Inside Bid Trades", "# Inside Ask Trades",
                            "Bid Volume", "Ask Volume", "Outside Bid Volume", "Outside Ask Volume",
                            "Inside Bid Volume", "Inside Ask Volume"});
}

bool IsBidAskAvgStat(const QString& text)
{
    CORV_PROC("QORTEX1", "IsBidAskAvgStat");
    return equalsAny(text, {"Avg Bid Trade Volume", "Avg Ask Trade Volume",
                            "Avg Outside Bid Trade Volume", "Avg Outside Ask Trade Volume",
                            "Avg Inside Bid Trade Volume", "Avg Inside Ask Trade Volume"});
}

} // namespace corv::QORTEX1
