// Classic oscillators: commodity channel index, directional movement, relative strength and
// momentum, stochastics, Williams %R and money flow.

#include "indlib/oscillators/Oscillators.h"

#include "indlib/frame/Frame.h"
#include "indlib/frame/MoveParts.h"
#include "indlib/frame/Windows.h"
#include "indlib/oscillators/ExtremeWindow.h"
#include "indlib/patterns/ChangeStatistics.h"

#include <tqrind32/oscillators.h>
#include <tqrind32/tqrind32.h>

#include <cmath>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace corv::indlib {

namespace {

// Sum of |v - mean| over the n values from w on, in double with four partial sums (independent
// chains the compiler can also pack).
inline double absoluteDeviationSum(const float* w, int n, float mean)
{
    const double m = mean;
    double acc[4] = {0.0, 0.0, 0.0, 0.0};
    int k = 0;
    for (; k + 4 <= n; k += 4)
        for (int j = 0; j < 4; ++j) acc[j] += std::fabs(double(w[k + j]) - m);
    for (; k < n; ++k) acc[0] += std::fabs(double(w[k]) - m);
    return (acc[0] + acc[1]) + (acc[2] + acc[3]);
}

} // namespace

IndicatorStatus commodityChannelIndex()
{
    const FloatColumn out = output();
    const FloatColumn p1 = operand(1), p2 = operand(2), p3 = operand(3);
    int p;
    float f;
    if (!readPeriod(4, p) || p < 2) return kStatusInvalid;
    if (!readNumber(5, f) || isMissing(f) || !(f > 0.0f)) return kStatusInvalid;
    if (out.empty() || p1.empty() || p2.empty() || p3.empty()) return kStatusInvalid;

    // Forward pass: the typical price of every row, kept in the output column (a select, not a
    // branch, so that the loop vectorises).
    const std::ptrdiff_t rows = commonRows(out, p1, p2, p3);
    const double third = 0.33333334f;
    for (std::ptrdiff_t i = 0; i < rows; ++i) {
        const float a = p1[i], b = p2[i], c = p3[i];
        const float tp = static_cast<float>((double(c) + b + a) * third);
        out[i] = (isMissing(a) || isMissing(b) || isMissing(c)) ? kMissing : tp;
    }

    // Backward pass over the typical prices, in place. The mean deviation is summed afresh for
    // every row (in double); the window's sum runs. Blocks of rows without a missing value in
    // their windows take the window as the P rows at and below the current one.
    const double fd = f;
    return withStore([&](auto store) {
        double sum = 0.0;
        int count = 0;
        std::ptrdiff_t lo = rows - 1;  // next row to join the window at its lower edge
        auto refill = [&] {
            while (count < p && lo >= 0) {
                const float v = out[lo--];
                if (isPresent(v)) {
                    sum += v;
                    ++count;
                }
            }
        };
        auto write = [&](float* row, float tp, float mean, double dev) {
            if (dev > 0.0)
                store.value(row, static_cast<float>((double(tp) - mean) / (fd * (dev / p))));
            else
                *row = kMissing;
        };
        std::ptrdiff_t c = rows - 1;
        while (c >= 0) {
            const std::ptrdiff_t len = std::min(kWindowBlock, c + 1);
            refill();
            const std::ptrdiff_t bottom = c - p - len + 1;
            if (count == p && lo == c - p && bottom >= 0 && noneMissing(out.first + bottom, len + p)) {
                for (const std::ptrdiff_t end = c - len; c > end; --c) {
                    const float tp = out[c];
                    const float mean = static_cast<float>(sum / p);
                    write(&out[c], tp, mean, absoluteDeviationSum(out.first + (c - p + 1), p, mean));
                    sum += double(out[c - p]) - double(tp);
                }
                lo -= len;
                continue;
            }
            for (const std::ptrdiff_t end = c - len; c > end; --c) {
                refill();
                const float tp = out[c];
                if (isMissing(tp)) continue;  // already missing; the window is unchanged
                if (count < p) {
                    out[c] = kMissing;
                } else {
                    const float mean = static_cast<float>(sum / p);
                    double dev = 0.0;
                    for (std::ptrdiff_t j = c; j > lo; --j) {
                        const float v = out[j];
                        if (isPresent(v)) dev += std::fabs(double(v) - mean);
                    }
                    write(&out[c], tp, mean, dev);
                }
                sum -= tp;
                --count;
            }
        }
        return kStatusDone;
    });
}

