#pragma once
// Price patterns of TqrInd32 (computations: no arguments, operands through the slots). Flags are
// 1 or 0; warm-up rows and rows with a missing operand are missing.
//
//   1 series: top_pivot_point_flag, bottom_pivot_point_flag, top_pivot_point_channel,
//             bottom_pivot_point_channel (price level), head_and_shoulders_top,
//             head_and_shoulders_bottom
//   1 high, 2 low: outside_day (= bearish_hook_reversal), bullish_hook_reversal, inside_day,
//             key_high_flag, key_low_flag, runaway_gap_up, runaway_gap_down,
//             bullish_island_reversal, bearish_island_reversal
//   1 high, 2 low, 3 close: bullish_key_reversal_flag, bearish_key_reversal_flag,
//             modified_clover_method_buy, modified_clover_method_sell
//   1 high, 2 low, 3 close, 4 period: close_pattern_buy, close_pattern_sell
//   1 high, 2 low, 3 close, 4 percent (0..100): bearish_trailing_reverse, bullish_trailing_reverse

#include <cstdint>

#include <tqrind32/api.h>

extern "C" {

TQRIND32_API std::int16_t top_pivot_point_flag(void);
TQRIND32_API std::int16_t bottom_pivot_point_flag(void);
TQRIND32_API std::int16_t top_pivot_point_channel(void);
TQRIND32_API std::int16_t bottom_pivot_point_channel(void);
TQRIND32_API std::int16_t head_and_shoulders_top(void);
TQRIND32_API std::int16_t head_and_shoulders_bottom(void);
TQRIND32_API std::int16_t outside_day(void);
TQRIND32_API std::int16_t bearish_hook_reversal(void);
TQRIND32_API std::int16_t bullish_hook_reversal(void);
TQRIND32_API std::int16_t inside_day(void);
TQRIND32_API std::int16_t key_high_flag(void);
TQRIND32_API std::int16_t key_low_flag(void);
TQRIND32_API std::int16_t runaway_gap_up(void);
TQRIND32_API std::int16_t runaway_gap_down(void);
TQRIND32_API std::int16_t bullish_island_reversal(void);
TQRIND32_API std::int16_t bearish_island_reversal(void);
TQRIND32_API std::int16_t bullish_key_reversal_flag(void);
TQRIND32_API std::int16_t bearish_key_reversal_flag(void);
TQRIND32_API std::int16_t modified_clover_method_buy(void);
TQRIND32_API std::int16_t modified_clover_method_sell(void);
TQRIND32_API std::int16_t close_pattern_buy(void);
TQRIND32_API std::int16_t close_pattern_sell(void);
TQRIND32_API std::int16_t bearish_trailing_reverse(void);
TQRIND32_API std::int16_t bullish_trailing_reverse(void);

} // extern "C"
