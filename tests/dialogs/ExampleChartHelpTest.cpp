// The example chart table: which chart files are example charts, their tutorial topics, and what
// the example help remembers of the charts it is given.

#include "dialogs/HelpMod.h"

#include "core/AppContext.h"

#include <gtest/gtest.h>

#include <set>

using namespace corv;

TEST(ExampleChartHelp, OnlyTheSuffixUnderAChartsFolderCounts)
{
    struct Row {
        const char* name;
        QString file;
        int32_t topic;
    } rows[] = {
        {"program folder", "/opt/corvane/charts/Example 1 - Colors and Simple Indicators.cht", 118},
        {"another parent and drive", "D:\\old\\Trader\\charts\\Example 2 - Crossover Alerts.cht", 120},
        {"any letter case", "/x/CHARTS/example 2 - crossover alerts.CHT", 120},
        {"topics do not follow the numbers", "/a/charts/Example 3 - True Range and Multiple Pages.cht", 119},
        {"mixed separators", "C:\\a/charts\\Example 4 - Complex Formulas.cht", 180},
        {"last row", "/charts/Example 25 - Other Ways to Do Predictions.cht", 474},
        {"a folder of another name", "/a/chart/Example 2 - Crossover Alerts.cht", -1},
        {"a folder ending in charts", "/a/mycharts/Example 2 - Crossover Alerts.cht", -1},
        {"no folder", "Example 1 - Colors and Simple Indicators.cht", -1},
        {"another file", "/a/charts/Example 1 - Colors.cht", -1},
        {"shorter than every suffix", "/x.cht", -1},
        {"empty", "", -1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(HelpMod::IsExampleChart(r.file), r.topic);
    }
}

TEST(ExampleChartHelp, TableHasTwentyFiveDistinctExamplesInTheChartsFolder)
{
    std::set<QString> names;
    std::set<int32_t> topics;
    int expected = 1;
    for (const HelpMod::ExampleChart& row : HelpMod::exampleCharts()) {
        EXPECT_EQ(row.number, expected++);
        const QString name = HelpMod::exampleChartFileName(row.number);
        EXPECT_TRUE(name.startsWith(QStringLiteral("Example %1 - ").arg(row.number))) << name.toStdString();
        EXPECT_TRUE(name.endsWith(".cht"));
        EXPECT_EQ(HelpMod::IsExampleChart("/p/charts/" + name), row.topic);
        names.insert(name.toUpper());
        topics.insert(row.topic);
    }
    EXPECT_EQ(names.size(), 25u);
    EXPECT_EQ(topics.size(), 25u);
    EXPECT_EQ(HelpMod::exampleChartFileName(1), "Example 1 - Colors and Simple Indicators.cht");
    EXPECT_EQ(HelpMod::exampleChartFileName(0), "");
    EXPECT_EQ(HelpMod::exampleChartFileName(26), "");
}

TEST(ExampleChartHelp, AnEmptyNameStandsForTheLastChartGiven)
{
    ScopedAppContext ctx;
    auto& g = HelpMod::globals();
    // Before any chart nothing is remembered.
    HelpMod::SetExampleHelp(QString(), false);
    EXPECT_EQ(g.lastExampleChart, "");
    EXPECT_EQ(g.lastExampleTopic, -1);

    const QString example = "/p/charts/Example 4 - Complex Formulas.cht";
    HelpMod::SetExampleHelp(example, false);
    EXPECT_EQ(g.lastExampleChart, example);
    EXPECT_EQ(g.lastExampleTopic, 180);
    HelpMod::SetExampleHelp(QString(), false);
    EXPECT_EQ(g.lastExampleChart, example);
    EXPECT_EQ(g.lastExampleTopic, 180);

    // A chart that is no example is remembered but shows nothing and starts no example tutorial.
    HelpMod::SetExampleHelp("/p/charts/Mine.cht", false);
    EXPECT_EQ(g.lastExampleChart, "/p/charts/Mine.cht");
    EXPECT_EQ(g.lastExampleTopic, -1);
    EXPECT_EQ(g.ExampleTutorialTopic, 0);
    EXPECT_EQ(g.ExampleTutorialFileName, "");
}
