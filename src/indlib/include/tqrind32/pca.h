#pragma once
// Principal-component indicators of TqrInd32 (computations: no arguments, operands through the
// slots). A principal component analysis of a trailing window of W rows, recomputed for every
// row; components are numbered from the dominant one (1) down.
//
// N-input family (N = 3, 4, 5, 6, 8, 10): operands 1..N the inputs, N+1 the window W (W >= N);
//   PCA<N>        N+2 component c (1..N): the score of the window's latest row on component c;
//   PCA<N>Var     N+2 component c: 100 x the share of the total variance carried by component c;
//   PCA<N>Filter  N+2 threshold T (0..100 percent), N+3 variable v (1..N): the latest value of
//                 input v rebuilt from the leading components that carry T percent of the variance.
// Lag family: operand 1 the input, 2 the window W; the variables are the input and its copies
// lagged by 1..L rows (0 <= L < W):
//   PCALag, PCALagVar  3 component c (1..L+1), 4 lags L;
//   PCALagFilter       3 threshold T, 4 variable v (1..L+1; L+1 is the input itself), 5 lags L.
// Rows before the first full window are missing.

#include <cstdint>

#include <tqrind32/api.h>

extern "C" {

TQRIND32_API std::int16_t PCA3(void);
TQRIND32_API std::int16_t PCA4(void);
TQRIND32_API std::int16_t PCA5(void);
TQRIND32_API std::int16_t PCA6(void);
TQRIND32_API std::int16_t PCA8(void);
TQRIND32_API std::int16_t PCA10(void);
TQRIND32_API std::int16_t PCA3Var(void);
TQRIND32_API std::int16_t PCA4Var(void);
TQRIND32_API std::int16_t PCA5Var(void);
TQRIND32_API std::int16_t PCA6Var(void);
TQRIND32_API std::int16_t PCA8Var(void);
TQRIND32_API std::int16_t PCA10Var(void);
TQRIND32_API std::int16_t PCA3Filter(void);
TQRIND32_API std::int16_t PCA4Filter(void);
TQRIND32_API std::int16_t PCA5Filter(void);
TQRIND32_API std::int16_t PCA6Filter(void);
TQRIND32_API std::int16_t PCA8Filter(void);
TQRIND32_API std::int16_t PCA10Filter(void);
TQRIND32_API std::int16_t PCALag(void);
TQRIND32_API std::int16_t PCALagVar(void);
TQRIND32_API std::int16_t PCALagFilter(void);

} // extern "C"
