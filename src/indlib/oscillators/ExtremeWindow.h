#pragma once
// Highest and lowest values over a trailing window of valid rows, in O(1) per row.
//
// The window of a row is the P most recent rows at or before it that count (one series: its
// value present; high and low columns: both present, always read together). Rows are walked
// from the last to the first; each row enters the window once at its lower edge and leaves it
// from the top, so two monotonic queues (values entering and leaving in the same order) give the
// window's extremes exactly as a rescan would.

#include "indlib/frame/Frame.h"
#include "indlib/frame/Windows.h"

#include <cstddef>
#include <cstdint>

namespace corv::indlib {

// Monotonic queue on a power-of-two ring (mask instead of division on the hot path).
template <bool kMax>
class ExtremeQueue
{
public:
    struct Entry
    {
        std::ptrdiff_t seq;
        float value;
    };

    static std::size_t ringSize(int p)
    {
        std::size_t n = 1;
        while (n < static_cast<std::size_t>(p)) n <<= 1;
        return n;
    }

    ExtremeQueue(Entry* ring, std::size_t size) : ring_(ring), mask_(size - 1) {}

    float best() const { return ring_[head_ & mask_].value; }

    void push(std::ptrdiff_t seq, float v)
    {
        // Values that can no longer be the extreme leave from the back.
        while (tail_ != head_) {
            const float b = ring_[(tail_ - 1) & mask_].value;
            if (kMax ? (b > v) : (b < v)) break;
            --tail_;
        }
        ring_[tail_ & mask_] = Entry{seq, v};
        ++tail_;
    }
    void popIfFront(std::ptrdiff_t seq)
    {
        if (tail_ != head_ && ring_[head_ & mask_].seq == seq) ++head_;
    }

private:
    Entry* ring_;
    std::size_t mask_;
    std::size_t head_ = 0;
    std::size_t tail_ = 0;
};

// Work-buffer tags of the extreme windows (kept apart from the tags of other kernels).
inline constexpr int kMaxRingTag = 5;
inline constexpr int kMinRingTag = 6;

// Backward walk over high and low (pass the same column twice for one series) and out, aligned at
// their last rows. For each row, from the last to the first:
//   row(i, outRow, full, highest, lowest)   i counts rows from the last (0 = last row);
//                                           highest/lowest are valid only when full.
// The loop ends after the row at which the output or an input reaches its first element.
// Returns false when the working rings cannot be obtained.
template <bool kMax, bool kMin, class RowFn>
bool backwardExtremeWindow(FloatColumn hi, FloatColumn lo, FloatColumn out, int p, RowFn&& row)
{
    using MaxQ = ExtremeQueue<true>;
    using MinQ = ExtremeQueue<false>;
    const std::size_t size = MaxQ::ringSize(p);
    typename MaxQ::Entry* maxRing = nullptr;
    typename MinQ::Entry* minRing = nullptr;
    if (kMax && (maxRing = workBuffer<typename MaxQ::Entry, kMaxRingTag>(size)) == nullptr) return false;
    if (kMin && (minRing = workBuffer<typename MinQ::Entry, kMinRingTag>(size)) == nullptr) return false;
    MaxQ maxQ(maxRing, size);
    MinQ minQ(minRing, size);

    const std::ptrdiff_t rows = commonRows(hi, lo, out);
    const std::ptrdiff_t depth = std::min(hi.n, lo.n);
    const float* hEnd = hi.first + (hi.n - 1);  // hEnd[-k] is the k-th row from the last
    const float* lEnd = lo.first + (lo.n - 1);
    float* oEnd = out.first + (out.n - 1);
    std::ptrdiff_t k = 0;
    int count = 0;
    for (std::ptrdiff_t i = 0; i < rows; ++i) {
        while (count < p && k < depth) {
            const float h = hEnd[-k];
            const float l = lEnd[-k];
            if (isPresent(h) && isPresent(l)) {
                if constexpr (kMax) maxQ.push(k, h);
                if constexpr (kMin) minQ.push(k, l);
                ++count;
            }
            ++k;
        }
        // The row's own high and low are read before the row is written (safe in place).
        const bool leaves = isPresent(hEnd[-i]) && isPresent(lEnd[-i]);
        row(i, oEnd - i, count == p, kMax ? maxQ.best() : 0.0f, kMin ? minQ.best() : 0.0f);
        if (leaves) {
            if constexpr (kMax) maxQ.popIfFront(i);
            if constexpr (kMin) minQ.popIfFront(i);
            --count;
        }
    }
    return true;
}

} // namespace corv::indlib
