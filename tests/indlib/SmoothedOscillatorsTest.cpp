// Smoothed variants of the oscillators and of the moving extremes equal the raw computation
// followed by the named average, as the host would chain them.

#include "IndlibTestSupport.h"

#include <tqrind32/movinghighlow.h>
#include <tqrind32/oscillators.h>

namespace corv::indlib::test {
namespace {

TEST(SmoothedOscillators, SingleSmoothingEqualsTheChainedAverage)
{
    std::vector<float> x = randomColumn(400, 77), raw(400), want(400), got(400);
    Call a;
    a.column(x).number(14);
    ASSERT_EQ(a.run(raw, relative_strength_index), 0);
    Call b;
    b.column(raw).number(5);
    ASSERT_EQ(b.run(want, simple_movavg), 0);
    Call c;
    c.column(x).number(14).number(5);
    ASSERT_EQ(c.run(got, rsi_simple_movavg), 0);
    EXPECT_TRUE(sameColumn(got, want));
}

TEST(SmoothedOscillators, DifferenceSmoothingEqualsTheChainedDifference)
{
    std::vector<float> x = randomColumn(400, 78), raw(400), want(400), got(400);
    Call a;
    a.column(x).number(10);
    ASSERT_EQ(a.run(raw, moving_high), 0);
    Call b;
    b.column(raw).number(0.2f).number(0.05f);
    ASSERT_EQ(b.run(want, exponential_movavg_difference), 0);
    Call c;
    c.column(x).number(10).number(0.2f).number(0.05f);
    ASSERT_EQ(c.run(got, moving_high_exp_movavg_diff), 0);
    EXPECT_TRUE(sameColumn(got, want));
}

TEST(SmoothedOscillators, VolumeWeightedVariantTakesTheVolumeAfterTheRawOperands)
{
    std::vector<float> h = randomColumn(300, 79, 0), l(300), c(300), v(300, 1000.0f), raw(300),
                       want(300), got(300);
    for (int i = 0; i < 300; ++i) {
        l[i] = h[i] - 2;
        c[i] = h[i] - 1;
        v[i] = 1000.0f + float(i % 7) * 100;
    }
    Call a;
    a.column(h).column(l).column(c).number(9);
    ASSERT_EQ(a.run(raw, williams_percent_r), 0);
    Call b;
    b.column(raw).column(v).number(4);
    ASSERT_EQ(b.run(want, volwgt_movavg), 0);
    Call d;
    d.column(h).column(l).column(c).number(9).column(v).number(4);
    ASSERT_EQ(d.run(got, percent_r_volwgt_movavg), 0);
    EXPECT_TRUE(sameColumn(got, want));
}

TEST(SmoothedOscillators, BadRawParameterStopsTheVariant)
{
    std::vector<float> x{1, 2, 3}, out{9, 9, 9};
    Call c;
    c.column(x).number(0).number(3);
    EXPECT_EQ(c.run(out, moving_low_simple_movavg), 1);
    EXPECT_TRUE(sameColumn(out, {9, 9, 9}));
}

} // namespace
} // namespace corv::indlib::test
