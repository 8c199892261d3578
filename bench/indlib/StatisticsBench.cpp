// Speed of the window statistics, regression, volume, trading and target kernels over
// 10,000,000 random-walk bars, one core. Each benchmark reports ns_per_bar.

#include <tqrind32/breadth.h>
#include <tqrind32/statistics.h>
#include <tqrind32/targets.h>
#include <tqrind32/tqrind32.h>
#include <tqrind32/trading.h>
#include <tqrind32/volume.h>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <deque>
#include <random>
#include <vector>

namespace {

constexpr std::size_t kBars = 10'000'000;

std::vector<float> walk(unsigned seed)
{
    std::mt19937 rng(seed);
    std::normal_distribution<float> step(0.0f, 0.5f);
    std::vector<float> p(kBars);
    float x = 100.0f;
    for (auto& e : p) {
        x += step(rng);
        if (x < 1.0f) x = 1.0f;
        e = x;
    }
    return p;
}

const std::vector<float>& series()
{
    static const std::vector<float> v = walk(11);
    return v;
}
const std::vector<float>& series2()
{
    static const std::vector<float> v = walk(12);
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

void reg(std::int32_t slot, const float* first, const float* last)
{
    float fv, cnt;
    Set_Parameter_Pointers2(&slot, const_cast<float*>(first), const_cast<float*>(last), &fv, &cnt);
}

struct Call
{
    std::vector<float> out = std::vector<float>(kBars);
    std::deque<float> constants;
    std::int32_t next = 1;
    Call& column(const std::vector<float>& c)
    {
        reg(next++, c.data(), c.data() + c.size() - 1);
        return *this;
    }
    Call& number(float v)
    {
        constants.push_back(v);
        reg(next++, &constants.back(), &constants.back());
        return *this;
    }
    void output() { reg(0, out.data(), out.data() + out.size() - 1); }
};

template <class Setup>
void runKernel(benchmark::State& state, std::int16_t (*fn)(), Setup&& setup)
{
    Call c;
    setup(c);
    c.output();
    for (auto _ : state) {
        benchmark::DoNotOptimize(fn());
        benchmark::ClobberMemory();
    }
    state.counters["ns_per_bar"] = benchmark::Counter(double(kBars) * double(state.iterations()) * 1e-9,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_StandardDeviation20(benchmark::State& s)
{
    runKernel(s, standard_deviation, [](Call& c) { c.column(series()).number(20); });
}
void BM_Variance20(benchmark::State& s)
{
    runKernel(s, variance, [](Call& c) { c.column(series()).number(20); });
}
void BM_StandardNormal20(benchmark::State& s)
{
    runKernel(s, standard_normal, [](Call& c) { c.column(series()).number(20); });
}
void BM_LinearRegression1Slope20(benchmark::State& s)
{
    runKernel(s, linear_regression1_slope, [](Call& c) { c.column(series()).number(20); });
}
void BM_LinearRegression1StandardError20(benchmark::State& s)
{
    runKernel(s, linear_regression1_standard_error, [](Call& c) { c.column(series()).number(20); });
}
void BM_LinearRegression2Slope20(benchmark::State& s)
{
    runKernel(s, linear_regression2_slope, [](Call& c) { c.column(series()).column(series2()).number(20); });
}
void BM_BarsActive(benchmark::State& s)
{
    runKernel(s, bars_active, [](Call& c) {
        for (const auto& f : fills()) c.column(f);
        c.number(1);
    });
}
void BM_EntryPrice(benchmark::State& s)
{
    runKernel(s, entry_price, [](Call& c) {
        for (const auto& f : fills()) c.column(f);
        c.number(2);
    });
}

void BM_MaxValueSinceEntryFilled3(benchmark::State& s)
{
    runKernel(s, maxvalue_since_entry_filled, [](Call& c) {
        for (const auto& f : fills()) c.column(f);
        c.column(series()).number(3);
    });
}

void BM_ResistanceToAdvances20(benchmark::State& s)
{
    runKernel(s, resistance_to_advances, [](Call& c) { c.column(series()).column(series2()).number(20); });
}
void BM_AdvanceDeclineLine20(benchmark::State& s)
{
    runKernel(s, advance_decline_line_indicator, [](Call& c) { c.column(series()).column(series2()).number(20); });
}
void BM_OptimalChange20(benchmark::State& s)
{
    runKernel(s, optimal_change, [](Call& c) { c.column(series()).number(20); });
}
void BM_OptimalCloseBuySell20(benchmark::State& s)
{
    runKernel(s, optimal_closebuysell_output, [](Call& c) { c.column(series()).number(20); });
}
void BM_OnBalanceVolumeRaw(benchmark::State& s)
{
    runKernel(s, on_balance_volume_raw, [](Call& c) { c.column(series()).column(series2()); });
}
void BM_MeanAbsoluteDeviation20(benchmark::State& s)
{
    runKernel(s, mean_absolute_deviation, [](Call& c) { c.column(series()).number(20); });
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
