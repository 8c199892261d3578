#pragma once
// Time-of-day filters and day values of TqrInd32 (computations: no arguments, operands through
// the slots). Operand 1 is always the series' date column (64-bit dates, days plus the time of
// day as a fraction).
//
// Filters (1 or 0 per row, missing where the date is missing; times as fractions of a day, with a
// tolerance of 1E-7 day): time_equal (2 t), time_greater_equal (2 t), time_less_equal (2 t),
// time_greater_equal_less_equal (2 t1, 3 t2).
// Day values (2 values, 3 day offset n; day_range: 2 highs, 3 lows, 4 n): on every row the first
// value (day_open), highest (day_high), lowest (day_low), last value (day_close) or sum
// (day_volume) of the day n days before the row's day in the data; n = 0 the current day
// (running values for high, low and volume; day_close with n = 0 acts as n = 1).

#include <cstdint>

#include <tqrind32/api.h>

extern "C" {

TQRIND32_API std::int16_t time_equal(void);
TQRIND32_API std::int16_t time_greater_equal(void);
TQRIND32_API std::int16_t time_less_equal(void);
TQRIND32_API std::int16_t time_greater_equal_less_equal(void);
TQRIND32_API std::int16_t day_open(void);
TQRIND32_API std::int16_t day_high(void);
TQRIND32_API std::int16_t day_low(void);
TQRIND32_API std::int16_t day_close(void);
TQRIND32_API std::int16_t day_volume(void);
TQRIND32_API std::int16_t day_range(void);

} // extern "C"
