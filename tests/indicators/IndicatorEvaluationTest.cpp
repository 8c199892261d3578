// Evaluating an indicator node: slots in parameter order, constants of the smoothing and
// power-of-two kinds, passes per calendar day and split at a feeding strategy's dates (also on
// the copy a circular refresh works on), the pass-status messages, the output cleaning, codes
// without a computation and the real-time last row of a one-bar look-ahead.

#include "IndicatorNodeTestSupport.h"

#include "core/rt/Missing.h"
#include "core/startup/StartupState.h"
#include "data/InstrumentObject.h"
#include "data/RealTimeTables.h"
#include "indicators/StrategyPasses.h"
#include "model/ObjAlias.h"

#include <cmath>

namespace corv::test {
namespace {

constexpr int16_t kLag = 2;          // output row r = input row r - n
constexpr int16_t kSimpleMovAvg = 9; // n-row mean

// A trading strategy as the evaluation sees it: its rows, split dates and trading parameters.
class FeedingStrategy : public SourceNode, public StrategyFeedParts {
public:
    FeedingStrategy(const std::vector<double>& dates, const std::vector<float>& values)
        : SourceNode("Sys", dates, std::vector<std::vector<float>>{values})
    {
    }
    void splitDates(double& t, double& o) const override
    {
        t = testSet;
        o = outOfSample;
    }
    std::array<float, 16> tradingParameters() const override
    {
        std::array<float, 16> p{};
        p[1] = 50; // point value
        return p;
    }
    double testSet = 0;
    double outOfSample = 0;
};

class IndicatorEvaluationTest : public IndicatorNodeTest {
protected:
    // A node of function code `code` over one series (the source's values) and one constant.
    std::shared_ptr<IndicatorObject> over(const std::shared_ptr<SourceNode>& src, int16_t code, float constant,
                                          int32_t constantCode = 0)
    {
        auto ind = entryNode(code, 2);
        ind->params[1] = kSeriesMarker;
        ind->paramcols[1] = 1;
        ind->params[2] = constant;
        ind->LocalParamCodes[2] = constantCode;
        ind->name = "Ind";
        ind->data().AddOutput("Ind");
        feed(*ind, src);
        return ind;
    }
    // A node of function code `code` fed by the strategy through parameter 1 (code 20600), with a
    // constant 1 as parameter 2.
    std::shared_ptr<IndicatorObject> strategyFed(int16_t code, const std::shared_ptr<SourceNode>& sys)
    {
        auto ind = entryNode(code, 2);
        ind->LocalParamCodes[1] = 20600;
        ind->params[1] = kSeriesMarker;
        ind->paramcols[1] = 1;
        ind->params[2] = 1;
        ind->data().AddOutput("Ind");
        feed(*ind, sys);
        feed(*ind, sys); // the extra input, which gets no slot
        return ind;
    }
    static std::vector<float> output(IndicatorObject& ind) { return valuesOf(*ind.data().OutputColumn(V(1))); }
};

TEST_F(IndicatorEvaluationTest, ALibraryComputationReadsItsSlotsInParameterOrder)
{
    auto src = prices({1, 2, 3, 4});
    auto ind = over(src, kLag, 1);
    ASSERT_EQ(ind->Refresh(0, 0, 1, 0, rt::Variant(), -1, -1), -1);
    EXPECT_EQ(output(*ind), (std::vector<float>{kMissingFloat, 1, 2, 3}));
    EXPECT_TRUE(boxes->calls.empty());
}

TEST_F(IndicatorEvaluationTest, APowerOfTwoConstantReachesTheLibraryAsThePower)
{
    auto ind = over(prices({1, 2, 3, 4, 5}), kLag, 1, 2);
    ASSERT_EQ(ind->Refresh(0, 0, 1, 0, rt::Variant(), -1, -1), -1);
    EXPECT_EQ(output(*ind), (std::vector<float>{kMissingFloat, kMissingFloat, 1, 2, 3}));
    EXPECT_EQ(ind->params[2], 1); // the node keeps the exponent
}

TEST_F(IndicatorEvaluationTest, NoRowsComputesNothing)
{
    auto ind = over(prices({}), kLag, 1);
    ind->data().OutputColumn(V(1))->setNumberRows(2);
    ind->data().OutputColumn(V(1))->setRow(1, 7);
    ind->zzz_dll_process(false);
    EXPECT_EQ(ind->data().OutputColumn(V(1))->row(1), 7);
}

TEST_F(IndicatorEvaluationTest, SmoothingConstantsReachTheLibraryAsFractions)
{
    struct Row {
        const char* name;
        float given;
        float kept;
        float fraction;
    };
    const Row rows[] = {{"quarter", 0.25f, 7, 0.25f},
                        {"half rounds to 0", 0.5f, 3, 0.5f},
                        {"0.6 rounds to a period of 1", 0.6f, 0.6f, 1.0f},
                        {"period 9", 9, 9, 0.2f},
                        {"2.5 rounds to 2", 2.5f, 2.5f, 2.0f / 3.0f}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The exponential average of 0, 10 starts at 0 and moves by the fraction f: row 2 is 10 f.
        auto src = prices({0, 10});
        auto ind = over(src, 1, row.given, 50);
        ind->Refresh(0, 0, 1, 0, rt::Variant(), -1, -1);
        EXPECT_EQ(ind->params[2], row.kept);
        const std::vector<float> out = output(*ind);
        ASSERT_EQ(out.size(), 2u);
        EXPECT_NEAR(out[1], 10 * row.fraction, 1e-4);
    }
}

TEST(StrategyPassEnds, TheSplitDatesCutTheRowsIntoUpToThreePasses)
{
    struct Row {
        const char* name;
        double testSet, outOfSample;
        StrategyPassEnds want;
    };
    // Row r carries the date 100 + r.
    const Row rows[] = {{"three passes", 141, 171, {40, 70, 100}},
                        {"no dates", 0, 0, {100, 100, 100}},
                        {"test set before the first row", 50, 171, {70, 100, 100}},
                        {"both before the first row", 50, 60, {100, 100, 100}},
                        {"both after the last row", 500, 600, {100, 100, 100}},
                        {"out of sample before the test set", 171, 141, {70, 40, 100}}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto e = strategyPassEnds(100, row.testSet, row.outOfSample, [](int32_t r) { return 100.0 + r; });
        EXPECT_EQ(e.rowend1, row.want.rowend1);
        EXPECT_EQ(e.rowend2, row.want.rowend2);
        EXPECT_EQ(e.rowend3, row.want.rowend3);
    }
}

TEST_F(IndicatorEvaluationTest, AStrategyFedNodeRestartsAtTheTestSetAndOutOfSampleDates)
{
    std::vector<double> dates;
    for (int r = 0; r < 6; ++r)
        dates.push_back(40000 + r);
    struct Row {
        const char* name;
        double testSet, outOfSample;
        std::vector<float> want;
    };
    const float m = kMissingFloat;
    const Row rows[] = {{"three passes", 40002, 40004, {m, 1, m, 3, m, 5}},
                        {"one pass", 0, 0, {m, 1, 2, 3, 4, 5}},
                        {"out of sample first: the inverted pass is skipped", 40004, 40002, {m, 1, m, 3, 4, 5}}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto sys = node<FeedingStrategy>(dates, std::vector<float>{1, 2, 3, 4, 5, 6});
        sys->testSet = row.testSet;
        sys->outOfSample = row.outOfSample;
        auto ind = strategyFed(kLag, sys);
        ASSERT_EQ(ind->Refresh(0, 0, 1, 0, rt::Variant(), -1, -1), -1);
        EXPECT_EQ(output(*ind), row.want);
        ASSERT_EQ(ind->trdparams.size(), 16u);
        EXPECT_EQ(ind->trdparams[1], 50);
    }
}

TEST_F(IndicatorEvaluationTest, AFailedPassShowsItsMessage)
{
    QORTEX1::startupGlobals().MSGBOXTITLE = "Corvtrader";
    auto ind = over(prices({1, 2, 3}), kSimpleMovAvg, 0);
    boxes->answers = {ui::vbOK};
    ind->Refresh(0, 0, 1, 0, rt::Variant(), -1, -1);
    ASSERT_EQ(boxes->calls.size(), 1u);
    EXPECT_EQ(boxes->calls[0].prompt, "Invalid input parameters encountered while evaluating the indicator 'Ind'");
    EXPECT_EQ(boxes->calls[0].title, "Corvtrader");
    EXPECT_EQ(boxes->calls[0].buttons, ui::vbOKOnly | ui::vbCritical);
}

std::vector<double> sixDays()
{
    std::vector<double> dates;
    for (int r = 0; r < 6; ++r)
        dates.push_back(40000 + r);
    return dates;
}

TEST_F(IndicatorEvaluationTest, ACircularEvaluationSplitsAtTheDatesOfTheStrategyCopy)
{
    auto sys = node<FeedingStrategy>(sixDays(), std::vector<float>{1, 2, 3, 4, 5, 6});
    auto copy = node<FeedingStrategy>(sixDays(), std::vector<float>{1, 2, 3, 4, 5, 6});
    copy->testSet = 40002;
    copy->outOfSample = 40004;
    auto ind = strategyFed(kLag, sys);
    // The circular refresh keeps the date-matched inputs for the bar-by-bar evaluations.
    ASSERT_EQ(ind->Refresh(0, 0, 1, -1, rt::Variant(), -1, -1), -1);
    EXPECT_EQ(output(*ind), (std::vector<float>{kMissingFloat, 1, 2, 3, 4, 5}));

    auto map = std::make_shared<ObjAlias>();
    map->SetObjectAlias(sys, copy);
    const float m = kMissingFloat;
    ind->zzz_dll_process(true, rt::Variant::fromObject(map));
    EXPECT_EQ(output(*ind), (std::vector<float>{m, 1, m, 3, m, 5}));
    // A map that replaces another node leaves the strategy itself in place.
    auto other = std::make_shared<ObjAlias>();
    other->SetObjectAlias(copy, sys);
    ind->zzz_dll_process(true, rt::Variant::fromObject(other));
    EXPECT_EQ(output(*ind), (std::vector<float>{m, 1, 2, 3, 4, 5}));
}

// Daily source and indicator clusters at another bar frequency.
class BarSource : public SourceNode {
public:
    BarSource(double frequency, const std::vector<double>& dates, const std::vector<float>& values)
        : SourceNode("Fut", {}, {}, {})
    {
        dc->Setup(0, frequency, 0);
        dc->AddOutput("Close");
        dc->setNumberRows(int32_t(dates.size()));
        std::copy(dates.begin(), dates.end(), dc->IndexColumn()->values().begin());
        std::copy(values.begin(), values.end(), output(1)->values().begin());
    }
};

TEST_F(IndicatorEvaluationTest, IntradayBarsMakeOnePassPerCalendarDay)
{
    constexpr double kHourly = 8;
    std::vector<double> dates;
    for (int d = 0; d < 3; ++d)
        for (int h = 10; h <= 12; ++h)
            dates.push_back(40000 + d + h / 24.0);
    const float m = kMissingFloat;
    struct Row {
        const char* name;
        double frequency;
        bool byDay;
        std::vector<float> want;
    };
    const Row rows[] = {{"day by day", kHourly, true, {m, 1, 2, m, 4, 5, m, 7, 8}},
                        {"flag clear", kHourly, false, {m, 1, 2, 3, 4, 5, 6, 7, 8}},
                        {"daily bars ignore the flag", 6, true, {m, 1, 2, 3, 4, 5, 6, 7, 8}}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto src = node<BarSource>(row.frequency, dates, std::vector<float>{1, 2, 3, 4, 5, 6, 7, 8, 9});
        auto ind = entryNode(kLag, 2);
        ind->params[1] = kSeriesMarker;
        ind->paramcols[1] = 1;
        ind->params[2] = 1;
        ind->CalculateBySingleDayFlag = row.byDay;
        ind->data().Setup(0, row.frequency, 0);
        ind->data().AddOutput("Ind");
        feed(*ind, src);
        ASSERT_EQ(refresh(*ind, 1), -1);
        EXPECT_EQ(output(*ind), row.want);
    }
}

TEST_F(IndicatorEvaluationTest, AFailedPassEndsThePassesAndTheOutputIsStillCleaned)
{
    auto sys = node<FeedingStrategy>(sixDays(), std::vector<float>{1, 2, 3, 4, 5, 6});
    sys->testSet = 40002;
    sys->outOfSample = 40004;
    auto ind = strategyFed(kSimpleMovAvg, sys);
    ind->name = "Ind";
    ind->params[2] = 2;
    ASSERT_EQ(ind->Refresh(0, 0, 1, -1, rt::Variant(), -1, -1), -1);
    // Rows that do not hold a number are left by the failing computation; cleaning makes them
    // missing, except in a circular evaluation.
    ind->params[2] = 0;
    auto out = ind->data().OutputColumn(V(1));
    for (bool circular : {false, true}) {
        SCOPED_TRACE(circular ? "circular" : "normal");
        boxes->calls.clear();
        boxes->answers = {ui::vbOK};
        out->setRow(6, std::nanf(""));
        ind->zzz_dll_process(circular);
        EXPECT_EQ(boxes->prompts(),
                  QStringList{"Invalid input parameters encountered while evaluating the indicator 'Ind'"});
        EXPECT_EQ(std::isnan(out->row(6)), circular);
        EXPECT_EQ(out->row(6) == kMissingFloat, !circular);
    }
}

TEST_F(IndicatorEvaluationTest, ACodeThatSelectsNothingRunsNothing)
{
    auto ind = over(prices({1, 2, 3, 4}), kLag, 1);
    ASSERT_EQ(ind->Refresh(0, 0, 1, -1, rt::Variant(), -1, -1), -1);
    catalogue({3517}); // a gap of the function-code table
    ind->zzz_dll_process(false);
    EXPECT_EQ(output(*ind), (std::vector<float>{kMissingFloat, 1, 2, 3}));
    EXPECT_TRUE(boxes->calls.empty());
}

TEST_F(IndicatorEvaluationTest, TradingStatisticsTakeTheStrategysTradingParameters)
{
    auto sys = node<FeedingStrategy>(sixDays(), std::vector<float>{1, 2, 3, 4, 5, 6});
    auto ind = entryNode(3050, 1);
    ind->LocalParamCodes[1] = 20600;
    ind->params[1] = kSeriesMarker;
    ind->paramcols[1] = 7;
    ind->data().AddOutput("Stat");
    for (int k = 1; k <= 8; ++k) // the seven columns of the strategy block, then the extra input
        ind->data().AddInput(sys->ref(1, sys), QString(), 0, 0);
    EXPECT_EQ(ind->Refresh(0, 0, 1, 0, rt::Variant(), -1, -1), -1);
    EXPECT_TRUE(boxes->calls.empty());
    ASSERT_EQ(ind->trdparams.size(), 16u);
    EXPECT_EQ(ind->trdparams[1], 50);

    // A node that no strategy feeds has no trading parameters to pass.
    auto plain = over(prices({1, 2, 3}), 3050, 1);
    EXPECT_THROW(plain->Refresh(0, 0, 1, 0, rt::Variant(), -1, -1), err::RuntimeError);
}

// ---- The real-time last row of a one-bar look-ahead -------------------------------------------

// A merged instrument with Open and Close columns whose real-time values sit in file 1 of the
// real-time table (Open at entry 1, Close at entry 4).
class FakeInstrument : public InstrumentObject {
public:
    FakeInstrument(const std::vector<double>& dates, const std::vector<float>& open, const std::vector<float>& close)
    {
        name = "IBM";
        Object_Type = ObjType::kMergedInstrument;
        dc->Setup(0, 6.0, 0);
        dc->AddOutput("Open");
        dc->AddOutput("Close");
        dc->setNumberRows(int32_t(dates.size()));
        std::copy(dates.begin(), dates.end(), dc->IndexColumn()->values().begin());
        std::copy(open.begin(), open.end(), dc->OutputColumn(V(1))->values().begin());
        std::copy(close.begin(), close.end(), dc->OutputColumn(V(2))->values().begin());
    }
    std::shared_ptr<datacluster> cluster() const override { return dc; }
    int16_t Refresh(int32_t, int32_t, int32_t, int16_t, const rt::Variant&, double, double) override { return -1; }
    int32_t GetNumberFiles() override { return 1; }
    QString GetFileType(int32_t) override { return QString(); }
    int32_t GetRealTimeFileObjUniqueId() override { return 1; }
    rt::Variant GetRealTimeFileObjRTPriceIndex(const QString& c) override
    {
        return rt::Variant::fromInteger(c == "Open" ? 1 : c == "Close" ? 4 : 0);
    }
    void ReSetRealTimeFileObj_DontReadMeEverFlag() override {}
    void AddGraphLink(QObject*) override {}
    void RemoveGraphLink(QObject*) override {}
    void SetupAdd(const std::shared_ptr<Node>&) override {}
    bool savedDataValues() const override { return false; }

