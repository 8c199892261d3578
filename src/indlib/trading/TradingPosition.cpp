// Trading-position indicators: the position state, entry and exit prices, trade lengths, bars
// since and values at trade events, and flags a given number of bars after an entry, all read
// back from a strategy's fill and signal columns in one forward pass.

#include "indlib/frame/Frame.h"
#include "indlib/trading/TradeEvents.h"

#include <tqrind32/trading.h>

#include <cstring>

using namespace corv::indlib;
using namespace corv::indlib::trade;

namespace {

// Operands 1..4 and the output, walked together from their first rows.
struct FourColumns
{
    FloatColumn out, c1, c2, c3, c4;
    std::ptrdiff_t rows = 0;

    bool load()
    {
        out = output();
        c1 = operand(1);
        c2 = operand(2);
        c3 = operand(3);
        c4 = operand(4);
        if (out.empty() || c1.empty() || c2.empty() || c3.empty() || c4.empty()) return false;
        rows = commonRows(out, c1, c2, c3, c4);
        return true;
    }
};

inline void copyBits(float* row, float v)
{
    std::memcpy(row, &v, sizeof v);
}

// The first row after a trade's entry row holding an exit fill (operand 2 or 4), found lazily and
// incrementally as the current row advances; follows a cursor's entry row, which only moves on.
struct NextExit
{
    std::ptrdiff_t found = -1;
    std::ptrdiff_t scan = 0;

