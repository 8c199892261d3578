#include "data/MbfConvert.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <random>

using namespace corv;

namespace {

// The value of an MBF pattern by its definition, in double (exact for every pattern).
double mbfValue(std::uint32_t bits)
{
    const int e = int(bits >> 24);
    if (e == 0)
        return 0.0;
    const double m = 1.0 + double(bits & 0x7FFFFFu) / 8388608.0;
    const double v = std::ldexp(m, e - 129);
    return (bits & 0x00800000u) ? -v : v;
}

// Whether a double holds a value that a float stores exactly.
bool floatExact(double v) { return double(float(v)) == v; }

std::uint32_t edgeMantissas[] = {0, 1, 2, 3, 0x400000, 0x7FFFFE, 0x7FFFFF, 0x555555, 0x2AAAAA};

} // namespace

TEST(MbfConvert, EveryExponentWithEdgeAndRandomMantissas)
{
    std::mt19937 rng(1117);
    for (std::uint32_t e = 0; e <= 255; ++e) {
        for (std::uint32_t sign = 0; sign <= 1; ++sign) {
            std::vector<std::uint32_t> mantissas(std::begin(edgeMantissas), std::end(edgeMantissas));
            for (int k = 0; k < 200; ++k)
                mantissas.push_back(rng() & 0x7FFFFFu);
            for (std::uint32_t m : mantissas) {
                const std::uint32_t bits = e << 24 | sign << 23 | m;
                const double expected = mbfValue(bits);
                float got = 12345.0f;
                const bool ok = data::mbfToIeee(bits, got);
                SCOPED_TRACE(testing::Message() << std::hex << "pattern " << bits);
                ASSERT_EQ(ok, floatExact(expected));
                if (!ok) {
                    EXPECT_EQ(got, 12345.0f) << "untouched on failure";
                    continue;
                }
                ASSERT_EQ(double(got), expected);
                // And back: every non-zero value returns to its own pattern; zero to pattern 0.
                std::uint32_t back = 1;
                ASSERT_TRUE(data::ieeeToMbf(got, back));
                EXPECT_EQ(back, e == 0 ? 0u : bits);
            }
        }
    }
}

TEST(MbfConvert, IeeeToMbfOverEveryIeeeExponent)
{
    std::mt19937 rng(5117);
    for (std::uint32_t e = 0; e <= 255; ++e) {
        for (std::uint32_t sign = 0; sign <= 1; ++sign) {
            for (int k = 0; k < 200; ++k) {
                const std::uint32_t m = k < 9 ? edgeMantissas[k] : (rng() & 0x7FFFFFu);
                const float v = std::bit_cast<float>(sign << 31 | e << 23 | m);
                SCOPED_TRACE(testing::Message() << "value " << v);
                const double a = std::fabs(double(v));
                const bool representable
                    = std::isfinite(v) && (a == 0 || (a >= std::ldexp(1.0, -128) && a < std::ldexp(1.0, 127)));
                std::uint32_t bits = 0xDEADBEEF;
                ASSERT_EQ(data::ieeeToMbf(v, bits), representable);
                if (representable) {
                    EXPECT_EQ(mbfValue(bits), a == 0 ? 0.0 : double(v));
                }
            }
        }
    }
}

TEST(MbfConvert, StoredBytesConvertInPlace)
{
    struct Row {
        const char* name;
        unsigned char bytes[4];
        std::int32_t result;
        float value;
    };
    const Row rows[] = {
        {"one", {0x00, 0x00, 0x00, 0x81}, 0, 1.0f},
        {"minus one", {0x00, 0x00, 0x80, 0x81}, 0, -1.0f},
        {"ten", {0x00, 0x00, 0x20, 0x84}, 0, 10.0f},
        {"half", {0x00, 0x00, 0x00, 0x80}, 0, 0.5f},
        {"zero with junk mantissa", {0xFF, 0xFF, 0xFF, 0x00}, 0, 0.0f},
        {"largest", {0xFF, 0xFF, 0x7F, 0xFF}, 0, std::bit_cast<float>(0x7EFFFFFFu)},
        {"smallest, exact", {0x00, 0x00, 0x00, 0x01}, 0, std::ldexp(1.0f, -128)},
        {"smallest with lost bits", {0x01, 0x00, 0x00, 0x01}, 1, 0},
        {"date 1000103", {0x70, 0x2A, 0x74, 0x94}, 0, 1000103.0f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        unsigned char field[4];
        std::memcpy(field, row.bytes, 4);
        ASSERT_EQ(Quanet32::fmsbin2ieee(field, field), row.result);
        if (row.result == 0) {
            float v = 0;
            std::memcpy(&v, field, 4);
            EXPECT_EQ(v, row.value);
        } else {
            EXPECT_EQ(std::memcmp(field, row.bytes, 4), 0);
        }
    }
}
