#include "core/helpers/TradeSize.h"

#include "core/err/Error.h"
#include "core/err/ProcFrame.h"
#include "core/rt/Convert.h"

#include <cmath>

namespace corv::QORTEX1 {

int32_t CalculateSharesToBuy(float entryprice, float AccountBalance, float PointValue,
                             float MarginPerShareFlag, float MarginPerShare,
                             int16_t MarginPerContractFlag, float MarginPerContract,
                             float EntryCommissionTradePercent, float EntryCommissionTradeDollar,
                             float EntryCommissionShareDollar, int16_t RoundLotTradingFlag,
                             int32_t RoundLotTrading, int16_t FixedSharesFlag, float FixedShares,
                             int16_t FixedDollarFlag, float FixedDollar)
{
    CORV_PROC("QORTEX1", "CalculateSharesToBuy");
    constexpr double kMaxShares = 10000000.0;

    float marginPercent = 100;
    if (MarginPerShare > 0 && MarginPerShare < 100 && rt::roundHalfEven(MarginPerShareFlag) != 0)
        marginPercent = MarginPerShare;

    const float price = entryprice * PointValue;
    if (FixedSharesFlag != 0)
        return rt::CLng(FixedShares);
    if (price <= 0)
        return 0;

    const float diff = (FixedDollarFlag != 0 ? FixedDollar : AccountBalance) - EntryCommissionTradeDollar;
    double money = diff;
    if (EntryCommissionTradePercent > 0 && EntryCommissionTradePercent < 100)
        money = double(diff) * (1 - double(EntryCommissionTradePercent) / 100);

    const float base = MarginPerContractFlag != 0 ? MarginPerContract : price;
    const float marginCost = base * marginPercent;
    const double cost = double(marginCost) / 100 + double(EntryCommissionShareDollar);
    if (cost == 0)
        err::raise(11);
    const double dshares = money / cost;

    if (dshares > kMaxShares)
        return int32_t(kMaxShares);
    if (dshares < 0)
        return 0;
    if (RoundLotTradingFlag != 0) {
        if (RoundLotTrading == 0)
            err::raise(11);
        const double lots = std::trunc(dshares / RoundLotTrading);
        return rt::CLng(lots * RoundLotTrading);
    }
    return rt::CLng(std::trunc(dshares));
}

QString GetOrderTypeText(int32_t ordertype)
{
    CORV_PROC("QORTEX1", "GetOrderTypeText");
    switch (ordertype) {
    case 1: return QStringLiteral("Market");
    case 2: return QStringLiteral("Stop");
    case 3: return QStringLiteral("Limit");
    case 4: return QStringLiteral("StopLimit");
    case 5: return QStringLiteral("MarketClose");
    default: return QString();
    }
}

} // namespace corv::QORTEX1
