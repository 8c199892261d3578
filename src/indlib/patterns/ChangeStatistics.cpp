// Change statistics: changes over a lag of valid rows, and summaries of the changes inside a
// trailing window of valid changes. Every computation runs backward from the last row.

#include "indlib/patterns/ChangeStatistics.h"

#include "indlib/frame/Frame.h"
#include "indlib/frame/MoveParts.h"
#include "indlib/frame/Windows.h"
#include "indlib/oscillators/ExtremeWindow.h"

#include <cmath>
#include <type_traits>

#include <tqrind32/changestats.h>

namespace corv::indlib {
namespace {

enum class LagOp { Net, Percent, Rate, RatePercent, Slope };

// The change of one row: x against the value L valid rows earlier (p); missing when the rule
// divides by a p of 0.
template <LagOp kOp>
inline float lagValueOf(double xd, double p, double lf)
{
    if constexpr (kOp == LagOp::Net) return static_cast<float>(xd - p);
    else if constexpr (kOp == LagOp::Slope) return static_cast<float>((xd - p) / lf);
    else if constexpr (kOp == LagOp::Percent) return p == 0.0 ? kMissing : static_cast<float>((xd - p) * 100.0 / p);
    else if constexpr (kOp == LagOp::Rate) return p == 0.0 ? kMissing : static_cast<float>(xd / p);
    else return p == 0.0 ? kMissing : static_cast<float>(xd * 100.0 / p);
}

template <LagOp kOp>
IndicatorStatus lagComputation()
{
    const FloatColumn out = output();
    const FloatColumn x = operand(1);
    int l;
    if (!readPeriod(2, l) || out.empty() || x.empty()) return kStatusInvalid;
    const std::ptrdiff_t rows = commonRows(x, out);
    const double lf = static_cast<float>(l);
    return withStore([&](auto store) {
        constexpr bool kPlain = std::is_same_v<decltype(store), PlainStore>;
        // Valid values in rows lo+1 .. c-1 number `count`; `lagValue` is the lowest one read.
        std::ptrdiff_t lo = x.n - 2;
        int count = 0;
        float lagValue = 0.0f;
        // Output row of input row r (the columns are aligned at their last rows).
        float* const o = out.first + (out.n - x.n);
        std::ptrdiff_t i = 0;
        while (i < rows) {
            const std::ptrdiff_t len = std::min(kWindowBlock, rows - i);
            std::ptrdiff_t c = x.n - 1 - i;
            while (count < l && lo >= 0) {
                const float v = x[lo--];
                if (isPresent(v)) {
                    ++count;
                    lagValue = v;
                }
            }
            // A block in which every row from the lowest lag value up is present: the lag value
            // of row r is row r - L. Downward, so that an in-place run reads before it writes.
            const std::ptrdiff_t bottom = c - len + 1 - l;
            if (kPlain && count == l && lo == c - l - 1 && bottom >= 0 && noneMissing(x.first + bottom, len + l)) {
                const float* xs = x.first;
                for (std::ptrdiff_t r = c; r > c - len; --r) o[r] = lagValueOf<kOp>(xs[r], xs[r - l], lf);
                i += len;
                // As after the block's last row: the next row reads its lag value afresh.
                count = l - 1;
                lo = c - len - l;
                continue;
            }
            for (const std::ptrdiff_t end = i + len; i < end; ++i) {
                c = x.n - 1 - i;
                while (count < l && lo >= 0) {
                    const float v = x[lo--];
                    if (isPresent(v)) {
                        ++count;
                        lagValue = v;
                    }
                }
                const float xv = x[c];
                float* row = out.first + (out.n - 1 - i);
                // Row c-1 becomes the current row next: read it before this row is written.
                const bool nextLeaves = c >= 1 && isPresent(x[c - 1]);
                if (isMissing(xv) || count < l) {
                    *row = kMissing;
                } else {
                    constexpr bool kDivides = kOp != LagOp::Net && kOp != LagOp::Slope;
                    if (kDivides && lagValue == 0.0f)
                        *row = kMissing;
                    else
                        store.value(row, lagValueOf<kOp>(xv, lagValue, lf));
                }
                if (nextLeaves && c - 1 > lo) --count;
                if (lo > c - 2) lo = c - 2;
            }
        }
        return kStatusDone;
    });
}

enum class WindowStat {
    IncSum, IncNumber, IncAverage, IncMax,
    DecSum, DecNumber, DecAverage, DecMax,
    IncMinusDec, AbsSum
};

template <WindowStat kStat>
IndicatorStatus windowStatistic()
{
    int n;
    if (!readPeriod(2, n)) return kStatusInvalid;
    setMapEntry(2, mapEntry(3));
    if (const IndicatorStatus s = netChange(); s != kStatusDone) return s;

    const FloatColumn d = output();
    if (d.empty()) return kStatusInvalid;
    if constexpr (kStat == WindowStat::IncMax || kStat == WindowStat::DecMax) {
        // The largest increase (decrease) of the window, 0 when it holds none.
        return withStore([&](auto store) {
            const bool ok = trailingExtremeWindow<kStat == WindowStat::IncMax, kStat == WindowStat::DecMax>(
                d, d, d, n, [&](std::ptrdiff_t, float* row, bool full, float hi, float lo) {
                    if (!full)
                        *row = kMissing;
                    else if constexpr (kStat == WindowStat::IncMax)
                        store.value(row, hi > 0.0f ? hi : 0.0f);
                    else
                        store.value(row, lo < 0.0f ? lo : 0.0f);
                });
            return ok ? kStatusDone : kStatusNoMemory;
        });
    }
    return withStore([&](auto store) {
        double incSum = 0.0, decSum = 0.0, absSum = 0.0;
        int incN = 0, decN = 0;  // a window holds at most 32767 changes
        std::ptrdiff_t lo = d.n - 1;
        int count = 0;
        for (std::ptrdiff_t c = d.n - 1; c >= 0; --c) {
            while (count < n && lo >= 0) {
                const std::ptrdiff_t j = lo--;
                const float v = d[j];
                if (isMissing(v)) continue;
                ++count;
                // Adding 0 leaves a sum exactly as it was: no data-dependent branches here.
                const double dv = v;
                incSum += positivePart(dv);
                decSum += negativePart(dv);
                incN += dv > 0;
                decN += dv < 0;
                absSum += std::fabs(dv);
            }
            const float cur = d[c];
            float* row = &d[c];
            if (count < n) {
                *row = kMissing;
            } else if constexpr (kStat == WindowStat::IncSum) {
                store.value(row, static_cast<float>(incSum));
            } else if constexpr (kStat == WindowStat::IncNumber) {
                store.value(row, static_cast<float>(incN));
            } else if constexpr (kStat == WindowStat::IncAverage) {
                store.value(row, incN > 0 ? static_cast<float>(incSum / incN) : 0.0f);
            } else if constexpr (kStat == WindowStat::DecSum) {
                store.value(row, static_cast<float>(decSum));
            } else if constexpr (kStat == WindowStat::DecNumber) {
                store.value(row, static_cast<float>(decN));
            } else if constexpr (kStat == WindowStat::DecAverage) {
                store.value(row, decN > 0 ? static_cast<float>(decSum / decN) : 0.0f);
            } else if constexpr (kStat == WindowStat::IncMinusDec) {
                store.value(row, static_cast<float>(incN - decN));
            } else {
                store.value(row, static_cast<float>(absSum));
            }
            if (isPresent(cur)) {
                const double dc = cur;
                incSum -= positivePart(dc);
                decSum -= negativePart(dc);
                incN -= dc > 0;
                decN -= dc < 0;
                absSum -= std::fabs(dc);
                --count;
            }
        }
        return kStatusDone;
    });
}

} // namespace

IndicatorStatus netChange() { return lagComputation<LagOp::Net>(); }

} // namespace corv::indlib

