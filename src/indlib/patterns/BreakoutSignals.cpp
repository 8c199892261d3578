// Breakout and crossover signals: comparisons and crossings of two series, and composites that
// first compute the indicators to compare (moving averages, bands, envelopes, moving extremes,
// commodity channel index, stochastics, Williams %R).

#include "indlib/averages/MovingAverages.h"
#include "indlib/frame/Frame.h"
#include "indlib/frame/Windows.h"
#include "indlib/oscillators/MovingHighLow.h"
#include "indlib/oscillators/Oscillators.h"

#include <tqrind32/breakouts.h>
#include <tqrind32/tqrind32.h>

namespace corv::indlib {
namespace {

// Forward walk over the output with operands 1 and 2 wrapping (a one-element constant applies to
// every row). rule(a, b) gives the value to store.
template <class Rule>
IndicatorStatus compareWalk(Rule&& rule)
{
    const FloatColumn out = output();
    const FloatColumn c1 = operand(1), c2 = operand(2);
    if (out.empty() || c1.empty() || c2.empty()) return kStatusDone;
    return withStore([&](auto store) {
        WrapReader a(c1), b(c2);
        for (std::ptrdiff_t i = 0; i < out.n; ++i) {
            const float x = a.next(), y = b.next();
            if (isMissing(x) || isMissing(y))
                out[i] = kMissing;
            else
                rule(store, &out[i], x, y);
        }
        return kStatusDone;
    });
}

IndicatorStatus above()
{
    return compareWalk([](auto store, float* row, float a, float b) { store.value(row, a > b ? 1.0f : 0.0f); });
}

IndicatorStatus below()
{
    return compareWalk([](auto store, float* row, float a, float b) { store.value(row, a < b ? 1.0f : 0.0f); });
}

// Flags the first row on which operand 1 is beyond operand 2 after a row on which it was short
// of it (kAbove: crossing upwards). Equal rows and missing rows keep the state.
template <bool kAbove>
IndicatorStatus breakout()
{
    bool armed = false, first = true;
    return compareWalk([&](auto store, float* row, float a, float b) {
        const bool beyond = kAbove ? a > b : a < b;
        const bool shortOf = kAbove ? a < b : a > b;
        if (first) {
            *row = kMissing;
            first = false;
        } else {
            store.value(row, armed && beyond ? 1.0f : 0.0f);
        }
        if (shortOf) armed = true;
        else if (beyond) armed = false;
    });
}

IndicatorStatus lagOne()
{
    const FloatColumn out = output();
    const FloatColumn in = operand(1);
    if (out.empty() || in.empty()) return kStatusDone;
    return withStore([&](auto store) {
        WrapReader a(in);
        bool have = false;
        float prev = 0.0f;
        for (std::ptrdiff_t i = 0; i < out.n; ++i) {
            const float x = a.next();  // read before the row is written (safe in place)
            if (isMissing(x)) {
                out[i] = kMissing;
                continue;
            }
            if (have)
                store.value(&out[i], prev);
            else
                out[i] = kMissing;
            prev = x;
            have = true;
        }
        return kStatusDone;
    });
}

using Step = IndicatorStatus (*)();

#define CORV_TRY(expr)                                                                             \
    do {                                                                                           \
        if (const IndicatorStatus s_ = (expr); s_ != kStatusDone) return s_;                       \
    } while (0)

// The first indicator into the output, then the operator over operand 1 and the output.
IndicatorStatus priceAgainst(Step first, Step op)
{
    CompositeOperands ops;
    CORV_TRY(first());
    ops.set({ops.op(0), ops.op(1), ops.op(0)});
    return op();
}

// Two indicators: the first into the output, the second into the scratch column (with the
// operand layout `second` given as its entries 1, 2, ...), then the operator over both.
IndicatorStatus twoIndicators(Step first, Step second, std::initializer_list<int> secondOperands,
                              Step op, bool scratchFirst = false)
{
    CompositeOperands ops;
    const int scratch = ops.scratch();
    if (slotColumn(scratch).empty()) return kStatusNoMemory;
    CORV_TRY(first());
    ops.restore();
    setMapEntry(0, scratch);
    int k = 1;
    for (int operandSlot : secondOperands) setMapEntry(k++, operandSlot);
    CORV_TRY(second());
    if (scratchFirst)
        ops.set({ops.op(0), scratch, ops.op(0)});
    else
        ops.set({ops.op(0), ops.op(0), scratch});
    return op();
}

// Two averages of operands 1 and 2 over the period at operand 3, compared row by row.
IndicatorStatus averagesCompared(Step op)
{
    CompositeOperands ops;
    const int scratch = ops.scratch();
    if (slotColumn(scratch).empty()) return kStatusNoMemory;
    ops.set({ops.op(0), ops.op(1), ops.op(3)});
    CORV_TRY(simpleMovavg());
    ops.set({scratch, ops.op(2), ops.op(3)});
    CORV_TRY(simpleMovavg());
    ops.set({ops.op(0), ops.op(0), scratch});
    return op();
}

// A moving extreme lagged by one valid row, crossed by operand 1.
IndicatorStatus extremeBreakout(Step extreme, Step op)
{
    CompositeOperands ops;
    CORV_TRY(extreme());
    ops.set({ops.op(0), ops.op(0)});
    CORV_TRY(lagOne());
    ops.set({ops.op(0), ops.op(1), ops.op(0)});
    return op();
}

IndicatorStatus percentR(Step op)
{
    CompositeOperands ops;
    CORV_TRY(williamsPercentR());
    ops.set({ops.op(0), ops.op(0), ops.op(5)});
    return op();
}

IndicatorStatus sameAverages(Step average, Step op)
{
    CompositeOperands ops;
    return twoIndicators(average, average, {ops.op(1), ops.op(3)}, op);
}

IndicatorStatus cciCrossover(Step op)
{
    CompositeOperands ops;
    return twoIndicators(commodityChannelIndex, commodityChannelIndex,
                         {ops.op(1), ops.op(2), ops.op(3), ops.op(6), ops.op(7)}, op);
}

IndicatorStatus stochasticCrossover(Step op)
{
    CompositeOperands ops;
    return twoIndicators(stochasticK, stochasticK, {ops.op(1), ops.op(2), ops.op(3), ops.op(5)}, op);
}

IndicatorStatus stochasticKdCrossover(Step op)
{
    CompositeOperands ops;
    return twoIndicators(stochasticK, stochasticD,
                         {ops.op(1), ops.op(2), ops.op(3), ops.op(5), ops.op(6)}, op, true);
}

} // namespace
} // namespace corv::indlib

