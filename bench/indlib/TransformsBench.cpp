// Speed of the conditional statistics, day values and sliding-window transforms, one core.
// Windowed statistics and day values run over 10,000,000 random-walk bars; the transforms, which
// recompute each window in full, over 1,000,000. per_bar: seconds per bar with an SI prefix.

#include <tqrind32/conditional.h>
#include <tqrind32/dayvalues.h>
#include <tqrind32/fourier.h>
#include <tqrind32/pca.h>
#include <tqrind32/tqrind32.h>
#include <tqrind32/wavelets.h>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <deque>
#include <random>
#include <vector>

namespace {

constexpr std::size_t kLong = 10'000'000;
constexpr std::size_t kShort = 1'000'000;

std::vector<float> walk(std::size_t n, unsigned seed)
{
    std::mt19937 rng(seed);
    std::normal_distribution<float> step(0.0f, 0.5f);
    std::vector<float> p(n);
    float x = 100.0f;
    for (auto& e : p) {
        x += step(rng);
        e = x;
    }
    return p;
}

const std::vector<float>& prices()
{
    static const std::vector<float> v = walk(kLong, 42);
    return v;
}

const std::vector<float>& conditions()
{
    static const std::vector<float> v = [] {
        std::mt19937 rng(3);
        std::vector<float> c(kLong);
        for (auto& e : c) e = (rng() % 3 == 0) ? 0.0f : 1.0f;
        return c;
    }();
    return v;
}

// 5-minute bars, 78 a day.
const std::vector<double>& intradayDates()
{
    static const std::vector<double> v = [] {
        std::vector<double> d(kLong);
        for (std::size_t i = 0; i < kLong; ++i)
            d[i] = 40000.0 + static_cast<double>(i / 78) + (570.0 + 5.0 * static_cast<double>(i % 78)) / 1440.0;
        return d;
    }();
    return v;
}

void reg(std::int32_t slot, const void* first, const void* last)
{
    float fv, cnt;
    Set_Parameter_Pointers2(&slot, const_cast<void*>(first), const_cast<void*>(last), &fv, &cnt);
}

struct Params
{
    explicit Params(std::size_t rows) : out(rows) {}
    std::vector<float> out;
    std::deque<float> constants;
    std::int32_t next = 1;
    Params& column(const std::vector<float>& c, std::size_t rows)
    {
        reg(next++, c.data(), c.data() + rows - 1);
        return *this;
    }
    Params& dates(const std::vector<double>& c, std::size_t rows)
    {
        reg(next++, c.data(), c.data() + rows - 1);
        return *this;
    }
    Params& number(float v)
    {
        constants.push_back(v);
        reg(next++, &constants.back(), &constants.back());
        return *this;
    }
};

template <class Setup>
void runKernel(benchmark::State& state, std::size_t rows, std::int16_t (*fn)(), Setup setup)
{
    Params p(rows);
    setup(p);
    reg(0, p.out.data(), p.out.data() + rows - 1);
    for (auto _ : state) {
        benchmark::DoNotOptimize(fn());
        benchmark::ClobberMemory();
    }
    state.counters["per_bar"] = benchmark::Counter(
        double(rows), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

#define KERNEL(name, rows, fn, ...)                                                                \
    void BM_##name(benchmark::State& state)                                                        \
    {                                                                                              \
        runKernel(state, rows, fn, [](Params& p) { p __VA_ARGS__; });                              \
    }                                                                                              \
    BENCHMARK(BM_##name)->Unit(benchmark::kMillisecond)

KERNEL(ConditionalMaximum20, kLong, conditional_maximum_value,
       .column(prices(), kLong).column(conditions(), kLong).number(20));
KERNEL(ConditionalStdDev20, kLong, conditional_standard_deviation,
       .column(prices(), kLong).column(conditions(), kLong).number(20));
KERNEL(ConditionalLag5, kLong, conditional_lag,
       .column(prices(), kLong).column(conditions(), kLong).number(5));
KERNEL(TimeBetween, kLong, time_greater_equal_less_equal,
       .dates(intradayDates(), kLong).number(0.4f).number(0.6f));
KERNEL(DayHigh1, kLong, day_high, .dates(intradayDates(), kLong).column(prices(), kLong).number(1));
KERNEL(DayRange0, kLong, day_range,
       .dates(intradayDates(), kLong).column(prices(), kLong).column(prices(), kLong).number(0));
KERNEL(FFTPower32, kShort, FFTPower, .column(prices(), kShort).number(32).number(4).number(16));
KERNEL(FFTFilteringGauss32, kShort, FFTFilteringGauss,
       .column(prices(), kShort).number(32).number(4).number(16));
KERNEL(WaveletValueDaub4_32, kShort, WaveletValueDaub4, .column(prices(), kShort).number(32).number(3));
KERNEL(WaveletFilteringDaub20_32, kShort, WaveletFilteringDaub20,
       .column(prices(), kShort).number(32).number(20));
KERNEL(PCALag3Window20, kShort, PCALag, .column(prices(), kShort).number(20).number(1).number(3));

} // namespace
