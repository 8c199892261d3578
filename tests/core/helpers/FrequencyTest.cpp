#include "core/AppContext.h"
#include "core/helpers/Frequency.h"
#include "core/rt/Regional.h"
#include "core/ui/MessageBox.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

using namespace corv;
using namespace corv::QORTEX1;

namespace {

constexpr double kE12 = 1e-12;

class FrequencyTest : public ::testing::Test {
protected:
    ScopedAppContext ctx{ScopedAppContext::KeepFolders};
    std::shared_ptr<ui::ScriptedMessageBox> box = ui::ScriptedMessageBox::install();
};

} // namespace

TEST_F(FrequencyTest, CreateBuildsTheValueBelowTheBaseCode)
{
    struct Row {
        int32_t base;
        double size;
        double expected;
    } rows[] = {
        {14, 5, 14 - 5 * kE12},
        {6, 99, 6.0},
        {0, 5, 0.0},
        {-3, 5, -3.0},
        {14, 0, 14 - 1 * kE12},
        {14, -2, 14 - 1 * kE12},
        {14, 0.5, 14 - 1 * kE12},
        {14, std::nan(""), 14 - 1 * kE12},
        {14, 1e12, 14 - 499999999999.0 / 1e12},
        {24, 0.25, 24 - 250000.0 / 1e12},
        {24, 0, 24.0},
        {24, 600000, 24 - 499999999999.0 / 1e12},
        {99, 3, 99 - 3 * kE12}, // unknown bases are accepted
    };
    for (const Row& r : rows)
        EXPECT_EQ(FrequencyNew_Create(r.base, r.size), r.expected) << r.base << " " << r.size;
}

TEST_F(FrequencyTest, BaseAndBarSizeReadBack)
{
    struct Row {
        double value;
        int32_t base;
        double size;
    } rows[] = {
        {FrequencyNew_Create(14, 5), 14, 5},
        {FrequencyNew_Create(7, 2), 7, 2},
        {FrequencyNew_Create(21, 30), 21, 30},
        {FrequencyNew_Create(22, 100), 22, 100},
        {FrequencyNew_Create(27, 10), 27, 10},
        {FrequencyNew_Create(24, 0.25), 24, 0.25},
        {FrequencyNew_Create(24, 0.000001), 24, 0.000001},
        {24.0, 24, 1},
        {FrequencyNew_Create(24, 600000), 24, 499999.999999},
        {7.0, 7, 1},
        {14.0, 14, 1},
        {6.0, 6, 1},
        {2.0, 2, 1},
        {FrequencyNew_Create(14, 2147483647), 14, 2147483647},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(FrequencyNew_GetBaseFrequency(r.value), r.base) << r.value;
        EXPECT_EQ(FrequencyNew_GetBarSize(r.value), r.size) << r.value;
    }
    // A fraction reads back as a whole number.
    const double half = FrequencyNew_GetBarSize(FrequencyNew_Create(14, 2.5));
    EXPECT_TRUE(half == 2 || half == 3);
}

TEST_F(FrequencyTest, OversizedValuesOverflow)
{
    const double big = FrequencyNew_Create(14, 1e12);
    EXPECT_EQ(FrequencyNew_GetBaseFrequency(big), 14);
    EXPECT_EQ(test::errorOf([&] { FrequencyNew_GetBarSize(big); }), 6);
    EXPECT_EQ(test::errorOf([] { FrequencyNew_GetBaseFrequency(3e9); }), 6);
    EXPECT_EQ(test::errorOf([] { FrequencyNew_GetBaseFrequency(2147483647.0); }), 0);
}

