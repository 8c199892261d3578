#pragma once
// Running sums over the backward window of the N most recent present values, handed out two rows
// at a time.
//
// One pass walks the rows from the last to the first keeping the window's sum (and sum of
// squares) in double precision; in the steady state the value entering at the lower edge and the
// current value leaving are applied as one difference. Each row's state (sums, whether the
// window is full, the row's own input) is handed to `pair` for two rows at once, so that their
// divisions and square roots can run as one packed operation, and to `one` for a last odd row.
// kPrefetch: fetch rows ahead (pays off when the per-row work is long, as for the bands).

#include "indlib/frame/Frame.h"

#include <cstddef>

namespace corv::indlib {

struct WindowRow
{
    float* row;   // output row
    double sum;
    double squares;
    bool full;    // the window holds N values
    float input;  // the row's own input value
};

template <bool kSquares, bool kPrefetch, class Pair, class One>
void windowSumPairs(FloatColumn in, FloatColumn out, int n, Pair&& pair, One&& one)
{
    const std::ptrdiff_t rows = commonRows(in, out);
    const float* x = in.first;
    std::ptrdiff_t lo = in.n - 1;  // next input index to read downward
    int count = 0;
    double s = 0.0, q = 0.0;
    auto refill = [&] {
        while (count < n && lo >= 0) {
            const float v = x[lo--];
            if (isPresent(v)) {
                s += v;
                if constexpr (kSquares) q += double(v) * v;
                ++count;
            }
        }
    };
    // The current value leaves the window; the next present value below enters.
    auto leave = [&](float cur) {
        if (!isPresent(cur)) return;
        if (count == n && lo >= 0 && isPresent(x[lo])) {
            const double v = x[lo--];
            const double c = cur;
            s += v - c;
            if constexpr (kSquares) q += v * v - c * c;
            return;
        }
        s -= cur;
        if constexpr (kSquares) q -= double(cur) * cur;
        --count;
        refill();
    };
    refill();
    float* const oLast = out.first + (out.n - 1);
    const float* const xLast = x + (in.n - 1);
    std::ptrdiff_t i = 0;
    for (; i + 1 < rows; i += 2) {
        if (kPrefetch && (i & 15) == 0 && i + 256 < rows) {
            // The loop's long dependency chains keep the processor from running far ahead: fetch
            // the rows a few iterations early.
            __builtin_prefetch(xLast - i - 256);
            __builtin_prefetch(oLast - i - 256, 1);
        }
        const float c0 = xLast[-i];
        const WindowRow r0{oLast - i, s, q, count == n, c0};
        leave(c0);
        const float c1 = xLast[-i - 1];
        const WindowRow r1{oLast - i - 1, s, q, count == n, c1};
        leave(c1);
        pair(r0, r1);
    }
    if (i < rows) one(WindowRow{oLast - i, s, q, count == n, xLast[-i]});
}

} // namespace corv::indlib
