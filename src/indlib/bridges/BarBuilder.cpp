// Real-time bar builder: batches of ticks become bar rows in the host's columns.

#include "indlib/frame/Missing.h"

#include <tqrind32/barbuilder.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace corv::indlib {
namespace {

constexpr std::uint64_t kMissingDoubleBits = 0x47EFF933C78CDFADull;
// A tick whose volume overfills volume bars is split into at most this many passes; whatever
// remains after that stays in the bar in progress (guards against absurd volumes).
constexpr long kMaxPassesPerTick = 2000001;

// Truncation to a 32-bit integer; out-of-range and NaN give the integer "indefinite" value.
std::int32_t truncToInt32(double x)
{
    if (!(x > -2147483649.0 && x < 2147483648.0)) return INT32_MIN;
    return static_cast<std::int32_t>(x);
}

bool validTick(double dateTime, double value)
{
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits != kMissingDoubleBits && dateTime != 0.0;
}

// End of the len-long interval of the day that follows t (labels a time bar).
double intervalEnd(double t, double len)
{
    const double d = truncToInt32(t);
    const double f = t - d;
    return d + std::trunc(f / len + 1.00001) * len;
}

// Whether price p begins a new range bar. The builder accepts a range of exactly the size less
// 1E-6 as full (kAtLeast); the row estimate needs it to be above that.
template <bool kAtLeast = true>
bool rangeBreaks(double high, double low, double p, double s)
{
    const double span = high - low;
    if (span > s + 1E-6) return true;
    const bool full = kAtLeast ? span >= s - 1E-6 : span > s - 1E-6;
    return full &&
           ((p > high + 1E-6 && p - low > s - 1E-6) || (p < low - 1E-6 && high - p > s - 1E-6));
}

// Calls f(element index, 0-based) for the ticks start..end (1-based, inclusive; reversed when
// start > end), `increment` elements apart.
template <class F>
void forEachTick(std::int32_t start, std::int32_t end, std::int32_t increment, F&& f)
{
    const std::int64_t inc = increment < 1 ? 1 : increment;
    if (start <= end) {
        for (std::int64_t k = std::max<std::int64_t>(start, 1); k <= end; k += inc) f(k - 1);
    } else {
        for (std::int64_t k = start; k >= std::max<std::int64_t>(end, 1); k -= inc) f(k - 1);
    }
}

struct TypeOfDouble
{
    const double* types;
    std::int32_t operator()(std::int64_t i) const { return truncToInt32(types[i] + 0.5); }
};
struct TypeOfInt
{
    const std::int32_t* types;
    std::int32_t operator()(std::int64_t i) const { return types[i]; }
};

template <class TypeOf>
std::int32_t estimateRows(const double* dt, const double* val, const double* vol, TypeOf typeOf,
                          std::int32_t start, std::int32_t end, double len, std::int32_t base,
                          double s, std::int32_t volumeCode, std::int32_t rangeCode,
                          std::int32_t tickCode, std::int32_t tradeType, std::int32_t increment)
{
    if (!dt || !val || !vol) return 0;
    const bool timeBars = len != 0.0;
    if (!timeBars && base != volumeCode && base != rangeCode && base != tickCode) return 0;

    std::int64_t count = 0;
    std::int64_t volumeSum = 0;
    double mark = 0, high = 0, low = 0;
    forEachTick(start, end, increment, [&](std::int64_t i) {
        if (!validTick(dt[i], val[i]) || typeOf(i) != tradeType) return;
        if (timeBars) {
            const double l = intervalEnd(dt[i], len);
            if (l > mark) {
                ++count;
                mark = l + len * 0.25;
            }
        } else if (base == volumeCode) {
            volumeSum += truncToInt32(vol[i]);
            ++count;
        } else if (base == tickCode) {
            ++count;
        } else {
            const double p = val[i];
            if (rangeBreaks<false>(high, low, p, s)) {
                ++count;
                high = low = p;
            } else {
                high = std::max(high, p);
                low = std::min(low, p);
            }
        }
    });

    double result = static_cast<double>(count);
    if (!timeBars && (base == volumeCode || base == tickCode)) {
        // A bar size of 0 or less makes every trade a bar of its own.
        if (s > 0) {
            const double total = base == volumeCode
                                     ? static_cast<double>(static_cast<std::int32_t>(volumeSum))
                                     : static_cast<double>(count);
            result = std::trunc(total / s) + 1;
        }
    }
    if (!(result > 0)) return 0;
    return result >= 2147483647.0 ? INT32_MAX : static_cast<std::int32_t>(result);
}

struct BuilderArgs
{
    double* barRows;
    std::int32_t barRowNumber, rowLength;
    double frequency, len;
    std::int32_t base;
    double s;
    double* dateColumn;
    float* const* outputs;
    std::int32_t n;
    std::int32_t* rowCount;
    std::int32_t capacity, server, tickByTick;
    std::int32_t *newTick, *newData, *refresh, *tradeSeen, *barInProgress, *lastRowIndex;
    double tz;
    std::int32_t subMinute, monthlyCode, dailyCode, volumeCode, rangeCode, tickCode;
    std::int32_t tradeType, bidType, askType, boundaryServer, secondServer;
    std::int32_t posVolume, posBid, posAsk, posTicks, columnsInUse;
    bool older;
};

// One bar row, every access bounded by the row length.
struct BarRow
{
    double* e;
    std::int32_t len;
    double get(std::int64_t i) const { return (i >= 0 && i < len) ? e[i] : 0.0; }
    void set(std::int64_t i, double v)
    {
        if (i >= 0 && i < len) e[i] = v;
    }
    void add(std::int64_t i, double v) { set(i, get(i) + v); }
};

void setFlag(std::int32_t* flag)
{
    if (flag) *flag = -1;
}

class Builder
{
public:
    explicit Builder(const BuilderArgs& a) : a_(a)
    {
        row_.e = a.barRows + static_cast<std::int64_t>(a.barRowNumber - 1) * a.rowLength;
        row_.len = a.rowLength;
        tbt_ = a.tickByTick != 0 && a.frequency > a.subMinute;
        if (a.older) tbt_ = tbt_ && (a.server == a.boundaryServer || a.server == a.secondServer);
        volumeBars_ = a.len == 0.0 && a.base == a.volumeCode;
        rangeBars_ = a.len == 0.0 && a.base == a.rangeCode;
        tickBars_ = a.len == 0.0 && a.base == a.tickCode;
        intraday_ = a.frequency > a.dailyCode;
    }

