// Kernels of the linear regressions, included twice by LinearRegression.cpp (once per code path,
// see FixedDivisor.h); no include guard on purpose.

#include "indlib/oscillators/FixedDivisor.h"
#include "indlib/oscillators/WindowExtension.h"


// The window sums Σx, Σy, Σx², Σy², Σxy, in Double (Sums) or in extended precision (WideSums).
template <class T>
struct PairSums
{
    T x = 0, y = 0, xx = 0, yy = 0, xy = 0;
    PairSums() = default;
    template <class U>
    explicit PairSums(const PairSums<U>& o)
        : x(static_cast<T>(o.x)), y(static_cast<T>(o.y)), xx(static_cast<T>(o.xx)), yy(static_cast<T>(o.yy)),
          xy(static_cast<T>(o.xy))
    {
    }
};
using Sums = PairSums<double>;
using WideSums = PairSums<long double>;

// Adds the pair (x, y) to sums of either precision; Σy² only when NeedYY.
template <bool NeedYY, class S>
[[gnu::always_inline]] inline void addPair(S& s, decltype(s.x) dx, decltype(s.x) dy)
{
    s.x += dx;
    s.y += dy;
    s.xx += dx * dx;
    if constexpr (NeedYY) s.yy += dy * dy;
    s.xy += dx * dy;
}

// Divisors fixed over a pass: P and (P - 1) x P.
struct Divisors
{
    FixedDivisor byP;
    FixedDivisor byPPm1;
    explicit Divisors(int p) : byP(p), byPPm1(double(p - 1) * double(p)) {}
};

// Derived quantities of a full window of p pairs.
struct Line
{
    const Sums& s;
    double p;
    const Divisors& div;

    double sxx() const { return s.xx - div.byP(s.x * s.x); }
    double sxy() const { return s.xy - div.byP(s.x * s.y); }
    double pxx() const { return p * s.xx - s.x * s.x; }
    double pyy() const { return p * s.yy - s.y * s.y; }
    double pxy() const { return p * s.xy - s.x * s.y; }
    double r(bool& defined) const
    {
        const double d = pxx() * pyy();
        defined = d > 0.0;
        return defined ? pxy() / std::sqrt(d) : 0.0;
    }
    double standardError() const
    {
        const double px = pxx();
        if (px == 0.0) return 0.0;
        const double inner = div.byPPm1(pyy() - pxy() * pxy() / px);
        return inner > 0.0 ? std::sqrt(inner) : 0.0;  // a negative rounding residue gives 0
    }
};

// Backward window pass over the pairs (x, y), aligned with the output at their last rows.
// rule(outRow, sums, full, ownX, ownY) writes the row. NeedYY: whether the rule uses Σy².
template <bool NeedYY, class Rule>
void pairWindowPass(FloatColumn xs, FloatColumn ys, FloatColumn out, int p, Rule&& rule)
{
    const std::ptrdiff_t rows = commonRows(xs, ys, out);
    const float* lx = xs.first + xs.n - 1;  // next pair to read downward
    const float* ly = ys.first + ys.n - 1;
    const float* cx = lx;
    const float* cy = ly;
    float* o = out.first + out.n - 1;
    Sums s;
    int count = 0;
    for (std::ptrdiff_t i = 0; i < rows; ++i, --cx, --cy, --o) {
        if (count < p) {
            struct Pair
            {
                float x, y;
            };
            extendWindow<WideSums, Pair>(
                s, count, p,
                [&](Pair& e) {
                    if (lx < xs.first || ly < ys.first) return 0;
                    e = Pair{*lx--, *ly--};
                    return isPresent(e.x) && isPresent(e.y) ? 1 : -1;
                },
                [](auto& sums, const Pair& e) { addPair<NeedYY>(sums, e.x, e.y); });
        }
        const float x = *cx, y = *cy;
        rule(o, s, count == p, x, y);
        if (isPresent(x) && isPresent(y)) {
            const double dx = x, dy = y;
            s.x -= dx;
            s.y -= dy;
            s.xx -= dx * dx;
            if constexpr (NeedYY) s.yy -= dy * dy;
            s.xy -= dx * dy;
            --count;
        }
    }
}


