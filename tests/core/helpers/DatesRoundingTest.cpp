#include "core/AppContext.h"
#include "core/helpers/DatesRounding.h"
#include "core/helpers/Frequency.h"
#include "core/rt/DateTime.h"
#include "core/rt/Missing.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <memory>
#include <vector>

using namespace corv;
using namespace corv::QORTEX1;
using corv::Qortex2::gettimetext;
using corv::Qortex2::zzz_subtract_fromdate;

namespace {

double at(int y, int mo, int d, int h = 0, int mi = 0)
{
    return rt::DateSerial(y, mo, d) + rt::TimeSerial(h, mi, 0);
}

} // namespace

TEST(DatesRoundingTest, ClosestDateAndRow)
{
    const std::vector<double> three = {100, 200, 300};
    struct Row {
        double given;
        double date;
        int32_t row;
    } rows[] = {
        {400, 400, 3}, // after the last bar: the date itself
        {300, 300, 3},
        {250, 200, 2},
        {200, 200, 2},
        {199.5, 100, 1},
        {50, 100, 1}, // before the first bar: the first bar's date
    };
    for (const Row& r : rows) {
        EXPECT_EQ(GetClosestDate(three, r.given), r.date) << r.given;
        EXPECT_EQ(GetClosestDateRow(three, r.given), r.row) << r.given;
    }
    const std::vector<double> one = {100};
    for (double d : {50.0, 100.0, 150.0}) {
        EXPECT_EQ(GetClosestDate(one, d), d);
        EXPECT_EQ(GetClosestDateRow(one, d), 1);
    }
    EXPECT_EQ(GetClosestDate({}, 123.5), 123.5);
    EXPECT_EQ(GetClosestDateRow({}, 123.5), -1);
}

TEST(DatesRoundingTest, VrnFix)
{
    struct Row {
        double d;
        int32_t whole;
    } rows[] = {
        {3.0, 3}, {3.7, 3}, {2.9999999999999996, 3}, {2.99999, 2}, {0.4, 0},
        {-0.4, -1}, {-2.5, -3}, {0, 0}, {-3.0, -3}, {1e9 + 0.5, 1000000000},
    };
    for (const Row& r : rows)
        EXPECT_EQ(Vrn_Fix(r.d), r.whole) << r.d;
    EXPECT_EQ(test::errorOf([] { Vrn_Fix(3e9); }), 6);
}

TEST(DatesRoundingTest, DisplayRounding)
{
    struct Row {
        float x;
        float rounded;
    } rows[] = {
        {123.45678f, 123.457f},
        {-7.00049f, -7.0f},
        {0.123456f, 0.123f},
        {0.0123456f, 0.0123f},
        {0.00098765f, 0.000988f},
        {0.0f, 0.0f},
        {1.0005f, 1.0f}, // just below 1.0005 as a float
        {0.5f, 0.5f},
        {-0.0004567f, -0.000457f},
        {2.0f, 2.0f},
        {1.0f, 1.0f},
        {-1.0f, -1.0f},
        {2.0625f, 2.062f},  // exact half: to even
        {2.0635f, 2.063f},  // below the half as a float
        {kMissingFloat, kMissingFloat},
    };
    for (const Row& r : rows)
        EXPECT_EQ(KVXRounding(r.x), r.rounded) << r.x;
    EXPECT_EQ(std::bit_cast<uint32_t>(KVXRounding(kMissingFloat)), kMissingFloatBits);
    EXPECT_TRUE(std::isnan(KVXRounding(std::nanf(""))));
    EXPECT_EQ(KVXRounding(1e-30f), float(1.00e-30));
}

TEST(DatesRoundingTest, CalendarSubtraction)
{
    const std::vector<double> none;
    struct Row {
        double size;
        double end;
        double start;
    } rows[] = {
        {365, at(2004, 2, 29, 12), at(2003, 3, 1)},
        {730, at(2005, 6, 15, 9, 30), at(2003, 6, 15)},
        {90, at(2005, 2, 15), at(2004, 11, 15)},
        {360, at(2005, 5, 20), at(2004, 5, 20)},
        {0, at(2005, 5, 20, 14, 45), at(2005, 5, 20)},
        {30, at(2005, 3, 31), at(2005, 3, 3)},  // 31 February carries into March
        {60, at(2005, 1, 10), at(2004, 11, 10)},
        {30, at(2005, 1, 10), at(2004, 12, 10)},
        {390, at(2005, 4, 10), at(2004, 3, 10)}, // 13 months
    };
    for (const Row& r : rows)
        EXPECT_EQ(zzz_subtract_fromdate(none, 6, r.size, r.end, 0), r.start) << r.size;
}

