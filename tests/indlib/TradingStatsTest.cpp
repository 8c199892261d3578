// Trading statistics indicator and prediction profit.

#include "SlotHarness.h"

#include <tqrind32/trading.h>

#include <gtest/gtest.h>

using namespace slotharness;

namespace {

struct Bars
{
    std::vector<float> close, high, low, le, lx, se, sx;
    explicit Bars(std::size_t n) : close(n, 10.0f), high(n, 10.0f), low(n, 10.0f), le(n, M), lx(n, M), se(n, M), sx(n, M) {}
};

struct Args
{
    float pointValue = 1, fixedSharesFlag = 1, fixedShares = 100, fixedDollarFlag = 0, fixedDollar = 0;
    float ectd = 0, ectp = 0, ecsd = 0, xctd = 0, xctp = 0, xcsd = 0, mpc = 0, mps = 0, balance = 0, lot = 1;
};

// Registers the seven operands and the output, calls the indicator with one statistic code.
std::vector<float> stat(Bars& b, int code, const Args& a = Args{})
{
    std::vector<float> out = outColumn(b.close.size());
    auto noop = []() -> std::int16_t { return 0; };
    call(noop, out, {b.close, b.high, b.low, b.le, b.lx, b.se, b.sx});
    EXPECT_EQ(trading_stats_indicator(code, a.pointValue, a.fixedSharesFlag, a.fixedShares, a.fixedDollarFlag,
                                      a.fixedDollar, a.ectd, a.ectp, a.ecsd, a.xctd, a.xctp, a.xcsd, a.mpc, a.mps,
                                      a.balance, a.lot),
              0);
    return out;
}

TEST(TradingStats, OneLongTrade)
{
    Bars b(8);
    b.le[2] = 10.0f;
    b.lx[4] = 12.0f;
    b.close[2] = 10.5f;
    b.close[3] = 11.0f;
    b.close[4] = 12.0f;
    const std::vector<float> open = stat(b, 3182);
    EXPECT_EQ(open[2], 50.0f);
    EXPECT_EQ(open[3], 100.0f);
    EXPECT_EQ(open[4], 0.0f);
    EXPECT_EQ(stat(b, 3056), (std::vector<float>{0, 0, 0, 0, 200, 200, 200, 200}));
    EXPECT_EQ(stat(b, 3057)[7], 200.0f);  // long group
    EXPECT_EQ(stat(b, 3058)[7], 0.0f);    // short group
    EXPECT_EQ(stat(b, 3071)[4], 1.0f);
    EXPECT_EQ(stat(b, 3104)[4], 3.0f);    // entry and exit rows counted
    EXPECT_EQ(stat(b, 3068)[4], 100.0f);  // percent profitable
    EXPECT_FLOAT_EQ(stat(b, 3050)[4], 20.0f);  // 200 on a capital of 1000
}

TEST(TradingStats, AccountSizingAndLots)
{
    Bars b(4);
    b.le[1] = 10.0f;
    b.lx[2] = 10.0f;
    Args a;
    a.fixedSharesFlag = 0;
    a.balance = 10550;
    a.lot = 100;
    EXPECT_EQ(stat(b, 3131, a)[3], 1000.0f);
    a.lot = 1;
    EXPECT_EQ(stat(b, 3131, a)[3], 1055.0f);
    a.balance = 1.2e8f;  // 12,000,000 shares: capped, not rounded to the lot
    a.lot = 7;
    EXPECT_EQ(stat(b, 3131, a)[3], 10000000.0f);
    // A percent commission of 100 or more is none.
    a.balance = 10550;
    a.lot = 1;
    a.ectp = 150;
    EXPECT_EQ(stat(b, 3131, a)[3], 1055.0f);
    EXPECT_EQ(stat(b, 3158, a)[3], 0.0f);
}

TEST(TradingStats, RequiredAccountWithMargin)
{
    Bars b(6);
    b.close.assign(6, 100.0f);
    b.high.assign(6, 100.0f);
    b.low.assign(6, 100.0f);
    b.le[1] = 100.0f;
    b.low[2] = 94.0f;  // adverse excursion 2 x 6 = 12 with two contracts and point value 100
    b.close[2] = 95.0f;
    b.lx[3] = 99.0f;
    Args a;
    a.fixedShares = 2;
    a.pointValue = 100;
    a.mpc = 5000;
    const std::vector<float> dd = stat(b, 3167, a);
    EXPECT_EQ(dd[5], 1200.0f);
    EXPECT_EQ(stat(b, 3164, a)[5], 11200.0f);
    EXPECT_FLOAT_EQ(stat(b, 3053, a)[5], -200.0f * 100.0f / 11200.0f);
    EXPECT_EQ(stat(b, 3176, a)[2], 1200.0f);  // adverse excursion of the open trade
}

TEST(TradingStats, ConsecutiveWinners)
{
    Bars b(12);
    b.le[1] = 10.0f, b.lx[2] = 11.0f;   // win
    b.le[3] = 10.0f, b.lx[4] = 11.0f;   // win
    b.le[5] = 10.0f, b.lx[6] = 9.0f;    // loss
    b.le[7] = 10.0f, b.lx[8] = 12.0f;   // win after a loss
    const std::vector<float> maxRun = stat(b, 3098);
    EXPECT_EQ(maxRun[2], 0.0f);
    EXPECT_EQ(maxRun[4], 1.0f);
    const std::vector<float> cur = stat(b, 3185);
    EXPECT_EQ(cur[4], 1.0f);
    EXPECT_EQ(cur[8], 0.0f);
}

TEST(TradingStats, ClosesAtLastPriceAndReverses)
{
    Bars b(6);
    b.close[4] = 11.0f;
    b.close[5] = M;
    b.le[1] = 10.0f;
    // Reversal on row 3: the long trade is booked, then the short opens.
    b.lx[3] = 12.0f;
    b.se[3] = 12.0f;
    const std::vector<float> net = stat(b, 3056);
    EXPECT_EQ(net[3], 200.0f);
    EXPECT_EQ(net[4], 300.0f);  // short from 12 closed at the last price 11
    EXPECT_EQ(net[5], 300.0f);
    EXPECT_EQ(stat(b, 3073)[4], 1.0f);  // one short trade
}

TEST(TradingStats, EntryWhileOpenReplacesTheTrade)
{
    Bars b(6);
    b.le[1] = 10.0f;
    b.le[2] = 11.0f;  // a new entry while long: the first trade is not booked
    b.lx[3] = 12.0f;
    EXPECT_EQ(stat(b, 3071)[5], 1.0f);
    EXPECT_EQ(stat(b, 3056)[5], 100.0f);
    EXPECT_EQ(stat(b, 3104)[5], 2.0f);  // bars counted from the second entry
}

TEST(TradingStats, UnknownCodeWritesMissingRows)
{
    Bars b(3);
    const std::vector<float> out = stat(b, 42);
    EXPECT_TRUE(missing(out[0]) && missing(out[2]));
}

TEST(PredictionProfit, Trades)
{
    std::vector<double> base(6, 0.0), pred = {0, 2, 2, -1, 0, 0}, price = {10, 10, 11, 12, 12, 13}, fill = {10, 10, 11, 12, 12, 13};
    std::int32_t trades = -1;
    // Long when the prediction exceeds 1, out when it falls below 0: entry 10 (row 2), exit 12 (row 4).
    const double r = prediction_profit(6, base.data(), pred.data(), price.data(), fill.data(), &trades, 1, 1.0f, 0.0f, 0, 0, 0, 0);
    EXPECT_EQ(trades, 1);
    EXPECT_DOUBLE_EQ(r, 20.0);
    EXPECT_EQ(prediction_profit(6, base.data(), pred.data(), price.data(), fill.data(), &trades, 0, 1, 0, 0, 0, 0, 0), -99999.0);
    std::vector<double> flat(6, 0.5);
    EXPECT_EQ(prediction_profit(6, base.data(), flat.data(), price.data(), fill.data(), &trades, 1, 1, 0, 1, -1, 0, 0), -99999.0);
    EXPECT_EQ(trades, 0);
    EXPECT_EQ(prediction_profit(0, nullptr, nullptr, nullptr, nullptr, &trades, 1, 1, 0, 1, -1, 0, 0), -99999.0);
    // A fill of 0 enters at the previous row's price; the open trade is closed at the last price.
    std::vector<double> zeroFill = {10, 0, 11, 12, 12, 13};
    std::vector<double> up = {0, 2, 2, 2, 2, 2};
    const double r2 = prediction_profit(6, base.data(), up.data(), price.data(), zeroFill.data(), &trades, 1, 1, 0, 0, 0, 0, 0);
    EXPECT_EQ(trades, 1);
    EXPECT_DOUBLE_EQ(r2, 30.0);
}

} // namespace

