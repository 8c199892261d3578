// Price patterns: pivots, channels, head and shoulders, two- and three-bar reversals, the clover
// method, the close pattern and the trailing reversals.

#include "IndlibTestSupport.h"

#include <tqrind32/pricepatterns.h>

namespace corv::indlib::test {
namespace {

using Fn = std::int16_t (*)();

std::vector<float> run1(Fn fn, std::vector<float> x)
{
    return Call().column(x).runFresh(fn, x.size());
}

std::vector<float> run2(Fn fn, std::vector<float> h, std::vector<float> l)
{
    return Call().column(h).column(l).runFresh(fn, h.size());
}

std::vector<float> run3(Fn fn, std::vector<float> h, std::vector<float> l, std::vector<float> cl)
{
    return Call().column(h).column(l).column(cl).runFresh(fn, h.size());
}

TEST(PricePatterns, Pivots)
{
    const std::vector<float> x{1, 3, M, 2, 2, 4, 3, 5};
    EXPECT_TRUE(sameColumn(run1(top_pivot_point_flag, x), {M, M, M, 1, 0, 0, 1, 0}));
    EXPECT_TRUE(sameColumn(run1(bottom_pivot_point_flag, x), {M, M, M, 0, 0, 0, 0, 1}));
    EXPECT_TRUE(sameColumn(run1(top_pivot_point_channel, x), {M, M, M, 3, 3, 3, 4, 4}));
    EXPECT_TRUE(sameColumn(run1(top_pivot_point_channel, {1, 2, 3, 4}), {M, M, M, M}));
}

TEST(PricePatterns, HeadAndShoulders)
{
    // Peaks 5, 8, 6, then 4: the third pivot confirms a head; the fourth (8, 6, 4) is no head.
    const std::vector<float> x{1, 5, 2, 8, 3, 6, 2, 4, 1};
    EXPECT_TRUE(sameColumn(run1(head_and_shoulders_top, x), {M, M, 0, 0, 0, 0, 1, 0, 0}));
    // Troughs 3, 1, 2: the middle one is the lowest.
    const std::vector<float> y{5, 3, 6, 1, 7, 2, 8};
    EXPECT_TRUE(sameColumn(run1(head_and_shoulders_bottom, y), {M, M, 0, 0, 0, 0, 1}));
}

TEST(PricePatterns, TwoBarRules)
{
    const std::vector<float> h{10, 10, 11, 9, M, 12}, l{8, 8, 7, 8.5f, 1, 9.5f};
    EXPECT_TRUE(sameColumn(run2(inside_day, h, l), {M, 1, 0, 1, M, 0}));
    EXPECT_TRUE(sameColumn(run2(outside_day, h, l), {M, 0, 1, 0, M, 0}));
    EXPECT_TRUE(sameColumn(run2(bearish_hook_reversal, h, l), {M, 0, 1, 0, M, 0}));
    EXPECT_TRUE(sameColumn(run2(bullish_hook_reversal, h, l), {M, 0, 0, 1, M, 0}));
    EXPECT_TRUE(sameColumn(run2(key_high_flag, h, l), {M, 0, 0, 0, M, 1}));
    EXPECT_TRUE(sameColumn(run2(runaway_gap_up, h, l), {M, 0, 0, 0, M, 1}));  // 9.5 > 9 across the gap
    EXPECT_TRUE(sameColumn(run2(runaway_gap_down, {5, 3}, {4, 2}), {M, 1}));
    EXPECT_TRUE(sameColumn(run3(bullish_key_reversal_flag, {5, 6}, {4, 3}, {4.5f, 5}), {M, 1}));
    EXPECT_TRUE(sameColumn(run3(bearish_key_reversal_flag, {5, 6}, {4, 3}, {4.5f, 5}), {M, 0}));
}

TEST(PricePatterns, IslandReversals)
{
    EXPECT_TRUE(sameColumn(run2(bullish_island_reversal, {10, 7, 12}, {8, 6, 8}), {M, M, 1}));
    EXPECT_TRUE(sameColumn(run2(bearish_island_reversal, {10, 14, 11}, {8, 12, 9}), {M, M, 1}));
}

TEST(PricePatterns, CloverMethod)
{
    // Row 2 sets the level to its own high (close below it: 0); row 3 closes above the level.
    const std::vector<float> h{10, 11, 10.8f, 9}, l{8, 9, 8, 7}, c{9, 10, 11.5f, 8};
    EXPECT_TRUE(sameColumn(run3(modified_clover_method_buy, h, l, c), {M, 0, 1, 0}));
    // Row 2 sets the sell level to its low (8), row 3 to 7; neither close is below its level.
    EXPECT_TRUE(sameColumn(run3(modified_clover_method_sell, h, l, c), {M, M, 0, 0}));
}

TEST(PricePatterns, ClosePattern)
{
    const std::vector<float> h{10, 12, 13, 12, 14}, l{8, 9, 10, 9, 11}, c{9, 11, 12, 10, 13.5f};
    std::vector<float> out(5);
    Call call;
    call.column(const_cast<std::vector<float>&>(h)).column(const_cast<std::vector<float>&>(l))
        .column(const_cast<std::vector<float>&>(c)).number(2);
    EXPECT_EQ(call.run(out, close_pattern_buy), 0);
    // Midpoints (N = 2): M, 10.5, 11.5, 11, 11.5. First valid row (row 1) is missing.
    EXPECT_TRUE(sameColumn(out, {M, M, 1, 0, 1}));
    std::vector<float> untouched(5, 7);
    Call bad;
    bad.column(const_cast<std::vector<float>&>(h)).column(const_cast<std::vector<float>&>(l))
        .column(const_cast<std::vector<float>&>(c)).number(0);
    EXPECT_EQ(bad.run(untouched, close_pattern_sell), 1);
    EXPECT_TRUE(sameColumn(untouched, {7, 7, 7, 7, 7}));
}

TEST(PricePatterns, TrailingReversals)
{
    // p = 10: rises from the undecided state, falls 10% below the high, rises 10% off the low.
    std::vector<float> h{100, 105, 96, 90, 100}, l{95, 100, 90, 85, 95}, c{98, 104, 91, 88, 99};
    auto run = [&](Fn fn, float p) {
        std::vector<float> out(5);
        Call call;
        call.column(h).column(l).column(c).number(p);
        EXPECT_EQ(call.run(out, fn), 0);
        return out;
    };
    // Row 2 falls below 94.5 out of the undecided state (no bearish flag) and turns down with
    // TL = 90; row 4 rises above 1.1 x 85 = 93.5 and ends the down phase (bullish flag).
    EXPECT_TRUE(sameColumn(run(bearish_trailing_reverse, 10), {M, 0, 0, 0, 0}));
    EXPECT_TRUE(sameColumn(run(bullish_trailing_reverse, 10), {M, 0, 0, 0, 1}));
    // p = 0: a close below the trailing high ends an up phase, one above the trailing low a down
    // phase; a row may do both at once.
    h = {10, 11, 9};
    l = {9, 10, 8};
    c = {10, 10.5f, 8.5f};
    auto run0 = [&](Fn fn) {
        std::vector<float> out(3);
        Call call;
        call.column(h).column(l).column(c).number(0);
        EXPECT_EQ(call.run(out, fn), 0);
        return out;
    };
    EXPECT_TRUE(sameColumn(run0(bearish_trailing_reverse), {M, 0, 1}));
    EXPECT_TRUE(sameColumn(run0(bullish_trailing_reverse), {M, 1, 1}));
    for (float p : {-1.0f, 100.5f, M}) {
        std::vector<float> out(5, 7);
        Call call;
        call.column(h).column(l).column(c).number(p);
        EXPECT_EQ(call.run(out, bullish_trailing_reverse), 1);
        EXPECT_EQ(out[0], 7.0f);
    }
}

} // namespace
} // namespace corv::indlib::test
