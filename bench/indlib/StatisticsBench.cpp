// Speed of the window statistics, regression, volume, trading and target kernels over
// 10,000,000 random-walk bars, one core. Each benchmark reports per_bar.

#include <tqrind32/breadth.h>
#include <tqrind32/statistics.h>
#include <tqrind32/targets.h>
#include <tqrind32/tqrind32.h>
#include <tqrind32/trading.h>
#include <tqrind32/volume.h>

#include "BenchSupport.h"

namespace {

using namespace indlib_bench;

const std::vector<float>& series()
{
    static const std::vector<float> v = randomWalk(kBars, 11);
    return v;
}
const std::vector<float>& series2()
{
    static const std::vector<float> v = randomWalk(kBars, 12);
    return v;
}

// Sparse fills: about one trade every 50 bars.
const std::vector<std::vector<float>>& fills()
{
    static const std::vector<std::vector<float>> f = [] {
        std::vector<std::vector<float>> c(4, std::vector<float>(kBars, 3.4E38f));
        const auto& p = series();
        std::mt19937 rng(5);
        std::uniform_int_distribution<int> gap(5, 50);
        std::size_t i = 0;
        bool longSide = true;
        while (i + 60 < kBars) {
            i += gap(rng);
            c[longSide ? 0 : 2][i] = p[i];
            i += gap(rng);
            c[longSide ? 1 : 3][i] = p[i];
            longSide = !longSide;
        }
        return c;
    }();
    return f;
}

void BM_StandardDeviation20(benchmark::State& s)
{
    runKernel(s, kBars, standard_deviation, [](Operands& c) { c.column(series()).number(20); });
}
void BM_Variance20(benchmark::State& s)
{
    runKernel(s, kBars, variance, [](Operands& c) { c.column(series()).number(20); });
}
void BM_StandardNormal20(benchmark::State& s)
{
    runKernel(s, kBars, standard_normal, [](Operands& c) { c.column(series()).number(20); });
}
void BM_LinearRegression1Slope20(benchmark::State& s)
{
    runKernel(s, kBars, linear_regression1_slope, [](Operands& c) { c.column(series()).number(20); });
}
void BM_LinearRegression1StandardError20(benchmark::State& s)
{
    runKernel(s, kBars, linear_regression1_standard_error, [](Operands& c) { c.column(series()).number(20); });
}
void BM_LinearRegression2Slope20(benchmark::State& s)
{
    runKernel(s, kBars, linear_regression2_slope, [](Operands& c) { c.column(series()).column(series2()).number(20); });
}
void BM_BarsActive(benchmark::State& s)
{
    runKernel(s, kBars, bars_active, [](Operands& c) {
        for (const auto& f : fills()) c.column(f);
        c.number(1);
    });
}
void BM_EntryPrice(benchmark::State& s)
{
    runKernel(s, kBars, entry_price, [](Operands& c) {
        for (const auto& f : fills()) c.column(f);
        c.number(2);
    });
}

void BM_MaxValueSinceEntryFilled3(benchmark::State& s)
{
    runKernel(s, kBars, maxvalue_since_entry_filled, [](Operands& c) {
        for (const auto& f : fills()) c.column(f);
        c.column(series()).number(3);
    });
}

void BM_ResistanceToAdvances20(benchmark::State& s)
{
    runKernel(s, kBars, resistance_to_advances, [](Operands& c) { c.column(series()).column(series2()).number(20); });
}
void BM_AdvanceDeclineLine20(benchmark::State& s)
{
    runKernel(s, kBars, advance_decline_line_indicator, [](Operands& c) { c.column(series()).column(series2()).number(20); });
}
void BM_OptimalChange20(benchmark::State& s)
{
    runKernel(s, kBars, optimal_change, [](Operands& c) { c.column(series()).number(20); });
}
void BM_OptimalCloseBuySell20(benchmark::State& s)
{
    runKernel(s, kBars, optimal_closebuysell_output, [](Operands& c) { c.column(series()).number(20); });
}
void BM_OnBalanceVolumeRaw(benchmark::State& s)
{
    runKernel(s, kBars, on_balance_volume_raw, [](Operands& c) { c.column(series()).column(series2()); });
}
void BM_MeanAbsoluteDeviation20(benchmark::State& s)
{
    runKernel(s, kBars, mean_absolute_deviation, [](Operands& c) { c.column(series()).number(20); });
}

} // namespace

BENCHMARK(BM_StandardDeviation20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Variance20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StandardNormal20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LinearRegression1Slope20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LinearRegression1StandardError20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LinearRegression2Slope20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BarsActive)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EntryPrice)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MaxValueSinceEntryFilled3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ResistanceToAdvances20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AdvanceDeclineLine20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OptimalChange20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OptimalCloseBuySell20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OnBalanceVolumeRaw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MeanAbsoluteDeviation20)->Unit(benchmark::kMillisecond);
