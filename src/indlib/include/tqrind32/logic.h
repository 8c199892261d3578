#pragma once
// TqrInd32: per-row logical operators, comparisons and conditional selections. Truth of an
// operand: its integer part (fraction dropped), taken as a signed 16-bit number, is not 0.
// Results are the flags 1 and 0; a row with a missing operand is missing.

#include <cstdint>

#include <tqrind32/api.h>

extern "C" {

TQRIND32_API std::int16_t negate(void);
TQRIND32_API std::int16_t and2(void);
TQRIND32_API std::int16_t and3(void);
TQRIND32_API std::int16_t and4(void);
TQRIND32_API std::int16_t or2(void);
TQRIND32_API std::int16_t or3(void);
TQRIND32_API std::int16_t or4(void);
TQRIND32_API std::int16_t xor2(void);
TQRIND32_API std::int16_t xor3(void);
TQRIND32_API std::int16_t xor4(void);
TQRIND32_API std::int16_t nand2(void);
TQRIND32_API std::int16_t nand3(void);
TQRIND32_API std::int16_t nand4(void);
TQRIND32_API std::int16_t nor2(void);
TQRIND32_API std::int16_t nor3(void);
TQRIND32_API std::int16_t nor4(void);

TQRIND32_API std::int16_t less_than(void);
TQRIND32_API std::int16_t less_than_equal(void);
TQRIND32_API std::int16_t greater_than(void);
TQRIND32_API std::int16_t greater_than_equal(void);
TQRIND32_API std::int16_t equal(void);
TQRIND32_API std::int16_t not_equal(void);
TQRIND32_API std::int16_t dual_less_than(void);
TQRIND32_API std::int16_t dual_less_than_equal(void);
TQRIND32_API std::int16_t dual_greater_than(void);
TQRIND32_API std::int16_t dual_greater_than_equal(void);
TQRIND32_API std::int16_t dual_equal(void);

// 1 condition, 2 value if true, 3 value if false.
TQRIND32_API std::int16_t if_then_else(void);
// 1 condition 1, 2 value 1, 3 condition 2, 4 value 2, 5 value otherwise.
TQRIND32_API std::int16_t if_then_elseif_then_else(void);

} // extern "C"
