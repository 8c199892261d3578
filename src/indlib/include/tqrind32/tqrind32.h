#pragma once
// Public interface of TqrInd32, the indicator computation library.
//
// A computation is called in two moves: the host registers each input column, each numeric
// parameter (a one-element slot) and, last, the output column in slot 0 with
// Set_Parameter_Pointers2, then calls the computation export, which takes no arguments, reads
// its operands through the slot map, writes the output column in place and returns a status:
// 0 done, 1 a parameter is missing or out of range, 2 no working memory.
//
// Columns are arrays of 32-bit floats owned by the host; a row without data holds 3.4E38 and any
// value above 3.2E38 counts as missing. Date columns are arrays of 64-bit floats.
//
// The library's state is global: it serves one evaluation at a time, from one thread.
//
// Note on `remainder`: the library exports a computation under the C name "remainder", which is
// also a routine of the C maths library. Every export carries the symbol version TQRIND32_1, so
// libraries bound to the maths library's routine keep reaching it. Load TqrInd32 with dlopen and
// look computations up by name (or call this one from C++ as tqr_remainder()); a program linked
// directly against TqrInd32 binds its own calls of remainder() to the computation.

#include <cstddef>
#include <cstdint>

#include <tqrind32/api.h>

extern "C" {

// ---- Frame: slots, value matrix, working memory ----------------------------------------------

// Registers slot (0..3999) as the elements first..last (inclusive). firstValue receives the 32
// bits of the first element unchanged, count (last - first) / 4. Registering slot 0 replaces the
// scratch column (slot 3999) by one of the same length. Every call resets the slot map.
TQRIND32_API void Set_Parameter_Pointers2(const std::int32_t* slot, void* first, void* last,
                                          float* firstValue, float* count);
// Older interface over the value matrix.
TQRIND32_API void Set_Parameter_Pointers(const std::int16_t* slot, const std::int32_t* firstColumn,
                                         const std::int32_t* lastColumn, const std::int16_t* row);
TQRIND32_API std::int16_t Make_Matrix(const std::int32_t* columns, const std::int16_t* rows);
TQRIND32_API void Kill_Matrix(void);
TQRIND32_API void Put_Matrix(const std::int32_t* column, const std::int16_t* row, const float* value);
TQRIND32_API float Get_Matrix(const std::int32_t* column, const std::int16_t* row);
TQRIND32_API void* GetHeap(std::size_t bytes);
TQRIND32_API void FreeHeap(void* address);

// ---- Row helpers for the host (1-based rows, no bounds tests) ---------------------------------

TQRIND32_API float RowVal_Single(const float* column, std::int32_t row);
TQRIND32_API double RowVal_Double(const double* column, std::int32_t row);
TQRIND32_API void SetRowVal_Single(float* column, std::int32_t row, float value);
TQRIND32_API void SetRowVal_Double(double* column, std::int32_t row, double value);
TQRIND32_API void RowFill_Single(float* address, std::int32_t n, float value);
TQRIND32_API void RowShiftDown_Single(float* column, std::int32_t n, std::int32_t k);
TQRIND32_API void RowShiftDown_Double(double* column, std::int32_t n, std::int32_t k);
TQRIND32_API void RowShiftUp_Single(float* column, std::int32_t n, std::int32_t k);
TQRIND32_API void RowShiftUp_Double(double* column, std::int32_t n, std::int32_t k);
TQRIND32_API void RowCopy_Single(const float* source, std::int32_t n, float* destination);
TQRIND32_API void RowCopyShift_Single(const float* source, std::int32_t k, std::int32_t n,
                                      float* destination);
TQRIND32_API void RowClip_Double(double* array, std::int32_t n, double upper, double lower);
TQRIND32_API void RowFlagInit_Single(std::int32_t* flags, std::int32_t first, std::int32_t last,
                                     std::int32_t value);
TQRIND32_API void RowMinMax_Single(const float* column, std::int32_t first, std::int32_t last,
                                   float* min, float* max);
TQRIND32_API void RowTradeSignalMinMax_Single(const float* signal, const float* price,
                                              std::int32_t first, std::int32_t last, float amount,
                                              float multiplier, float fraction, float* min,
                                              float* max);
TQRIND32_API void RowFlag_Single(const float* column, std::int32_t* flags, std::int32_t first,
                                 std::int32_t last, std::int32_t* count);
TQRIND32_API std::int32_t RowFirstNotAsterix_Single(const float* column, std::int32_t from,
                                                    std::int32_t to);
TQRIND32_API std::int32_t RowFirstEqualX_Single(const float* column, std::int32_t from,
                                                std::int32_t to, float x);
TQRIND32_API std::int32_t Row_NumberTrueCols(const float* const* columns, const std::int32_t* flags,
                                             std::int32_t start, std::int32_t count,
                                             std::int32_t row, std::int32_t required);
TQRIND32_API void SetGraphRow(const float* source, float* destination, std::int32_t n,
                              std::uint32_t nullBits);
TQRIND32_API void FillInputArray(const float* column, double* packed, const std::int32_t* flags,
                                 std::int32_t n, std::int32_t unused);
TQRIND32_API void FillOutputArray(float* column, const double* packed, const std::int32_t* flags,
                                  std::int32_t n, std::int32_t offset);
TQRIND32_API void FillPriceOutputs(const float* close, const float* high, const float* low,
                                   const float* open, std::int32_t first, std::int32_t last,
                                   float* closeOut, float* highOut, float* lowOut, float* openOut);
TQRIND32_API void CheckSumXOR(std::int32_t* accumulator, const std::int32_t* value);
TQRIND32_API void kicking_upside_pigeon(const char* text, std::int32_t key, char* output,
                                        std::int32_t n);
TQRIND32_API void kicking_downside_pigeon(const char* text, std::int32_t key, char* output,
                                          std::int32_t n);

// ---- Column matching and circular refresh ------------------------------------------------------

TQRIND32_API std::int32_t or_match_columns2(std::int32_t inputs, double firstDate, double lastDate,
                                            std::int32_t restrictToLast, const std::int32_t* excluded,
                                            const std::int32_t* fill, std::int32_t wholeDays);
TQRIND32_API std::int32_t and_match_columns2(std::int32_t inputs, double firstDate,
                                             double lastDate, std::int32_t restrictToLast,
                                             std::int32_t candidate, const std::int32_t* excluded,
                                             const std::int32_t* fill, std::int32_t wholeDays);
TQRIND32_API std::int32_t or_match_columns(std::int32_t inputs, double firstDate, double lastDate,
                                           std::int32_t restrictToLast, const std::int32_t* excluded,
                                           const std::int32_t* fill);
TQRIND32_API std::int32_t and_match_columns(std::int32_t inputs, double firstDate, double lastDate,
                                            std::int32_t restrictToLast, std::int32_t candidate,
                                            const std::int32_t* excluded, const std::int32_t* fill);
TQRIND32_API void refresh_circular_loop(std::int32_t sourceStart, std::int32_t targetStart,
                                        const double* sourceDates, const double* targetDates,
                                        float* targetValues, const float* sourceValues,
                                        std::int32_t sourceLast, std::int32_t targetLast,
                                        double beginDate, double endDate,
                                        std::int32_t* sourceRowAtBegin,
                                        std::int32_t* targetRowAtBegin);

// ---- Computations (no arguments; operands through the slots; status 0, 1 or 2) ---------------

#define TQRIND32_COMPUTATION(name) TQRIND32_API std::int16_t name(void);

// Moving averages
TQRIND32_COMPUTATION(simple_movavg)
TQRIND32_COMPUTATION(movingsum)
TQRIND32_COMPUTATION(moving_sum)
TQRIND32_COMPUTATION(movingproduct)
TQRIND32_COMPUTATION(linwgt_movavg)
TQRIND32_COMPUTATION(volwgt_movavg)
TQRIND32_COMPUTATION(exponential_movavg)
TQRIND32_COMPUTATION(adaptive_movavg)
TQRIND32_COMPUTATION(efficiency)
TQRIND32_COMPUTATION(simple_old_movavg)
TQRIND32_COMPUTATION(lag)
TQRIND32_COMPUTATION(lead)
TQRIND32_COMPUTATION(cumulativesum)
TQRIND32_COMPUTATION(cumulativeproduct)
TQRIND32_COMPUTATION(cumulative)

// Arithmetic and trigonometric operators
TQRIND32_COMPUTATION(max2)
TQRIND32_COMPUTATION(min2)
TQRIND32_COMPUTATION(add2)
TQRIND32_COMPUTATION(multiply2)
TQRIND32_COMPUTATION(subtract)
TQRIND32_COMPUTATION(economic_spread)
TQRIND32_COMPUTATION(market_spread)
TQRIND32_COMPUTATION(spread_difference)
TQRIND32_COMPUTATION(divide)
TQRIND32_COMPUTATION(avg2)
TQRIND32_COMPUTATION(avg3)
TQRIND32_COMPUTATION(avg4)
TQRIND32_COMPUTATION(power)
TQRIND32_COMPUTATION(quotient)
TQRIND32_API std::int16_t tqr_remainder(void) __asm__("remainder");
TQRIND32_COMPUTATION(max3)
TQRIND32_COMPUTATION(min3)
TQRIND32_COMPUTATION(add3)
TQRIND32_COMPUTATION(multiply3)
TQRIND32_COMPUTATION(max4)
TQRIND32_COMPUTATION(min4)
TQRIND32_COMPUTATION(add4)
TQRIND32_COMPUTATION(multiply4)
TQRIND32_COMPUTATION(inverse)
TQRIND32_COMPUTATION(exponential)
TQRIND32_COMPUTATION(natural_logarithm)
TQRIND32_COMPUTATION(logarithm)
TQRIND32_COMPUTATION(square_root)
TQRIND32_COMPUTATION(absolute_value)
TQRIND32_COMPUTATION(negative)
TQRIND32_COMPUTATION(sin_radians)
TQRIND32_COMPUTATION(cos_radians)
TQRIND32_COMPUTATION(tan_radians)
TQRIND32_COMPUTATION(sinh_radians)
TQRIND32_COMPUTATION(cosh_radians)
TQRIND32_COMPUTATION(tanh_radians)
TQRIND32_COMPUTATION(asin_radians)
TQRIND32_COMPUTATION(acos_radians)
TQRIND32_COMPUTATION(atan_radians)
TQRIND32_COMPUTATION(sin_degrees)
TQRIND32_COMPUTATION(cos_degrees)
TQRIND32_COMPUTATION(tan_degrees)
TQRIND32_COMPUTATION(sinh_degrees)
TQRIND32_COMPUTATION(cosh_degrees)
TQRIND32_COMPUTATION(tanh_degrees)
TQRIND32_COMPUTATION(asin_degrees)
TQRIND32_COMPUTATION(acos_degrees)
TQRIND32_COMPUTATION(atan_degrees)

// Moving-average variants: <family>_<shape> for the families simple, exponential, linwgt,
// volwgt and adaptive (see the library's documentation for the exact names), lag ratio,
// divergences and Bollinger bands.
#define TQRIND32_VARIANTS(fam, abbr, inner)                                                        \
    TQRIND32_COMPUTATION(fam##_movavg_lagged)                                                      \
    TQRIND32_COMPUTATION(fam##_movavg_difference)                                                  \
    TQRIND32_COMPUTATION(fam##_movavg_lag_difference)                                              \
    TQRIND32_COMPUTATION(fam##_movavg_of_##inner##_difference)                                     \
    TQRIND32_COMPUTATION(fam##_movavg_ratio)                                                       \
    TQRIND32_COMPUTATION(fam##_movavg_lag_ratio)                                                   \
    TQRIND32_COMPUTATION(fam##_movavg_of_##inner##_ratio)                                          \
    TQRIND32_COMPUTATION(fam##_movavg_envelope_high)                                               \
    TQRIND32_COMPUTATION(fam##_movavg_envelope_low)                                                \
    TQRIND32_COMPUTATION(abbr##_value_diff)                                                        \
    TQRIND32_COMPUTATION(abbr##_same_lag_diff)                                                     \
    TQRIND32_COMPUTATION(abbr##_of_same_lag_diff)                                                  \
    TQRIND32_COMPUTATION(abbr##_same_lag_ratio)                                                    \
    TQRIND32_COMPUTATION(abbr##_of_same_lag_ratio)                                                 \
    TQRIND32_COMPUTATION(abbr##_raw_ratio)

TQRIND32_VARIANTS(simple, simple_movavg, simple)
TQRIND32_VARIANTS(exponential, exp_movavg, exp)
TQRIND32_VARIANTS(linwgt, linwgt_movavg, linwgt)
TQRIND32_VARIANTS(volwgt, volwgt_movavg, simple)
TQRIND32_VARIANTS(adaptive, adaptive_movavg, adaptive)
#undef TQRIND32_VARIANTS

TQRIND32_COMPUTATION(lag_ratio)
TQRIND32_COMPUTATION(divergence)
TQRIND32_COMPUTATION(divergence2)
TQRIND32_COMPUTATION(old_divergence)
TQRIND32_COMPUTATION(spread_percent_difference)
TQRIND32_COMPUTATION(bollinger_band_low)
TQRIND32_COMPUTATION(bollinger_band_high)
TQRIND32_COMPUTATION(bollinger_band_percent_b)
TQRIND32_COMPUTATION(bollinger_band_width)

} // extern "C"

// The computations of the library, one header per family.
#include <tqrind32/barbuilder.h>
#include <tqrind32/breadth.h>
#include <tqrind32/breakouts.h>
#include <tqrind32/candles.h>
#include <tqrind32/changestats.h>
#include <tqrind32/conditional.h>
#include <tqrind32/dayvalues.h>
#include <tqrind32/fourier.h>
#include <tqrind32/logic.h>
#include <tqrind32/m3access.h>
#include <tqrind32/movinghighlow.h>
#include <tqrind32/netmodels.h>
#include <tqrind32/optimalvalue.h>
#include <tqrind32/oscillators.h>
#include <tqrind32/pca.h>
#include <tqrind32/pricepatterns.h>
#include <tqrind32/statistics.h>
#include <tqrind32/targets.h>
#include <tqrind32/trading.h>
#include <tqrind32/userlib.h>
#include <tqrind32/uuencode.h>
#include <tqrind32/volume.h>
#include <tqrind32/wavelets.h>
