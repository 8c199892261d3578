// Further candlestick patterns of one to five bars.

#include "CandleTestSupport.h"

#include <tqrind32/candles.h>

namespace corv::indlib::test {
namespace {

using Fn = std::int16_t (*)();

using Bars = CandleBars;

// Eleven quiet bars: body 0.5, close average 100.5.
Bars warm()
{
    Bars b;
    for (int i = 0; i < 11; ++i) b.add(100, 100.75f, 99.75f, 100.5f);
    return b;
}

TEST(FurtherCandlePatterns, MeetingLinesNearTest)
{
    for (auto [delta, expected] : {std::pair{0.0172f, 1.0f}, {0.0344f, 0.0f}}) {
        Bars b = warm();
        b.add(100.5f, 100.5f, 99, 99).add(97.5f, 99 + delta, 97.5f, 99 + delta);
        EXPECT_EQ(b.last(bullish_meeting_lines), expected) << delta;
    }
}

TEST(FurtherCandlePatterns, ThreeLineStrikeNeedsAnOpenAboveTheThirdHigh)
{
    Bars b = warm();
    b.add(100.5f, 101.1f, 100.4f, 101).add(101, 101.6f, 100.9f, 101.5f).add(101.5f, 102.1f, 101.4f, 102);
    Bars above = b, equal = b;
    above.add(102.2f, 102.2f, 100.3f, 100.4f);
    equal.add(102.1f, 102.1f, 100.3f, 100.4f);
    EXPECT_EQ(above.last(bullish_three_line_strike), 1.0f);
    EXPECT_EQ(equal.last(bullish_three_line_strike), 0.0f);
}

TEST(FurtherCandlePatterns, MatHoldSpansAMissingRowAndTestsTheLastHigh)
{
    Bars b = warm();
    b.add(100.5f, 102, 100.5f, 102)          // long white, rising
        .add(103, 103.2f, 102.4f, 102.5f)    // real black above the first close
        .add(102.6f, 103, 102.3f, 102.5f)    // lower high and low
        .add(1, M, 1, 1)                     // no valid bar
        .add(102.8f, 102.9f, 102.2f, 102.3f) // real black, lower again, above the first low
        .add(102.4f, 103.5f, 102.4f, 103);   // real white, high above bar 2's high, close below it
    const std::vector<float> out = b.run(mat_hold);
    EXPECT_TRUE(miss(out[14]));
    EXPECT_EQ(out.back(), 1.0f);
}

TEST(FurtherCandlePatterns, InsideAndOutsideRatios)
{
    // Falling at a long black bar (body 1.5), then a white bar inside it.
    auto inside = [](float body2) {
        Bars b = warm();
        b.add(100.5f, 100.5f, 99, 99).add(99.2f, 99.2f + body2, 99.2f, 99.2f + body2);
        b.add(99.5f, 101, 99.5f, 100.9f);
        return b.last(three_inside_up);
    };
    EXPECT_EQ(inside(0.3f), 1.0f);
    EXPECT_EQ(inside(0.75f * 1.5f - 0.01f), 0.0f);  // too large for a small body and the ratio
}

TEST(FurtherCandlePatterns, KickingNeedsNoTrend)
{
    // The black bar keeps the close average exactly where it was (no trend either way).
    Bars b = warm();
    b.add(101, 101, 100.5f, 100.5f).add(101.5f, 102, 101.5f, 102);
    EXPECT_EQ(b.last(bullish_kicking), 1.0f);
}

TEST(FurtherCandlePatterns, ThreeOutsideUpRatioIsInclusive)
{
    auto outside = [](float close2) {
        Bars b = warm();
        b.add(100.5f, 100.5f, 99.9f, 99.9f).add(99.8f, close2, 99.8f, close2).add(close2, 101.5f, close2, 101.4f);
        return b.last(three_outside_up);
    };
    EXPECT_EQ(outside(100.8f), 1.0f);  // first body 0.6 of a second body of 1.0
    EXPECT_EQ(outside(100.6f), 0.0f);  // 0.75
}

TEST(FurtherCandlePatterns, TriStarOfFlatBars)
{
    Bars b = warm();
    b.add(100, 100, 100, 100).add(99, 99, 99, 99).add(99.5f, 99.5f, 99.5f, 99.5f);
    EXPECT_EQ(b.last(bullish_tri_star), 1.0f);
}

TEST(FurtherCandlePatterns, EveryPatternKeepsTheTemplateRules)
{
    const Fn all[] = {bullish_belt_hold, bearish_belt_hold, bullish_meeting_lines, bearish_meeting_lines,
                      bullish_kicking, bearish_kicking, homing_pigeon, matching_low,
                      bullish_seperating_lines, bearish_seperating_lines, on_neck, in_neck, thrusting,
                      bearish_tri_star, bullish_tri_star, upside_gap_two_crows, two_crows,
                      unique_three_river_bottom, three_white_soldiers, advance_block, deliberation,
                      three_black_crows, identical_three_crows, three_inside_up, three_inside_down,
                      three_outside_up, three_outside_down, three_stars_in_the_south, stick_sandwich,
                      upside_tasuki_gap, downside_tasuki_gap, bullish_side_by_side_white_lines,
                      bearish_side_by_side_white_lines, upside_gap_three_methods,
                      downside_gap_three_methods, concealing_baby_swallow, bullish_three_line_strike,
                      bearish_three_line_strike, bullish_breakaway, bearish_breakaway, ladder_bottom,
                      rising_three_methods, falling_three_methods, mat_hold};
    const std::vector<float> walk = randomColumn(5000, 23, 0);
    Bars b;
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    for (std::size_t i = 1; i < walk.size(); ++i) {
        const float o = walk[i - 1] + u(rng) - 0.5f, c = walk[i];
        b.add(o, std::max(o, c) + u(rng), std::min(o, c) - u(rng), i % 31 == 7 ? M : c);
    }
    int ones = 0;
    expectTemplateRules(b, std::vector<Fn>(std::begin(all), std::end(all)), ones);
    EXPECT_GT(ones, 0);
}

} // namespace
} // namespace corv::indlib::test
