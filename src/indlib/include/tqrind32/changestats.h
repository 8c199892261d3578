#pragma once
// Change statistics of TqrInd32 (computations: no arguments, operands through the slots).
//
// Lag computations, operands 1 series, 2 lag L: net_change, percent_change, rate_of_change,
// rate_of_change_percent, slope, concavity (slope of the slope).
// Window statistics, operands 1 series, 2 window N, 3 lag L: the sum, number, average and
// largest of the increases and of the decreases over the N most recent valid changes, their
// difference in number, and the sum of the absolute changes. A window without increases
// (decreases) gives 0 for the largest increase (decrease).

#include <cstdint>

#include <tqrind32/api.h>

extern "C" {

TQRIND32_API std::int16_t net_change(void);
TQRIND32_API std::int16_t percent_change(void);
TQRIND32_API std::int16_t rate_of_change(void);
TQRIND32_API std::int16_t rate_of_change_percent(void);
TQRIND32_API std::int16_t slope(void);
TQRIND32_API std::int16_t concavity(void);

TQRIND32_API std::int16_t increase_sum(void);
TQRIND32_API std::int16_t increase_number(void);
TQRIND32_API std::int16_t increase_average(void);
TQRIND32_API std::int16_t increase_maximum(void);
TQRIND32_API std::int16_t decrease_sum(void);
TQRIND32_API std::int16_t decrease_number(void);
TQRIND32_API std::int16_t decrease_average(void);
TQRIND32_API std::int16_t decrease_maximum(void);
TQRIND32_API std::int16_t number_increase_minus_decrease(void);
TQRIND32_API std::int16_t sum_increases_and_decreases(void);

} // extern "C"
