// Moving averages, windowed and running sums and products, lag and lead.
//
// Window computations run backward (last row to first) over the N most recent present values at
// or before each row; running computations run forward. Sums are kept in double precision.

#include "indlib/averages/MovingAverages.h"

#include "indlib/averages/LinearWeights.h"

#include "indlib/frame/Frame.h"
#include "indlib/frame/Windows.h"

#include <cmath>

namespace corv::indlib {

namespace {

// Window sum of the N most recent present values, stored as sum / N or as the sum. One pass from
// the last row to the first keeping the sum in double; a row without missing values in its block
// applies the value entering at the lower edge and the current value leaving as one difference.
template <bool kAverage, class Store>
struct WindowSumKernel
{
    Store store;
    double divisor;  // N as a 32-bit float
    std::ptrdiff_t n;
    double s = 0.0;

    float result() const { return kAverage ? static_cast<float>(s / divisor) : static_cast<float>(s); }
    void enter(float v) { s += v; }
    void leave(float cur) { s -= cur; }
    void row(float* out, bool full, float)
    {
        if (full)
            store.value(out, result());
        else
            *out = kMissing;
    }
    void block(const float* cur, float* out, std::ptrdiff_t len)
    {
        const float* enter = cur - n;
        for (std::ptrdiff_t j = 0; j < len; ++j) {
            const float c = cur[-j];
            store.value(out - j, result());
            s += double(enter[-j]) - double(c);
        }
    }
};

template <bool kAverage, class Store>
void validWindowSum(FloatColumn in, FloatColumn out, int n, Store store)
{
    WindowSumKernel<kAverage, Store> k{store, static_cast<double>(static_cast<float>(n)), n};
    backwardWindowBlocks(in, out, n, k);
}

template <bool kAverage>
IndicatorStatus windowSumExport()
{
    const FloatColumn out = output();
    const FloatColumn in = operand(1);
    int n;
    if (out.empty() || in.empty() || !readPeriod(2, n)) return kStatusInvalid;
    return withStore([&](auto store) {
        validWindowSum<kAverage>(in, out, n, store);
        return kStatusDone;
    });
}

// Forward running total from `start`; missing rows stay missing and leave the total.
IndicatorStatus runningSum(double start)
{
    const FloatColumn out = output();
    const FloatColumn in = operand(1);
    if (out.empty() || in.empty()) return kStatusInvalid;
    const std::ptrdiff_t rows = commonRows(in, out);
    return withStore([&](auto store) {
        double s = start;
        for (std::ptrdiff_t i = 0; i < rows; ++i) {
            const float x = in[i];
            if (isMissing(x)) {
                out[i] = kMissing;
            } else {
                s += x;
                store.value(&out[i], static_cast<float>(s));
            }
        }
        return kStatusDone;
    });
}

// The exponential average over consecutive runs of rows of one column, resumable from run to run
// (see exponentialDifference).
struct ExponentialRun
{
    explicit ExponentialRun(double fraction)
        : a(fraction), b(1.0 - fraction), c2(b * a), c3(b * b * a), c4(b * b * b * a), b4(b * b * b * b)
    {
    }

    double a, b, c2, c3, c4, b4;
    double e = 0.0;
    bool started = false;

    // Rows 0 .. rows-1 of in into out.
    template <class Store>
    void run(const float* in, float* out, std::ptrdiff_t rows, Store store)
    {
        std::ptrdiff_t i = 0;
        if (!started) {
            // Rows before the first present value are missing.
            for (; i < rows && isMissing(in[i]); ++i) out[i] = kMissing;
            if (i == rows) return;
            e = in[i];
            store.value(&out[i], in[i]);
            started = true;
            ++i;
        }
        while (i < rows) {
            if ((i & 31) < 4) {
                __builtin_prefetch(in + i + 512);
                __builtin_prefetch(out + i + 512, 1);
            }
            const float x1 = in[i];
            if (i + 3 < rows && allPresent4(in + i)) {
                double r[4];
                four(in + i, r);
                for (int k = 0; k < 4; ++k) store.value(&out[i + k], static_cast<float>(r[k]));
                i += 4;
                continue;
            }
            if (isMissing(x1)) {
                out[i] = kMissing;
            } else {
                one(x1);
                store.value(&out[i], static_cast<float>(e));
            }
            ++i;
        }
    }

