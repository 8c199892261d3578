#include "indicators/PropIndex.h"

#include <gtest/gtest.h>

#include <set>

using namespace corv;

TEST(PropIndex, OldArraysStandOneLower)
{
    EXPECT_EQ(QORTEX1::PropIndex(1.0f, -1, 40, 22), 21);
    EXPECT_EQ(QORTEX1::PropIndex(1.9f, 17, 40, 5), 4);
}

TEST(PropIndex, ShuffleIsOneToOneAndFixed)
{
    for (int16_t ub = 8; ub <= 70; ++ub) {
        for (int16_t key = 0; key <= 99; ++key) {
            std::set<int> seen;
            for (int16_t i = 5; i <= ub; ++i) {
                const int e = QORTEX1::PropIndex(2.0f, key, ub, i);
                ASSERT_GE(e, 5);
                ASSERT_LE(e, ub);
                seen.insert(e);
            }
            ASSERT_EQ(int(seen.size()), ub - 4) << "ub " << ub << " key " << key;
        }
    }
    // Saved files depend on the shuffle.
    EXPECT_EQ(QORTEX1::PropIndex(2.0f, 0, 30, 22), 22);
    EXPECT_EQ(QORTEX1::PropIndex(2.0f, 4, 30, 22), 26);
    EXPECT_EQ(QORTEX1::PropIndex(2.0f, 3, 30, 22), 10);
    EXPECT_EQ(QORTEX1::PropIndex(2.5f, 4, 30, 22), QORTEX1::PropIndex(2.0f, 4, 30, 22));
    EXPECT_NE(QORTEX1::PropIndex(2.0f, 4, 30, 22), QORTEX1::PropIndex(2.0f, 6, 30, 22));
}
