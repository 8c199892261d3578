#include "core/AppContext.h"
#include "core/err/Error.h"
#include "core/rt/Strings.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

using namespace corv;
using namespace corv::rt;

namespace {

using corv::test::errorOf;

} // namespace

TEST(StringsTest, LeftMidRight)
{
    EXPECT_EQ(Left("abcdef", 3), QStringLiteral("abc"));
    EXPECT_EQ(Left("abc", 10), QStringLiteral("abc"));
    EXPECT_EQ(Left("abc", 0), QString());
    EXPECT_EQ(Right("abcdef", 2), QStringLiteral("ef"));
    EXPECT_EQ(Right("abc", 10), QStringLiteral("abc"));
    EXPECT_EQ(Mid("abcdef", 2, 3), QStringLiteral("bcd"));
    EXPECT_EQ(Mid("abcdef", 4), QStringLiteral("def"));
    EXPECT_EQ(Mid("abcdef", 7), QString());
    EXPECT_EQ(Mid("abcdef", 5, 10), QStringLiteral("ef"));
    EXPECT_EQ(errorOf([] { Left("abc", -1); }), 5);
    EXPECT_EQ(errorOf([] { Right("abc", -1); }), 5);
    EXPECT_EQ(errorOf([] { Mid("abc", 0); }), 5);
    EXPECT_EQ(errorOf([] { Mid("abc", 1, -2); }), 5);
}

TEST(StringsTest, MidStatementKeepsTheLength)
{
    QString s = QStringLiteral("abcdef");
    MidAssign(s, 2, "XYZ");
    EXPECT_EQ(s, QStringLiteral("aXYZef"));
    MidAssign(s, 5, "1234");
    EXPECT_EQ(s, QStringLiteral("aXYZ12"));
    MidAssign(s, 1, "QRS", 1);
    EXPECT_EQ(s, QStringLiteral("QXYZ12"));
    EXPECT_EQ(errorOf([&] { MidAssign(s, 7, "x"); }), 5);
}

TEST(StringsTest, InStrAndInStrRev)
{
    struct Case {
        int start;
        const char* s;
        const char* find;
        int pos;
    };
    const Case cases[] = {
        {1, "abcabc", "bc", 2}, {3, "abcabc", "bc", 5}, {6, "abcabc", "bc", 0},
        {1, "abc", "", 1},      {2, "abc", "", 2},      {1, "", "a", 0},
        {1, "", "", 0},         {9, "abc", "a", 0},     {1, "abc", "abcd", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(InStr(c.start, c.s, c.find), c.pos) << c.start << " " << c.s << " " << c.find;
    EXPECT_EQ(InStr("ABC", "b"), 0);
    EXPECT_EQ(InStr("ABC", "b", Compare::Text), 2);
    EXPECT_EQ(errorOf([] { InStr(0, "abc", "a"); }), 5);
    EXPECT_EQ(InStrRev("abcabc", "bc"), 5);
    EXPECT_EQ(InStrRev("abcabc", "bc", 5), 2);
    EXPECT_EQ(InStrRev("abcabc", "bc", 6), 5);
    EXPECT_EQ(InStrRev("abcabc", "x"), 0);
    EXPECT_EQ(InStrRev("abc", "", 2), 2);
}

TEST(StringsTest, TrimRemovesBlanksOnly)
{
    EXPECT_EQ(Trim("  a b  "), QStringLiteral("a b"));
    EXPECT_EQ(LTrim("  a "), QStringLiteral("a "));
    EXPECT_EQ(RTrim(" a  "), QStringLiteral(" a"));
    EXPECT_EQ(Trim("\ta\t"), QStringLiteral("\ta\t"));
    EXPECT_EQ(Trim("   "), QString());
}

TEST(StringsTest, ReplaceSplitJoin)
{
    EXPECT_EQ(Replace("a-b-c", "-", "+"), QStringLiteral("a+b+c"));
    EXPECT_EQ(Replace("a-b-c", "-", "+", 3), QStringLiteral("b+c")); // text before start dropped
    EXPECT_EQ(Replace("a-b-c", "-", "", 1, 1), QStringLiteral("ab-c"));
    EXPECT_EQ(Replace("aXbx", "x", "_", 1, -1, Compare::Text), QStringLiteral("a_b_"));
    EXPECT_EQ(Split("a,b,,c", ","), (QStringList{"a", "b", "", "c"}));
    EXPECT_EQ(Split("a,b,c", ",", 2), (QStringList{"a", "b,c"}));
    EXPECT_EQ(Split("", ","), QStringList());
    EXPECT_EQ(Split("a b"), (QStringList{"a", "b"}));
    EXPECT_EQ(Split("abc", ""), QStringList{"abc"});
    EXPECT_EQ(Join({"a", "b"}, ";"), QStringLiteral("a;b"));
}

TEST(StringsTest, CharacterCodesAndOthers)
{
    EXPECT_EQ(Asc("A"), 65);
    EXPECT_EQ(Asc(QString(QChar(0x20AC))), 0x80); // euro sign in Windows-1252
    EXPECT_EQ(Chr(0x80), QString(QChar(0x20AC)));
    EXPECT_EQ(AscW(QString(QChar(0x20AC))), 0x20AC);
    EXPECT_EQ(AscW(QString(QChar(0xFFFF))), -1);
    EXPECT_EQ(ChrW(-1), QString(QChar(0xFFFF)));
    EXPECT_EQ(errorOf([] { Asc(""); }), 5);
    EXPECT_EQ(errorOf([] { Chr(256); }), 5);
    EXPECT_EQ(Space(3), QStringLiteral("   "));
    EXPECT_EQ(StringOf(3, 'x'), QStringLiteral("xxx"));
    EXPECT_EQ(StrReverse("abc"), QStringLiteral("cba"));
    EXPECT_EQ(StrComp("a", "B"), 1);
    EXPECT_EQ(StrComp("a", "B", Compare::Text), -1);
    EXPECT_EQ(StrComp("abc", "ABC", Compare::Text), 0);
}
