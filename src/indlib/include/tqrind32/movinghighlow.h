#pragma once
// Moving high, low and range of TqrInd32 (computations: no arguments, operands through the
// slots). The window of a row is the P most recent rows at or before it that hold a value (for
// moving_range and moving_range_mid: whose high and low are both present).
//
//   moving_high = maximum_value, moving_low = minimum_value, range_max_min, range_max_min2:
//       1 series, 2 period
//   moving_range (highest high - lowest low), moving_range_mid (their midpoint):
//       1 high, 2 low, 3 period
// Smoothed variants (moving_high_, moving_low_, moving_range_, moving_range_mid_ with the
// suffixes exp_movavg, exp_movavg_diff, simple_movavg, simple_movavg_diff, volwgt_movavg,
// volwgt_movavg_diff) take their parameters after the raw computation's operands.

#include <cstdint>

#include <tqrind32/api.h>

extern "C" {

TQRIND32_API std::int16_t moving_high(void);
TQRIND32_API std::int16_t maximum_value(void);
TQRIND32_API std::int16_t moving_low(void);
TQRIND32_API std::int16_t minimum_value(void);
TQRIND32_API std::int16_t range_max_min(void);
TQRIND32_API std::int16_t range_max_min2(void);
TQRIND32_API std::int16_t moving_range(void);
TQRIND32_API std::int16_t moving_range_mid(void);

// Smoothed variants
TQRIND32_API std::int16_t moving_high_exp_movavg(void);
TQRIND32_API std::int16_t moving_high_exp_movavg_diff(void);
TQRIND32_API std::int16_t moving_high_simple_movavg(void);
TQRIND32_API std::int16_t moving_high_simple_movavg_diff(void);
TQRIND32_API std::int16_t moving_high_volwgt_movavg(void);
TQRIND32_API std::int16_t moving_high_volwgt_movavg_diff(void);
TQRIND32_API std::int16_t moving_low_exp_movavg(void);
TQRIND32_API std::int16_t moving_low_exp_movavg_diff(void);
TQRIND32_API std::int16_t moving_low_simple_movavg(void);
TQRIND32_API std::int16_t moving_low_simple_movavg_diff(void);
TQRIND32_API std::int16_t moving_low_volwgt_movavg(void);
TQRIND32_API std::int16_t moving_low_volwgt_movavg_diff(void);
TQRIND32_API std::int16_t moving_range_exp_movavg(void);
TQRIND32_API std::int16_t moving_range_exp_movavg_diff(void);
TQRIND32_API std::int16_t moving_range_simple_movavg(void);
TQRIND32_API std::int16_t moving_range_simple_movavg_diff(void);
TQRIND32_API std::int16_t moving_range_volwgt_movavg(void);
TQRIND32_API std::int16_t moving_range_volwgt_movavg_diff(void);
TQRIND32_API std::int16_t moving_range_mid_exp_movavg(void);
TQRIND32_API std::int16_t moving_range_mid_exp_movavg_diff(void);
TQRIND32_API std::int16_t moving_range_mid_simple_movavg(void);
TQRIND32_API std::int16_t moving_range_mid_simple_movavg_diff(void);
TQRIND32_API std::int16_t moving_range_mid_volwgt_movavg(void);
TQRIND32_API std::int16_t moving_range_mid_volwgt_movavg_diff(void);

} // extern "C"
