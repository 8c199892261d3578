// Moving-average variants (lagged, differences, ratios, envelopes, same-lag forms and averages of
// them) for the five average families, lag ratio and divergences, the smoothed-variant rule for
// raw indicators, and the Bollinger bands.
//
// Every variant is a composite: it chains the family's average, `lag`, and the per-row operators,
// rewriting the slot map before each step and merging a second result into the first with a
// combining pass of the output store.

#include "indlib/averages/AverageVariants.h"

#include "indlib/averages/Arithmetic.h"
#include "indlib/averages/MovingAverages.h"
#include "indlib/averages/WindowSums.h"
#include "indlib/frame/Frame.h"
#include "indlib/frame/Windows.h"

#include <cmath>
#include <type_traits>

#include <emmintrin.h>

namespace corv::indlib {

namespace {

struct Family
{
    IndicatorStatus (*avg)();  // reads series (1), [volume (2)], parameter
    bool volume;               // the volume-weighted family: operand 2 is the volume column
    bool adaptive;             // cannot read its own output: averages-of run via the scratch column
};

constexpr Family kSimple{simpleMovavg, false, false};
constexpr Family kExponential{exponentialMovavg, false, false};
constexpr Family kLinwgt{linwgtMovavg, false, false};
constexpr Family kVolwgt{volwgtMovavg, true, false};
constexpr Family kAdaptive{adaptiveMovavg, false, true};

#define TQR_TRY(expr)                                                                              \
    do {                                                                                           \
        const IndicatorStatus tqr_status_ = (expr);                                                \
        if (tqr_status_ != kStatusDone) return tqr_status_;                                        \
    } while (0)

// Steps of one family inside one composite call.
class Variant
{
public:
    explicit Variant(const Family& f) : f_(f) {}

    int base() const { return f_.volume ? 3 : 2; }  // operand of the first parameter
    int param(int i) const { return ops_.op(base() + i); }
    int out() const { return ops_.op(0); }
    int series() const { return ops_.op(1); }
    int scratch() const { return ops_.scratch(); }
    bool hasScratch() const { return !slotColumn(scratch()).empty(); }

    // target := M(series, p), merged under `code` (0: plain store).
    IndicatorStatus average(int target, int seriesSlot, int p, std::int16_t code = 0) const
    {
        if (f_.volume)
            ops_.set({target, seriesSlot, ops_.op(2), p});
        else
            ops_.set({target, seriesSlot, p});
        return code == 0 ? f_.avg() : combining(code, f_.avg);
    }
    // target := outer average of itself (volume-weighted family: the simple average).
    IndicatorStatus outerAverage(int target, int seriesSlot, int p) const
    {
        ops_.set({target, seriesSlot, p});
        return f_.volume ? simpleMovavg() : f_.avg();
    }
    // target := lag(target, L), positional, in place.
    IndicatorStatus lagInPlace(int target, int l) const
    {
        ops_.set({target, target, l});
        return lagColumn();
    }

