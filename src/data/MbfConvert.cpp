#include "data/MbfConvert.h"

#include <bit>
#include <cmath>
#include <cstring>

namespace corv::data {

namespace {
constexpr std::uint32_t kMantissaMask = 0x007FFFFFu;
constexpr std::uint32_t kSignBit = 0x80000000u;
} // namespace

bool mbfToIeee(std::uint32_t mbf, float& out)
{
    const std::uint32_t exponent = mbf >> 24;
    if (exponent == 0) {
        out = 0.0f;
        return true;
    }
    const std::uint32_t sign = (mbf & 0x00800000u) << 8;
    const std::uint32_t mantissa = mbf & kMantissaMask;
    if (exponent >= 3) {
        out = std::bit_cast<float>(sign | (exponent - 2) << 23 | mantissa);
        return true;
    }
    // Exponents 1 and 2 are 2^-128 and 2^-127 times 1.m: IEEE subnormals 0.f x 2^-126, where f is
    // the full significand shifted right by 2 or 1. Exact only when no set bit is shifted out.
    const std::uint32_t significand = 0x00800000u | mantissa;
    const unsigned shift = 3 - exponent;
    if (significand & ((1u << shift) - 1))
        return false;
    out = std::bit_cast<float>(sign | significand >> shift);
    return true;
}

bool ieeeToMbf(float value, std::uint32_t& out)
{
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(value);
    const std::uint32_t exponent = (bits >> 23) & 0xFFu;
    const std::uint32_t mbfSign = (bits & kSignBit) >> 8;
    std::uint32_t mantissa = bits & kMantissaMask;
    if (exponent == 0xFFu)
        return false; // infinity or not-a-number
    if (exponent == 0) {
        if (mantissa == 0) {
            out = 0; // both zeros
            return true;
        }
        // Subnormal 0.f x 2^-126: normalise; MBF reaches down to 2^-128 (exponent 1).
        int e = -126;
        while (!(mantissa & 0x00800000u)) {
            mantissa <<= 1;
            --e;
        }
        const int mbfExponent = e + 129;
        if (mbfExponent < 1)
            return false;
        out = std::uint32_t(mbfExponent) << 24 | mbfSign | (mantissa & kMantissaMask);
        return true;
    }
    if (exponent + 2 > 0xFFu)
        return false;
    out = (exponent + 2) << 24 | mbfSign | mantissa;
    return true;
}

} // namespace corv::data

namespace corv::Quanet32 {

std::int32_t fmsbin2ieee(const void* source, void* destination)
{
    unsigned char bytes[4];
    std::memcpy(bytes, source, 4);
    float value = 0;
    if (!data::mbfToIeee(data::mbfBits(bytes), value))
        return 1;
    std::memcpy(destination, &value, 4);
    return 0;
}

} // namespace corv::Quanet32
