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

// N (operand 5, a count) and the output with operands 1..4; false when one is invalid.
bool loadWithCount(OperandColumns& c, int& n)
{
    return readCount(5, n) && c.load(4);
}

// Stores rowValue(t) into every output row t, from the first row on.
template <class RowValue>
IndicatorStatus storeEachRow(const OperandColumns& c, RowValue&& rowValue)
{
    return withStore([&](auto store) {
        for (std::ptrdiff_t t = 0; t < c.rows; ++t) store.value(&c[0][t], rowValue(t));
        return kStatusDone;
    });
}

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
    OperandColumns c;
    if (!loadWithCount(c, n)) return kStatusInvalid;
    FillPosition pos;
    EventCursor<FillEvent> exits(c[2].first, c[4].first, n);
    std::ptrdiff_t closed = 0, exitCount = 0;
    return storeEachRow(c, [&](std::ptrdiff_t t) {
        pos.step(c[1][t], c[2][t], c[3][t], c[4][t]);
        closed += pos.closedTrades;
        exitCount += eventsOnRow<FillEvent>(c[2][t], c[4][t]);
        if (n == 0) return static_cast<float>(pos.side);
        if (closed < n) return 0.0f;
        exits.follow(exitCount);
        return exits.onA ? 1.0f : -1.0f;
    });
}

IndicatorStatus entryPriceKernel()
{
    int n;
    OperandColumns c;
    if (!loadWithCount(c, n)) return kStatusInvalid;
    FillPosition pos;
    EventCursor<FillEvent> nth(c[1].first, c[3].first, n > 0 ? n : 1);
    EventCursor<FillEvent> nth1(c[1].first, c[3].first, n + 1);
    std::ptrdiff_t entries = 0;
    return storeEachRow(c, [&](std::ptrdiff_t t) -> float {
        pos.step(c[1][t], c[2][t], c[3][t], c[4][t]);
        entries += eventsOnRow<FillEvent>(c[1][t], c[3][t]);
        const std::ptrdiff_t need = pos.side != kFlat ? n + 1 : n;
        if (pos.roundTrip && need == 0) return pos.shortEntry ? c[3][t] : c[1][t];
        if (need == 0 || entries < need) return 0.0f;
        EventCursor<FillEvent>& cur = need == n ? nth : nth1;
        cur.follow(entries);
        return cur.value();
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
    OperandColumns c;
    if (!loadWithCount(c, n)) return kStatusInvalid;
    FillPosition pos;
    EventCursor<FillEvent> nth(c[1].first, c[3].first, n > 0 ? n : 1);
    EventCursor<FillEvent> nth1(c[1].first, c[3].first, n + 1);
    NextExit exitN, exitN1;
    std::ptrdiff_t entries = 0;
    return storeEachRow(c, [&](std::ptrdiff_t t) {
        pos.step(c[1][t], c[2][t], c[3][t], c[4][t]);
        entries += eventsOnRow<FillEvent>(c[1][t], c[3][t]);
        std::ptrdiff_t need = n;
        if (pos.side != kFlat) need = n + 1;
        else if (pos.roundTrip && (filled || n == 0)) need = n + 1;
        if (need <= 0 || entries < need) return 0.0f;
        EventCursor<FillEvent>& cur = need == n ? nth : nth1;
        NextExit& next = need == n ? exitN : exitN1;
        cur.follow(entries);
        const std::ptrdiff_t e = cur.row;
        const bool ownExit = isFill(cur.onA ? c[2][e] : c[4][e]);
        if (ownExit) return filled ? 0.0f : 1.0f;
        const std::ptrdiff_t end = next.end(c[2].first, c[4].first, e, t);
        return static_cast<float>(end - e + (filled ? 0 : 1));
    });
}

// Bars since the N-th most recent event of operands a and b (1 and 3, or 2 and 4).
template <class Event>
IndicatorStatus barsSinceKernel(int a, int b)
{
    int n;
    OperandColumns c;
    if (!readPeriod(5, n) || !c.load(4)) return kStatusInvalid;
    const FloatColumn& ca = c[a];
    const FloatColumn& cb = c[b];
    EventCursor<Event> nth(ca.first, cb.first, n);
    std::ptrdiff_t events = 0;
    return storeEachRow(c, [&](std::ptrdiff_t t) {
        events += eventsOnRow<Event>(ca[t], cb[t]);
        if (events < n) return 0.0f;
        nth.follow(events);
        return static_cast<float>(t - nth.row);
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
    OperandColumns c;
    if (!c.load(5)) return kStatusInvalid;
    const FloatColumn& values = c[5];
    const std::ptrdiff_t rows = c.rows;
    const FloatColumn& ca = c[a];
    const FloatColumn& cb = c[b];
    return withStore([&](auto store) {
        FillPosition pos;
        EventCursor<Event> nth(ca.first, cb.first, n > 0 ? n : 1);
        std::ptrdiff_t events = 0;
        for (std::ptrdiff_t t = 0; t < rows; ++t) {
            if (withRoundTrip) pos.step(c[1][t], c[2][t], c[3][t], c[4][t]);
            events += eventsOnRow<Event>(ca[t], cb[t]);
            if (withRoundTrip && pos.roundTrip) {
                copyBits(&c[0][t], values[t]);
            } else if (n == 0 || events < n) {
                store.value(&c[0][t], 0.0f);
            } else {
                nth.follow(events);
                copyBits(&c[0][t], values[nth.row]);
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
    OperandColumns c;
    if (!loadWithCount(c, n)) return kStatusInvalid;
    enum { kNone, kLongPending, kShortPending } pending = kNone;
    FillPosition pos;
    std::ptrdiff_t k = 0;
    return storeEachRow(c, [&](std::ptrdiff_t t) {
        bool active;
        if constexpr (Activation) {
            if ((pending == kLongPending && isFill(c[2][t])) || (pending == kShortPending && isFill(c[4][t])))
                pending = kNone;
            if (isActivation(c[1][t])) {
                pending = kLongPending;
                k = 0;
            }
            if (isActivation(c[3][t])) {
                pending = kShortPending;
                k = 0;
            }
            active = pending != kNone;
        } else {
            pos.step(c[1][t], c[2][t], c[3][t], c[4][t]);
            if (pos.entered()) k = 0;
            active = pos.side != kFlat;
        }
        if (!active) return 0.0f;
        const float v = (orGreater ? k >= n : k == n) ? 1.0f : 0.0f;
        ++k;
        return v;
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
