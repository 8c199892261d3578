#pragma once
// Trade events of a strategy's fill and signal columns, shared by the trading-position, price
// target and trading statistics computations.
//
// Fill form: a row holds a fill when it is not missing (the value is the fill price).
// Activation form: a row holds an activation when it is not missing and equals exactly 1.
// The fill-form position state walks long entry, long exit, short entry and short exit fills.

#include "indlib/frame/Frame.h"

#include <algorithm>
#include <cstddef>

namespace corv::indlib::trade {

inline bool isFill(float v) { return isPresent(v); }
inline bool isActivation(float v) { return isPresent(v) && v == 1.0f; }

struct FillEvent
{
    bool operator()(float v) const { return isFill(v); }
};
struct ActivationEvent
{
    bool operator()(float v) const { return isActivation(v); }
};

enum Side : int { kFlat = 0, kLong = 1, kShort = -1 };

// Position state of the fill form. step() applies one row: the long step, then the short step.
struct FillPosition
{
    int side = kFlat;
    float entry = 0.0f;        // price of the latest entry fill
    // Results of the last step:
    bool longEntry = false;
    bool shortEntry = false;
    bool roundTrip = false;    // the row's entry was also exited on the row (short entry decides)
    int closedTrades = 0;      // trades closed on the row (0, 1 or 2)

    void step(float le, float lx, float se, float sx)
    {
        longEntry = isFill(le);
        shortEntry = isFill(se);
        roundTrip = false;
        closedTrades = 0;
        if (longEntry) {
            side = kLong;
            entry = le;
            roundTrip = isFill(lx);
            if (roundTrip) {
                side = kFlat;
                ++closedTrades;
            }
        } else if (side == kLong && isFill(lx)) {
            side = kFlat;
            ++closedTrades;
        }
        if (shortEntry) {
            side = kShort;
            entry = se;
            roundTrip = isFill(sx);
            if (roundTrip) {
                side = kFlat;
                ++closedTrades;
            }
        } else if (side == kShort && isFill(sx)) {
            side = kFlat;
            ++closedTrades;
        }
    }
    bool entered() const { return longEntry || shortEntry; }
};

// The m-th most recent event of a pair of event columns (a: the long column, b: the short one).
// Searching back from the current row, a row's long event comes before its short event, so in
// time order a row's short event precedes its long one. The cursor only moves forward: follow()
// is called with the number of events seen up to the current row (at least m) and advances to
// the event that is the m-th most recent of them; over a whole pass it reads each row once.
template <class Event>
struct EventCursor
{
    const float* a = nullptr;
    const float* b = nullptr;
    std::ptrdiff_t m = 1;
    std::ptrdiff_t index = 0;  // 1-based time-order index of the current event (0: none yet)
    std::ptrdiff_t row = -1;
    bool onA = true;           // the current event is in column a (long)

    EventCursor() = default;
    EventCursor(const float* longCol, const float* shortCol, std::ptrdiff_t m_) : a(longCol), b(shortCol), m(m_) {}

    void follow(std::ptrdiff_t count)
    {
        const Event ev{};
        while (index < count - m + 1) {
            if (row >= 0 && !onA && ev(a[row])) {
                onA = true;
            } else {
                for (;;) {
                    ++row;
                    if (ev(b[row])) {
                        onA = false;
                        break;
                    }
                    if (ev(a[row])) {
                        onA = true;
                        break;
                    }
                }
            }
            ++index;
        }
    }
    float value() const { return onA ? a[row] : b[row]; }
};

// Counts the events of one row in the pair (a row with both counts two).
template <class Event>
inline int eventsOnRow(float a, float b)
{
    const Event ev{};
    return (ev(a) ? 1 : 0) + (ev(b) ? 1 : 0);
}

// The output (index 0) and operands 1..count of a computation, walked together from their first
// rows over the rows that all of them hold.
struct OperandColumns
{
    FloatColumn c[9];
    std::ptrdiff_t rows = 0;

    // Loads the output and operands 1..count (at most 8); false when one is not registered.
    bool load(int count)
    {
        c[0] = output();
        rows = c[0].n;
        for (int k = 0; k <= count; ++k) {
            if (k > 0) c[k] = operand(k);
            if (c[k].empty()) return false;
            rows = std::min(rows, c[k].n);
        }
        return true;
    }
    const FloatColumn& operator[](int k) const { return c[k]; }
};

} // namespace corv::indlib::trade
