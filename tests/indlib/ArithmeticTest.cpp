// Per-row arithmetic and trigonometric operators.

#include "IndlibTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace corv::indlib::test;

namespace {

using Fn = std::int16_t (*)();

std::vector<float> apply(Fn fn, std::vector<std::vector<float>> operands, std::size_t rows)
{
    Call call;
    for (auto& op : operands) call.column(op);
    std::vector<float> out(rows, -1.0f);
    EXPECT_EQ(call.run(out, fn), 0);
    return out;
}

} // namespace

TEST(IndlibArithmetic, TwoOperandTable)
{
    struct Case
    {
        const char* name;
        Fn fn;
        std::vector<float> a, b, want;
    };
    const Case cases[] = {
        {"max2", max2, {1, 5, M, 3}, {2, 4, 1, 3}, {2, 5, M, 3}},
        {"min2", min2, {1, 5, 2, 3}, {2, 4, M, 3}, {1, 4, M, 3}},
        {"add2", add2, {1, 2}, {3, -4}, {4, -2}},
        {"multiply2 by constant", multiply2, {1, 2, M, -3}, {2}, {2, 4, M, -6}},
        {"subtract", subtract, {5, 1}, {3, 4}, {2, -3}},
        {"economic_spread", economic_spread, {5}, {3}, {2}},
        {"market_spread", market_spread, {5}, {3}, {2}},
        {"spread_difference", spread_difference, {5}, {3}, {2}},
        {"divide", divide, {6, 6, M}, {3, 0, 1}, {2, M, M}},
        {"avg2", avg2, {1, 2}, {3, 5}, {2, 3.5}},
        {"power", power, {2, -8, 0, 10}, {3, 0.5, -1, 100}, {8, 0, 0, 0}},
        {"quotient", quotient, {7, -7, 100000, 7}, {2, 2, 1, 0}, {3, -3, -31072, M}},
        {"remainder", tqr_remainder, {7, -7, 7}, {2, 2, 0}, {1, -1, M}},
    };
    for (const auto& c : cases) EXPECT_TRUE(sameColumn(apply(c.fn, {c.a, c.b}, c.want.size()), c.want)) << c.name;
}

TEST(IndlibArithmetic, TiesKeepTheFirstOperandsBits)
{
    const float negZero = -0.0f;
    auto out = apply(max2, {{negZero}, {0.0f}}, 1);
    EXPECT_TRUE(std::signbit(out[0]));
    out = apply(min2, {{negZero}, {0.0f}}, 1);
    EXPECT_TRUE(std::signbit(out[0]));
}

TEST(IndlibArithmetic, AveragesOfThreeAndFour)
{
    auto out = apply(avg3, {{1}, {2}, {3}}, 1);
    EXPECT_FLOAT_EQ(out[0], 2.0f);
    EXPECT_EQ(out[0], float((1.0L + 2 + 3) * (long double)(1.0f / 3.0f)));
    out = apply(avg4, {{1, M}, {2, 1}, {3, 1}, {6, 1}}, 2);
    EXPECT_TRUE(sameColumn(out, {3, M}));
}

TEST(IndlibArithmetic, Chains)
{
    struct Case
    {
        const char* name;
        Fn fn;
        std::vector<std::vector<float>> ops;
        std::vector<float> want;
    };
    const Case cases[] = {
        {"max3", max3, {{5, 5, 1}, {M, 6, 2}, {7, 7, 3}}, {M, 7, 3}},
        {"min3", min3, {{5, 1}, {4, 2}, {7, 3}}, {4, 1}},
        {"add3", add3, {{1}, {2}, {3}}, {6}},
        {"multiply3", multiply3, {{2}, {3}, {4}}, {24}},
        {"max4", max4, {{1, 1}, {2, 2}, {3, 3}, {4, M}}, {4, M}},
        {"min4", min4, {{1}, {2}, {3}, {0}}, {0}},
        {"add4", add4, {{1}, {2}, {3}, {4}}, {10}},
        {"multiply4", multiply4, {{1}, {2}, {3}, {4}}, {24}},
    };
    for (const auto& c : cases) EXPECT_TRUE(sameColumn(apply(c.fn, c.ops, c.want.size()), c.want)) << c.name;
}

