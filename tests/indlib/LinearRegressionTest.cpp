// Linear regression over a window: worked examples, parameter checks and a comparison with a
// plain least-squares fit of every row's window.

#include "SlotHarness.h"

#include <tqrind32/statistics.h>

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace slotharness;

namespace {

using Fn = std::int16_t (*)();

std::vector<float> run1(Fn fn, std::vector<float> y, std::vector<Op> params, std::int16_t status = 0)
{
    return computedOver(fn, std::move(y), std::move(params), status);
}

std::vector<float> run2(Fn fn, std::vector<float> x, std::vector<float> y, int p, std::int16_t status = 0)
{
    return computed(fn, {x, y, p}, y.size(), status);
}

TEST(LinearRegression, SlopeOverRanksSpansMissingRow)
{
    const std::vector<float> out = run1(linear_regression1_slope, {1, 2, M, 4}, {3});
    EXPECT_TRUE(missing(out[0]) && missing(out[1]) && missing(out[2]));
    EXPECT_FLOAT_EQ(out[3], 1.5f);
}

TEST(LinearRegression, ConstantSeries)
{
    const std::vector<float> c(8, 5.0f);
    EXPECT_EQ(run1(linear_regression1_slope, c, {4})[7], 0.0f);
    EXPECT_EQ(run1(linear_regression1_r, c, {4})[7], 0.0f);
    EXPECT_EQ(run1(linear_regression1_r2, c, {4})[7], 0.0f);
    EXPECT_EQ(run1(linear_regression1_standard_error, c, {4})[7], 0.0f);
}

TEST(LinearRegression, Predictions)
{
    // y = 2 x + 1 exactly on the ranks: fitted values lie on the line.
    const std::vector<float> y = {3, 5, 7, 9, 11};
    EXPECT_FLOAT_EQ(run1(linear_regression1_predicted_value, y, {3, 0})[4], 11.0f);
    EXPECT_FLOAT_EQ(run1(linear_regression1_predicted_value, y, {3, 2})[4], 15.0f);
    EXPECT_FLOAT_EQ(run1(linear_regression1_predicted_change, y, {3, 1})[4], 2.0f);
    const std::vector<float> noisy = {3, 6, 6, 10, 11};
    const float fitted = run1(linear_regression1_predicted_value, noisy, {3, 0})[4];
    EXPECT_NEAR(run1(linear_regression1_predicted_change, noisy, {3, 0})[4], fitted - 11.0f, 1e-5);
    std::vector<float> gap = y;
    gap[4] = M;
    EXPECT_TRUE(missing(run1(linear_regression1_predicted_value, gap, {3, 0})[4]));
    EXPECT_FALSE(missing(run1(linear_regression1_slope, gap, {3})[4]));
    // A missing horizon counts as 0.
    EXPECT_FLOAT_EQ(run1(linear_regression1_predicted_value, y, {3, M})[4], 11.0f);
}

TEST(LinearRegression, Intercepts)
{
    const std::vector<float> x = {1, 2, 3, 4}, flatY = {7, 7, 7, 7}, y = {3, 5, 7, 9};
    EXPECT_EQ(run2(linear_regression2_x_intercept, x, flatY, 3)[3], 0.0f);
    EXPECT_TRUE(missing(run2(linear_regression2_x_intercept, flatY, x, 3)[3]));
    EXPECT_FLOAT_EQ(run2(linear_regression2_x_intercept, x, y, 3)[3], -0.5f);
    EXPECT_FLOAT_EQ(run2(linear_regression2_y_intercept, x, y, 3)[3], 1.0f);
    EXPECT_FLOAT_EQ(run2(linear_regression2_slope, x, y, 3)[3], 2.0f);
    EXPECT_FLOAT_EQ(run2(linear_regression2_r, x, y, 3)[3], 1.0f);
}

TEST(LinearRegression, PeriodBelowThree)
{
    const std::vector<float> y = {1, 2, 3, 4};
    for (float p : {2.0f, 0.0f, M})
        EXPECT_EQ(run1(linear_regression1_slope, y, {p}, 1), outColumn(4));
    EXPECT_EQ(run2(linear_regression2_slope, y, y, 2, 1), outColumn(4));
}

// Plain least squares over the P most recent rows with both values present.
std::vector<float> reference(const std::string& what, const std::vector<float>& xs, const std::vector<float>& ys, int p, int h)
{
    std::vector<float> out(ys.size(), M);
    for (long i = 0; i < long(ys.size()); ++i) {
        std::vector<std::pair<double, double>> w;
        for (long j = i; j >= 0 && int(w.size()) < p; --j)
            if (!missing(xs[j]) && !missing(ys[j])) w.push_back({xs[j], ys[j]});
        if (int(w.size()) < p) continue;
        double mx = 0, my = 0;
        for (auto [x, y] : w) mx += x, my += y;
        mx /= p, my /= p;
        double sxx = 0, syy = 0, sxy = 0;
        for (auto [x, y] : w) sxx += (x - mx) * (x - mx), syy += (y - my) * (y - my), sxy += (x - mx) * (y - my);
        const double b = sxy / sxx, a = my - b * mx;
        const bool own = !missing(xs[i]) && !missing(ys[i]);
        double r = 0;
        if (what == "slope") r = b;
        else if (what == "r") r = sxx * syy > 0 ? sxy / std::sqrt(sxx * syy) : 0;
        else if (what == "se") r = std::sqrt(std::max(0.0, (syy - sxy * sxy / sxx) / (p - 1)));
        else if (what == "yint") r = a;
        else if (what == "value") {
            if (!own) continue;
            r = (xs[i] + h) * b + a;
        }
        out[i] = float(r);
    }
    return out;
}

TEST(LinearRegression, MatchesPlainFit)
{
    for (std::size_t len : {1u, 6u, 7u, 10000u}) {
        const std::vector<float> y = randomWalk(len, unsigned(len) + 5, 0.1);
        const std::vector<float> x = randomWalk(len, unsigned(len) + 9, 0.1);
        std::vector<float> ranks(len, M);
        float r = 0;
        for (std::size_t i = 0; i < len; ++i)
            if (!missing(y[i])) ranks[i] = ++r;
        const int p = 7;
        std::size_t bad = 0;
        // On time: the ranks grow with the column, so the sums lose digits; the tolerance allows for it.
        const std::vector<std::tuple<std::string, Fn, double>> onTime = {
            {"slope", linear_regression1_slope, 2e-3}, {"r", linear_regression1_r, 1e-3},
            {"se", linear_regression1_standard_error, 1e-3}};
        for (const auto& [what, fn, tol] : onTime) {
            const std::vector<float> out = run1(fn, y, {p});
            EXPECT_TRUE(sameColumn(out, reference(what, ranks, y, p, 0), tol, &bad)) << what << " len " << len << " row " << bad;
        }
        const std::vector<float> pv = run1(linear_regression1_predicted_value, y, {p, 2});
        EXPECT_TRUE(sameColumn(pv, reference("value", ranks, y, p, 2), 1e-3, &bad)) << "value row " << bad;
        const std::vector<std::pair<std::string, Fn>> onSeries = {
            {"slope", linear_regression2_slope}, {"r", linear_regression2_r},
            {"se", linear_regression2_standard_error}, {"yint", linear_regression2_y_intercept}};
        for (const auto& [what, fn] : onSeries) {
            const std::vector<float> out = run2(fn, x, y, p);
            EXPECT_TRUE(sameColumn(out, reference(what, x, y, p, 0), 2e-3, &bad)) << what << " len " << len << " row " << bad;
        }
    }
}

} // namespace