TEST(DatesRoundingTest, WeekOrMoreIsPlainDifferencePlusOneSecond)
{
    const std::vector<double> daily = {at(2005, 1, 3), at(2005, 1, 4), at(2005, 1, 5)};
    const double end = at(2005, 1, 20, 10);
    for (double size : {10.0, 14.0, 7.0})
        EXPECT_EQ(zzz_subtract_fromdate(daily, 6, size, end, 0), end - size + 1.0 / 86400) << size;
    // Short durations on an empty cluster keep the plain difference too.
    EXPECT_EQ(zzz_subtract_fromdate({}, 6, 2, end, 0), end - 2 + 1.0 / 86400);
}

TEST(DatesRoundingTest, ShortWindowsCountBackAlongTheBars)
{
    const double halfHour = FrequencyNew_Create(14, 30);
    // Friday 2005-01-07 15:00, 15:30, 16:00; Monday 2005-01-10 09:30, 10:00, 10:30.
    const std::vector<double> weekend = {at(2005, 1, 7, 15), at(2005, 1, 7, 15, 30), at(2005, 1, 7, 16),
                                         at(2005, 1, 10, 9, 30), at(2005, 1, 10, 10), at(2005, 1, 10, 10, 30)};
    EXPECT_EQ(zzz_subtract_fromdate(weekend, halfHour, 2.0 / 24, at(2005, 1, 10, 10, 30), 0),
              at(2005, 1, 7, 16));

    // 07:00 .. 10:30 of one day: 2 hours back from 10:40 gives 09:00.
    std::vector<double> day;
    for (int i = 0; i < 8; ++i)
        day.push_back(at(2005, 1, 4, 7) + i * (30.0 / 1440));
    EXPECT_DOUBLE_EQ(zzz_subtract_fromdate(day, halfHour, 2.0 / 24, at(2005, 1, 4, 10, 40), 0),
                     at(2005, 1, 4, 9));
    // A given end row takes its date as the end date: from row 8 (10:30) 2 hours back.
    EXPECT_DOUBLE_EQ(zzz_subtract_fromdate(day, halfHour, 2.0 / 24, 0, 8), at(2005, 1, 4, 9));
    // A window longer than the data stops at the first bar.
    EXPECT_EQ(zzz_subtract_fromdate(day, halfHour, 5.0 / 24, at(2005, 1, 4, 10, 40), 0), day[0]);
    EXPECT_EQ(test::errorOf([&] { zzz_subtract_fromdate(day, halfHour, 2.0 / 24, 0, 9); }), 9);
    // One row before the end row: the walk reaches row 1 and stops at the first bar. No row
    // before it: the plain difference plus one second stays.
    const std::vector<double> three(day.begin(), day.begin() + 3); // 07:00, 07:30, 08:00
    EXPECT_EQ(zzz_subtract_fromdate(three, halfHour, 10.0 / 1440, at(2005, 1, 4, 7, 45), 0), day[0]);
    const double end = at(2005, 1, 4, 7, 15);
    EXPECT_EQ(zzz_subtract_fromdate(three, halfHour, 10.0 / 1440, end, 0), end - 10.0 / 1440 + 1.0 / 86400);
}

TEST(DatesRoundingTest, DailyBarsSkipWeekendsForDayWindows)
{
    // Daily bars Mon 3 .. Fri 7 and Mon 10 .. Wed 12 January 2005; 3 days back from Wed 12.
    std::vector<double> bars;
    for (int d : {3, 4, 5, 6, 7, 10, 11, 12})
        bars.push_back(at(2005, 1, d));
    // The weekend gap (3 days) is under 5 bars, so it is not a break: the window is counted in
    // calendar days back from the end date.
    EXPECT_EQ(zzz_subtract_fromdate(bars, 6, 3, at(2005, 1, 12), 0), at(2005, 1, 10));
}