    const Family& family() const { return f_; }
    const CompositeOperands& ops() const { return ops_; }

private:
    const Family& f_;
    CompositeOperands ops_;
};

// ---- the fifteen shapes -------------------------------------------------------------------------

IndicatorStatus lagged(const Family& f)
{
    Variant v(f);
    TQR_TRY(v.average(v.out(), v.series(), v.param(1)));
    return v.lagInPlace(v.out(), v.param(0));
}

IndicatorStatus difference(const Family& f, std::int16_t code)
{
    IndicatorStatus fused;
    if (&f == &kExponential && code == 2 && exponentialDifference(fused)) return fused;
    Variant v(f);
    TQR_TRY(v.average(v.out(), v.series(), v.param(0)));
    return v.average(v.out(), v.series(), v.param(1), code);
}

// M(s, A) op lag(M(s, B), L) with operands A, L, B; code 3 (difference) or 9 (ratio).
IndicatorStatus lagDifference(const Family& f, std::int16_t code)
{
    Variant v(f);
    TQR_TRY(v.average(v.out(), v.series(), v.param(2)));
    TQR_TRY(v.lagInPlace(v.out(), v.param(1)));
    return v.average(v.out(), v.series(), v.param(0), code);
}

// Inner result of the averages-of shapes into `target`.
IndicatorStatus innerDifference(const Variant& v, int target, int b, int c, std::int16_t code)
{
    TQR_TRY(v.average(target, v.series(), b));
    return v.average(target, v.series(), c, code);
}
IndicatorStatus innerSameLag(const Variant& v, int target, int p, int l, std::int16_t code)
{
    TQR_TRY(v.average(target, v.series(), p));
    TQR_TRY(v.lagInPlace(target, l));
    return v.average(target, v.series(), p, code);
}

// Outer average with parameter a over an inner result. The adaptive family builds the inner
// result in the scratch column; the others in the output itself.
template <class Inner>
IndicatorStatus averageOf(const Family& f, int aIndex, Inner inner)
{
    Variant v(f);
    if (f.adaptive) {
        if (!v.hasScratch()) return kStatusNoMemory;
        TQR_TRY(inner(v, v.scratch()));
        return v.outerAverage(v.out(), v.scratch(), v.param(aIndex));
    }
    TQR_TRY(inner(v, v.out()));
    return v.outerAverage(v.out(), v.out(), v.param(aIndex));
}

IndicatorStatus averageOfDifference(const Family& f, std::int16_t code)
{
    return averageOf(f, 0, [code](const Variant& v, int target) {
        return innerDifference(v, target, v.param(1), v.param(2), code);
    });
}

IndicatorStatus averageOfSameLag(const Family& f, std::int16_t code)
{
    return averageOf(f, 0, [code](const Variant& v, int target) {
        return innerSameLag(v, target, v.param(1), v.param(2), code);
    });
}

IndicatorStatus sameLag(const Family& f, std::int16_t code)
{
    Variant v(f);
    return innerSameLag(v, v.out(), v.param(0), v.param(1), code);
}

// Envelope: M(s, P) merged with M(s, P) x k under code 1 (high) or 2 (low).
IndicatorStatus envelope(const Family& f, std::int16_t code)
{
    Variant v(f);
    TQR_TRY(v.average(v.out(), v.series(), v.param(0)));
    v.ops().set({v.out(), v.out(), v.param(1)});
    return combining(code, multiply2Op);
}

IndicatorStatus valueDifference(const Family& f)
{
    Variant v(f);
    TQR_TRY(v.average(v.out(), v.series(), v.param(0)));
    v.ops().set({v.out(), v.series(), v.out()});
    return subtractOp();
}

IndicatorStatus rawRatio(const Family& f)
{
    Variant v(f);
    TQR_TRY(v.average(v.out(), v.series(), v.param(0)));
    v.ops().set({v.out(), v.series(), v.out()});
    return divideOp();
}

// ---- Bollinger bands ----------------------------------------------------------------------------

enum class Band
{
    Low,
    High,
    PercentB,
    Width
};

// Band value of one row from the window's sums: m = S / N, V = Q - S x S / N,
// sd = sqrt(V / (N - 1)) when V > 0, else 0 (sample deviation).
//
// S x S / N, where the variance term cancels, is divided exactly; the mean and the variance are
// scaled by the reciprocals of N and N - 1, which differ from the divisions by at most one unit in
// the last place of a double, far below the precision of the 32-bit result. Two rows are computed
// at once with packed double arithmetic.
template <Band kBand>
struct Bands
{
    double k, dn, rn, rn1;

    template <class Store>
    void one(Store store, const WindowRow& r) const
    {
        if (!r.full) {
            *r.row = kMissing;
            return;
        }
        const double m = r.sum * rn;
        const double var = r.squares - r.sum * r.sum / dn;
        const double sd = var > 0.0 ? std::sqrt(var * rn1) : 0.0;
        if constexpr (kBand == Band::Low) {
            store.value(r.row, static_cast<float>(m - k * sd));
        } else if constexpr (kBand == Band::High) {
            store.value(r.row, static_cast<float>(m + k * sd));
        } else if constexpr (kBand == Band::PercentB) {
            if (isMissing(r.input))
                *r.row = kMissing;
            else if (sd == 0.0 || k == 0.0)
                store.value(r.row, 50.0f);
            else
                store.value(r.row, static_cast<float>((r.input - m + k * sd) * 100.0 / (2.0 * k * sd)));
        } else {
            if (r.sum == 0.0)
                *r.row = kMissing;
            else if (!(var > 0.0))
                store.value(r.row, 0.0f);
            else
                store.value(r.row, static_cast<float>(2.0 * k * sd * 100.0 / m));
        }
    }

