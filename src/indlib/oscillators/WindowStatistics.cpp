// Statistics over a trailing window of the P most recent valid values: variance, standard
// deviation, mean absolute deviation, skewness, kurtosis, standard score and its inverse; and
// columns of uniform pseudo-random numbers.
//
// One backward pass with a running sum S1 and sum of squares S2 (Double between rows; a window
// that must take in more than one value at a time accumulates in extended precision). A value
// leaves the sums exactly as it entered them. The kernels are compiled twice, for the baseline
// instruction set and with fused multiply-add, and chosen by the processor at run time; both
// give the same results.

#include "indlib/frame/Frame.h"

#include <tqrind32/statistics.h>

#include <algorithm>
#include <cmath>

#include <immintrin.h>

using namespace corv::indlib;

namespace {

// Skewness and kurtosis keep their sums over the values scaled by this Single constant.
constexpr float kMomentScale = 0.00001f;  // 9.9999997e-6

enum class Stat { Variance, Deviation, MeanAbs, Skew, Kurt, Score, InverseScore };

#define INDLIB_KERNELS "indlib/oscillators/WindowStatisticsKernels.h"
#include "indlib/oscillators/TwoCodePaths.h"

template <Stat K>
IndicatorStatus statistic()
{
    const FloatColumn out = output(), in = operand(1);
    int p;
    if (out.empty() || in.empty() || !readPeriod(2, p) || p < 2) return kStatusInvalid;
    float z = 0.0f;
    if constexpr (K == Stat::InverseScore) {
        if (!readNumber(3, z) || isMissing(z)) return kStatusInvalid;
    }
    return fusedPathAvailable() ? fused::statistic<K>(in, out, p, z) : baseline::statistic<K>(in, out, p, z);
}

// The library's pseudo-random generator: a linear congruential generator giving 0..32767,
// started from the seed 0 at every call so that a call is reproducible.
struct Rand15
{
    std::uint32_t state = 0;
    int next()
    {
        state = state * 214013u + 2531011u;
        return static_cast<int>((state >> 16) & 0x7FFFu);
    }
};

IndicatorStatus randomColumn()
{
    const FloatColumn out = output();
    float a, b;
    if (out.empty() || !readNumber(1, a) || !readNumber(2, b) || isMissing(a) || isMissing(b))
        return kStatusInvalid;
    const float width = b - a;
    constexpr float kStep = 3.0518509e-5f;  // nearest Single to 1 / 32767
    return withStore([&](auto store) {
        Rand15 rng;
        for (std::ptrdiff_t i = out.n - 1; i >= 0; --i) {
            const double r = double(rng.next()) * double(kStep);
            store.value(&out[i], static_cast<float>(double(a) + double(width) * r));
        }
        return kStatusDone;
    });
}

} // namespace

extern "C" {

TQRIND32_API std::int16_t variance(void) { return statistic<Stat::Variance>(); }
TQRIND32_API std::int16_t standard_deviation(void) { return statistic<Stat::Deviation>(); }
TQRIND32_API std::int16_t mean_absolute_deviation(void) { return statistic<Stat::MeanAbs>(); }
TQRIND32_API std::int16_t skewness(void) { return statistic<Stat::Skew>(); }
TQRIND32_API std::int16_t kurtosis(void) { return statistic<Stat::Kurt>(); }
TQRIND32_API std::int16_t standard_normal(void) { return statistic<Stat::Score>(); }
TQRIND32_API std::int16_t inverse_standard_normal(void) { return statistic<Stat::InverseScore>(); }
TQRIND32_API std::int16_t tqr_random(void) { return randomColumn(); }

} // extern "C"
