// Data cluster: matching the inputs on the union or on the common dates of their rows.

#include "ModelTestSupport.h"

#include "core/err/ErrorTitleStack.h"
#include "core/helpers/Frequency.h"

using namespace corv;
using namespace corv::test;

namespace {

const float M = kMissingFloat;
const double kHourly = QORTEX1::FrequencyNew_Create(7, 1);

// One input: its rows, the bar frequency of its column, and whether it is used.
struct Input {
    std::vector<double> dates;
    std::vector<float> values;
    double frequency = 6;
    bool used = true;
};

struct MatchCase {
    const char* name;
    double clusterFrequency;
    std::vector<Input> inputs;
    std::vector<double> unionDates;
    std::vector<std::vector<float>> unionColumns;
    std::vector<double> commonDates;
    std::vector<std::vector<float>> commonColumns;
};

class DateMatchTest : public ModelTest {
protected:
    // A data source with the input's rows (its date column may be shorter or longer than its values).
    static std::shared_ptr<SourceNode> source(const Input& in)
    {
        auto s = node<SourceNode>("S", std::vector<double>{}, std::vector<std::vector<float>>{});
        s->dc->IndexColumn()->setNumberRows(int32_t(in.dates.size()));
        std::copy(in.dates.begin(), in.dates.end(), s->dc->IndexColumn()->values().begin());
        const auto col = s->output(1);
        col->setNumberRows(int32_t(in.values.size()));
        std::copy(in.values.begin(), in.values.end(), col->values().begin());
        col->frequency = in.frequency;
        return s;
    }

    // A consumer of the inputs at the cluster frequency, in union (orMode -1) or common-date mode.
    std::shared_ptr<ClusterNode> consumer(double frequency, int16_t orMode, const std::vector<Input>& inputs)
    {
        auto c = node<ClusterNode>("C");
        c->dc->Setup(orMode, frequency, 0);
        for (const auto& in : inputs) {
            auto s = source(in);
            sources.push_back(s);
            connect(c, s);
            if (!in.used)
                c->dc->InputUsedFlag.item(c->dc->NumberInputs()) = 0;
        }
        return c;
    }

    static void match(datacluster& dc)
    {
        if (dc.ORModeFlag != 0)
            dc.zzz_InColumns_DLLOR_Match(rt::Variant(), 0);
        else
            dc.zzz_InColumns_DLLAND_Match(rt::Variant());
    }

    static std::vector<double> datesOf(datacluster& dc)
    {
        const auto v = dc.IndexColumn()->values();
        return {v.begin(), v.end()};
    }

    static void expectMatched(datacluster& dc, const std::vector<double>& dates,
                              const std::vector<std::vector<float>>& columns)
    {
        EXPECT_EQ(dc.NumberRows(), int32_t(dates.size()));
        EXPECT_EQ(datesOf(dc), dates);
        for (size_t i = 0; i < columns.size(); ++i) {
            SCOPED_TRACE("input " + std::to_string(i + 1));
            EXPECT_EQ(valuesOf(*dc.InputColumnObjs.item(int32_t(i + 1))), columns[i]);
        }
    }

    std::vector<std::shared_ptr<SourceNode>> sources;
};

} // namespace

