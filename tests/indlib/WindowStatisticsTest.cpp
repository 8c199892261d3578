// Statistics over a window: the worked examples, parameter checks and a comparison with a plain
// two-pass computation over the P most recent valid values of every row.

#include "SlotHarness.h"

#include <tqrind32/statistics.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

using namespace slotharness;

namespace {

using Fn = std::int16_t (*)();

std::vector<float> run(Fn fn, std::vector<float> in, std::vector<Op> params, std::int16_t status = 0)
{
    return computedOver(fn, std::move(in), std::move(params), status);
}

TEST(WindowStatistics, WorkedExamples)
{
    std::vector<float> v = run(variance, {1, 3}, {2});
    EXPECT_TRUE(missing(v[0]));
    EXPECT_FLOAT_EQ(v[1], 2.0f);
    std::vector<float> sd = run(standard_deviation, {1, 3}, {2});
    EXPECT_FLOAT_EQ(sd[1], 1.4142135f);

    const std::vector<float> s = {1, 1, 1, 5};
    for (auto [fn, expected] : std::vector<std::pair<Fn, float>>{
             {mean_absolute_deviation, 1.5f}, {skewness, 0.75f}, {kurtosis, -1.6875f}}) {
        std::vector<float> out = run(fn, s, {4});
        EXPECT_TRUE(missing(out[0]) && missing(out[1]) && missing(out[2]));
        EXPECT_NEAR(out[3], expected, 1e-5);
    }
}

TEST(WindowStatistics, ConstantSeries)
{
    const std::vector<float> c(6, 7.0f);
    EXPECT_EQ(run(standard_deviation, c, {3})[5], 0.0f);
    EXPECT_EQ(run(variance, c, {3})[5], 0.0f);
    EXPECT_EQ(run(inverse_standard_normal, c, {3, 2.0f})[5], 7.0f);
    for (Fn fn : {standard_normal, skewness, kurtosis}) EXPECT_TRUE(missing(run(fn, c, {3})[5]));
}

TEST(WindowStatistics, OwnMissingValue)
{
    const std::vector<float> s = {1, 2, 4, M};
    EXPECT_FLOAT_EQ(run(variance, s, {3})[3], run(variance, s, {3})[2]);
    EXPECT_TRUE(!missing(run(mean_absolute_deviation, s, {3})[3]));
    EXPECT_TRUE(missing(run(standard_normal, s, {3})[3]));
    EXPECT_TRUE(missing(run(inverse_standard_normal, s, {3, 1.0f})[3]));
    // The window stretches over the missing row.
    const std::vector<float> gap = {1, M, 3};
    EXPECT_FLOAT_EQ(run(variance, gap, {2})[2], 2.0f);
}

TEST(WindowStatistics, BadParameters)
{
    const std::vector<float> s = {1, 2, 3};
    for (Fn fn : {variance, standard_deviation, mean_absolute_deviation, skewness, kurtosis, standard_normal}) {
        for (float p : {1.0f, 0.0f, -3.0f, M, 40000.0f})
            EXPECT_EQ(run(fn, s, {p}, 1), outColumn(3));
    }
    EXPECT_EQ(run(inverse_standard_normal, s, {2, M}, 1), outColumn(3));
    std::vector<float> out = outColumn(3);
    EXPECT_EQ(call(tqr_random, out, {M, 1.0f}), 1);
}

TEST(WindowStatistics, RandomIsReproducibleAndBounded)
{
    std::vector<float> a = outColumn(500), b = outColumn(500), r = outColumn(500);
    ASSERT_EQ(call(tqr_random, a, {2.0f, 5.0f}), 0);
    ASSERT_EQ(call(tqr_random, b, {2.0f, 5.0f}), 0);
    EXPECT_EQ(a, b);
    ASSERT_EQ(call(tqr_random, r, {5.0f, 2.0f}), 0);
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_GE(a[i], 2.0f);
        EXPECT_LE(a[i], 5.0f);
        EXPECT_GE(r[i], 2.0f);
        EXPECT_LE(r[i], 5.0f);
    }
    EXPECT_NE(a[0], a[1]);
}