IndicatorStatus directionalMovementIndex()
{
    const FloatColumn out = output();
    const FloatColumn hi = operand(1), lo = operand(2), cl = operand(3);
    float af;
    if (!readNumber(4, af) || isMissing(af) || !(af > 0.0f) || af > 1.0f) return kStatusInvalid;
    if (out.empty() || hi.empty() || lo.empty() || cl.empty()) return kStatusInvalid;
    const std::ptrdiff_t rows = commonRows(out, hi, lo, cl);
    const double a = af;
    return withStore([&](auto store) {
        bool first = true;
        float prevH = 0, prevL = 0;
        float plusSum = 0, minusSum = 0;  // Single, like the moves and the averages
        int plusN = 0, minusN = 0;
        bool seeded = false;
        float plusAvg = 0, minusAvg = 0;
        for (std::ptrdiff_t i = 0; i < rows; ++i) {
            const float h = hi[i], l = lo[i];
            if (isMissing(h) || isMissing(l) || isMissing(cl[i])) {
                out[i] = kMissing;
                continue;
            }
            if (first) {
                first = false;
                prevH = h;
                prevL = l;
                out[i] = kMissing;
                continue;
            }
            const float up = h - prevH;
            const float down = prevL - l;
            float plus = 0, minus = 0;
            if (!(up < 0 && down < 0)) {
                if (up >= down)
                    plus = up;
                else
                    minus = down;
            }
            if (!seeded) {
                if (plus != 0) {
                    plusSum = static_cast<float>(double(plusSum) + plus);
                    ++plusN;
                }
                if (minus != 0) {
                    minusSum = static_cast<float>(double(minusSum) + minus);
                    ++minusN;
                }
                if (plusN > 0 && minusN > 0) {
                    plusAvg = static_cast<float>(double(plusSum) / plusN);
                    minusAvg = static_cast<float>(double(minusSum) / minusN);
                    seeded = true;
                }
            } else {
                plusAvg = static_cast<float>((1.0 - a) * plusAvg + a * plus);
                minusAvg = static_cast<float>((1.0 - a) * minusAvg + a * minus);
            }
            const double total = double(plusAvg) + minusAvg;
            if (seeded && total != 0.0)
                store.value(&out[i], static_cast<float>(std::fabs(double(plusAvg) - minusAvg) * 100.0 / total));
            else
                out[i] = kMissing;
            prevH = h;
            prevL = l;
        }
        return kStatusDone;
    });
}

namespace {

// One Wilder step: float(((p - 1) x avg + move) / p), computed in double and rounded to float,
// for avg, move >= 0. The division sits on the loop-carried path of the averages, so the
// quotient is formed with a multiplication by precomputed factors and rounded to float by bit
// arithmetic; when that approximation (within a few double ulps) lies near a float rounding
// boundary, or outside the normal float range, the step falls back to the exact division. The
// result is always bit for bit that of the plain formula.
template <bool kFma = false>
struct WilderStep
{
    double p, pm1, c, inv;

    explicit WilderStep(int period)
        : p(period), pm1(period - 1), c(double(period - 1) / period), inv(1.0 / period)
    {
    }

    double exact(double avg, double move) const
    {
        return static_cast<float>((pm1 * avg + move) / p);
    }

    [[gnu::always_inline]] double operator()(double avg, double move) const
    {
        double q;
        if constexpr (kFma)
            q = __builtin_fma(avg, c, move * inv);
        else
            q = avg * c + move * inv;
        std::uint64_t bits;
        std::memcpy(&bits, &q, sizeof bits);
        const std::uint32_t low = static_cast<std::uint32_t>(bits) & 0x1FFFFFFFu;
        const std::uint32_t e = static_cast<std::uint32_t>(bits >> 52);
        const bool nearBoundary = low - (0x10000000u - 64u) < 128u;
        const bool outOfRange = e - 897u > 1149u - 897u;  // 0 included: exact path
        if (nearBoundary || outOfRange) [[unlikely]]
            return exact(avg, move);
#if defined(__SSE2__)
        const __m128i b = _mm_castpd_si128(_mm_set_sd(q));
        const __m128i r = _mm_and_si128(_mm_add_epi64(b, _mm_set_epi64x(0, 0x10000000)),
                                        _mm_set_epi64x(0, static_cast<long long>(~0x1FFFFFFFull)));
        return _mm_cvtsd_f64(_mm_castsi128_pd(r));
#else
        bits = (bits + 0x10000000u) & ~0x1FFFFFFFull;
        double out;
        std::memcpy(&out, &bits, sizeof out);
        return out;
#endif
    }
};

// Wilder-smoothed up and down averages over a forward pass: the first p - 1 moves are summed,
// the p-th seeds the averages ((sum + move) / p), later moves smooth them. Every sum and average
// is rounded to float after each step.
template <bool kFma = false>
struct WilderAverages
{
    explicit WilderAverages(int period) : p(period), step(period) {}

