#pragma once
// Dimension table and optimal value search of TqrInd32. The samples lie in the library's value
// matrix (Make_Matrix / Put_Matrix): one output row stretch, up to 20 input stretches and,
// optionally, a set column (set type 3: 1 = fitting set, 2 = test set, -1 = a row that may lie
// in a gap). optimal_value_5 fits the output as a constant plus a cubic polynomial of each input
// for each candidate d in a range (leaving input d out; d = the number of inputs keeps all),
// scores each fit by its adjusted R squared (on the test set when the set type is above 1) and
// returns the best candidate: d > 0, or 0 (nothing scored above 0), -2 (a set has no complete
// record), -3 (a gap in the samples), -4 (the table is incomplete; status 1). The result record
// receives [0] the fitting set's adjusted R squared, [1] its residual mean square, [2] and [3]
// the same for the test set, [4...] the best candidate's coefficients (the constant first, then
// x, x^2, x^3 of each kept input); it must hold 65 values. Every argument is passed by address.

#include <cstdint>

#include <tqrind32/api.h>

extern "C" {

TQRIND32_API std::int16_t initialize_dimensions(void);
TQRIND32_API std::int16_t add_output_dimension(const std::int32_t* firstColumn,
                                               const std::int32_t* lastColumn,
                                               const std::int16_t* row);
TQRIND32_API std::int16_t add_input_dimension(const std::int32_t* firstColumn,
                                              const std::int32_t* lastColumn,
                                              const std::int16_t* row);
TQRIND32_API std::int16_t add_settype_dimension(const std::int16_t* setType, const float* setValue,
                                                const std::int32_t* firstColumn,
                                                const std::int32_t* lastColumn,
                                                const std::int16_t* row);
TQRIND32_API std::int16_t optimal_value_5(const std::int16_t* firstCandidate,
                                          const std::int16_t* lastCandidate, float* bestScore,
                                          std::int16_t* bestCandidate, float* result);

} // extern "C"
