#include "core/AppContext.h"
#include "core/err/Error.h"
#include "core/rt/Convert.h"
#include "core/rt/Regional.h"
#include "ContextFixture.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <optional>

using namespace corv;
using namespace corv::rt;

namespace {

using ConvertTest = corv::test::FreshContextTest;

using corv::test::errorOf;

} // namespace

TEST_F(ConvertTest, CIntRoundsHalfToEvenAndOverflows)
{
    struct Case {
        double in;
        std::optional<int> out; // nullopt: overflow
    };
    const Case cases[] = {
        {0.5, 0},         {1.5, 2},         {2.5, 2},          {3.5, 4},         {-0.5, 0},
        {-1.5, -2},       {-2.5, -2},       {2.4999999, 2},    {2.5000001, 3},   {-2.6, -3},
        {32767.0, 32767}, {32767.4, 32767}, {32767.5, std::nullopt}, {32768.0, std::nullopt},
        {-32768.0, -32768}, {-32768.5, -32768}, {-32768.5000001, std::nullopt},
        {NAN, std::nullopt},  {1e300, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        if (c.out) {
            EXPECT_EQ(CInt(c.in), *c.out);
        } else {
            EXPECT_EQ(errorOf([&] { CInt(c.in); }), 6);
        }
    }
}

TEST_F(ConvertTest, CLngAndCByteEdges)
{
    EXPECT_EQ(CLng(2147483647.4), 2147483647);
    EXPECT_EQ(errorOf([] { CLng(2147483647.5); }), 6);
    EXPECT_EQ(CLng(-2147483648.5), -2147483647 - 1);
    EXPECT_EQ(errorOf([] { CLng(-2147483649.0); }), 6);
    EXPECT_EQ(CLng(100000.5), 100000);
    EXPECT_EQ(CLng(100001.5), 100002);
    EXPECT_EQ(CByte(254.5), 254);
    EXPECT_EQ(CByte(-0.5), 0);
    EXPECT_EQ(errorOf([] { CByte(255.5); }), 6);
    EXPECT_EQ(errorOf([] { CByte(-0.6); }), 6);
}

TEST_F(ConvertTest, CSngOverflowsBeyondFloatRange)
{
    EXPECT_EQ(CSng(3.4e38), 3.4e38f);
    EXPECT_EQ(CSng(-FLT_MAX), -FLT_MAX);
    EXPECT_EQ(errorOf([] { CSng(3.5e38); }), 6);
    EXPECT_EQ(errorOf([] { CSng(-1e39); }), 6);
    EXPECT_EQ(CSng(1e-50), 0.0f);
}

TEST_F(ConvertTest, CStrDoubleTable)
{
    struct Case {
        double in;
        const char* out;
    };
    const Case cases[] = {
        {0.0, "0"},
        {-0.0, "0"},
        {1.0, "1"},
        {-1.0, "-1"},
        {0.1, "0.1"},
        {-0.5, "-0.5"},
        {1.0 / 3.0, "0.333333333333333"},
        {2.0 / 3.0, "0.666666666666667"},
        {100.0, "100"},
        {123456789012345.0, "123456789012345"},
        {999999999999999.0, "999999999999999"},
        {1e15, "1E+15"},
        {1e16, "1E+16"},
        {123456789012345678.0, "1.23456789012346E+17"},
        {0.0001, "0.0001"},
        {0.00012345, "0.00012345"},
        {0.00001, "0.00001"},
        {1.5e-5, "0.000015"},
        {-1.5e-5, "-0.000015"},
        {1e100, "1E+100"},
        {1e-100, "1E-100"},
        {1.7976931348623157e308, "1.79769313486232E+308"},
        {0.1 + 0.2, "0.3"},
        {13.999999999995, "13.999999999995"},
        {1234.5678, "1234.5678"},
        {9.99999999999999e14, "999999999999999"},
        {9.999999999999999e14, "1E+15"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CStr(c.in), QString::fromLatin1(c.out)) << c.out;
}

TEST_F(ConvertTest, CStrSingleTable)
{
    struct Case {
        float in;
        const char* out;
    };
    const Case cases[] = {
        {3.4e38f, "3.4E+38"},   {0.1f, "0.1"},          {1.0f / 3.0f, "0.3333333"},
        {1234567.0f, "1234567"}, {12345678.0f, "1.234568E+07"}, {1e-5f, "0.00001"},
        {50.0f, "50"},           {-2.5f, "-2.5"},        {0.0001f, "0.0001"},
        {16777216.0f, "1.677722E+07"}, {1.1f, "1.1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CStrSingle(c.in), QString::fromLatin1(c.out)) << c.out;
}

// Fixed notation holds while the significant digits fit in 15 (Single: 7) places on either side
// of the separator; each boundary is tried from both sides.
TEST_F(ConvertTest, CStrFixedOrExponentBoundaries)
{
    struct DoubleRow {
        const char* name;
        double in;
        const char* out;
    };
    const DoubleRow doubles[] = {
        {"one digit in 5 places", 1e-5, "0.00001"},
        {"two digits in 6 places", 1.5e-5, "0.000015"},
        {"five digits in exactly 15 places", 5.6789e-11, "0.000000000056789"},
        {"five digits needing 16 places", 5.6789e-12, "5.6789E-12"},
        {"one digit in exactly 15 places", 1e-15, "0.000000000000001"},
        {"one digit needing 16 places", 1e-16, "1E-16"},
        {"negative in 6 places", -1.5e-5, "-0.000015"},
        {"15 digits in exactly 15 places", 1.0 / 3.0, "0.333333333333333"},
        {"15 digits needing 16 places", 1.0 / 30.0, "3.33333333333333E-02"},
        {"14 digits in exactly 15 places", 0.012345678901234, "0.012345678901234"},
        {"15 digits needing 18 places", 1.23456789012345e-4, "1.23456789012345E-04"},
        {"15 whole digits", 999999999999999.0, "999999999999999"},
        {"16 whole digits", 1e15, "1E+15"},
    };
    for (const DoubleRow& r : doubles) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(CStr(r.in), QString::fromLatin1(r.out));
    }

    struct SingleRow {
        const char* name;
        float in;
        const char* out;
    };
    const SingleRow singles[] = {
        {"one digit in 5 places", 1e-5f, "0.00001"},
        {"two digits in 6 places", 1.5e-5f, "0.000015"},
        {"four digits in exactly 7 places", 1.234e-4f, "0.0001234"},
        {"five digits needing 8 places", 1.2345e-4f, "1.2345E-04"},
        {"one digit in exactly 7 places", 1e-7f, "0.0000001"},
        {"one digit needing 8 places", 1e-8f, "1E-08"},
        {"7 digits in exactly 7 places", 1.0f / 3.0f, "0.3333333"},
        {"7 digits needing 8 places", 1.0f / 30.0f, "3.333334E-02"},
        {"7 whole digits", 9999999.0f, "9999999"},
        {"8 whole digits", 1e7f, "1E+07"},
    };
    for (const SingleRow& r : singles) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(CStrSingle(r.in), QString::fromLatin1(r.out));
    }
}

TEST_F(ConvertTest, CStrOverloadsFollowTheArgumentType)
{
    EXPECT_EQ(CStr(0.1f), QStringLiteral("0.1"));
    EXPECT_EQ(CStr(double(0.1f)), QStringLiteral("0.100000001490116"));
    EXPECT_EQ(CStr(-32768), QStringLiteral("-32768"));
    EXPECT_EQ(CStr(int64_t(1) << 40), QStringLiteral("1099511627776"));
    EXPECT_EQ(CStr(true), QStringLiteral("True"));
    EXPECT_EQ(CStr(false), QStringLiteral("False"));
}

TEST_F(ConvertTest, IsNumericTable)
{
    struct Case {
        const char* in;
        bool numeric;
    };
    const Case cases[] = {
        {"1", true},       {" 12 ", true},     {"\t5\r\n", true},     {"-1", true},      {"+1", true},
        {"1.5", true},     {".5", true},       {"5.", true},      {"1,000", true},
        {"1,000.25", true}, {"1e5", true},     {"1.5E-3", true},  {"1D2", true},
        {"&HFF", true},    {"&hff", true},     {"&O17", true},    {"$5", true},
        {"-$5.00", true},  {"$-5", true},      {"(5)", true},     {"5-", true},
        {"1e999", false},  {"", false},        {" ", false},      {".", false},
        {"-", false},      {"1.2.3", false},   {"abc", false},    {"12a", false},
        {"1 2", false},    {"1e", false},      {"&H", false},     {"&HFG", false},
        {",5", false},     {"(5", false},      {"5)", false},     {"--5", false},
        {"1/1/2000", false}, {"True", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsNumeric(QString::fromLatin1(c.in)), c.numeric) << c.in;
}

TEST_F(ConvertTest, CDblOfTextAndItsErrors)
{
    EXPECT_EQ(CDbl(" 1,234.5 "), 1234.5);
    EXPECT_EQ(CDbl("(5)"), -5.0);
    EXPECT_EQ(CDbl("5-"), -5.0);
    EXPECT_EQ(CDbl("$1,000"), 1000.0);
    EXPECT_EQ(CDbl("1.5E+3"), 1500.0);
    EXPECT_EQ(CDbl("&HFFFF"), -1.0);
    EXPECT_EQ(CDbl("&H7FFF"), 32767.0);
    EXPECT_EQ(CDbl("&H10000"), 65536.0);
    EXPECT_EQ(CDbl("&HFFFFFFFF"), -1.0);
    EXPECT_EQ(CDbl("0.1"), 0.1);
    EXPECT_EQ(errorOf([] { CDbl("abc"); }), 13);
    EXPECT_EQ(errorOf([] { CDbl(""); }), 13);
    EXPECT_EQ(errorOf([] { CDbl("1e400"); }), 6);
    EXPECT_EQ(errorOf([] { CDbl("&H100000000"); }), 6);
    EXPECT_EQ(CInt(QStringLiteral("2.5")), 2);
    EXPECT_EQ(CInt(QStringLiteral("3.5")), 4);
    EXPECT_EQ(errorOf([] { CInt(QStringLiteral("40000")); }), 6);
}

TEST_F(ConvertTest, ValTable)
{
    struct Case {
        const char* in;
        double out;
    };
    const Case cases[] = {
        {"", 0},           {"abc", 0},        {"12", 12},          {"  12 34 abc", 1234},
        {"1.5e2", 150},    {"1.5D2", 150},    {"-.5", -0.5},       {"- 5", -5},
        {"+7", 7},         {"1,000", 1},      {"1.2.3", 1.2},      {"1e", 1},
        {"1e+", 1},        {"12abc3", 12},    {"&HFF", 255},       {"&HFFFF", -1},
        {"&H10000", 65536}, {"&O17", 15},     {"&o777", 511},      {"&HZZ", 0},
        {"--5", 0},        {".", 0},          {"\t3\n4", 34},    {"3\r4", 3},      {"0.1", 0.1},
        {"2147483648", 2147483648.0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Val(QString::fromLatin1(c.in)), c.out) << c.in;
    EXPECT_EQ(errorOf([] { Val(QStringLiteral("1e400")); }), 6);
}

TEST_F(ConvertTest, RegionalSeparatorsApplyExceptToVal)
{
    RegionalSettings rs;
    rs.decimal = ",";
    rs.thousand = ".";
    rs.currency = "DM";
    Regional::set(rs);
    EXPECT_EQ(CStr(1.5), QStringLiteral("1,5"));
    EXPECT_EQ(CStr(1.5e-5), QStringLiteral("0,000015"));
    EXPECT_EQ(CStr(5.6789e-12), QStringLiteral("5,6789E-12"));
    EXPECT_EQ(CStrSingle(0.25f), QStringLiteral("0,25"));
    EXPECT_EQ(CDbl("1.234,5"), 1234.5);
    EXPECT_EQ(CDbl("1.5"), 15.0); // "." is the thousands separator here
    EXPECT_EQ(CDbl("5 DM"), 5.0);
    EXPECT_FALSE(IsNumeric("$5"));
    EXPECT_EQ(Val("1,5"), 1.0);
    EXPECT_EQ(Val("1.5"), 1.5);
}

TEST_F(ConvertTest, HexAndOct)
{
    EXPECT_EQ(Hex(255), QStringLiteral("FF"));
    EXPECT_EQ(Hex(-1, 16), QStringLiteral("FFFF"));
    EXPECT_EQ(Hex(-1), QStringLiteral("FFFFFFFF"));
    EXPECT_EQ(Hex(-32769), QStringLiteral("FFFF7FFF"));
    EXPECT_EQ(Oct(8), QStringLiteral("10"));
    EXPECT_EQ(Oct(-1, 16), QStringLiteral("177777"));
}
