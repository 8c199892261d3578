#pragma once
// The number of shares or contracts of one trade, and the texts of order types.

#include <QString>

#include <cstdint>

namespace corv::QORTEX1 {

// Shares or contracts to buy at `entryprice` under the strategy's money management: the money
// (fixed amount or account balance, less the commissions) divided by the cost of one share or
// contract (price or margin per contract, times the margin percentage, plus the commission per
// share), fractions and incomplete lots dropped, at most 10,000,000. With fixed shares set the
// result is FixedShares rounded, nothing else applies. Flags are the program's Booleans (any
// non-zero value is set); MarginPerShareFlag counts as set when it rounds to a non-zero number.
// Error 11 for a lot size of 0 with round lots set and for a cost of 0.
int32_t CalculateSharesToBuy(float entryprice, float AccountBalance, float PointValue,
                             float MarginPerShareFlag, float MarginPerShare,
                             int16_t MarginPerContractFlag, float MarginPerContract,
                             float EntryCommissionTradePercent, float EntryCommissionTradeDollar,
                             float EntryCommissionShareDollar, int16_t RoundLotTradingFlag,
                             int32_t RoundLotTrading, int16_t FixedSharesFlag, float FixedShares,
                             int16_t FixedDollarFlag, float FixedDollar);

// 1 "Market", 2 "Stop", 3 "Limit", 4 "StopLimit", 5 "MarketClose"; empty for any other.
QString GetOrderTypeText(int32_t ordertype);

} // namespace corv::QORTEX1