    int p;
    WilderStep<kFma> step;
    float upSum = 0, downSum = 0;
    double upAvg = 0, downAvg = 0;  // float values
    int moves = 0;

    // Returns true when the averages are defined after this move.
    [[gnu::always_inline]] bool add(double up, double down)
    {
        if (moves >= p) [[likely]] {
            upAvg = step(upAvg, up);
            downAvg = step(downAvg, down);
            return true;
        }
        ++moves;
        if (moves < p) {
            upSum = static_cast<float>(upSum + up);
            downSum = static_cast<float>(downSum + down);
            return false;
        }
        upAvg = static_cast<float>((double(upSum) + up) / p);
        downAvg = static_cast<float>((double(downSum) + down) / p);
        return true;
    }
    // 100 - 100 / (up / down + 1); false when the down average is 0.
    [[gnu::always_inline]] bool index(float& v) const
    {
        if (downAvg == 0.0) return false;
        v = static_cast<float>(100.0 - 100.0 / (upAvg / downAvg + 1.0));
        return true;
    }
};

} // namespace

namespace {

// The forward pass of the relative strength index from the second valid value on.
template <bool kFma, class Store>
[[gnu::always_inline]] inline void rsiPass(const float* x, float* out, std::ptrdiff_t i,
                                           std::ptrdiff_t rows, int p, double prev, Store store)
{
    WilderAverages<kFma> w{p};
    for (; i < rows; ++i) {
        const float v = x[i];
        if (isMissing(v)) {
            out[i] = kMissing;
            continue;
        }
        const double vd = v;
        const double d = vd - prev;
        prev = vd;
        float r;
        if (w.add(positivePart(d), positivePart(-d)) && w.index(r))
            store.value(&out[i], r);
        else
            out[i] = kMissing;
    }
}

#if defined(__x86_64__)
// The same pass compiled for processors with fused multiply-add (results are identical).
template <class Store>
[[gnu::target("fma")]] void rsiPassFma(const float* x, float* out, std::ptrdiff_t i,
                                       std::ptrdiff_t rows, int p, double prev, Store store)
{
    rsiPass<true>(x, out, i, rows, p, prev, store);
}

bool haveFma()
{
    static const bool fma = __builtin_cpu_supports("fma");
    return fma;
}
#endif

} // namespace

IndicatorStatus relativeStrengthIndex()
{
    const FloatColumn out = output();
    const FloatColumn x = operand(1);
    int p;
    if (!readPeriod(2, p) || out.empty() || x.empty()) return kStatusInvalid;
    const std::ptrdiff_t rows = commonRows(out, x);
    return withStore([&](auto store) {
        std::ptrdiff_t i = 0;
        for (; i < rows && isMissing(x[i]); ++i) out[i] = kMissing;
        if (i == rows) return kStatusDone;
        const float prev = x[i];
        out[i++] = kMissing;
#if defined(__x86_64__)
        if (haveFma()) {
            rsiPassFma(x.first, out.first, i, rows, p, prev, store);
            return kStatusDone;
        }
#endif
        rsiPass<false>(x.first, out.first, i, rows, p, prev, store);
        return kStatusDone;
    });
}