TEST_F(DateMatchTest, UnionAndCommonDates)
{
    const double d = 45000; // a Thursday
    const double h10 = 10.0 / 24, h11 = 11.0 / 24;
    const MatchCase cases[] = {
        {"same dates", 6, {{{1, 2, 3}, {1, 2, 3}}, {{1, 2, 3}, {10, 20, 30}}},
         {1, 2, 3}, {{1, 2, 3}, {10, 20, 30}}, {1, 2, 3}, {{1, 2, 3}, {10, 20, 30}}},
        {"gaps in either input", 6, {{{1, 2, 4}, {1, 2, 4}}, {{2, 3}, {20, 30}}},
         {1, 2, 3, 4}, {{1, 2, M, 4}, {M, 20, 30, M}}, {2}, {{2}, {20}}},
        {"dates 5e-8 apart make one row dated with the smaller", kHourly,
         {{{d + h10}, {1}, kHourly}, {{d + h10 + 5e-8}, {2}, kHourly}},
         {d + h10}, {{1}, {2}}, {d + h10 + 5e-8}, {{1}, {2}}},
        {"dates 2e-7 apart make two rows and no common date", kHourly,
         {{{d + h10}, {1}, kHourly}, {{d + h10 + 2e-7}, {2}, kHourly}},
         {d + h10, d + h10 + 2e-7}, {{1, M}, {M, 2}}, {}, {}},
        {"a daily cluster matches whole days", 6, {{{d + h10}, {1}}, {{d + 16.0 / 24}, {2}}},
         {d}, {{1}, {2}}, {d}, {{1}, {2}}},
        {"two bars of one day give two rows of that day", 6, {{{d + h10, d + h11}, {1, 2}}},
         {d, d}, {{1, 2}}, {d, d}, {{1, 2}}},
        {"a row without any value is dropped by the union", 6, {{{1, 2}, {M, 5}}, {{1}, {M}}},
         {2}, {{5}, {M}}, {}, {}},
        {"a deciding input missing on a date removes it", 6, {{{1, 2, 3}, {1, M, 3}}, {{1, 2, 3}, {10, 20, 30}}},
         {1, 2, 3}, {{1, M, 3}, {10, 20, 30}}, {1, 3}, {{1, 3}, {10, 30}}},
        {"an unused input takes no part", 6, {{{1, 2}, {1, 2}}, {{1, 3}, {10, 30}, 6, false}},
         {1, 2}, {{1, 2}, {M, M}}, {1, 2}, {{1, 2}, {M, M}}},
        {"every input unused: no rows", 6, {{{1, 2}, {1, 2}, 6, false}, {{1, 3}, {10, 30}, 6, false}},
         {}, {}, {}, {}},
        {"more values than dates: the dated rows", 6, {{{1, 2}, {1, 2, 3}}},
         {1, 2}, {{1, 2}}, {1, 2}, {{1, 2}}},
        {"more dates than values: the valued rows", 6, {{{1, 2, 3}, {1, 2}}},
         {1, 2}, {{1, 2}}, {1, 2}, {{1, 2}}},
        {"values without dates: nothing to match", 6, {{{}, {1, 2}}, {{1, 2}, {1, 2}}},
         {}, {}, {}, {}},
        {"an input without rows: nothing to match", 6, {{{}, {}}, {{1, 2}, {1, 2}}},
         {1, 2}, {{M, M}, {1, 2}}, {1, 2}, {{M, M}, {1, 2}}},
        {"dates going backwards are not sorted", 6, {{{3, 1, 2}, {3, 1, 2}}},
         {3, 1, 2}, {{3, 1, 2}}, {3, 1, 2}, {{3, 1, 2}}},
        {"a daily input in an hourly cluster", kHourly,
         {{{d + h10, d + h11, d + 1 + h10}, {1, 2, 3}, kHourly}, {{d, d + 1}, {100, 200}, 6}},
         {d, d + h10, d + h11, d + 1, d + 1 + h10}, {{M, 1, 2, M, 3}, {100, 100, 100, 200, 200}},
         {d + h10, d + h11, d + 1 + h10}, {{1, 2, 3}, {100, 100, 200}}},
        {"a daily input whose first row comes late", kHourly,
         {{{d + h10, d + 1 + h10}, {1, 3}, kHourly}, {{d + 1}, {200}, 6}},
         {d + h10, d + 1, d + 1 + h10}, {{1, M, 3}, {M, 200, 200}},
         {d + 1 + h10}, {{3}, {200}}},
        {"every input extended: all decide dates", kHourly,
         {{{d, d + 1, d + 2}, {1, 2, 3}}, {{d + 1, d + 2}, {20, 30}}},
         {d, d + 1, d + 2}, {{1, 2, 3}, {M, 20, 30}}, {d + 1, d + 2}, {{2, 3}, {20, 30}}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        for (const int16_t mode : {int16_t(-1), int16_t(0)}) {
            SCOPED_TRACE(mode ? "union" : "common dates");
            auto c = consumer(row.clusterFrequency, mode, row.inputs);
            match(*c->dc);
            if (mode)
                expectMatched(*c->dc, row.unionDates, row.unionColumns);
            else
                expectMatched(*c->dc, row.commonDates, row.commonColumns);
        }
    }
}

TEST_F(DateMatchTest, MergedInstrumentLeavesCoarserInputsMissingBetweenTheirRows)
{
    const double d = 45000;
    auto c = consumer(kHourly, -1, {{{d + 0.5, d + 1.5}, {1, 3}, kHourly}, {{d, d + 1}, {100, 200}, 6}});
    c->dc->mergeobjectflag = -1;
    match(*c->dc);
    expectMatched(*c->dc, {d, d + 0.5, d + 1, d + 1.5}, {{M, 1, M, 3}, {100, M, 200, M}});
}

TEST_F(DateMatchTest, DateLimits)
{
    const Input a{{1, 2, 3, 4, 5}, {1, 2, 3, 4, 5}};
    for (const int16_t mode : {int16_t(-1), int16_t(0)}) {
        SCOPED_TRACE(mode ? "union" : "common dates");
        auto c = consumer(6, mode, {a, a});
        auto& dc = *c->dc;
        dc.FirstDate = 2;
        dc.lastdate = 4;
        match(dc);
        EXPECT_EQ(datesOf(dc), (std::vector<double>{2, 3, 4, 5})); // the last date only with DateRestrict
        dc.DateRestrict = -1;
        match(dc);
        EXPECT_EQ(datesOf(dc), (std::vector<double>{2, 3, 4}));
        // A first date after every input's last date is cleared and all rows are matched.
        dc.DateRestrict = 0;
        dc.FirstDate = 9;
        match(dc);
        EXPECT_EQ(dc.FirstDate, 0);
        EXPECT_EQ(dc.NumberRows(), 5);
    }
}

TEST_F(DateMatchTest, UnionGrowsWhenTheMarginIsTooSmall)
{
    // Ten rows get no margin (10 x 1.05 rounds to 10): the first pass runs out and the second,
    // with fifteen rows, fits.
    std::vector<double> dates;
    std::vector<float> values;
    for (int i = 1; i <= 10; ++i) {
        dates.push_back(i);
        values.push_back(float(i));
    }
    for (const int16_t circular : {int16_t(0), int16_t(-1)}) {
        auto c = consumer(6, -1, {{dates, values}, {dates, values}});
        c->dc->zzz_InColumns_DLLOR_Match(rt::Variant(), circular);
        expectMatched(*c->dc, dates, {values, values});
    }
}

TEST_F(DateMatchTest, UnionOfLongInputsHoldsEveryRow)
{
    // Long inputs whose union is far longer than the longest of them (its rows are allocated from
    // an estimate), also with a dense run of rows that the estimate cannot see, in an hourly and
    // in a daily cluster (whole days: the run's rows share one date). Every row must be there,
    // as the walk forms them.
    const double base = 45000;
    for (const double frequency : {kHourly, 6.0}) {
        const bool wholeDays = frequency == 6.0;
        const double step = wholeDays ? 1.0 : 1.0 / 24;
        for (const bool hidden : {false, true}) {
            SCOPED_TRACE(std::string(wholeDays ? "daily" : "hourly") + (hidden ? ", hidden run" : ""));
            Input a{{}, {}, frequency}, b{{}, {}, frequency};
            for (int k = 0; k < 200000; ++k) {
                if (k % 7 != 6) {
                    a.dates.push_back(base + k * step);
                    a.values.push_back(float(k));
                }
            }
            // The run lies between two of the longest input's stretches the estimate looks at.
            const size_t runAfter = size_t(a.dates.size() * 10.5 / 63);
            for (int k = 0; k < 100000; ++k) {
                const double date = base + k * step + step / 2;
                if (hidden && a.dates[runAfter] < date && b.dates.back() < a.dates[runAfter]) {
                    for (int j = 0; j < 30000; ++j) {
                        b.dates.push_back(a.dates[runAfter] + step / 4 + j * 1e-6 * step);
                        b.values.push_back(-float(j));
                    }
                }
                if (k % 10 != 9) {
                    b.dates.push_back(date);
                    b.values.push_back(float(k) + 0.5f);
                }
            }
            std::vector<double> dates;
            std::vector<std::vector<float>> columns(2);
            const auto key = [&](double x) { return wholeDays ? std::trunc(x) : x; };
            for (size_t i = 0, j = 0; i < a.dates.size() || j < b.dates.size();) {
                const double inf = std::numeric_limits<double>::infinity();
                const double da = i < a.dates.size() ? key(a.dates[i]) : inf;
                const double db = j < b.dates.size() ? key(b.dates[j]) : inf;
                const double e = std::min(da, db);
                dates.push_back(e);
                columns[0].push_back(std::fabs(da - e) <= 1e-7 ? a.values[i++] : M);
                columns[1].push_back(std::fabs(db - e) <= 1e-7 ? b.values[j++] : M);
            }
            auto c = consumer(frequency, -1, {a, b});
            c->dc->zzz_InColumns_DLLOR_Match(rt::Variant(), 0);
            ASSERT_EQ(c->dc->NumberRows(), int32_t(dates.size()));
            EXPECT_EQ(datesOf(*c->dc), dates);
            EXPECT_EQ(valuesOf(*c->dc->InputColumnObjs.item(1)), columns[0]);
            EXPECT_EQ(valuesOf(*c->dc->InputColumnObjs.item(2)), columns[1]);
        }
    }
}

TEST_F(DateMatchTest, EveryColumnOfTheClusterTakesTheMatchedRowCount)
{
    auto c = consumer(6, -1, {{{1, 2, 3}, {1, 2, 3}}});
    c->dc->AddOutput("Out");
    match(*c->dc);
    EXPECT_EQ(c->dc->InputColumnObjs.item(1)->NumberRows(), 3);
    EXPECT_EQ(c->output(1)->NumberRows(), 3);
    // No inputs at all: no rows.
    auto empty = node<ClusterNode>("E");
    empty->dc->Setup(-1, 6, 0);
    empty->dc->zzz_InColumns_DLLOR_Match(rt::Variant(), 0);
    EXPECT_EQ(empty->dc->NumberRows(), 0);
}

TEST_F(DateMatchTest, BreadcrumbsAreLeftAsFound)
{
    const int32_t before = ErrorMod::globals().ErrorTitleCount;
    for (const int16_t mode : {int16_t(-1), int16_t(0)}) {
        auto c = consumer(6, mode, {{{1, 2}, {1, 2}}, {{}, {1}}});
        match(*c->dc);
        EXPECT_EQ(ErrorMod::globals().ErrorTitleCount, before);
    }
}

namespace {

// A prediction whose outputs reach five rows past the last input date.
class PredictionNode : public ClusterNode {
public:
    PredictionNode() : ClusterNode("P", ObjType::kPrediction)
    {
        for (int i = 1; i <= 21; ++i)
            dc->AddOutput("Out" + QString::number(i));
        dc->setNumberRows(100);
        for (int r = 1; r <= 100; ++r)
            dc->IndexColumn()->setRow(r, r);
        for (int i = 1; i <= 21; ++i)
            output(i)->Fill(1);
    }
    int32_t RealLookForward() const override { return 5; }
};

} // namespace

TEST_F(DateMatchTest, PredictionOutputsLoseTheirLookForwardRows)
{
    auto p = std::make_shared<PredictionNode>();
    for (const auto& [position, rows] : {std::pair{19, 95}, std::pair{21, 100}, std::pair{20, 95}}) {
        SCOPED_TRACE(position);
        auto c = node<ClusterNode>("C");
        c->dc->Setup(0, 6, 0);
        c->dc->AddInput(p->ref(position, p), QString(), 0, 0);
        c->dc->zzz_InColumns_DLLAND_Match(rt::Variant());
        EXPECT_EQ(c->dc->NumberRows(), rows);
    }
}
