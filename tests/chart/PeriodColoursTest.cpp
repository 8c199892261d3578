// Period colouring of prediction and strategy series, and the ranges remembered per subset.

#include "chart/PeriodColours.h"

#include "../support/TestSupport.h"

#include <gtest/gtest.h>

#include <vector>

using namespace corv;

namespace {

constexpr qint32 kPaper = 0x00AA00, kTraining = 0x0000AA, kBack = 0xFFFFFF;

// Ten rows dated 101 .. 110: row i on day 100 + i.
const std::vector<double> kDates = {101, 102, 103, 104, 105, 106, 107, 108, 109, 110};
DatePeriod span(int first, int last) { return {100.0 + first, 100.0 + last}; }

QString describe(const PeriodColouring& c)
{
    auto one = [](const std::optional<PeriodPaint>& p) {
        return p ? QStringLiteral("%1-%2 %3").arg(p->firstPoint).arg(p->lastPoint).arg(quint32(p->colour), 0, 16)
                 : QStringLiteral("none");
    };
    return "training " + one(c.training) + ", paper " + one(c.paperTrading);
}

TEST(PeriodColours, PredictionOutputs)
{
    const struct {
        int pos;
        bool coloured;
        int lookForward, backTest;
    } cases[] = {{1, true, 0, 3},  {18, true, 0, 3}, {19, false, 0, 0}, {20, false, 0, 0}, {21, true, 5, 3},
                {22, true, 0, 3}, {23, true, 5, 0}, {24, true, 0, 0},  {25, true, 5, 1},  {26, true, 0, 1}};
    for (const auto& r : cases) {
        SCOPED_TRACE(r.pos);
        const auto rule = predictionOutputRule(r.pos, 5, 3);
        ASSERT_EQ(rule.has_value(), r.coloured);
        if (rule) {
            EXPECT_EQ(rule->lookForward, r.lookForward);
            EXPECT_EQ(rule->backTest, r.backTest);
        }
    }
}

TEST(PeriodColours, Table)
{
    StrategyPeriodDates paperOnly;
    paperOnly.TestSetStartDate = 106;
    paperOnly.TestSetEndDate = 108;
    StrategyPeriodDates lateTestSet = paperOnly;
    lateTestSet.OptimizationStartDate = 101;
    lateTestSet.OptimizationEndDate = 103;
    lateTestSet.BackTestDesiredStartDate = 106;
    lateTestSet.BackTestDesiredEndDate = 110;
    StrategyPeriodDates earlyTestSet = lateTestSet;
    earlyTestSet.TestSetStartDate = 105;

    const struct {
        const char* name;
        SourcePeriods periods;
        int lineType;
        qint32 lineColor3;
        QString painted;
    } cases[] = {
        {"training shifted by the look-forward, never past the last row", {span(4, 8), {}, {}, 5}, 1, kTraining,
         "training 9-10 aa, paper none"},
        {"the same dates unshifted", {span(4, 8), {}, {}, 0}, 1, kTraining, "training 4-8 aa, paper none"},
        {"the paper stretch starts right after the training range", {span(2, 4), span(7, 8), span(1, 10), 0}, 1,
         kTraining, "training 2-4 aa, paper 5-8 aa00"},
        {"a plain line stands one point later", {span(2, 4), span(7, 8), span(1, 10), 0}, 4, kTraining,
         "training 3-5 aa, paper 6-9 aa00"},
        {"a date in both periods counts for training", {span(2, 6), span(5, 8), {}, 0}, 1, kTraining,
         "training 2-6 aa, paper 7-8 aa00"},
        {"a paper period equal to the back-test period is dropped", {span(2, 4), span(5, 10), span(5, 10), 0}, 1,
         kTraining, "training 2-4 aa, paper none"},
        {"a paper period of one date is dropped", {span(2, 4), span(7, 7), {}, 0}, 1, kTraining,
         "training 2-4 aa, paper none"},
        {"a training colour equal to the background is painted in its complement", {span(2, 4), {}, {}, 0}, 1, kBack,
         "training 2-4 ff000000, paper none"},
        {"a strategy without training paints the paper stretch from point 1", strategyPeriods(paperOnly), 1,
         kTraining, "training none, paper 1-8 aa00"},
        {"... and from point 2 on a plain line", strategyPeriods(paperOnly), 4, kTraining,
         "training none, paper 2-9 aa00"},
        {"a strategy whose test set does not start before its back test", strategyPeriods(lateTestSet), 1,
         kTraining, "training 1-3 aa, paper none"},
        {"a strategy whose test set starts before its back test", strategyPeriods(earlyTestSet), 1, kTraining,
         "training 1-3 aa, paper 4-8 aa00"},
        {"dates matching no row paint nothing", {{200, 300}, {400, 500}, {}, 0}, 1, kTraining,
         "training none, paper none"},
    };
    for (const auto& r : cases) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(describe(periodColouring(r.periods, kDates, r.lineType, kPaper, r.lineColor3, kBack)), r.painted);
    }
}

TEST(PeriodColours, RememberedRangesLastUntilTheNextFullRefresh)
{
    PeriodAnnotations a;
    a.clear(6);
    a.remember(2, periodColouring({span(2, 4), span(7, 8), {}, 0}, kDates, 1, kPaper, kTraining, kBack));
    EXPECT_EQ(a.AnnotOptimizationStartRow(2), 2);
    EXPECT_EQ(a.AnnotOptimizationEndRow(2), 4);
    EXPECT_EQ(a.AnnotOptimizationColor(2), kTraining);
    EXPECT_EQ(a.AnnotTestSetStartRow(2), 5);
    EXPECT_EQ(a.AnnotTestSetEndRow(2), 8);
    EXPECT_EQ(a.AnnotTestSetColor(2), kPaper);
    EXPECT_EQ(a.rangesToRepaint(2), (std::vector<PeriodPaint>{{2, 4, kTraining}, {5, 8, kPaper}}));
    EXPECT_TRUE(a.rangesToRepaint(3).empty());

    const qint32 line = 0x123456;
    EXPECT_EQ(a.colourShownAt(2, 1, line, kPaper, kTraining), line);
    EXPECT_EQ(a.colourShownAt(2, 2, line, kPaper, kTraining), kTraining);
    EXPECT_EQ(a.colourShownAt(2, 5, line, kPaper, kTraining), kPaper);
    EXPECT_EQ(a.colourShownAt(2, 8, line, kPaper, kTraining), kPaper);
    EXPECT_EQ(a.colourShownAt(2, 9, line, kPaper, kTraining), line);

    // A colouring that paints nothing leaves what was remembered.
    a.remember(2, periodColouring({{200, 300}, {}, {}, 0}, kDates, 1, kPaper, kTraining, kBack));
    EXPECT_EQ(a.AnnotOptimizationStartRow(2), 2);
    // A background-coloured range is remembered as painted.
    a.remember(4, periodColouring({span(2, 4), {}, {}, 0}, kDates, 1, kPaper, kBack, kBack));
    EXPECT_EQ(a.AnnotOptimizationColor(4), ~kBack);

    a.clear(6);
    EXPECT_EQ(a.AnnotOptimizationStartRow(2), 0);
    EXPECT_TRUE(a.rangesToRepaint(2).empty());
}

} // namespace
