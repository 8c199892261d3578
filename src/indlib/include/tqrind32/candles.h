#pragma once
// Candlestick computations of TqrInd32 (no arguments; operands 1 open, 2 high, 3 low, 4 close;
// status always 0). Value measures are stored as values, everything else as flags 1 or 0; rows
// with a missing price, and the warm-up rows, are missing.

#include <cstdint>

#ifndef TQRIND32_API
#if defined(TQRIND32_BUILDING)
#define TQRIND32_API __attribute__((visibility("default")))
#else
#define TQRIND32_API
#endif
#endif

#define TQRIND32_CANDLE(name) TQRIND32_API std::int16_t name(void);

extern "C" {

// Measures and one-bar classifications
TQRIND32_CANDLE(upper_shadow_length)
TQRIND32_CANDLE(lower_shadow_length)
TQRIND32_CANDLE(body_length)
TQRIND32_CANDLE(candle_body_gap_up)
TQRIND32_CANDLE(candle_body_gap_down)
TQRIND32_CANDLE(candle_long_upper_shadow)
TQRIND32_CANDLE(candle_long_lower_shadow)
TQRIND32_CANDLE(candle_no_upper_shadow)
TQRIND32_CANDLE(candle_no_lower_shadow)
TQRIND32_CANDLE(long_day_candle)
TQRIND32_CANDLE(short_day_candle)
TQRIND32_CANDLE(real_day_candle)
TQRIND32_CANDLE(black_day_candle)
TQRIND32_CANDLE(white_day_candle)
TQRIND32_CANDLE(long_white_day_candle)
TQRIND32_CANDLE(long_black_day_candle)
TQRIND32_CANDLE(short_white_day_candle)
TQRIND32_CANDLE(short_black_day_candle)
TQRIND32_CANDLE(white_marubozu_candle)
TQRIND32_CANDLE(black_marubozu_candle)
TQRIND32_CANDLE(white_closing_marubozu_candle)
TQRIND32_CANDLE(black_closing_marubozu_candle)
TQRIND32_CANDLE(white_opening_marubozu_candle)
TQRIND32_CANDLE(black_opening_marubozu_candle)
TQRIND32_CANDLE(spinning_top)
TQRIND32_CANDLE(doji_candle)
TQRIND32_CANDLE(long_legged_doji)
TQRIND32_CANDLE(gravestone_doji)
TQRIND32_CANDLE(dragonfly_doji)
TQRIND32_CANDLE(four_price_doji)

// One- to three-bar reversal patterns (warm-up 11 valid bars)
TQRIND32_CANDLE(bearish_star)
TQRIND32_CANDLE(bullish_star)
TQRIND32_CANDLE(paper_umbrella)
TQRIND32_CANDLE(hammer)
TQRIND32_CANDLE(hanging_man)
TQRIND32_CANDLE(white_hammer)
TQRIND32_CANDLE(black_hanging_man)
TQRIND32_CANDLE(bearish_engulfing)
TQRIND32_CANDLE(bullish_engulfing)
TQRIND32_CANDLE(bullish_harami)
TQRIND32_CANDLE(bearish_harami)
TQRIND32_CANDLE(bullish_harami_cross)
TQRIND32_CANDLE(bearish_harami_cross)
TQRIND32_CANDLE(inverted_hammer)
TQRIND32_CANDLE(shooting_star)
TQRIND32_CANDLE(piercing_line)
TQRIND32_CANDLE(dark_cloud_cover)
TQRIND32_CANDLE(bearish_doji_star)
TQRIND32_CANDLE(bullish_doji_star)
TQRIND32_CANDLE(morning_star)
TQRIND32_CANDLE(evening_star)
TQRIND32_CANDLE(morning_doji_star)
TQRIND32_CANDLE(evening_doji_star)
TQRIND32_CANDLE(abandoned_baby_bottom)
TQRIND32_CANDLE(abandoned_baby_top)

} // extern "C"
