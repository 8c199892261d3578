#pragma once
// Linearly weighted sums over the backward window of the N most recent present values (the
// window of backwardWindowBlocks): the oldest value has weight 1, the next 2, up to N for the
// most recent one of a full window. The linearly weighted average (W / D) and the slope of a line
// on the ranks of the values (with the weights taken less the middle rank (N + 1) / 2: W / Sxx)
// are both read from these sums.
//
// Both sums are kept in double from row to row instead of being summed afresh: a value entering
// at the lower edge raises every weight in the window by one (W += S + v), the most recent value
// leaving takes its weight with it (W -= N x v). In a block without missing values the two moves
// of a row are applied as one difference each, two rows per step, so that each sum takes one
// addition per two rows on its dependency chain and the two rows' quotients can share one packed
// division.

#include "indlib/frame/Windows.h"

#include <cstddef>

namespace corv::indlib {

// Kernel for backwardWindowBlocks. A full window's row receives W / divisor, where the weights
// are taken less `centre` (0 for the plain weights 1..N): with centre (N + 1) / 2, W is the sum
// of the values times their ranks' distances from the middle rank, the numerator of a slope.
template <class Store>
struct LinearWeightKernel
{
    LinearWeightKernel(Store s, int period, double centre, double divideBy)
        : store(s), n(period), offset(centre), divisor(divideBy)
    {
    }

    Store store;
    int n;
    double offset;          // subtracted from every weight
    double divisor;
    double sum = 0.0;       // S: the window's values
    double weighted = 0.0;  // W: each value times its weight
    int count = 0;

    void enter(float v)
    {
        weighted += sum + (1.0 - offset) * v;
        sum += v;
        ++count;
    }
    void leave(float cur)
    {
        weighted -= (double(count) - offset) * cur;
        sum -= cur;
        --count;
    }
    void row(float* out, bool full, float)
    {
        if (full)
            store.value(out, static_cast<float>(weighted / divisor));
        else
            *out = kMissing;
    }
    void block(const float* cur, float* out, std::ptrdiff_t len)
    {
        const double enterWeight = 1.0 - offset;
        const double leaveWeight = double(n) + 1.0 - offset;
        const float* e = cur - n;
        double s = sum, w = weighted;
        // Two rows per step: S and W each take one addition per two rows on their chains.
        //   W1 = W + (S + a0), W2 = W + (2 S + (a0 + d0 + a1)), S2 = S + (d0 + d1)
        // with d = entering - leaving and a = (1 - centre) x entering - (N + 1 - centre) x leaving.
        std::ptrdiff_t j = 0;
        for (; j + 1 < len; j += 2) {
            const double l0 = cur[-j], e0 = e[-j], l1 = cur[-j - 1], e1 = e[-j - 1];
            const double d0 = e0 - l0, d1 = e1 - l1;
            const double a0 = enterWeight * e0 - leaveWeight * l0, a1 = enterWeight * e1 - leaveWeight * l1;
            const double w1 = w + (s + a0);
            store.value(out - j, static_cast<float>(w / divisor));
            store.value(out - j - 1, static_cast<float>(w1 / divisor));
            w += (s + s) + ((a0 + d0) + a1);
            s += d0 + d1;
            // Keeps the two sums in separate registers: packed together, each step's update of
            // W would wait for S to be unpacked and packed again.
#if defined(__x86_64__)
            asm("" : "+x"(s));
#endif
        }
        if (j < len) {
            const double l0 = cur[-j], e0 = e[-j];
            store.value(out - j, static_cast<float>(w / divisor));
            w += s + (enterWeight * e0 - leaveWeight * l0);
            s += e0 - l0;
        }
        sum = s;
        weighted = w;
    }
};

} // namespace corv::indlib