    template <class Store>
    void pair(Store store, const WindowRow& r0, const WindowRow& r1) const
    {
        if constexpr ((kBand == Band::Low || kBand == Band::High) && std::is_same_v<Store, PlainStore>) {
            const __m128d sv = _mm_set_pd(r1.sum, r0.sum);
            const __m128d qv = _mm_set_pd(r1.squares, r0.squares);
            const __m128d m = _mm_mul_pd(sv, _mm_set1_pd(rn));
            const __m128d var = _mm_sub_pd(qv, _mm_div_pd(_mm_mul_pd(sv, sv), _mm_set1_pd(dn)));
            // V <= 0 gives sd = sqrt(0) = 0.
            const __m128d pos = _mm_and_pd(_mm_cmpgt_pd(var, _mm_setzero_pd()), var);
            const __m128d sd = _mm_sqrt_pd(_mm_mul_pd(pos, _mm_set1_pd(rn1)));
            const __m128d ksd = _mm_mul_pd(_mm_set1_pd(k), sd);
            const __m128 f = _mm_cvtpd_ps(kBand == Band::Low ? _mm_sub_pd(m, ksd) : _mm_add_pd(m, ksd));
            // Both windows are full and the second row lies just below the first: one 8-byte
            // store of the two results, the lower row first.
            _mm_storel_pi(reinterpret_cast<__m64*>(r1.row), _mm_shuffle_ps(f, f, 0x01));
        } else {
            one(store, r0);
            one(store, r1);
        }
    }
};

template <Band kBand>
IndicatorStatus bollinger()
{
    const FloatColumn out = output();
    const FloatColumn in = operand(1);
    int n;
    float kf;
    if (out.empty() || in.empty() || !readPeriod(2, n) || n < 2) return kStatusInvalid;
    if (!readNumber(3, kf) || isMissing(kf)) return kStatusInvalid;
    const Bands<kBand> bands{double(kf), double(n), 1.0 / double(n), 1.0 / double(n - 1)};
    return withStore([&](auto store) {
        windowSumPairs<true>(
            in, out, n, [&](const WindowRow& r0, const WindowRow& r1) { bands.pair(store, r0, r1); },
            [&](const WindowRow& r) { bands.one(store, r); });
        return kStatusDone;
    });
}

} // namespace

// ---- lag ratio and divergences -----------------------------------------------------------------

IndicatorStatus lagRatio()
{
    const FloatColumn out = output();
    const FloatColumn x = operand(1);
    int l;
    if (out.empty() || x.empty() || !readPeriod(2, l)) return kStatusInvalid;
    const std::ptrdiff_t rows = commonRows(out, x);
    return withStore([&](auto store) {
        int count = 0;
        float reference = kMissing;
        std::ptrdiff_t lo = x.n - 1;  // next row to read downward; row 0 is never read
        for (std::ptrdiff_t i = 0; i < rows; ++i) {
            while (count < l && lo > 0) {
                reference = x[lo--];
                if (isPresent(reference)) ++count;
            }
            const float cur = x[x.n - 1 - i];
            float* row = out.first + (out.n - 1 - i);
            if (count == l && reference != 0.0f && isPresent(cur))
                store.value(row, static_cast<float>(double(cur) / reference));
            else
                *row = kMissing;
            if (isPresent(cur) && count > 0) --count;
        }
        return kStatusDone;
    });
}

IndicatorStatus simpleMovavgDifference() { return difference(kSimple, 2); }
IndicatorStatus exponentialMovavgDifference() { return difference(kExponential, 2); }
IndicatorStatus volwgtMovavgDifference() { return difference(kVolwgt, 2); }

// ---- smoothed variants of raw computations ------------------------------------------------------

IndicatorStatus smoothedVariant(IndicatorStatus (*raw)(), int n, Smoothing kind)
{
    CompositeOperands ops;
    const int out = ops.op(0);
    auto arg = [&](int i) { return ops.op(n + i); };
    switch (kind) {
    case Smoothing::Cumulative:
        TQR_TRY(raw());
        ops.set({out, out});
        return cumulativeTotal();
    case Smoothing::Sum:
        TQR_TRY(raw());
        ops.set({out, out, arg(1)});
        return movingSum();
    case Smoothing::ExpMovavg:
        TQR_TRY(raw());
        ops.set({out, out, arg(1)});
        return exponentialMovavg();
    case Smoothing::SimpleMovavg:
        TQR_TRY(raw());
        ops.set({out, out, arg(1)});
        return simpleMovavg();
    case Smoothing::VolwgtMovavg:
        TQR_TRY(raw());
        ops.set({out, out, arg(1), arg(2)});
        return volwgtMovavg();
    case Smoothing::ExpMovavgDiff:
    case Smoothing::SimpleMovavgDiff:
    case Smoothing::VolwgtMovavgDiff: {
        // Both passes of the difference read R: it is kept in the scratch column.
        const int scratch = ops.scratch();
        if (slotColumn(scratch).empty()) return kStatusNoMemory;
        setMapEntry(0, scratch);
        TQR_TRY(raw());
        if (kind == Smoothing::VolwgtMovavgDiff) {
            ops.set({out, scratch, arg(1), arg(2), arg(3)});
            return volwgtMovavgDifference();
        }
        ops.set({out, scratch, arg(1), arg(2)});
        return kind == Smoothing::ExpMovavgDiff ? exponentialMovavgDifference() : simpleMovavgDifference();
    }
    }
    return kStatusInvalid;
}

} // namespace corv::indlib

