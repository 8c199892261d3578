// Data cluster: compression of the own output columns into bars of coarser frequencies.
//
// A data source's cluster (and a merged instrument's) keeps, besides its own columns, one
// compressed set per coarser frequency that a consumer asked for: a date column and one column
// per own output column, each with the position of the own column it is computed from and a
// combination code (1 last, 2 first, 3 highest, 4 lowest, 5 sum, 6 number of values, 7 average).
// A set is made empty on the first request and filled by the compression pass, which groups
// consecutive own rows into time bars (calendar periods), tick bars (a count of values), volume
// bars (a volume total) or range bars (a price range) and writes one row per bar.

#include "model/datacluster.h"

#include "core/err/Error.h"
#include "core/err/ProcFrame.h"
#include "core/helpers/Frequency.h"
#include "core/helpers/PriceNames.h"
#include "core/rt/Convert.h"
#include "core/rt/DateTime.h"
#include "core/rt/Missing.h"
#include "core/ui/MessageBox.h"
#include "model/ColumnObject.h"
#include "model/DateColumnObject.h"
#include "model/OutputObject.h"
#include "model/detail/Neighbours.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace corv {

using modeldetail::frequencyText;

namespace {

// 86399/86400 of a day: 23:59:59 of the closing day of a period of a day or longer.
constexpr double kDayEnd = 0.999988425925926;
constexpr double kSecondsPerDay = 86400.0;
// Days from 1899-12-30 to 1970-01-01.
constexpr int64_t kUnixEpochSerial = 25569;

// Combination codes of compressed columns.
enum Combination : int16_t {
    kLast = 1,
    kFirst = 2,
    kHighest = 3,
    kLowest = 4,
    kSum = 5,
    kCount = 6,
    kAverage = 7,
};

int64_t floorDiv(int64_t a, int64_t b)
{
    const int64_t q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

// A date split into its day and time of day, the time rounded to the nearest second.
struct DateParts {
    int64_t day = 0; // whole days since 1899-12-30: midnight of the calendar day
    int hour = 0, minute = 0, second = 0;
};

// Serial day of a calendar date (proleptic Gregorian).
int64_t serialOf(int64_t y, int m, int d)
{
    y -= m <= 2 ? 1 : 0;
    const int64_t era = floorDiv(y, 400);
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468 + kUnixEpochSerial;
}

// Year and month of a serial day.
void yearMonthOf(int64_t day, int64_t& year, int& month)
{
    const int64_t z = day - kUnixEpochSerial + 719468;
    const int64_t era = floorDiv(z, 146097);
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    month = int(mp < 10 ? mp + 3 : mp - 9);
    year = yoe + era * 400 + (month <= 2 ? 1 : 0);
}

// Weekday of a serial day, Sunday = 1 .. Saturday = 7 (day 0 was a Saturday).
int weekdayOf(int64_t day) { return int(((day + 6) % 7 + 7) % 7) + 1; }

DateParts splitDate(double serial)
{
    DateParts p;
    // A negative serial keeps a positive time part (-1.25 is 06:00 of day -1).
    double linear = serial;
    if (serial < 0) {
        const double whole = std::trunc(serial);
        linear = whole - (serial - whole);
    }
    // Valid dates keep the seconds well inside 64 bits; floored without a library call.
    const double x = linear * kSecondsPerDay + 0.5;
    int64_t secs = int64_t(x);
    if (double(secs) > x)
        --secs;
    p.day = secs >= 0 ? secs / 86400 : floorDiv(secs, 86400);
    const int64_t tod = secs - p.day * 86400;
    p.hour = int(tod / 3600);
    p.minute = int(tod / 60 % 60);
    p.second = int(tod % 60);
    return p;
}

// The intraday boundary counts of a bar size: for each hour (minute, second) of the row, the
// hour (minute, second) at which its bar ends, u - (u mod n) + n. The count is a 16-bit whole
// number: a bar size that pushes it past 32,767 is an overflow, reported when it is used.
struct BoundaryTable {
    std::array<int64_t, 60> ends{};
    void fill(int64_t n, int units)
    {
        for (int u = 0; u < units; ++u)
            ends[size_t(u)] = u - u % n + n;
    }
    int64_t operator()(int unit) const
    {
        const int64_t count = ends[size_t(unit)];
        if (count > std::numeric_limits<int16_t>::max())
            err::raise(6);
        return count;
    }
};

// Times of day given in seconds (they may run past the end of the day) as fractions of a day.
// A period's end is the midnight plus that fraction; the few fractions that the periods of a
// walk end at are kept, since the division is the dearest step of finding a period's end.
class DayFractions {
public:
    double of(int64_t seconds) const
    {
        const size_t slot = size_t((uint64_t(seconds) * 0x9E3779B97F4A7C15ull) >> 56);
        if (keys_[slot] != seconds) {
            keys_[slot] = seconds;
            values_[slot] = double(seconds) / kSecondsPerDay;
        }
        return values_[slot];
    }

private:
    mutable std::array<int64_t, 256> keys_ = filledKeys();
    mutable std::array<double, 256> values_{};
    static std::array<int64_t, 256> filledKeys()
    {
        std::array<int64_t, 256> k;
        k.fill(-1);
        return k;
    }
};

// The destination's period rule: its base code (legacy minute codes as base 14) and bar size.
struct PeriodRule {
    int32_t base = 0;
    int64_t size = 1;

    explicit PeriodRule(double destfrequency)
    {
        double f = destfrequency;
        base = QORTEX1::FrequencyNew_GetBaseFrequency(f);
        switch (base) {
        case 15: size = 30; break;
        case 16: size = 20; break;
        case 17: size = 15; break;
        case 18: size = 10; break;
        case 19: size = 5; break;
        case 20: size = 2; break;
        case QORTEX1::kFreqHours:
        case QORTEX1::kFreqMinutes:
        case QORTEX1::kFreqSeconds: size = std::max<int64_t>(1, int64_t(QORTEX1::FrequencyNew_GetBarSize(f))); break;
        default: break;
        }
        ends.fill(size, base == QORTEX1::kFreqHours ? 24 : 60);
    }

    BoundaryTable ends;
    DayFractions fractions;
    // Hour and minute bars: the end of the period of each minute of the day as a fraction of
    // a day (empty for other bars, and when a bar size overflows the boundary counts, which
    // periodEnd reports). Made for a compression pass, not for one period's end.
    std::vector<double> minuteEnds;

    void fillMinuteEnds()
    {
        if (base != QORTEX1::kFreqHours && base != QORTEX1::kFreqMinutes)
            return;
        for (const int64_t e : ends.ends)
            if (e > std::numeric_limits<int16_t>::max())
                return;
        minuteEnds.resize(1440);
        std::array<int64_t, 1440> seconds{};
        for (int k = 0; k < 1440; ++k) {
            const int64_t h = k / 60, m = k % 60;
            seconds[size_t(k)] = base == QORTEX1::kFreqHours ? ends(int(h)) * 3600 : h * 3600 + ends(int(m)) * 60;
            minuteEnds[size_t(k)] = fractions.of(seconds[size_t(k)]);
        }
        // A period that ends at minute m of the day is followed by the period of minute m when
        // every minute from m up to that period's end belongs to it.
        endMinute.assign(1440, 0);
        followingBefore.assign(1440, -std::numeric_limits<double>::infinity());
        for (int k = 0; k < 1440; ++k) {
            const int64_t e = seconds[size_t(k)];
            if (e % 60 == 0 && e / 60 > k && e / 60 < 1440)
                endMinute[size_t(k)] = int32_t(e / 60);
        }
        for (int m = 1; m < 1440; ++m) {
            const int64_t f = seconds[size_t(m)];
            if (f % 60 != 0 || f / 60 <= m || f / 60 > 1440)
                continue;
            bool whole = true;
            for (int64_t j = m; j < f / 60 && j < 1440; ++j)
                whole &= seconds[size_t(j)] == f;
            // A date before this (one second before the following end) rounds to a second of it.
            if (whole)
                followingBefore[size_t(m)] = double(f - 1) / kSecondsPerDay;
        }
    }

    // Per minute of the day: the minute at which its period ends, when that lies within the
    // day (else 0); and, for a period ending at minute m, the fraction of a day before which
    // a date at or after the end lies in the period of minute m (-infinity when none).
    std::vector<int32_t> endMinute;
    std::vector<double> followingBefore;

    // periodEnd for hour and minute bars of dates from day 0 on, by table; false when it does
    // not apply. day and end receive the day of the date and the minute its period ends at.
    bool periodEndByMinute(double current, double& next, double& compare, double& day, int32_t& end) const
    {
        if (minuteEnds.empty() || !(current >= 0 && current <= rt::kMaxDateSerial))
            return false;
        // The date is not negative, so cutting off the fraction rounds down.
        const uint64_t secs = uint64_t(int64_t(current * kSecondsPerDay + 0.5));
        const uint64_t d = secs / 86400;
        const size_t k = size_t((secs - d * 86400) / 60);
        day = double(int64_t(d));
        end = endMinute[k];
        next = day + minuteEnds[k];
        compare = next;
        return true;
    }

    bool hasRule() const
    {
        switch (base) {
        case QORTEX1::kFreqTick:
        case QORTEX1::kFreqYearly:
        case QORTEX1::kFreqMonthly:
        case QORTEX1::kFreqWeekly:
        case QORTEX1::kFreqDaily:
        case QORTEX1::kFreqHours:
        case QORTEX1::kFreqMinutes:
        case QORTEX1::kFreqSeconds: return true;
        default: return base >= 15 && base <= 20;
        }
    }

    // The period containing current; false (outputs untouched) without a rule.
    bool periodEnd(double current, double& next, double& compare) const
    {
        if (!hasRule() || !(current >= rt::kMinDateSerial && current <= rt::kMaxDateSerial))
            return false;
        const DateParts p = splitDate(current);
        int64_t year = 0;
        int month = 0;
        switch (base) {
        case QORTEX1::kFreqTick:
        case QORTEX1::kFreqDaily: next = double(p.day); break;
        case QORTEX1::kFreqYearly:
            yearMonthOf(p.day, year, month);
            next = double(serialOf(year, 12, 31));
            break;
        case QORTEX1::kFreqMonthly: {
            yearMonthOf(p.day, year, month);
            int64_t last = serialOf(month == 12 ? year + 1 : year, month == 12 ? 1 : month + 1, 1) - 1;
            const int w = weekdayOf(last);
            if (w == 7)
                last -= 1;
            else if (w == 1)
                last -= 2;
            next = double(last);
            break;
        }
        case QORTEX1::kFreqWeekly: {
            const int w = weekdayOf(p.day);
            next = double(p.day + (w < 7 ? 6 - w : 6));
            break;
        }
        case QORTEX1::kFreqHours: next = double(p.day) + fractions.of(ends(p.hour) * 3600); break;
        case QORTEX1::kFreqMinutes:
            next = double(p.day) + fractions.of(int64_t(p.hour) * 3600 + ends(p.minute) * 60);
            break;
        default: // seconds
            next = double(p.day) + fractions.of(int64_t(p.hour) * 3600 + int64_t(p.minute) * 60 + ends(p.second));
            break;
        }
        compare = base <= QORTEX1::kFreqDaily ? next + kDayEnd : next;
        return true;
    }
};

// Cuts a date to its whole days, the fraction dropped towards zero (dates in the 64-bit range
// without a library call).
double wholeDays(double d) { return std::fabs(d) < 9e15 ? double(int64_t(d)) : std::trunc(d); }

// One run of the compression pass over the own rows into the set of one destination frequency.
class Compressor {
public:
    Compressor(datacluster& dc, double destfrequency) : dc_(dc), dest_(destfrequency), rule_(destfrequency)
    {
        rule_.fillMinuteEnds();
    }

    void run()
    {
        setUpSources();
        setUpDestinations();
        chooseMode();
        capacity_ = initialCapacity();
        // Time bars are counted before any is written: their set is sized once, to the bars.
        if (mode_ != Mode::Time)
            resize(capacity_);
        walk();
        dc_.setNumberRowsFreq(dest_, outRows_);
    }

private:
    enum class Mode { Time, Tick, Volume, Range };

    // Per own column, over the rows of the bar being formed.
    struct Accumulator {
        float sum = 0;
        float first = 0;
        float last = 0;
        float max = -kMissingFloat;
        float min = kMissingFloat;
        int32_t count = 0;
    };

    // Set-up, steps 1 and 2: the own columns, classified by name, and the accumulators.
    void setUpSources()
    {
        const auto outs = dc_.OutputColumns();
        const int32_t n = outs ? outs->count() : 0;
        cols_.assign(size_t(n), nullptr);
        rows_.assign(size_t(n), 0);
        acc_.assign(size_t(n), Accumulator{});
        needs_.assign(size_t(n), 0);
        for (int32_t i = 1; i <= n; ++i) {
            const auto& c = outs->item(i);
            if (c && c->NumberRows() > 0) {
                cols_[size_t(i - 1)] = c->values().data();
                rows_[size_t(i - 1)] = std::min<int64_t>(c->NumberRows(), int64_t(c->values().size()));
                live_.push_back(size_t(i - 1));
            }
            const QString name = c ? c->name : QString();
            if (QORTEX1::IsVolume(name))
                volcol_ = i;
            else if (QORTEX1::IsHigh(name))
                highcol_ = i;
            else if (QORTEX1::IsLow(name))
                lowcol_ = i;
            else if (QORTEX1::IsClose(name) || closecol_ == 0)
                closecol_ = i;
        }
        const auto dates = dc_.IndexColumn();
        rowTotal_ = dates ? dates->NumberRows() : 0;
        dates_ = dates && rowTotal_ > 0 ? dates->values().data() : nullptr;
        if (!dates_)
            rowTotal_ = 0;
    }

    // Set-up, step 4: the destination columns with their sources and combination codes. They are
    // taken from the set of the destination itself: a destination that the frequency rules count
    // as no coarser than the cluster's (yearly, quarterly) would otherwise be answered with the
    // own columns, which the pass must never write.
    void setUpDestinations()
    {
        const QString key = frequencyText(dest_);
        const auto& set = dc_.OutputColumnObjs.item(key);
        const auto& inputs = dc_.OutputInput.item(key);
        const auto& funcs = dc_.OutputFunc.item(key);
        const int32_t m = set->count();
        for (int32_t i = 1; i <= m; ++i) {
            Destination d;
            d.column = set->item(i);
            if (!d.column)
                err::raise(91, "A compressed column of the data cluster is missing");
            const int32_t x = i <= inputs->count() ? inputs->item(i).toLong() : 0;
            d.source = x >= 1 && x <= int32_t(cols_.size()) ? x - 1 : -1;
            d.code = i <= funcs->count() ? int16_t(funcs->item(i).toLong()) : int16_t(0);
            if (d.source >= 0) {
                uint8_t& need = needs_[size_t(d.source)];
                if (d.code == kSum || d.code == kAverage)
                    need |= kNeedSum;
                else if (d.code == kHighest)
                    need |= kNeedMax;
                else if (d.code == kLowest)
                    need |= kNeedMin;
            }
            outs_.push_back(std::move(d));
        }
    }

    // Room for the bars before the pass: 1.2 times the source rows, or for time bars of a
    // known length 1.2 times the rows scaled by the ratio of the bar lengths (and at least 16),
    // so that a daily or weekly set does not take room for a million bars; a set that needs
    // more grows by the factor 1.2 as it is written.
    int32_t initialCapacity() const
    {
        const double full = rt::roundHalfEven(double(rowTotal_) * 1.2);
        const double own = barDays(dc_.frequency);
        const double dest = barDays(dest_);
        if (mode_ != Mode::Time || own <= 0 || dest <= 0 || dest < own)
            return int32_t(full);
        return int32_t(std::min(full, std::ceil(double(rowTotal_) * own / dest * 1.2) + 16));
    }

    // Length of a time bar in days; 0 for tick, event and unknown frequencies.
    static double barDays(double frequency)
    {
        double f = frequency;
        const int32_t base = QORTEX1::FrequencyNew_GetBaseFrequency(f);
        switch (base) {
        case QORTEX1::kFreqYearly: return 365;
        case QORTEX1::kFreqQuarterly: return 91;
        case QORTEX1::kFreqMonthly: return 28;
        case QORTEX1::kFreqWeekly: return 7;
        case QORTEX1::kFreqDaily: return 1;
        case QORTEX1::kFreqHours: return QORTEX1::FrequencyNew_GetBarSize(f) / 24;
        case QORTEX1::kFreqMinutes: return QORTEX1::FrequencyNew_GetBarSize(f) / 1440;
        case QORTEX1::kFreqSeconds: return QORTEX1::FrequencyNew_GetBarSize(f) / 86400;
        default: return base >= 15 && base <= 20 ? 30.0 / 86400 : 0;
        }
    }

    // Step 3: mode and period length from the destination's base code.
    void chooseMode()
    {
        double f = dest_;
        const double size = QORTEX1::FrequencyNew_GetBarSize(f);
        switch (rule_.base) {
        case QORTEX1::kFreqHours: dateinc_ = size / 24; break;
        case QORTEX1::kFreqMinutes: dateinc_ = size / 1440; break;
        case QORTEX1::kFreqSeconds: dateinc_ = size / 86400; break;
        case QORTEX1::kFreqShares: mode_ = Mode::Volume; threshold_ = size; break;
        case QORTEX1::kFreqRange: mode_ = Mode::Range; threshold_ = size; break;
        case QORTEX1::kFreqTicks: mode_ = Mode::Tick; threshold_ = size; break;
        default:
            if (rule_.base >= 15 && rule_.base <= 20)
                dateinc_ = double(rule_.size) / 86400;
            else // the filler step never applies to daily and coarser destinations
                dateinc_ = 3650000;
            break;
        }
    }

    // Sizes the destination set and takes the addresses of its rows; every column must take
    // the count, since the walk writes through the addresses.
    void resize(int32_t rows)
    {
        dc_.setNumberRowsFreq(dest_, rows);
        const auto& dates = dc_.IndexColumnObj.item(frequencyText(dest_));
        if (dates->NumberRows() < rows)
            err::raise(7, "The compressed date column could not take the bars");
        destDates_ = rows > 0 ? dates->values().data() : nullptr;
        for (auto& d : outs_) {
            if (d.column->NumberRows() < rows || int32_t(d.column->values().size()) < rows)
                err::raise(7, "A compressed column could not take the bars");
            d.rows = rows > 0 ? d.column->values().data() : nullptr;
        }
    }

    // Steps 5 to 10: one pass over the own rows.
    void walk()
    {
        if (mode_ == Mode::Time) {
            walkTimeBars();
            return;
        }
        double current = 0;
        for (int64_t r = 1;;) {
            const double lastCurrent = current;
            current = r <= rowTotal_ ? dates_[r - 1] : kMissingDouble;
            if (barComplete(r, current)) {
                writeBar(false, current, lastCurrent);
                if (mode_ == Mode::Time)
                    writeFillers(current, lastCurrent);
                if (mode_ == Mode::Time && current != kMissingDouble)
                    rule_.periodEnd(current, nextDate_, compareDate_);
                resetBar();
            }
            if (current == kMissingDouble)
                break;
            if (mode_ != Mode::Time || nextDate_ == 0) {
                takeRow(r);
                ++r;
                continue;
            }
            // Time bars: this row and the rows that follow it, up to the first one at or after
            // the period's end, complete nothing and join the bar; they are taken column by column.
            const int64_t e = runEnd(r + 1);
            takeRun(r, e - 1);
            current = dates_[e - 2];
            r = e;
        }
    }

    struct Destination {
        std::shared_ptr<ColumnObject> column;
        float* rows = nullptr;
        int32_t source = -1; // 0-based own column, -1 none
        int16_t code = 0;
    };

    // A time bar: the own rows it is formed from (first..last, 1-based; none when last < first).
    // A filler bar takes no rows: it holds the rows of the bar before it, whose last values it
    // repeats, with a negative first row.
    struct TimeBar {
        int32_t first = 1;
        int32_t last = 0;
        bool filler() const { return first < 0; }
        int64_t from() const { return first < 0 ? -int64_t(first) : first; }
    };

    // The period containing current, as the pass needs it (step 6).
    void nextPeriod(double current)
    {
        double day = 0;
        int32_t end = 0;
        if (!rule_.periodEndByMinute(current, nextDate_, compareDate_, day, end))
            rule_.periodEnd(current, nextDate_, compareDate_);
    }

    // The bars the date walk records: the first row of every bar (a filler: minus the first
    // row of the bar before it) and its date, in storage that is not cleared first.
    class BarRecords {
    public:
        explicit BarRecords(size_t room) { reserve(std::max<size_t>(room, 16)); }
        size_t size() const { return size_; }
        const int32_t* firsts() const { return firsts_.get(); }
        const double* dates() const { return dates_.get(); }
        void add(int32_t first, double date)
        {
            // One first row more stays free for the row after the last bar.
            if (size_ + 1 == room_) [[unlikely]]
                reserve(room_ + room_ / 2);
            firsts_[size_] = first;
            dates_[size_] = date;
            ++size_;
        }
        // The first rows, and with `after` the row after the last bar as one more.
        std::span<const int32_t> firstsWith(int32_t after)
        {
            firsts_[size_] = after;
            return {firsts_.get(), size_ + 1};
        }
        std::span<const int32_t> firstsOnly() const { return {firsts_.get(), size_}; }

    private:
        void reserve(size_t room)
        {
            auto f = std::make_unique_for_overwrite<int32_t[]>(room);
            auto d = std::make_unique_for_overwrite<double[]>(room);
            std::copy_n(firsts_.get(), size_, f.get());
            std::copy_n(dates_.get(), size_, d.get());
            firsts_ = std::move(f);
            dates_ = std::move(d);
            room_ = room;
        }
        std::unique_ptr<int32_t[]> firsts_;
        std::unique_ptr<double[]> dates_;
        size_t size_ = 0, room_ = 0;
    };

    // Time bars in two passes: the dates alone give every bar's rows and date, then each
    // destination column is filled bar by bar in one tight loop of its own. The same bars and
    // values as taking the rows one by one.
    void walkTimeBars()
    {
        // The period's end, the rows and the tables are kept in locals, which the compiler
        // holds in registers while the bars are recorded.
        double next = nextDate_, compare = compareDate_;
        const double* dates = dates_;
        const int64_t total = rowTotal_;
        const double inc = dateinc_;
        // Daily and coarser bars of intraday rows carry their last row's date on the label day.
        const bool datedByLastRow = dest_ <= 6 && dc_.frequency > 6;
        const double* followingBefore = rule_.followingBefore.data();
        const double* minuteEnds = rule_.minuteEnds.data();
        const int32_t* endMinute = rule_.endMinute.data();
        // The day of the current period and the minute it ends at (0: not known). A row at or
        // after that end lies most often in the period that follows, found without the clock.
        double day = 0;
        int32_t end = 0;
        const auto period = [&](double current) {
            if (end > 0 && current < day + followingBefore[end]) {
                next = day + minuteEnds[end];
                compare = next;
                end = endMinute[end];
                return;
            }
            double n = next, c = compare, d = day;
            int32_t e = 0;
            if (!rule_.periodEndByMinute(current, n, c, d, e))
                rule_.periodEnd(current, n, c);
            next = n;
            compare = c;
            day = d;
            end = e;
        };
        BarRecords bars(size_t(std::max(capacity_, 0)));
        const bool ascending = datesAscend(dates, total);
        double current = 0;
        int32_t start = 1, endRow = 0;
        bool fillers = false;
        for (int64_t r = 1;;) {
            const double lastCurrent = current;
            current = r <= total ? dates[r - 1] : kMissingDouble;
            if (next == 0) {
                period(current);
            } else if (current == kMissingDouble || current >= compare) {
                endRow = int32_t(r - 1);
                const bool onLastRow = datedByLastRow && next < lastCurrent && wholeDays(next) == wholeDays(lastCurrent);
                bars.add(start, onLastRow ? lastCurrent : next);
                // Step 8: empty bars for the periods skipped within one calendar day. The
                // period's end is found again below, so a current row that does not lie past
                // the following period needs no test of the day.
                if (current != kMissingDouble && current > next + inc) [[unlikely]] {
                    while (wholeDays(next) == wholeDays(current)) {
                        next += inc;
                        if (!(current > next))
                            break;
                        bars.add(-start, timeBarDate(true, next, lastCurrent));
                        fillers = true;
                    }
                }
                if (current != kMissingDouble)
                    period(current);
                start = int32_t(r);
            }
            if (current == kMissingDouble)
                break;
            if (next == 0) {
                ++r;
                continue;
            }
            // This row and the rows that follow it, up to the first one at or after the
            // period's end, complete nothing and join the bar.
            int64_t e = rowAtOrAfter(dates, r + 1, total, compare);
            // Bars that follow each other within their day, the common case, in a loop of
            // their own: the bar ends, the row at e opens the next one. With ascending dates
            // the row that ends a bar is found from the length of the bar before.
            if (start == r) {
                int64_t length = e - start;
                while (e <= total) {
                    const double opening = dates[e - 1];
                    if (!(opening >= compare) || opening > next + inc)
                        break;
                    const double closing = dates[e - 2];
                    const bool onLastRow =
                        datedByLastRow && next < closing && wholeDays(next) == wholeDays(closing);
                    bars.add(start, onLastRow ? closing : next);
                    endRow = int32_t(e - 1);
                    period(opening);
                    start = int32_t(e);
                    if (ascending) {
                        const int64_t guess = e + length;
                        if (guess <= total && dates[guess - 1] >= compare && dates[guess - 2] < compare)
                            e = guess;
                        else
                            e = ascendingRowAtOrAfter(dates, e + 1, total, compare);
                        length = e - start;
                    } else {
                        e = rowAtOrAfter(dates, e + 1, total, compare);
                    }
                }
            }
            current = dates[e - 2];
            r = e;
        }
        nextDate_ = next;
        compareDate_ = compare;
        sizeBars(bars.size());
        std::copy_n(bars.dates(), bars.size(), destDates_);
        if (!fillers) {
            // Bar b holds the rows from firsts[b] up to firsts[b + 1].
            const std::span<const int32_t> firsts = bars.firstsWith(bars.size() == 0 ? 1 : endRow + 1);
            for (const auto& d : outs_)
                if (!fillContiguous(d, firsts))
                    fillColumn(d, timeBars(firsts, endRow, false));
            return;
        }
        const std::vector<TimeBar> timed = timeBars(bars.firstsOnly(), endRow, true);
        for (const auto& d : outs_)
            fillColumn(d, timed);
    }

    // The bars of the first rows the walk recorded: a bar ends before the next one that is not a
    // filler begins (the last at endRow); a filler holds the rows of the bar before it.
    // `fillers`: whether any is among them (without, firsts holds one more entry, the row after
    // the last).
    static std::vector<TimeBar> timeBars(std::span<const int32_t> firsts, int32_t endRow, bool fillers)
    {
        const size_t n = fillers ? firsts.size() : firsts.size() - 1;
        std::vector<TimeBar> bars(n);
        int32_t nextFirst = endRow + 1;
        for (size_t b = n; b-- > 0;) {
            if (firsts[b] > 0) {
                bars[b] = {firsts[b], nextFirst - 1};
                nextFirst = firsts[b];
            }
        }
        int32_t last = 0;
        for (size_t b = 0; b < n; ++b) {
            if (firsts[b] > 0)
                last = bars[b].last;
            else
                bars[b] = {firsts[b], last};
        }
        return bars;
    }

    // One destination column over bars that follow each other without gaps, from a source
    // that has every row; false when it does not apply. Each value is read once: a missing
    // value is left out of its bar as it is met.
    bool fillContiguous(const Destination& d, std::span<const int32_t> starts) const
    {
        if (d.source < 0 || !cols_[size_t(d.source)] || rows_[size_t(d.source)] < rowTotal_)
            return false;
        const float* p = cols_[size_t(d.source)] - 1;
        const int32_t* s = starts.data();
        const size_t n = starts.size() - 1;
        switch (d.code) {
        case kLast:
            for (size_t b = 0; b < n; ++b) {
                const float v = p[s[b + 1] - 1];
                d.rows[b] = v != kMissingFloat ? v : barValue<kLast>(p, s[b], s[b + 1] - 1);
            }
            break;
        case kFirst:
            for (size_t b = 0; b < n; ++b) {
                const float v = p[s[b]];
                d.rows[b] = v != kMissingFloat ? v : barValue<kFirst>(p, s[b], s[b + 1] - 1);
            }
            break;
        case kHighest: fillRuns<kHighest>(d.rows, p, s, n); break;
        case kLowest: fillRuns<kLowest>(d.rows, p, s, n); break;
        case kSum: fillRuns<kSum>(d.rows, p, s, n); break;
        case kCount: fillRuns<kCount>(d.rows, p, s, n); break;
        case kAverage: fillRuns<kAverage>(d.rows, p, s, n); break;
        default: return false;
        }
        return true;
    }

    // What a bar of `count` values with the sum `sum` gives for a code that counts or adds;
    // the missing value for a bar without values.
    template <int16_t Code>
    static float finishSum(float sum, int32_t count)
    {
        if (count == 0)
            return kMissingFloat;
        if constexpr (Code == kSum)
            return sum;
        else if constexpr (Code == kCount)
            return float(count);
        else
            return float(double(sum) / double(count));
    }

    // A value into a running sum and count; a missing value adds nothing. Adding 0 in its
    // place leaves the sum as it is, since a sum started at 0 is never a negative zero.
    static void addValue(float v, float& sum, int32_t& count)
    {
        const bool present = v != kMissingFloat;
        count += present ? 1 : 0;
        sum += present ? v : 0.0f;
    }

    // What the n values of a bar (N > 0: exactly N) give for code Code, in row order as the
    // bar-by-bar fill forms it: the missing values left out, the missing value without any.
    // Complete: none of the values is missing.
    template <int16_t Code, int N, bool Complete>
    static float runOf(const float* q, int64_t n)
    {
        if constexpr (N > 0)
            n = N;
        if constexpr (Complete) {
            if constexpr (Code == kHighest || Code == kLowest) {
                float e = Code == kHighest ? -kMissingFloat : kMissingFloat;
                for (int64_t i = 0; i < n; ++i)
                    e = (Code == kHighest ? q[i] > e : q[i] < e) ? q[i] : e;
                return e;
            } else if constexpr (Code == kCount) {
                return float(n);
            } else {
                float sum = 0;
                for (int64_t i = 0; i < n; ++i)
                    sum += q[i];
                return Code == kSum ? sum : float(double(sum) / double(n));
            }
        }
        int32_t count = 0;
        if constexpr (Code == kHighest || Code == kLowest) {
            float e = Code == kHighest ? -kMissingFloat : kMissingFloat;
            for (int64_t i = 0; i < n; ++i) {
                const float v = q[i];
                const bool present = v != kMissingFloat;
                count += present ? 1 : 0;
                e = present && (Code == kHighest ? v > e : v < e) ? v : e;
            }
            return count > 0 ? e : kMissingFloat;
        } else {
            float sum = 0;
            for (int64_t i = 0; i < n; ++i)
                addValue(q[i], sum, count);
            return finishSum<Code>(sum, count);
        }
    }

    // The sums of four long bars that follow each other. Each sum still takes its values in
    // row order; the four additions run side by side instead of one after the other.
    template <int16_t Code, bool Complete>
    static void sumsOfFour(float* out, const float* p, const int32_t* s)
    {
        const float* q0 = p + s[0];
        const float* q1 = p + s[1];
        const float* q2 = p + s[2];
        const float* q3 = p + s[3];
        const int64_t n0 = s[1] - s[0], n1 = s[2] - s[1], n2 = s[3] - s[2], n3 = s[4] - s[3];
        const int64_t common = std::min(std::min(n0, n1), std::min(n2, n3));
        float a0 = 0, a1 = 0, a2 = 0, a3 = 0;
        if constexpr (Complete) {
            for (int64_t i = 0; i < common; ++i) {
                a0 += q0[i];
                a1 += q1[i];
                a2 += q2[i];
                a3 += q3[i];
            }
            for (int64_t i = common; i < n0; ++i)
                a0 += q0[i];
            for (int64_t i = common; i < n1; ++i)
                a1 += q1[i];
            for (int64_t i = common; i < n2; ++i)
                a2 += q2[i];
            for (int64_t i = common; i < n3; ++i)
                a3 += q3[i];
            out[0] = finishSum<Code>(a0, int32_t(n0));
            out[1] = finishSum<Code>(a1, int32_t(n1));
            out[2] = finishSum<Code>(a2, int32_t(n2));
            out[3] = finishSum<Code>(a3, int32_t(n3));
            return;
        }
        int32_t c0 = 0, c1 = 0, c2 = 0, c3 = 0;
        for (int64_t i = 0; i < common; ++i) {
            addValue(q0[i], a0, c0);
            addValue(q1[i], a1, c1);
            addValue(q2[i], a2, c2);
            addValue(q3[i], a3, c3);
        }
        for (int64_t i = common; i < n0; ++i)
            addValue(q0[i], a0, c0);
        for (int64_t i = common; i < n1; ++i)
            addValue(q1[i], a1, c1);
        for (int64_t i = common; i < n2; ++i)
            addValue(q2[i], a2, c2);
        for (int64_t i = common; i < n3; ++i)
            addValue(q3[i], a3, c3);
        out[0] = finishSum<Code>(a0, c0);
        out[1] = finishSum<Code>(a1, c1);
        out[2] = finishSum<Code>(a2, c2);
        out[3] = finishSum<Code>(a3, c3);
    }

    // Bar values of runs of rows that follow each other (bar b holds rows s[b] .. s[b + 1] - 1),
    // a stretch of bars at a time: a stretch without missing values is taken without testing
    // each value, its rows being in the cache from the test.
    template <int16_t Code>
    static void fillRuns(float* out, const float* p, const int32_t* s, size_t n)
    {
        for (size_t b0 = 0; b0 < n;) {
            // Up to kStretchBars bars; fewer when their rows are too many (the first rows grow).
            size_t b1 = std::min(n, b0 + kStretchBars);
            if (s[b1] - s[b0] > kStretchRows)
                b1 = std::max(b0 + 1, size_t(std::upper_bound(s + b0 + 1, s + b1, s[b0] + kStretchRows) - s) - 1);
            if (Code != kCount && !anyMissing(p + s[b0], int64_t(s[b1]) - s[b0]))
                fillRunsAs<Code, true>(out, p, s, b0, b1);
            else
                fillRunsAs<Code, false>(out, p, s, b0, b1);
            b0 = b1;
        }
    }

    // Bars b0 to b1 - 1; short runs of one length after another (bars of a few rows) in code
    // written out for their length.
    template <int16_t Code, bool Complete>
    static void fillRunsAs(float* out, const float* p, const int32_t* s, size_t b0, size_t b1)
    {
        for (size_t b = b0; b < b1;) {
            const int64_t a = s[b], len = int64_t(s[b + 1]) - a;
            const float* q = p + a;
            if constexpr (Code == kSum || Code == kAverage) {
                if (len > kShortRun && b + 4 <= b1 && s[b + 2] - s[b + 1] > kShortRun &&
                    s[b + 3] - s[b + 2] > kShortRun && s[b + 4] - s[b + 3] > kShortRun) {
                    sumsOfFour<Code, Complete>(out + b, p, s + b);
                    b += 4;
                    continue;
                }
            }
            switch (len) {
            case 1: b = runsOf<Code, 1, Complete>(out, p, s, b, b1); continue;
            case 2: b = runsOf<Code, 2, Complete>(out, p, s, b, b1); continue;
            case 3: b = runsOf<Code, 3, Complete>(out, p, s, b, b1); continue;
            case 4: b = runsOf<Code, 4, Complete>(out, p, s, b, b1); continue;
            case 5: b = runsOf<Code, 5, Complete>(out, p, s, b, b1); continue;
            case 6: b = runsOf<Code, 6, Complete>(out, p, s, b, b1); continue;
            default:
                if ((Code == kHighest || Code == kLowest) && len > kShortRun) {
                    float e = Code == kHighest ? -kMissingFloat : kMissingFloat;
                    out[b] = extremeOf<Code == kHighest>(p, a, a + len - 1, e) > 0 ? e : kMissingFloat;
                } else {
                    out[b] = runOf<Code, 0, Complete>(q, len);
                }
                break;
            }
            ++b;
        }
    }

    // Bar b and the bars after it (before b1) that have N rows as well; answers the bar after them.
    template <int16_t Code, int N, bool Complete>
    static size_t runsOf(float* out, const float* p, const int32_t* s, size_t b, size_t b1)
    {
#if defined(__SSE2__)
        if constexpr (Complete && (Code == kHighest || Code == kLowest || Code == kSum)) {
            // Four bars of N rows at a time, lane k taking the values of bar b + k in row order:
            // each lane forms what the bar-by-bar fill forms.
            while (b + 4 <= b1 && s[b + 4] - s[b] == 4 * N && s[b + 1] - s[b] == N && s[b + 2] - s[b + 1] == N &&
                   s[b + 3] - s[b + 2] == N) {
                const float* q = p + s[b];
                __m128 e = Code == kSum ? _mm_setzero_ps() : _mm_set1_ps(Code == kHighest ? -kMissingFloat : kMissingFloat);
                for (int j = 0; j < N; ++j) {
                    const __m128 v = _mm_set_ps(q[3 * N + j], q[2 * N + j], q[N + j], q[j]);
                    e = Code == kSum ? _mm_add_ps(e, v) : Code == kHighest ? _mm_max_ps(v, e) : _mm_min_ps(v, e);
                }
                _mm_storeu_ps(out + b, e);
                b += 4;
            }
            if (b >= b1 || s[b + 1] - s[b] != N)
                return b;
        }
#endif
        do {
            out[b] = runOf<Code, N, Complete>(p + s[b], N);
            ++b;
        } while (b < b1 && s[b + 1] - s[b] == N);
        return b;
    }

    // The value of code Code over the rows a..b of p, a bar that is no filler, each value tested.
    template <int16_t Code>
    static float barValue(const float* p, int64_t a, int64_t b)
    {
        const TimeBar bar{int32_t(a), int32_t(b)};
        float out = kMissingFloat;
        fillBars<Code, false>(&out, p, b, &bar, 1);
        return out;
    }

    // The first row from r on (1-based) dated at or after c or not a date, or the row after the
    // last; eight rows are compared at a time.
    static int64_t rowAtOrAfter(const double* dates, int64_t r, int64_t total, double c)
    {
#if defined(__SSE2__)
        const __m128d cv = _mm_set1_pd(c);
        while (r + 7 <= total) {
            const double* d = dates + r - 1;
            const __m128d b0 = _mm_cmplt_pd(_mm_loadu_pd(d), cv);
            const __m128d b1 = _mm_cmplt_pd(_mm_loadu_pd(d + 2), cv);
            const __m128d b2 = _mm_cmplt_pd(_mm_loadu_pd(d + 4), cv);
            const __m128d b3 = _mm_cmplt_pd(_mm_loadu_pd(d + 6), cv);
            if (_mm_movemask_pd(_mm_and_pd(_mm_and_pd(b0, b1), _mm_and_pd(b2, b3))) != 3) {
                const unsigned below = unsigned(_mm_movemask_pd(b0)) | unsigned(_mm_movemask_pd(b1)) << 2 |
                                       unsigned(_mm_movemask_pd(b2)) << 4 | unsigned(_mm_movemask_pd(b3)) << 6;
                return r + std::countr_one(below);
            }
            r += 8;
        }
        while (r + 1 <= total) {
            const int below = _mm_movemask_pd(_mm_cmplt_pd(_mm_loadu_pd(dates + r - 1), cv));
            if (below != 3)
                return r + (below & 1);
            r += 2;
        }
#endif
        while (r <= total && dates[r - 1] < c)
            ++r;
        return r;
    }

    // Whether each of the n dates is a number no earlier than the one before it.
    static bool datesAscend(const double* d, int64_t n)
    {
        int64_t i = 0;
#if defined(__SSE2__)
        __m128d ok = _mm_castsi128_pd(_mm_set1_epi32(-1));
        if (n >= 10) {
            // Each pair of dates against the pair that starts one row later, made from two pairs.
            __m128d x0 = _mm_loadu_pd(d);
            for (; i + 9 < n; i += 8) {
                const __m128d x1 = _mm_loadu_pd(d + i + 2);
                const __m128d x2 = _mm_loadu_pd(d + i + 4);
                const __m128d x3 = _mm_loadu_pd(d + i + 6);
                const __m128d x4 = _mm_loadu_pd(d + i + 8);
                const __m128d a0 = _mm_cmple_pd(x0, _mm_shuffle_pd(x0, x1, 1));
                const __m128d a1 = _mm_cmple_pd(x1, _mm_shuffle_pd(x1, x2, 1));
                const __m128d a2 = _mm_cmple_pd(x2, _mm_shuffle_pd(x2, x3, 1));
                const __m128d a3 = _mm_cmple_pd(x3, _mm_shuffle_pd(x3, x4, 1));
                ok = _mm_and_pd(ok, _mm_and_pd(_mm_and_pd(a0, a1), _mm_and_pd(a2, a3)));
                x0 = x4;
            }
        }
        if (_mm_movemask_pd(ok) != 3)
            return false;
#endif
        for (; i + 1 < n; ++i)
            if (!(d[i] <= d[i + 1]))
                return false;
        return true;
    }

    // rowAtOrAfter for ascending dates: the first row from r on dated at or after c, or the
    // row after the last, found by steps that double and then by halving.
    static int64_t ascendingRowAtOrAfter(const double* dates, int64_t r, int64_t total, double c)
    {
        if (r > total || !(dates[r - 1] < c))
            return r;
        // Row lo is before c; row hi is at or after it, or the row after the last.
        int64_t lo = r, step = 1;
        int64_t hi = lo + step;
        while (hi <= total && dates[hi - 1] < c) {
            lo = hi;
            step *= 2;
            hi = lo + step;
        }
        hi = std::min(hi, total + 1);
        const double* first = std::partition_point(dates + lo, dates + hi - 1, [c](double d) { return d < c; });
        return int64_t(first - dates) + 1;
    }

    // Room for exactly the n bars the walk counted.
    void sizeBars(size_t n)
    {
        if (n > size_t(std::numeric_limits<int32_t>::max()))
            err::raise(7);
        capacity_ = int32_t(n);
        resize(capacity_);
        outRows_ = int32_t(n);
    }

    // One destination column over all time bars.
    void fillColumn(const Destination& d, const std::vector<TimeBar>& bars) const
    {
        const float* p = d.source >= 0 && cols_[size_t(d.source)] ? cols_[size_t(d.source)] - 1 : nullptr;
        const int64_t rows = p ? rows_[size_t(d.source)] : 0;
        // A column without missing values needs no test of each value.
        if (p && !anyMissing(p + 1, rows)) {
            fillColumnAs<true>(d, p, rows, bars);
            return;
        }
        fillColumnAs<false>(d, p, rows, bars);
    }

    // Whether any of n values is exactly the missing value (compared as bits, so that the
    // compiler tests many at a time).
    static bool anyMissing(const float* p, int64_t n)
    {
        int64_t i = 0;
#if defined(__SSE2__)
        const __m128i missing = _mm_set1_epi32(int32_t(kMissingFloatBits));
        const auto at = [&](int64_t k) {
            return _mm_cmpeq_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + k)), missing);
        };
        __m128i found = _mm_setzero_si128();
        for (; i + 16 <= n; i += 16)
            found = _mm_or_si128(found, _mm_or_si128(_mm_or_si128(at(i), at(i + 4)), _mm_or_si128(at(i + 8), at(i + 12))));
        if (_mm_movemask_epi8(found) != 0)
            return true;
#endif
        uint32_t rest = 0;
        for (; i < n; ++i)
            rest |= std::bit_cast<uint32_t>(p[i]) == kMissingFloatBits ? 1u : 0u;
        return rest != 0;
    }

    template <bool Complete>
    static void fillColumnAs(const Destination& d, const float* p, int64_t rows, const std::vector<TimeBar>& bars)
    {
        switch (d.code) {
        case kLast: fillBars<kLast, Complete>(d.rows, p, rows, bars.data(), bars.size()); break;
        case kFirst: fillBars<kFirst, Complete>(d.rows, p, rows, bars.data(), bars.size()); break;
        case kHighest: fillBars<kHighest, Complete>(d.rows, p, rows, bars.data(), bars.size()); break;
        case kLowest: fillBars<kLowest, Complete>(d.rows, p, rows, bars.data(), bars.size()); break;
        case kSum: fillBars<kSum, Complete>(d.rows, p, rows, bars.data(), bars.size()); break;
        case kCount: fillBars<kCount, Complete>(d.rows, p, rows, bars.data(), bars.size()); break;
        case kAverage: fillBars<kAverage, Complete>(d.rows, p, rows, bars.data(), bars.size()); break;
        default: // the rows are not written, but a bar without values is missing
            for (size_t b = 0; b < bars.size(); ++b)
                if (!bars[b].filler() && lastOf<Complete>(p, bars[b].first, std::min<int64_t>(bars[b].last, rows)) == nullptr)
                    d.rows[b] = kMissingFloat;
            break;
        }
    }

    // The last value of rows a..b that is not missing; null without one.
    template <bool Complete>
    static const float* lastOf(const float* p, int64_t a, int64_t b)
    {
        if (Complete)
            return b >= a ? p + b : nullptr;
        if (!p)
            return nullptr;
        for (int64_t i = b; i >= a; --i)
            if (p[i] != kMissingFloat)
                return p + i;
        return nullptr;
    }

    // The bar values of one combination code; p holds rows 1..rows of the source (null: none).
    // Complete: no row of the source is missing.
    template <int16_t Code, bool Complete>
    static void fillBars(float* out, const float* p, int64_t rows, const TimeBar* bars, size_t count)
    {
        const auto present = [](float v) { return Complete || v != kMissingFloat; };
        for (size_t b = 0; b < count; ++b) {
            const TimeBar& bar = bars[b];
            const int64_t a = bar.from();
            const int64_t hi = std::min<int64_t>(bar.last, rows);
            const float* lastValue = lastOf<Complete>(p, a, hi);
            if (bar.filler()) {
                // A filler repeats the last value of the bar before it (0 when it had none).
                const float last = lastValue ? *lastValue : 0.0f;
                out[b] = (Code == kSum || Code == kCount || Code == kAverage) ? 0.0f : last;
                continue;
            }
            if (!lastValue) {
                out[b] = kMissingFloat;
                continue;
            }
            if constexpr (Code == kLast) {
                out[b] = *lastValue;
            } else if constexpr (Code == kFirst) {
                int64_t i = a;
                while (!present(p[i]))
                    ++i;
                out[b] = p[i];
            } else if constexpr (Code == kHighest || Code == kLowest) {
                float e = Code == kHighest ? -kMissingFloat : kMissingFloat;
                if (hi - a >= kShortRun) {
                    extremeOf<Code == kHighest>(p, a, hi, e);
                    out[b] = e;
                    continue;
                }
                for (int64_t i = a; i <= hi; ++i) {
                    const float v = p[i];
                    if (present(v))
                        e = (Code == kHighest ? v > e : v < e) ? v : e;
                }
                out[b] = e;
            } else {
                float sum = 0;
                int32_t n = 0;
                for (int64_t i = a; i <= hi; ++i) {
                    const float v = p[i];
                    if (present(v)) {
                        if constexpr (Code != kCount)
                            sum += v;
                        ++n;
                    }
                }
                if constexpr (Code == kSum)
                    out[b] = sum;
                else if constexpr (Code == kCount)
                    out[b] = float(n);
                else
                    out[b] = float(double(sum) / double(n));
            }
        }
    }

    // The first row from r on that is dated at or after the period's end (or not a date), or
    // the row after the last; four rows are tested at a time.
    int64_t runEnd(int64_t r) const
    {
        const double* d = dates_ - 1; // 1-based rows
        const double c = compareDate_;
        while (r + 3 <= rowTotal_ && (d[r] < c) & (d[r + 1] < c) & (d[r + 2] < c) & (d[r + 3] < c))
            r += 4;
        while (r <= rowTotal_ && d[r] < c)
            ++r;
        return r;
    }

    float valueAt(int32_t col, int64_t r) const
    {
        const size_t k = size_t(col - 1);
        return cols_[k] && r <= rows_[k] ? cols_[k][r - 1] : kMissingFloat;
    }

    // Step 6: whether the bar formed from the rows before r is complete.
    bool barComplete(int64_t r, double current)
    {
        switch (mode_) {
        case Mode::Tick: return !acc_.empty() && double(acc_[0].count) >= threshold_;
        case Mode::Volume:
            if (volcol_ > 0)
                return acc_[size_t(volcol_ - 1)].sum >= float(threshold_);
            return !acc_.empty() && double(acc_[0].count) >= threshold_;
        case Mode::Range:
            if (highcol_ > 0 && lowcol_ > 0) {
                const size_t h = size_t(highcol_ - 1), l = size_t(lowcol_ - 1);
                return acc_[h].count > 0 && float(double(acc_[h].max) - double(acc_[l].min)) >= float(threshold_);
            }
            if (closecol_ > 0) {
                const size_t c = size_t(closecol_ - 1);
                if (acc_[c].count == 0 || !(float(double(acc_[c].max) - double(acc_[c].min)) >= float(threshold_)) ||
                    r > rowTotal_)
                    return false;
                const float v = valueAt(closecol_, r);
                return v > acc_[c].max || v < acc_[c].min;
            }
            return false;
        case Mode::Time:
            if (nextDate_ == 0) {
                rule_.periodEnd(current, nextDate_, compareDate_);
                return false;
            }
            return current == kMissingDouble || current >= compareDate_;
        }
        return false;
    }

    // The date of the bar being written.
    double barDate(bool filler, double current, double lastCurrent) const
    {
        if (mode_ != Mode::Time) {
            // A bar completed by the last rows has no following row: it carries its last row's date.
            return current == kMissingDouble ? lastCurrent : current;
        }
        return timeBarDate(filler, nextDate_, lastCurrent);
    }

    // The date of a time bar whose period ends at next.
    double timeBarDate(bool filler, double next, double lastCurrent) const
    {
        if (!filler && dest_ <= 6 && dc_.frequency > 6 && next < lastCurrent && wholeDays(next) == wholeDays(lastCurrent))
            return lastCurrent;
        return next;
    }

    // Step 7: one bar (or a filler bar) into every destination column.
    void writeBar(bool filler, double current, double lastCurrent)
    {
        ++outRows_;
        if (outRows_ > capacity_) {
            const int64_t grown = std::max<int64_t>(int64_t(rt::roundHalfEven(capacity_ * 1.2)), int64_t(capacity_) + 1);
            if (grown > std::numeric_limits<int32_t>::max())
                err::raise(7);
            capacity_ = int32_t(grown);
            resize(capacity_);
        }
        const size_t row = size_t(outRows_ - 1);
        destDates_[row] = barDate(filler, current, lastCurrent);
        for (const auto& d : outs_) {
            const size_t x = size_t(d.source);
            const bool hasValues = d.source >= 0 && acc_[x].count > 0;
            if (!hasValues && !filler) {
                d.rows[row] = kMissingFloat;
                continue;
            }
            const float lastValue = d.source >= 0 ? acc_[x].last : 0.0f;
            switch (d.code) {
            case kLast: d.rows[row] = lastValue; break;
            case kFirst: d.rows[row] = filler ? lastValue : acc_[x].first; break;
            case kHighest: d.rows[row] = filler ? lastValue : acc_[x].max; break;
            case kLowest: d.rows[row] = filler ? lastValue : acc_[x].min; break;
            case kSum: d.rows[row] = filler ? 0.0f : acc_[x].sum; break;
            case kCount: d.rows[row] = filler ? 0.0f : float(acc_[x].count); break;
            case kAverage: d.rows[row] = filler ? 0.0f : float(double(acc_[x].sum) / double(acc_[x].count)); break;
            default: break; // the row is not written
            }
        }
    }

    // Step 8: empty bars for the periods skipped within one calendar day.
    void writeFillers(double current, double lastCurrent)
    {
        while (current != kMissingDouble && wholeDays(nextDate_) == wholeDays(current)) {
            nextDate_ += dateinc_;
            if (!(current > nextDate_))
                break;
            for (auto& a : acc_)
                a.count = 0;
            writeBar(true, current, lastCurrent);
        }
    }

    // Step 9: empty accumulators for the next bar (the first value is set by the bar's first value).
    void resetBar()
    {
        for (auto& a : acc_) {
            a.sum = 0;
            a.count = 0;
            a.max = -kMissingFloat;
            a.min = kMissingFloat;
            a.last = 0;
        }
    }

    // Step 10: row r into the bar; only exactly the missing value is left out.
    void takeRow(int64_t r)
    {
        for (const size_t k : live_) {
            if (r <= rows_[k])
                takeShort<kNeedSum | kNeedMax | kNeedMin>(cols_[k] - 1, r, r, acc_[k]);
        }
    }

    // Rows a..b of every own column into the bar, computing only what the destination columns
    // read; the same values as taking the rows one by one.
    void takeRun(int64_t a, int64_t b)
    {
        for (const size_t k : live_) {
            const float* p = cols_[k] - 1; // 1-based rows
            const int64_t hi = std::min(b, rows_[k]);
            if (hi < a)
                continue;
            Accumulator& acc = acc_[k];
            const uint8_t needs = needs_[k];
            if (hi - a < kShortRun) {
                switch (needs) {
                case 0: takeShort<0>(p, a, hi, acc); break;
                case kNeedSum: takeShort<kNeedSum>(p, a, hi, acc); break;
                case kNeedMax: takeShort<kNeedMax>(p, a, hi, acc); break;
                case kNeedMin: takeShort<kNeedMin>(p, a, hi, acc); break;
                default: takeShort<kNeedSum | kNeedMax | kNeedMin>(p, a, hi, acc); break;
                }
                continue;
            }
            int32_t n;
            if (needs & kNeedSum)
                n = sumOf(p, a, hi, acc.sum);
            else if (needs & kNeedMax)
                n = extremeOf<true>(p, a, hi, acc.max);
            else if (needs & kNeedMin)
                n = extremeOf<false>(p, a, hi, acc.min);
            else
                n = countOf(p, a, hi);
            if (n == 0)
                continue;
            if ((needs & kNeedMax) && (needs & kNeedSum))
                extremeOf<true>(p, a, hi, acc.max);
            if ((needs & kNeedMin) && (needs & (kNeedSum | kNeedMax)))
                extremeOf<false>(p, a, hi, acc.min);
            if (acc.count == 0) {
                int64_t i = a;
                while (p[i] == kMissingFloat)
                    ++i;
                acc.first = p[i];
            }
            int64_t j = hi;
            while (p[j] == kMissingFloat)
                --j;
            acc.last = p[j];
            acc.count += n;
        }
    }

    // Rows a..b of one column in one scalar pass, for short runs.
    template <uint8_t Needs>
    static void takeShort(const float* p, int64_t a, int64_t b, Accumulator& acc)
    {
        // A local copy: the rows and the accumulator are both floats, so the compiler would
        // otherwise keep every update in memory.
        Accumulator t = acc;
        for (int64_t i = a; i <= b; ++i) {
            const float v = p[i];
            if (v == kMissingFloat)
                continue;
            if (t.count++ == 0)
                t.first = v;
            t.last = v;
            if (Needs & kNeedSum)
                t.sum += v;
            if (Needs & kNeedMax)
                t.max = v > t.max ? v : t.max;
            if (Needs & kNeedMin)
                t.min = v < t.min ? v : t.min;
        }
        acc = t;
    }

    // The number of values of rows a..b that are not missing.
    static int32_t countOf(const float* p, int64_t a, int64_t b)
    {
        int32_t n = 0;
        for (int64_t i = a; i <= b; ++i)
            n += p[i] != kMissingFloat ? 1 : 0;
        return n;
    }

    // Adds the values of rows a..b in row order, as Singles; answers their number.
    static int32_t sumOf(const float* p, int64_t a, int64_t b, float& sum)
    {
        int32_t n = 0;
        float s = sum;
        for (int64_t i = a; i <= b; ++i) {
            const float v = p[i];
            if (v != kMissingFloat) {
                s += v;
                ++n;
            }
        }
        sum = s;
        return n;
    }

    // The highest (or lowest) of the extreme and the values of rows a..b; answers their number.
    // A value replaces the extreme only when strictly beyond it, as in the one-by-one walk; four
    // lanes at a time give the same extreme.
    template <bool Highest>
    static int32_t extremeOf(const float* p, int64_t a, int64_t b, float& extreme)
    {
        const auto better = [](float v, float e) { return Highest ? v > e : v < e; };
        const float before = extreme;
        float e = extreme;
        int32_t n = 0;
        int64_t i = a;
#if defined(__SSE2__)
        // max/min of a lane take the first operand only when it is strictly beyond the second;
        // two sets of lanes, so that the comparisons of one do not wait for the other's.
        const bool lanes = i + 7 <= b;
        if (lanes) {
            __m128 e0 = _mm_set1_ps(e);
            __m128 e1 = e0;
            const __m128 missing = _mm_set1_ps(kMissingFloat);
            __m128i c0 = _mm_setzero_si128();
            __m128i c1 = _mm_setzero_si128();
            for (; i + 7 <= b; i += 8) {
                const __m128 v0 = _mm_loadu_ps(p + i);
                const __m128 v1 = _mm_loadu_ps(p + i + 4);
                const __m128 ok0 = _mm_cmpneq_ps(v0, missing);
                const __m128 ok1 = _mm_cmpneq_ps(v1, missing);
                c0 = _mm_sub_epi32(c0, _mm_castps_si128(ok0));
                c1 = _mm_sub_epi32(c1, _mm_castps_si128(ok1));
                const __m128 x0 = _mm_or_ps(_mm_and_ps(ok0, v0), _mm_andnot_ps(ok0, e0));
                const __m128 x1 = _mm_or_ps(_mm_and_ps(ok1, v1), _mm_andnot_ps(ok1, e1));
                e0 = Highest ? _mm_max_ps(x0, e0) : _mm_min_ps(x0, e0);
                e1 = Highest ? _mm_max_ps(x1, e1) : _mm_min_ps(x1, e1);
            }
            alignas(16) float ends[8];
            alignas(16) int32_t counts[8];
            _mm_store_ps(ends, e0);
            _mm_store_ps(ends + 4, e1);
            _mm_store_si128(reinterpret_cast<__m128i*>(counts), c0);
            _mm_store_si128(reinterpret_cast<__m128i*>(counts + 4), c1);
            for (int j = 0; j < 8; ++j) {
                e = better(ends[j], e) ? ends[j] : e;
                n += counts[j];
            }
        }
#endif
        for (; i <= b; ++i) {
            const float v = p[i];
            if (v != kMissingFloat) {
                ++n;
                e = better(v, e) ? v : e;
            }
        }
#if defined(__SSE2__)
        // The lanes meet the values out of row order. Of values that compare equal only a zero
        // and a negative zero differ: the one met first in row order stays, as one by one.
        if (lanes && e == 0.0f) {
            if (before == 0.0f) {
                e = before;
            } else {
                for (int64_t j = a; j <= b; ++j) {
                    if (p[j] == 0.0f) {
                        e = p[j];
                        break;
                    }
                }
            }
        }
#endif
        extreme = e;
        return n;
    }

    datacluster& dc_;
    double dest_;
    PeriodRule rule_;
    Mode mode_ = Mode::Time;
    double dateinc_ = 0;
    double threshold_ = 0;
    int32_t volcol_ = 0, highcol_ = 0, lowcol_ = 0, closecol_ = 0;

    static constexpr uint8_t kNeedSum = 1, kNeedMax = 2, kNeedMin = 4;
    // Runs of fewer rows are taken in one scalar pass per column.
    static constexpr int64_t kShortRun = 16;
    // The bars filled after one test for missing values: at most this many, and more than one
    // only while their rows stay fewer than kStretchRows.
    static constexpr size_t kStretchBars = 256;
    static constexpr int32_t kStretchRows = 8192;
    // Per own column: the accumulators that the destination columns read.
    std::vector<uint8_t> needs_;
    std::vector<const float*> cols_;
    std::vector<int64_t> rows_;
    std::vector<size_t> live_;
    std::vector<Accumulator> acc_;
    const double* dates_ = nullptr;
    int64_t rowTotal_ = 0;

    std::vector<Destination> outs_;
    double* destDates_ = nullptr;
    int32_t capacity_ = 0;
    int32_t outRows_ = 0;
    double nextDate_ = 0, compareDate_ = 0;
};

