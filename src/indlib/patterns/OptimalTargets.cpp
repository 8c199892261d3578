// Optimal target outputs: the largest rise or fall that a window of valid values offers from its
// base value, with a rule of persistence that keeps the previous direction until the series
// reaches the new extreme without first moving against it.
//
// The valid rows are listed once; the windows then slide over that list with monotonic queues
// for the highest and the lowest value (the earliest row of an extreme wins) and for the lowest
// value before the peak and the highest before the trough (ranges whose ends only move forward),
// so a row costs O(1) on average.

#include "indlib/frame/Frame.h"
#include "indlib/frame/Windows.h"

#include <algorithm>

#include <tqrind32/targets.h>

#include <cstdint>
#include <functional>

using namespace corv::indlib;

namespace {

enum class Placement { Close, Open, Back };
enum class Kind { Change, Percent, BuySellHold, BuySell };

// Monotonic queue over list entries that enter in increasing order and leave from the front:
// best() is the best value of the entries held, bestSeq() its earliest entry (ties keep the
// earlier entry). Ring of a power-of-two capacity in library working memory.
template <class Better, int Tag>
class SlidingQueue
{
public:
    struct Entry
    {
        std::ptrdiff_t seq;
        float value;
    };

    bool init(std::ptrdiff_t capacity)
    {
        std::size_t cap = 1;
        while (cap < static_cast<std::size_t>(capacity) + 1) cap <<= 1;
        ring_ = workBuffer<Entry, Tag>(cap);
        mask_ = cap - 1;
        return ring_ != nullptr;
    }
    bool empty() const { return size_ == 0; }
    float best() const { return ring_[head_].value; }
    std::ptrdiff_t bestSeq() const { return ring_[head_].seq; }
    void push(std::ptrdiff_t seq, float v)
    {
        while (size_ > 0 && better_(v, ring_[(head_ + size_ - 1) & mask_].value)) --size_;
        ring_[(head_ + size_) & mask_] = Entry{seq, v};
        ++size_;
    }
    void dropBefore(std::ptrdiff_t seq)
    {
        while (size_ > 0 && ring_[head_].seq < seq) {
            head_ = (head_ + 1) & mask_;
            --size_;
        }
    }

private:
    Entry* ring_ = nullptr;
    std::size_t mask_ = 0, head_ = 0, size_ = 0;
    Better better_{};
};

template <Placement Where, Kind What>
IndicatorStatus optimalTarget()
{
    const FloatColumn out = output(), xs = operand(1);
    int n;
    if (out.empty() || xs.empty() || !readPeriod(2, n)) return kStatusInvalid;
    if (Where != Placement::Back && n < 2) return kStatusInvalid;
    const std::ptrdiff_t len = Where == Placement::Back ? n + 1 : n;  // values in a window

    // The valid rows of the series, in order.
    std::int32_t* idx = workBuffer<std::int32_t, 5>(static_cast<std::size_t>(xs.n));
    SlidingQueue<std::greater<float>, 1> hi;     // highest value, earliest entry: U and RU
    SlidingQueue<std::less<float>, 2> lo;        // lowest value, earliest entry: D and RD
    SlidingQueue<std::less<float>, 3> lowToPeak; // lowest value after the base up to RU: D'
    SlidingQueue<std::greater<float>, 4> highToTrough;  // highest value after the base up to RD: U'
    if (idx == nullptr || !hi.init(len) || !lo.init(len) || !lowToPeak.init(len) || !highToTrough.init(len))
        return kStatusNoMemory;
    std::ptrdiff_t valid = 0;
    for (std::ptrdiff_t i = 0; i < xs.n; ++i)
        if (isPresent(xs[i])) idx[valid++] = static_cast<std::int32_t>(i);
    auto val = [&](std::ptrdiff_t k) { return xs[idx[k]]; };

    const std::ptrdiff_t rows = commonRows(out, xs);
    return withStore([&](auto store) {
        std::ptrdiff_t pushed = 0;      // list entries taken into hi and lo so far
        std::ptrdiff_t toPeak = 0;      // next entry for lowToPeak (its range end RU only grows)
        std::ptrdiff_t toTrough = 0;    // next entry for highToTrough
        float prev = 0.0f;              // P: the result of the last row written with a value
        std::ptrdiff_t k = 0;           // list entry of the current row
        for (std::ptrdiff_t t = 0; t < rows; ++t) {
            if (isMissing(xs[t])) {
                out[t] = kMissing;
                continue;
            }
            // This row is list entry k; its window starts at list entry b.
            const std::ptrdiff_t b = Where == Placement::Close ? k : Where == Placement::Open ? k + 1 : k - n;
            ++k;
            if (b < 0 || b + len > valid) {
                out[t] = kMissing;
                continue;
            }
            hi.dropBefore(b);
            lo.dropBefore(b);
            for (; pushed < b + len; ++pushed) {
                if (pushed < b) continue;
                hi.push(pushed, val(pushed));
                lo.push(pushed, val(pushed));
            }
            const double bv = val(b);
            const double up = double(hi.best()) - bv;    // U (at least 0: the base is in the window)
            const double down = bv - double(lo.best());  // D
            // D' (fall before the peak): the lowest value on entries b+1 .. RU. The range's both
            // ends only move forward, so its queue is kept up as it is needed.
            auto fallBefore = [&] {
                const std::ptrdiff_t until = hi.bestSeq();
                if (toPeak < b + 1) toPeak = b + 1;
                lowToPeak.dropBefore(b + 1);
                for (; toPeak <= until; ++toPeak) lowToPeak.push(toPeak, val(toPeak));
                if (until <= b || lowToPeak.empty()) return 0.0;
                return std::max(0.0, bv - double(lowToPeak.best()));
            };
            auto riseBefore = [&] {
                const std::ptrdiff_t until = lo.bestSeq();
                if (toTrough < b + 1) toTrough = b + 1;
                highToTrough.dropBefore(b + 1);
                for (; toTrough <= until; ++toTrough) highToTrough.push(toTrough, val(toTrough));
                if (until <= b || highToTrough.empty()) return 0.0;
                return std::max(0.0, double(highToTrough.best()) - bv);
            };
            if (What == Kind::Percent && bv == 0.0) {
                out[t] = kMissing;
                continue;
            }
            double r;
            if (up >= down) {  // rise or tie
                if constexpr (What == Kind::Change) r = up;
                else if constexpr (What == Kind::Percent) r = up * 100.0 / bv;
                else r = up > down ? 1.0 : prev;
                if constexpr (What == Kind::BuySellHold) {
                    if (prev <= 0.0f && fallBefore() > 0.0) r = 0.0;
                } else if (prev < 0.0f) {
                    const double d = fallBefore();
                    if (d > 0.0) {
                        if constexpr (What == Kind::Change) r = -d;
                        else if constexpr (What == Kind::Percent) r = d * -100.0 / bv;
                        else r = -1.0;
                    }
                }
            } else {  // fall
                if constexpr (What == Kind::Change) r = -down;
                else if constexpr (What == Kind::Percent) r = down * -100.0 / bv;
                else r = -1.0;
                if constexpr (What == Kind::BuySellHold) {
                    if (prev >= 0.0f && riseBefore() > 0.0) r = 0.0;
                } else if (prev > 0.0f) {
                    const double u = riseBefore();
                    if (u > 0.0) {
                        if constexpr (What == Kind::Change) r = u;
                        else if constexpr (What == Kind::Percent) r = u * 100.0 / bv;
                        else r = 1.0;
                    }
                }
            }
            const float result = static_cast<float>(r);
            store.value(&out[t], result);
            prev = result;
        }
        return kStatusDone;
    });
}

} // namespace