    void tick(double dateTime, double value, double volume, std::int32_t type)
    {
        if (!validTick(dateTime, value)) return;
        if (type == a_.bidType || type == a_.askType) {
            if (tbt_ && value != 0.0) {
                const std::int32_t pos = type == a_.bidType ? a_.posBid : a_.posAsk;
                row_.set(pos, value);
                row_.set(pos + 2, volume);
            }
            return;
        }
        if (type != a_.tradeType) return;
        trade(dateTime, value, volume);
    }

private:
    std::int32_t rows() const { return *a_.rowCount; }

    void trade(double dateTime, double value, double volume)
    {
        setFlag(a_.newTick);
        if (a_.tradeSeen) *a_.tradeSeen = 0;
        const std::int32_t rc = rows();
        const double m = (rc >= 1 && rc <= a_.capacity && a_.dateColumn) ? a_.dateColumn[rc - 1] : 0.0;

        const bool timeBars = a_.len != 0.0;
        double l;
        if (!timeBars) {
            l = dateTime + a_.tz;
        } else if (a_.base == a_.monthlyCode) {
            l = dateTime;
        } else {
            l = intervalEnd(dateTime, a_.len);
            if (intraday_) l += a_.tz;
        }
        if (timeBars && a_.server == a_.boundaryServer) {
            if (l - dateTime - (intraday_ ? a_.tz : 0.0) < 1E-7) l += a_.len;
        }

        double v = volume;
        double r = 0;
        for (long pass = 0;; ++pass) {
            const double fill = volumeBars_ ? row_.get(a_.posVolume) : 0.0;
            const std::int32_t count = rows();
            std::int64_t k;
            if (rangeBars_ && row_.get(0) != 0.0 &&
                rangeBreaks(row_.get(2), row_.get(3), value, a_.s)) {
                k = static_cast<std::int64_t>(count) + 1;
                if (a_.barInProgress) *a_.barInProgress = -1;
            } else if (timeBars) {
                if (l > m) {
                    k = static_cast<std::int64_t>(count) + 1;
                    if (a_.barInProgress) *a_.barInProgress = -1;
                } else if (l == m) {
                    k = count;
                    if (a_.lastRowIndex) *a_.lastRowIndex = count - 1;
                    l = 0;
                } else {
                    k = 0;
                }
            } else if (l < m) {
                k = 0;
            } else {
                k = count;
                if (a_.lastRowIndex) *a_.lastRowIndex = count - 1;
            }

            // A bar size of 0 or less: no split, every trade completes its bar.
            if (volumeBars_ && a_.s > 0 && pass < kMaxPassesPerTick && fill + v > a_.s) {
                r = fill + v - a_.s;
                v = v - r;
            }
            if (timeBars && k == 0) return;

            if (k > count) {
                if (row_.get(0) != 0.0 && (l - row_.get(0) > 1E-7 || !timeBars)) store(k);
                apply(l, value, v);
            } else if ((row_.get(0) == l && l != 0.0) || !timeBars || k < 1) {
                apply(l, value, v);
            } else {
                updateStoredRow(k, value, v);
            }

            if (!timeBars) {
                double f = 0;
                if (tickBars_) f = row_.get(a_.posTicks);
                else if (volumeBars_) f = row_.get(a_.posVolume);
                if (f >= a_.s) {
                    if (a_.barInProgress) *a_.barInProgress = 0;
                    const std::int64_t next = static_cast<std::int64_t>(rows()) + 1;
                    store(next);
                    if (next <= a_.capacity) setFlag(a_.refresh);
                }
            }
            if (r > 0) {
                v = r;
                r = 0;
            } else {
                return;
            }
        }
    }