// Which of open, high and low a series has among its columns (a name counts for the first of
// the three tests it passes).
struct PricesPresent {
    bool open = false, high = false, low = false;
};

PricesPresent pricesPresent(const ColumnList& columns)
{
    PricesPresent p;
    for (const auto& c : columns) {
        if (QORTEX1::IsOpen(c->name))
            p.open = true;
        else if (QORTEX1::IsHigh(c->name))
            p.high = true;
        else if (QORTEX1::IsLow(c->name))
            p.low = true;
    }
    return p;
}

// The combination code of an own column in a compressed set, by its name.
int16_t combinationOf(const QString& name)
{
    if (QORTEX1::IsHigh(name))
        return kHighest;
    if (QORTEX1::IsLow(name))
        return kLowest;
    if (QORTEX1::IsOpen(name))
        return kFirst;
    const QString upper = name.toUpper();
    if (QORTEX1::IsVolume(name) || upper == QLatin1String("U") || upper == QLatin1String("D"))
        return kSum;
    if (QORTEX1::IsOpenInterest(name))
        return kLast;
    if (QORTEX1::IsBidAskSumStat(name))
        return kSum;
    if (QORTEX1::IsBidAskAvgStat(name))
        return kAverage;
    return kLast;
}

} // namespace

void datacluster::zzz_next_compress_date(double destfrequency, double current_date, double& next_date,
                                         double& compare_date)
{
    CORV_PROC("DataCluster", "zzz_next_compress_date");
    const PeriodRule rule(destfrequency);
    if (rule.base == QORTEX1::kFreqShares || rule.base == QORTEX1::kFreqRange || rule.base == QORTEX1::kFreqTicks) {
        ui::MsgBox("Next Compress Date unexpected frequency", ui::vbOKOnly, modeldetail::msgBoxTitle());
        return;
    }
    rule.periodEnd(current_date, next_date, compare_date);
}

