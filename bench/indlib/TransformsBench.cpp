// Speed of the conditional statistics, day values and sliding-window transforms, one core.
// Windowed statistics and day values run over 10,000,000 random-walk bars; the transforms, which
// recompute each window in full, over 1,000,000. per_bar: seconds per bar with an SI prefix.

#include <tqrind32/conditional.h>
#include <tqrind32/dayvalues.h>
#include <tqrind32/fourier.h>
#include <tqrind32/pca.h>
#include <tqrind32/tqrind32.h>
#include <tqrind32/wavelets.h>

#include "BenchSupport.h"

namespace {

using namespace indlib_bench;

constexpr std::size_t kLong = kBars;
constexpr std::size_t kShort = 1'000'000;

const std::vector<float>& prices()
{
    static const std::vector<float> v = randomWalk(kLong, 42, /*floorAtOne=*/false);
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

#define KERNEL(name, rows, fn, ...)                                                                \
    void BM_##name(benchmark::State& state)                                                        \
    {                                                                                              \
        runKernel(state, rows, fn, [](Operands& p) { p __VA_ARGS__; });                            \
    }                                                                                              \
    BENCHMARK(BM_##name)->Unit(benchmark::kMillisecond)

KERNEL(ConditionalMaximum20, kLong, conditional_maximum_value,
       .column(prices()).column(conditions()).number(20));
KERNEL(ConditionalStdDev20, kLong, conditional_standard_deviation,
       .column(prices()).column(conditions()).number(20));
KERNEL(ConditionalLag5, kLong, conditional_lag,
       .column(prices()).column(conditions()).number(5));
KERNEL(TimeBetween, kLong, time_greater_equal_less_equal,
       .dates(intradayDates()).number(0.4f).number(0.6f));
KERNEL(DayHigh1, kLong, day_high, .dates(intradayDates()).column(prices()).number(1));
KERNEL(DayRange0, kLong, day_range,
       .dates(intradayDates()).column(prices()).column(prices()).number(0));
KERNEL(FFTPower32, kShort, FFTPower, .column(prices()).number(32).number(4).number(16));
KERNEL(FFTFilteringGauss32, kShort, FFTFilteringGauss,
       .column(prices()).number(32).number(4).number(16));
KERNEL(WaveletValueDaub4_32, kShort, WaveletValueDaub4, .column(prices()).number(32).number(3));
KERNEL(WaveletFilteringDaub20_32, kShort, WaveletFilteringDaub20,
       .column(prices()).number(32).number(20));
KERNEL(PCALag3Window20, kShort, PCALag, .column(prices()).number(20).number(1).number(3));

} // namespace
