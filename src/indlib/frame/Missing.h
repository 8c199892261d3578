#pragma once
// Missing-value markers of the indicator library.
//
// A row without data holds 3.4E38. Single columns: a value counts as missing when it is greater
// than 3.2E38 (compared as a 32-bit float). Only the positive side is tested: -3.4E38 is an
// ordinary number. Double columns (dates, packed arrays) use 3.4E38 as a Double.
// This header is the only place in the library where these constants are spelled out.

#include <cstdint>
#include <cstring>

namespace corv::indlib {

inline constexpr float kMissing = 3.4E38f;          // bits 0x7F7FC99E
inline constexpr float kMissingLimit = 3.2E38f;     // anything above counts as missing
inline constexpr double kMissingDouble = 3.4E38;    // bits 0x47EFF933C78CDFAD
inline constexpr double kMissingLimitDouble = 3.2E38;

inline constexpr bool isMissing(float v) { return v > kMissingLimit; }
inline constexpr bool isPresent(float v) { return !(v > kMissingLimit); }
inline constexpr bool isMissingDouble(double v) { return v > kMissingLimitDouble; }

inline std::uint32_t floatBits(float v)
{
    std::uint32_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

inline float floatFromBits(std::uint32_t b)
{
    float v;
    std::memcpy(&v, &b, sizeof v);
    return v;
}

} // namespace corv::indlib
