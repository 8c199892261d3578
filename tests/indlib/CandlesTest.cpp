// Candlestick template, one-bar measures and the one- to three-bar reversal patterns.

#include "CandleTestSupport.h"

#include <tqrind32/candles.h>

namespace corv::indlib::test {
namespace {

using Fn = std::int16_t (*)();

using Bars = CandleBars;

// Eleven quiet bars: body 0.5, close average 100.5, range 1.
Bars warm() { return Bars().repeat(11, 100, 100.75f, 99.75f, 100.5f); }

TEST(CandleTemplate, WarmUpCountsValidBarsOnly)
{
    Bars b;
    for (int i = 0; i < 14; ++i) {
        b.add(100, 101, 99, 100.5f);
        if (i % 4 == 1) b.add(100, M, 99, 100.5f);  // missing high: no valid bar
    }
    const std::vector<float> out = b.run(real_day_candle);
    int valid = 0;
    for (std::size_t r = 0; r < out.size(); ++r) {
        if (miss(b.h[r])) {
            EXPECT_TRUE(miss(out[r])) << r;
            continue;
        }
        ++valid;
        if (valid <= 11) EXPECT_TRUE(miss(out[r])) << r;
        else EXPECT_EQ(out[r], 1.0f) << r;
    }
}

TEST(CandleTemplate, GapExportsStartAtTheSecondValidBar)
{
    Bars b;
    b.add(M, 1, 1, 1).add(10, 11, 9, 10.5f).add(11, 12, 10.9f, 11.5f).add(11.2f, 12, 10, 10.4f);
    EXPECT_TRUE(sameColumn(b.run(candle_body_gap_up), {M, M, 1, 0}));
    EXPECT_TRUE(sameColumn(b.run(candle_body_gap_down), {M, M, 0, 0}));
}

TEST(CandleTemplate, OneBarExportsWithoutWarmUp)
{
    Bars b;
    b.add(5, 5, 5, 5)             // range 0
        .add(5, 5, 5, 5.0f)       // open = close again
        .add(10, 9, 8, 8.5f)      // open above high: negative upper shadow
        .add(10, 12, 9.9f, 12);   // white marubozu
    EXPECT_TRUE(sameColumn(b.run(doji_candle), {1, 1, 0, 0}));
    EXPECT_TRUE(sameColumn(b.run(candle_no_upper_shadow), {1, 1, 1, 1}));  // a negative shadow is short
    EXPECT_TRUE(sameColumn(b.run(candle_no_lower_shadow), {1, 1, 0, 1}));
    EXPECT_TRUE(sameColumn(b.run(white_marubozu_candle), {0, 0, 0, 1}));
    EXPECT_TRUE(sameColumn(b.run(white_closing_marubozu_candle), {0, 0, 0, 1}));
    EXPECT_TRUE(sameColumn(b.run(black_opening_marubozu_candle), {0, 0, 1, 0}));
    EXPECT_TRUE(sameColumn(b.run(upper_shadow_length), {0, 0, -1, 0}));
    EXPECT_TRUE(sameColumn(b.run(lower_shadow_length), {0, 0, 0.5f, 0.1f}, 1e-6));
    EXPECT_TRUE(sameColumn(b.run(body_length), {0, 0, 1.5f, 2}));
    // A shorter output: only its rows are written.
    EXPECT_TRUE(sameColumn(b.run(body_length, 2), {0, 0}));
}

TEST(CandleTemplate, DayClassificationsAfterWarmUp)
{
    Bars b = warm();
    b.add(100, 101.5f, 99.5f, 101);  // body 1, avg 0.6: long white
    EXPECT_EQ(b.last(long_white_day_candle), 1.0f);
    EXPECT_EQ(b.last(long_day_candle), 1.0f);
    EXPECT_EQ(b.last(white_day_candle), 1.0f);
    EXPECT_EQ(b.last(black_day_candle), 0.0f);
    EXPECT_EQ(b.last(short_day_candle), 0.0f);
    Bars s = warm();
    s.add(100.1f, 101, 99, 100);  // body 0.1, black, small, long shadows: spinning top
    EXPECT_EQ(s.last(short_black_day_candle), 1.0f);
    EXPECT_EQ(s.last(spinning_top), 1.0f);
    EXPECT_EQ(s.last(candle_long_upper_shadow), 1.0f);
    EXPECT_EQ(s.last(candle_long_lower_shadow), 1.0f);
}

TEST(CandleTemplate, DojiFamily)
{
    // Close exactly a quarter range above the midpoint: outside the strict band.
    Bars b = warm();
    b.add(101, 102, 98, 101);
    EXPECT_EQ(b.last(long_legged_doji), 0.0f);
    Bars ok = warm();
    ok.add(100.5f, 102, 98, 100.5f);
    EXPECT_EQ(ok.last(long_legged_doji), 1.0f);
    Bars g = warm();
    g.add(99.01f, 101, 99, 99);
    EXPECT_EQ(g.last(gravestone_doji), 1.0f);
    EXPECT_EQ(g.last(dragonfly_doji), 0.0f);
    // Flat series: average body 0, every near test exact.
    Bars flat = Bars().repeat(13, 7, 7, 7, 7);
    EXPECT_TRUE(sameColumn(flat.run(four_price_doji), {M, M, M, M, M, M, M, M, M, M, M, 1, 1}));
}

TEST(CandlePatterns, HammerNeedsALowerShadowOfMoreThanTwiceTheBody)
{
    Bars w = Bars().repeat(11, 100, 101, 100, 101);  // body 1, close average 101
    Bars exact = w, longer = w;
    exact.add(100.5f, 100.5f, 99, 100);     // body 0.5, lower shadow exactly 1
    longer.add(100.5f, 100.5f, 98.75f, 100);
    EXPECT_EQ(exact.last(hammer), 0.0f);
    EXPECT_EQ(longer.last(hammer), 1.0f);
    EXPECT_EQ(longer.last(paper_umbrella), 1.0f);
    EXPECT_EQ(longer.last(hanging_man), 0.0f);  // trend is falling
}

TEST(CandlePatterns, InvertedHammerAcceptsExactlyTwiceTheBody)
{
    Bars w = Bars().repeat(11, 100, 101, 100, 101).add(101, 101, 100, 100);  // black, falling
    Bars exact = w, shorter = w;
    exact.add(100, 101.5f, 100, 100.5f);
    shorter.add(100, 101.25f, 100, 100.5f);
    EXPECT_EQ(exact.last(inverted_hammer), 1.0f);
    EXPECT_EQ(shorter.last(inverted_hammer), 0.0f);
}

TEST(CandlePatterns, EngulfingBoundaries)
{
    // Rising at the white bar; black body 1.25 engulfs a body of 0.875 (ratio exactly 0.7).
    Bars b = warm();
    b.add(100, 101, 100, 100.875f).add(101, 101, 99.75f, 99.75f);
    EXPECT_EQ(b.last(bearish_engulfing), 1.0f);
    // Falling at the black bar; white bar opening at the previous close fails (strict).
    Bars f = Bars().repeat(11, 100, 101, 100, 101).add(100.5f, 100.5f, 99.5f, 99.5f);
    Bars open = f, below = f;
    open.add(99.5f, 101, 99, 101);
    below.add(99.25f, 101, 99, 101);
    EXPECT_EQ(open.last(bullish_engulfing), 0.0f);
    EXPECT_EQ(below.last(bullish_engulfing), 1.0f);
}

TEST(CandlePatterns, MissingRowsBetweenBarsAreSkipped)
{
    Bars b = Bars().repeat(11, 100, 101, 100, 101).add(100.5f, 100.5f, 99.5f, 99.5f);
    b.add(1, M, 1, 1).add(99.25f, 101, 99, 101);
    const std::vector<float> out = b.run(bullish_engulfing);
    EXPECT_TRUE(miss(out[12]));
    EXPECT_EQ(out[13], 1.0f);
}

TEST(CandlePatterns, StarsAndAbandonedBaby)
{
    // Falling at a long black first bar, a doji gapping below it, a real white bar above the doji.
    Bars b = Bars().repeat(11, 100, 100.6f, 99.9f, 100.5f);  // body 0.5
    b.add(100.5f, 100.5f, 98, 98).add(97, 97.2f, 96.8f, 97.001f).add(97.5f, 99, 97.5f, 98.5f);
    EXPECT_EQ(b.last(morning_star), 1.0f);
    EXPECT_EQ(b.last(morning_doji_star), 1.0f);
    EXPECT_EQ(b.last(abandoned_baby_bottom), 1.0f);
    EXPECT_EQ(b.last(evening_star), 0.0f);
    // The doji's high equal to the first bar's low: no abandoned baby.
    Bars t = Bars().repeat(11, 100, 100.6f, 99.9f, 100.5f);
    t.add(100.5f, 100.5f, 98, 98).add(97, 98, 96.8f, 97.001f).add(97.5f, 99, 98.5f, 98.5f);
    EXPECT_EQ(t.last(abandoned_baby_bottom), 0.0f);
}

TEST(CandlePatterns, EveryPatternKeepsTheTemplateRules)
{
    const Fn all[] = {bearish_star, bullish_star, paper_umbrella, hammer, hanging_man, white_hammer,
                      black_hanging_man, bearish_engulfing, bullish_engulfing, bullish_harami,
                      bearish_harami, bullish_harami_cross, bearish_harami_cross, inverted_hammer,
                      shooting_star, piercing_line, dark_cloud_cover, bearish_doji_star,
                      bullish_doji_star, morning_star, evening_star, morning_doji_star,
                      evening_doji_star, abandoned_baby_bottom, abandoned_baby_top};
    const std::vector<float> walk = randomColumn(3000, 21, 0);
    Bars b;
    std::mt19937 rng(4);
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    for (std::size_t i = 1; i < walk.size(); ++i) {
        const float o = walk[i - 1], c = walk[i];
        b.add(o, std::max(o, c) + u(rng), std::min(o, c) - u(rng), i % 29 == 3 ? M : c);
    }
    int ones = 0;
    expectTemplateRules(b, std::vector<Fn>(std::begin(all), std::end(all)), ones);
    EXPECT_GT(ones, 0);
}

} // namespace
} // namespace corv::indlib::test