namespace {

// The slope on time with the running sums exactly as defined (ranks, then the backward window;
// several pairs at a time in extended precision). The library takes the slope from linearly
// weighted running sums of the values instead: equal up to rounding (relative 1e-6).
std::vector<float> slopeReference(const std::vector<float>& y, int p)
{
    const long n = long(y.size());
    std::vector<float> x(n, M), out(n);
    float rank = 0;
    for (long i = 0; i < n; ++i)
        if (!missing(y[i])) x[i] = (rank += 1.0f);
    long lo = n - 1;
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    int count = 0;
    for (long i = n - 1; i >= 0; --i) {
        if (count == p - 1) {
            while (lo >= 0) {
                const long j = lo--;
                if (!missing(y[j])) {
                    sx += x[j], sy += y[j], sxx += double(x[j]) * x[j], sxy += double(x[j]) * y[j];
                    ++count;
                    break;
                }
            }
        } else if (count < p) {
            long double ax = sx, ay = sy, axx = sxx, axy = sxy;
            while (count < p && lo >= 0) {
                const long j = lo--;
                if (!missing(y[j])) {
                    ax += x[j], ay += y[j], axx += (long double)x[j] * x[j], axy += (long double)x[j] * y[j];
                    ++count;
                }
            }
            sx = double(ax), sy = double(ay), sxx = double(axx), sxy = double(axy);
        }
        if (count == p) {
            const float d = float(sxx - sx * sx / p);
            out[i] = d == 0 ? M : float((sxy - sx * sy / p) / double(d));
        } else {
            out[i] = M;
        }
        if (!missing(y[i])) {
            sx -= x[i], sy -= y[i], sxx -= double(x[i]) * x[i], sxy -= double(x[i]) * y[i];
            --count;
        }
    }
    return out;
}

TEST(LinearRegression, SlopeOnTimeMatchesTheDefinedSums)
{
    for (double gaps : {0.0, 0.003, 0.3}) {
        for (int p : {3, 20, 77}) {
            const std::vector<float> y = randomWalk(30000, unsigned(p + int(gaps * 1000)), gaps);
            std::size_t bad = 0;
            EXPECT_TRUE(sameColumn(run1(linear_regression1_slope, y, {p}), slopeReference(y, p), 1e-6, &bad))
                << p << " " << gaps << " row " << bad;
        }
    }
}

} // namespace