namespace {

IndicatorStatus relativeMomentumIndex()
{
    int p;
    if (!readPeriod(3, p)) return kStatusInvalid;
    if (const IndicatorStatus s = netChange(); s != kStatusDone) return s;
    const FloatColumn out = output();
    return withStore([&](auto store) {
        WilderAverages<> w{p};
        for (std::ptrdiff_t i = 0; i < out.n; ++i) {
            const float d = out[i];
            if (isMissing(d)) continue;  // already missing
            float r;
            if (w.add(positivePart(d), positivePart(-double(d))) && w.index(r))
                store.value(&out[i], r);
            else
                out[i] = kMissing;
        }
        return kStatusDone;
    });
}

template <bool kPercentR>
IndicatorStatus stochasticLine()
{
    const FloatColumn out = output();
    const FloatColumn hi = operand(1), lo = operand(2), cl = operand(3);
    int p;
    if (!readPeriod(4, p) || out.empty() || hi.empty() || lo.empty() || cl.empty())
        return kStatusInvalid;
    // The close is aligned at its last row with the others; the walk stops at the shortest.
    FloatColumn o = out;
    if (cl.n < o.n) {
        o.first += o.n - cl.n;
        o.n = cl.n;
    }
    const float* cEnd = cl.first + (cl.n - 1);
    const float* hEnd = hi.first + (hi.n - 1);
    const float* lEnd = lo.first + (lo.n - 1);
    return withStore([&](auto store) {
        const bool ok = trailingExtremeWindow<true, true>(
            hi, lo, o, p, [&](std::ptrdiff_t i, float* row, bool full, float hh, float ll) {
                const float h = hEnd[-i], l = lEnd[-i], c = cEnd[-i];
                if (isMissing(h) || isMissing(l) || isMissing(c) || !full || hh == ll) {
                    *row = kMissing;
                    return;
                }
                const double range = double(hh) - ll;
                if constexpr (kPercentR)
                    store.value(row, static_cast<float>((double(hh) - c) * 100.0 / range));
                else
                    store.value(row, static_cast<float>((double(c) - ll) * 100.0 / range));
            });
        return ok ? kStatusDone : kStatusNoMemory;
    });
}

enum class FlowOutput { Index, Positive, Negative };

template <FlowOutput kOut>
IndicatorStatus moneyFlow()
{
    const FloatColumn out = output();
    const FloatColumn p1 = operand(1), p2 = operand(2), p3 = operand(3), p4 = operand(4);
    const FloatColumn vol = operand(5);
    int p;
    if (!readPeriod(6, p)) return kStatusInvalid;
    if (out.empty() || p1.empty() || p2.empty() || p3.empty() || p4.empty() || vol.empty())
        return kStatusInvalid;
    if (!scratchAvailable()) return kStatusNoMemory;
    const FloatColumn dir = slotColumn(mapEntry(frame().ScratchSlot));
    const std::ptrdiff_t rows = commonRows(out, p1, p2, p3, p4, dir);
    return withStore([&](auto store) {
        // Forward pass: mean price into the output, direction flags into the scratch column.
        bool havePrev = false;
        float prevS = 0;
        const double quarter = 2.5e-7f;
        for (std::ptrdiff_t i = 0; i < rows; ++i) {
            const float a = p1[i], b = p2[i], c = p3[i], d = p4[i];
            if (isMissing(a) || isMissing(b) || isMissing(c) || isMissing(d)) {
                out[i] = kMissing;
                dir[i] = 0.0f;
                continue;
            }
            const double t = (double(d) + c + b + a) * 1000000.0;
            store.value(&out[i], static_cast<float>(t * quarter));
            const float s = static_cast<float>(t);
            std::int16_t flag = 0;
            if (havePrev) flag = static_cast<std::int16_t>(int(s > prevS) - int(s < prevS));
            dir[i] = flag;
            prevS = s;
            havePrev = true;
        }

        // Backward pass: a window of P rows; the newest row of a full window receives the flows
        // before the next older row joins. Row 0 never joins, so rows 0..P stay without output.
        const std::ptrdiff_t volShift = vol.n - out.n;  // volume aligned at its last row
        auto volumeAt = [&](std::ptrdiff_t r) { return vol.first[r + volShift]; };
        const std::ptrdiff_t lowest = std::max<std::ptrdiff_t>(1, -volShift);
        double pos = 0.0, neg = 0.0;
        int count = 0;
        std::ptrdiff_t written = rows;  // rows at or above this index have their output
        for (std::ptrdiff_t j = rows - 1; j >= lowest; --j) {
            if (count == p) {
                const std::ptrdiff_t r = j + p;
                const double flow = double(volumeAt(r)) * out[r];
                const float dr = dir[r];
                float v;
                if constexpr (kOut == FlowOutput::Positive) {
                    v = static_cast<float>(pos);
                } else if constexpr (kOut == FlowOutput::Negative) {
                    v = static_cast<float>(neg);
                } else {
                    if (pos == 0.0 && neg == 0.0) v = 50.0f;
                    else if (neg == 0.0) v = 100.0f;
                    else if (pos / neg + 1.0 == 0.0) v = kMissing;
                    else v = static_cast<float>(100.0 - 100.0 / (pos / neg + 1.0));
                }
                if (isMissing(v)) out[r] = kMissing;
                else store.value(&out[r], v);
                written = r;
                // Products of floats stay finite in double, so a flow times 0 is exactly 0 and
                // adding it changes nothing: the sums are kept without data-dependent branches.
                pos -= flow * double(dr > 0);
                neg -= flow * double(dr < 0);
                --count;
            }
            const float dj = dir[j];
            const double flowJ = double(volumeAt(j)) * out[j];
            pos += flowJ * double(dj > 0);
            neg += flowJ * double(dj < 0);
            ++count;
        }
        fillMissing(out.first, out.first + written);
        return kStatusDone;
    });
}

} // namespace

