// Statistics across chart pages: worked rows of every statistic, the rank against the
// round-by-round ranking it stands for, the frame on a chart-page cluster (rows, short columns)
// and the chart-page check with its messages.

#include "ModelTestSupport.h"

#include "core/startup/StartupState.h"
#include "model/ChartPageStatistics.h"

#include <array>
#include <cmath>
#include <limits>
#include <random>

namespace corv::test {
namespace {

using ChartPageStatistics::Statistic;

constexpr float M = kMissingFloat;
constexpr std::array kAll{Statistic::UpperRank, Statistic::LowerRank, Statistic::Percentile, Statistic::Max,
                          Statistic::Min,       Statistic::Sum,       Statistic::Avg,        Statistic::Count,
                          Statistic::StndDev,   Statistic::ZScore};

// One row of all pages through the kernel.
std::vector<float> computeRow(Statistic s, const std::vector<float>& values)
{
    std::vector<float> out(values.size(), -1.0f);
    std::vector<const float*> in;
    std::vector<float*> to;
    for (size_t k = 0; k < values.size(); ++k) {
        in.push_back(&values[k]);
        to.push_back(&out[k]);
    }
    ChartPageStatistics::RowKernel().compute(s, in, to, 1);
    return out;
}

// Exact for the missing value and for results without a division or a square root; to about
// one unit in the sixth digit otherwise.
void expectRow(Statistic s, const std::vector<float>& got, const std::vector<float>& want)
{
    const bool divides = s == Statistic::Percentile || s == Statistic::StndDev || s == Statistic::ZScore;
    ASSERT_EQ(got.size(), want.size());
    for (size_t k = 0; k < want.size(); ++k) {
        SCOPED_TRACE(k + 1);
        if (isMissing(want[k]) || !divides)
            EXPECT_EQ(got[k], want[k]);
        else
            EXPECT_NEAR(got[k], want[k], std::max(5e-6, 1e-6 * std::abs(double(want[k]))));
    }
}

struct WorkedRow {
    const char* name;
    std::vector<float> values;
    // Per statistic, in the order of kAll.
    std::array<std::vector<float>, 10> want;
};

TEST(ChartPageStatisticsTest, WorkedRows)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The lowest float that counts as missing and the one below it.
    float lowestMissing = 3.3e38f;
    while (static_cast<double>(lowestMissing) < 0.999 * 3.4E38)
        lowestMissing = std::nextafter(lowestMissing, inf);
    const float highestValid = std::nextafter(lowestMissing, 0.0f);
    const float negativeMarker = -3.4e38f;
    const auto spread = [](float a, float b) { return float(std::abs(double(a) - double(b)) / std::sqrt(2.0)); };
    const float wideDeviation = spread(negativeMarker, 2);
    const float highDeviation = spread(highestValid, 1);
    const WorkedRow rows[] = {
        {"5, 7, 7 and a missing page",
         {5, 7, 7, M},
         {{{3, 1, 2, M},
           {1, 3, 2, M},
           {0, 100, 100, M},
           {7, 7, 7, 7},
           {5, 5, 5, 5},
           {19, 19, 19, 19},
           {6.3333335f, 6.3333335f, 6.3333335f, 6.3333335f},
           {3, 3, 3, 3},
           {1.1547005f, 1.1547005f, 1.1547005f, 1.1547005f},
           {-1.1547005f, 0.5773503f, 0.5773503f, M}}}},
        {"1, 2, 3",
         {1, 2, 3},
         {{{3, 2, 1}, {1, 2, 3}, {0, 50, 100}, {3, 3, 3}, {1, 1, 1}, {6, 6, 6}, {2, 2, 2}, {3, 3, 3}, {1, 1, 1},
           {-1, 0, 1}}}},
        {"1 and 3",
         {1, 3},
         {{{2, 1},
           {1, 2},
           {0, 100},
           {3, 3},
           {1, 1},
           {4, 4},
           {2, 2},
           {2, 2},
           {1.4142135f, 1.4142135f},
           {-0.7071068f, 0.7071068f}}}},
        {"a single valid value on page 2",
         {M, 4, M},
         {{{M, 1, M}, {M, 1, M}, {M, M, M}, {4, 4, 4}, {4, 4, 4}, {4, 4, 4}, {4, 4, 4}, {1, 1, 1}, {M, M, M},
           {M, M, M}}}},
        {"two equal values",
         {4, 4},
         {{{1, 2}, {2, 1}, {M, M}, {4, 4}, {4, 4}, {8, 8}, {4, 4}, {2, 2}, {0, 0}, {M, M}}}},
        {"every page missing",
         {M, M, M},
         {{{M, M, M}, {M, M, M}, {M, M, M}, {M, M, M}, {M, M, M}, {M, M, M}, {M, M, M}, {0, 0, 0}, {M, M, M},
           {M, M, M}}}},
        {"one chart page",
         {9},
         {{{1}, {1}, {M}, {9}, {9}, {9}, {9}, {1}, {M}, {M}}}},
        {"the missing band, infinity and NaN are missing; -3.4E38 is a value",
         {negativeMarker, lowestMissing, inf, nan, 2},
         {{{2, M, M, M, 1},
           {1, M, M, M, 2},
           {0, M, M, M, 100},
           {2, 2, 2, 2, 2},
           {negativeMarker, negativeMarker, negativeMarker, negativeMarker, negativeMarker},
           {negativeMarker, negativeMarker, negativeMarker, negativeMarker, negativeMarker},
           std::vector<float>(5, negativeMarker / 2),
           {2, 2, 2, 2, 2},
           std::vector<float>(5, wideDeviation),
           {-0.7071068f, M, M, M, 0.7071068f}}}},
        {"the highest value below the missing band counts",
         {highestValid, 1},
         {{{1, 2}, {2, 1}, {100, 0}, {highestValid, highestValid}, {1, 1}, {highestValid, highestValid},
           {highestValid / 2, highestValid / 2}, {2, 2}, {highDeviation, highDeviation}, {0.7071068f, -0.7071068f}}}},
        {"negative zero equals zero: ties go by page",
         {0.0f, -0.0f},
         {{{1, 2}, {2, 1}, {M, M}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {2, 2}, {0, 0}, {M, M}}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        for (size_t s = 0; s < kAll.size(); ++s) {
            SCOPED_TRACE(int(s) + ChartPageStatistics::kFirstFunctionCode);
            expectRow(kAll[s], computeRow(kAll[s], row.values), row.want[s]);
        }
    }
}

// The ranking as rounds: each round takes the best page among those not ranked yet (greater
// from the top, visiting pages 1 to N; smaller from the bottom, visiting N to 1).
std::vector<float> rankByRounds(const std::vector<float>& v, bool fromTop)
{
    const auto n = int32_t(v.size());
    std::vector<float> out(v.size(), 0.0f);
    for (int32_t rank = 1; rank <= n; ++rank) {
        int32_t best = -1;
        for (int32_t step = 0; step < n; ++step) {
            const int32_t k = fromTop ? step : n - 1 - step;
            if (out[size_t(k)] != 0)
                continue;
            if (!isChartPageValid(v[size_t(k)])) {
                out[size_t(k)] = M;
                continue;
            }
            if (best < 0 || (fromTop ? v[size_t(k)] > v[size_t(best)] : v[size_t(k)] < v[size_t(best)]))
                best = k;
        }
        if (best < 0)
            break;
        out[size_t(best)] = float(rank);
    }
    return out;
}

TEST(ChartPageStatisticsTest, RanksAgreeWithRoundByRoundRankingOverManyRows)
{
    // Few distinct values, so that ties are common; page counts on and off the kernel's blocks;
    // more rows than one block of the kernel.
    std::mt19937 rng(7);
    for (int32_t pages : {1, 2, 7, 8, 9, 33, 100}) {
        SCOPED_TRACE(pages);
        const int32_t rows = 150;
        auto in = std::vector<std::vector<float>>(size_t(pages), std::vector<float>(size_t(rows)));
        std::uniform_int_distribution<int> pick(-3, 6);
        for (auto& col : in)
            for (float& x : col) {
                const int d = pick(rng);
                x = d == 6 ? M : float(d) * 0.5f;
            }
        for (bool fromTop : {true, false}) {
            auto out = std::vector<std::vector<float>>(size_t(pages), std::vector<float>(size_t(rows), -1.0f));
            std::vector<const float*> ins;
            std::vector<float*> outs;
            for (int32_t k = 0; k < pages; ++k) {
                ins.push_back(in[size_t(k)].data());
                outs.push_back(out[size_t(k)].data());
            }
            ChartPageStatistics::RowKernel().compute(fromTop ? Statistic::UpperRank : Statistic::LowerRank, ins,
                                                     outs, rows);
            for (int32_t r = 0; r < rows; ++r) {
                std::vector<float> row, got;
                for (int32_t k = 0; k < pages; ++k) {
                    row.push_back(in[size_t(k)][size_t(r)]);
                    got.push_back(out[size_t(k)][size_t(r)]);
                }
                ASSERT_EQ(got, rankByRounds(row, fromTop)) << "row " << r << (fromTop ? " from the top" : " from the bottom");
            }
        }
    }
}

TEST(ChartPageStatisticsTest, StandardDeviationOfEqualLargeValuesIsZero)
{
    // 32-bit running sums of squares would leave a rounding residue here.
    const std::vector<float> row(37, 123456.7f);
    EXPECT_EQ(computeRow(Statistic::StndDev, row), std::vector<float>(37, 0.0f));
    EXPECT_EQ(computeRow(Statistic::ZScore, row), std::vector<float>(37, M));
}

// A chart-page cluster of pages with the given input columns (row 1 first) and output columns
// of `outRows` rows, on `rows` shared dates; the node's page cluster is a member.
class PageFrameTest : public ModelTest {
protected:
    void pages(const std::vector<std::vector<float>>& inputs, int32_t rows, std::vector<int32_t> outRows,
               const QStringList& names = {})
    {
        cp->Setup(-1, 6.0, 0);
        cp->IndexColumn()->setNumberRows(rows);
        for (size_t k = 0; k < inputs.size(); ++k) {
            auto in = std::make_shared<ColumnObject>();
            in->name = "Close";
            in->setNumberRows(int32_t(inputs[k].size()));
            std::copy(inputs[k].begin(), inputs[k].end(), in->values().begin());
            auto ref = std::make_shared<OutputObject>();
            ref->GeneralNameFlag = 1;
            ref->ColumnName = names.isEmpty() ? QStringLiteral("Page %1 Close").arg(k + 1) : names[int(k)];
            cp->zzzz_AddUniqueInput(in, int16_t(k + 1));
            cp->zzzz_AddUniqueInputSource(ref, int16_t(k + 1));
            if (k < outRows.size()) {
                auto out = std::make_shared<ColumnObject>();
                out->name = "Stat";
                out->setNumberRows(outRows[k]);
                out->Fill(-1);
                cp->zzzz_AddUniqueOutput(out, 6.0, int16_t(k + 1), false);
            }
        }
        page->Setup(-1, 6.0, 0);
        page->uniqueid = 77;
        cp->uniqueid = 88;
        page->ChartPageClusterFlag = -1;
        page->chartpagecluster = cp;
        QORTEX1::globals().refreshnumberchartpages = int32_t(inputs.size());
    }
    std::vector<float> out(int k) { return valuesOf(*cp->OutputColumn(V(k))); }
    ChartPageStatistics::EvaluatingNode node(int32_t pass = 5)
    {
        return {QStringLiteral("Rank(Close)"), 12, pass, page.get()};
    }

    std::shared_ptr<datacluster> cp = std::make_shared<datacluster>();
    std::shared_ptr<datacluster> page = std::make_shared<datacluster>();
};

TEST_F(PageFrameTest, EveryRowOfEveryPageIsWrittenAndLaterRowsAreLeftAlone)
{
    pages({{1, 5, M}, {2, 5, 3}, {3, 4, 1}}, 3, {4, 4, 4});
    ChartPageStatistics::run(Statistic::UpperRank, node());
    EXPECT_EQ(out(1), (std::vector<float>{3, 1, M, -1}));
    EXPECT_EQ(out(2), (std::vector<float>{2, 2, 1, -1}));
    EXPECT_EQ(out(3), (std::vector<float>{1, 3, 2, -1}));
    EXPECT_TRUE(boxes->calls.empty());
}

TEST_F(PageFrameTest, ShortColumnsAndAMissingOutputAreNoFault)
{
    // Page 2's input stops after row 1 (its later rows count as missing); page 3's output holds
    // one row; page 4 has no output at all.
    pages({{1, 1, 1}, {5}, {3, 3, 3}, {2, 2, 2}}, 3, {3, 3, 1});
    ChartPageStatistics::run(Statistic::Count, node());
    EXPECT_EQ(out(1), (std::vector<float>{4, 3, 3}));
    EXPECT_EQ(out(2), (std::vector<float>{4, 3, 3}));
    EXPECT_EQ(out(3), (std::vector<float>{4}));
    EXPECT_EQ(cp->numberoutputs(), 3);
    ChartPageStatistics::run(Statistic::LowerRank, node());
    EXPECT_EQ(out(1), (std::vector<float>{1, 1, 1}));
    EXPECT_EQ(out(2), (std::vector<float>{4, M, M}));
}

TEST_F(PageFrameTest, NoRowsWritesNothing)
{
    pages({{}, {}}, 0, {2, 2});
    ChartPageStatistics::run(Statistic::Sum, node());
    EXPECT_EQ(out(1), (std::vector<float>{-1, -1}));
}

const QString kHead = QStringLiteral(
    "********* The chart page indicator Rank(Close) (uniqueid=12 dcuniqueid=77 clusteruniqueid=88) is corrupted!\r\r"
    "The chart page indicator in question points to ");
const QString kTail = QStringLiteral(
    "  Whatever you recently did just prior to this data refresh caused the indicator to become corrupted.\r\r"
    "Please report whatever you did prior to the first time this message appeared to Tolvane Systems Group Tech "
    "Support.");

TEST_F(PageFrameTest, EqualInputNamesAreReportedOnEveryRunOfADevelopmentRun)
{
    pages({{1}, {2}, {3}}, 1, {1, 1, 1}, {"IBM Close", "MSFT Close", "IBM Close"});
    ChartPageStatistics::run(Statistic::Max, node(5));
    EXPECT_TRUE(boxes->calls.empty()); // a delivered program says nothing
    EXPECT_EQ(QORTEX1::globals().LastChartPageError_RefreshId, 5);
    EXPECT_EQ(out(2), std::vector<float>{3}); // and computes

    QORTEX1::startupGlobals().DevelopmentRunFlag = true;
    ChartPageStatistics::run(Statistic::Max, node(5));
    ChartPageStatistics::run(Statistic::Max, node(5));
    const QString a = kHead + "IBM Close for one chart page and IBM Close for another chart page." + kTail;
    EXPECT_EQ(prompts(), (QStringList{a, a}));
    ASSERT_FALSE(boxes->calls.empty());
    EXPECT_EQ(boxes->calls.front().buttons, ui::vbOKOnly);
    EXPECT_TRUE(boxes->calls.front().title.isEmpty());
    // Names compare case-sensitively.
    cp->InputSourceOutObjs.item(3)->ColumnName = "ibm Close";
    ChartPageStatistics::run(Statistic::Max, node(6));
    EXPECT_EQ(prompts().size(), 2);
}

TEST_F(PageFrameTest, AnotherPageCountIsReportedOncePerPass)
{
    pages({{1}, {2}}, 1, {1, 1});
    QORTEX1::globals().refreshnumberchartpages = 3;
    ChartPageStatistics::run(Statistic::Min, node(9));
    EXPECT_EQ(QORTEX1::globals().LastChartPageError_RefreshId, 9);
    EXPECT_TRUE(boxes->calls.empty());

    QORTEX1::startupGlobals().DevelopmentRunFlag = true;
    ChartPageStatistics::run(Statistic::Min, node(9)); // pass 9 was reported already
    EXPECT_TRUE(boxes->calls.empty());
    ChartPageStatistics::run(Statistic::Min, node(10));
    ChartPageStatistics::run(Statistic::Avg, node(10));
    EXPECT_EQ(prompts(), QStringList{kHead + "2 chart pages when in fact there are 3 chart pages." + kTail});
    EXPECT_EQ(out(1), std::vector<float>{1.5f});

    QORTEX1::globals().refreshnumberchartpages = 2;
    ChartPageStatistics::run(Statistic::Min, node(11));
    EXPECT_EQ(prompts().size(), 1);
    EXPECT_EQ(QORTEX1::globals().LastChartPageError_RefreshId, 10);
}

} // namespace
} // namespace corv::test
