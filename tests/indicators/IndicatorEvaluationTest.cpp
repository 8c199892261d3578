// Evaluating an indicator node through TqrInd32: slots in parameter order, constants of the
// smoothing kind, and the pass-status messages.

#include "IndicatorNodeTestSupport.h"

#include "core/rt/Missing.h"
#include "core/startup/StartupState.h"

namespace corv::test {
namespace {

constexpr int16_t kLag = 2;          // output row r = input row r - n
constexpr int16_t kSimpleMovAvg = 9; // n-row mean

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
