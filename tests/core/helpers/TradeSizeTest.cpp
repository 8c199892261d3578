#include "core/helpers/TradeSize.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

using namespace corv;
using namespace corv::QORTEX1;

namespace {

// The sixteen trading parameters, with the example's values as defaults.
struct Params {
    float entryprice = 50;
    float AccountBalance = 10000;
    float PointValue = 1;
    float MarginPerShareFlag = 0;
    float MarginPerShare = 0;
    int16_t MarginPerContractFlag = 0;
    float MarginPerContract = 0;
    float EntryCommissionTradePercent = 0;
    float EntryCommissionTradeDollar = 10;
    float EntryCommissionShareDollar = 0.01f;
    int16_t RoundLotTradingFlag = 0;
    int32_t RoundLotTrading = 1;
    int16_t FixedSharesFlag = 0;
    float FixedShares = 0;
    int16_t FixedDollarFlag = 0;
    float FixedDollar = 0;

    int32_t shares() const
    {
        return CalculateSharesToBuy(entryprice, AccountBalance, PointValue, MarginPerShareFlag,
                                    MarginPerShare, MarginPerContractFlag, MarginPerContract,
                                    EntryCommissionTradePercent, EntryCommissionTradeDollar,
                                    EntryCommissionShareDollar, RoundLotTradingFlag, RoundLotTrading,
                                    FixedSharesFlag, FixedShares, FixedDollarFlag, FixedDollar);
    }
};

Params plain()
{
    Params p;
    p.EntryCommissionTradeDollar = 0;
    p.EntryCommissionShareDollar = 0;
    return p;
}

} // namespace

TEST(TradeSizeTest, Cases)
{
    struct Row {
        const char* what;
        Params p;
        int32_t shares;
    };
    std::vector<Row> rows;
    rows.push_back({"example", Params{}, 199});
    {
        Params p;
        p.RoundLotTradingFlag = -1;
        p.RoundLotTrading = 100;
        rows.push_back({"example in lots of 100", p, 100});
    }
    for (auto [fixed, expected] : {std::pair{2.5f, 2}, {3.5f, 4}}) {
        Params p;
        p.FixedSharesFlag = -1;
        p.FixedShares = fixed;
        p.entryprice = 0;
        rows.push_back({"fixed shares", p, expected});
    }
    {
        Params p;
        p.entryprice = 0;
        rows.push_back({"price 0", p, 0});
        p.entryprice = -5;
        rows.push_back({"negative price", p, 0});
        p.entryprice = 50;
        p.PointValue = 0;
        rows.push_back({"point value 0", p, 0});
    }
    {
        Params p;
        p.AccountBalance = 5;
        rows.push_back({"balance below the commission", p, 0});
    }
    {
        Params p = plain();
        p.MarginPerShareFlag = -1;
        p.MarginPerShare = 50;
        rows.push_back({"margin 50", p, 400});
        p.MarginPerShare = 100;
        rows.push_back({"margin 100", p, 200});
        p.MarginPerShare = 150;
        rows.push_back({"margin 150 counts as 100", p, 200});
        p.MarginPerShare = -20;
        rows.push_back({"negative margin counts as 100", p, 200});
        p.MarginPerShare = 50;
        p.MarginPerShareFlag = 0.4f; // rounds to 0: not set
        rows.push_back({"margin flag rounding to 0", p, 200});
    }
    {
        Params p = plain();
        p.EntryCommissionTradePercent = 10;
        rows.push_back({"percentage commission", p, 180});
        p.EntryCommissionTradePercent = 100;
        p.EntryCommissionTradeDollar = 10;
        rows.push_back({"percentage of 100 ignored", p, 199});
        p.EntryCommissionTradePercent = -1;
        rows.push_back({"negative percentage ignored", p, 199});
    }
    {
        Params p = plain();
        p.entryprice = 0.0001f;
        p.AccountBalance = 1e7f;
        rows.push_back({"cap", p, 10000000});
        p.RoundLotTradingFlag = -1;
        p.RoundLotTrading = 3;
        rows.push_back({"cap with lots", p, 10000000});
    }
    {
        Params p = plain();
        p.RoundLotTradingFlag = -1;
        p.RoundLotTrading = 100;
        p.AccountBalance = 250 * 50;
        rows.push_back({"250 shares in lots", p, 200});
        p.AccountBalance = 99 * 50;
        rows.push_back({"99 shares in lots", p, 0});
    }
    {
        Params p = plain();
        p.MarginPerContractFlag = -1;
        p.MarginPerContract = 5000;
        p.AccountBalance = 26000;
        p.EntryCommissionShareDollar = 200;
        rows.push_back({"margin per contract", p, 5});
        p.entryprice = 0;
        rows.push_back({"margin per contract at price 0", p, 0});
    }
    {
        Params p = plain();
        p.FixedDollarFlag = -1;
        p.FixedDollar = 1000;
        rows.push_back({"fixed amount", p, 20});
    }
    for (const Row& r : rows)
        EXPECT_EQ(r.p.shares(), r.shares) << r.what;
}

TEST(TradeSizeTest, ZeroLotAndZeroCostAreErrors)
{
    Params p;
    p.RoundLotTradingFlag = -1;
    p.RoundLotTrading = 0;
    EXPECT_EQ(test::errorOf([&] { p.shares(); }), 11);
    Params c = plain();
    c.MarginPerContractFlag = -1;
    c.MarginPerContract = 0;
    EXPECT_EQ(test::errorOf([&] { c.shares(); }), 11);
}

TEST(TradeSizeTest, OrderTypeTexts)
{
    const char* texts[] = {"", "Market", "Stop", "Limit", "StopLimit", "MarketClose", ""};
    for (int t = 0; t <= 6; ++t)
        EXPECT_EQ(GetOrderTypeText(t), QString::fromLatin1(texts[t])) << t;
    EXPECT_EQ(GetOrderTypeText(-1), QString());
}
