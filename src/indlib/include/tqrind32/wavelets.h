#pragma once
// Wavelet indicators of TqrInd32 (computations: no arguments, operands through the slots). A
// window of N rows (operand 2, a power of two from 2 to 16384) slides over the input column
// (operand 1); each window gets a full discrete wavelet transform (pyramid, periodic boundary)
// with the Haar filter or the Daubechies filters of 4, 12 or 20 coefficients. After the transform
// position 1 holds the smooth value and positions 2..N the details, coarsest level first.
//
// WaveletValue<F>     3 position d (1..N): the coefficient at position d;
// WaveletSorted<F>    3 rank d (1..N-1): the detail of rank d in decreasing magnitude;
// WaveletFiltering<F> 3 threshold T (0..100 percent): the window's last value rebuilt after the
//                     smooth value and the details below T percent of the largest were removed.
// Rows before the first full window are missing.

#include <cstdint>

#include <tqrind32/api.h>

extern "C" {

TQRIND32_API std::int16_t WaveletValueHaar(void);
TQRIND32_API std::int16_t WaveletValueDaub4(void);
TQRIND32_API std::int16_t WaveletValueDaub12(void);
TQRIND32_API std::int16_t WaveletValueDaub20(void);
TQRIND32_API std::int16_t WaveletSortedHaar(void);
TQRIND32_API std::int16_t WaveletSortedDaub4(void);
TQRIND32_API std::int16_t WaveletSortedDaub12(void);
TQRIND32_API std::int16_t WaveletSortedDaub20(void);
TQRIND32_API std::int16_t WaveletFilteringHaar(void);
TQRIND32_API std::int16_t WaveletFilteringDaub4(void);
TQRIND32_API std::int16_t WaveletFilteringDaub12(void);
TQRIND32_API std::int16_t WaveletFilteringDaub20(void);

} // extern "C"
