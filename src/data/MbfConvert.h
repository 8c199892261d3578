#pragma once
// Microsoft Binary Format singles (MBF), the 4-byte floats of MetaStock and CSI data files.
//
// Layout of an MBF single (little-endian, as stored): byte 3 is the exponent e with bias 129 and
// no hidden-bit trick of its own beyond IEEE's (value = 1.m x 2^(e - 129)); bit 7 of byte 2 is
// the sign; the remaining 23 bits are the mantissa m. Exponent 0 means zero, whatever the other
// bits hold. There is no infinity, no not-a-number and no negative zero.
//
// IEEE 754 singles carry the exponent with bias 127, so a normal MBF value maps to IEEE exponent
// e - 2. MBF exponents 1 and 2 fall into IEEE's subnormal range: they convert exactly only when
// the mantissa's low bits that the shift drops are 0. The other way, IEEE values of 2^127 and
// more, infinities and not-a-number have no MBF form, nor do subnormals below 2^-128.

#include <cstdint>

namespace corv::data {

// Converts the MBF bit pattern (the four bytes read little-endian) to an IEEE single. False
// when the value has no exact IEEE form; `out` is then left unchanged.
bool mbfToIeee(std::uint32_t mbf, float& out);

// Converts an IEEE single to its MBF bit pattern. False for values without an exact MBF form.
bool ieeeToMbf(float value, std::uint32_t& out);

// An MBF single read from four stored bytes (little-endian).
inline std::uint32_t mbfBits(const unsigned char* p)
{
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16
        | std::uint32_t(p[3]) << 24;
}

} // namespace corv::data

namespace corv::Quanet32 {

// The readers' conversion call: the MBF single at `source` (4 bytes as stored) becomes the IEEE
// single at `destination` (4 bytes, native order). Both may be the same variable (the readers
// convert a field in place). Answers 0 when converted, 1 when the value has no IEEE form (the
// destination is then untouched).
std::int32_t fmsbin2ieee(const void* source, void* destination);

} // namespace corv::Quanet32
