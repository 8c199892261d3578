// Moving high, low, range and midpoint over a trailing window of valid rows.

#include "IndlibTestSupport.h"

#include <tqrind32/movinghighlow.h>

namespace corv::indlib::test {
namespace {

using Fn = std::int16_t (*)();

std::vector<float> runOne(Fn fn, std::vector<float> x, float p)
{
    return Call().column(x).number(p).runFresh(fn, x.size());
}

std::vector<float> runPair(Fn fn, std::vector<float> h, std::vector<float> l, float p)
{
    return Call().column(h).column(l).number(p).runFresh(fn, h.size());
}

TEST(MovingHighLow, Examples)
{
    EXPECT_TRUE(sameColumn(runOne(moving_high, {1, 5, 2, M, 3}, 3), {M, M, 5, 5, 5}));
    EXPECT_TRUE(sameColumn(runOne(maximum_value, {1, 5, 2, M, 3}, 3), {M, M, 5, 5, 5}));
    EXPECT_TRUE(sameColumn(runOne(moving_low, {4, M, 6, 2}, 1), {4, 4, 6, 2}));
    EXPECT_TRUE(sameColumn(runOne(minimum_value, {4, M, 6, 2}, 2), {M, M, 4, 2}));
    EXPECT_TRUE(sameColumn(runOne(range_max_min, {1, 5, 2, M, 3}, 3), {M, M, 4, 4, 3}));
    // A row with the high missing but the low present is skipped as a whole.
    EXPECT_TRUE(sameColumn(runPair(moving_range, {5, M, 7, 6}, {1, 0, 2, 4}, 2), {M, M, 6, 5}));
    EXPECT_TRUE(sameColumn(runPair(moving_range_mid, {5, M, 7, 6}, {1, 0, 2, 4}, 2), {M, M, 4, 4.5f}));
}

TEST(MovingHighLow, BadPeriodsWriteNothing)
{
    for (float p : {0.0f, -2.0f, M}) {
        std::vector<float> x{1, 2}, out{9, 9};
        Call c;
        c.column(x).number(p);
        EXPECT_EQ(c.run(out, moving_high), 1);
        EXPECT_TRUE(sameColumn(out, {9, 9}));
    }
}

std::vector<float> refExtreme(const std::vector<float>& x, int p, int what)
{
    std::vector<float> out(x.size(), M);
    for (std::size_t r = 0; r < x.size(); ++r) {
        float hi = -3e38f, lo = 3e38f;
        int k = 0;
        for (std::ptrdiff_t j = r; j >= 0 && k < p; --j) {
            if (miss(x[j])) continue;
            hi = std::max(hi, x[j]);
            lo = std::min(lo, x[j]);
            ++k;
        }
        if (k == p) out[r] = what == 0 ? hi : what == 1 ? lo : float(double(hi) - lo);
    }
    return out;
}

TEST(MovingHighLow, MatchARescanOnRandomColumns)
{
    const int p = 20;
    for (std::size_t len : {std::size_t(1), std::size_t(p - 1), std::size_t(p), std::size_t(10000)}) {
        const std::vector<float> x = randomColumn(len, 31 + unsigned(len));
        EXPECT_TRUE(sameColumn(runOne(moving_high, x, p), refExtreme(x, p, 0)));
        EXPECT_TRUE(sameColumn(runOne(moving_low, x, p), refExtreme(x, p, 1)));
        const std::vector<float> range = refExtreme(x, p, 2);
        EXPECT_TRUE(sameColumn(runOne(range_max_min, x, p), range));
        EXPECT_TRUE(sameColumn(runOne(range_max_min2, x, p), range));
    }
    // Equal values leaving the window (ties) keep the extreme right.
    std::vector<float> steps(500);
    for (std::size_t i = 0; i < steps.size(); ++i) steps[i] = float((i / 7) % 5);
    EXPECT_TRUE(sameColumn(runOne(moving_high, steps, 6), refExtreme(steps, 6, 0)));
}

} // namespace
} // namespace corv::indlib::test
