// Optimal target outputs: the largest rise or fall that a window of valid values offers from its
// base value, with a rule of persistence that keeps the previous direction until the series
// reaches the new extreme without first moving against it.
//
// The valid rows are listed once; the windows then slide over that list with monotonic queues
// for the highest and the lowest value (the earliest row of an extreme wins), so a row costs O(1)
// on average; only the persistence test scans the part of a window up to its extreme.

#include "indlib/frame/Frame.h"
#include "indlib/frame/Windows.h"

#include <tqrind32/targets.h>

#include <cstdint>
#include <functional>

using namespace corv::indlib;

namespace {

enum class Placement { Close, Open, Back };
enum class Kind { Change, Percent, BuySellHold, BuySell };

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
    using Q = MonotonicQueue<std::greater_equal<float>>;
    using QL = MonotonicQueue<std::less_equal<float>>;
    auto* ringHi = workBuffer<Q::Entry, 6>(static_cast<std::size_t>(len) + 1);
    auto* ringLo = workBuffer<QL::Entry, 7>(static_cast<std::size_t>(len) + 1);
    if (idx == nullptr || ringHi == nullptr || ringLo == nullptr) return kStatusNoMemory;
    std::ptrdiff_t valid = 0;
    for (std::ptrdiff_t i = 0; i < xs.n; ++i)
        if (isPresent(xs[i])) idx[valid++] = static_cast<std::int32_t>(i);
    auto val = [&](std::ptrdiff_t k) { return xs[idx[k]]; };

    const std::ptrdiff_t rows = commonRows(out, xs);
    return withStore([&](auto store) {
        Q hi(ringHi, len + 1);
        QL lo(ringLo, len + 1);
        std::ptrdiff_t pushed = 0;  // list entries taken into the queues so far
        std::ptrdiff_t base = 0;    // list entry of the current window's base
        float prev = 0.0f;          // P: the result of the last row written with a value
        std::ptrdiff_t k = 0;       // list entry of the current row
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
            while (base < b) {
                hi.popIfFront(base);
                lo.popIfFront(base);
                ++base;
            }
            if (pushed < base) pushed = base;
            while (pushed < b + len) {
                hi.push(pushed, val(pushed));
                lo.push(pushed, val(pushed));
                ++pushed;
            }
            const double bv = val(b);
            const double up = double(hi.best()) - bv;   // U (at least 0: the base is in the window)
            const double down = bv - double(lo.best()); // D
            const std::ptrdiff_t ru = hi.bestSeq();     // earliest entry of the highest value
            const std::ptrdiff_t rd = lo.bestSeq();
            // D' (fall before the peak) and U' (rise before the trough).
            auto fallBefore = [&](std::ptrdiff_t until) {
                double m = 0.0;
                for (std::ptrdiff_t j = b + 1; j <= until; ++j) m = std::max(m, bv - double(val(j)));
                return m;
            };
            auto riseBefore = [&](std::ptrdiff_t until) {
                double m = 0.0;
                for (std::ptrdiff_t j = b + 1; j <= until; ++j) m = std::max(m, double(val(j)) - bv);
                return m;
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
                    if (prev <= 0.0f && fallBefore(ru) > 0.0) r = 0.0;
                } else if (prev < 0.0f) {
                    const double d = fallBefore(ru);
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
                    if (prev >= 0.0f && riseBefore(rd) > 0.0) r = 0.0;
                } else if (prev > 0.0f) {
                    const double u = riseBefore(rd);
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
