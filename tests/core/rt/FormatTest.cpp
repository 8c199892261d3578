#include "core/AppContext.h"
#include "core/err/Error.h"
#include "core/rt/DateTime.h"
#include "core/rt/Format.h"
#include "core/rt/Regional.h"
#include "ContextFixture.h"

#include <gtest/gtest.h>

using namespace corv;
using namespace corv::rt;

namespace {

using FormatTest = corv::test::FreshContextTest;

struct NumberCase {
    double value;
    const char* pattern;
    const char* text;
};

// Saturday 2000-01-15 15:04:05.
const double kStamp = 36540 + 54245.0 / 86400.0;

} // namespace

TEST_F(FormatTest, NumberPatterns)
{
    const NumberCase cases[] = {
        // rounding: half away from zero on the printed decimal value
        {2.5, "0", "3"},
        {3.5, "0", "4"},
        {-2.5, "0", "-3"},
        {0.125, "0.00", "0.13"},
        {2.675, "0.00", "2.68"},
        {1.005, "0.00", "1.01"},
        {-0.001, "0.00", "-0.00"},
        {0.25, "###0.0", "0.3"},
        {9.995, "0.00", "10.00"},
        // grouping and optional digits
        {1234567, "#,##0", "1,234,567"},
        {0, "#,##0", "0"},
        {-1234.5, "#,##0", "-1,235"},
        {1234567, "#,0", "1,234,567"},
        {0, "#,0", "0"},
        {5, "##,##0", "5"},
        {1234.5, "#,###,###,##0", "1,235"},
        {1234.5, "###,###,###,##0.00###", "1,234.50"},
        {1234.123456, "###,###,###,##0.00###", "1,234.12346"},
        {0, "###,###,###,##0.00###", "0.00"},
        {-98765.4321, "###,###,##0.00", "-98,765.43"},
        {1234.5, "###,###,##0.0####", "1,234.5"},
        {1.5, "0.00####", "1.50"},
        {1.23456789, "0.00####", "1.234568"},
        {1.25, "###0.0#", "1.25"},
        {1.2, "###0.0#", "1.2"},
        {0.5, "#.00", ".50"},
        {12.345, "#.00", "12.35"},
        {0, "###,###.#", "."},
        {0, "#", ""},
        {1.0 / 3.0, "#############0.0##########", "0.33333333333"},
        {1.0 / 3.0, "0.0####################", "0.333333333333333"}, // 15 digits, then zeros
        {2.0 / 3.0, "0.00000000000000000", "0.66666666666666700"},
        {1e20, "0", "100000000000000000000"},
        // zero padding
        {5.5, "0000000000.0000000", "0000000005.5000000"},
        {12345.678, "0000000000.0000000", "0000012345.6780000"},
        {-3, "0000000000.0000000", "-0000000003.0000000"},
        {36526.5, "00000000000000", "00000000036527"},
        {42, "000000", "000042"},
        {7.25, "000.0000", "007.2500"},
        // percent and scaling
        {0.1234, "0.0%", "12.3%"},
        {0.5, "0%", "50%"},
        {0.005, "0%", "1%"},
        {1234567, "#,##0,", "1,235"},
        {1234567, "0,,.0", "1.2"},
        {1234567, "0,,", "1"},
        // exponent forms
        {123456, "0.000E+00", "1.235E+05"},
        {0.000123, "0.00e+00", "1.23e-04"},
        {1234, "0.00E-00", "1.23E03"},
        {0.00123, "0.00E-00", "1.23E-03"},
        {0, "0.00E+00", "0.00E+00"},
        {9.999, "0.00e+00", "1.00e+01"},
        {-0.5, "0.00e+00", "-5.00e-01"},
        {1e100, "0.0E+0", "1.0E+100"},
        // literals, escapes, sections
        {12.4, "0 ms", "12 ms"},
        {1.25, "0.0 ms", "1.3 ms"},
        {0.123, "0.00 ms", "0.12 ms"},
        {1.5, "0.0000 sec.", "1.5000 sec."},
        {-1234.5, "$###,###,###,##0.00", "-$1,234.50"},
        {5, "\\$0.00", "$5.00"},
        {5, "\"Total: \"0", "Total: 5"},
        {123456789, "000-00-0000", "123-45-6789"},
        {-1.5, "0.00;(0.00)", "(1.50)"},
        {1.5, "0.00;(0.00)", "1.50"},
        {0, "0;-0;\"zero\"", "zero"},
        {-2, "0.00;;\"z\"", "-2.00"},
        {0, "0.00;;\"z\"", "z"},
        // named forms
        {1234.567, "Fixed", "1234.57"},
        {-0.5, "Fixed", "-0.50"},
        {1234.567, "Standard", "1,234.57"},
        {0.5, "Percent", "50.00%"},
        {1234.5, "Scientific", "1.23E+03"},
        {1234.5, "General Number", "1234.5"},
        {1234.5, "Currency", "$1,234.50"},
        {-1234.5, "Currency", "($1,234.50)"},
        {0, "Yes/No", "No"},
        {-1, "True/False", "True"},
        {2, "On/Off", "On"},
        // no pattern: the general number text
        {0.1, "", "0.1"},
        {1e16, "", "1E+16"},
    };
    for (const NumberCase& c : cases)
        EXPECT_EQ(Format(c.value, QString::fromLatin1(c.pattern)), QString::fromLatin1(c.text))
            << c.value << " with " << c.pattern;
}

