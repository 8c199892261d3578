// Row helpers the host calls with arguments.

#include "IndlibTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace corv::indlib::test;

TEST(IndlibRowHelpers, ElementAccess)
{
    std::vector<float> s{1, 2, 3};
    std::vector<double> d{1.5, 2.5};
    EXPECT_EQ(RowVal_Single(s.data(), 1), 1.0f);
    EXPECT_EQ(RowVal_Double(d.data(), 2), 2.5);
    SetRowVal_Single(s.data(), 3, 9);
    SetRowVal_Double(d.data(), 1, -1);
    EXPECT_EQ(s[2], 9.0f);
    EXPECT_EQ(d[0], -1.0);
    RowFill_Single(s.data(), 2, 7);
    EXPECT_EQ(s, (std::vector<float>{7, 7, 9}));
    RowFill_Single(s.data(), 0, 1);
    RowFill_Single(s.data(), -4, 1);
    EXPECT_EQ(s, (std::vector<float>{7, 7, 9}));
}

TEST(IndlibRowHelpers, Shifts)
{
    struct Case { bool down; int k; std::vector<float> want; };
    const Case cases[] = {{true, 2, {3, 4, 5, 4, 5}}, {false, 2, {1, 2, 1, 2, 3}},
                          {true, 5, {1, 2, 3, 4, 5}}, {false, 7, {1, 2, 3, 4, 5}},
                          {true, 0, {1, 2, 3, 4, 5}}};
    for (const auto& c : cases) {
        std::vector<float> s{1, 2, 3, 4, 5};
        std::vector<double> d{1, 2, 3, 4, 5};
        if (c.down) {
            RowShiftDown_Single(s.data(), 5, c.k);
            RowShiftDown_Double(d.data(), 5, c.k);
        } else {
            RowShiftUp_Single(s.data(), 5, c.k);
            RowShiftUp_Double(d.data(), 5, c.k);
        }
        EXPECT_EQ(s, c.want);
        for (int i = 0; i < 5; ++i) EXPECT_EQ(d[i], c.want[i]);
    }
}

TEST(IndlibRowHelpers, CopiesClipAndFlags)
{
    std::vector<float> src{1, 2, 3, 4}, dst(4, 0);
    RowCopy_Single(src.data(), 2, dst.data());
    EXPECT_EQ(dst, (std::vector<float>{1, 2, 0, 0}));
    RowCopyShift_Single(src.data(), 1, 3, dst.data());
    EXPECT_EQ(dst, (std::vector<float>{2, 3, 4, 0}));
    std::vector<double> a{-5, 0, 5};
    RowClip_Double(a.data(), 3, 2, -1);
    EXPECT_EQ(a, (std::vector<double>{-1, 0, 2}));
    std::vector<std::int32_t> flags(5, 0);
    RowFlagInit_Single(flags.data(), 2, 4, 1);
    EXPECT_EQ(flags, (std::vector<std::int32_t>{0, 1, 1, 1, 0}));
    RowFlagInit_Single(flags.data(), 4, 2, 9);
    EXPECT_EQ(flags, (std::vector<std::int32_t>{0, 1, 1, 1, 0}));

    std::vector<float> col{1, M, -3.4E38f, 4, M};
    std::int32_t count = 3;
    RowFlag_Single(col.data(), flags.data(), 1, 5, &count);
    EXPECT_EQ(flags, (std::vector<std::int32_t>{0, 0, 1, 1, 0}));  // only the missing row was flagged
    EXPECT_EQ(count, 2);
}

TEST(IndlibRowHelpers, Scans)
{
    std::vector<float> col{M, 5, M, -2, 5};
    float mn = 0, mx = 1;
    RowMinMax_Single(col.data(), 1, 5, &mn, &mx);
    EXPECT_EQ(mn, -2.0f);
    EXPECT_EQ(mx, 5.0f);
    std::vector<float> allMissing{M, M};
    mn = 1, mx = 2;
    RowMinMax_Single(allMissing.data(), 1, 2, &mn, &mx);
    EXPECT_EQ(mn, 1.0f);
    EXPECT_EQ(mx, 2.0f);

    EXPECT_EQ(RowFirstNotAsterix_Single(col.data(), 1, 5), 2);
    EXPECT_EQ(RowFirstNotAsterix_Single(col.data(), 3, 3), 0);
    EXPECT_EQ(RowFirstNotAsterix_Single(col.data(), 4, 2), 0);
    EXPECT_EQ(RowFirstEqualX_Single(col.data(), 3, 5, 5), 5);
    EXPECT_EQ(RowFirstEqualX_Single(col.data(), 1, 5, M), 0);  // never matches a missing row

    std::vector<float> signal{1, 0, 1, 1}, price{100, 50, 10, M};
    mn = 3.4E38f, mx = -3.4E38f;
    // amount 2, multiplier 1.5, fraction 0.05: row 1 offset 1.5 x min(2, 5) = 3, row 3 1.5 x 0.5.
    RowTradeSignalMinMax_Single(signal.data(), price.data(), 1, 4, 2, 1.5f, 0.05f, &mn, &mx);
    EXPECT_FLOAT_EQ(mx, 103.0f);
    EXPECT_FLOAT_EQ(mn, 9.25f);
}

