// Logic and comparison operators and the conditional selections.

#include "SlotHarness.h"

#include <tqrind32/logic.h>

#include <gtest/gtest.h>

using namespace slotharness;

namespace {

using Fn = std::int16_t (*)();

// One row: the operands as one-element columns.
float one(Fn fn, std::vector<float> operands)
{
    std::vector<std::vector<float>> cols;
    for (float v : operands) cols.push_back({v});
    std::vector<Op> ops;
    for (auto& c : cols) ops.push_back(c);
    std::vector<float> out = outColumn(1);
    EXPECT_EQ(call(fn, out, ops), 0);
    return out[0];
}

struct Case
{
    const char* name;
    Fn fn;
    std::vector<float> operands;
    float expected;
};

TEST(LogicOperators, Table)
{
    const Case cases[] = {
        {"and2 truncates", and2, {1, 0.5f}, 0},
        {"or2", or2, {-1, 0}, 1},
        {"negate 65536", negate, {65536}, 1},
        {"negate 2.5", negate, {2.5f}, 0},
        {"negate -0.7", negate, {-0.7f}, 1},
        {"xor3 all true", xor3, {1, 1, 1}, 1},
        {"xor4 all true", xor4, {1, 1, 1, 1}, 0},
        {"xor2", xor2, {1, 3}, 0},
        {"and3", and3, {1, 2, 3}, 1},
        {"and4 one false", and4, {1, 2, 3, 0}, 0},
        {"or3", or3, {0, 0, 7}, 1},
        {"or4", or4, {0, 0, 0, 0.9f}, 0},
        {"nand2", nand2, {1, 1}, 0},
        {"nand3", nand3, {1, 0, 1}, 1},
        {"nor2", nor2, {0, 0}, 1},
        {"nor4", nor4, {0, 0, 0, 1}, 0},
        {"and2 missing", and2, {1, M}, M},
        {"negate missing", negate, {M}, M},
        {"and3 missing last", and3, {1, 1, M}, M},
        {"less_than missing", less_than, {2, M}, M},
        {"equal zeros", equal, {0.0f, -0.0f}, 1},
        {"not_equal", not_equal, {1, 2}, 1},
        {"less_than_equal", less_than_equal, {2, 2}, 1},
        {"greater_than", greater_than, {2, 2}, 0},
        {"greater_than_equal", greater_than_equal, {3, 2}, 1},
        {"dual_less_than", dual_less_than, {1, 2, 3}, 1},
        {"dual_less_than order", dual_less_than, {1, 3, 2}, 0},
        {"dual_less_than_equal", dual_less_than_equal, {1, 1, 1}, 1},
        {"dual_greater_than", dual_greater_than, {3, 2, 1}, 1},
        {"dual_greater_than_equal", dual_greater_than_equal, {3, 3, 4}, 0},
        {"dual_equal", dual_equal, {5, 5, 5}, 1},
        {"if_then_else true", if_then_else, {1, 10, 20}, 10},
        {"if_then_else false", if_then_else, {0.3f, 10, 20}, 20},
        {"if_then_else missing condition", if_then_else, {M, 10, 20}, M},
        {"if_then_else missing chosen", if_then_else, {1, M, 20}, M},
        {"if_then_else missing other", if_then_else, {1, 10, M}, 10},
        {"elseif first", if_then_elseif_then_else, {1, 10, 0, 20, 30}, 10},
        {"elseif second", if_then_elseif_then_else, {0, 10, 1, 20, 30}, 20},
        {"elseif otherwise", if_then_elseif_then_else, {0, 10, 0, 20, 30}, 30},
        {"elseif missing condition 2", if_then_elseif_then_else, {1, 10, M, 20, 30}, M},
    };
    for (const Case& c : cases) {
        const float got = one(c.fn, c.operands);
        if (missing(c.expected)) EXPECT_TRUE(missing(got)) << c.name;
        else EXPECT_EQ(got, c.expected) << c.name;
    }
}

TEST(LogicOperators, ConstantsWrapAndChainsKeepTheMap)
{
    std::vector<float> a = {0, 1, 2, M, 4};
    std::vector<float> out = outColumn(5);
    ASSERT_EQ(call(greater_than, out, {a, 1.5f}), 0);
    EXPECT_EQ(out[0], 0.0f);
    EXPECT_EQ(out[2], 1.0f);
    EXPECT_TRUE(missing(out[3]));
    std::vector<float> b = {1, 1, 1, 1, 1}, c = {1, 0, 1, 1, 1};
    ASSERT_EQ(call(nand3, out, {a, b, c}), 0);
    EXPECT_EQ(out, (std::vector<float>{1, 1, 0, M, 0}));
}

} // namespace