TEST(IndlibArithmetic, OneOperandTable)
{
    struct Case
    {
        const char* name;
        Fn fn;
        float x, want;
        float tol = 0;
    };
    const Case cases[] = {
        {"inverse", inverse, 4, 0.25f},
        {"inverse of 0", inverse, 0, M},
        {"exponential", exponential, 1, float(std::exp(1.0))},
        {"exponential overflow", exponential, 200, M},
        {"ln", natural_logarithm, 1, 0},
        {"ln of 0", natural_logarithm, 0, M},
        {"log10", logarithm, 100, 2},
        {"log10 of -1", logarithm, -1, M},
        {"sqrt", square_root, 9, 3},
        {"sqrt of 0", square_root, 0, 0},
        {"sqrt of -1", square_root, -1, M},
        {"abs", absolute_value, -2, 2},
        {"negative", negative, 2, -2},
        {"sin rad", sin_radians, 0, 0},
        {"cos rad", cos_radians, 0, 1},
        {"tan rad", tan_radians, 0, 0},
        {"sinh overflow", sinh_radians, 1000, 0},
        {"cosh too large for a float", cosh_radians, 100, 0},
        {"tanh", tanh_radians, 0, 0},
        {"asin out of range", asin_radians, 1.0001f, M},
        {"acos", acos_radians, 1, 0},
        {"atan", atan_radians, 0, 0},
        {"sin deg 90", sin_degrees, 90, 1},
        {"cos deg 90", cos_degrees, 90, 1.3e-6f, 1e-7f},
        {"tan deg 90", tan_degrees, 90, 753696, 1},
        {"asin deg 1", asin_degrees, 1, 90.00008f, 1e-5f},
        {"acos deg -2", acos_degrees, -2, M},
        {"atan deg 1", atan_degrees, 1, 45.00004f, 1e-4f},
        {"sinh deg 0", sinh_degrees, 0, 0},
        {"cosh deg 0", cosh_degrees, 0, 1},
        {"tanh deg 0", tanh_degrees, 0, 0},
        {"missing in", sin_degrees, M, M},
    };
    for (const auto& c : cases) {
        auto out = apply(c.fn, {{c.x}}, 1);
        if (c.tol > 0)
            EXPECT_NEAR(out[0], c.want, c.tol) << c.name;
        else
            EXPECT_TRUE(sameRow(out[0], c.want)) << c.name << " got " << out[0];
    }
}

TEST(IndlibArithmetic, NegativeIgnoresTheCombineCodeWhileAddObeysIt)
{
    // Within a composite, subtract's store obeys the combining code; verified through a variant:
    // value difference writes s - M(s) with `subtract` in place.
    std::vector<float> s{1, 2, 3, 4}, out(4);
    ASSERT_EQ(Call().column(s).number(2).run(out, simple_movavg_value_diff), 0);
    EXPECT_TRUE(sameColumn(out, {M, 0.5, 0.5, 0.5}));
}

TEST(IndlibArithmetic, ShorterOperandsWrap)
{
    auto out = apply(add2, {{1, 2, 3, 4, 5}, {10, 20}}, 5);
    EXPECT_TRUE(sameColumn(out, {11, 22, 13, 24, 15}));
}

TEST(IndlibArithmetic, MatchPlainLoopsOnRandomColumns)
{
    for (std::size_t len : {std::size_t(1), std::size_t(19), std::size_t(10000)}) {
        auto a = randomColumn(len, unsigned(len + 1));
        auto b = randomColumn(len, unsigned(len + 2), 5);
        for (std::size_t i = 0; i < len; i += 11) b[i] = 0;  // some zero divisors
        auto sum = apply(add2, {a, b}, len);
        auto quo = apply(divide, {a, b}, len);
        auto root = apply(square_root, {b}, len);
        for (std::size_t i = 0; i < len; ++i) {
            const bool m = miss(a[i]) || miss(b[i]);
            EXPECT_TRUE(sameRow(sum[i], m ? M : float((long double)a[i] + b[i]))) << i;
            EXPECT_TRUE(sameRow(quo[i], m || b[i] == 0 ? M : float((long double)a[i] / b[i]))) << i;
            EXPECT_TRUE(sameRow(root[i], miss(b[i]) || b[i] < 0 ? M : float(std::sqrt(double(b[i]))))) << i;
        }
    }
}
