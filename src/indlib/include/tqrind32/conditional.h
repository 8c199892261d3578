#pragma once
// Conditional statistics of TqrInd32 (computations: no arguments, operands through the slots).
//
// Operands: 1 value column X, 2 condition column C (holds where neither missing nor 0), 3 count N
// (a period), and for conditional_inverse_standard_normal 4 the multiplier z. The statistics
// cover the N most recent rows at or before each row whose value is present and on which the
// condition holds; rows with fewer such rows are missing. conditional_lag gives X on the N-th
// most recent earlier row on which the condition held (N = 0: the value of the last row).

#include <cstdint>

#include <tqrind32/api.h>

extern "C" {

TQRIND32_API std::int16_t conditional_maximum_value(void);
TQRIND32_API std::int16_t conditional_minimum_value(void);
TQRIND32_API std::int16_t conditional_range_max_min(void);
TQRIND32_API std::int16_t conditional_sum(void);
TQRIND32_API std::int16_t conditional_simple_movavg(void);
TQRIND32_API std::int16_t conditional_standard_deviation(void);
TQRIND32_API std::int16_t conditional_standard_normal(void);
TQRIND32_API std::int16_t conditional_inverse_standard_normal(void);
TQRIND32_API std::int16_t conditional_lag(void);

} // extern "C"
