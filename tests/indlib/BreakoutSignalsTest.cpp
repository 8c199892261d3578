// Breakout and crossover signals: base operators and the composites that chain indicators.

#include "IndlibTestSupport.h"

#include <tqrind32/breakouts.h>
#include <tqrind32/movinghighlow.h>
#include <tqrind32/oscillators.h>

namespace corv::indlib::test {
namespace {

using Fn = std::int16_t (*)();

std::vector<float> against(Fn fn, std::vector<float> a, float b)
{
    return Call().column(a).number(b).runFresh(fn, a.size());
}

std::vector<float> pair(Fn fn, std::vector<float> a, std::vector<float> b)
{
    return Call().column(a).column(b).runFresh(fn, a.size());
}

TEST(BreakoutSignals, BaseOperators)
{
    EXPECT_TRUE(sameColumn(against(breakout_above, {1, 2, 2, 3}, 2), {M, 0, 0, 1}));
    EXPECT_TRUE(sameColumn(against(breakout_above, {3, 2, 3}, 2), {M, 0, 0}));
    EXPECT_TRUE(sameColumn(against(breakout_above, {1, M, 3}, 2), {M, M, 1}));
    EXPECT_TRUE(sameColumn(against(breakout_below, {3, 2, 1, 0}, 2), {M, 0, 1, 0}));
    EXPECT_TRUE(sameColumn(against(above, {1, 2, 3, M}, 2), {0, 0, 1, M}));
    EXPECT_TRUE(sameColumn(against(below, {1, 2, 3}, 2), {1, 0, 0}));
    EXPECT_TRUE(sameColumn(pair(above, {1, 5}, {0, 6}), {1, 0}));
    std::vector<float> x{5, M, 7, 8}, out(4);
    Call c;
    c.column(x);
    EXPECT_EQ(c.run(out, lag1), 0);
    EXPECT_TRUE(sameColumn(out, {M, M, 5, 7}));
}

TEST(BreakoutSignals, MovingHighBreakoutComparesWithThePreviousRowsHigh)
{
    // Moving high (2): M, 2, 3, 3, 5; lagged: M, M, 2, 3, 3. Crossing above on the last row.
    std::vector<float> x{1, 2, 3, 2, 5}, out(5);
    Call c;
    c.column(x).number(2);
    EXPECT_EQ(c.run(out, moving_high_breakout), 0);
    EXPECT_TRUE(sameColumn(out, {M, M, M, 0, 1}));
}

// Runs `fn` with the given operands and returns the output.
template <class Setup>
std::vector<float> runWith(Fn fn, std::size_t n, Setup setup)
{
    std::vector<float> out(n, -1.0f);
    Call c;
    setup(c);
    EXPECT_EQ(c.run(out, fn), 0);
    return out;
}

TEST(BreakoutSignals, CompositesEqualTheirChains)
{
    const std::size_t n = 300;
    std::vector<float> x = randomColumn(n, 91), h(n), l(n);
    for (std::size_t i = 0; i < n; ++i) {
        h[i] = miss(x[i]) ? M : x[i] + 1.0f + float(i % 3);
        l[i] = miss(x[i]) ? M : x[i] - 1.0f - float(i % 5);
    }
    // Averages crossing: breakout_above over the two averages.
    std::vector<float> a = runWith(simple_movavg, n, [&](Call& c) { c.column(x).number(5); });
    std::vector<float> b = runWith(simple_movavg, n, [&](Call& c) { c.column(x).number(20); });
    EXPECT_TRUE(sameColumn(runWith(simple_movavg_crossover_above, n, [&](Call& c) { c.column(x).number(5).number(20); }),
                           pair(breakout_above, a, b)));
    EXPECT_TRUE(sameColumn(runWith(price_below_simple_movavg, n, [&](Call& c) { c.column(x).number(5); }),
                           pair(below, x, a)));
    // Close average against open average: `below` of the first average against the second.
    EXPECT_TRUE(sameColumn(runWith(close_avg_above_open_avg, n, [&](Call& c) { c.column(x).column(x).number(5); }),
                           pair(below, a, a)));
    // %K over two periods.
    std::vector<float> k1 = runWith(stochastic_k, n, [&](Call& c) { c.column(h).column(l).column(x).number(5); });
    std::vector<float> k2 = runWith(stochastic_k, n, [&](Call& c) { c.column(h).column(l).column(x).number(14); });
    EXPECT_TRUE(sameColumn(runWith(stochastic_crossover_below, n, [&](Call& c) { c.column(h).column(l).column(x).number(5).number(14); }),
                           pair(breakout_below, k1, k2)));
    // %D against %K: %D is operand 1.
    std::vector<float> d = runWith(stochastic_d, n, [&](Call& c) { c.column(h).column(l).column(x).number(14).number(3); });
    EXPECT_TRUE(sameColumn(runWith(stochastic_kd_crossover_above, n, [&](Call& c) { c.column(h).column(l).column(x).number(5).number(14).number(3); }),
                           pair(breakout_above, d, k1)));
    // CCI against CCI.
    std::vector<float> c1 = runWith(commodity_channel_index, n, [&](Call& c) { c.column(h).column(l).column(x).number(10).number(0.015f); });
    std::vector<float> c2 = runWith(commodity_channel_index, n, [&](Call& c) { c.column(h).column(l).column(x).number(20).number(0.015f); });
    EXPECT_TRUE(sameColumn(runWith(cci_crossover_above, n, [&](Call& c) { c.column(h).column(l).column(x).number(10).number(0.015f).number(20).number(0.015f); }),
                           pair(breakout_above, c1, c2)));
    // %R against a level: %R below the level.
    std::vector<float> r = runWith(williams_percent_r, n, [&](Call& c) { c.column(h).column(l).column(x).number(10); });
    EXPECT_TRUE(sameColumn(runWith(percent_r_above, n, [&](Call& c) { c.column(h).column(l).column(x).number(10).number(20); }),
                           against(below, r, 20)));
    // Price against the upper envelope.
    std::vector<float> env = runWith(simple_movavg_envelope_high, n, [&](Call& c) { c.column(x).number(10).number(0.01f); });
    EXPECT_TRUE(sameColumn(runWith(simple_envelope_high_breakout, n, [&](Call& c) { c.column(x).number(10).number(0.01f); }),
                           pair(breakout_above, x, env)));
}

TEST(BreakoutSignals, FailingStepEndsTheComposite)
{
    std::vector<float> x{1, 2, 3}, out{9, 9, 9};
    Call c;
    c.column(x).number(2).number(0);
    EXPECT_EQ(c.run(out, simple_movavg_crossover_above), 1);
    EXPECT_FALSE(miss(out[2]));  // the first average was written
    std::vector<float> untouched{9, 9, 9};
    Call d;
    d.column(x).number(0).number(2);
    EXPECT_EQ(d.run(untouched, simple_movavg_crossover_above), 1);
    EXPECT_TRUE(sameColumn(untouched, {9, 9, 9}));
}

} // namespace
} // namespace corv::indlib::test
