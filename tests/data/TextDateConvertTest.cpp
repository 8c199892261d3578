#include "data/TextDateConvert.h"

#include "core/AppContext.h"
#include "core/rt/Clock.h"
#include "core/rt/Convert.h"
#include "core/rt/DateTime.h"
#include "core/rt/Regional.h"

#include "TestSupport.h"

#include "DataTestFixture.h"

#include <gtest/gtest.h>

#include <random>

using namespace corv;
using rt::DateSerial;
using rt::TimeSerial;

namespace {

using TextDateConvertTest = test::DataFormatTest;

constexpr double kNone = -1e9; // "no value" in the tables

double orNone(const std::optional<double>& v) { return v ? *v : kNone; }

} // namespace

TEST_F(TextDateConvertTest, DateTable)
{
    struct Row {
        const char* name;
        const char* item;
        int us;     // ForceUSNumberFormat
        bool yymmdd;
        double expected;
        const char* rewritten; // item after the call
    };
    const double d20020315 = DateSerial(2002, 3, 15);
    const Row rows[] = {
        {"iso", "2020-01-02", 0, false, DateSerial(2020, 1, 2), "2020-01-02"},
        {"month first", "01/02/2020", 0, false, DateSerial(2020, 1, 2), "01/02/2020"},
        {"short year", "1/2/20", 0, false, DateSerial(2020, 1, 2), "1/2/20"},
        {"eight digits year first", "20020315", -1, false, d20020315, "3/15/2002"},
        {"eight digits month first", "03152002", -1, false, d20020315, "3/15/2002"},
        {"eight digits, regional reading", "20020315", 0, false, d20020315, "3/15/2002"},
        {"six digits year first", "020315", -1, true, d20020315, "3/15/2002"},
        {"six digits month first", "020315", -1, false, DateSerial(2015, 2, 3), "2/3/2015"},
        {"seven digits 2002", "1020315", -1, false, d20020315, "3/15/2002"},
        {"seven digits 1999", "0990315", -1, false, DateSerial(1999, 3, 15), "3/15/1999"},
        {"four digits, current year", "0315", -1, false, DateSerial(2026, 3, 15), "3/15/2026"},
        {"three digits, current year", "315", -1, false, DateSerial(2026, 3, 15), "3/15/2026"},
        {"date and time", "12/31/2002 10:30", 0, false, DateSerial(2002, 12, 31) + TimeSerial(10, 30, 0), "12/31/2002"},
        {"date and digit time", "20110103 090100", 0, false, DateSerial(2011, 1, 3) + TimeSerial(9, 1, 0), "1/3/2011"},
        {"date and time with milliseconds", "2020-01-02 09:30:00.123", 0, false,
         DateSerial(2020, 1, 2) + TimeSerial(9, 30, 0), "2020-01-02"},
        {"unreadable time adds nothing", "12/31/2002 xx", 0, false, DateSerial(2002, 12, 31), "12/31/2002"},
        {"blanks around", "  1/2/20  ", 0, false, DateSerial(2020, 1, 2), "1/2/20"},
        {"month name cut at the blank", "Mar 15 2002", 0, false, kNone, "Mar"},
        {"month name with dashes", "31-Dec-10", 0, false, DateSerial(2010, 12, 31), "31-Dec-10"},
        {"month 13", "1320", -1, false, kNone, "1320"},
        {"day count", "38000", -1, false, kNone, "3820000"},
        {"year-2000 repair", "1/1/x00", 0, false, kNone, "1/1/x2000"},
        {"empty", "", 0, false, kNone, ""},
        {"word", "n/a", 0, false, kNone, "n/a"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QString item = QString::fromLatin1(row.item);
        EXPECT_EQ(orNone(ASCII::zzz_vrn_cvdate(item, row.us, row.yymmdd)), row.expected);
        EXPECT_EQ(item, QString::fromLatin1(row.rewritten));
    }
}

TEST_F(TextDateConvertTest, TimeTable)
{
    struct Row {
        const char* name;
        const char* item;
        int us;
        double expected;
    };
    const Row rows[] = {
        {"three digits", "930", -1, TimeSerial(9, 30, 0)},
        {"four digits", "1030", -1, TimeSerial(10, 30, 0)},
        {"four digits leading zero", "0930", -1, TimeSerial(9, 30, 0)},
        {"five digits", "93015", -1, TimeSerial(9, 30, 15)},
        {"six digits", "103015", -1, TimeSerial(10, 30, 15)},
        {"six digits, regional reading", "103015", 0, TimeSerial(10, 30, 15)},
        {"hours and minutes", "09:30", 0, TimeSerial(9, 30, 0)},
        {"with seconds", "09:30:00", 0, TimeSerial(9, 30, 0)},
        {"fractional seconds", "10:30:15.25", 0, TimeSerial(10, 30, 15)},
        {"milliseconds", "09:30:00.123", 0, TimeSerial(9, 30, 0)},
        {"twelve-hour", "2:15 PM", 0, TimeSerial(14, 15, 0)},
        {"empty is midnight", "", 0, 0.0},
        {"day fraction", "0.4375", -1, kNone},
        {"word of seven letters", "morning", 0, kNone},
        {"word of four letters", "noon", 0, kNone},
        {"minutes out of range", "0975", -1, kNone},
        {"nine digits", "000003660", -1, kNone},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QString item = QString::fromLatin1(row.item);
        const double got = orNone(ASCII::zzz_vrn_cvtime(item, row.us));
        if (row.expected == kNone)
            EXPECT_EQ(got, kNone);
        else
            EXPECT_NEAR(got, row.expected, 1e-9);
    }
    QString item = QStringLiteral("930");
    ASCII::zzz_vrn_cvtime(item, -1);
    EXPECT_EQ(item, QStringLiteral("9:30:00 AM"));
}

TEST_F(TextDateConvertTest, DayFirstRegionalOrder)
{
    rt::RegionalSettings rs;
    rs.shortDate = "dd/MM/yyyy";
    rs.iDate = 1;
    rt::Regional::set(rs);
    struct Row {
        const char* name;
        const char* item;
        bool yymmdd;
        double expected;
    };
    const Row rows[] = {
        {"day first text", "02/01/2020", false, DateSerial(2020, 1, 2)},
        {"eight digits, first pair is the day", "02032002", false, DateSerial(2002, 3, 2)},
        {"eight digits above 12 are a year", "15032002", false, kNone},
        {"six digits, first pair is the day", "150302", false, DateSerial(2002, 3, 15)},
        {"year first unaffected", "20020315", false, DateSerial(2002, 3, 15)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QString item = QString::fromLatin1(row.item);
        EXPECT_EQ(orNone(ASCII::zzz_vrn_cvdate(item, -1, row.yymmdd)), row.expected);
    }
}

TEST_F(TextDateConvertTest, NumberReadings)
{
    EXPECT_EQ(ASCII::usNumber(u"12abc"), 12);
    EXPECT_EQ(ASCII::usNumber(u"1,234.5"), 1);
    EXPECT_EQ(ASCII::usNumber(u" 1 2.5"), 12.5);
    EXPECT_EQ(ASCII::usNumber(u"-3.25"), -3.25);
    EXPECT_EQ(ASCII::usNumber(u"x"), 0);
    double v = 0;
    EXPECT_FALSE(ASCII::regionalNumber(u"12abc", v));
    ASSERT_TRUE(ASCII::regionalNumber(u"1,234.5", v));
    EXPECT_EQ(v, 1234.5);
    ASSERT_TRUE(ASCII::regionalNumber(u"40.369999", v));
    EXPECT_EQ(v, 40.369999);

    rt::RegionalSettings rs;
    rs.decimal = ",";
    rs.thousand = ".";
    rs.list = ";";
    rt::Regional::set(rs);
    ASSERT_TRUE(ASCII::regionalNumber(u"1.234,5", v));
    EXPECT_EQ(v, 1234.5);
    ASSERT_TRUE(ASCII::regionalNumber(u"126,35", v));
    EXPECT_EQ(v, 126.35);
    EXPECT_EQ(ASCII::usNumber(u"126,35"), 126);
}

// The quick number path must give what the run time's readings give.
TEST_F(TextDateConvertTest, QuickNumbersAgreeWithTheRunTimeReadings)
{
    std::mt19937 rng(29103);
    for (int k = 0; k < 20000; ++k) {
        QString text;
        if (rng() % 4 == 0)
            text += QLatin1Char(rng() % 2 ? '-' : '+');
        const int intDigits = int(rng() % 12);
        for (int i = 0; i < intDigits; ++i)
            text += QLatin1Char(char('0' + rng() % 10));
        if (rng() % 3) {
            text += QLatin1Char('.');
            const int fracDigits = int(rng() % (k % 10 == 0 ? 30 : 8));
            for (int i = 0; i < fracDigits; ++i)
                text += QLatin1Char(char('0' + rng() % 10));
        }
        SCOPED_TRACE(text.toStdString());
        double regional = 0, general = 0;
        const bool isNumber = rt::tryParseNumber(text, general);
        ASSERT_EQ(ASCII::regionalNumber(text, regional), isNumber);
        if (isNumber) {
            ASSERT_EQ(regional, general);
        }
        ASSERT_EQ(ASCII::usNumber(text), rt::Val(text));
    }
}
