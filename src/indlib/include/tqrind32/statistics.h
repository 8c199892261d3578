#pragma once
// TqrInd32: statistics over a trailing window of valid values, pseudo-random columns and
// least-squares regression lines over a trailing window.

#include <cstdint>

#include <tqrind32/api.h>

extern "C" {

// Operands: 1 series, 2 period P (at least 2); inverse_standard_normal: 3 number of deviations.
TQRIND32_API std::int16_t variance(void);
TQRIND32_API std::int16_t standard_deviation(void);
TQRIND32_API std::int16_t mean_absolute_deviation(void);
TQRIND32_API std::int16_t skewness(void);
TQRIND32_API std::int16_t kurtosis(void);
TQRIND32_API std::int16_t standard_normal(void);
TQRIND32_API std::int16_t inverse_standard_normal(void);
// Operands: 1 lower bound, 2 upper bound. Reproducible: the generator starts afresh every call.
// Exported under the C name "random", which is also a routine of the C library: look it up by
// name in a library loaded with dlopen (RTLD_LOCAL), or call it from C++ as tqr_random().
TQRIND32_API std::int16_t tqr_random(void) __asm__("random");

// Regression on time (rank of the valid values): 1 series, 2 period P (at least 3)
// [, 3 horizon for the two predictions].
TQRIND32_API std::int16_t linear_regression1_slope(void);
TQRIND32_API std::int16_t linear_regression1_r(void);
TQRIND32_API std::int16_t linear_regression1_r2(void);
TQRIND32_API std::int16_t linear_regression1_standard_error(void);
TQRIND32_API std::int16_t linear_regression1_predicted_change(void);
TQRIND32_API std::int16_t linear_regression1_predicted_value(void);
// Regression of y on x: 1 series x, 2 series y, 3 period P (at least 3).
TQRIND32_API std::int16_t linear_regression2_r(void);
TQRIND32_API std::int16_t linear_regression2_r2(void);
TQRIND32_API std::int16_t linear_regression2_slope(void);
TQRIND32_API std::int16_t linear_regression2_standard_error(void);
TQRIND32_API std::int16_t linear_regression2_x_intercept(void);
TQRIND32_API std::int16_t linear_regression2_y_intercept(void);

} // extern "C"
