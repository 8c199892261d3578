// Price targets, stop levels, trailing levels, entry activation, inactivity flags and extremes of
// a column since a trade event, read from a strategy's fill and signal columns in one forward
// pass with the fill-form position state.

#include "indlib/frame/Frame.h"
#include "indlib/frame/Windows.h"
#include "indlib/trading/TradeEvents.h"

#include <tqrind32/trading.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

using namespace corv::indlib;
using namespace corv::indlib::trade;

namespace {

constexpr float kFarBelow = -3.4E13f;  // reference of a long trade without a high on the row
constexpr float kFarAbove = 3.4E13f;

// T: a distance that must be present and not negative.
bool readDistance(int k, double& t)
{
    float v;
    if (!readNumber(k, v) || isMissing(v) || !(v >= 0.0f)) return false;
    t = v;
    return true;
}

enum class Form { Points, Percent };

// A gain as points, or as a percentage of base.
template <Form F>
double measured(double gain, double base)
{
    return F == Form::Points ? gain : gain * 100.0 / base;
}

// x lowered or raised by T points or T percent.
template <Form F>
double lowered(double x, double t)
{
    return F == Form::Points ? x - t : x - x * t * 0.01;
}
template <Form F>
double raised(double x, double t)
{
    return F == Form::Points ? x + t : x * t * 0.01 + x;
}

// One forward pass over the rows of c with the fill-form position of the four fill columns at
// operands fills .. fills + 3: rule(store, pos, i, row) writes output row i after the position
// has taken in the row.
template <class Rule>
IndicatorStatus eachRowWithPosition(const OperandColumns& c, int fills, Rule&& rule)
{
    return withStore([&](auto store) {
        FillPosition pos;
        for (std::ptrdiff_t i = 0; i < c.rows; ++i) {
            pos.step(c[fills][i], c[fills + 1][i], c[fills + 2][i], c[fills + 3][i]);
            rule(store, pos, i, &c[0][i]);
        }
        return kStatusDone;
    });
}

// Profit-target flags (levels = false) and levels (levels = true): 1 price, 2-5 fills, 6 T.
template <Form F>
IndicatorStatus priceTarget(bool levels)
{
    double t;
    OperandColumns c;
    if (!readDistance(6, t) || !c.load(5)) return kStatusInvalid;
    return eachRowWithPosition(c, 2, [&](const auto& store, const FillPosition& pos, std::ptrdiff_t i, float* row) {
        if (pos.side == kFlat) {
            store.value(row, levels ? kMissing : 0.0f);
            return;
        }
        const float price = c[1][i];
        if (isMissing(price)) return;  // the row is left as it was
        const double e = pos.entry, p = price;
        double v;
        if (levels) {
            if (pos.side == kLong) v = F == Form::Points ? e + t : (t * 0.01 + 1.0) * e;
            else v = lowered<F>(e, t);
        } else {
            v = measured<F>(pos.side == kLong ? p - e : e - p, e) >= t ? 1.0 : 0.0;
        }
        store.value(row, static_cast<float>(v));
    });
}

// Fixed stop level at a distance from the entry: 1-4 fills, 5 T.
template <Form F>
IndicatorStatus priceFloor()
{
    double t;
    OperandColumns c;
    if (!readDistance(5, t) || !c.load(4)) return kStatusInvalid;
    return eachRowWithPosition(c, 1, [&](const auto& store, const FillPosition& pos, std::ptrdiff_t, float* row) {
        const double e = pos.entry;
        if (pos.side == kFlat) *row = kMissing;
        else if (pos.side == kLong) store.value(row, static_cast<float>(lowered<F>(e, t)));
        else store.value(row, static_cast<float>(raised<F>(e, t)));
    });
}

// Trailing level from the best price since the entry: 1 high, 2 low, 3-6 fills, 7 T.
template <Form F>
IndicatorStatus trailingPrice()
{
    double t;
    OperandColumns c;
    if (!readDistance(7, t) || !c.load(6)) return kStatusInvalid;
    float best = 0.0f;
    return eachRowWithPosition(c, 3, [&](const auto& store, const FillPosition& pos, std::ptrdiff_t i, float* row) {
        if (pos.entered()) best = pos.entry;
        const float high = c[1][i], low = c[2][i];
        if (pos.side == kLong) {
            if (isPresent(high) && high > best) best = high;
            store.value(row, static_cast<float>(lowered<F>(best, t)));
        } else if (pos.side == kShort) {
            if (isPresent(low) && low < best) best = low;
            store.value(row, static_cast<float>(raised<F>(best, t)));
        } else {
            *row = kMissing;
        }
    });
}

// The entry price once the trade has been more than T ahead: 1 high, 2 low, 3-6 fills, 7 T.
template <Form F>
IndicatorStatus entryActivation()
{
    double t;
    OperandColumns c;
    if (!readDistance(7, t) || !c.load(6)) return kStatusInvalid;
    bool active = false;
    return eachRowWithPosition(c, 3, [&](const auto& store, const FillPosition& pos, std::ptrdiff_t i, float* row) {
        if (pos.entered()) active = false;
        const float high = c[1][i], low = c[2][i];
        const double e = pos.entry;
        if (pos.side == kFlat) {
            *row = kMissing;
            return;
        }
        if (pos.side == kLong && isPresent(high)) {
            if (measured<F>(double(high) - e, e) > t) active = true;
        } else if (pos.side == kShort && isPresent(low)) {
            if (measured<F>(e - double(low), e) > t) active = true;
        }
        if (active) store.value(row, pos.entry);
        else *row = kMissing;
    });
}

// A trade older than N bars without a favourable move of more than T within its last N bars:
// 1 high, 2 low, 3-6 fills, 7 T, 8 N.
template <Form F>
IndicatorStatus priceInactivity()
{
    double t;
    int n;
    if (!readDistance(7, t) || !readPeriod(8, n)) return kStatusInvalid;
    OperandColumns c;
    if (!c.load(6)) return kStatusInvalid;
    const FloatColumn& high = c[1];
    const FloatColumn& low = c[2];
    std::ptrdiff_t k = 0;
    return eachRowWithPosition(c, 3, [&](const auto& store, const FillPosition& pos, std::ptrdiff_t i, float* row) {
        if (pos.entered()) k = 0;
        if (pos.side == kFlat) {
            store.value(row, 0.0f);
            return;
        }
        ++k;
        bool moved = false;
        const std::ptrdiff_t stop = std::max<std::ptrdiff_t>(0, i - n + 1);
        if (pos.side == kLong) {
            double r = isPresent(high[i]) ? double(high[i]) : double(kFarBelow);
            for (std::ptrdiff_t j = i; j >= stop && !moved; --j) {
                const float l = low[j], h = high[j];
                if (isPresent(l) && measured<F>(r - double(l), double(l)) > t) moved = true;
                if (!moved && isPresent(h) && double(h) > r) r = h;
            }
        } else {
            double r = isPresent(low[i]) ? double(low[i]) : double(kFarAbove);
            for (std::ptrdiff_t j = i; j >= stop && !moved; --j) {
                const float l = low[j], h = high[j];
                if (isPresent(h) && measured<F>(double(h) - r, double(h)) > t) moved = true;
                if (!moved && isPresent(l) && double(l) < r) r = l;
            }
        }
        store.value(row, (k > n && !moved) ? 1.0f : 0.0f);
    });
}

// Extreme of the rows [e, current] of a column while the current row advances and e (the row of
// the N-th most recent event) only moves forward. The rows are split into a front segment, for
// which the extremes of every suffix are known, and the newer rows after it, whose running
// extreme is kept; when e passes the front segment, the newer rows become the front segment and
// their suffix extremes are formed once. Each row takes part in one such rebuild, so a row costs
// O(1) on average, without data-dependent branches in the hot loop. Missing values are skipped.
template <bool Max>
class SinceExtreme
{
public:
    explicit SinceExtreme(const float* values) : v_(values) {}