TEST_F(FrequencyTest, LegacyConversionBothWays)
{
    struct Old {
        double legacy;
        double converted;
    } olds[] = {
        {7, FrequencyNew_Create(7, 1)},   {8, FrequencyNew_Create(14, 30)},
        {9, FrequencyNew_Create(14, 20)}, {10, FrequencyNew_Create(14, 15)},
        {11, FrequencyNew_Create(14, 10)}, {12, FrequencyNew_Create(14, 5)},
        {13, FrequencyNew_Create(14, 2)}, {14, FrequencyNew_Create(14, 1)},
        {15, FrequencyNew_Create(21, 30)}, {16, FrequencyNew_Create(21, 20)},
        {17, FrequencyNew_Create(21, 15)}, {18, FrequencyNew_Create(21, 10)},
        {19, FrequencyNew_Create(21, 5)}, {20, FrequencyNew_Create(21, 2)},
        {21, FrequencyNew_Create(21, 1)},
        // unchanged
        {6, 6}, {1, 1}, {22, 22}, {24, 24}, {27, 27},
        {14 - 5 * kE12, 14 - 5 * kE12}, {7.5, 7.5},
    };
    for (const Old& o : olds)
        EXPECT_EQ(FrequencyNew_ConvertOldFrequency(o.legacy), o.converted) << o.legacy;

    struct Back {
        double value;
        int32_t legacy;
    } backs[] = {
        {14 - 30 * kE12, 8}, {14 - 3 * kE12, 0},   {21 - 1 * kE12, 21}, {21 - 15 * kE12, 17},
        {7 - 4 * kE12, 7},   {6.0, 6},             {22 - 100 * kE12, 22}, {17.0, 0},
        {24 - 250000 * kE12, 24}, {27.0, 27},     {14.0, 14},          {12.0, 12},
    };
    for (const Back& b : backs)
        EXPECT_EQ(FrequencyNew_ConvertBacktoOldFrequency(b.value), b.legacy) << b.value;
    // Every legacy code comes back from its new form.
    for (int code = 7; code <= 21; ++code)
        EXPECT_EQ(FrequencyNew_ConvertBacktoOldFrequency(FrequencyNew_ConvertOldFrequency(code)), code);
}

TEST_F(FrequencyTest, ReadersRewriteLegacyMinuteCodesInTheCallersVariable)
{
    double v = 12.0;
    EXPECT_EQ(GetFrequencyText(v), "5 Minute");
    EXPECT_EQ(v, 14 - 5 * kE12);

    double s = 17.0;
    EXPECT_EQ(GetFrequencyText(s), "15 Second");
    EXPECT_EQ(s, 17.0);

    double b = 8.0;
    EXPECT_EQ(FrequencyNew_GetBarSize(b), 30);
    EXPECT_EQ(b, FrequencyNew_Create(14, 30));

    double e1 = 13.0, e2 = 14 - 2 * kE12;
    EXPECT_TRUE(FrequencyNew_EquivalentFrequencyCheck(e1, e2));
    EXPECT_EQ(e1, e2);

    // A constant is not a variable: nothing to rewrite, same answer.
    const double c = 12.0;
    EXPECT_EQ(GetFrequencyText(c), "5 Minute");
    EXPECT_EQ(c, 12.0);
}

