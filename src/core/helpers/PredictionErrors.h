#pragma once
// How well a prediction matches the actual values: correlation, R squared, average error, mean
// squared error and percent of correct sign.
//
// `act` and `pred` hold rows 1 .. num as elements 0 .. num - 1 (pass `v.subspan(1)` for an array
// whose element 0 is unused). A row counts only when both values are below 3.3E38 (see
// core/rt/Missing.h). An array shorter than `num` is error 9; no valid rows, zero variance and a
// non-positive `num` give 0.

#include <cstdint>
#include <span>

namespace corv::Qortex2 {

double Correlation(int32_t num, std::span<const double> act, std::span<const double> pred);
float RSquared(int32_t num, std::span<const double> act, std::span<const double> pred);
float average_error(int32_t num, std::span<const double> act, std::span<const double> pred);
// `num` is converted to a 32-bit count with halves to even.
double MeanSquaredError(double num, std::span<const double> act, std::span<const double> pred);
// Divides by `num` (all rows read, missing ones included). Error 6 when the count of correct
// signs times 100 leaves the 32-bit range.
double PercentCorrectSign(int32_t num, std::span<const double> act, std::span<const double> pred);

} // namespace corv::Qortex2