template <Out K, bool OnTime, class Store>
void writeRow(const Store& store, float* row, const Sums& s, const Divisors& div, double p, float x, float y, int h)
{
    const Line l{s, p, div};
    if constexpr (K == Out::R || K == Out::R2) {
        bool defined;
        const double r = l.r(defined);
        store.value(row, static_cast<float>(K == Out::R ? r : r * r));
    } else if constexpr (K == Out::StdErr) {
        store.value(row, static_cast<float>(l.standardError()));
    } else if constexpr (OnTime) {
        const double sxx = l.sxx();
        if (K == Out::Slope) {
            const float sxxSingle = static_cast<float>(sxx);
            if (sxxSingle == 0.0f) {
                *row = kMissing;
                return;
            }
            store.value(row, static_cast<float>(l.sxy() / double(sxxSingle)));
            return;
        }
        if (sxx == 0.0 || isMissing(x) || isMissing(y)) {
            *row = kMissing;
            return;
        }
        const double bFull = l.sxy() / sxx;
        const double b = K == Out::PredChange ? double(static_cast<float>(bFull)) : bFull;
        const double a = div.byP(s.y - b * s.x);
        const double fitted = (double(x) + double(h)) * b + a;
        store.value(row, static_cast<float>(K == Out::PredChange ? fitted - double(y) : fitted));
    } else {
        const double sxx = l.sxx();
        if (sxx == 0.0) {
            *row = kMissing;
            return;
        }
        const double b = l.sxy() / sxx;
        if constexpr (K == Out::Slope) {
            store.value(row, static_cast<float>(b));
        } else {
            const double a = div.byP(s.y - b * s.x);
            if constexpr (K == Out::YIntercept) store.value(row, static_cast<float>(a));
            else store.value(row, b == 0.0 ? 0.0f : static_cast<float>(-a / b));
        }
    }
}


#if KERNEL_FUSED
// Slope on time, for the usual call (plain store, output and series of one length, ranks exact
// as Singles): the ranks are not written into the output first but counted down during the
// backward pass, which gives the same x values; chunks of rows without a missing value take their
// sums row by row and their quotients four rows at a time. Same operations, same results.
inline bool slopeOnTimeFast(FloatColumn out, FloatColumn ys, int p, const Divisors& div)
{
    const std::ptrdiff_t n = ys.n;
    if (out.n != n || frame().OutputCombineCode != 0) return false;
    std::ptrdiff_t valid = 0;
    for (std::ptrdiff_t i = 0; i < n; ++i) valid += isPresent(ys[i]);
    if (valid > (std::ptrdiff_t(1) << 24)) return false;

    const float* const y = ys.first;
    float* const o = out.first;
    std::ptrdiff_t lo = n - 1;  // next row to read downward
    double rankLo = double(valid), rankCur = double(valid);
    Sums s;
    int count = 0;
    const double pd = p;
    // While p x (highest rank)² stays below 2^52 every sum over the ranks is an exact integer, so
    // closed forms give the running sums' values bit for bit.
    const bool exactRanks = pd * double(valid) * double(valid) < 4503599627370496.0;
    const __m256d vpd = _mm256_set1_pd(pd);
    const __m256d vTri = _mm256_set1_pd(pd * (pd - 1.0) * 0.5);                      // Σ t
    const __m256d vPair = _mm256_set1_pd(pd * (pd - 1.0));                          // 2 Σ t
    const __m256d vSq = _mm256_set1_pd((pd - 1.0) * pd * (2.0 * pd - 1.0) / 6.0);   // Σ t²
    auto writeSlope = [&](std::ptrdiff_t i) {
        const float sxx = static_cast<float>(s.xx - div.byP(s.x * s.x));
        o[i] = sxx == 0.0f ? kMissing : static_cast<float>((s.xy - div.byP(s.x * s.y)) / double(sxx));
    };
    std::ptrdiff_t i = n - 1;
    while (i >= 0) {
        if (count == p - 1) {
            constexpr int kChunk = 32;
            while (i + 1 >= kChunk && lo + 1 >= kChunk) {
                // Any missing value among the rows entering (lo - 31 .. lo) or leaving (i - 31 .. i)?
                const __m256 limit = _mm256_set1_ps(kMissingLimit);
                __m256 gaps = _mm256_setzero_ps();
                for (int j = 0; j < kChunk; j += 8) {
                    gaps = _mm256_or_ps(gaps, _mm256_cmp_ps(_mm256_loadu_ps(y + lo - kChunk + 1 + j), limit, _CMP_GT_OQ));
                    gaps = _mm256_or_ps(gaps, _mm256_cmp_ps(_mm256_loadu_ps(y + i - kChunk + 1 + j), limit, _CMP_GT_OQ));
                }
                if (_mm256_movemask_ps(gaps) != 0) break;
                __builtin_prefetch(y + lo - 768, 0);
                __builtin_prefetch(o + i - 768, 1);
                alignas(32) double ax[kChunk], ay[kChunk], axx[kChunk], axy[kChunk];
                if (exactRanks) {
                    // The sums over the ranks are exact integers here: only the sums with y run.
                    for (int j = 0; j < kChunk; ++j) {
                        const double xi = rankLo - j, yi = y[lo - j];
                        s.y += yi;
                        s.xy += xi * yi;
                        ay[j] = s.y;
                        axy[j] = s.xy;
                        const double xo = rankCur - j, yo = y[i - j];
                        s.y -= yo;
                        s.xy -= xo * yo;
                    }
                    const __m256d step = _mm256_set_pd(3.0, 2.0, 1.0, 0.0);
                    for (int j = 0; j < kChunk; j += 4) {
                        const __m256d a = _mm256_sub_pd(_mm256_set1_pd(rankLo - j), step);  // oldest rank
                        _mm256_store_pd(ax + j, _mm256_add_pd(_mm256_mul_pd(vpd, a), vTri));
                        _mm256_store_pd(axx + j, _mm256_add_pd(_mm256_add_pd(_mm256_mul_pd(vpd, _mm256_mul_pd(a, a)),
                                                                             _mm256_mul_pd(a, vPair)),
                                                               vSq));
                    }
                } else {
                    for (int j = 0; j < kChunk; ++j) {
                        const double xi = rankLo - j, yi = y[lo - j];
                        s.x += xi;
                        s.y += yi;
                        s.xx += xi * xi;
                        s.xy += xi * yi;
                        ax[j] = s.x;
                        ay[j] = s.y;
                        axx[j] = s.xx;
                        axy[j] = s.xy;
                        const double xo = rankCur - j, yo = y[i - j];
                        s.x -= xo;
                        s.y -= yo;
                        s.xx -= xo * xo;
                        s.xy -= xo * yo;
                    }
                }
                const __m256d vp = _mm256_set1_pd(div.byP.d), rp = _mm256_set1_pd(div.byP.r);
                auto byP = [&](__m256d a) {
                    const __m256d q = _mm256_mul_pd(a, rp);
                    return _mm256_fmadd_pd(_mm256_fnmadd_pd(q, vp, a), rp, q);
                };
                alignas(16) float res[kChunk];
                alignas(16) float sxxs[kChunk];
                for (int j = 0; j < kChunk; j += 4) {
                    const __m256d sx = _mm256_load_pd(ax + j);
                    const __m128 sxx = _mm256_cvtpd_ps(_mm256_sub_pd(_mm256_load_pd(axx + j), byP(_mm256_mul_pd(sx, sx))));
                    const __m256d sxy = _mm256_sub_pd(_mm256_load_pd(axy + j), byP(_mm256_mul_pd(sx, _mm256_load_pd(ay + j))));
                    _mm_store_ps(sxxs + j, sxx);
                    _mm_store_ps(res + j, _mm256_cvtpd_ps(_mm256_div_pd(sxy, _mm256_cvtps_pd(sxx))));
                }
                for (int j = 0; j < kChunk; ++j) o[i - j] = sxxs[j] == 0.0f ? kMissing : res[j];
                lo -= kChunk;
                i -= kChunk;
                rankLo -= kChunk;
                rankCur -= kChunk;
                if (exactRanks) {
                    // The p - 1 ranks left in the window: rankLo + 1 .. rankCur.
                    const double a = rankLo + 1.0, m = p - 1;
                    s.x = m * a + m * (m - 1.0) * 0.5;
                    s.xx = m * (a * a) + a * (m * (m - 1.0)) + (m - 1.0) * m * (2.0 * m - 1.0) / 6.0;
                }
            }
            if (i < 0) break;
        }
        // One row by the general rule.
        if (count < p) {
            // The ranks count down with the valid values taken in.
            extendWindow<WideSums, float>(
                s, count, p,
                [&](float& v) {
                    if (lo < 0) return 0;
                    v = y[lo--];
                    return isPresent(v) ? 1 : -1;
                },
                [&](auto& sums, float v) { addPair<false>(sums, rankLo--, v); });
        }
        const float yo = y[i];
        if (count == p) writeSlope(i);
        else o[i] = kMissing;
        if (isPresent(yo)) {
            const double xo = rankCur--, dy = yo;
            s.x -= xo;
            s.y -= dy;
            s.xx -= xo * xo;
            s.xy -= xo * dy;
            --count;
        }
        --i;
    }
    return true;
}
#endif