void datacluster::Make_Column_Compression(double destfrequency)
{
    CORV_PROC("DataCluster", "Make_Column_Compression");
    if (destfrequency == frequency || frequency < destfrequency || frequency == 1)
        return;
    const QString key = frequencyText(destfrequency);
    if (!IndexColumnObj.contains(key)) {
        auto dates = std::make_shared<DateColumnObject>();
        IndexColumnObj.add(dates, key);
    }
    auto& dates = IndexColumnObj.item(key);
    dates->name = "Date";
    dates->uniquename = OutputObject::kDateUniqueName;
    // Only a data source's cluster (no inputs) and a merged instrument's are compressed.
    if (!(InputColumnObjs.count() == 0 || mergeobjectflag == kTrue))
        return;
    const auto own = OutputColumns();
    const int32_t n = own ? own->count() : 0;
    // Tick-by-tick data: open, high and low are made from the close unless the series has them.
    const bool tickByTick = frequency == 27.0;
    const PricesPresent present = tickByTick && own ? pricesPresent(*own) : PricesPresent{};
    SetupFrequency(destfrequency);
    const auto add = [&](int32_t source, int16_t code, const QString& name) {
        OutputInput.item(key)->add(rt::Variant::fromInteger(int16_t(source)));
        OutputFunc.item(key)->add(rt::Variant::fromInteger(code));
        zzz_AddOutputFreq(destfrequency, name);
    };
    for (int32_t i = 1; i <= n; ++i) {
        const QString name = own->item(i)->name;
        if (QORTEX1::IsClose(name)) {
            if (tickByTick) {
                if (!present.open)
                    add(i, kFirst, QStringLiteral("Open"));
                if (!present.high)
                    add(i, kHighest, QStringLiteral("High"));
                if (!present.low)
                    add(i, kLowest, QStringLiteral("Low"));
            }
            add(i, kLast, name);
            continue;
        }
        add(i, combinationOf(name), name);
    }
}

void datacluster::zzz_OutColumns_COMPRESS(double& destfrequency)
{
    CORV_PROC("DataCluster", "zzz_OutColumns_COMPRESS");
    if (!(frequency >= destfrequency) || frequency == 1.0)
        return;
    Compressor(*this, destfrequency).run();
}

void datacluster::RefreshCompression(int16_t ForceRefresh)
{
    CORV_PROC("DataCluster", "RefreshCompression");
    if (NumberRows() <= 0)
        return;
    const int32_t sets = OutputFrequency.count();
    for (int32_t j = 1; j <= sets; ++j) {
        double f = OutputFrequency.item(j);
        if (f == frequency)
            continue;
        const QString key = frequencyText(f);
        if (OutputColumnObjs.item(key)->count() == 0 || OutputInput.item(key)->count() == 0)
            continue;
        if (ForceRefresh != 0 || NumberRowsFreq(f) == 0)
            zzz_OutColumns_COMPRESS(f);
    }
}

} // namespace corv