using namespace corv::indlib;

extern "C" {

TQRIND32_API std::int16_t above(void) { return corv::indlib::above(); }
TQRIND32_API std::int16_t below(void) { return corv::indlib::below(); }
TQRIND32_API std::int16_t breakout_above(void) { return breakout<true>(); }
TQRIND32_API std::int16_t breakout_below(void) { return breakout<false>(); }
TQRIND32_API std::int16_t lag1(void) { return lagOne(); }

TQRIND32_API std::int16_t percent_r_above(void) { return percentR(corv::indlib::below); }
TQRIND32_API std::int16_t percent_r_below(void) { return percentR(corv::indlib::above); }

TQRIND32_API std::int16_t bollinger_band_high_breakout(void)
{
    return priceAgainst(bollinger_band_high, breakout<true>);
}
TQRIND32_API std::int16_t bollinger_band_low_breakout(void)
{
    return priceAgainst(bollinger_band_low, breakout<false>);
}

TQRIND32_API std::int16_t moving_high_breakout(void) { return extremeBreakout(movingHigh, breakout<true>); }
TQRIND32_API std::int16_t moving_low_breakout(void) { return extremeBreakout(movingLow, breakout<false>); }

TQRIND32_API std::int16_t cci_crossover_above(void) { return cciCrossover(breakout<true>); }
TQRIND32_API std::int16_t cci_crossover_below(void) { return cciCrossover(breakout<false>); }

TQRIND32_API std::int16_t close_avg_above_open_avg(void) { return averagesCompared(corv::indlib::below); }
TQRIND32_API std::int16_t close_avg_below_open_avg(void) { return averagesCompared(corv::indlib::above); }

TQRIND32_API std::int16_t simple_movavg_crossover_above(void) { return sameAverages(simpleMovavg, breakout<true>); }
TQRIND32_API std::int16_t simple_movavg_crossover_below(void) { return sameAverages(simpleMovavg, breakout<false>); }
TQRIND32_API std::int16_t exp_movavg_crossover_above(void) { return sameAverages(exponentialMovavg, breakout<true>); }
TQRIND32_API std::int16_t exp_movavg_crossover_below(void) { return sameAverages(exponentialMovavg, breakout<false>); }
TQRIND32_API std::int16_t linwgt_movavg_crossover_above(void) { return sameAverages(linwgtMovavg, breakout<true>); }
TQRIND32_API std::int16_t linwgt_movavg_crossover_below(void) { return sameAverages(linwgtMovavg, breakout<false>); }

TQRIND32_API std::int16_t price_above_simple_movavg(void) { return priceAgainst(simpleMovavg, corv::indlib::above); }
TQRIND32_API std::int16_t price_below_simple_movavg(void) { return priceAgainst(simpleMovavg, corv::indlib::below); }
TQRIND32_API std::int16_t price_above_exp_movavg(void) { return priceAgainst(exponentialMovavg, corv::indlib::above); }
TQRIND32_API std::int16_t price_below_exp_movavg(void) { return priceAgainst(exponentialMovavg, corv::indlib::below); }
TQRIND32_API std::int16_t price_above_linwgt_movavg(void) { return priceAgainst(linwgtMovavg, corv::indlib::above); }
TQRIND32_API std::int16_t price_below_linwgt_movavg(void) { return priceAgainst(linwgtMovavg, corv::indlib::below); }

TQRIND32_API std::int16_t simple_envelope_high_breakout(void)
{
    return priceAgainst(simple_movavg_envelope_high, breakout<true>);
}
TQRIND32_API std::int16_t simple_envelope_low_breakout(void)
{
    return priceAgainst(simple_movavg_envelope_low, breakout<false>);
}
TQRIND32_API std::int16_t exp_envelope_high_breakout(void)
{
    return priceAgainst(exponential_movavg_envelope_high, breakout<true>);
}
TQRIND32_API std::int16_t exp_envelope_low_breakout(void)
{
    return priceAgainst(exponential_movavg_envelope_low, breakout<false>);
}
TQRIND32_API std::int16_t linwgt_envelope_high_breakout(void)
{
    return priceAgainst(linwgt_movavg_envelope_high, breakout<true>);
}
TQRIND32_API std::int16_t linwgt_envelope_low_breakout(void)
{
    return priceAgainst(linwgt_movavg_envelope_low, breakout<false>);
}

TQRIND32_API std::int16_t stochastic_crossover_above(void) { return stochasticCrossover(breakout<true>); }
TQRIND32_API std::int16_t stochastic_crossover_below(void) { return stochasticCrossover(breakout<false>); }
TQRIND32_API std::int16_t stochastic_kd_crossover_above(void) { return stochasticKdCrossover(breakout<true>); }
TQRIND32_API std::int16_t stochastic_kd_crossover_below(void) { return stochasticKdCrossover(breakout<false>); }

} // extern "C"