    std::shared_ptr<datacluster> dc = std::make_shared<datacluster>();
};

TEST_F(IndicatorEvaluationTest, AOneBarLookAheadOfTheOpenEndsOnTheRealTimePrice)
{
    constexpr int16_t kLead = 3;
    const float m = kMissingFloat;
    struct Row {
        const char* name;
        const char* column;
        float bars;
        bool manualRecalc;
        double hasValues; // entry 0 of the real-time file
        std::vector<float> want;
        bool flagged;
    };
    const Row rows[] = {
        {"open, one bar", "Open", 1, false, 1, {11, 12, 101.5f}, true},
        {"open, two bars", "Open", 2, false, 1, {12, m, m}, false},
        {"close", "Close", 1, false, 1, {21, 22, m}, false},
        {"close in a manual recalculation", "Close", 1, true, 1, {21, 22, 104.25f}, true},
        {"no real-time values yet", "Open", 1, false, 0, {11, 12, m}, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto& g = QORTEX1::globals();
        g.ManualRecalcFlag = row.manualRecalc;
        g.IndicatorLeadofOpenFlag = false;
        RealTime::tables().rtfiledata = {{}, {row.hasValues, 101.5, 0, 0, 104.25}};
        auto inst = std::make_shared<FakeInstrument>(std::vector<double>{40000, 40001, 40002},
                                                     std::vector<float>{10, 11, 12}, std::vector<float>{20, 21, 22});
        auto ind = entryNode(kLead, 2);
        ind->params[1] = kSeriesMarker;
        ind->paramcols[1] = 1;
        ind->params[2] = row.bars;
        ind->data().AddOutput("Lead");
        auto ref = std::make_shared<OutputObject>();
        const int out = QString(row.column) == "Open" ? 1 : 2;
        ref->Setup(inst, inst->dc->OutputColumn(V(out)), inst->dc->IndexColumn(), true);
        ind->data().AddInput(ref, row.column, 0, 0);
        ASSERT_EQ(refresh(*ind, 1), -1);
        EXPECT_EQ(output(*ind), row.want);
        EXPECT_EQ(g.IndicatorLeadofOpenFlag, row.flagged);
    }
}

} // namespace
} // namespace corv::test
