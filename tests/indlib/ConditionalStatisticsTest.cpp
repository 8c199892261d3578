// Conditional statistics: worked cases, parameter checks and a plain reference loop over random
// columns with missing values and conditions.

#include "IndlibTestSupport.h"

#include <tqrind32/conditional.h>

#include <functional>

namespace corv::indlib::test {
namespace {

using Fn = std::int16_t (*)();

std::int16_t run(Fn fn, std::vector<float>& x, std::vector<float>& c, float n,
                 std::vector<float>& out, float z = 0.0f, bool withZ = false)
{
    Call call;
    call.column(x).column(c).number(n);
    if (withZ) call.number(z);
    return call.run(out, fn);
}

bool holds(float c) { return !miss(c) && c != 0.0f; }

// Reference: statistic of W(r), the n most recent qualifying rows at or before r.
std::vector<float> reference(const std::vector<float>& x, const std::vector<float>& c, int n,
                             int stat, float z = 0.0f)
{
    const std::ptrdiff_t rows = static_cast<std::ptrdiff_t>(x.size());
    std::vector<float> out(x.size(), M);
    double rememberedZ = 0, rememberedSd = 0;
    for (std::ptrdiff_t r = rows - 1; r >= 0; --r) {
        std::vector<double> w;
        for (std::ptrdiff_t s = r; s >= 0 && static_cast<int>(w.size()) < n; --s)
            if (!miss(x[s]) && holds(c[s])) w.push_back(x[s]);
        if (static_cast<int>(w.size()) < n) continue;
        double s1 = 0, s2 = 0, hi = w[0], lo = w[0];
        for (double v : w) {
            s1 += v;
            s2 += v * v;
            hi = std::max(hi, v);
            lo = std::min(lo, v);
        }
        const double ss = s2 - s1 * s1 / n;
        const double sd = ss <= 0 ? 0 : std::sqrt(ss / (n - 1));
        switch (stat) {
        case 0: out[r] = float(hi); break;
        case 1: out[r] = float(lo); break;
        case 2: out[r] = float(hi - lo); break;
        case 3: out[r] = float(s1); break;
        case 4: out[r] = float(s1 / n); break;
        case 5: out[r] = float(sd); break;
        case 6:
            if (!miss(x[r]) && !miss(c[r])) {
                rememberedSd = ss <= 0 ? 0 : sd;
                if (rememberedSd != 0) {
                    rememberedZ = (x[r] - s1 / n) / sd;
                    out[r] = float(rememberedZ);
                }
            } else if (rememberedSd != 0) {
                out[r] = float(rememberedZ);
            }
            break;
        case 7: out[r] = float(s1 / n + z * sd); break;
        }
    }
    return out;
}

std::vector<float> referenceLag(const std::vector<float>& x, const std::vector<float>& c, int n)
{
    const std::ptrdiff_t rows = static_cast<std::ptrdiff_t>(x.size());
    std::vector<float> out(x.size(), M);
    for (std::ptrdiff_t r = 0; r < rows; ++r) {
        if (n == 0) {
            out[r] = x[rows - 1];
            continue;
        }
        int k = 0;
        for (std::ptrdiff_t s = r - 1; s >= 0; --s)
            if (holds(c[s]) && ++k == n) {
                out[r] = x[s];
                break;
            }
    }
    return out;
}

const Fn kStats[] = {conditional_maximum_value, conditional_minimum_value,
                     conditional_range_max_min, conditional_sum,
                     conditional_simple_movavg, conditional_standard_deviation,
                     conditional_standard_normal, conditional_inverse_standard_normal};

TEST(ConditionalStatistics, MatchReferenceOnRandomColumns)
{
    for (std::size_t len : {0u, 1u, 4u, 5u, 10u, 2000u}) {
        for (int stat = 0; stat < 8; ++stat) {
            for (int n : {2, 5}) {
                std::vector<float> x = randomColumn(std::max<std::size_t>(len, 1), 11 + stat, 6);
                std::vector<float> c = randomColumn(x.size(), 99 + n, 5);
                for (auto& v : c)
                    if (!miss(v)) v = (int(v * 7) % 3 == 0) ? 0.0f : 1.0f;
                if (len == 0) continue;
                std::vector<float> out(x.size(), -1.0f);
                const bool withZ = stat == 7;
                ASSERT_EQ(run(kStats[stat], x, c, float(n), out, 1.5f, withZ), 0);
                EXPECT_TRUE(sameColumn(out, reference(x, c, n, stat, 1.5f), 2e-4))
                    << "stat " << stat << " n " << n << " len " << len;
            }
        }
    }
}

TEST(ConditionalStatistics, ExtremesOfTrendingSeries)
{
    // A rising series puts the maximum on the departing row at every step.
    std::vector<float> x(3000), c(3000, 1.0f);
    for (std::size_t i = 0; i < x.size(); ++i) x[i] = float(i % 1500) * 0.5f;
    for (int stat : {0, 1, 2}) {
        std::vector<float> out(x.size(), -1.0f);
        ASSERT_EQ(run(kStats[stat], x, c, 700.0f, out), 0);
        EXPECT_TRUE(sameColumn(out, reference(x, c, 700, stat))) << stat;
    }
}

TEST(ConditionalStatistics, LagMatchesReference)
{
    for (int n : {0, 1, 3}) {
        std::vector<float> x = randomColumn(500, 3, 6);
        std::vector<float> c = randomColumn(500, 4, 5);
        for (auto& v : c)
            if (!miss(v)) v = (int(v * 5) % 2 == 0) ? 0.0f : 2.0f;
        std::vector<float> out(500, -1.0f);
        ASSERT_EQ(run(conditional_lag, x, c, float(n), out), 0);
        EXPECT_TRUE(sameColumn(out, referenceLag(x, c, n))) << n;
    }
}

TEST(ConditionalStatistics, WorkedCases)
{
    // The departing row holds the maximum: the next window is searched afresh.
    std::vector<float> x{1, 9, 2, 3, 8};
    std::vector<float> c{1, 1, 1, 1, 1};
    std::vector<float> out(5, 0.0f);
    ASSERT_EQ(run(conditional_maximum_value, x, c, 2, out), 0);
    EXPECT_TRUE(sameColumn(out, {M, 9, 9, 3, 8}));

    // A row whose value is missing is not counted; lag counts it and copies the missing value.
    std::vector<float> xv{5, M, 7, 4};
    std::vector<float> cv{1, 1, 0, 1};
    ASSERT_EQ(run(conditional_sum, xv, cv, 2, out = std::vector<float>(4, 0.0f)), 0);
    EXPECT_TRUE(sameColumn(out, {M, M, M, 9}));
    ASSERT_EQ(run(conditional_lag, xv, cv, 1, out), 0);
    EXPECT_TRUE(sameColumn(out, {M, 5, M, M}));

    // A window of equal values: deviation 0, standard score missing.
    std::vector<float> e{4, 4, 4};
    std::vector<float> ce{1, 1, 1};
    std::vector<float> o3(3, 0.0f);
    ASSERT_EQ(run(conditional_standard_deviation, e, ce, 3, o3), 0);
    EXPECT_TRUE(sameColumn(o3, {M, M, 0}));
    ASSERT_EQ(run(conditional_standard_normal, e, ce, 3, o3), 0);
    EXPECT_TRUE(sameColumn(o3, {M, M, M}));

    // A condition of zeros or missing values: every row missing (lag with N = 0 excepted).
    std::vector<float> zeros{0, M, 0};
    ASSERT_EQ(run(conditional_simple_movavg, e, zeros, 1, o3), 0);
    EXPECT_TRUE(sameColumn(o3, {M, M, M}));
    ASSERT_EQ(run(conditional_lag, e, zeros, 1, o3), 0);
    EXPECT_TRUE(sameColumn(o3, {M, M, M}));
    std::vector<float> inc{1, 2, 3};
    ASSERT_EQ(run(conditional_lag, inc, zeros, 0, o3), 0);
    EXPECT_TRUE(sameColumn(o3, {3, 3, 3}));
}

TEST(ConditionalStatistics, InvalidParametersLeaveOutputUntouched)
{
    std::vector<float> x{1, 2, 3};
    std::vector<float> c{1, 1, 1};
    struct Case
    {
        Fn fn;
        float n;
        bool withZ;
        float z;
    } cases[] = {
        {conditional_sum, 0, false, 0},           {conditional_maximum_value, -2, false, 0},
        {conditional_simple_movavg, M, false, 0}, {conditional_standard_deviation, 1, false, 0},
        {conditional_standard_normal, 1, false, 0}, {conditional_inverse_standard_normal, 3, true, M},
        {conditional_lag, -1, false, 0},          {conditional_lag, 40000, false, 0},
    };
    for (const Case& k : cases) {
        std::vector<float> out(3, -7.0f);
        EXPECT_EQ(run(k.fn, x, c, k.n, out, k.z, k.withZ), 1);
        EXPECT_TRUE(sameColumn(out, {-7, -7, -7}));
    }
    std::vector<float> out(3, -7.0f);
    EXPECT_EQ(run(conditional_lag, x, c, M, out), 0);  // a missing count is 0 for the lag
}

} // namespace
} // namespace corv::indlib::test
