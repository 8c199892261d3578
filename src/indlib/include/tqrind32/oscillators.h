#pragma once
// Classic oscillators of TqrInd32 (computations: no arguments, operands through the slots).
//
//   commodity_channel_index     1-3 prices, 4 period (>= 2), 5 factor (> 0)
//   directional_movement_index  1 high, 2 low, 3 close, 4 smoothing fraction (0 < a <= 1)
//   relative_strength_index     1 series, 2 period
//   relative_momentum_index     1 series, 2 momentum lag, 3 period
//   stochastic_k, williams_percent_r          1 high, 2 low, 3 close, 4 period
//   money_flow_index, positive_money_flow, negative_money_flow   1-4 prices, 5 volume, 6 period
//   parabolic                   not available: always status 1
// Stochastic compositions:
//   simple_stochastic_k (1 series, 2 period), stochastic_d (1-4 as stochastic_k, 5 %D period),
//   simple_stochastic_d (1 series, 2 %K period, 3 %D period), stochastic_slow_d (1-4, 5 and 6
//   smoothing periods), simple_stochastic_slow_d (1 series, 2 %K period, 3 and 4 smoothing
//   periods), stochastic_RSI (1 series, 2 RSI period, 3 stochastic period).
// Smoothed variants (cci_, dmi_, rsi_, percent_k_, percent_r_ with the suffixes exp_movavg,
// exp_movavg_diff, simple_movavg, simple_movavg_diff, volwgt_movavg, volwgt_movavg_diff) take
// their smoothing parameters after the raw computation's operands.

#include <cstdint>

#include <tqrind32/api.h>

extern "C" {

TQRIND32_API std::int16_t commodity_channel_index(void);
TQRIND32_API std::int16_t directional_movement_index(void);
TQRIND32_API std::int16_t relative_strength_index(void);
TQRIND32_API std::int16_t relative_momentum_index(void);
TQRIND32_API std::int16_t stochastic_k(void);
TQRIND32_API std::int16_t williams_percent_r(void);
TQRIND32_API std::int16_t money_flow_index(void);
TQRIND32_API std::int16_t positive_money_flow(void);
TQRIND32_API std::int16_t negative_money_flow(void);
TQRIND32_API std::int16_t parabolic(void);

TQRIND32_API std::int16_t simple_stochastic_k(void);
TQRIND32_API std::int16_t stochastic_d(void);
TQRIND32_API std::int16_t simple_stochastic_d(void);
TQRIND32_API std::int16_t stochastic_slow_d(void);
TQRIND32_API std::int16_t simple_stochastic_slow_d(void);
TQRIND32_API std::int16_t stochastic_RSI(void);

// Smoothed variants
TQRIND32_API std::int16_t cci_exp_movavg(void);
TQRIND32_API std::int16_t cci_exp_movavg_diff(void);
TQRIND32_API std::int16_t cci_simple_movavg(void);
TQRIND32_API std::int16_t cci_simple_movavg_diff(void);
TQRIND32_API std::int16_t cci_volwgt_movavg(void);
TQRIND32_API std::int16_t cci_volwgt_movavg_diff(void);
TQRIND32_API std::int16_t dmi_exp_movavg(void);
TQRIND32_API std::int16_t dmi_exp_movavg_diff(void);
TQRIND32_API std::int16_t dmi_simple_movavg(void);
TQRIND32_API std::int16_t dmi_simple_movavg_diff(void);
TQRIND32_API std::int16_t dmi_volwgt_movavg(void);
TQRIND32_API std::int16_t dmi_volwgt_movavg_diff(void);
TQRIND32_API std::int16_t rsi_exp_movavg(void);
TQRIND32_API std::int16_t rsi_exp_movavg_diff(void);
TQRIND32_API std::int16_t rsi_simple_movavg(void);
TQRIND32_API std::int16_t rsi_simple_movavg_diff(void);
TQRIND32_API std::int16_t rsi_volwgt_movavg(void);
TQRIND32_API std::int16_t rsi_volwgt_movavg_diff(void);
TQRIND32_API std::int16_t percent_k_exp_movavg(void);
TQRIND32_API std::int16_t percent_k_exp_movavg_diff(void);
TQRIND32_API std::int16_t percent_k_simple_movavg(void);
TQRIND32_API std::int16_t percent_k_simple_movavg_diff(void);
TQRIND32_API std::int16_t percent_k_volwgt_movavg(void);
TQRIND32_API std::int16_t percent_k_volwgt_movavg_diff(void);
TQRIND32_API std::int16_t percent_r_exp_movavg(void);
TQRIND32_API std::int16_t percent_r_exp_movavg_diff(void);
TQRIND32_API std::int16_t percent_r_simple_movavg(void);
TQRIND32_API std::int16_t percent_r_simple_movavg_diff(void);
TQRIND32_API std::int16_t percent_r_volwgt_movavg(void);
TQRIND32_API std::int16_t percent_r_volwgt_movavg_diff(void);

} // extern "C"
