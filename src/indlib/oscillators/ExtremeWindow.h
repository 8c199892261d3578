#pragma once
// Highest and lowest values over a trailing window of valid rows, in O(1) per row.
//
// The window of a row is the P most recent rows at or before it that count (one series: its
// value present; high and low columns: both present, always read together). The counted values
// form a stream; the window of a row is the last P values of the stream up to that row, whose
// extremes come from block prefix and suffix extremes, exactly as a rescan would give them.

#include "indlib/frame/Frame.h"
#include "indlib/frame/Windows.h"

#include <cstddef>
#include <cstdint>
#include <limits>

namespace corv::indlib {

// Work-buffer tag of the extreme windows (kept apart from the tags of other kernels).
inline constexpr int kExtremeTag = 5;

// Extremes of the last P values of a stream, by blocks of P (van Herk / Gil-Werman): a window of
// P consecutive stream values covers the tail of one block and the head of the next, so its
// extreme is the larger of a suffix extreme of the older block and a prefix extreme of the newer
// one. Three comparisons per value, no data-dependent branches; exact like a rescan.
template <bool kMax>
inline float better(float a, float b)
{
    return kMax ? (a > b ? a : b) : (a < b ? a : b);
}

// Suffix extremes of a complete block of p values.
template <bool kMax>
inline void blockSuffixes(const float* v, float* suf, int p)
{
    float acc = v[p - 1];
    for (int j = p - 1; j >= 0; --j) {
        acc = better<kMax>(acc, v[j]);
        suf[j] = acc;
    }
}

// Walk over high and low (pass the same column twice for one series) and out, aligned at their
// last rows. The window of a row is the P most recent rows at or before it whose high and low
// are both present; it may reach input rows above the first output row. For each output row, in
// time order:
//   row(i, outRow, full, highest, lowest)   i counts rows from the last (0 = last row);
//                                           highest/lowest are valid only when full.
// Each row's inputs are read before the row is written, so the output may be an input.
// Returns false when the working memory cannot be obtained.
template <bool kMax, bool kMin, class RowFn>
bool trailingExtremeWindow(FloatColumn hi, FloatColumn lo, FloatColumn out, int p, RowFn&& row)
{
    // Per extreme: the values of the newer block and the suffix extremes of the older one.
    float* work = workBuffer<float, kExtremeTag>(static_cast<std::size_t>(p) * 4);
    if (work == nullptr) return false;
    float* const hv = work;
    float* const hs = work + p;
    float* const lv = work + 2 * static_cast<std::ptrdiff_t>(p);
    float* const ls = work + 3 * static_cast<std::ptrdiff_t>(p);

    const std::ptrdiff_t rows = commonRows(hi, lo, out);
    const std::ptrdiff_t depth = std::min(hi.n, lo.n);
    const float* hEnd = hi.first + (hi.n - 1);  // hEnd[-k] is the k-th row from the last
    const float* lEnd = lo.first + (lo.n - 1);
    const bool oneSeries = hEnd == lEnd;
    float* oEnd = out.first + (out.n - 1);
    // Local state (kept in registers: the output may not alias it).
    float hh = 0.0f, ll = 0.0f;    // extremes of the last p values
    constexpr float kInf = std::numeric_limits<float>::infinity();
    float hRun = -kInf, lRun = kInf;  // prefix extremes of the newer block (empty: +-infinity)
    int pos = 0;                   // position of the next value in the newer block
    bool full = false;
    for (std::ptrdiff_t k = depth - 1; k >= 0; --k) {
        const float h = hEnd[-k];
        const float l = oneSeries ? h : lEnd[-k];
        if (isPresent(h) && isPresent(l)) {
            if constexpr (kMax) {
                hv[pos] = h;
                hRun = better<true>(hRun, h);
            }
            if constexpr (kMin) {
                lv[pos] = l;
                lRun = better<false>(lRun, l);
            }
            if (++pos == p) {
                if constexpr (kMax) blockSuffixes<true>(hv, hs, p);
                if constexpr (kMin) blockSuffixes<false>(lv, ls, p);
                pos = 0;
                full = true;
                hh = hRun;
                ll = lRun;
                hRun = -kInf;
                lRun = kInf;
            } else {
                // Window: positions pos..p-1 of the older block and 0..pos-1 of the newer one.
                if constexpr (kMax) hh = better<true>(hs[pos], hRun);
                if constexpr (kMin) ll = better<false>(ls[pos], lRun);
            }
        }
        if (k < rows) row(k, oEnd - k, full, hh, ll);
    }
    return true;
}

} // namespace corv::indlib