    std::ptrdiff_t end(const float* lx, const float* sx, std::ptrdiff_t entryRow, std::ptrdiff_t cur)
    {
        if (found <= entryRow) {
            found = -1;
            if (scan < entryRow + 1) scan = entryRow + 1;
        }
        while (found < 0 && scan <= cur) {
            if (isFill(lx[scan]) || isFill(sx[scan])) found = scan;
            ++scan;
        }
        return found >= 0 ? found : cur;
    }
};

IndicatorStatus positionKernel()
{
    int n;
    if (!readCount(5, n)) return kStatusInvalid;
    FourColumns c;
    if (!c.load()) return kStatusInvalid;
    return withStore([&](auto store) {
        FillPosition pos;
        EventCursor<FillEvent> exits(c.c2.first, c.c4.first, n);
        std::ptrdiff_t closed = 0, exitCount = 0;
        for (std::ptrdiff_t t = 0; t < c.rows; ++t) {
            pos.step(c.c1[t], c.c2[t], c.c3[t], c.c4[t]);
            closed += pos.closedTrades;
            exitCount += eventsOnRow<FillEvent>(c.c2[t], c.c4[t]);
            float v;
            if (n == 0) {
                v = static_cast<float>(pos.side);
            } else if (closed < n) {
                v = 0.0f;
            } else {
                exits.follow(exitCount);
                v = exits.onA ? 1.0f : -1.0f;
            }
            store.value(&c.out[t], v);
        }
        return kStatusDone;
    });
}

IndicatorStatus entryPriceKernel()
{
    int n;
    if (!readCount(5, n)) return kStatusInvalid;
    FourColumns c;
    if (!c.load()) return kStatusInvalid;
    return withStore([&](auto store) {
        FillPosition pos;
        EventCursor<FillEvent> nth(c.c1.first, c.c3.first, n > 0 ? n : 1);
        EventCursor<FillEvent> nth1(c.c1.first, c.c3.first, n + 1);
        std::ptrdiff_t entries = 0;
        for (std::ptrdiff_t t = 0; t < c.rows; ++t) {
            pos.step(c.c1[t], c.c2[t], c.c3[t], c.c4[t]);
            entries += eventsOnRow<FillEvent>(c.c1[t], c.c3[t]);
            const std::ptrdiff_t need = pos.side != kFlat ? n + 1 : n;
            float v;
            if (pos.roundTrip && need == 0) {
                v = pos.shortEntry ? c.c3[t] : c.c1[t];
            } else if (need == 0 || entries < need) {
                v = 0.0f;
            } else {
                EventCursor<FillEvent>& cur = need == n ? nth : nth1;
                cur.follow(entries);
                v = cur.value();
            }
            store.value(&c.out[t], v);
        }
        return kStatusDone;
    });
}

IndicatorStatus exitPriceKernel()
{
    int n;
    if (!readPeriod(3, n)) return kStatusInvalid;
    const FloatColumn out = output(), lx = operand(1), sx = operand(2);
    if (out.empty() || lx.empty() || sx.empty()) return kStatusInvalid;
    const std::ptrdiff_t rows = commonRows(out, lx, sx);
    return withStore([&](auto store) {
        EventCursor<FillEvent> nth(lx.first, sx.first, n);
        std::ptrdiff_t exits = 0;
        for (std::ptrdiff_t t = 0; t < rows; ++t) {
            exits += eventsOnRow<FillEvent>(lx[t], sx[t]);
            float v = 0.0f;
            if (exits >= n) {
                nth.follow(exits);
                v = nth.value();
            }
            store.value(&out[t], v);
        }
        return kStatusDone;
    });
}

// bars_active (filled = false) and bars_filled (filled = true).
IndicatorStatus tradeLengthKernel(bool filled)
{
    int n;
    if (!readCount(5, n)) return kStatusInvalid;
    FourColumns c;
    if (!c.load()) return kStatusInvalid;
    return withStore([&](auto store) {
        FillPosition pos;
        EventCursor<FillEvent> nth(c.c1.first, c.c3.first, n > 0 ? n : 1);
        EventCursor<FillEvent> nth1(c.c1.first, c.c3.first, n + 1);
        NextExit exitN, exitN1;
        std::ptrdiff_t entries = 0;
        for (std::ptrdiff_t t = 0; t < c.rows; ++t) {
            pos.step(c.c1[t], c.c2[t], c.c3[t], c.c4[t]);
            entries += eventsOnRow<FillEvent>(c.c1[t], c.c3[t]);
            std::ptrdiff_t need = n;
            if (pos.side != kFlat) need = n + 1;
            else if (pos.roundTrip && (filled || n == 0)) need = n + 1;
            float v = 0.0f;
            if (need > 0 && entries >= need) {
                EventCursor<FillEvent>& cur = need == n ? nth : nth1;
                NextExit& next = need == n ? exitN : exitN1;
                cur.follow(entries);
                const std::ptrdiff_t e = cur.row;
                const bool ownExit = isFill(cur.onA ? c.c2[e] : c.c4[e]);
                if (ownExit) {
                    v = filled ? 0.0f : 1.0f;
                } else {
                    const std::ptrdiff_t end = next.end(c.c2.first, c.c4.first, e, t);
                    v = static_cast<float>(end - e + (filled ? 0 : 1));
                }
            }
            store.value(&c.out[t], v);
        }
        return kStatusDone;
    });
}

// Bars since the N-th most recent event of operands a and b (1 and 3, or 2 and 4).
template <class Event>
IndicatorStatus barsSinceKernel(int a, int b)
{
    int n;
    if (!readPeriod(5, n)) return kStatusInvalid;
    FourColumns c;
    if (!c.load()) return kStatusInvalid;
    const FloatColumn ca = operand(a), cb = operand(b);
    return withStore([&](auto store) {
        EventCursor<Event> nth(ca.first, cb.first, n);
        std::ptrdiff_t events = 0;
        for (std::ptrdiff_t t = 0; t < c.rows; ++t) {
            events += eventsOnRow<Event>(ca[t], cb[t]);
            float v = 0.0f;
            if (events >= n) {
                nth.follow(events);
                v = static_cast<float>(t - nth.row);
            }
            store.value(&c.out[t], v);
        }
        return kStatusDone;
    });
}

// The value column (operand 5) at the N-th most recent event of operands a and b, copied
// unchanged. minN is the smallest N accepted; N = 0 gives 0 on every row. withRoundTrip: a row
// whose entry is also exited on the row gives the value column's own row.
template <class Event>
IndicatorStatus valueWhenKernel(int a, int b, int minN, bool withRoundTrip)
{
    int n;
    if (!readCount(6, n) || n < minN) return kStatusInvalid;
    FourColumns c;
    if (!c.load()) return kStatusInvalid;
    const FloatColumn values = operand(5);
    if (values.empty()) return kStatusInvalid;
    const std::ptrdiff_t rows = commonRows(c.out, c.c1, c.c2, c.c3, c.c4, values);
    const FloatColumn ca = operand(a), cb = operand(b);
    return withStore([&](auto store) {
        FillPosition pos;
        EventCursor<Event> nth(ca.first, cb.first, n > 0 ? n : 1);
        std::ptrdiff_t events = 0;
        for (std::ptrdiff_t t = 0; t < rows; ++t) {
            if (withRoundTrip) pos.step(c.c1[t], c.c2[t], c.c3[t], c.c4[t]);
            events += eventsOnRow<Event>(ca[t], cb[t]);
            if (withRoundTrip && pos.roundTrip) {
                copyBits(&c.out[t], values[t]);
            } else if (n == 0 || events < n) {
                store.value(&c.out[t], 0.0f);
            } else {
                nth.follow(events);
                copyBits(&c.out[t], values[nth.row]);
            }
        }
        return kStatusDone;
    });
}

// Flags a given number of bars after an entry while the position (or the pending order) lasts.
template <bool Activation>
IndicatorStatus barsSinceEqualKernel(bool orGreater)
{
    int n;
    if (!readCount(5, n)) return kStatusInvalid;
    FourColumns c;
    if (!c.load()) return kStatusInvalid;
    return withStore([&](auto store) {
        enum { kNone, kLongPending, kShortPending } pending = kNone;
        FillPosition pos;
        std::ptrdiff_t k = 0;
        for (std::ptrdiff_t t = 0; t < c.rows; ++t) {
            bool active;
            if constexpr (Activation) {
                if ((pending == kLongPending && isFill(c.c2[t])) ||
                    (pending == kShortPending && isFill(c.c4[t])))
                    pending = kNone;
                if (isActivation(c.c1[t])) {
                    pending = kLongPending;
                    k = 0;
                }
                if (isActivation(c.c3[t])) {
                    pending = kShortPending;
                    k = 0;
                }
                active = pending != kNone;
            } else {
                pos.step(c.c1[t], c.c2[t], c.c3[t], c.c4[t]);
                if (pos.entered()) k = 0;
                active = pos.side != kFlat;
            }
            float v = 0.0f;
            if (active) {
                v = (orGreater ? k >= n : k == n) ? 1.0f : 0.0f;
                ++k;
            }
            store.value(&c.out[t], v);
        }
        return kStatusDone;
    });
}

} // namespace