IndicatorStatus stochasticK() { return stochasticLine<false>(); }
IndicatorStatus williamsPercentR() { return stochasticLine<true>(); }

IndicatorStatus stochasticD()
{
    if (const IndicatorStatus s = stochasticK(); s != kStatusDone) return s;
    setMapEntry(1, mapEntry(0));
    setMapEntry(2, mapEntry(5));
    return simple_old_movavg();
}

} // namespace corv::indlib

using namespace corv::indlib;

extern "C" {

TQRIND32_API std::int16_t commodity_channel_index(void) { return commodityChannelIndex(); }
TQRIND32_API std::int16_t directional_movement_index(void) { return directionalMovementIndex(); }
TQRIND32_API std::int16_t relative_strength_index(void) { return relativeStrengthIndex(); }
TQRIND32_API std::int16_t relative_momentum_index(void) { return relativeMomentumIndex(); }
TQRIND32_API std::int16_t stochastic_k(void) { return stochasticK(); }
TQRIND32_API std::int16_t williams_percent_r(void) { return williamsPercentR(); }
TQRIND32_API std::int16_t money_flow_index(void) { return moneyFlow<FlowOutput::Index>(); }
TQRIND32_API std::int16_t positive_money_flow(void) { return moneyFlow<FlowOutput::Positive>(); }
TQRIND32_API std::int16_t negative_money_flow(void) { return moneyFlow<FlowOutput::Negative>(); }
TQRIND32_API std::int16_t parabolic(void) { return kStatusInvalid; }

TQRIND32_API std::int16_t simple_stochastic_k(void)
{
    setMapEntry(4, mapEntry(2));
    setMapEntry(2, mapEntry(1));
    setMapEntry(3, mapEntry(1));
    return stochasticK();
}

TQRIND32_API std::int16_t stochastic_d(void) { return stochasticD(); }

TQRIND32_API std::int16_t simple_stochastic_d(void)
{
    setMapEntry(5, mapEntry(3));
    setMapEntry(4, mapEntry(2));
    setMapEntry(2, mapEntry(1));
    setMapEntry(3, mapEntry(1));
    return stochasticD();
}

TQRIND32_API std::int16_t stochastic_slow_d(void)
{
    if (const IndicatorStatus s = stochasticK(); s != kStatusDone) return s;
    setMapEntry(1, mapEntry(0));
    setMapEntry(2, mapEntry(5));
    if (const IndicatorStatus s = simple_old_movavg(); s != kStatusDone) return s;
    setMapEntry(1, mapEntry(0));
    setMapEntry(2, mapEntry(6));
    return simple_old_movavg();
}

TQRIND32_API std::int16_t simple_stochastic_slow_d(void)
{
    setMapEntry(6, mapEntry(4));
    setMapEntry(5, mapEntry(3));
    setMapEntry(4, mapEntry(2));
    setMapEntry(2, mapEntry(1));
    setMapEntry(3, mapEntry(1));
    return stochastic_slow_d();
}

TQRIND32_API std::int16_t stochastic_RSI(void)
{
    if (const IndicatorStatus s = relativeStrengthIndex(); s != kStatusDone) return s;
    setMapEntry(1, mapEntry(0));
    setMapEntry(2, mapEntry(0));
    setMapEntry(4, mapEntry(3));
    setMapEntry(3, mapEntry(0));
    return stochasticK();
}

} // extern "C"
