// The kernels that have a known best-case form, each beside a plain single-pass loop computing the
// same thing (running sums in double, branch-free updates, one loop for every output), over the
// same 10,000,000 random-walk bars in the same run. A kernel's per_bar against its loop's shows
// how far it is from what this machine can do; the loops write every output they compute.
//
// Run pinned to one core with repetitions, e.g. taskset -c 3 bench_indlib
// --benchmark_filter='Kernel|Loop' --benchmark_repetitions=5 --benchmark_report_aggregates_only

#include <tqrind32/oscillators.h>
#include <tqrind32/statistics.h>
#include <tqrind32/tqrind32.h>
#include <tqrind32/volume.h>

#include "BenchSupport.h"

#include <algorithm>
#include <cmath>

namespace {

using namespace indlib_bench;

struct Bars
{
    std::vector<float> high, low, close, volume;
};

const Bars& bars()
{
    static const Bars b = [] {
        Bars r;
        r.close = randomWalk(kBars, 2024);
        std::mt19937 rng(99);
        std::uniform_real_distribution<float> wick(0.0f, 0.4f);
        std::uniform_real_distribution<float> vol(1000.0f, 100000.0f);
        r.high.resize(kBars);
        r.low.resize(kBars);
        r.volume.resize(kBars);
        for (std::size_t i = 0; i < kBars; ++i) {
            r.high[i] = r.close[i] + wick(rng);
            r.low[i] = r.close[i] - wick(rng);
            r.volume[i] = vol(rng);
        }
        return r;
    }();
    return b;
}

// ---- the library's kernels ----------------------------------------------------------------------

#define KERNEL(name, fn, ...)                                                                      \
    void BM_Kernel_##name(benchmark::State& state)                                                 \
    {                                                                                              \
        const Bars& b = bars();                                                                    \
        runKernel(state, kBars, fn, [&](Operands& p) { p __VA_ARGS__; },                           \
                  OutputRegistration::EveryCall);                                                  \
    }                                                                                              \
    BENCHMARK(BM_Kernel_##name)->Unit(benchmark::kMillisecond)

KERNEL(Momentum10, net_change, .column(b.close).number(10));
KERNEL(Sma20, simple_movavg, .column(b.close).number(20));
KERNEL(Wma20, linwgt_movavg, .column(b.close).number(20));
KERNEL(Slope14, linear_regression1_slope, .column(b.close).number(14));
KERNEL(ObvCumulative, obv_cumulative, .column(b.close).column(b.volume));
KERNEL(MacdLine, exponential_movavg_difference, .column(b.close).number(2.0f / 13).number(2.0f / 27));
KERNEL(Rsi14, relative_strength_index, .column(b.close).number(14));
KERNEL(BollingerHigh20, bollinger_band_high, .column(b.close).number(20).number(2));
KERNEL(Cci20, commodity_channel_index,
       .column(b.high).column(b.low).column(b.close).number(20).number(0.015f));

// ---- plain loops --------------------------------------------------------------------------------

template <int kOutputs, class Body>
void plainLoop(benchmark::State& state, Body&& body)
{
    std::vector<float> out[kOutputs];
    for (auto& o : out) o.assign(kBars, 0.0f);
    float* o[kOutputs];
    for (int k = 0; k < kOutputs; ++k) o[k] = out[k].data();
    for (auto _ : state) {
        body(o);
        benchmark::ClobberMemory();
    }
    state.counters["per_bar"] = benchmark::Counter(
        double(kBars), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_Loop_Momentum10(benchmark::State& state)
{
    const float* x = bars().close.data();
    plainLoop<1>(state, [&](float** o) {
        for (std::size_t i = 10; i < kBars; ++i) o[0][i] = x[i] - x[i - 10];
    });
}
BENCHMARK(BM_Loop_Momentum10)->Unit(benchmark::kMillisecond);

void BM_Loop_Sma20(benchmark::State& state)
{
    const float* x = bars().close.data();
    plainLoop<1>(state, [&](float** o) {
        double s = 0;
        for (std::size_t i = 0; i < 20; ++i) s += x[i];
        o[0][19] = float(s / 20);
        for (std::size_t i = 20; i < kBars; ++i) {
            s += double(x[i]) - x[i - 20];
            o[0][i] = float(s / 20);
        }
    });
}
BENCHMARK(BM_Loop_Sma20)->Unit(benchmark::kMillisecond);

void BM_Loop_Wma20(benchmark::State& state)
{
    const float* x = bars().close.data();
    plainLoop<1>(state, [&](float** o) {
        constexpr int n = 20;
        const double d = n * (n + 1) / 2.0;
        double s = 0, w = 0;
        for (int i = 0; i < n; ++i) {
            s += x[i];
            w += double(i + 1) * x[i];
        }
        o[0][n - 1] = float(w / d);
        for (std::size_t i = n; i < kBars; ++i) {
            w += n * double(x[i]) - s;
            s += double(x[i]) - x[i - n];
            o[0][i] = float(w / d);
        }
    });
}
BENCHMARK(BM_Loop_Wma20)->Unit(benchmark::kMillisecond);

void BM_Loop_Slope14(benchmark::State& state)
{
    const float* x = bars().close.data();
    plainLoop<1>(state, [&](float** o) {
        constexpr int n = 14;
        const double sx = n * (n + 1) / 2.0, sxx = n * (n + 1) * (2.0 * n + 1) / 6.0;
        const double den = n * sxx - sx * sx;
        double sy = 0, sxy = 0;
        for (int i = 0; i < n; ++i) {
            sy += x[i];
            sxy += double(i + 1) * x[i];
        }
        o[0][n - 1] = float((n * sxy - sx * sy) / den);
        for (std::size_t i = n; i < kBars; ++i) {
            sxy += n * double(x[i]) - sy;
            sy += double(x[i]) - x[i - n];
            o[0][i] = float((n * sxy - sx * sy) / den);
        }
    });
}
BENCHMARK(BM_Loop_Slope14)->Unit(benchmark::kMillisecond);

void BM_Loop_Obv(benchmark::State& state)
{
    const float* x = bars().close.data();
    const float* v = bars().volume.data();
    plainLoop<1>(state, [&](float** o) {
        double s = 0;
        for (std::size_t i = 1; i < kBars; ++i) {
            // Branch-free: the sign of the change as -1, 0 or 1.
            s += double(v[i]) * double(int(x[i] > x[i - 1]) - int(x[i] < x[i - 1]));
            o[0][i] = float(s);
        }
    });
}
BENCHMARK(BM_Loop_Obv)->Unit(benchmark::kMillisecond);

void BM_Loop_MacdThreeOutputs(benchmark::State& state)
{
    const float* x = bars().close.data();
    plainLoop<3>(state, [&](float** o) {
        const double a = 2.0 / 13, b = 2.0 / 27, c = 2.0 / 10;
        double e1 = x[0], e2 = x[0], sig = 0;
        for (std::size_t i = 1; i < kBars; ++i) {
            e1 += a * (x[i] - e1);
            e2 += b * (x[i] - e2);
            const double line = e1 - e2;
            sig += c * (line - sig);
            o[0][i] = float(line);
            o[1][i] = float(sig);
            o[2][i] = float(line - sig);
        }
    });
}
BENCHMARK(BM_Loop_MacdThreeOutputs)->Unit(benchmark::kMillisecond);

void BM_Loop_Rsi14(benchmark::State& state)
{
    const float* x = bars().close.data();
    plainLoop<1>(state, [&](float** o) {
        constexpr int n = 14;
        double up = 0, down = 0;
        for (int i = 1; i <= n; ++i) {
            const double d = double(x[i]) - x[i - 1];
            up += std::max(d, 0.0);
            down += std::max(-d, 0.0);
        }
        up /= n;
        down /= n;
        const double keep = double(n - 1) / n, share = 1.0 / n;
        for (std::size_t i = n + 1; i < kBars; ++i) {
            const double d = double(x[i]) - x[i - 1];
            up = up * keep + std::max(d, 0.0) * share;
            down = down * keep + std::max(-d, 0.0) * share;
            o[0][i] = float(100.0 - 100.0 / (1.0 + up / down));
        }
    });
}
BENCHMARK(BM_Loop_Rsi14)->Unit(benchmark::kMillisecond);

void BM_Loop_BollingerThreeBands(benchmark::State& state)
{
    const float* x = bars().close.data();
    plainLoop<3>(state, [&](float** o) {
        constexpr int n = 20;
        double s = 0, q = 0;
        for (std::size_t i = 0; i < kBars; ++i) {
            const double v = x[i];
            s += v;
            q += v * v;
            if (i >= n) {
                const double u = x[i - n];
                s -= u;
                q -= u * u;
            }
            const double m = s / n;
            const double sd = std::sqrt(std::max(q / n - m * m, 0.0));
            o[0][i] = float(m + 2 * sd);
            o[1][i] = float(m);
            o[2][i] = float(m - 2 * sd);
        }
    });
}
BENCHMARK(BM_Loop_BollingerThreeBands)->Unit(benchmark::kMillisecond);

void BM_Loop_Cci20(benchmark::State& state)
{
    const Bars& b = bars();
    std::vector<float> tp(kBars);
    plainLoop<1>(state, [&](float** o) {
        constexpr int n = 20;
        double s = 0;
        for (std::size_t i = 0; i < kBars; ++i) {
            tp[i] = float((double(b.high[i]) + b.low[i] + b.close[i]) / 3.0);
            s += tp[i];
            if (i >= n) s -= tp[i - n];
            if (i + 1 < n) continue;
            const double m = s / n;
            double dev = 0;
            for (std::size_t j = i + 1 - n; j <= i; ++j) dev += std::fabs(tp[j] - m);
            o[0][i] = float((tp[i] - m) / (0.015 * dev / n));
        }
    });
}
BENCHMARK(BM_Loop_Cci20)->Unit(benchmark::kMillisecond);

} // namespace
