// Model indicators: the arrays handed to the model run-time, the output it chooses and what a
// missing run-time or model leaves behind.

#include "OutsideTestSupport.h"

#include "core/err/ErrorTitleStack.h"
#include "indicators/IndicatorModel.h"
#include "model/DateColumnObject.h"

namespace corv::test {
namespace {

using Tarnwick::ModelArray;

constexpr double kModelMissing = -999.5;

// A model run-time that records what it is given and answers output k of row r with
// k * 1000 + r, or with the model's missing value on `missingRow`.
class FakeModel : public Tarnwick::ModelRuntime {
public:
    int32_t OpenModel(QString& path) override
    {
        opened << path;
        return openResult;
    }
    double MissingValue() override { return kModelMissing; }
    int32_t numinputs() override { return inputs; }
    bool IsTradingStrategy() override { return strategy; }
    int32_t Predict(int32_t& n, ModelArray& inar, ModelArray& outar, ModelArray& price) override
    {
        ++predicts;
        rows = n;
        titleDuringPredict = ErrorMod::globals().ErrorTitle;
        in = inar.values();
        inShape = {inar.rows(), inar.cols()};
        prices = price.values();
        for (int32_t r = 1; r <= n; ++r)
            for (int32_t k = 1; k <= 3; ++k)
                outar(r, k) = r == missingRow ? kModelMissing : k * 1000.0 + r;
        return 77;
    }

    int32_t openResult = 0;
    int32_t inputs = 2;
    bool strategy = false;
    int32_t missingRow = 0;

    QStringList opened;
    int predicts = 0;
    int32_t rows = 0;
    QString titleDuringPredict;
    std::vector<double> in;
    std::pair<int32_t, int32_t> inShape;
    std::vector<double> prices;
};

class FakeRuntimes : public Tarnwick::ModelRuntimeProvider {
public:
    std::shared_ptr<Tarnwick::ModelRuntime> CreateObject(const QString& className) override
    {
        classes << className;
        return installed ? model : nullptr;
    }
    std::shared_ptr<FakeModel> model = std::make_shared<FakeModel>();
    bool installed = true;
    QStringList classes;
};

class ModelIndicatorTest : public OutsideIndicatorTest {
protected:
    ModelIndicatorTest() { ctx.context().setService<Tarnwick::ModelRuntimeProvider>(runtimes); }

    // A model node of function code `code` over High, Low and Close, whose model file lies in
    // the template folder; refreshed once.
    std::shared_ptr<IndicatorObject> modelNode(int16_t code)
    {
        catalogue({code});
        place(SAMPLEIND1_PATH, app + "/Template", "trend.mdl");
        bars = makeBars({10, 11, 12, 13}, {8, 9, kMissingFloat, 11}, {9, 10, 11, 12});
        RoutineDescription inputs{"", 0, 0, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 100, 100, 100}};
        auto ind = libraryNode(1, "C:\\Models\\trend.mdl", inputs,
                               {series(bars, kHigh), series(bars, kLow), series(bars, kClose)}, bars);
        ind->data().ORModeFlag = -1; // keeps the row of the missing low
        refresh(*ind, ++refreshId);
        return ind;
    }
    // Matches the node's inputs again (an evaluation lets go of them at its end) and computes.
    void calc(IndicatorObject& ind, int32_t outputnumber)
    {
        ind.data().Refresh(0, 0, ++refreshId, -1, 0, rt::Variant(), -1, -1, 0);
        Tarnwick::TarnwickCalc("m.mdl", outputnumber, ind.data());
    }
    std::vector<float> column(int k, std::initializer_list<int32_t> missingRows = {}) const
    {
        std::vector<float> v;
        for (int32_t r = 1; r <= 4; ++r)
            v.push_back(std::find(missingRows.begin(), missingRows.end(), r) != missingRows.end() ? kMissingFloat
                                                                                                   : float(k * 1000 + r));
        return v;
    }

