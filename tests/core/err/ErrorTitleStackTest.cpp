#include "core/AppContext.h"
#include "core/err/ErrorTitleStack.h"

#include <gtest/gtest.h>

using namespace corv;
using ErrorMod::globals;

namespace {

class ErrorTitleStackTest : public ::testing::Test {
protected:
    ScopedAppContext ctx{ScopedAppContext::KeepFolders};
};

QString entry(qint32 i)
{
    return globals().ErrorTitleCollection.at(static_cast<size_t>(i));
}

} // namespace

TEST_F(ErrorTitleStackTest, StartsEmpty)
{
    EXPECT_EQ(globals().ErrorTitleCount, 0);
    EXPECT_EQ(globals().ErrorTitleAllocated, 0);
    EXPECT_TRUE(globals().ErrorTitle.isEmpty());
    EXPECT_TRUE(ErrorMod::Stack2Lines().isEmpty());
}

TEST_F(ErrorTitleStackTest, PopLeavesTitleAndArrayAlone)
{
    ErrorMod::ErrorTitlePush("A");
    ErrorMod::ErrorTitlePush("B");
    ErrorMod::ErrorTitlePop("");
    EXPECT_EQ(globals().ErrorTitleCount, 1);
    EXPECT_EQ(entry(1), "Corvtrader [A]");
    EXPECT_EQ(entry(2), "Corvtrader [B]"); // kept above the top
    EXPECT_EQ(globals().ErrorTitle, "Corvtrader [B]");
    EXPECT_EQ(globals().ErrorTitleAllocated, 100);
}

TEST_F(ErrorTitleStackTest, PopOnEmptyStackIsIgnored)
{
    ErrorMod::ErrorTitleSet("x");
    ErrorMod::ErrorTitlePop();
    ErrorMod::ErrorTitlePop();
    EXPECT_EQ(globals().ErrorTitleCount, 0);
    EXPECT_EQ(globals().ErrorTitle, "Corvtrader [x]");
}

TEST_F(ErrorTitleStackTest, SetOnEmptyStackChangesTitleOnly)
{
    ErrorMod::ErrorTitleSet("main");
    EXPECT_EQ(globals().ErrorTitle, "Corvtrader [main]");
    EXPECT_EQ(globals().ErrorTitleCount, 0);
    EXPECT_EQ(globals().ErrorTitleAllocated, 0);
    ErrorMod::ErrorTitlePush("first");
    EXPECT_EQ(globals().ErrorTitleCount, 1);
    EXPECT_EQ(entry(1), "Corvtrader [first]");
}

TEST_F(ErrorTitleStackTest, SetReplacesTopEntry)
{
    ErrorMod::ErrorTitlePush("outer");
    ErrorMod::ErrorTitlePush("main");
    ErrorMod::ErrorTitleSet("main2");
    EXPECT_EQ(globals().ErrorTitleCount, 2);
    EXPECT_EQ(entry(1), "Corvtrader [outer]");
    EXPECT_EQ(entry(2), "Corvtrader [main2]");
    EXPECT_EQ(globals().ErrorTitle, "Corvtrader [main2]");
}

TEST_F(ErrorTitleStackTest, TitleTexts)
{
    struct Row {
        bool push;
        const char* text;
        const char* title;
    } rows[] = {
        {true, "  spaced  ", "Corvtrader [  spaced  ]"}, // push keeps the spaces
        {false, "  spaced  ", "Corvtrader [spaced]"},    // set strips them
        {true, "", "Corvtrader []"},
        {false, "", "Corvtrader []"},
        {true, "DoeventsLog Mn2", "Corvtrader [DoeventsLog Mn2]"},
        {false, "\tTab\t", "Corvtrader [\tTab\t]"}, // only spaces are stripped
    };
    for (const Row& r : rows) {
        if (r.push)
            ErrorMod::ErrorTitlePush(r.text);
        else
            ErrorMod::ErrorTitleSet(r.text);
        EXPECT_EQ(globals().ErrorTitle, QString::fromUtf8(r.title)) << r.text;
        EXPECT_EQ(entry(globals().ErrorTitleCount), QString::fromUtf8(r.title)) << r.text;
    }
}

TEST_F(ErrorTitleStackTest, HundredFirstPushGrowsTheArray)
{
    for (int i = 1; i <= 100; ++i)
        ErrorMod::ErrorTitlePush(QString::number(i));
    EXPECT_EQ(globals().ErrorTitleAllocated, 100);
    ErrorMod::ErrorTitlePush("101");
    EXPECT_EQ(globals().ErrorTitleAllocated, 200);
    EXPECT_EQ(globals().ErrorTitleCount, 101);
    for (int i = 1; i <= 101; ++i)
        ASSERT_EQ(entry(i), QStringLiteral("Corvtrader [%1]").arg(i));
}

TEST_F(ErrorTitleStackTest, Stack2ListingOfShortStack)
{
    ErrorMod::ErrorTitlePush(" a ");
    ErrorMod::ErrorTitlePush("b");
    ErrorMod::ErrorTitlePush("c");
    ErrorMod::ErrorTitlePop();
    // Entries are stripped of spaces around the whole title; no header below 101 entries.
    EXPECT_EQ(ErrorMod::Stack2Text(), QString("Corvtrader [ a ]\r\nCorvtrader [b]\r\n"));
}

TEST_F(ErrorTitleStackTest, Stack2ListingWithHeader)
{
    const struct {
        int count;
        const char* header;
        const char* first;
    } rows[] = {{150, "(... 50 ...)", "Corvtrader [50]"}, {101, "(... 1 ...)", "Corvtrader [1]"}};
    for (const auto& r : rows) {
        SCOPED_TRACE(::testing::Message() << r.count << " titles");
        ScopedAppContext fresh(ScopedAppContext::KeepFolders);
        for (int i = 1; i <= r.count; ++i)
            ErrorMod::ErrorTitlePush(QString::number(i));
        const QStringList lines = ErrorMod::Stack2Lines();
        ASSERT_EQ(lines.size(), 102);
        EXPECT_EQ(lines.front(), r.header);
        EXPECT_EQ(lines.at(1), r.first);
        EXPECT_EQ(lines.back(), QString("Corvtrader [%1]").arg(r.count));
        EXPECT_TRUE(ErrorMod::Stack2Text().startsWith(QString(r.header) + "\r\n" + r.first + "\r\n"));
    }
}

TEST_F(ErrorTitleStackTest, TitleScopePopsOnEveryWayOut)
{
    ErrorMod::ErrorTitlePush("outer");
    try {
        err::TitleScope step("AutoSave");
        EXPECT_EQ(globals().ErrorTitleCount, 2);
        step.set("AutoSave2");
        EXPECT_EQ(entry(2), "Corvtrader [AutoSave2]");
        throw 1;
    } catch (int) {
    }
    EXPECT_EQ(globals().ErrorTitleCount, 1);
    EXPECT_EQ(globals().ErrorTitle, "Corvtrader [AutoSave2]");
}
