#pragma once

// The missing-value marker of value columns and the tests that decide what counts as missing.
//
// A row with no data holds the 32-bit float nearest to 3.4E38 (bit pattern 7F7FC99E hex). Value
// columns, data clusters and the export compare with that value exactly; the indicator library
// counts every input above 3.2E38 as missing, and the prediction error measures leave out every
// value at or above 3.3E38.

#include <bit>
#include <cstdint>

namespace corv {

// Bit pattern of the missing marker.
inline constexpr std::uint32_t kMissingFloatBits = 0x7F7FC99Eu;
// The missing marker as a 32-bit float (3.4E38 rounded to float).
inline constexpr float kMissingFloat = std::bit_cast<float>(kMissingFloatBits);
// The same value widened to double (for callers that compute in double).
inline constexpr double kMissingDouble = static_cast<double>(kMissingFloat);
// Lowest value of the missing band of the negative side (bit pattern FF7FC99E hex).
inline constexpr float kMissingFloatNegative = std::bit_cast<float>(0xFF7FC99Eu);

// A date column's answer for rows beyond its real-time rows: the double nearest to 3.4E38.
inline constexpr double kMissingDate = 3.4E38;

// Threshold above which the indicator library treats an input as missing.
inline constexpr float kLibraryMissingThreshold = 3.2E38f;
// Threshold at or above which the prediction error measures leave a value out.
inline constexpr double kPredictionMissingThreshold = 3.3E38;

static_assert(kMissingFloat == 3.4E38f, "missing marker must be the float nearest to 3.4E38");

// Exactly the missing marker (the test of value columns, clusters and the export).
constexpr bool isMissing(float v) noexcept { return std::bit_cast<std::uint32_t>(v) == kMissingFloatBits; }
constexpr bool isMissing(double v) noexcept { return v == kMissingDouble; }

// Limit below which the statistics across chart pages take a value as valid: 0.999 x 3.4E38,
// the product taken in double precision. Not-a-number and positive infinity count as missing,
// negative values of any size as valid.
inline constexpr double kChartPageValidLimit = 0.999 * 3.4E38;
constexpr bool isChartPageValid(float v) noexcept { return static_cast<double>(v) < kChartPageValidLimit; }

// The indicator library's test: anything above 3.2E38 (not-a-number does not count).
constexpr bool isLibraryMissing(float v) noexcept { return v > kLibraryMissingThreshold; }

// The prediction error measures' test: at or above 3.3E38.
constexpr bool isPredictionMissing(double v) noexcept { return v >= kPredictionMissingThreshold; }

}  // namespace corv