TEST_F(FormatTest, SingleAndWholeNumbers)
{
    EXPECT_EQ(FormatSingle(0.1f, "0.0000000000"), QStringLiteral("0.1000000000"));
    EXPECT_EQ(FormatSingle(1.0f / 3.0f, "0.00000000"), QStringLiteral("0.33333330"));
    EXPECT_EQ(FormatSingle(2.5f, "0"), QStringLiteral("3"));
    EXPECT_EQ(FormatSingle(3.4e38f, ""), QStringLiteral("3.4E+38"));
    EXPECT_EQ(Format(1234, "#,##0"), QStringLiteral("1,234"));
    EXPECT_EQ(Format(-7, ""), QStringLiteral("-7"));
    EXPECT_EQ(Format(int64_t(1) << 40, "#,##0"), QStringLiteral("1,099,511,627,776"));
    EXPECT_EQ(Format(0.1f, "0.0000000000"), QStringLiteral("0.1000000000")); // float: Single rules
}

TEST_F(FormatTest, DatePatterns)
{
    struct Case {
        const char* pattern;
        const char* text;
    };
    const Case cases[] = {
        {"mm/dd/yyyy", "01/15/2000"},
        {"MM/dd/yy", "01/15/00"},
        {"yyyymmdd", "20000115"},
        {"yyyy/mm/dd hh:mm:ss", "2000/01/15 15:04:05"},
        {"hh:nn:ss", "15:04:05"},
        {"HH:MM:SS", "15:04:05"},
        {"h:mm:ss", "15:04:05"},
        {"h:mm", "15:04"},
        {"h", "15"},
        {"mmm d", "Jan 15"},
        {"mmm", "Jan"},
        {"mmmm", "January"},
        {"yyyy", "2000"},
        {"dd-mmm-yy", "15-Jan-00"},
        {"dddd, mmmm d", "Saturday, January 15"},
        {"ddd", "Sat"},
        {"q", "1"},
        {"y", "15"},
        {"w", "7"},
        {"ww", "3"},
        {"hh:mm AM/PM", "03:04 PM"},
        {"h:mm am/pm", "3:04 pm"},
        {"h A/P", "3 P"},
        {"h:nn AMPM", "3:04 PM"},
        {"ddddd", "1/15/2000"},
        {"dddddd", "Saturday, January 15, 2000"},
        {"ttttt", "3:04:05 PM"},
        {"c", "1/15/2000 3:04:05 PM"},
        {"\\d\\a\\y d", "day 15"},
        {"\"at\" h", "at 15"},
        {"Short Date", "1/15/2000"},
        {"Long Date", "Saturday, January 15, 2000"},
        {"Medium Date", "15-Jan-00"},
        {"General Date", "1/15/2000 3:04:05 PM"},
        {"Long Time", "3:04:05 PM"},
        {"Medium Time", "03:04 PM"},
        {"Short Time", "15:04"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatDate(kStamp, QString::fromLatin1(c.pattern)), QString::fromLatin1(c.text))
            << c.pattern;
        // A Double given a date pattern is read as a date.
        EXPECT_EQ(Format(kStamp, QString::fromLatin1(c.pattern)), QString::fromLatin1(c.text))
            << c.pattern;
    }
    EXPECT_EQ(FormatDate(kStamp), QStringLiteral("1/15/2000 3:04:05 PM"));
    EXPECT_EQ(FormatDate(0, "hh:mm AM/PM"), QStringLiteral("12:00 AM"));
    EXPECT_EQ(FormatDate(-1.25, "yyyy-mm-dd hh:nn"), QStringLiteral("1899-12-29 06:00"));
    EXPECT_EQ(FormatDate(36540, "0.00"), QStringLiteral("36540.00"));
    EXPECT_TRUE(isDatePattern("HH:MM:SS"));
    EXPECT_FALSE(isDatePattern("0 ms"));
    EXPECT_FALSE(isDatePattern("0.0000 sec."));
}

TEST_F(FormatTest, RegionalSeparatorsAndCurrency)
{
    RegionalSettings rs;
    rs.decimal = ",";
    rs.thousand = ".";
    rs.dateSeparator = "-";
    rs.timeSeparator = ".";
    rs.currency = "kr";
    rs.iCurrency = 3;
    rs.iNegCurr = 8;
    rs.shortDate = "dd-MM-yyyy";
    Regional::set(rs);
    EXPECT_EQ(Format(1234.5, "#,##0.00"), QStringLiteral("1.234,50"));
    EXPECT_EQ(Format(0.5, "Percent"), QStringLiteral("50,00%"));
    EXPECT_EQ(Format(1234.5, "Currency"), QStringLiteral("1.234,50 kr"));
    EXPECT_EQ(Format(-1234.5, "Currency"), QStringLiteral("-1.234,50 kr"));
    EXPECT_EQ(FormatDate(kStamp, "mm/dd/yyyy hh:nn"), QStringLiteral("01-15-2000 15.04"));
    EXPECT_EQ(FormatDate(kStamp, "Short Date"), QStringLiteral("15-01-2000"));
}

TEST_F(FormatTest, TextValues)
{
    EXPECT_EQ(Format("1234.5", "#,##0.00"), QStringLiteral("1,234.50"));
    EXPECT_EQ(Format("1.50"), QStringLiteral("1.5"));
    EXPECT_EQ(Format("1/15/2000", "yyyy-mm-dd"), QStringLiteral("2000-01-15"));
    EXPECT_EQ(Format("abc", "0.00"), QStringLiteral("abc"));
    EXPECT_EQ(Format("", "0.00"), QString());
}

TEST_F(FormatTest, DatePatternOutsideTheDateRangeFails)
{
    try {
        Format(1e9, "yyyy");
        FAIL() << "no error";
    } catch (const err::RuntimeError& e) {
        EXPECT_EQ(e.number(), 6);
    }
}
