#pragma once
// Loop and window helpers shared by the kernels.
//
//   forwardPerRow<K>(op)  forward per-row loop over K wrapping operands: rows with a missing
//                         operand are written missing, the others get op(store, row, values)
//   WrapReader            forward per-row loop operand: repeats from its first element after its
//                         last one (a one-element constant supplies its value on every row)
//   backwardValidWindow   backward window loop over the N most recent present values at or before
//                         each row, the lower edge only moving down (running sums, counts);
//                         backwardCountedWindow: the same with a rule of which values count
//   backwardWindowBlocks  the same window run block by block: blocks without a missing value go
//                         through the kernel's own loop with no missing-value rule at all
//   MonotonicQueue        extremes over such a window in O(1) per row (values entering at the lower
//                         edge, leaving at the top), exact
//   workBuffer<T>(n)      library-owned working memory reused across calls (nullptr on failure:
//                         return kStatusNoMemory)

#include "indlib/frame/Frame.h"

#include <cstddef>

namespace corv::indlib {

struct WrapReader
{
    const float* first;
    std::ptrdiff_t n;
    std::ptrdiff_t i = 0;

    explicit WrapReader(FloatColumn c) : first(c.first), n(c.n) {}
    float next()
    {
        const float v = first[i];
        if (++i == n) i = 0;
        return v;
    }
};

// Forward per-row loop over operands 1..K with wrapping. A row with any missing operand is
// written missing directly; otherwise op(store, row, const float* values) decides (store.value,
// store.flag, a direct copy or a missing row). Status 1 when an operand is not registered.
template <int K, class Op>
IndicatorStatus forwardPerRow(Op op)
{
    const FloatColumn out = output();
    FloatColumn cols[K];
    for (int k = 0; k < K; ++k) {
        cols[k] = operand(k + 1);
        if (cols[k].empty()) return kStatusInvalid;
    }
    if (out.empty()) return kStatusInvalid;
    return withStore([&](auto store) {
        std::ptrdiff_t pos[K] = {};
        for (std::ptrdiff_t i = 0; i < out.n; ++i) {
            float v[K];
            bool missing = false;
            for (int k = 0; k < K; ++k) {
                v[k] = cols[k].first[pos[k]];
                if (++pos[k] == cols[k].n) pos[k] = 0;
                missing |= isMissing(v[k]);
            }
            if (missing)
                out[i] = kMissing;
            else
                op(store, &out[i], v);
        }
        return kStatusDone;
    });
}

// Backward window loop. Output and input are aligned at their last rows; the loop covers
// min(in.n, out.n) rows from the last; the window may reach input rows below the first aligned
// row, down to the input's first element. For each row, in order:
//   enter(v)                  for each present value joining the window at its lower edge
//                             (while fewer than n are held),
//   row(outRow, full, cur)    full: the window holds n values; cur: the row's own input, read
//                             before anything is written (safe in place),
//   leave(cur)                when cur is present: it leaves the window.
template <class Counts, class Enter, class Row, class Leave>
void backwardCountedWindow(FloatColumn in, FloatColumn out, int n, Counts&& counts, Enter&& enter,
                           Row&& row, Leave&& leave)
{
    const std::ptrdiff_t rows = commonRows(in, out);
    std::ptrdiff_t lo = in.n - 1;  // next input index to read downward
    int count = 0;
    for (std::ptrdiff_t i = 0; i < rows; ++i) {
        while (count < n && lo >= 0) {
            const float v = in.first[lo--];
            if (counts(v)) {
                enter(v);
                ++count;
            }
        }
        const float cur = in.first[in.n - 1 - i];
        row(out.first + (out.n - 1 - i), count == n, cur);
        if (counts(cur)) {
            leave(cur);
            --count;
        }
    }
}

template <class Enter, class Row, class Leave>
void backwardValidWindow(FloatColumn in, FloatColumn out, int n, Enter&& enter, Row&& row,
                         Leave&& leave)
{
    backwardCountedWindow(
        in, out, n, [](float v) { return isPresent(v); }, enter, row, leave);
}

// True when none of the `count` values from p on is missing. Written as an OR of comparisons so
// that the compiler turns it into a few packed compares per cache line.
inline bool noneMissing(const float* p, std::ptrdiff_t count)
{
    // Downward, like the window loops, so that the processor's prefetching sees one direction.
    int any = 0;
    for (std::ptrdiff_t j = count - 1; j >= 0; --j) any |= p[j] > kMissingLimit;
    return any == 0;
}

// Rows per block of backwardWindowBlocks: the scan of a block leaves it in the first-level cache
// for the kernel's loop.
inline constexpr std::ptrdiff_t kWindowBlock = 2048;

// The backward window of backwardValidWindow (the N most recent present values at or before each
// row, output and input aligned at their last rows), run block by block. While the window is
// exactly the N rows at and below the current one and no value from the block's lowest entering
// row up to its current row is missing, the whole block goes to
//   k.block(const float* cur, float* row, std::ptrdiff_t len)
// for rows cur[0], cur[-1], ..., cur[-(len - 1)] (outputs row[0], row[-1], ...): the window is
// full on every one of them, the value leaving after row j is cur[-j] and the one entering is
// cur[-j - N]. A block must read cur[-j] before it writes row[-j] (safe in place). Every other
// row goes through k.enter(v) / k.row(outRow, full, cur) / k.leave(cur) exactly as in
// backwardValidWindow. So the missing-value rules cost nothing on a column without missing values.
template <class Kernel>
void backwardWindowBlocks(FloatColumn in, FloatColumn out, int n, Kernel& k)
{
    const std::ptrdiff_t rows = commonRows(in, out);
    const float* const x = in.first;
    const std::ptrdiff_t top = in.n - 1;
    float* const oTop = out.first + (out.n - 1);
    std::ptrdiff_t lo = top;  // next input index to read downward
    int count = 0;
    auto refill = [&] {
        while (count < n && lo >= 0) {
            const float v = x[lo--];
            if (isPresent(v)) {
                k.enter(v);
                ++count;
            }
        }
    };
    std::ptrdiff_t i = 0;
    while (i < rows) {
        const std::ptrdiff_t c = top - i;
        const std::ptrdiff_t len = std::min(kWindowBlock, rows - i);
        refill();
        const std::ptrdiff_t bottom = c - n - len + 1;  // lowest row entering in the block
        if (count == n && lo == c - n && bottom >= 0 && noneMissing(x + bottom, len + n)) {
            k.block(x + c, oTop - i, len);
            i += len;
            lo -= len;
            continue;
        }
        for (const std::ptrdiff_t end = i + len; i < end; ++i) {
            refill();
            const float cur = x[top - i];
            k.row(oTop - i, count == n, cur);
            if (isPresent(cur)) {
                k.leave(cur);
                --count;
            }
        }
    }
}

// Library-owned scratch memory for kernels that need arrays beyond the columns. The buffer is
// kept between calls (no allocation per call once grown); one buffer per tag (0..7). A kernel that
// holds a buffer must not call another kernel that uses the same tag (linwgt_movavg uses tag 0).
void* workBufferBytes(int tag, std::size_t bytes);
template <class T, int Tag = 0>
T* workBuffer(std::size_t count)
{
    return static_cast<T*>(workBufferBytes(Tag, count * sizeof(T)));
}

// Monotonic queue over a window whose values enter at one end (with increasing sequence
// numbers) and leave from the other in entry order. Better(a, b) true when a should be kept in
// preference to b (std::greater for the maximum; ties keep the value that leaves later).
// Storage: a caller-provided ring of at least `capacity` entries (the window length).
template <class Better>
class MonotonicQueue
{
public:
    struct Entry
    {
        std::ptrdiff_t seq;
        float value;
    };

    MonotonicQueue(Entry* ring, std::ptrdiff_t capacity, Better better = Better{})
        : ring_(ring), cap_(capacity), better_(better)
    {
    }

    bool empty() const { return size_ == 0; }
    float best() const { return ring_[head_].value; }
    std::ptrdiff_t bestSeq() const { return ring_[head_].seq; }

    void push(std::ptrdiff_t seq, float v)
    {
        while (size_ > 0 && !better_(back().value, v)) --size_;
        ring_[(head_ + size_) % cap_] = Entry{seq, v};
        ++size_;
    }
    // Removes the entry with sequence number seq when it is the front one.
    void popIfFront(std::ptrdiff_t seq)
    {
        if (size_ > 0 && ring_[head_].seq == seq) {
            head_ = (head_ + 1) % cap_;
            --size_;
        }
    }

private:
    const Entry& back() const { return ring_[(head_ + size_ - 1) % cap_]; }

    Entry* ring_;
    std::ptrdiff_t cap_;
    Better better_;
    std::ptrdiff_t head_ = 0;
    std::ptrdiff_t size_ = 0;
};

} // namespace corv::indlib
