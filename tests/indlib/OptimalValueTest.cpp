// Dimension table and optimal value search over samples in the value matrix.

#include "IndlibTestSupport.h"

#include <tqrind32/optimalvalue.h>

namespace corv::indlib::test {
namespace {

// Puts rows of samples into a fresh value matrix: row r of `rows` becomes matrix row r.
void fillMatrix(const std::vector<std::vector<float>>& rows)
{
    Kill_Matrix();
    std::int32_t columns = static_cast<std::int32_t>(rows[0].size());
    std::int16_t count = static_cast<std::int16_t>(rows.size());
    ASSERT_EQ(Make_Matrix(&columns, &count), 0);
    for (std::int16_t r = 0; r < count; ++r)
        for (std::int32_t c = 0; c < columns; ++c) Put_Matrix(&c, &r, &rows[r][c]);
}

void describe(int inputs, std::int32_t last, int setType = 0)
{
    initialize_dimensions();
    std::int32_t first = 0;
    std::int16_t row = 0;
    add_output_dimension(&first, &last, &row);
    for (int k = 1; k <= inputs; ++k) {
        row = static_cast<std::int16_t>(k);
        ASSERT_EQ(add_input_dimension(&first, &last, &row), 0);
    }
    std::int16_t type = static_cast<std::int16_t>(setType);
    float value = 0.0f;
    row = static_cast<std::int16_t>(inputs + 1);
    add_settype_dimension(&type, &value, &first, &last, &row);
}

struct Outcome
{
    std::int16_t status;
    float score;
    std::int16_t best;
    std::vector<float> result;
};

Outcome search(std::int16_t from, std::int16_t to)
{
    Outcome o{0, -9.0f, -9, std::vector<float>(65, -9.0f)};
    o.status = optimal_value_5(&from, &to, &o.score, &o.best, o.result.data());
    return o;
}

TEST(OptimalValue, SamplesOnACubicAreFittedExactly)
{
    std::vector<float> y, x;
    for (int i = 0; i < 12; ++i) {
        const float v = 0.5f * i - 2.0f;
        x.push_back(v);
        y.push_back(1 + 2 * v - 0.5f * v * v + 0.25f * v * v * v);
    }
    fillMatrix({y, x});
    describe(1, 11);
    const Outcome o = search(1, 1);
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.best, 1);
    EXPECT_NEAR(o.score, 1.0f, 1e-6);
    EXPECT_NEAR(o.result[0], 1.0f, 1e-6);
    const float want[] = {1, 2, -0.5f, 0.25f};
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(o.result[4 + i], want[i], 1e-3) << i;
}

TEST(OptimalValue, ChoosesTheInputToLeaveOut)
{
    std::mt19937 rng(4);
    std::uniform_real_distribution<float> u(-2.0f, 2.0f);
    std::normal_distribution<float> noise(0.0f, 0.05f);
    std::vector<float> y, x1, x2, x3;
    for (int i = 0; i < 60; ++i) {
        x1.push_back(u(rng));
        x2.push_back(u(rng));
        x3.push_back(u(rng));
        y.push_back(x2.back() * x2.back() - x3.back() + noise(rng));
    }
    fillMatrix({y, x1, x2, x3});
    describe(3, 59);
    const Outcome o = search(1, 3);
    EXPECT_EQ(o.best, 1);  // input 1 carries nothing
    EXPECT_GT(o.score, 0.99f);
    // Candidate 2 alone (leaving out an input that matters) scores lower.
    const Outcome two = search(2, 2);
    EXPECT_LT(two.score, o.score);
}

TEST(OptimalValue, GapsMissingSetsAndDegenerateFits)
{
    std::vector<float> y{M, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    std::vector<float> x{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    // A missing value in the first rows is skipped.
    fillMatrix({y, x});
    describe(1, 9);
    EXPECT_EQ(search(1, 1).best, 1);

    // A missing value after the first complete record is a gap...
    y = {0, 1, 2, M, 4, 5, 6, 7, 8, 9};
    std::vector<float> codes(10, 1.0f);
    fillMatrix({y, x, codes});
    describe(1, 9);
    EXPECT_EQ(search(1, 1).best, -3);
    // ... unless its row carries the set code -1.
    codes[3] = -1.0f;
    fillMatrix({y, x, codes});
    describe(1, 9, 3);
    EXPECT_EQ(search(1, 1).best, -2);  // every code 1: the test set is empty
    codes[8] = 2.0f;
    codes[9] = 2.0f;
    codes[7] = 2.0f;
    codes[6] = 2.0f;
    codes[5] = 2.0f;
    fillMatrix({y, x, codes});
    describe(1, 9, 3);
    const Outcome withTest = search(1, 1);
    EXPECT_EQ(withTest.best, 1);  // y = x fits the test rows too
    EXPECT_NEAR(withTest.result[2], 1.0f, 1e-5);

    // No more records than coefficients: score -1, never chosen.
    std::vector<float> y4{1, 2, 3, 5}, x4{0, 1, 2, 3};
    fillMatrix({y4, x4});
    describe(1, 3);
    EXPECT_EQ(search(1, 1).best, 0);
}

TEST(OptimalValue, TableChecks)
{
    initialize_dimensions();
    std::int32_t first = 0, last = 3;
    std::int16_t row = 1;
    for (int k = 0; k < 20; ++k) EXPECT_EQ(add_input_dimension(&first, &last, &row), 0);
    EXPECT_EQ(add_input_dimension(&first, &last, &row), 1);
    // No output entry: the table is incomplete.
    fillMatrix({{1, 2, 3, 4}, {1, 2, 3, 4}});
    Outcome o = search(1, 1);
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.best, -4);
    // An entry outside the matrix counts as not set.
    describe(1, 40);
    o = search(1, 1);
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.best, -4);
    // No inputs: nothing to search.
    initialize_dimensions();
    o = search(1, 1);
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.best, 0);
    Kill_Matrix();
}

} // namespace
} // namespace corv::indlib::test