using namespace corv::indlib;

extern "C" {

TQRIND32_API std::int16_t net_change(void) { return netChange(); }
TQRIND32_API std::int16_t percent_change(void) { return lagComputation<LagOp::Percent>(); }
TQRIND32_API std::int16_t rate_of_change(void) { return lagComputation<LagOp::Rate>(); }
TQRIND32_API std::int16_t rate_of_change_percent(void) { return lagComputation<LagOp::RatePercent>(); }
TQRIND32_API std::int16_t slope(void) { return lagComputation<LagOp::Slope>(); }

TQRIND32_API std::int16_t concavity(void)
{
    if (const IndicatorStatus s = lagComputation<LagOp::Slope>(); s != kStatusDone) return s;
    setMapEntry(1, mapEntry(0));
    return lagComputation<LagOp::Slope>();
}

TQRIND32_API std::int16_t increase_sum(void) { return windowStatistic<WindowStat::IncSum>(); }
TQRIND32_API std::int16_t increase_number(void) { return windowStatistic<WindowStat::IncNumber>(); }
TQRIND32_API std::int16_t increase_average(void) { return windowStatistic<WindowStat::IncAverage>(); }
TQRIND32_API std::int16_t increase_maximum(void) { return windowStatistic<WindowStat::IncMax>(); }
TQRIND32_API std::int16_t decrease_sum(void) { return windowStatistic<WindowStat::DecSum>(); }
TQRIND32_API std::int16_t decrease_number(void) { return windowStatistic<WindowStat::DecNumber>(); }
TQRIND32_API std::int16_t decrease_average(void) { return windowStatistic<WindowStat::DecAverage>(); }
TQRIND32_API std::int16_t decrease_maximum(void) { return windowStatistic<WindowStat::DecMax>(); }
TQRIND32_API std::int16_t number_increase_minus_decrease(void)
{
    return windowStatistic<WindowStat::IncMinusDec>();
}
TQRIND32_API std::int16_t sum_increases_and_decreases(void)
{
    return windowStatistic<WindowStat::AbsSum>();
}

} // extern "C"
