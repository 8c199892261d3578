#pragma once
// Which outputs of a trading strategy feed an indicator parameter of a strategy type
// (codes 20000 and above), and how a value item becomes a single-precision parameter.

#include "core/rt/Convert.h"
#include "core/rt/Variant.h"

#include <array>
#include <cstdint>

namespace corv::strategylayout {

inline constexpr int32_t kFirstStrategyCode = 20000;
inline constexpr int32_t kAll = -1;

// The twelve ordered layout tests of a trading-strategy parameter: the strategy output that a
// test places and the codes it applies to (0 ends the list, kAll every strategy code); the last
// places output 5 once more as the input "extra".
struct LayoutTest {
    int16_t output;
    std::array<int32_t, 7> codes;
    bool extra = false;
};

inline constexpr std::array<LayoutTest, 12> kLayoutTests{{
    {1, {20500, 20600}},
    {2, {20400, 20600}},
    {3, {20400, 20600}},
    {5, {20300}},
    {6, {20200, 20400, 20500, 20600}},
    {8, {20100}},
    {9, {kAll}},
    {10, {20300}},
    {11, {20200, 20400, 20500, 20600}},
    {13, {20100}},
    {14, {kAll}},
    {5, {20000, 20200, 20400, 20500, 20600}, true},
}};

inline bool matches(const LayoutTest& t, int32_t code)
{
    if (code < kFirstStrategyCode)
        return false;
    for (int32_t c : t.codes) {
        if (c == kAll || c == code)
            return true;
    }
    return false;
}

// Strategy kinds whose inputs are followed by the input "extra" (output 5 once more).
inline bool hasExtraInput(int32_t code)
{
    return code == 20000 || code == 20200 || code == 20400 || code == 20500 || code == 20600;
}

// A value item as a single-precision parameter (a text under the regional settings).
inline float singleOf(const rt::Variant& v)
{
    return v.isString() ? rt::CSng(v.toString()) : rt::CSng(v.toDouble());
}

} // namespace corv::strategylayout
