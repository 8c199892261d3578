// Kernels of the window statistics, included twice by WindowStatistics.cpp (once per code path,
// see FixedDivisor.h); no include guard on purpose.

#include "indlib/oscillators/FixedDivisor.h"

// The window of a row as handed to a row rule: the sums over its count values, and the input
// rows [lo, hi] that hold them (missing rows among them are not part of the window).
struct Window
{
    double s1;
    double s2;
    bool full;
    const float* lo;
    const float* hi;
};

// Extends a window downwards until it holds p values or the input's first row is passed: one
// value in Double, several at a time in extended precision.
template <bool Scaled>
[[gnu::always_inline]] inline void extend(const float* first, const float*& lo, int& count, int p, double& s1, double& s2)
{
    auto scaled = [](float v) { return Scaled ? double(v) * double(kMomentScale) : double(v); };
    if (count == p - 1) {
        while (lo >= first) {
            const float v = *lo--;
            if (isPresent(v)) {
                const double y = scaled(v);
                s1 += y;
                s2 += y * y;
                ++count;
                return;
            }
        }
        return;
    }
    long double a1 = s1, a2 = s2;
    while (count < p && lo >= first) {
        const float v = *lo--;
        if (isPresent(v)) {
            const long double y = scaled(v);
            a1 += y;
            a2 += y * y;
            ++count;
        }
    }
    s1 = static_cast<double>(a1);
    s2 = static_cast<double>(a2);
}

// Backward pass over in and out aligned at their last rows. rule(outRow, window, cur) writes the
// row; cur is the row's own input, read before the row is written.
template <bool Scaled, class Rule>
void windowPass(FloatColumn in, FloatColumn out, int p, Rule&& rule)
{
    const std::ptrdiff_t rows = commonRows(in, out);
    const float* const first = in.first;
    const float* lo = in.first + in.n - 1;  // next value to read downward
    const float* cur = lo;
    float* o = out.first + out.n - 1;
    double s1 = 0.0, s2 = 0.0;
    int count = 0;
    auto scaled = [](float v) { return Scaled ? double(v) * double(kMomentScale) : double(v); };
    for (std::ptrdiff_t i = 0; i < rows; ++i, --cur, --o) {
        if (count < p) extend<Scaled>(first, lo, count, p, s1, s2);
        const float x = *cur;
        rule(o, Window{s1, s2, count == p, lo + 1, cur}, x);
        if (isPresent(x)) {
            const double y = scaled(x);
            s1 -= y;
            s2 -= y * y;
            --count;
        }
    }
}

// Variance and standard deviation. The usual row (the window is full after taking in exactly
// one new value, and the row's own value is present) runs in a tight loop; any other row goes
// through the general extension. Same operations in the same order as the general rule below.
template <bool Root>
IndicatorStatus varianceRows(FloatColumn in, FloatColumn out, const int p)
{
    return withStore([&](auto store) {
        const FixedDivisor dp(p), dq(p - 1);
        const std::ptrdiff_t rows = commonRows(in, out);
        const float* const first = in.first;
        const float* lo = in.first + in.n - 1;
        const float* cur = lo;
        float* o = out.first + out.n - 1;
        float* const end = o - rows;
        double s1 = 0.0, s2 = 0.0;
        int count = 0;
        // T / (P - 1), or the variance term of the deviation: max(T, 0) / (P - 1), whose root is
        // s (0 when T <= 0).
        auto quotient = [&](double a1, double a2) {
            const double t = a2 - dp(a1 * a1);
            if constexpr (Root) return dq(t > 0.0 ? t : 0.0);
            else return dq(t);
        };
        auto result = [&](double a1, double a2) {
            if constexpr (Root) return static_cast<float>(std::sqrt(quotient(a1, a2)));
            else return static_cast<float>(quotient(a1, a2));
        };
        while (o != end) {
            if (count == p - 1) {
                // Rows that take in one value and let their own value go, while both are present.
                std::ptrdiff_t n = std::min<std::ptrdiff_t>(o - end, lo - first + 1);
#if KERNEL_FUSED
                // Chunks of rows without a missing value: first the running sums row by row,
                // then the quotients and roots four rows at a time.
                constexpr int kChunk = 16;
                for (; n >= kChunk; n -= kChunk) {
                    // Any missing value among the rows entering or leaving?
                    const __m256 limit = _mm256_set1_ps(kMissingLimit);
                    __m256 gaps = _mm256_setzero_ps();
                    for (int j = 0; j < kChunk; j += 8) {
                        gaps = _mm256_or_ps(gaps, _mm256_cmp_ps(_mm256_loadu_ps(lo - kChunk + 1 + j), limit, _CMP_GT_OQ));
                        gaps = _mm256_or_ps(gaps, _mm256_cmp_ps(_mm256_loadu_ps(cur - kChunk + 1 + j), limit, _CMP_GT_OQ));
                    }
                    if (_mm256_movemask_ps(gaps) != 0) break;
                    __builtin_prefetch(lo - 768, 0);  // long columns: keep the streams ahead
                    __builtin_prefetch(o - 768, 1);
                    alignas(32) double a1[kChunk], a2[kChunk];
                    for (int j = 0; j < kChunk; ++j) {
                        const double dv = lo[-j], dx = cur[-j];
                        s1 += dv;
                        s2 += dv * dv;
                        a1[j] = s1;
                        a2[j] = s2;
                        s1 -= dx;
                        s2 -= dx * dx;
                    }
                    alignas(16) float res[kChunk];
                    const __m256d vp = _mm256_set1_pd(dp.d), rp = _mm256_set1_pd(dp.r);
                    const __m256d vq = _mm256_set1_pd(dq.d), rq = _mm256_set1_pd(dq.r);
                    for (int j = 0; j < kChunk; j += 4) {
                        const __m256d b1 = _mm256_load_pd(a1 + j);
                        __m256d q = _mm256_mul_pd(b1, b1);
                        __m256d r = _mm256_mul_pd(q, rp);
                        q = _mm256_fmadd_pd(_mm256_fnmadd_pd(r, vp, q), rp, r);  // S1 x S1 / P
                        __m256d t = _mm256_sub_pd(_mm256_load_pd(a2 + j), q);
                        if constexpr (Root) t = _mm256_max_pd(t, _mm256_setzero_pd());
                        r = _mm256_mul_pd(t, rq);
                        t = _mm256_fmadd_pd(_mm256_fnmadd_pd(r, vq, t), rq, r);  // / (P - 1)
                        if constexpr (Root) t = _mm256_sqrt_pd(t);
                        _mm_store_ps(res + j, _mm256_cvtpd_ps(t));
                    }
                    for (int j = 0; j < kChunk; ++j) store.value(o - j, res[j]);
                    lo -= kChunk;
                    cur -= kChunk;
                    o -= kChunk;
                }
#endif
                if constexpr (Root) {
                    // Two rows at a time, so that one instruction takes both square roots.
                    for (; n >= 2; n -= 2) {
                        const float va = lo[0], xa = cur[0], vb = lo[-1], xb = cur[-1];
                        if ((va > kMissingLimit) | (xa > kMissingLimit) | (vb > kMissingLimit) |
                            (xb > kMissingLimit))
                            break;
                        lo -= 2;
                        double d = va;
                        s1 += d;
                        s2 += d * d;
                        const double qa = quotient(s1, s2);
                        d = xa;
                        s1 -= d;
                        s2 -= d * d;
                        d = vb;
                        s1 += d;
                        s2 += d * d;
                        const double qb = quotient(s1, s2);
                        d = xb;
                        s1 -= d;
                        s2 -= d * d;
                        alignas(16) double r[2];
                        _mm_store_pd(r, _mm_sqrt_pd(_mm_set_pd(qb, qa)));
                        store.value(o, static_cast<float>(r[0]));
                        store.value(o - 1, static_cast<float>(r[1]));
                        cur -= 2;
                        o -= 2;
                    }
                }
                for (; n > 0; --n) {
                    const float v = *lo, x = *cur;
                    if ((v > kMissingLimit) | (x > kMissingLimit)) break;
                    --lo;
                    const double dv = v, dx = x;
                    s1 += dv;
                    s2 += dv * dv;
                    store.value(o, result(s1, s2));
                    s1 -= dx;
                    s2 -= dx * dx;
                    --cur;
                    --o;
                }
                if (o == end) break;
            }
            if (count < p) extend<false>(first, lo, count, p, s1, s2);
            if (count == p) store.value(o, result(s1, s2));
            else *o = kMissing;
            const float x = *cur;
            if (isPresent(x)) {
                const double y = x;
                s1 -= y;
                s2 -= y * y;
                --count;
            }
            --cur;
            --o;
        }
        return kStatusDone;
    });
}