    // Folds in the value of the next row (rows are added in order from row 0).
    void add(std::ptrdiff_t row)
    {
        const float x = v_[row];
        if (isPresent(x)) {
            backAny_ = true;
            backBest_ = better(backBest_, x);
        }
        cur_ = row;
    }

    // The extreme over [e, current row]; false when every value there is missing. Sets `failed`
    // when working memory is not available.
    bool query(std::ptrdiff_t e, float& out, bool& failed)
    {
        if (e >= frontEnd_ && !rebuild()) {
            failed = true;
            return false;
        }
        const std::ptrdiff_t k = e - frontStart_;
        const bool any = any_[k] != 0 || backAny_;
        out = better(suffix_[k], backBest_);
        return any;
    }

private:
    static constexpr float kWorst = Max ? -std::numeric_limits<float>::infinity() : std::numeric_limits<float>::infinity();
    static float better(float a, float b) { return Max ? (a < b ? b : a) : (b < a ? b : a); }

    bool rebuild()
    {
        const std::ptrdiff_t start = frontEnd_, end = cur_ + 1, len = end - start;
        suffix_ = workBuffer<float, 6>(static_cast<std::size_t>(len) + 1);
        any_ = workBuffer<unsigned char, 7>(static_cast<std::size_t>(len) + 1);
        if (suffix_ == nullptr || any_ == nullptr) return false;
        float best = kWorst;
        unsigned char any = 0;
        for (std::ptrdiff_t j = len - 1; j >= 0; --j) {
            const float x = v_[start + j];
            const bool present = isPresent(x);
            best = present ? better(best, x) : best;
            any |= static_cast<unsigned char>(present);
            suffix_[j] = best;
            any_[j] = any;
        }
        frontStart_ = start;
        frontEnd_ = end;
        backBest_ = kWorst;
        backAny_ = false;
        return true;
    }

