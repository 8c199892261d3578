#pragma once
// Breakout and crossover signals of TqrInd32 (computations: no arguments, operands through the
// slots). Flags are 1 or 0; rows with a missing operand, and the first row of a crossing, are
// missing.
//
// Base operators (operands 1 and 2 wrap: a one-element constant applies to every row):
//   above, below, breakout_above, breakout_below; lag1 (operand 1 only).
// Composites (operands as the chained indicators take them):
//   percent_r_above/below (1-3 high, low, close, 4 period, 5 level),
//   bollinger_band_high/low_breakout (1 series, 2 period, 3 width),
//   moving_high/low_breakout (1 series, 2 period),
//   cci_crossover_above/below (1-3 prices, 4-5 first index, 6-7 second index),
//   close_avg_above/below_open_avg (1 opens, 2 closes, 3 period),
//   simple_/exp_/linwgt_movavg_crossover_above/below (1 series, 2 and 3 parameters),
//   price_above/below_simple/exp/linwgt_movavg (1 series, 2 parameter),
//   simple_/exp_/linwgt_envelope_high/low_breakout (1 series, 2 parameter, 3 width),
//   stochastic_crossover_above/below (1-3 high, low, close, 4 and 5 periods),
//   stochastic_kd_crossover_above/below (1-3, 4 %K period, 5 %K period of %D, 6 %D period).

#include <cstdint>

#include <tqrind32/api.h>

extern "C" {

TQRIND32_API std::int16_t above(void);
TQRIND32_API std::int16_t below(void);
TQRIND32_API std::int16_t breakout_above(void);
TQRIND32_API std::int16_t breakout_below(void);
TQRIND32_API std::int16_t lag1(void);
TQRIND32_API std::int16_t percent_r_above(void);
TQRIND32_API std::int16_t percent_r_below(void);
TQRIND32_API std::int16_t bollinger_band_high_breakout(void);
TQRIND32_API std::int16_t bollinger_band_low_breakout(void);
TQRIND32_API std::int16_t moving_high_breakout(void);
TQRIND32_API std::int16_t moving_low_breakout(void);
TQRIND32_API std::int16_t cci_crossover_above(void);
TQRIND32_API std::int16_t cci_crossover_below(void);
TQRIND32_API std::int16_t close_avg_above_open_avg(void);
TQRIND32_API std::int16_t close_avg_below_open_avg(void);
TQRIND32_API std::int16_t simple_movavg_crossover_above(void);
TQRIND32_API std::int16_t simple_movavg_crossover_below(void);
TQRIND32_API std::int16_t exp_movavg_crossover_above(void);
TQRIND32_API std::int16_t exp_movavg_crossover_below(void);
TQRIND32_API std::int16_t linwgt_movavg_crossover_above(void);
TQRIND32_API std::int16_t linwgt_movavg_crossover_below(void);
TQRIND32_API std::int16_t price_above_simple_movavg(void);
TQRIND32_API std::int16_t price_below_simple_movavg(void);
TQRIND32_API std::int16_t price_above_exp_movavg(void);
TQRIND32_API std::int16_t price_below_exp_movavg(void);
TQRIND32_API std::int16_t price_above_linwgt_movavg(void);
TQRIND32_API std::int16_t price_below_linwgt_movavg(void);
TQRIND32_API std::int16_t simple_envelope_high_breakout(void);
TQRIND32_API std::int16_t simple_envelope_low_breakout(void);
TQRIND32_API std::int16_t exp_envelope_high_breakout(void);
TQRIND32_API std::int16_t exp_envelope_low_breakout(void);
TQRIND32_API std::int16_t linwgt_envelope_high_breakout(void);
TQRIND32_API std::int16_t linwgt_envelope_low_breakout(void);
TQRIND32_API std::int16_t stochastic_crossover_above(void);
TQRIND32_API std::int16_t stochastic_crossover_below(void);
TQRIND32_API std::int16_t stochastic_kd_crossover_above(void);
TQRIND32_API std::int16_t stochastic_kd_crossover_below(void);

} // extern "C"
