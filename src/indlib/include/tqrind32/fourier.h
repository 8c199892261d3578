#pragma once
// Fourier indicators and filters of TqrInd32 (computations: no arguments, operands through the
// slots). A window of N rows (operand 2, a power of two from 2 to 16384) slides over the input
// column (operand 1); each window is transformed with a radix-2 fast Fourier transform. Bin k
// stands for a period of N / k bars. Rows before the first full window are missing.
//
// FFTPower, FFTAmplitude: 3 shortest period, 4 longest period (both > 2): the sum of the power
// (amplitude) of the bins between them. FFTReal, FFTImaginary, FFTAngle: 3 period (> 2): the real
// part, imaginary part or angle of its bin. FFTFilteringRectangle, ...Triangle, ...Trapezoid,
// ...Gauss, ...Parabola: 3 shortest period (>= 0; 0: no upper frequency edge), 4 longest period
// (> 2): the window filtered with a band of the named shape, at its position N/2.

#include <cstdint>

#include <tqrind32/api.h>

extern "C" {

TQRIND32_API std::int16_t FFTPower(void);
TQRIND32_API std::int16_t FFTAmplitude(void);
TQRIND32_API std::int16_t FFTAngle(void);
TQRIND32_API std::int16_t FFTReal(void);
TQRIND32_API std::int16_t FFTImaginary(void);
TQRIND32_API std::int16_t FFTFilteringRectangle(void);
TQRIND32_API std::int16_t FFTFilteringTriangle(void);
TQRIND32_API std::int16_t FFTFilteringTrapezoid(void);
TQRIND32_API std::int16_t FFTFilteringGauss(void);
TQRIND32_API std::int16_t FFTFilteringParabola(void);

} // extern "C"