    const float* v_;
    float* suffix_ = nullptr;
    unsigned char* any_ = nullptr;
    std::ptrdiff_t frontStart_ = 0, frontEnd_ = 0, cur_ = -1;
    float backBest_ = kWorst;
    bool backAny_ = false;
};

// Highest (Max) or lowest value of operand 5 from the N-th most recent event of operands a and b
// through the current row: 1-4 events, 5 value column, 6 N.
template <class Event, bool Max>
IndicatorStatus extremeSince(int a, int b, int minN, bool entryFills)
{
    int n;
    if (!readCount(6, n) || n < minN) return kStatusInvalid;
    OperandColumns c;
    if (!c.load(5)) return kStatusInvalid;
    const FloatColumn& values = c[5];
    return withStore([&](auto store) {
        SinceExtreme<Max> since(values.first);
        FillPosition pos;
        EventCursor<Event> nth(c[a].first, c[b].first, n > 0 ? n : 1);
        std::ptrdiff_t events = 0;
        for (std::ptrdiff_t i = 0; i < c.rows; ++i) {
            if (entryFills) pos.step(c[1][i], c[2][i], c[3][i], c[4][i]);
            events += eventsOnRow<Event>(c[a][i], c[b][i]);
            since.add(i);
            const float v = values[i];
            float* row = &c[0][i];
            if (entryFills && pos.roundTrip) {
                if (isMissing(v)) *row = kMissing;
                else store.value(row, v);
            } else if (n == 0 || events < n) {
                store.value(row, 0.0f);
            } else {
                nth.follow(events);
                float best;
                bool failed = false;
                const bool any = since.query(nth.row, best, failed);
                if (failed) return kStatusNoMemory;
                if (any) store.value(row, best);
                else *row = kMissing;
            }
        }
        return kStatusDone;
    });
}

} // namespace

extern "C" {

TQRIND32_API std::int16_t price_change_target_points(void) { return priceTarget<Form::Points>(false); }
TQRIND32_API std::int16_t price_change_target_percent(void) { return priceTarget<Form::Percent>(false); }
TQRIND32_API std::int16_t price_change_targetvalue_points(void) { return priceTarget<Form::Points>(true); }
TQRIND32_API std::int16_t price_change_targetvalue_percent(void) { return priceTarget<Form::Percent>(true); }
TQRIND32_API std::int16_t price_floor_points(void) { return priceFloor<Form::Points>(); }
TQRIND32_API std::int16_t price_floor_percent(void) { return priceFloor<Form::Percent>(); }
TQRIND32_API std::int16_t trailing_price_points(void) { return trailingPrice<Form::Points>(); }
TQRIND32_API std::int16_t trailing_price_percent(void) { return trailingPrice<Form::Percent>(); }
TQRIND32_API std::int16_t entry_price_point_activation(void) { return entryActivation<Form::Points>(); }
TQRIND32_API std::int16_t entry_price_percent_activation(void) { return entryActivation<Form::Percent>(); }
TQRIND32_API std::int16_t price_inactivity_points(void) { return priceInactivity<Form::Points>(); }
TQRIND32_API std::int16_t price_inactivity_percent(void) { return priceInactivity<Form::Percent>(); }
TQRIND32_API std::int16_t maxvalue_since_entry_activated(void) { return extremeSince<ActivationEvent, true>(1, 3, 1, false); }
TQRIND32_API std::int16_t maxvalue_since_entry_filled(void) { return extremeSince<FillEvent, true>(1, 3, 1, true); }
TQRIND32_API std::int16_t maxvalue_since_exit_activated(void) { return extremeSince<ActivationEvent, true>(1, 3, 1, false); }
TQRIND32_API std::int16_t maxvalue_since_exit_filled(void) { return extremeSince<FillEvent, true>(2, 4, 0, false); }
TQRIND32_API std::int16_t minvalue_since_entry_activated(void) { return extremeSince<ActivationEvent, false>(1, 3, 1, false); }
TQRIND32_API std::int16_t minvalue_since_entry_filled(void) { return extremeSince<FillEvent, false>(1, 3, 1, true); }
TQRIND32_API std::int16_t minvalue_since_exit_activated(void) { return extremeSince<ActivationEvent, false>(1, 3, 1, false); }
TQRIND32_API std::int16_t minvalue_since_exit_filled(void) { return extremeSince<FillEvent, false>(2, 4, 0, false); }

} // extern "C"