    static bool allPresent4(const float* x)
    {
        return isPresent(x[0]) && isPresent(x[1]) && isPresent(x[2]) && isPresent(x[3]);
    }
    // Four present rows: rows 1 to 3 follow the recurrence itself from E; row 4 is
    // E4 = b^4 E + (b^3 a x1 + b^2 a x2 + b a x3 + a x4), the recurrence applied four times with
    // its products regrouped, so that the dependency chain from one step to the next is one
    // multiplication and one addition.
    [[gnu::always_inline]] void four(const float* x, double* r)
    {
        r[0] = b * e + a * x[0];
        r[1] = b * r[0] + a * x[1];
        r[2] = b * r[1] + a * x[2];
        e = b4 * e + (((c4 * x[0] + c3 * x[1]) + c2 * x[2]) + a * x[3]);
        r[3] = e;
    }
    [[gnu::always_inline]] void one(float x) { e = b * e + a * x; }
};

// Both averages of a series that is not the output, in one loop (their dependency chains
// overlap), each row receiving the first minus the second as the two passes would store it.
void exponentialDifferenceRun(ExponentialRun& ra, ExponentialRun& rb, const float* in, float* out,
                              std::ptrdiff_t rows)
{
    auto put = [](float* row, double ea, double eb) {
        const float first = static_cast<float>(ea);
        *row = isMissing(first) ? kMissing : static_cast<float>(double(first) - double(static_cast<float>(eb)));
    };
    std::ptrdiff_t i = 0;
    for (; i < rows && isMissing(in[i]); ++i) out[i] = kMissing;
    if (i == rows) return;
    ra.e = rb.e = in[i];
    put(&out[i], ra.e, rb.e);
    for (++i; i < rows;) {
        if ((i & 31) < 4) {
            __builtin_prefetch(in + i + 512);
            __builtin_prefetch(out + i + 512, 1);
        }
        if (i + 3 < rows && ExponentialRun::allPresent4(in + i)) {
            double r[4], q[4];
            ra.four(in + i, r);
            rb.four(in + i, q);
            for (int k = 0; k < 4; ++k) put(&out[i + k], r[k], q[k]);
            i += 4;
            continue;
        }
        const float x = in[i];
        if (isMissing(x)) {
            out[i] = kMissing;
        } else {
            ra.one(x);
            rb.one(x);
            put(&out[i], ra.e, rb.e);
        }
        ++i;
    }
}

bool readFraction(int k, float& af)
{
    return readNumber(k, af) && !isMissing(af) && af > 0.0f && af <= 1.0f;
}

} // namespace

IndicatorStatus exponentialMovavg()
{
    const FloatColumn out = output();
    const FloatColumn in = operand(1);
    float af;
    if (out.empty() || in.empty() || !readFraction(2, af)) return kStatusInvalid;
    const std::ptrdiff_t rows = commonRows(in, out);
    return withStore([&](auto store) {
        ExponentialRun(af).run(in.first, out.first, rows, store);
        return kStatusDone;
    });
}

bool exponentialDifference(IndicatorStatus& status)
{
    const FloatColumn out = output();
    const FloatColumn in = operand(1);
    float fa, fb;
    if (out.empty() || in.empty() || !readFraction(2, fa) || !readFraction(3, fb)) return false;
    if (frame().OutputCombineCode != 0) return false;
    const bool same = out.first == in.first && out.n == in.n;
    if (!same && out.first < in.first + in.n && in.first < out.first + out.n) return false;
    const std::ptrdiff_t rows = commonRows(in, out);
    ExponentialRun ra(fa), rb(fb);
    if (!same) {
        exponentialDifferenceRun(ra, rb, in.first, out.first, rows);
        status = kStatusDone;
        return true;
    }
    // In place, the second average reads the first one's rows, as the two passes would: block by
    // block, the first average, the second one of it, then the subtraction.
    float second[kWindowBlock];
    for (std::ptrdiff_t i = 0; i < rows; i += kWindowBlock) {
        const std::ptrdiff_t len = std::min(kWindowBlock, rows - i);
        float* o = out.first + i;
        ra.run(o, o, len, PlainStore{});
        rb.run(o, second, len, PlainStore{});
        // The second pass's rule: a row whose series value (here the first average) is missing
        // is missing; otherwise first - second.
        for (std::ptrdiff_t j = 0; j < len; ++j) {
            const float first = o[j];
            const float diff = static_cast<float>(double(first) - double(second[j]));
            o[j] = isMissing(first) ? kMissing : diff;
        }
    }
    status = kStatusDone;
    return true;
}

namespace {

// Efficiency ratio and Kaufman's adaptive average share one forward loop. The window runs from
// row s (present) to row t; C is the sum of the absolute changes inside it.
//
// Changes are taken between neighbouring present rows: a missing row is stepped over, so its
// neighbours are compared with each other. (Taken literally, a change to or from a missing row
// is about 3.4E38; it would swamp C and, once removed again, leave only rounding noise, driving
// the ratio outside [0, 1] and the average to infinity.) Without missing rows this is exactly the
// change between neighbouring rows.
template <bool kAdaptive>
IndicatorStatus efficiencyLoop()
{
    const FloatColumn out = output();
    const FloatColumn x = operand(1);
    int n;
    if (out.empty() || x.empty() || !readPeriod(2, n)) return kStatusInvalid;
    const std::ptrdiff_t rows = commonRows(x, out);
    return withStore([&](auto store) {
        std::ptrdiff_t s = 0;
        std::ptrdiff_t last = -1;  // last present row before t
        double c = 0.0;
        double avg = 0.0;
        const double slow = 2.0 / (30.0 + 1.0);
        const double fast = 2.0 / (2.0 + 1.0);
        for (std::ptrdiff_t t = 0; t < rows; ++t) {
            while (s < rows && isMissing(x[s])) ++s;
            const float xt = x[t];
            if (isMissing(xt)) {
                out[t] = kMissing;
                continue;
            }
            const double step = (t != s && last >= s) ? std::fabs(double(xt) - double(x[last])) : 0.0;
            last = t;
            if (t - s < n) {
                c += step;
                out[t] = kMissing;
                avg = xt;
                continue;
            }
            const double c1 = c + step;
            const double er = c1 == 0.0 ? 0.0 : std::fabs(double(xt) - double(x[s])) / c1;
            if constexpr (kAdaptive) {
                const double sc = slow + er * (fast - slow);
                avg = avg + sc * sc * (double(xt) - avg);
                store.value(&out[t], static_cast<float>(avg));
            } else {
                store.value(&out[t], static_cast<float>(er));
            }
            // The window start moves to the next present row; the change to it leaves C.
            std::ptrdiff_t next = s + 1;
            while (isMissing(x[next])) ++next;  // stops at t at the latest
            c = c1 - std::fabs(double(x[next]) - double(x[s]));
            s = next;
        }
        return kStatusDone;
    });
}

} // namespace

IndicatorStatus adaptiveMovavg() { return efficiencyLoop<true>(); }

IndicatorStatus linwgtMovavg()
{
    const FloatColumn out = output();
    const FloatColumn in = operand(1);
    int n;
    if (out.empty() || in.empty() || !readPeriod(2, n)) return kStatusInvalid;
    const double d = static_cast<float>(double(n) * (n + 1) * 0.5);
    return withStore([&](auto store) {
        LinearWeightKernel k{store, n, 0.0, d};
        backwardWindowBlocks(in, out, n, k);
        return kStatusDone;
    });
}

IndicatorStatus volwgtMovavg()
{
    const FloatColumn out = output();
    const FloatColumn price = operand(1);
    const FloatColumn vol = operand(2);
    int n;
    if (out.empty() || price.empty() || vol.empty() || !readPeriod(3, n)) return kStatusInvalid;
    const std::ptrdiff_t rows = commonRows(out, price, vol);
    const std::ptrdiff_t depth = std::min(price.n, vol.n);  // rows the window may read, from the end
    auto at = [](FloatColumn c, std::ptrdiff_t fromEnd) { return c.first[c.n - 1 - fromEnd]; };
    auto scaled = [](float v) { return static_cast<float>(double(v) * 0.0001); };
    return withStore([&](auto store) {
        double sv = 0.0, spv = 0.0;
        int count = 0;
        std::ptrdiff_t lo = 0;  // next row (counted from the end) to read downward
        for (std::ptrdiff_t i = 0; i < rows; ++i) {
            while (count < n && lo < depth) {
                const float p = at(price, lo);
                const float v = at(vol, lo);
                ++lo;
                if (isPresent(p) && isPresent(v)) {
                    const double w = scaled(v);
                    sv += w;
                    spv += w * p;
                    ++count;
                }
            }
            const float p = at(price, i);
            const float v = at(vol, i);
            float* row = out.first + (out.n - 1 - i);
            if (count == n && sv != 0.0)
                store.value(row, static_cast<float>(spv / sv));
            else
                *row = kMissing;
            if (isPresent(p) && isPresent(v)) {
                const double w = scaled(v);
                sv -= w;
                spv -= w * p;
                --count;
            }
        }
        return kStatusDone;
    });
}

IndicatorStatus lagColumn()
{
    const FloatColumn out = output();
    const FloatColumn in = operand(1);
    int l;
    // A lag of 0 copies the column, but a missing lag (which would convert to 0) is invalid.
    float raw;
    if (out.empty() || in.empty() || !readNumber(2, raw) || isMissing(raw) || !readCount(2, l))
        return kStatusInvalid;
    const std::ptrdiff_t rows = commonRows(in, out);
    for (std::ptrdiff_t i = 0; i < rows; ++i) {
        const std::ptrdiff_t src = in.n - 1 - i - l;  // positional: L rows earlier
        out[out.n - 1 - i] = src >= 0 ? in[src] : kMissing;
    }
    return kStatusDone;
}

IndicatorStatus simpleMovavg() { return windowSumExport<true>(); }
IndicatorStatus movingSum() { return windowSumExport<false>(); }
IndicatorStatus cumulativeTotal() { return runningSum(0.0); }

} // namespace corv::indlib

