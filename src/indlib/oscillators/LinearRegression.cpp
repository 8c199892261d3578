// Least-squares lines over a trailing window of P pairs: on time (the rank of each valid value)
// and of one series on another. One backward pass keeps the window sums of x, y, x², y² and xy
// (Double between rows; a window taking in more than one pair at a time accumulates in extended
// precision); a pair leaves the sums exactly as it entered them.

#include "indlib/frame/Frame.h"

#include <tqrind32/statistics.h>

#include <cmath>

using namespace corv::indlib;

namespace {

struct Sums
{
    double x = 0, y = 0, xx = 0, yy = 0, xy = 0;
};

// Derived quantities of a full window of p pairs.
struct Line
{
    const Sums& s;
    double p;

    double sxx() const { return s.xx - s.x * s.x / p; }
    double sxy() const { return s.xy - s.x * s.y / p; }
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
        const double inner = (pyy() - pxy() * pxy() / px) / ((p - 1.0) * p);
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
            if (count == p - 1) {
                while (lx >= xs.first && ly >= ys.first) {
                    const float x = *lx--, y = *ly--;
                    if (isPresent(x) && isPresent(y)) {
                        const double dx = x, dy = y;
                        s.x += dx;
                        s.y += dy;
                        s.xx += dx * dx;
                        if constexpr (NeedYY) s.yy += dy * dy;
                        s.xy += dx * dy;
                        ++count;
                        break;
                    }
                }
            } else {
                long double ax = s.x, ay = s.y, axx = s.xx, ayy = s.yy, axy = s.xy;
                while (count < p && lx >= xs.first && ly >= ys.first) {
                    const float x = *lx--, y = *ly--;
                    if (isPresent(x) && isPresent(y)) {
                        const long double dx = x, dy = y;
                        ax += dx;
                        ay += dy;
                        axx += dx * dx;
                        if constexpr (NeedYY) ayy += dy * dy;
                        axy += dx * dy;
                        ++count;
                    }
                }
                s.x = double(ax);
                s.y = double(ay);
                s.xx = double(axx);
                s.yy = double(ayy);
                s.xy = double(axy);
            }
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

enum class Out { Slope, R, R2, StdErr, PredChange, PredValue, XIntercept, YIntercept };

constexpr bool needsYY(Out k) { return k == Out::R || k == Out::R2 || k == Out::StdErr; }

template <Out K, bool OnTime, class Store>
void writeRow(const Store& store, float* row, const Sums& s, double p, float x, float y, int h)
{
    const Line l{s, p};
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
        const double a = (s.y - b * s.x) / p;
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
            const double a = (s.y - b * s.x) / p;
            if constexpr (K == Out::YIntercept) store.value(row, static_cast<float>(a));
            else store.value(row, b == 0.0 ? 0.0f : static_cast<float>(-a / b));
        }
    }
}

// Regression on time: operand 1 the series, 2 the period, 3 the horizon of the predictions.
template <Out K>
IndicatorStatus onTime()
{
    const FloatColumn out = output(), ys = operand(1);
    int p;
    if (out.empty() || ys.empty() || !readPeriod(2, p) || p < 3) return kStatusInvalid;
    int h = 0;
    if constexpr (K == Out::PredChange || K == Out::PredValue) {
        float hv;
        if (!readNumber(3, hv)) return kStatusInvalid;
        h = toPeriod(hv);
    }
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
            else writeRow<K, true>(store, row, s, double(p), x, y, h);
        });
        return kStatusDone;
    });
}

// Regression of y (operand 2) on x (operand 1) over the period (operand 3).
template <Out K>
IndicatorStatus onSeries()
{
    const FloatColumn out = output(), xs = operand(1), ys = operand(2);
    int p;
    if (out.empty() || xs.empty() || ys.empty() || !readPeriod(3, p) || p < 3) return kStatusInvalid;
    return withStore([&](auto store) {
        pairWindowPass<needsYY(K)>(xs, ys, out, p, [&](float* row, const Sums& s, bool full, float x, float y) {
            if (!full) *row = kMissing;
            else writeRow<K, false>(store, row, s, double(p), x, y, 0);
        });
        return kStatusDone;
    });
}

} // namespace

extern "C" {

TQRIND32_API std::int16_t linear_regression1_slope(void) { return onTime<Out::Slope>(); }
TQRIND32_API std::int16_t linear_regression1_r(void) { return onTime<Out::R>(); }
TQRIND32_API std::int16_t linear_regression1_r2(void) { return onTime<Out::R2>(); }
TQRIND32_API std::int16_t linear_regression1_standard_error(void) { return onTime<Out::StdErr>(); }
TQRIND32_API std::int16_t linear_regression1_predicted_change(void) { return onTime<Out::PredChange>(); }
TQRIND32_API std::int16_t linear_regression1_predicted_value(void) { return onTime<Out::PredValue>(); }
TQRIND32_API std::int16_t linear_regression2_r(void) { return onSeries<Out::R>(); }
TQRIND32_API std::int16_t linear_regression2_r2(void) { return onSeries<Out::R2>(); }
TQRIND32_API std::int16_t linear_regression2_slope(void) { return onSeries<Out::Slope>(); }
TQRIND32_API std::int16_t linear_regression2_standard_error(void) { return onSeries<Out::StdErr>(); }
TQRIND32_API std::int16_t linear_regression2_x_intercept(void) { return onSeries<Out::XIntercept>(); }
TQRIND32_API std::int16_t linear_regression2_y_intercept(void) { return onSeries<Out::YIntercept>(); }

} // extern "C"