    std::shared_ptr<FakeRuntimes> runtimes = std::make_shared<FakeRuntimes>();
    FakeModel& model = *runtimes->model;
    std::shared_ptr<SourceNode> bars;
    int32_t refreshId = 0;
};

TEST_F(ModelIndicatorTest, ANodeHandsItsRowsToTheModelOfItsFileAndShowsTheChosenOutput)
{
    model.strategy = true;
    auto ind = modelNode(10007);
    EXPECT_EQ(ind->DLLFileName, app + "/Template/trend.mdl");
    EXPECT_EQ(runtimes->classes, QStringList{"Tarnwick_Runtime.DLL"});
    EXPECT_EQ(model.opened, QStringList{app + "/Template/trend.mdl"});
    EXPECT_EQ(model.predicts, 1);
    EXPECT_EQ(model.titleDuringPredict, "Corvtrader [TarnwickCalc Model.Predict]");
    EXPECT_EQ(output(*ind), column(2));
    EXPECT_TRUE(prompts().isEmpty());
}

TEST_F(ModelIndicatorTest, TheOutputNumberIsClampedAndOnlyAStrategyModelChoosesIt)
{
    struct Row {
        const char* name;
        bool strategy;
        int32_t outputnumber;
        int expected;
    };
    const Row rows[] = {
        {"below 1", true, 0, 1},
        {"above 3", true, 7, 3},
        {"strategy output 2", true, 2, 2},
        {"not a strategy", false, 3, 1},
    };
    auto ind = modelNode(10005);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        model.strategy = row.strategy;
        calc(*ind, row.outputnumber);
        EXPECT_EQ(output(*ind), column(row.expected));
    }
}

TEST_F(ModelIndicatorTest, InputsPriceAndMissingValues)
{
    model.strategy = true;
    auto ind = modelNode(10005);
    ind->data().Refresh(0, 0, ++refreshId, -1, 0, rt::Variant(), -1, -1, 0);
    ind->data().IndexColumn()->setRow(4, kMissingDate);
    model.missingRow = 1;
    Tarnwick::TarnwickCalc("m.mdl", 2, ind->data());
    // Inputs 1 and 2 (high, low) row by row; the missing low goes as it stands, the row without
    // a date as the model's missing value; the last input (close) is the price.
    const double M = kMissingDouble;
    EXPECT_EQ(model.inShape, std::make_pair(4, 2));
    EXPECT_EQ(model.in, (std::vector<double>{10, 11, 12, kModelMissing, 8, 9, M, kModelMissing}));
    EXPECT_EQ(model.prices, (std::vector<double>{9, 10, 11, 12}));
    EXPECT_EQ(output(*ind), column(2, {1}));

    model.strategy = false;
    model.inputs = 0;
    calc(*ind, 2);
    EXPECT_EQ(model.inShape, std::make_pair(1, 1));
    EXPECT_EQ(model.prices, std::vector<double>{0});
    EXPECT_EQ(model.rows, 4);
}

TEST_F(ModelIndicatorTest, WithoutRunTimeModelOrRowsNothingIsWrittenAndNothingShown)
{
    auto ind = modelNode(10005);
    ASSERT_EQ(output(*ind), column(1));
    model.strategy = true; // would choose output 3 if it ran

    runtimes->installed = false;
    calc(*ind, 3);
    runtimes->installed = true;
    model.openResult = 3;
    calc(*ind, 3);
    EXPECT_EQ(model.opened.size(), 2);
    EXPECT_EQ(output(*ind), column(1));

    model.openResult = 0;
    ind->data().setNumberRows(0);
    Tarnwick::TarnwickCalc("m.mdl", 3, ind->data());
    EXPECT_EQ(model.opened.size(), 3); // opened, then nothing to compute
    EXPECT_EQ(model.predicts, 1);
    EXPECT_TRUE(prompts().isEmpty());
}

TEST_F(ModelIndicatorTest, ThisPlatformHasNoModelRunTime)
{
    ScopedAppContext plain;
    EXPECT_EQ(Tarnwick::modelRuntimes().CreateObject("Tarnwick_Runtime.DLL"), nullptr);
}

TEST_F(ModelIndicatorTest, AModelWithMoreInputsThanTheNodeIsAnError)
{
    auto ind = modelNode(10005);
    model.inputs = 4;
    EXPECT_EQ(errorOf([&] { calc(*ind, 1); }), 9);
}

TEST_F(ModelIndicatorTest, AMissingModelFileIsReportedLikeAMissingLibrary)
{
    catalogue({10006});
    bars = makeBars({10, 11}, {8, 9}, {9, 10});
    RoutineDescription inputs{"", 0, 0, {0, 0}, {0, 0}, {0, 100}};
    auto ind = libraryNode(1, "/models/gone.mdl", inputs, {series(bars, kClose)}, bars);
    refresh(*ind, 1);
    EXPECT_EQ(model.opened.size(), 0);
    ASSERT_EQ(prompts().size(), 1);
    EXPECT_TRUE(prompts()[0].startsWith("Corvane Trader was unable to find gone.mdl."));
}

} // namespace
} // namespace corv::test