using namespace corv::indlib;

extern "C" {

TQRIND32_API std::int16_t simple_movavg(void) { return simpleMovavg(); }
TQRIND32_API std::int16_t movingsum(void) { return movingSum(); }
TQRIND32_API std::int16_t moving_sum(void) { return movingSum(); }
TQRIND32_API std::int16_t cumulative(void) { return cumulativeTotal(); }

TQRIND32_API std::int16_t cumulativesum(void)
{
    float s0;
    if (!readNumber(2, s0) || isMissing(s0)) return kStatusInvalid;
    return runningSum(s0);
}

TQRIND32_API std::int16_t cumulativeproduct(void)
{
    const FloatColumn out = output();
    const FloatColumn in = operand(1);
    float p0;
    if (out.empty() || in.empty() || !readNumber(2, p0) || isMissing(p0)) return kStatusInvalid;
    const std::ptrdiff_t rows = commonRows(in, out);
    return withStore([&](auto store) {
        double p = p0;
        for (std::ptrdiff_t i = 0; i < rows; ++i) {
            const float x = in[i];
            if (isMissing(x) || x == 0.0f) {
                out[i] = kMissing;
                continue;
            }
            if (p > -1E12 && p < 1E12) p *= x;
            store.value(&out[i], static_cast<float>(p));
        }
        return kStatusDone;
    });
}

} // extern "C"

