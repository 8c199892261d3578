#include "core/AppContext.h"
#include "core/err/Error.h"
#include "core/rt/Clock.h"
#include "core/rt/DateTime.h"
#include "core/rt/Regional.h"
#include "ContextFixture.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace corv;
using namespace corv::rt;

namespace {

using DateTimeTest = corv::test::FreshContextTest;

using corv::test::errorOf;

constexpr double kSecond = 1.0 / 86400.0;

} // namespace

TEST_F(DateTimeTest, DateSerialTable)
{
    struct Case {
        int y, m, d;
        double serial;
    };
    const Case cases[] = {
        {1899, 12, 30, 0},     {1900, 3, 1, 61},     {1900, 1, 1, 2},       {2000, 1, 1, 36526},
        {1899, 12, 29, -1},    {1800, 1, 1, -36522}, {100, 1, 1, -657434}, {9999, 12, 31, 2958465},
        {2000, 13, 1, 36892},  {2000, 1, 0, 36525},  {2000, 2, 30, 36586}, {2000, 0, 1, 36495},
        {2000, -1, 1, 36465},  {29, 1, 1, 47119},    {30, 1, 1, 10959},     {99, 12, 31, 36525},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DateSerial(c.y, c.m, c.d), c.serial) << c.y << "-" << c.m << "-" << c.d;
    EXPECT_EQ(errorOf([] { DateSerial(10000, 1, 1); }), 5);
    EXPECT_EQ(errorOf([] { DateSerial(100, 1, 0); }), 5);
}

TEST_F(DateTimeTest, PartsOfSerialsIncludingNegativeOnes)
{
    struct Case {
        double serial;
        int y, mo, d, h, mi, s, wd;
    };
    const Case cases[] = {
        {0, 1899, 12, 30, 0, 0, 0, 7},
        {61, 1900, 3, 1, 0, 0, 0, 5},
        {36526.75, 2000, 1, 1, 18, 0, 0, 7},
        {-1.25, 1899, 12, 29, 6, 0, 0, 6},
        {-0.5, 1899, 12, 30, 12, 0, 0, 7},
        {-2.75, 1899, 12, 28, 18, 0, 0, 5},
        {-657434, 100, 1, 1, 0, 0, 0, 6},
        {2958465.5, 9999, 12, 31, 12, 0, 0, 6},
        // A hair before midnight reads as the next day, as the run time rounds to seconds.
        {0.9999999, 1899, 12, 31, 0, 0, 0, 1},
        {-1.9999999, 1899, 12, 30, 0, 0, 0, 7},
        {36526 + 54245 * kSecond, 2000, 1, 1, 15, 4, 5, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.serial);
        EXPECT_EQ(Year(c.serial), c.y);
        EXPECT_EQ(Month(c.serial), c.mo);
        EXPECT_EQ(Day(c.serial), c.d);
        EXPECT_EQ(Hour(c.serial), c.h);
        EXPECT_EQ(Minute(c.serial), c.mi);
        EXPECT_EQ(Second(c.serial), c.s);
        EXPECT_EQ(Weekday(c.serial), c.wd);
    }
    EXPECT_EQ(Weekday(36526, 2), 6); // Saturday with Monday first
    EXPECT_EQ(errorOf([] { Year(3000000); }), 5);
    EXPECT_EQ(errorOf([] { Year(NAN); }), 5);
}

TEST_F(DateTimeTest, QtRoundTripsAndLinearForm)
{
    const double serials[] = {0,          1,         61,       36526.5,   -1.25,  -1.75, -36522.125,
                              -657434,    2958465,   45000 + 12345 * kSecond, -400.5 - 59 * kSecond};
    for (double s : serials) {
        SCOPED_TRACE(s);
        EXPECT_NEAR(fromQDateTime(toQDateTime(s)), s, 1e-9);
        EXPECT_NEAR(fromLinear(toLinear(s)), s, 1e-9);
    }
    EXPECT_EQ(toQDate(-1.25), QDate(1899, 12, 29));
    EXPECT_EQ(toQTime(-1.25), QTime(6, 0));
    EXPECT_EQ(fromQDate(QDate(1900, 3, 1)), 61);
    EXPECT_EQ(fromQDateTime(QDateTime(QDate(1899, 12, 29), QTime(6, 0))), -1.25);
    // -0.75 has day part 0: the same moment as 0.75.
    EXPECT_EQ(fromQDateTime(toQDateTime(-0.75)), 0.75);
    EXPECT_EQ(toLinear(-1.25), -0.75);
    EXPECT_EQ(fromLinear(-0.25), -1.75);
    EXPECT_EQ(errorOf([] { fromQDate(QDate()); }), 5);
}

