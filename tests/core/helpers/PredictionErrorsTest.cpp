#include "core/helpers/PredictionErrors.h"
#include "core/rt/Missing.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace corv;
using namespace corv::Qortex2;

namespace {

struct Measures {
    double correlation;
    float rsquared;
    float average;
    double mse;
    double sign;
};

Measures all(int32_t num, const std::vector<double>& a, const std::vector<double>& p)
{
    return {Correlation(num, a, p), RSquared(num, a, p), average_error(num, a, p),
            MeanSquaredError(num, a, p), PercentCorrectSign(num, a, p)};
}

} // namespace

TEST(PredictionErrorsTest, Table)
{
    const double M = kMissingDouble;
    struct Row {
        const char* what;
        std::vector<double> act, pred;
        Measures expected;
    } rows[] = {
        {"perfect", {1, 2, 3}, {1, 2, 3}, {1, 1, 0, 0, 100}},
        {"negated", {1, 2, 3}, {-1, -2, -3}, {-1, float(1 - 56.0 / 2), 4, 56.0 / 3, 0}},
        {"constant prediction", {1, 2, 3}, {2, 2, 2}, {0, 0, float(2.0 / 3), 2.0 / 3, 100}},
        {"constant actual", {1, 1, 1}, {1, 2, 3}, {0, 0, 1, 5.0 / 3, 100}},
        {"all missing", {M, 1, M}, {1, M, 3.3e38}, {0, 0, 0, 0, 0}},
        {"worse than the mean", {2, 4}, {10, 0}, {-1, -39.0f, 6, 40, 50}},
    };
    for (const Row& r : rows) {
        const Measures m = all(int32_t(r.act.size()), r.act, r.pred);
        EXPECT_NEAR(m.correlation, r.expected.correlation, 1e-12) << r.what;
        EXPECT_FLOAT_EQ(m.rsquared, r.expected.rsquared) << r.what;
        EXPECT_FLOAT_EQ(m.average, r.expected.average) << r.what;
        EXPECT_NEAR(m.mse, r.expected.mse, 1e-12) << r.what;
        EXPECT_EQ(m.sign, r.expected.sign) << r.what;
    }
}

TEST(PredictionErrorsTest, SignCountsAllRowsButOthersOnlyValidOnes)
{
    const std::vector<double> act = {1, -1, 0, 5};
    const std::vector<double> pred = {2, -3, 0, kMissingDouble};
    EXPECT_EQ(PercentCorrectSign(4, act, pred), 50);
    const std::vector<double> a3(act.begin(), act.begin() + 3), p3(pred.begin(), pred.begin() + 3);
    EXPECT_EQ(Correlation(4, act, pred), Correlation(3, a3, p3));
    EXPECT_EQ(RSquared(4, act, pred), RSquared(3, a3, p3));
    EXPECT_EQ(average_error(4, act, pred), average_error(3, a3, p3));
    EXPECT_EQ(MeanSquaredError(4, act, pred), MeanSquaredError(3, a3, p3));
    // A value that is not a number is not below 3.3E38: its row is left out like a missing one.
    const std::vector<double> nanPred = {2, -3, 0, std::nan("")};
    EXPECT_EQ(PercentCorrectSign(4, act, nanPred), 50);
    EXPECT_EQ(Correlation(4, act, nanPred), Correlation(3, a3, p3));
    EXPECT_EQ(RSquared(4, act, nanPred), RSquared(3, a3, p3));
    EXPECT_EQ(average_error(4, act, nanPred), average_error(3, a3, p3));
    EXPECT_EQ(MeanSquaredError(4, nanPred, act), MeanSquaredError(3, p3, a3));
    // Very large negative values are not left out.
    EXPECT_EQ(PercentCorrectSign(1, std::vector<double>{-3.4e38}, std::vector<double>{-1}), 100);
}

TEST(PredictionErrorsTest, EmptyShortAndCounts)
{
    const std::vector<double> none;
    const Measures m = all(0, none, none);
    EXPECT_EQ(m.correlation, 0);
    EXPECT_EQ(m.rsquared, 0);
    EXPECT_EQ(m.average, 0);
    EXPECT_EQ(m.mse, 0);
    EXPECT_EQ(m.sign, 0);
    EXPECT_EQ(PercentCorrectSign(-2, none, none), 0);

    const std::vector<double> two = {1, 2};
    EXPECT_EQ(test::errorOf([&] { Correlation(3, two, two); }), 9);
    EXPECT_EQ(test::errorOf([&] { PercentCorrectSign(3, two, two); }), 9);
    EXPECT_EQ(test::errorOf([&] { MeanSquaredError(2.5, two, two); }), 0); // 2.5 -> 2
    EXPECT_EQ(test::errorOf([&] { MeanSquaredError(3.5, two, two); }), 9); // 3.5 -> 4
    // An array with a 1-based element 0 is passed from its element 1.
    const std::vector<double> oneBased = {0, 1, 2, 3};
    EXPECT_NEAR(Correlation(3, std::span(oneBased).subspan(1), std::span(oneBased).subspan(1)), 1, 1e-12);
}