TEST_F(FrequencyTest, Texts)
{
    struct Row {
        double value;
        const char* text;
    } rows[] = {
        {1, "Tick"},
        {2, "Yearly"},
        {3, "Quarterly"},
        {4, "Monthly"},
        {5, "Weekly"},
        {6, "Daily"},
        {FrequencyNew_Create(7, 2), "2 Hour"},
        {7.0, "1 Hour"},
        {FrequencyNew_Create(14, 5), "5 Minute"},
        {FrequencyNew_Create(14, 90), "90 Minute"},
        {9.0, "20 Minute"},
        // Values just below the legacy codes (not the whole numbers) read those codes' own texts.
        {FrequencyNew_Create(8, 5), "30 Minute"},
        {FrequencyNew_Create(9, 5), "20 Minute"},
        {FrequencyNew_Create(10, 5), "15 Minute"},
        {FrequencyNew_Create(11, 5), "10 Minute"},
        {FrequencyNew_Create(12, 3), "5 Minute"},
        {FrequencyNew_Create(13, 5), "2 Minute"},
        {15.0, "30 Second"},
        {16.0, "20 Second"},
        {17.0, "15 Second"},
        {18.0, "10 Second"},
        {19.0, "5 Second"},
        {20.0, "2 Second"},
        {FrequencyNew_Create(21, 45), "45 Second"},
        {FrequencyNew_Create(22, 1000), "1000 Share/Contract"},
        {FrequencyNew_Create(24, 0.25), "0.25 Range"},
        {FrequencyNew_Create(27, 10), "10 Tick"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(GetFrequencyText(r.value), QString::fromLatin1(r.text)) << r.value;
    EXPECT_TRUE(box->calls.empty());
}

TEST_F(FrequencyTest, RangeTextUsesTheRegionalDecimalSeparator)
{
    rt::RegionalSettings comma;
    comma.decimal = ",";
    comma.thousand = ".";
    rt::Regional::set(comma);
    const QString text = GetFrequencyText(FrequencyNew_Create(24, 0.25));
    rt::Regional::set(rt::RegionalSettings{});
    EXPECT_EQ(text, "0,25 Range");
}

TEST_F(FrequencyTest, UnknownFrequencyShowsTheMessageAndGivesEmptyText)
{
    for (double v : {25.0, 0.0, -1.0}) {
        box->calls.clear();
        EXPECT_EQ(GetFrequencyText(v), QString()) << v;
        ASSERT_EQ(box->calls.size(), 1u);
        EXPECT_EQ(box->calls[0].prompt, "Unknown frequency in GetFrequencyText");
        EXPECT_EQ(box->calls[0].buttons, ui::vbOKOnly);
    }
}

TEST_F(FrequencyTest, TimeSteps)
{
    struct Row {
        double value;
        double days;
    } rows[] = {
        {4, 3650000},
        {5, 3650000},
        {6, 1},
        {1, 1},
        {2, 1},
        {3, 1},
        {0, 1},
        {-2, 1},
        {FrequencyNew_Create(7, 3), 3 * (1.0 / 24)},
        {FrequencyNew_Create(14, 5), 5 * (1.0 / 1440)},
        {FrequencyNew_Create(21, 30), 30 * (1.0 / 86400)},
        {16.0, 20.0 / 86400},
        {15.0, 30.0 / 86400},
        {19.0, 5.0 / 86400},
        {FrequencyNew_Create(8, 5), 30.0 / 1440}, // base 8 without being the whole number 8
        {FrequencyNew_Create(11, 5), 10.0 / 1440},
        {FrequencyNew_Create(13, 5), 2.0 / 1440},
        {FrequencyNew_Create(22, 500), 1.0 / 86400},
        {FrequencyNew_Create(24, 2.5), 1.0 / 86400},
        {FrequencyNew_Create(27, 100), 1.0 / 86400},
        {FrequencyNew_Create(25, 3), 1},
    };
    for (const Row& r : rows)
        EXPECT_EQ(GetFrequencyTimeStep(r.value), r.days) << r.value;
    double legacy = 10.0; // rewritten to 15 minutes first
    EXPECT_EQ(GetFrequencyTimeStep(legacy), 15 * (1.0 / 1440));
}

TEST_F(FrequencyTest, EquivalenceByBarLength)
{
    struct Row {
        double a, b;
        bool equal;
    } rows[] = {
        {FrequencyNew_Create(7, 1), FrequencyNew_Create(14, 60), true},
        {FrequencyNew_Create(7, 1), FrequencyNew_Create(21, 3600), true},
        {6, FrequencyNew_Create(7, 24), true},
        {6, FrequencyNew_Create(14, 1440), true},
        {5, FrequencyNew_Create(7, 168), true},
        {4, FrequencyNew_Create(7, 720), true},
        {FrequencyNew_Create(22, 100), FrequencyNew_Create(22, 200), false},
        {FrequencyNew_Create(22, 100), FrequencyNew_Create(22, 100), true},
        {1, FrequencyNew_Create(14, 1), true}, // tick data compares by its raw value
        {2, FrequencyNew_Create(14, 2), true},
        {3, FrequencyNew_Create(14, 3), true},
        {FrequencyNew_Create(14, 5), FrequencyNew_Create(14, 10), false},
    };
    for (const Row& r : rows)
        EXPECT_EQ(FrequencyNew_EquivalentFrequencyCheck(r.a, r.b), r.equal) << r.a << " " << r.b;
}

TEST_F(FrequencyTest, OrderingFinerOrSame)
{
    struct Row {
        double a, b;
        bool finerOrSame;
    } rows[] = {
        {FrequencyNew_Create(14, 5), 6, true},
        {6, FrequencyNew_Create(14, 5), false},
        {FrequencyNew_Create(14, 5), FrequencyNew_Create(14, 5), true},
        {FrequencyNew_Create(22, 100), FrequencyNew_Create(22, 500), true},
        {FrequencyNew_Create(22, 500), FrequencyNew_Create(22, 100), false},
        {FrequencyNew_Create(22, 100), FrequencyNew_Create(24, 1), false},
        {1.0, 1.0, false},
        {2.0, 2.0, false},
        {FrequencyNew_Create(27, 10), 6, true},
        {6, FrequencyNew_Create(27, 10), false},
        {FrequencyNew_Create(24, 0.5), FrequencyNew_Create(24, 0.25), false},
        {FrequencyNew_Create(24, 0.25), FrequencyNew_Create(24, 0.5), true},
        {5, 4, true},
        {FrequencyNew_Create(7, 24), 6, true},
    };
    for (const Row& r : rows)
        EXPECT_EQ(FrequencyNew_GreaterThanEqualFrequencyCheck(r.a, r.b), r.finerOrSame)
            << r.a << " " << r.b;
}

TEST_F(FrequencyTest, FeedHubIntervalsOut)
{
    struct Row {
        double value;
        float interval;
    } rows[] = {
        {4, 43200}, {5, 10080}, {6, 1440},
        {FrequencyNew_Create(7, 2), 120}, {FrequencyNew_Create(14, 5), 5},
        {FrequencyNew_Create(21, 30), 0.001f}, {16.0, 0.001f},
        {FrequencyNew_Create(8, 5), 30}, {FrequencyNew_Create(10, 5), 15}, {FrequencyNew_Create(13, 5), 2},
        {FrequencyNew_Create(22, 10), 0.002f}, {FrequencyNew_Create(24, 2), 0.003f},
        {FrequencyNew_Create(27, 3), 0.004f},
        {1, -1}, {2, -1}, {3, -1}, {0, -1}, {FrequencyNew_Create(25, 1), -1},
    };
    for (const Row& r : rows)
        EXPECT_EQ(FrequencyNew_ConvertToKVXFeedBarInterval(r.value), r.interval) << r.value;
}

TEST_F(FrequencyTest, FeedHubIntervalsIn)
{
    struct Row {
        double interval;
        double frequency;
    } rows[] = {
        {43200, 4},
        {120, FrequencyNew_Create(7, 2)},
        {90, FrequencyNew_Create(14, 90)},
        {1440, 6},
        {10080, 5},
        {2880, FrequencyNew_Create(7, 48)},
        {0.5, FrequencyNew_Create(21, 30)},
        {0.75, FrequencyNew_Create(21, 45)},
        {double(0.001f), 21},
        {double(0.002f), 22},
        {double(0.003f), 24},
        {double(0.004f), 27},
        {0, 21},
        {0.0047, 0},
        {0.007, 0},
        {-5, FrequencyNew_Create(14, 5)},
        {-1, -1},
    };
    for (const Row& r : rows)
        EXPECT_EQ(FrequencyNew_GetFromKVXFeedBarInterval(r.interval), r.frequency) << r.interval;
    EXPECT_TRUE(box->calls.empty());

    EXPECT_EQ(FrequencyNew_GetFromKVXFeedBarInterval(1.5), 0);
    ASSERT_EQ(box->calls.size(), 1u);
    EXPECT_EQ(box->calls[0].prompt, "FreqNewFromFBI: Unrecognized Bar Interval");
    EXPECT_EQ(box->calls[0].buttons, ui::vbOKOnly);
}

TEST_F(FrequencyTest, FeedHubRoundTrips)
{
    auto roundTrip = [](double f) {
        return FrequencyNew_GetFromKVXFeedBarInterval(FrequencyNew_ConvertToKVXFeedBarInterval(f));
    };
    for (double f : {FrequencyNew_Create(14, 1), FrequencyNew_Create(14, 5), FrequencyNew_Create(14, 90),
                     FrequencyNew_Create(7, 1), FrequencyNew_Create(7, 4), 4.0, 5.0, 6.0})
        EXPECT_EQ(roundTrip(f), f) << f;
    EXPECT_EQ(roundTrip(FrequencyNew_Create(21, 30)), 21.0);
    EXPECT_EQ(roundTrip(FrequencyNew_Create(22, 500)), 22.0);
    EXPECT_EQ(roundTrip(FrequencyNew_Create(24, 0.5)), 24.0);
    EXPECT_EQ(roundTrip(FrequencyNew_Create(27, 8)), 27.0);
    for (double f : {1.0, 2.0, 3.0})
        EXPECT_EQ(roundTrip(f), -1.0);
}