TEST(DatesRoundingTest, NamedDurations)
{
    for (int n : {1, 2, 3, 5, 10, 15, 20, 30, 45})
        EXPECT_EQ(gettimetext(n / 1440.0), QString::number(n) + (n == 1 ? " minute" : " minutes")) << n;
    for (int n = 1; n <= 5; ++n)
        EXPECT_EQ(gettimetext(n / 24.0), QString::number(n) + (n == 1 ? " hour" : " hours")) << n;
    for (int n = 1; n <= 7; ++n)
        EXPECT_EQ(gettimetext(n), QString::number(n) + (n == 1 ? " day" : " days")) << n;
    for (int n = 2; n <= 6; ++n)
        EXPECT_EQ(gettimetext(7 * n), QString::number(n) + " weeks") << n;
    const int monthDays[] = {30, 61, 91, 122, 152, 182, 213, 243, 274, 304, 335};
    for (int m = 1; m <= 11; ++m)
        EXPECT_EQ(gettimetext(monthDays[m - 1]), QString::number(m) + (m == 1 ? " month" : " months")) << m;
    for (int y : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 15, 20, 25, 50, 100})
        EXPECT_EQ(gettimetext(365 * y), QString::number(y) + (y == 1 ? " year" : " years")) << y;
}

TEST(DatesRoundingTest, DurationTexts)
{
    struct Row {
        double size;
        const char* text;
    } rows[] = {
        {7, "7 days"},
        {61, "2 months"},
        {60, "2 months"},
        {0, "0 years"},
        {1.0 / 86400, ""},
        {15.0 / 1440, "15 minutes"},
        {45.0 / 1440, "45 minutes"},
        {3.0 / 24, "3 hours"},
        {14, "2 weeks"},
        {365 * 15, "15 years"},
        {730, "2 years"},
        {0.5, "12 hours"},
        {25.0 / 1440, "25 minutes"},
        {730.5, "17532 hours"},
        {7.0 / 24, "420 minutes"},
        {49, "7 weeks"},
        {8, "8 days"},
        {-30, "-1 months"},
        {3650 * 3, "30 years"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(gettimetext(r.size), QString::fromLatin1(r.text)) << r.size;
}

namespace {

struct FakeDateColumn {
    std::vector<double> rows;
    std::span<const double> values() const { return rows; }
};

// The parts of a data cluster the date procedures read.
struct FakeCluster {
    std::shared_ptr<FakeDateColumn> dates = std::make_shared<FakeDateColumn>();
    int32_t numrows = 0;
    double frequency = 6;
    int32_t NumberRows() { return numrows; }
    std::shared_ptr<FakeDateColumn> IndexColumn() { return dates; }
};

} // namespace

TEST(DatesRoundingTest, DataClusterForms)
{
    FakeCluster data;
    data.dates->rows = {100, 200, 300, 400};
    data.numrows = 3; // the cluster's rows, not the column's storage, decide
    EXPECT_EQ(GetClosestDate(data, 350), 350);
    EXPECT_EQ(GetClosestDate(data, 250), 200);
    EXPECT_EQ(GetClosestDateRow(data, 250), 2);
    data.numrows = 0;
    EXPECT_EQ(GetClosestDateRow(data, 250), -1);

    // Short windows walk the cluster's dates at its frequency.
    std::vector<double> day;
    for (int i = 0; i < 8; ++i)
        day.push_back(at(2005, 1, 4, 7) + i * (30.0 / 1440));
    data.dates->rows = day;
    data.numrows = 8;
    data.frequency = FrequencyNew_Create(14, 30);
    EXPECT_DOUBLE_EQ(zzz_subtract_fromdate(data, 2.0 / 24, at(2005, 1, 4, 10, 40), 0), at(2005, 1, 4, 9));

    // A cluster counting more rows than its date column holds: the walk cannot read them, but
    // the calendar rules and long windows never read the column.
    data.numrows = 9;
    EXPECT_EQ(test::errorOf([&] { GetClosestDate(data, 1.0); }), 9);
    EXPECT_EQ(test::errorOf([&] { zzz_subtract_fromdate(data, 2.0 / 24, at(2005, 1, 4, 10, 40), 0); }), 9);
    EXPECT_EQ(zzz_subtract_fromdate(data, 30, at(2005, 1, 10), 0), at(2004, 12, 10));
    EXPECT_EQ(zzz_subtract_fromdate(data, 10, 1000.5, 0), 990.5 + 1.0 / 86400);
}