namespace {

// Open-trade values: the open profit and the adverse excursion fall to 0 once the trade is
// closed, while the current drawdown and the net plus open profit keep the values of the close.
TEST(TradingStats, OpenTradeValuesAfterTheClose)
{
    Bars b(6);
    b.le[1] = 10.0f;
    b.close[1] = 10.5f;
    b.low[1] = 9.0f;  // worst price 9 on the entry row: adverse excursion 100
    b.lx[3] = 12.0f;
    b.low[3] = 5.0f;  // the exit row's own low is not folded in
    EXPECT_EQ(stat(b, 3182), (std::vector<float>{0, 50, 0, 0, 0, 0}));
    EXPECT_EQ(stat(b, 3176), (std::vector<float>{0, 100, 100, 0, 0, 0}));
    EXPECT_EQ(stat(b, 3179), (std::vector<float>{0, 50, 0, 200, 200, 200}));
    EXPECT_EQ(stat(b, 3180), (std::vector<float>{0, 50, 0, 200, 200, 200}));
    EXPECT_EQ(stat(b, 3181), (std::vector<float>(6, 0.0f)));
    // Peak 0 and net profit 0 before the booking: drawdown = A.
    EXPECT_EQ(stat(b, 3173), (std::vector<float>{0, 100, 100, 100, 100, 100}));
    EXPECT_EQ(stat(b, 3161)[5], 100.0f);  // largest adverse excursion of a closed trade
}

} // namespace

namespace {

// Sizing with a percent entry commission: on the account balance the factor 0.01 and the 1 are
// Singles (1000 x (1 - 7 x 0.0099999998) is 930.0000016), with a fixed dollar amount Doubles
// (1000 x (1 - 0.07) is just below 930).
TEST(TradingStats, PercentCommissionSizingPrecision)
{
    Bars b(4);
    b.le[1] = 1.0f;
    b.lx[2] = 1.0f;
    Args a;
    a.fixedSharesFlag = 0;
    a.ectp = 7;
    a.balance = 1000;
    EXPECT_EQ(stat(b, 3131, a)[3], 930.0f);
    a.balance = 0;
    a.fixedDollarFlag = 1;
    a.fixedDollar = 1000;
    EXPECT_EQ(stat(b, 3131, a)[3], 929.0f);
}

} // namespace
