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


// Regression on time over the ranks held in the output column (general path).
template <Out K>
IndicatorStatus onTime(FloatColumn out, FloatColumn ys, int p, int h)
{
    const Divisors div(p);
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