template <Stat K>
IndicatorStatus statistic(FloatColumn in, FloatColumn out, int p, float z)
{
    if constexpr (K == Stat::Deviation || K == Stat::Variance) return varianceRows<K == Stat::Deviation>(in, out, p);
    const FixedDivisor byP(p);
    const FixedDivisor byPm1(p - 1);
    constexpr bool scaled = K == Stat::Skew || K == Stat::Kurt;
    return withStore([&](auto store) {
        windowPass<scaled>(in, out, p, [&](float* row, const Window& w, float x) {
            if (!w.full) {
                *row = kMissing;
                return;
            }
            const double t = w.s2 - byP(w.s1 * w.s1);  // T = S2 - S1 x S1 / P
            if constexpr (K == Stat::Variance) {
                store.value(row, static_cast<float>(byPm1(t)));
            } else if constexpr (K == Stat::Deviation) {
                store.value(row, t > 0.0 ? static_cast<float>(std::sqrt(byPm1(t))) : 0.0f);
            } else if constexpr (K == Stat::MeanAbs) {
                const double m = byP(w.s1);
                double sum = 0.0;
                for (const float* q = w.lo; q <= w.hi; ++q)
                    if (isPresent(*q)) sum += std::fabs(double(*q) - m);
                store.value(row, static_cast<float>(byP(sum)));
            } else if constexpr (K == Stat::Skew || K == Stat::Kurt) {
                const double s = t > 0.0 ? std::sqrt(byPm1(t)) : 0.0;
                if (s == 0.0) {
                    *row = kMissing;
                    return;
                }
                const double m = byP(w.s1);
                double sum = 0.0;
                for (const float* q = w.lo; q <= w.hi; ++q) {
                    if (isPresent(*q)) {
                        const double d = (double(*q) * double(kMomentScale) - m) / s;
                        sum += K == Stat::Skew ? d * d * d : d * d * d * d;
                    }
                }
                store.value(row, static_cast<float>(K == Stat::Skew ? byP(sum) : byP(sum) - 3.0));
            } else if constexpr (K == Stat::Score) {
                const double s = t > 0.0 ? std::sqrt(byPm1(t)) : 0.0;
                if (isMissing(x) || s == 0.0) {
                    *row = kMissing;
                    return;
                }
                store.value(row, static_cast<float>((double(x) - byP(w.s1)) / s));
            } else {
                if (isMissing(x)) {
                    *row = kMissing;
                    return;
                }
                const double m = byP(w.s1);
                const double v = t > 0.0 ? m + double(z) * std::sqrt(byPm1(t)) : m;
                store.value(row, static_cast<float>(v));
            }
        });
        return kStatusDone;
    });
}
