// Highest value, lowest value, range and midpoint over a trailing window of valid rows.

#include "indlib/oscillators/MovingHighLow.h"

#include "indlib/oscillators/ExtremeWindow.h"

#include <tqrind32/movinghighlow.h>

namespace corv::indlib {
namespace {

enum class Extreme { High, Low, Range, Mid };

// One series (operands 1 and 2) or a high and a low column (operands 1, 2 and 3).
template <Extreme kWhat, bool kPair>
IndicatorStatus extremeWindow()
{
    const FloatColumn out = output();
    const FloatColumn hi = operand(1);
    const FloatColumn lo = kPair ? operand(2) : hi;
    int p;
    if (!readPeriod(kPair ? 3 : 2, p) || out.empty() || hi.empty() || lo.empty()) return kStatusInvalid;
    constexpr bool kMax = kWhat != Extreme::Low;
    constexpr bool kMin = kWhat != Extreme::High;
    return withStore([&](auto store) {
        const bool ok = trailingExtremeWindow<kMax, kMin>(
            hi, lo, out, p, [&](std::ptrdiff_t, float* row, bool full, float hh, float ll) {
                if (!full) {
                    *row = kMissing;
                } else if constexpr (kWhat == Extreme::High) {
                    store.value(row, hh);
                } else if constexpr (kWhat == Extreme::Low) {
                    store.value(row, ll);
                } else if constexpr (kWhat == Extreme::Range) {
                    store.value(row, static_cast<float>(double(hh) - ll));
                } else {
                    store.value(row, static_cast<float>((double(ll) + hh) * 0.5));
                }
            });
        return ok ? kStatusDone : kStatusNoMemory;
    });
}

} // namespace

IndicatorStatus movingHigh() { return extremeWindow<Extreme::High, false>(); }
IndicatorStatus movingLow() { return extremeWindow<Extreme::Low, false>(); }
IndicatorStatus movingRange() { return extremeWindow<Extreme::Range, true>(); }
IndicatorStatus movingRangeMid() { return extremeWindow<Extreme::Mid, true>(); }

} // namespace corv::indlib

using namespace corv::indlib;

extern "C" {

TQRIND32_API std::int16_t moving_high(void) { return movingHigh(); }
TQRIND32_API std::int16_t maximum_value(void) { return movingHigh(); }
TQRIND32_API std::int16_t moving_low(void) { return movingLow(); }
TQRIND32_API std::int16_t minimum_value(void) { return movingLow(); }
TQRIND32_API std::int16_t range_max_min(void) { return extremeWindow<Extreme::Range, false>(); }
TQRIND32_API std::int16_t moving_range(void) { return movingRange(); }
TQRIND32_API std::int16_t moving_range_mid(void) { return movingRangeMid(); }

TQRIND32_API std::int16_t range_max_min2(void)
{
    if (const IndicatorStatus s = movingHigh(); s != kStatusDone) return s;
    return combining(2, [] { return movingLow(); });
}

} // extern "C"