    float* out(std::int32_t j) const  // output j (1-based), null when absent
    {
        return (j >= 1 && j <= a_.n) ? a_.outputs[j - 1] : nullptr;
    }

    void updateStoredRow(std::int64_t k, double value, double v)
    {
        if (k > a_.capacity) return;
        const std::int64_t i = k - 1;
        if (float* h = out(2); h && value > h[i]) h[i] = static_cast<float>(value);
        if (float* lo = out(3); lo && value < lo[i]) lo[i] = static_cast<float>(value);
        if (float* c = out(4)) c[i] = static_cast<float>(value);
        if (float* vo = out(5)) vo[i] = static_cast<float>(vo[i] + v);
        setFlag(a_.newData);
    }

    void apply(double l, double value, double v)
    {
        const double was = row_.get(0);
        row_.set(0, l);
        const bool countTicks = tbt_ || tickBars_;
        if (was == 0.0) {
            for (int i = 1; i <= 4; ++i) row_.set(i, value);
            row_.set(a_.posVolume, v);
            if (countTicks) row_.set(a_.posTicks, 1);
            if (tbt_) {
                const std::int64_t last = std::min<std::int64_t>(a_.columnsInUse, row_.len - 1);
                for (std::int64_t i = std::max<std::int64_t>(std::int64_t{a_.posAsk} + 3, 0); i <= last; ++i)
                    row_.set(i, 0);
            }
        } else {
            if (value > row_.get(2)) row_.set(2, value);
            if (value < row_.get(3)) row_.set(3, value);
            row_.set(4, value);
            row_.add(a_.posVolume, v);
            if (countTicks) row_.add(a_.posTicks, 1);
        }
        if (tbt_) {
            const double bid = row_.get(a_.posBid);
            const double ask = row_.get(a_.posAsk);
            if (bid != ask) {
                std::int64_t side = -1;
                if (value <= bid) side = a_.posBid;
                else if (value >= ask) side = a_.posAsk;
                if (side >= 0) {
                    row_.add(side + 4, 1);
                    row_.add(side + 6, v);
                    const double trades = row_.get(side + 4);
                    row_.set(side + 8, trades > 0 ? row_.get(side + 6) / trades : 0.0);
                }
            }
        }
    }

