// Time-of-day filters and day values of intraday series. Both read the series' date column
// (operand 1, 64-bit dates); a date above 3.2E38 is missing.

#include "indlib/frame/Frame.h"

#include <tqrind32/dayvalues.h>

#include <cmath>

namespace corv::indlib {
namespace {

constexpr long double kTimeTolerance = 1E-7L;  // about 9 ms

enum class TimeTest { Equal, AtOrAfter, AtOrBefore, Between };

template <TimeTest kTest>
IndicatorStatus timeFilter()
{
    const FloatColumn out = output();
    const DoubleColumn dates = operandDates(1);
    float t1 = 0.0f, t2 = 0.0f;
    if (out.empty() || dates.empty() || !readNumber(2, t1)) return kStatusInvalid;
    if (isMissing(t1)) return kStatusInvalid;
    if constexpr (kTest == TimeTest::Between) {
        if (!readNumber(3, t2) || isMissing(t2)) return kStatusInvalid;
    }
    const long double lo = static_cast<long double>(t1) - kTimeTolerance;
    const long double hi = static_cast<long double>(kTest == TimeTest::Between ? t2 : t1) + kTimeTolerance;
    return withStore([&](auto store) {
        std::ptrdiff_t d = 0;
        for (std::ptrdiff_t i = 0; i < out.n; ++i) {
            const double date = dates[d];
            if (++d == dates.n) d = 0;
            if (isMissingDouble(date)) {
                out[i] = kMissing;
                continue;
            }
            const long double tod = static_cast<long double>(date) - std::floor(static_cast<long double>(date));
            bool pass;
            switch (kTest) {
            case TimeTest::Equal: pass = tod >= lo && tod <= hi; break;
            case TimeTest::AtOrAfter: pass = tod >= lo; break;
            case TimeTest::AtOrBefore: pass = tod <= hi; break;
            default: pass = tod >= lo && tod <= hi; break;
            }
            store.value(&out[i], pass ? 1.0f : 0.0f);
        }
        return kStatusDone;
    });
}

enum class DayValue { Open, High, Low, Close, Volume };

template <DayValue kKind>
IndicatorStatus dayValue()
{
    const FloatColumn out = output();
    const DoubleColumn dates = operandDates(1);
    const FloatColumn values = operand(2);
    float nParam = 0.0f;
    if (out.empty() || dates.empty() || values.empty() || !readNumber(3, nParam))
        return kStatusInvalid;
    int n = toPeriod(nParam);
    // The close of a day is known only once the next day has begun.
    if (kKind == DayValue::Close && n == 0) n = 1;

    // Both operands wrap at their last element, moving in step with the output rows.
    auto dateAt = [&](std::ptrdiff_t i) { return dates[i % dates.n]; };
    auto valueAt = [&](std::ptrdiff_t i) { return values[i % values.n]; };
    auto dayOf = [](double d) { return std::floor(d); };

    return withStore([&](auto store) {
        auto put = [&](float* row, float v) {
            if (isMissing(v))
                *row = kMissing;
            else
                store.value(row, v);
        };
        long long dayCounter = -1;
        double currentDay = 0.0;
        std::ptrdiff_t scan = 0;  // next row of the data not yet scanned
        float held = kMissing;    // the value shown on the rows of the current day
        bool runningSet = false;  // n = 0: the running value of the current day

        // Walks the next day of the data not yet scanned (rows before `limit`); rows without a
        // date are stepped over and do not end the day.
        auto scanDay = [&](std::ptrdiff_t limit) {
            while (scan < limit && isMissingDouble(dateAt(scan))) ++scan;
            if (scan >= limit) return kMissing;
            const double day = dayOf(dateAt(scan));
            float acc = kKind == DayValue::High ? -kMissing : (kKind == DayValue::Low ? kMissing : 0.0f);
            float first = valueAt(scan), last = first;
            for (; scan < limit; ++scan) {
                const double d = dateAt(scan);
                if (isMissingDouble(d)) continue;
                if (dayOf(d) != day) break;
                const float v = valueAt(scan);
                last = v;
                if (isMissing(v)) continue;
                if (kKind == DayValue::High && v > acc) acc = v;
                if (kKind == DayValue::Low && v < acc) acc = v;
                if (kKind == DayValue::Volume) acc += v;
            }
            switch (kKind) {
            case DayValue::Open: return first;
            case DayValue::Close: return last;
            default: return acc;
            }
        };

        for (std::ptrdiff_t i = 0; i < out.n; ++i) {
            const double date = dateAt(i);
            if (isMissingDouble(date)) {
                out[i] = kMissing;
                continue;
            }
            const double day = dayOf(date);
            const bool newDay = dayCounter < 0 || day != currentDay;
            if (newDay) {
                ++dayCounter;
                currentDay = day;
                runningSet = false;
                if (n >= 1 && dayCounter >= n) held = scanDay(i);
                if (n == 0 && kKind == DayValue::Open) held = valueAt(i);
            }
            if (n < 0 || dayCounter < n) {
                out[i] = kMissing;
                continue;
            }
            if (n == 0 && kKind != DayValue::Open) {
                const float v = valueAt(i);
                if (isMissing(v)) {
                    out[i] = kMissing;
                    continue;
                }
                if (!runningSet) {
                    held = v;
                    runningSet = true;
                } else if (kKind == DayValue::High) {
                    if (v > held) held = v;
                } else if (kKind == DayValue::Low) {
                    if (v < held) held = v;
                } else {
                    held += v;
                }
            }
            put(&out[i], held);
        }
        return kStatusDone;
    });
}

} // namespace
} // namespace corv::indlib

using namespace corv::indlib;

extern "C" {

TQRIND32_API std::int16_t time_equal(void) { return timeFilter<TimeTest::Equal>(); }
TQRIND32_API std::int16_t time_greater_equal(void) { return timeFilter<TimeTest::AtOrAfter>(); }
TQRIND32_API std::int16_t time_less_equal(void) { return timeFilter<TimeTest::AtOrBefore>(); }
TQRIND32_API std::int16_t time_greater_equal_less_equal(void) { return timeFilter<TimeTest::Between>(); }
TQRIND32_API std::int16_t day_open(void) { return dayValue<DayValue::Open>(); }
TQRIND32_API std::int16_t day_high(void) { return dayValue<DayValue::High>(); }
TQRIND32_API std::int16_t day_low(void) { return dayValue<DayValue::Low>(); }
TQRIND32_API std::int16_t day_close(void) { return dayValue<DayValue::Close>(); }
TQRIND32_API std::int16_t day_volume(void) { return dayValue<DayValue::Volume>(); }

// Highest high minus lowest low of the day: day_high into the output, then day_low merged into it
// (old minus new). The map entries are left as the steps set them.
TQRIND32_API std::int16_t day_range(void)
{
    const int lows = mapEntry(3);
    setMapEntry(3, mapEntry(4));
    const IndicatorStatus s = dayValue<DayValue::High>();
    if (s != kStatusDone) return s;
    setMapEntry(2, lows);
    return combining(2, [] { return dayValue<DayValue::Low>(); });
}

} // extern "C"
