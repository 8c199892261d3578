// Evaluating an indicator node through TqrInd32: slots in parameter order, constants of the
// smoothing and power-of-two kinds, strategy-fed passes and the pass-status messages.

#include "IndicatorNodeTestSupport.h"

#include "core/rt/Missing.h"
#include "core/startup/StartupState.h"
#include "indicators/StrategyPasses.h"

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
        catalogue({code});
        auto ind = node<IndicatorObject>();
        ind->indicator = 1;
        ind->sizeParameters(2);
        ind->params[1] = kSeriesMarker;
        ind->paramcols[1] = 1;
        ind->params[2] = constant;
        ind->LocalParamCodes[2] = constantCode;
        ind->name = "Ind";
        ind->data().AddOutput("Ind");
        feed(*ind, src);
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
        catalogue({kLag});
        auto sys = node<FeedingStrategy>(dates, std::vector<float>{1, 2, 3, 4, 5, 6});
        sys->testSet = row.testSet;
        sys->outOfSample = row.outOfSample;
        auto ind = node<IndicatorObject>();
        ind->indicator = 1;
        ind->sizeParameters(2);
        ind->LocalParamCodes[1] = 20600;
        ind->params[1] = kSeriesMarker;
        ind->paramcols[1] = 1;
        ind->params[2] = 1;
        ind->data().AddOutput("Ind");
        feed(*ind, sys);
        feed(*ind, sys); // the extra input, which gets no slot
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

} // namespace
} // namespace corv::test