    void store(std::int64_t k)
    {
        const std::int32_t rc = k > INT32_MAX ? INT32_MAX : static_cast<std::int32_t>(k);
        *a_.rowCount = rc;
        if (rc >= 1 && rc <= a_.capacity) {
            const std::int64_t i = rc - 1;
            if (a_.dateColumn) a_.dateColumn[i] = row_.get(0);
            const bool blankQuotes = tbt_ && a_.n > a_.posBid && a_.n > a_.posAsk &&
                                     (row_.get(a_.posBid) == 0.0 || row_.get(a_.posAsk) == 0.0);
            for (std::int32_t j = 1; j <= a_.n; ++j) {
                float* o = out(j);
                if (!o) continue;
                const bool blank = (blankQuotes && j >= a_.posBid) || j >= row_.len;
                o[i] = blank ? kMissing : static_cast<float>(row_.get(j));
            }
            setFlag(a_.newData);
        }
        row_.set(0, 0.0);
    }

    const BuilderArgs& a_;
    BarRow row_{};
    bool tbt_ = false, volumeBars_ = false, rangeBars_ = false, tickBars_ = false, intraday_ = false;
};

template <class TypeOf>
std::int32_t build(const double* dt, const double* val, const double* vol, TypeOf typeOf,
                   std::int32_t start, std::int32_t end, std::int32_t increment, BuilderArgs& a)
{
    if (!a.rowCount) return 0;
    if (a.n < 0 || !a.outputs) a.n = 0;
    const bool rowUsable = a.barRows && a.barRowNumber >= 1 && a.rowLength >= 1;
    if (rowUsable && dt && val && vol) {
        Builder b(a);
        forEachTick(start, end, increment,
                    [&](std::int64_t i) { b.tick(dt[i], val[i], vol[i], typeOf(i)); });
    }
    return *a.rowCount <= a.capacity ? 1 : 0;
}

} // namespace
} // namespace corv::indlib

using namespace corv::indlib;

extern "C" TQRIND32_API double date_time_cleanup(double dateTime)
{
    const double d = truncToInt32(dateTime);
    const double f = dateTime - d;
    return d + std::trunc(f * 432000.0 + 0.499999) * 2.3148148148148148E-6;
}

extern "C" TQRIND32_API std::int32_t AddRealTimeDataPointC2_NumRowsNeeded(
    const double* dateTimes, const double* values, const double* volumes, const double* tickTypes,
    std::int32_t startElement, std::int32_t endElement, double barLength, std::int32_t baseCode,
    double barSize, std::int32_t volumeCode, std::int32_t rangeCode, std::int32_t tickCode,
    std::int32_t tradeType, std::int32_t increment)
{
    if (!tickTypes) return 0;
    return estimateRows(dateTimes, values, volumes, TypeOfDouble{tickTypes}, startElement,
                        endElement, barLength, baseCode, barSize, volumeCode, rangeCode, tickCode,
                        tradeType, increment);
}

extern "C" TQRIND32_API std::int32_t AddRealTimeDataPointC_NumRowsNeeded(
    const double* dateTimes, const double* values, const double* volumes,
    const std::int32_t* tickTypes, std::int32_t startElement, std::int32_t endElement,
    double barLength, std::int32_t baseCode, double barSize, std::int32_t volumeCode,
    std::int32_t rangeCode, std::int32_t tickCode, std::int32_t tradeType)
{
    if (!tickTypes) return 0;
    return estimateRows(dateTimes, values, volumes, TypeOfInt{tickTypes}, startElement, endElement,
                        barLength, baseCode, barSize, volumeCode, rangeCode, tickCode, tradeType, 1);
}