extern "C" {

TQRIND32_API std::int16_t position(void) { return positionKernel(); }
TQRIND32_API std::int16_t entry_price(void) { return entryPriceKernel(); }
TQRIND32_API std::int16_t exit_price(void) { return exitPriceKernel(); }
TQRIND32_API std::int16_t bars_active(void) { return tradeLengthKernel(false); }
TQRIND32_API std::int16_t bars_filled(void) { return tradeLengthKernel(true); }
TQRIND32_API std::int16_t bars_since_entry_activated(void) { return barsSinceKernel<ActivationEvent>(1, 3); }
TQRIND32_API std::int16_t bars_since_entry_filled(void) { return barsSinceKernel<FillEvent>(1, 3); }
TQRIND32_API std::int16_t bars_since_exit_activated(void) { return barsSinceKernel<ActivationEvent>(1, 3); }
TQRIND32_API std::int16_t bars_since_exit_filled(void) { return barsSinceKernel<FillEvent>(2, 4); }
TQRIND32_API std::int16_t value_when_entry_activated(void) { return valueWhenKernel<ActivationEvent>(1, 3, 1, false); }
TQRIND32_API std::int16_t value_when_entry_filled(void) { return valueWhenKernel<FillEvent>(1, 3, 1, true); }
TQRIND32_API std::int16_t value_when_exit_activated(void) { return valueWhenKernel<ActivationEvent>(1, 3, 1, false); }
TQRIND32_API std::int16_t value_when_exit_filled(void) { return valueWhenKernel<FillEvent>(2, 4, 0, false); }
TQRIND32_API std::int16_t bars_since_activated_equal(void) { return barsSinceEqualKernel<true>(false); }
TQRIND32_API std::int16_t bars_since_activated_equalgreater(void) { return barsSinceEqualKernel<true>(true); }
TQRIND32_API std::int16_t bars_since_filled_equal(void) { return barsSinceEqualKernel<false>(false); }
TQRIND32_API std::int16_t bars_since_filled_equalgreater(void) { return barsSinceEqualKernel<false>(true); }

} // extern "C"