using namespace corv::indlib;

#define TQR_FAMILY_EXPORTS(fam, abbr, inner, F)                                                    \
    TQRIND32_API std::int16_t fam##_movavg_lagged(void) { return lagged(F); }                      \
    TQRIND32_API std::int16_t fam##_movavg_difference(void) { return difference(F, 2); }           \
    TQRIND32_API std::int16_t fam##_movavg_lag_difference(void) { return lagDifference(F, 3); }    \
    TQRIND32_API std::int16_t fam##_movavg_of_##inner##_difference(void)                           \
    {                                                                                              \
        return averageOfDifference(F, 2);                                                          \
    }                                                                                              \
    TQRIND32_API std::int16_t fam##_movavg_ratio(void) { return difference(F, 7); }                \
    TQRIND32_API std::int16_t fam##_movavg_lag_ratio(void) { return lagDifference(F, 9); }         \
    TQRIND32_API std::int16_t fam##_movavg_of_##inner##_ratio(void) { return averageOfDifference(F, 7); } \
    TQRIND32_API std::int16_t fam##_movavg_envelope_high(void) { return envelope(F, 1); }          \
    TQRIND32_API std::int16_t fam##_movavg_envelope_low(void) { return envelope(F, 2); }           \
    TQRIND32_API std::int16_t abbr##_value_diff(void) { return valueDifference(F); }               \
    TQRIND32_API std::int16_t abbr##_same_lag_diff(void) { return sameLag(F, 3); }                 \
    TQRIND32_API std::int16_t abbr##_of_same_lag_diff(void) { return averageOfSameLag(F, 3); }     \
    TQRIND32_API std::int16_t abbr##_same_lag_ratio(void) { return sameLag(F, 9); }                \
    TQRIND32_API std::int16_t abbr##_of_same_lag_ratio(void) { return averageOfSameLag(F, 9); }    \
    TQRIND32_API std::int16_t abbr##_raw_ratio(void) { return rawRatio(F); }

extern "C" {

TQR_FAMILY_EXPORTS(simple, simple_movavg, simple, kSimple)
TQR_FAMILY_EXPORTS(exponential, exp_movavg, exp, kExponential)
TQR_FAMILY_EXPORTS(linwgt, linwgt_movavg, linwgt, kLinwgt)
TQR_FAMILY_EXPORTS(volwgt, volwgt_movavg, simple, kVolwgt)
TQR_FAMILY_EXPORTS(adaptive, adaptive_movavg, adaptive, kAdaptive)

TQRIND32_API std::int16_t lag_ratio(void) { return lagRatio(); }

TQRIND32_API std::int16_t divergence(void)
{
    CompositeOperands ops;
    ops.set({ops.op(0), ops.op(1), ops.op(2)});
    TQR_TRY(lagRatio());
    ops.set({ops.op(0), ops.op(3), ops.op(4)});
    return combining(2, lagRatio);
}

TQRIND32_API std::int16_t divergence2(void)
{
    CompositeOperands ops;
    ops.set({ops.op(0), ops.op(1), ops.op(3)});
    TQR_TRY(lagRatio());
    ops.set({ops.op(0), ops.op(2), ops.op(3)});
    return combining(2, lagRatio);
}

TQRIND32_API std::int16_t old_divergence(void)
{
    CompositeOperands ops;
    const int out = ops.op(0);
    const int scratch = ops.scratch();
    if (slotColumn(scratch).empty()) return kStatusNoMemory;
    ops.set({out, ops.op(1), ops.op(2)});
    TQR_TRY(lagColumn());
    ops.set({out, ops.op(1), out});
    TQR_TRY(divideOp());
    ops.set({scratch, ops.op(3), ops.op(4)});
    TQR_TRY(lagColumn());
    ops.set({out, ops.op(3), scratch});
    return combining(2, divideOp);
}

TQRIND32_API std::int16_t spread_percent_difference(void)
{
    return forwardPerRow<2>([](auto store, float* row, const float* v) {
        if (v[0] == 0.0f || v[1] == 0.0f)
            *row = kMissing;
        else
            store.value(row, static_cast<float>((static_cast<long double>(v[0]) - v[1]) * 100.0L / v[1]));
    });
}

TQRIND32_API std::int16_t bollinger_band_low(void) { return bollinger<Band::Low>(); }
TQRIND32_API std::int16_t bollinger_band_high(void) { return bollinger<Band::High>(); }
TQRIND32_API std::int16_t bollinger_band_percent_b(void) { return bollinger<Band::PercentB>(); }
TQRIND32_API std::int16_t bollinger_band_width(void) { return bollinger<Band::Width>(); }

} // extern "C"