// The bar-building arguments that both forms of the builder take, under the same names.
#define BUILDER_ARGS(older)                                                                        \
    BuilderArgs                                                                                    \
    {                                                                                              \
        barRows, barRowNumber, rowLength, frequency, barLength, baseCode, barSize, dateColumn,     \
            outputColumns, outputCount, rowCount, capacity, server, tickByTick, newTickFlag,       \
            newDataFlag, refreshFlag, tradeSeen, barInProgress, lastRowIndex, timeZoneOffset,      \
            subMinuteThreshold, monthlyCode, dailyCode, volumeCode, rangeCode, tickCode,           \
            tradeType, bidType, askType, boundaryServer, secondServer, volumePosition,             \
            bidPosition, askPosition, ticksPosition, columnsInUse, older                            \
    }

extern "C" TQRIND32_API std::int32_t AddRealTimeDataPointC2(
    const double* dateTimes, const double* values, const double* volumes, const double* tickTypes,
    std::int32_t startElement, std::int32_t endElement, double* barRows, std::int32_t barRowNumber,
    std::int32_t rowLength, double frequency, double barLength, std::int32_t baseCode,
    double barSize, double* dateColumn, float* const* outputColumns, std::int32_t outputCount,
    std::int32_t* rowCount, std::int32_t capacity, std::int32_t server, std::int32_t tickByTick,
    std::int32_t* newTickFlag, std::int32_t* newDataFlag, std::int32_t* refreshFlag,
    std::int32_t* tradeSeen, std::int32_t* barInProgress, std::int32_t* lastRowIndex,
    double timeZoneOffset, std::int32_t subMinuteThreshold, std::int32_t monthlyCode,
    std::int32_t dailyCode, std::int32_t volumeCode, std::int32_t rangeCode,
    std::int32_t tickCode, std::int32_t tradeType, std::int32_t bidType, std::int32_t askType,
    std::int32_t boundaryServer, std::int32_t secondServer, std::int32_t volumePosition,
    std::int32_t bidPosition, std::int32_t askPosition, std::int32_t ticksPosition,
    std::int32_t columnsInUse, std::int32_t increment)
{
    BuilderArgs a = BUILDER_ARGS(false);
    if (!tickTypes) return rowCount && *rowCount <= capacity ? 1 : 0;
    return build(dateTimes, values, volumes, TypeOfDouble{tickTypes}, startElement, endElement,
                 increment, a);
}

extern "C" TQRIND32_API std::int32_t AddRealTimeDataPointC(
    const double* dateTimes, const double* values, const double* volumes,
    const std::int32_t* tickTypes, std::int32_t startElement, std::int32_t endElement,
    double* barRows, std::int32_t barRowNumber, std::int32_t rowLength, double frequency,
    double barLength, std::int32_t baseCode, double barSize, double* dateColumn,
    float* const* outputColumns, std::int32_t outputCount, std::int32_t* rowCount,
    std::int32_t capacity, std::int32_t server, std::int32_t tickByTick,
    std::int32_t* newTickFlag, std::int32_t* newDataFlag, std::int32_t* refreshFlag,
    std::int32_t* tradeSeen, std::int32_t* barInProgress, std::int32_t* lastRowIndex,
    double timeZoneOffset, std::int32_t subMinuteThreshold, std::int32_t monthlyCode,
    std::int32_t dailyCode, std::int32_t volumeCode, std::int32_t rangeCode,
    std::int32_t tickCode, std::int32_t tradeType, std::int32_t bidType, std::int32_t askType,
    std::int32_t boundaryServer, std::int32_t secondServer, std::int32_t volumePosition,
    std::int32_t bidPosition, std::int32_t askPosition, std::int32_t ticksPosition,
    std::int32_t columnsInUse)
{
    BuilderArgs a = BUILDER_ARGS(true);
    if (!tickTypes) return rowCount && *rowCount <= capacity ? 1 : 0;
    return build(dateTimes, values, volumes, TypeOfInt{tickTypes}, startElement, endElement, 1, a);
}

#undef BUILDER_ARGS