// Regression on time over the ranks held in the output column (general path).
template <Out K>
IndicatorStatus onTime(FloatColumn out, FloatColumn ys, int p, int h)
{
    const Divisors div(p);
#if KERNEL_FUSED
    if constexpr (K == Out::Slope)
        if (slopeOnTimeFast(out, ys, p, div)) return kStatusDone;
#endif
    return withStore([&](auto store) {
        // Step 1: the ranks of the valid values, held in the output column.
        const std::ptrdiff_t n = commonRows(out, ys);
        float rank = 0.0f;
        for (std::ptrdiff_t i = 0; i < n; ++i) {
            if (isMissing(ys[i])) {
                out[i] = kMissing;
            } else {
                rank += 1.0f;
                store.value(&out[i], rank);
            }
        }
        // Step 2: the window pass with the ranks as x.
        pairWindowPass<needsYY(K)>(out, ys, out, p, [&](float* row, const Sums& s, bool full, float x, float y) {
            if (!full) *row = kMissing;
            else writeRow<K, true>(store, row, s, div, double(p), x, y, h);
        });
        return kStatusDone;
    });
}

// Regression of y on x.
template <Out K>
IndicatorStatus onSeries(FloatColumn out, FloatColumn xs, FloatColumn ys, int p)
{
    const Divisors div(p);
    return withStore([&](auto store) {
        pairWindowPass<needsYY(K)>(xs, ys, out, p, [&](float* row, const Sums& s, bool full, float x, float y) {
            if (!full) *row = kMissing;
            else writeRow<K, false>(store, row, s, div, double(p), x, y, 0);
        });
        return kStatusDone;
    });
}