extern "C" {

TQRIND32_API std::int16_t optimal_closechange_output(void) { return optimalTarget<Placement::Close, Kind::Change>(); }
TQRIND32_API std::int16_t optimal_closepercentchange_output(void) { return optimalTarget<Placement::Close, Kind::Percent>(); }
TQRIND32_API std::int16_t optimal_closebuysellhold_output(void) { return optimalTarget<Placement::Close, Kind::BuySellHold>(); }
TQRIND32_API std::int16_t optimal_closebuysell_output(void) { return optimalTarget<Placement::Close, Kind::BuySell>(); }
TQRIND32_API std::int16_t optimal_openchange_output(void) { return optimalTarget<Placement::Open, Kind::Change>(); }
TQRIND32_API std::int16_t optimal_openpercentchange_output(void) { return optimalTarget<Placement::Open, Kind::Percent>(); }
TQRIND32_API std::int16_t optimal_openbuysellhold_output(void) { return optimalTarget<Placement::Open, Kind::BuySellHold>(); }
TQRIND32_API std::int16_t optimal_openbuysell_output(void) { return optimalTarget<Placement::Open, Kind::BuySell>(); }
TQRIND32_API std::int16_t optimal_change(void) { return optimalTarget<Placement::Back, Kind::Change>(); }
TQRIND32_API std::int16_t optimal_percentchange(void) { return optimalTarget<Placement::Back, Kind::Percent>(); }
TQRIND32_API std::int16_t optimal_buysellhold(void) { return optimalTarget<Placement::Back, Kind::BuySellHold>(); }
TQRIND32_API std::int16_t optimal_buysell(void) { return optimalTarget<Placement::Back, Kind::BuySell>(); }

} // extern "C"
