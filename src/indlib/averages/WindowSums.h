#pragma once
// Running sums over the backward window of the N most recent present values, handed out two rows
// at a time.
//
// One pass walks the rows from the last to the first keeping the window's sum (and sum of
// squares) in double precision (backwardWindowBlocks); in blocks without missing values the value
// entering at the lower edge and the current value leaving are applied as one difference, and
// each row's state (sums, whether the window is full, the row's own input) is handed to `pair`
// for two rows at once, so that their divisions and square roots can run as one packed
// operation: both windows are full and the second row is the one just below the first. Other
// rows, and a last odd row of a block, go to `one`.

#include "indlib/frame/Windows.h"

#include <cstddef>
#include <type_traits>

namespace corv::indlib {

struct WindowRow
{
    float* row;   // output row
    double sum;
    double squares;
    bool full;    // the window holds N values
    float input;  // the row's own input value
};

template <bool kSquares, class Pair, class One>
struct WindowSumPairKernel
{
    int n;
    Pair& pair;
    One& one;
    double s = 0.0, q = 0.0;

    void enter(float v)
    {
        s += v;
        if constexpr (kSquares) q += double(v) * v;
    }
    void leave(float cur)
    {
        s -= cur;
        if constexpr (kSquares) q -= double(cur) * cur;
    }
    void row(float* out, bool full, float cur) { one(WindowRow{out, s, q, full, cur}); }
    // The value entering at the lower edge and the current value leaving as one difference.
    void step(const float* cur, std::ptrdiff_t j)
    {
        const double v = cur[-j - n];
        const double c = cur[-j];
        s += v - c;
        if constexpr (kSquares) q += v * v - c * c;
    }
    void block(const float* cur, float* out, std::ptrdiff_t len)
    {
        std::ptrdiff_t j = 0;
        for (; j + 1 < len; j += 2) {
            const WindowRow r0{out - j, s, q, true, cur[-j]};
            step(cur, j);
            const WindowRow r1{out - j - 1, s, q, true, cur[-j - 1]};
            step(cur, j + 1);
            pair(r0, r1);
        }
        if (j < len) {
            one(WindowRow{out - j, s, q, true, cur[-j]});
            step(cur, j);
        }
    }
};

template <bool kSquares, class Pair, class One>
void windowSumPairs(FloatColumn in, FloatColumn out, int n, Pair&& pair, One&& one)
{
    WindowSumPairKernel<kSquares, std::remove_reference_t<Pair>, std::remove_reference_t<One>> k{n, pair, one};
    backwardWindowBlocks(in, out, n, k);
}

} // namespace corv::indlib
