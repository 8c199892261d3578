// Statistics across chart pages: 100 chart pages of 10,000 rows each, one full run of a
// statistic (columns gathered, chart-page check, every row of every page written) per
// iteration. Items are page-rows; "s_per_page_row" is the time of one page-row (in seconds,
// printed with an SI prefix: "12n" is 12 ns).
//
// The pages' series are random walks (as prices of instruments are) with one value in a hundred
// missing; the "Shuffled" runs draw every value on its own, so that no row is ordered like the
// one before.

#include "core/AppContext.h"
#include "model/ChartPageStatistics.h"
#include "model/ColumnObject.h"
#include "model/DateColumnObject.h"
#include "model/OutputObject.h"
#include "model/datacluster.h"
#include "core/rt/Missing.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>

using namespace corv;
using ChartPageStatistics::Statistic;

namespace {

constexpr int32_t kPages = 100;
constexpr int32_t kRows = 10000;

struct Pages {
    std::shared_ptr<datacluster> chartPages = std::make_shared<datacluster>();
    std::shared_ptr<datacluster> page = std::make_shared<datacluster>();
};

// A chart-page cluster of kPages inputs and outputs on kRows shared dates.
Pages makePages(bool walk)
{
    Pages p;
    datacluster& cp = *p.chartPages;
    cp.Setup(-1, 6.0, 0);
    cp.IndexColumn()->setNumberRows(kRows);
    std::mt19937 rng(20);
    std::normal_distribution<float> step(0.0f, 1.0f);
    std::uniform_int_distribution<int> gap(0, 99);
    for (int32_t k = 1; k <= kPages; ++k) {
        auto in = std::make_shared<ColumnObject>();
        in->name = "Close";
        in->setNumberRows(kRows);
        float v = 100.0f;
        for (float& x : in->values()) {
            v = walk ? v + step(rng) : 100.0f + 10.0f * step(rng);
            x = gap(rng) == 0 ? kMissingFloat : v;
        }
        auto ref = std::make_shared<OutputObject>();
        ref->GeneralNameFlag = 1;
        ref->ColumnName = QStringLiteral("Page %1 Close").arg(k);
        cp.zzzz_AddUniqueInput(in, int16_t(k));
        cp.zzzz_AddUniqueInputSource(ref, int16_t(k));
        auto out = std::make_shared<ColumnObject>();
        out->name = "Statistic";
        out->setNumberRows(kRows);
        cp.zzzz_AddUniqueOutput(out, 6.0, int16_t(k), false);
    }
    p.page->Setup(-1, 6.0, 0);
    p.page->ChartPageClusterFlag = datacluster::kTrue;
    p.page->chartpagecluster = p.chartPages;
    return p;
}

void runStatistic(benchmark::State& state, Statistic statistic, bool walk)
{
    ScopedAppContext ctx(ScopedAppContext::KeepFolders);
    const Pages p = makePages(walk);
    const ChartPageStatistics::EvaluatingNode node{QStringLiteral("Rank"), 1, 1, p.page.get()};
    for (auto _ : state) {
        ChartPageStatistics::run(statistic, node);
        benchmark::ClobberMemory();
    }
    const double pageRows = double(kPages) * double(kRows);
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(pageRows));
    state.counters["s_per_page_row"] =
        benchmark::Counter(pageRows, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_UpperRank(benchmark::State& s) { runStatistic(s, Statistic::UpperRank, true); }
void BM_LowerRank(benchmark::State& s) { runStatistic(s, Statistic::LowerRank, true); }
void BM_Percentile(benchmark::State& s) { runStatistic(s, Statistic::Percentile, true); }
void BM_ZScore(benchmark::State& s) { runStatistic(s, Statistic::ZScore, true); }
void BM_StndDev(benchmark::State& s) { runStatistic(s, Statistic::StndDev, true); }
void BM_UpperRankShuffled(benchmark::State& s) { runStatistic(s, Statistic::UpperRank, false); }
void BM_ZScoreShuffled(benchmark::State& s) { runStatistic(s, Statistic::ZScore, false); }

BENCHMARK(BM_UpperRank)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LowerRank)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Percentile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZScore)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StndDev)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UpperRankShuffled)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZScoreShuffled)->Unit(benchmark::kMillisecond);

} // namespace