// Plain computation: the P most recent valid values at or before each row, two passes.
std::vector<float> reference(const std::string& stat, const std::vector<float>& in, int p, float z)
{
    std::vector<float> out(in.size(), M);
    for (std::size_t i = 0; i < in.size(); ++i) {
        std::vector<double> w;
        for (long j = long(i); j >= 0 && int(w.size()) < p; --j)
            if (!missing(in[j])) w.push_back(in[j]);
        if (int(w.size()) < p) continue;
        double m = 0;
        for (double x : w) m += x;
        m /= p;
        double ss = 0;
        for (double x : w) ss += (x - m) * (x - m);
        const double s = std::sqrt(ss / (p - 1));
        const bool own = !missing(in[i]);
        double r = 0;
        if (stat == "variance") r = ss / (p - 1);
        else if (stat == "standard_deviation") r = s;
        else if (stat == "mean_absolute_deviation") {
            for (double x : w) r += std::fabs(x - m);
            r /= p;
        } else if (stat == "skewness" || stat == "kurtosis") {
            if (s == 0) continue;
            for (double x : w) r += std::pow((x - m) / s, stat == "skewness" ? 3 : 4);
            r = r / p - (stat == "kurtosis" ? 3 : 0);
        } else if (stat == "standard_normal") {
            if (!own || s == 0) continue;
            r = (in[i] - m) / s;
        } else {
            if (!own) continue;
            r = m + z * s;
        }
        out[i] = float(r);
    }
    return out;
}

TEST(WindowStatistics, MatchesTwoPassReference)
{
    const std::vector<std::pair<std::string, Fn>> stats = {
        {"variance", variance},
        {"standard_deviation", standard_deviation},
        {"mean_absolute_deviation", mean_absolute_deviation},
        {"skewness", skewness},
        {"kurtosis", kurtosis},
        {"standard_normal", standard_normal},
        {"inverse_standard_normal", inverse_standard_normal},
    };
    const int p = 9;
    for (std::size_t len : {1u, 8u, 9u, 10000u}) {
        const std::vector<float> in = randomWalk(len, unsigned(len), 0.15);
        for (const auto& [name, fn] : stats) {
            const std::vector<float> out = run(fn, in, {p, -1.5f});
            const std::vector<float> ref = reference(name, in, p, -1.5f);
            std::size_t bad = 0;
            EXPECT_TRUE(sameColumn(out, ref, 2e-4, &bad))
                << name << " len " << len << " row " << bad << ": " << out[bad] << " vs " << ref[bad];
        }
    }
}

} // namespace

namespace {

// The running sums exactly as the computation defines them, one row at a time: a window taking in
// several values at once accumulates in extended precision, one value in Double; values leave
// the sums as they entered. The fast paths of the library must give these results bit for bit.
std::vector<float> runningSumReference(const std::vector<float>& in, int p, bool root)
{
    std::vector<float> out(in.size());
    long lo = long(in.size()) - 1;
    double s1 = 0, s2 = 0;
    int count = 0;
    for (long i = long(in.size()) - 1; i >= 0; --i) {
        if (count == p - 1) {
            while (lo >= 0) {
                const float v = in[lo--];
                if (!missing(v)) {
                    s1 += v;
                    s2 += double(v) * v;
                    ++count;
                    break;
                }
            }
        } else if (count < p) {
            long double a1 = s1, a2 = s2;
            while (count < p && lo >= 0) {
                const float v = in[lo--];
                if (!missing(v)) {
                    a1 += (long double)v;
                    a2 += (long double)v * v;
                    ++count;
                }
            }
            s1 = double(a1);
            s2 = double(a2);
        }
        if (count == p) {
            const double t = s2 - s1 * s1 / p;
            out[i] = root ? (t > 0 ? float(std::sqrt(t / (p - 1))) : 0.0f) : float(t / (p - 1));
        } else {
            out[i] = M;
        }
        if (!missing(in[i])) {
            s1 -= in[i];
            s2 -= double(in[i]) * in[i];
            --count;
        }
    }
    return out;
}

TEST(WindowStatistics, VarianceAndDeviationAreBitExact)
{
    for (double gaps : {0.0, 0.002, 0.2}) {
        for (int p : {2, 3, 20, 101}) {
            const std::vector<float> in = randomWalk(20000, unsigned(p * 13 + int(gaps * 1000)), gaps, 1000.0f);
            EXPECT_EQ(run(variance, in, {p}), runningSumReference(in, p, false)) << p << " " << gaps;
            EXPECT_EQ(run(standard_deviation, in, {p}), runningSumReference(in, p, true)) << p << " " << gaps;
        }
    }
}

} // namespace
