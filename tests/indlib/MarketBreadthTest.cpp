// Market breadth indicators, spread and futures ratios and their smoothed variants.

#include "SlotHarness.h"

#include <tqrind32/breadth.h>
#include <tqrind32/tqrind32.h>

#include <gtest/gtest.h>

using namespace slotharness;

namespace {

using Fn = std::int16_t (*)();

TEST(MarketBreadth, RowFormulas)
{
    std::vector<float> a = {1000, 5}, d = {500, 0}, av = {300, 1}, dv = {600, 2};
    const std::vector<float> arms = computed(arms_trading_index, {a, d, av, dv}, 2);
    EXPECT_FLOAT_EQ(arms[0], 4.0f);
    EXPECT_TRUE(missing(arms[1]));
    const std::vector<float> osc = computed(market_thrust_oscillator, {a, d, av, dv}, 2);
    EXPECT_FLOAT_EQ(osc[0], (300000.0f - 300000.0f) / 600000.0f);
    EXPECT_TRUE(missing(osc[1]));  // a zero operand
    EXPECT_EQ(computed(market_thrust, {a, d, av, dv}, 2)[1], 5.0f);
    EXPECT_FLOAT_EQ(computed(market_ratio2, {a, d, 250.0f}, 2)[0], 2.0f);
    EXPECT_FLOAT_EQ(computed(market_ratio3, {a, d}, 2)[0], 500.0f / 1500.0f);
    EXPECT_FLOAT_EQ(computed(market_ratio4, {a, d}, 2)[1], 1.0f);
    EXPECT_EQ(computed(absolute_breadth_index, {d, a}, 2)[0], 500.0f);
    std::vector<float> highs = {10, 40}, lows = {20, 30};
    EXPECT_EQ(computed(high_low_logic_index, {highs, lows, 5.0f}, 2), (std::vector<float>{2, 6}));
}

TEST(MarketBreadth, RunningTotals)
{
    std::vector<float> a = {300, 100}, d = {100, 300}, u = {100, 100};
    const std::vector<float> bt = computed(bolton_tremblay_indicator, {a, d, u}, 2);
    EXPECT_FLOAT_EQ(bt[0], 2.0f);
    EXPECT_FLOAT_EQ(bt[1], 0.0f);
    std::vector<float> x = {5, M, 2}, y = {3, 1, 4};
    EXPECT_EQ(computed(cumulative_volume_index, {x, y}, 3), (std::vector<float>{2, M, 0}));
    EXPECT_EQ(computed(advance_decline_line, {x, y}, 3), (std::vector<float>{2, M, 0}));
    EXPECT_EQ(computed(plurality_index, {x, y}, 3), (std::vector<float>{2, M, 4}));
}

TEST(MarketBreadth, AdvanceDeclineLineWindow)
{
    std::vector<float> a = {5, 4, 6, 2}, d = {3, M, 1, 2};
    EXPECT_EQ(computed(advance_decline_line_indicator, {a, d, 2}, 4), (std::vector<float>{M, M, 7, 5}));
    EXPECT_EQ(computed(advance_decline_line_indicator, {a, d, 0}, 4, 1), outColumn(4));
}

TEST(SpreadRatios, Ratios)
{
    std::vector<float> a = {4, 6, 8}, b = {2, 0, M};
    EXPECT_EQ(computed(spread_ratio, {a, b}, 3), (std::vector<float>{2, M, M}));
    EXPECT_EQ(computed(market_ratio1, {a, 2.0f}, 3), (std::vector<float>{2, 3, 4}));
    std::vector<float> c = {1, 0, 2}, dd = {3, 0, 1};
    std::vector<float> ones = {1, 1, 1};
    EXPECT_EQ(computed(futures_ratio2, {a, ones, c, dd}, 3), (std::vector<float>{12, M, 4}));
}

TEST(SpreadRatios, SmoothedVariantsChainTheRatio)
{
    std::vector<float> a = randomWalk(30, 1), b = randomWalk(30, 2), v = randomWalk(30, 3, 0.0, 1000.0f);
    std::vector<float> ratio = computed(spread_ratio, {a, b}, 30);
    EXPECT_EQ(computed(market_ratio1_simple_movavg, {a, b, 4}, 30), computed(simple_movavg, {ratio, 4}, 30));
    EXPECT_EQ(computed(futures_ratio1_volwgt_movavg, {a, b, v, 4}, 30), computed(volwgt_movavg, {ratio, v, 4}, 30));
    EXPECT_EQ(computed(futures_ratio1_simple_movavg_diff, {a, b, 3, 6}, 30), computed(simple_movavg_difference, {ratio, 3, 6}, 30));
    std::vector<float> diff = computed(subtract, {a, b}, 30);
    EXPECT_EQ(computed(market_spread_exp_movavg, {a, b, 0.3f}, 30), computed(exponential_movavg, {diff, 0.3f}, 30));
    std::vector<float> ones(30, 1.0f);
    EXPECT_EQ(computed(futures_ratio2_simple_movavg, {a, ones, b, ones, 4}, 30), computed(simple_movavg, {ratio, 4}, 30));
    // The smoothing step's status is returned.
    EXPECT_EQ(computed(futures_ratio2_simple_movavg, {a, ones, b, ones, M}, 30, 1).size(), 30u);
    EXPECT_EQ(computed(arms_trading_index_simple_movavg, {a, b, v, v, 0}, 30, 1).size(), 30u);
}

} // namespace
