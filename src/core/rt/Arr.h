#pragma once
// Array helpers of the run time on Variants: IsArray, LBound/UBound, "is allocated", Split, Join.

#include "core/rt/VArray.h"
#include "core/rt/Variant.h"

#include <QString>

#include <cstdint>

namespace corv::rt::arr {

// IsArray(v).
bool isArray(const Variant& v);
// The Variant holds an array with bounds (false for a non-array or an unallocated one).
bool isAllocated(const Variant& v);
// LBound / UBound of dimension dim: 13 for a non-array, 9 for an unallocated array or bad dim.
int32_t lbound(const Variant& v, int dim = 1);
int32_t ubound(const Variant& v, int dim = 1);
// Number of elements of dimension dim (UBound - LBound + 1); 0 for a non-array or unallocated one.
int64_t count(const Variant& v, int dim = 1);

// Split(text, delimiter, limit): a String array 0..n-1. An empty text gives the empty array 0..-1;
// an empty delimiter gives the whole text as one element; limit -1 means no limit, otherwise the
// last element holds the rest of the text. Comparison is binary (exact).
VArray split(const QString& text, const QString& delimiter = QStringLiteral(" "), int32_t limit = -1);
// Join(array, delimiter) of a one-dimensional array; elements are converted with toString.
// 5 for an array of more than one dimension, 9 for an unallocated one.
QString join(const VArray& array, const QString& delimiter = QStringLiteral(" "));

} // namespace corv::rt::arr
