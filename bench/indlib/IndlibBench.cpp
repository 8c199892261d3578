// Kernel speed of the indicator library over 10,000,000 random-walk bars, one core.
// Each benchmark reports per_bar: seconds per bar with an SI prefix ("1.2n" = 1.2 ns per bar).

#include <tqrind32/tqrind32.h>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <deque>
#include <random>
#include <vector>

namespace {

constexpr std::size_t kBars = 10'000'000;

const std::vector<float>& prices()
{
    static const std::vector<float> v = [] {
        std::mt19937 rng(42);
        std::normal_distribution<float> step(0.0f, 0.5f);
        std::vector<float> p(kBars);
        float x = 100.0f;
        for (auto& e : p) {
            x += step(rng);
            if (x < 1.0f) x = 1.0f;
            e = x;
        }
        return p;
    }();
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

void reg(std::int32_t slot, const float* first, const float* last)
{
    float fv, cnt;
    Set_Parameter_Pointers2(&slot, const_cast<float*>(first), const_cast<float*>(last), &fv, &cnt);
}

struct Params
{
    std::vector<float> out = std::vector<float>(kBars);
    std::deque<float> constants;
    std::int32_t next = 1;
    Params& column(const std::vector<float>& c)
    {
        reg(next++, c.data(), c.data() + c.size() - 1);
        return *this;
    }
    Params& number(float v)
    {
        constants.push_back(v);
        reg(next++, &constants.back(), &constants.back());
        return *this;
    }
    void output() { reg(0, out.data(), out.data() + out.size() - 1); }
};

template <class Setup>
void runKernel(benchmark::State& state, std::int16_t (*fn)(), Setup setup)
{
    Params p;
    setup(p);
    p.output();
    for (auto _ : state) {
        benchmark::DoNotOptimize(fn());
        benchmark::ClobberMemory();
    }
    // Seconds per bar, shown with an SI prefix (e.g. "1.2n" = 1.2 ns per bar).
    state.counters["per_bar"] = benchmark::Counter(
        double(kBars), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

#define KERNEL(name, fn, ...)                                                                      \
    void BM_##name(benchmark::State& state)                                                        \
    {                                                                                              \
        runKernel(state, fn, [](Params& p) { p __VA_ARGS__; });                                    \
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
