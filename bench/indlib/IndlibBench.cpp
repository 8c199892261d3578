// Kernel speed of the indicator library over 10,000,000 random-walk bars, one core.
// Each benchmark reports per_bar: seconds per bar with an SI prefix ("1.2n" = 1.2 ns per bar).

#include "BenchSupport.h"

namespace {

using namespace indlib_bench;

const std::vector<float>& prices()
{
    static const std::vector<float> v = randomWalk(kBars, 42);
    return v;
}

const std::vector<float>& volumes()
{
    static const std::vector<float> v = [] {
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> d(1000.0f, 100000.0f);
        std::vector<float> p(kBars);
        for (auto& e : p) e = d(rng);
        return p;
    }();
    return v;
}

#define KERNEL(name, fn, ...)                                                                      \
    void BM_##name(benchmark::State& state)                                                        \
    {                                                                                              \
        runKernel(state, kBars, fn, [](Operands& p) { p __VA_ARGS__; });                           \
    }                                                                                              \
    BENCHMARK(BM_##name)->Unit(benchmark::kMillisecond)

KERNEL(SimpleMovavg20, simple_movavg, .column(prices()).number(20));
KERNEL(ExponentialMovavg20, exponential_movavg, .column(prices()).number(2.0f / 21.0f));
KERNEL(BollingerHigh20, bollinger_band_high, .column(prices()).number(20).number(2));
KERNEL(BollingerPercentB20, bollinger_band_percent_b, .column(prices()).number(20).number(2));
KERNEL(MovingSum20, movingsum, .column(prices()).number(20));
KERNEL(MovingProduct20, movingproduct, .column(prices()).number(20));
KERNEL(LinwgtMovavg20, linwgt_movavg, .column(prices()).number(20));
KERNEL(VolwgtMovavg20, volwgt_movavg, .column(prices()).column(volumes()).number(20));
KERNEL(AdaptiveMovavg10, adaptive_movavg, .column(prices()).number(10));
KERNEL(Lag5, lag, .column(prices()).number(5));
KERNEL(Cumulative, cumulative, .column(prices()));
KERNEL(Add2, add2, .column(prices()).column(volumes()));
KERNEL(Divide, divide, .column(prices()).column(volumes()));
KERNEL(SinDegrees, sin_degrees, .column(prices()));
KERNEL(SimpleMovavgDifference, simple_movavg_difference, .column(prices()).number(10).number(30));
KERNEL(LagRatio5, lag_ratio, .column(prices()).number(5));

} // namespace

BENCHMARK_MAIN();
