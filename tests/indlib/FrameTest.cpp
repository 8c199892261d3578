// Registration frame: slots, period conversion, output combining, value matrix, working memory.

#include "IndlibTestSupport.h"

#include "indlib/frame/Frame.h"
#include "indlib/frame/Windows.h"

#include <gtest/gtest.h>

#include <cmath>
#include <dlfcn.h>
#include <functional>

using namespace corv::indlib;
using namespace corv::indlib::test;

TEST(IndlibFrame, MissingMarkersHaveTheirBitPatterns)
{
    EXPECT_EQ(floatBits(kMissing), 0x7F7FC99Eu);
    std::uint64_t d;
    std::memcpy(&d, &kMissingDouble, sizeof d);
    EXPECT_EQ(d, 0x47EFF933C78CDFADull);
    EXPECT_TRUE(isMissing(3.3E38f));
    EXPECT_FALSE(isMissing(3.2E38f));
    EXPECT_FALSE(isMissing(-3.4E38f));  // only the positive side counts
}

TEST(IndlibFrame, RegistrationReportsFirstValueAndCount)
{
    std::vector<float> col(10);
    col[0] = floatFromBits(0x7FC00001u);  // bits come back unchanged, even a NaN payload
    std::int32_t slot = 1;
    float first = 0, count = -1;
    Set_Parameter_Pointers2(&slot, col.data(), col.data() + 9, &first, &count);
    EXPECT_EQ(floatBits(first), 0x7FC00001u);
    EXPECT_EQ(count, 9.0f);
    float constant = 4.5f;
    Set_Parameter_Pointers2(&slot, &constant, &constant, &first, &count);
    EXPECT_EQ(first, 4.5f);
    EXPECT_EQ(count, 0.0f);
}

TEST(IndlibFrame, RegistrationOutsideTheTableIsIgnored)
{
    float v = 1;
    for (std::int32_t slot : {-1, 4000, 100000}) {
        float first = 0, count = 0;
        Set_Parameter_Pointers2(&slot, &v, &v, &first, &count);
        EXPECT_EQ(first, 1.0f);
    }
}

TEST(IndlibFrame, PeriodConversionTakesLow16BitsOfTheTruncatedValue)
{
    struct Case { float in; int out; };
    const Case cases[] = {{20.9f, 20},    {0.9f, 0},       {-3.0f, -3},    {70000.0f, 4464},
                          {40000.0f, -25536}, {M, 0},      {1e30f, 0},     {-1e30f, 0},
                          {65537.0f, 1},  {std::nanf(""), 0}};
    for (const auto& c : cases) EXPECT_EQ(toPeriod(c.in), c.out) << c.in;
}