TEST(IndlibRowHelpers, NumberTrueCols)
{
    std::vector<float> a{1}, b{2}, c{0}, d{M};
    const float* cols[] = {a.data(), b.data(), c.data(), d.data()};
    std::int32_t flags[] = {1, 1, 1, 0};
    EXPECT_EQ(Row_NumberTrueCols(cols, flags, 1, 3, 1, 2), -1);
    EXPECT_EQ(Row_NumberTrueCols(cols, flags, 1, 3, 1, 5), 0);   // all flagged must hold
    EXPECT_EQ(Row_NumberTrueCols(cols, flags, 1, 0, 1, 1), 0);
    std::int32_t none[] = {0, 0, 0, 0};
    EXPECT_EQ(Row_NumberTrueCols(cols, none, 1, 4, 1, 1), -1);
    std::int32_t last[] = {0, 0, 1, 1};
    EXPECT_EQ(Row_NumberTrueCols(cols, last, 3, 2, 1, 1), 0);  // entries 3 and 4: 0 and missing
}

TEST(IndlibRowHelpers, Transfers)
{
    std::vector<float> src{1, M, 3}, dst(3);
    SetGraphRow(src.data(), dst.data(), 3, 0xFFFFFFFFu);
    EXPECT_EQ(dst[0], 1.0f);
    std::uint32_t bits;
    std::memcpy(&bits, &dst[1], 4);
    EXPECT_EQ(bits, 0xFFFFFFFFu);

    std::vector<float> col{1, 2, 3, 4};
    std::vector<std::int32_t> flags{1, 0, 1, 1};
    std::vector<double> packed(3, 0);
    FillInputArray(col.data(), packed.data(), flags.data(), 4, 99);
    EXPECT_EQ(packed, (std::vector<double>{1, 3, 4}));

    std::vector<float> target{9, 9, 9, 9, 9};
    std::vector<double> values{10, 3.4E38, 30};
    FillOutputArray(target.data(), values.data(), flags.data(), 4, 1);
    EXPECT_EQ(target, (std::vector<float>{9, 10, 9, 9, 30}));

    std::int32_t acc = 0x0F0F;
    const std::int32_t v = 0x00FF;
    CheckSumXOR(&acc, &v);
    EXPECT_EQ(acc, 0x0FF0);
}

TEST(IndlibRowHelpers, PriceOutputs)
{
    std::vector<float> close{10, 12, 11}, co(3), ho(3), lo(3), oo(3);
    FillPriceOutputs(close.data(), nullptr, nullptr, nullptr, 1, 3, co.data(), ho.data(), lo.data(), oo.data());
    EXPECT_TRUE(sameColumn(ho, {M, 12, 12}));
    EXPECT_TRUE(sameColumn(lo, {M, 10, 11}));
    EXPECT_TRUE(sameColumn(oo, {M, 10, 12}));
    EXPECT_TRUE(sameColumn(co, {M, 12, 11}));
    std::vector<float> high{11, 13, 12}, low{9, 11, 10}, open{10, 11, 12};
    FillPriceOutputs(close.data(), high.data(), low.data(), open.data(), 1, 3, co.data(), ho.data(), lo.data(),
                     oo.data());
    EXPECT_EQ(ho, high);
    EXPECT_EQ(oo, open);
    // Only the open given: high and low from the closes, open as given.
    FillPriceOutputs(close.data(), nullptr, nullptr, open.data(), 1, 3, co.data(), ho.data(), lo.data(), oo.data());
    EXPECT_TRUE(sameColumn(oo, {M, 11, 12}));
}

TEST(IndlibRowHelpers, ScramblerRoundTrips)
{
    const std::string text = "Moving Average (20) \xE9t\xE9";
    for (std::int32_t key : {1, 7, 12345, -99999, 2147483647}) {
        std::vector<char> enc(text.size() + 1), dec(text.size() + 1);
        kicking_upside_pigeon(text.c_str(), key, enc.data(), std::int32_t(text.size()));
        EXPECT_NE(std::string(enc.data(), text.size()), text);
        kicking_downside_pigeon(enc.data(), key, dec.data(), std::int32_t(text.size()));
        EXPECT_EQ(std::string(dec.data()), text) << key;
    }
    std::vector<char> copy(text.size() + 1, 'x');
    kicking_upside_pigeon(text.c_str(), -1, copy.data(), std::int32_t(text.size()));
    EXPECT_EQ(std::string(copy.data()), text);
    kicking_downside_pigeon(text.c_str(), -1, copy.data(), std::int32_t(text.size()));
    EXPECT_EQ(std::string(copy.data()), text);
}
