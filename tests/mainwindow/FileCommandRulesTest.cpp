#include "mainwindow/FileCommandRules.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

using namespace corv::FileCommandRules;

TEST(FileCommandRulesTest, OpenSelectionGivesEachChosenFile)
{
    const QChar nul(0);
    struct Row {
        const char* name;
        QString selection;
        QStringList files;
    } rows[] = {
        {"cancelled", "", {}},
        {"one file with the dialog's terminators", QString("/d/a.cht") + nul + nul, {"/d/a.cht"}},
        {"several", QString("/d") + nul + "a.cht" + nul + "b.wrk" + nul + nul, {"/d/a.cht", "/d/b.wrk"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(openSelection(row.selection), row.files);
    }
}

TEST(FileCommandRulesTest, NamesAndEndings)
{
    EXPECT_TRUE(isChartName("/d/A.ChT"));
    EXPECT_FALSE(isChartName(".cht"));
    EXPECT_FALSE(isChartName("/d/a.cht.bak"));
    EXPECT_TRUE(isWorkspaceName("/d/w.WRK"));
    EXPECT_EQ(undoubleAmpersands("/a&&b/c&&&&d/e&f"), "/a&b/c&&d/e&f");
    EXPECT_EQ(templateDefaultName("Gold.CHT"), "Gold");
    EXPECT_EQ(templateDefaultName("Gold"), "Gold");
    EXPECT_EQ(emailCopyName("/c/Gold.cht"), "/c/Gold (data saved).cht");
    EXPECT_EQ(emailCopyName("/c/Gold.Cht"), "/c/Gold (data saved).cht");
    EXPECT_EQ(emailCopyName("/c/Gold"), "/c/Gold (data saved)");
}