TEST_F(DateTimeTest, TimeSerialRollsOver)
{
    EXPECT_EQ(TimeSerial(12, 0, 0), 0.5);
    EXPECT_EQ(TimeSerial(0, 90, 0), 0.0625);
    EXPECT_DOUBLE_EQ(TimeSerial(25, 0, 0), 1.0 + 1.0 / 24);
    EXPECT_DOUBLE_EQ(TimeSerial(-1, 0, 0), -1.0 - 23.0 / 24); // 1899-12-29 23:00
    EXPECT_EQ(Hour(TimeSerial(-1, 0, 0)), 23);
    EXPECT_EQ(Second(TimeSerial(0, 0, 59)), 59);
}

TEST_F(DateTimeTest, DateAddTable)
{
    struct Case {
        const char* interval;
        double number;
        double from;
        double to;
    };
    const double jan31 = DateSerial(2000, 1, 31);
    const Case cases[] = {
        {"m", 1, jan31, DateSerial(2000, 2, 29)},
        {"m", -2, jan31, DateSerial(1999, 11, 30)},
        {"yyyy", 1, DateSerial(2000, 2, 29), DateSerial(2001, 2, 28)},
        {"q", 1, DateSerial(2000, 11, 30) + 0.5, DateSerial(2001, 2, 28) + 0.5},
        {"d", 1, -1.25, 0.25},
        {"d", -1, 0.25, -1.25},
        {"ww", 2, 36526, 36540},
        {"y", 10, 36526, 36536},
        {"w", -3, 36526, 36523},
        {"h", -7, 0.25, -1.0 - 23.0 / 24},
        {"n", 90, 36526, 36526.0625},
        {"s", 86400, 36526.5, 36527.5},
        {"D", 1.9, 36526, 36527},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(DateAdd(QString::fromLatin1(c.interval), c.number, c.from), c.to, 1e-9)
            << c.interval << " " << c.number << " " << c.from;
    EXPECT_EQ(errorOf([] { DateAdd("x", 1, 0); }), 5);
    EXPECT_EQ(errorOf([] { DateAdd("yyyy", 9000, 36526); }), 5);
}

TEST_F(DateTimeTest, DateDiffCountsBoundaries)
{
    struct Case {
        const char* interval;
        double a, b;
        long long diff;
    };
    const Case cases[] = {
        {"d", 36526 + 23.0 / 24, 36527 + 1.0 / 24, 1},
        {"d", 36527, 36526, -1},
        {"d", -1.25, 0.25, 1},
        {"yyyy", DateSerial(1999, 12, 31), DateSerial(2000, 1, 1), 1},
        {"m", DateSerial(2000, 1, 31), DateSerial(2000, 2, 1), 1},
        {"m", DateSerial(2000, 3, 1), DateSerial(1999, 3, 31), -12},
        {"q", DateSerial(2000, 3, 31), DateSerial(2000, 4, 1), 1},
        {"ww", 36526, 36527, 1}, // Saturday to Sunday crosses a week start
        {"w", 36526, 36532, 0},
        {"w", 36526, 36533, 1},
        {"h", 36526 + 59 * 60 * kSecond, 36526 + 61 * 60 * kSecond, 1},
        {"n", 36526, 36526.5, 720},
        {"s", -1.25, 0.25, 86400},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DateDiff(QString::fromLatin1(c.interval), c.a, c.b), c.diff)
            << c.interval << " " << c.a << " " << c.b;
}

TEST_F(DateTimeTest, CStrDateGeneralForm)
{
    struct Case {
        double serial;
        const char* text;
    };
    const Case cases[] = {
        {0, "12:00:00 AM"},
        {0.75, "6:00:00 PM"},
        {-0.5, "12:00:00 PM"},
        {36526, "1/1/2000"},
        {36526.5, "1/1/2000 12:00:00 PM"},
        {36526 + 54245 * kSecond, "1/1/2000 3:04:05 PM"},
        {-1.25, "12/29/1899 6:00:00 AM"},
        {-1, "12/29/1899"},
        {61, "3/1/1900"},
        {2958465, "12/31/9999"},
        {-657434, "1/1/100"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CStrDate(c.serial), QString::fromLatin1(c.text)) << c.serial;
    EXPECT_EQ(errorOf([] { CStrDate(3e6); }), 6);
}

TEST_F(DateTimeTest, CStrDateFollowsRegionalFormats)
{
    RegionalSettings rs;
    rs.shortDate = "dd.MM.yyyy";
    rs.timeFormat = "HH:mm:ss";
    rs.dateSeparator = ".";
    Regional::set(rs);
    EXPECT_EQ(CStrDate(36526.75), QStringLiteral("01.01.2000 18:00:00"));
    EXPECT_EQ(CStrDate(0.25), QStringLiteral("06:00:00"));
    EXPECT_EQ(formatWindowsDate(36540, "dddd, MMMM d, yy 'o''clock' ddd MMM"),
              QStringLiteral("Saturday, January 15, 00 o'clock Sat Jan"));
    EXPECT_EQ(formatWindowsTime(0.75, "h:mm t"), QStringLiteral("6:00 P"));
}

TEST_F(DateTimeTest, CDateAndIsDateTable)
{
    installFakeClock(DateSerial(2026, 6, 10) + 0.5);
    const double t150405 = 54245 * kSecond;
    struct Case {
        const char* text;
        bool valid;
        double serial;
    };
    const Case cases[] = {
        {"1/15/2000", true, 36540},
        {" 1/15/2000 ", true, 36540},
        {"15/1/2000", true, 36540}, // no month 15: the day comes first
        {"2000-01-15", true, 36540},
        {"2000/1/15", true, 36540},
        {"1-15-2000", true, 36540},
        {"Jan 15, 2000", true, 36540},
        {"15-Jan-00", true, 36540},
        {"January 15 2000", true, 36540},
        {"Saturday, January 15, 2000", true, 36540},
        {"1/15/00", true, 36540},
        {"1/15/30", true, 10973},
        {"3/2000", true, 36586},
        {"1/15", true, DateSerial(2026, 1, 15)},
        {"1/15/2000 3:04:05 PM", true, 36540 + t150405},
        {"1/15/2000 15:04:05", true, 36540 + t150405},
        {"3:04:05 PM", true, t150405},
        {"3:04 pm", true, t150405 - 5 * kSecond},
        {"3 PM", true, 0.625},
        {"12:00 AM", true, 0},
        {"12:30 PM", true, 0.5 + 1800 * kSecond},
        {"0:00", true, 0},
        {"12/29/1899 6:00 AM", true, -1.25},
        {"2/30/2000", false, 0},
        {"13/13/2000", false, 0},
        {"25:00", false, 0},
        {"1:60", false, 0},
        {"13:00 PM", false, 0},
        {"abc", false, 0},
        {"", false, 0},
        {"5", false, 0},
        {"2000", false, 0},
        {"1/15/2000 x", false, 0},
        {"Foo 15 2000", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromLatin1(c.text);
        EXPECT_EQ(IsDate(text), c.valid);
        if (c.valid)
            EXPECT_NEAR(CDate(text), c.serial, 1e-9);
        else
            EXPECT_EQ(errorOf([&] { CDate(text); }), 13);
    }
}

TEST_F(DateTimeTest, CDateUsesTheRegionalDayOrder)
{
    RegionalSettings rs;
    rs.iDate = 1;
    rs.shortDate = "dd/MM/yyyy";
    Regional::set(rs);
    EXPECT_EQ(CDate("1/2/2000"), DateSerial(2000, 2, 1));
    EXPECT_EQ(CDate("1/13/2000"), DateSerial(2000, 1, 13)); // no month 13: month first
    EXPECT_EQ(CDate(36526.5), 36526.5);
    EXPECT_EQ(errorOf([] { CDate(-700000.0); }), 6);
}

TEST_F(DateTimeTest, ClockServiceAndFake)
{
    auto clock = installFakeClock(36526.75);
    EXPECT_EQ(Now(), 36526.75);
    EXPECT_EQ(Date(), 36526);
    EXPECT_EQ(Time(), 0.75);
    EXPECT_EQ(Timer(), 64800);
    clock->advanceSeconds(6 * 3600 + 30);
    EXPECT_NEAR(Now(), 36527 + 30 * kSecond, 1e-9);
    clock->set(-1.25);
    EXPECT_EQ(Date(), -1);
    EXPECT_EQ(Time(), 0.25);
}

TEST(DateTimeSystemClock, NowIsRecent)
{
    ScopedAppContext ctx(ScopedAppContext::KeepFolders);
    const double now = Now();
    EXPECT_GT(now, DateSerial(2020, 1, 1));
    EXPECT_GE(Timer(), 0);
    EXPECT_LT(Timer(), 86400.5);
}