TEST(IndlibFrame, CombineTable)
{
    struct Case { std::int16_t code; float old, v, want; };
    const Case cases[] = {
        {1, 5, 3, 8},   {2, 5, 3, 2},  {3, 5, 3, -2}, {4, 5, 3, -8},  {5, 5, 3, 1}, {5, 0, 3, 0},
        {6, 0, 3, 1},   {6, 0, 0, 0},  {7, 6, 3, 2},  {7, 6, 0, M},   {8, 2, 1, 2}, {9, 2, 6, 3},
        {9, 0, 6, M},   {12, 5, 3, 5}, {2, M, 3, M},  {8, M, 1, M},   {1, -3.4E38f, 1, -3.4E38f},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(sameRow(combineValue(c.code, c.old, c.v), c.want)) << c.code << " " << c.old;
}

TEST(IndlibFrame, CombineRoundsOnceFromExtendedPrecision)
{
    // 1 + 2^-24 + 2^-24 in steps would round twice; the combine rounds once.
    const float old = 1.0f;
    const float v = std::ldexp(1.0f, -24) * 1.5f;
    EXPECT_EQ(combineValue(1, old, v), static_cast<float>(1.0L + static_cast<long double>(v)));
}

TEST(IndlibFrame, InvalidPeriodsLeaveTheOutputUntouched)
{
    std::vector<float> in{1, 2, 3, 4, 5};
    for (float p : {0.9f, -3.0f, M, 40000.0f, 0.0f}) {
        std::vector<float> out(5, 7.0f);
        EXPECT_EQ(Call().column(in).number(p).run(out, simple_movavg), 1) << p;
        EXPECT_EQ(out, std::vector<float>(5, 7.0f));
    }
}

TEST(IndlibFrame, PeriodOf70000ActsAs4464)
{
    std::vector<float> in(5000);
    for (std::size_t i = 0; i < in.size(); ++i) in[i] = float(i % 13);
    std::vector<float> a(5000), b(5000);
    ASSERT_EQ(Call().column(in).number(70000).run(a, simple_movavg), 0);
    ASSERT_EQ(Call().column(in).number(4464).run(b, simple_movavg), 0);
    EXPECT_TRUE(sameColumn(a, b));
    EXPECT_TRUE(miss(a[4462]));
    EXPECT_FALSE(miss(a[4463]));
}

TEST(IndlibFrame, UnregisteredOperandGivesStatus1)
{
    // Output registered, operand 2 registered as a one-element slot over the output; operand 1 is
    // whatever the previous test left, so register an invalid slot explicitly.
    std::vector<float> out(4, 1.0f);
    std::int32_t one = 1;
    float first, count;
    std::vector<float> dummy(3);
    Set_Parameter_Pointers2(&one, dummy.data() + 2, dummy.data(), &first, &count);  // last < first
    float period = 2;
    std::int32_t two = 2;
    Set_Parameter_Pointers2(&two, &period, &period, &first, &count);
    registerColumn(0, out);
    EXPECT_EQ(simple_movavg(), 1);
    EXPECT_EQ(out, std::vector<float>(4, 1.0f));
}

TEST(IndlibFrame, ValueMatrix)
{
    std::int32_t cols = 5;
    std::int16_t rows = 3;
    ASSERT_EQ(Make_Matrix(&cols, &rows), 0);
    for (std::int16_t r = 0; r <= 4; ++r)
        for (std::int32_t c = 0; c <= 5; ++c) EXPECT_EQ(floatBits(Get_Matrix(&c, &r)), 0x7F7FC99Eu);
    std::int32_t c = 2;
    std::int16_t r = 1;
    float v = 2.5f;
    Put_Matrix(&c, &r, &v);
    EXPECT_EQ(Get_Matrix(&c, &r), 2.5f);
    // Outside the matrix: writes are ignored, reads give the missing value.
    std::int32_t badC = 6;
    std::int16_t badR = 5;
    Put_Matrix(&badC, &r, &v);
    EXPECT_TRUE(miss(Get_Matrix(&badC, &r)));
    EXPECT_TRUE(miss(Get_Matrix(&c, &badR)));

    // A row of the matrix as slot 1, another as the output: a computation runs over them.
    for (std::int32_t k = 0; k <= 5; ++k) {
        float x = float(k + 1);
        std::int16_t row1 = 1;
        Put_Matrix(&k, &row1, &x);
    }
    std::int16_t slot1 = 1, slot0 = 0, row1 = 1, row2 = 2;
    std::int32_t c0 = 0, c5 = 5;
    Set_Parameter_Pointers(&slot1, &c0, &c5, &row1);
    Set_Parameter_Pointers(&slot0, &c0, &c5, &row2);
    EXPECT_EQ(cumulative(), 0);
    std::int32_t c3 = 3;
    EXPECT_EQ(Get_Matrix(&c3, &row2), 10.0f);
    Kill_Matrix();
    EXPECT_TRUE(miss(Get_Matrix(&c, &r)));

    std::int32_t negCols = -2;
    EXPECT_EQ(Make_Matrix(&negCols, &rows), 1);
}

TEST(IndlibFrame, WorkingMemory)
{
    void* p = GetHeap(1000);
    ASSERT_NE(p, nullptr);
    std::memset(p, 1, 1000);
    FreeHeap(p);
    FreeHeap(nullptr);
}

TEST(IndlibFrame, MonotonicQueueMatchesAPlainScan)
{
    std::vector<float> v = randomColumn(2000, 11, 0);
    const int n = 17;
    std::vector<MonotonicQueue<std::greater<float>>::Entry> ring(n);
    MonotonicQueue<std::greater<float>> q(ring.data(), n);
    for (std::ptrdiff_t i = 0; i < std::ptrdiff_t(v.size()); ++i) {
        q.push(i, v[i]);
        if (i >= n) q.popIfFront(i - n);
        if (i >= n - 1) {
            float best = v[i];
            for (int j = 1; j < n; ++j) best = std::max(best, v[i - j]);
            ASSERT_EQ(q.best(), best) << i;
        }
    }
}

TEST(IndlibFrame, MathsLibraryRemainderStaysReachable)
{
    // The library exports a computation named "remainder" under its own symbol version, so code
    // bound to the maths library's remainder (the C++ and Qt libraries) keeps reaching that one.
    // (A program linked directly against TqrInd32 binds its own unversioned calls to the
    // computation: the host loads the library by name instead.)
    using MathsRemainder = double (*)(double, double);
    auto maths = reinterpret_cast<MathsRemainder>(dlvsym(RTLD_DEFAULT, "remainder", "GLIBC_2.2.5"));
    ASSERT_NE(maths, nullptr);
    EXPECT_EQ(maths(7.0, 2.0), -1.0);
    auto own = reinterpret_cast<std::int16_t (*)()>(dlvsym(RTLD_DEFAULT, "remainder", "TQRIND32_1"));
    EXPECT_EQ(own, &tqr_remainder);
}
