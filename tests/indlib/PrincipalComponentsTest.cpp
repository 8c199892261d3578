// Principal-component indicators: invariants of the decomposition (shares summing to 100,
// orthonormal components through the scores, exact reconstruction), degenerate windows, the sign
// rule and the parameter checks.

#include "IndlibTestSupport.h"

#include <tqrind32/pca.h>

#include <eigen3/Eigen/Dense>

namespace corv::indlib::test {
namespace {

using Fn = std::int16_t (*)();

std::int16_t runN(Fn fn, std::vector<std::vector<float>>& in, std::vector<float> params,
                  std::vector<float>& out)
{
    Call call;
    for (auto& c : in) call.column(c);
    for (float p : params) call.number(p);
    return call.run(out, fn);
}

std::vector<std::vector<float>> randomInputs(int n, std::size_t rows, unsigned seed)
{
    std::vector<std::vector<float>> in;
    for (int j = 0; j < n; ++j) in.push_back(randomColumn(rows, seed + j, 0));
    // Mix them so that the components are not the inputs themselves.
    for (std::size_t r = 0; r < rows; ++r)
        for (int j = 1; j < n; ++j) in[j][r] += 0.5f * in[j - 1][r];
    return in;
}

TEST(PrincipalComponents, SharesSumToHundredAndMatchTheEigenvalues)
{
    const int n = 4, w = 12;
    auto in = randomInputs(n, 60, 5);
    std::vector<std::vector<float>> shares;
    for (int c = 1; c <= n; ++c) {
        std::vector<float> out(60, -1.0f);
        ASSERT_EQ(runN(PCA4Var, in, {float(w), float(c)}, out), 0);
        shares.push_back(out);
    }
    for (std::size_t r = 0; r < 60; ++r) {
        if (r < w - 1) {
            for (int c = 0; c < n; ++c) EXPECT_TRUE(miss(shares[c][r]));
            continue;
        }
        // Reference: the eigenvalues of the window's scatter matrix, largest first.
        Eigen::MatrixXd x(w, n);
        for (int t = 0; t < w; ++t)
            for (int j = 0; j < n; ++j) x(t, j) = in[j][r - w + 1 + t];
        x.rowwise() -= x.colwise().mean();
        Eigen::SelfAdjointEigenSolver<Eigen::MatrixXd> es(x.transpose() * x);
        const double total = es.eigenvalues().sum();
        double sum = 0;
        for (int c = 0; c < n; ++c) {
            sum += shares[c][r];
            EXPECT_NEAR(shares[c][r], 100.0 * es.eigenvalues()(n - 1 - c) / total, 1e-3);
            if (c > 0) {
                EXPECT_GE(shares[c - 1][r], shares[c][r]);
            }
        }
        EXPECT_NEAR(sum, 100.0, 1e-3);
    }
}

TEST(PrincipalComponents, ScoresAreCoordinatesInAnOrthonormalBasis)
{
    // With every component non-zero, the squared scores add up to the squared distance of the
    // latest row from the window mean, and rebuilding from all components gives the row back.
    const int n = 5, w = 20;
    const std::size_t rows = 80;
    auto in = randomInputs(n, rows, 17);
    std::vector<std::vector<float>> scores;
    for (int c = 1; c <= n; ++c) {
        std::vector<float> out(rows, -1.0f);
        ASSERT_EQ(runN(PCA5, in, {float(w), float(c)}, out), 0);
        scores.push_back(out);
    }
    for (std::size_t r = w - 1; r < rows; ++r) {
        double dist = 0, sq = 0;
        for (int j = 0; j < n; ++j) {
            double mean = 0;
            for (int t = 0; t < w; ++t) mean += in[j][r - w + 1 + t];
            mean /= w;
            dist += (in[j][r] - mean) * (in[j][r] - mean);
        }
        for (int c = 0; c < n; ++c) sq += double(scores[c][r]) * scores[c][r];
        EXPECT_NEAR(sq, dist, 1e-4 * std::max(1.0, dist)) << r;
    }
    for (int v = 1; v <= n; ++v) {
        std::vector<float> full(rows, -1.0f), mean(rows, -1.0f);
        ASSERT_EQ(runN(PCA5Filter, in, {float(w), 100.0f, float(v)}, full), 0);
        ASSERT_EQ(runN(PCA5Filter, in, {float(w), 0.0f, float(v)}, mean), 0);
        for (std::size_t r = w - 1; r < rows; ++r) {
            double m = 0;
            for (int t = 0; t < w; ++t) m += in[v - 1][r - w + 1 + t];
            EXPECT_NEAR(full[r], in[v - 1][r], 1e-3);
            EXPECT_NEAR(mean[r], m / w, 1e-3);
        }
    }
}

TEST(PrincipalComponents, DegenerateWindows)
{
    const std::size_t rows = 10;
    std::vector<std::vector<float>> flat(3, std::vector<float>(rows, 4.0f));
    std::vector<float> out(rows, -1.0f);
    ASSERT_EQ(runN(PCA3Var, flat, {5, 1}, out), 0);
    EXPECT_EQ(out[4], 0.0f);
    ASSERT_EQ(runN(PCA3, flat, {5, 2}, out), 0);
    EXPECT_EQ(out[9], 0.0f);
    ASSERT_EQ(runN(PCA3Filter, flat, {5, 100, 2}, out), 0);
    EXPECT_EQ(out[9], 4.0f);

    // Two inputs that are multiples of each other and one independent: two components.
    auto in = randomInputs(3, 30, 3);
    for (std::size_t r = 0; r < 30; ++r) in[1][r] = 2.0f * in[0][r];
    ASSERT_EQ(runN(PCA3Var, in, {8, 3}, out = std::vector<float>(30, -1.0f)), 0);
    for (std::size_t r = 7; r < 30; ++r) EXPECT_NEAR(out[r], 0.0f, 1e-4);
    ASSERT_EQ(runN(PCA3, in, {8, 3}, out), 0);
    for (std::size_t r = 7; r < 30; ++r) EXPECT_EQ(out[r], 0.0f);

    // Input shorter than the window: every row missing.
    std::vector<std::vector<float>> shortIn(4, std::vector<float>(3, 1.0f));
    std::vector<float> shortOut(3, -1.0f);
    ASSERT_EQ(runN(PCA4, shortIn, {4, 1}, shortOut), 0);
    EXPECT_TRUE(sameColumn(shortOut, {M, M, M}));
}

TEST(PrincipalComponents, SignsStayStableFromRowToRow)
{
    const std::size_t rows = 200;
    std::vector<std::vector<float>> in(3, std::vector<float>(rows));
    std::mt19937 rng(1);
    std::normal_distribution<float> noise(0.0f, 0.05f);
    for (std::size_t r = 0; r < rows; ++r) {
        const float t = static_cast<float>(r) * 0.1f;
        in[0][r] = t + noise(rng);
        in[1][r] = 2 * t + noise(rng);
        in[2][r] = -t + noise(rng);
    }
    std::vector<float> out(rows, 0.0f);
    ASSERT_EQ(runN(PCA3, in, {10, 1}, out), 0);
    // The latest row is always above the window mean along the trend; the first row's sign comes
    // from the fixed start vector (-0.5, -1, -1.5), the later ones follow it.
    for (std::size_t r = 9; r < rows; ++r) EXPECT_LT(out[r], 0.0f) << r;
}

TEST(PrincipalComponents, LagFamily)
{
    auto x = randomColumn(100, 8, 0);
    std::vector<float> out(100, -1.0f);
    Call a;
    ASSERT_EQ(a.column(x).number(10).number(1).number(0).run(out, PCALagVar), 0);
    for (std::size_t r = 9; r < 100; ++r) EXPECT_NEAR(out[r], 100.0f, 1e-4);

    // Shares with 3 lags sum to 100 from row W + L - 1 on; the rows before are missing.
    std::vector<float> sum(100, 0.0f);
    for (int c = 1; c <= 4; ++c) {
        Call b;
        ASSERT_EQ(b.column(x).number(10).number(float(c)).number(3).run(out, PCALagVar), 0);
        for (std::size_t r = 0; r < 100; ++r) sum[r] = miss(out[r]) ? M : sum[r] + out[r];
    }
    for (std::size_t r = 0; r < 12; ++r) EXPECT_TRUE(miss(sum[r]));
    for (std::size_t r = 12; r < 100; ++r) EXPECT_NEAR(sum[r], 100.0f, 1e-3);

    // Rebuilding variable L + 1 (the input itself) from all components gives the input back;
    // variable 1 is the copy lagged by L rows.
    for (int v : {4, 1}) {
        Call c;
        ASSERT_EQ(c.column(x).number(10).number(100).number(float(v)).number(3).run(out, PCALagFilter), 0);
        for (std::size_t r = 12; r < 100; ++r) EXPECT_NEAR(out[r], x[r - (4 - v)], 1e-3) << v;
    }
}

TEST(PrincipalComponents, InvalidParametersLeaveOutputUntouched)
{
    auto in4 = randomInputs(4, 20, 2);
    auto in3 = randomInputs(3, 20, 2);
    auto x = randomColumn(20, 9, 0);
    std::vector<float> out(20, -7.0f);
    EXPECT_EQ(runN(PCA4, in4, {3, 1}, out), 1);
    EXPECT_EQ(runN(PCA4, in4, {M, 1}, out), 1);
    EXPECT_EQ(runN(PCA4Var, in4, {6, 5}, out), 1);
    EXPECT_EQ(runN(PCA4Var, in4, {6, 0}, out), 1);
    EXPECT_EQ(runN(PCA3Filter, in3, {6, 101, 1}, out), 1);
    EXPECT_EQ(runN(PCA3Filter, in3, {6, M, 1}, out), 1);
    EXPECT_EQ(runN(PCA3Filter, in3, {6, 50, 4}, out), 1);
    struct LagCase
    {
        float w, c, l;
    } lagCases[] = {{5, 1, 5}, {5, 3, 1}, {5, 0, 1}, {5, 1, -1}};
    for (const LagCase& k : lagCases) {
        Call c;
        EXPECT_EQ(c.column(x).number(k.w).number(k.c).number(k.l).run(out, PCALag), 1);
    }
    EXPECT_TRUE(sameColumn(out, std::vector<float>(20, -7.0f)));
    Call ok;  // a missing lag count reads as 0 lags
    EXPECT_EQ(ok.column(x).number(5).number(1).number(M).run(out, PCALag), 0);
}

} // namespace
} // namespace corv::indlib::test