extern "C" {

TQRIND32_API std::int16_t exponential_movavg(void) { return exponentialMovavg(); }
TQRIND32_API std::int16_t adaptive_movavg(void) { return adaptiveMovavg(); }
TQRIND32_API std::int16_t efficiency(void) { return efficiencyLoop<false>(); }
TQRIND32_API std::int16_t linwgt_movavg(void) { return linwgtMovavg(); }
TQRIND32_API std::int16_t volwgt_movavg(void) { return volwgtMovavg(); }
TQRIND32_API std::int16_t lag(void) { return lagColumn(); }

TQRIND32_API std::int16_t movingproduct(void)
{
    const FloatColumn out = output();
    const FloatColumn in = operand(1);
    int n;
    if (out.empty() || in.empty() || !readPeriod(2, n)) return kStatusInvalid;
    auto counts = [](float v) { return isPresent(v) && v != 0.0f; };
    return withStore([&](auto store) {
        double p = 1.0;
        backwardCountedWindow(
            in, out, n, counts,
            [&](float v) {
                // Beyond +-1E12 further values are counted but not multiplied in.
                if (p < 1E12 && p > -1E12) p *= v;
            },
            [&](float* row, bool full, float cur) {
                if (full && counts(cur))
                    store.value(row, static_cast<float>(p));
                else
                    *row = kMissing;
            },
            [&](float cur) { p /= cur; });
        return kStatusDone;
    });
}

TQRIND32_API std::int16_t simple_old_movavg(void)
{
    const FloatColumn out = output();
    const FloatColumn in = operand(1);
    int n;
    if (out.empty() || in.empty() || !readPeriod(2, n)) return kStatusInvalid;
    const std::ptrdiff_t rows = commonRows(in, out);
    return withStore([&](auto store) {
        float p = 0.0f;
        long count = 0;
        for (std::ptrdiff_t i = 0; i < rows; ++i) {
            const float x = in[i];
            if (isMissing(x)) {
                out[i] = kMissing;
                continue;
            }
            ++count;
            if (count < n) {
                p = static_cast<float>(double(p) + x);
                out[i] = kMissing;
                continue;
            }
            if (count == n)
                p = static_cast<float>((double(p) + x) / n);
            else
                p = static_cast<float>((double(p) * (n - 1) + x) / n);
            store.value(&out[i], p);
        }
        return kStatusDone;
    });
}

TQRIND32_API std::int16_t lead(void)
{
    const FloatColumn out = output();
    const FloatColumn in = operand(1);
    int l;
    if (out.empty() || in.empty() || !readPeriod(2, l)) return kStatusInvalid;
    const std::ptrdiff_t rows = commonRows(in, out);
    for (std::ptrdiff_t i = 0; i < rows; ++i) out[i] = i + l < in.n ? in[i + l] : kMissing;
    return kStatusDone;
}

} // extern "C"
