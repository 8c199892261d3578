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

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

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

// A date split into its calendar parts, the time rounded to the nearest second.
struct DateParts {
    int64_t day = 0; // whole days since 1899-12-30: midnight of the calendar day
    int64_t year = 0;
    int month = 0;
    int hour = 0, minute = 0, second = 0;
    int weekday = 0; // Sunday = 1 .. Saturday = 7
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

DateParts splitDate(double serial)
{
    DateParts p;
    const int64_t secs = std::llround(rt::toLinear(serial) * kSecondsPerDay);
    p.day = floorDiv(secs, 86400);
    const int64_t tod = secs - p.day * 86400;
    p.hour = int(tod / 3600);
    p.minute = int(tod / 60 % 60);
    p.second = int(tod % 60);
    p.weekday = int(((p.day + 6) % 7 + 7) % 7) + 1;
    const int64_t z = p.day - kUnixEpochSerial + 719468;
    const int64_t era = floorDiv(z, 146097);
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    p.month = int(mp < 10 ? mp + 3 : mp - 9);
    p.year = yoe + era * 400 + (p.month <= 2 ? 1 : 0);
    return p;
}

// An intraday boundary count (hours, minutes or seconds) is a 16-bit whole number.
int64_t boundaryCount(int64_t unit, int64_t n)
{
    const int64_t count = unit - unit % n + n;
    if (count > std::numeric_limits<int16_t>::max())
        err::raise(6);
    return count;
}

// A midnight plus a time of day given in seconds (may run past the end of the day).
double atSeconds(int64_t day, int64_t seconds) { return double(day) + double(seconds) / kSecondsPerDay; }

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
        if (!hasRule() || !rt::isValidDateSerial(current))
            return false;
        const DateParts p = splitDate(current);
        switch (base) {
        case QORTEX1::kFreqTick:
        case QORTEX1::kFreqDaily: next = double(p.day); break;
        case QORTEX1::kFreqYearly: next = double(serialOf(p.year, 12, 31)); break;
        case QORTEX1::kFreqMonthly: {
            int64_t last = serialOf(p.month == 12 ? p.year + 1 : p.year, p.month == 12 ? 1 : p.month + 1, 1) - 1;
            const int w = int(((last + 6) % 7 + 7) % 7) + 1;
            if (w == 7)
                last -= 1;
            else if (w == 1)
                last -= 2;
            next = double(last);
            break;
        }
        case QORTEX1::kFreqWeekly: next = double(p.day + (p.weekday < 7 ? 6 - p.weekday : 6)); break;
        case QORTEX1::kFreqHours: next = atSeconds(p.day, boundaryCount(p.hour, size) * 3600); break;
        case QORTEX1::kFreqMinutes:
            next = atSeconds(p.day, int64_t(p.hour) * 3600 + boundaryCount(p.minute, size) * 60);
            break;
        default: // seconds
            next = atSeconds(p.day, int64_t(p.hour) * 3600 + int64_t(p.minute) * 60 + boundaryCount(p.second, size));
            break;
        }
        compare = base <= QORTEX1::kFreqDaily ? next + kDayEnd : next;
        return true;
    }
};

// Cuts a date to its whole days, the fraction dropped towards zero.
double wholeDays(double d) { return std::trunc(d); }

// One run of the compression pass over the own rows into the set of one destination frequency.
class Compressor {
public:
    Compressor(datacluster& dc, double destfrequency) : dc_(dc), dest_(destfrequency), rule_(destfrequency) {}

    void run()
    {
        setUpSources();
        setUpDestinations();
        chooseMode();
        capacity_ = int32_t(rt::roundHalfEven(double(rowTotal_) * 1.2));
        resize(capacity_);
        walk();
        dc_.setNumberRowsFreq(dest_, outRows_);
    }

private:
    enum class Mode { Time, Tick, Volume, Range };

    // Set-up, steps 1 and 2: the own columns, classified by name, and the accumulators.
    void setUpSources()
    {
        const auto outs = dc_.OutputColumns();
        const int32_t n = outs ? outs->count() : 0;
        cols_.assign(size_t(n), nullptr);
        rows_.assign(size_t(n), 0);
        sum_.assign(size_t(n), 0.0f);
        first_.assign(size_t(n), 0.0f);
        last_.assign(size_t(n), 0.0f);
        max_.assign(size_t(n), -kMissingFloat);
        min_.assign(size_t(n), kMissingFloat);
        count_.assign(size_t(n), 0);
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
            outs_.push_back(std::move(d));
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
        const auto* dates = dc_.IndexColumnObj.find(frequencyText(dest_));
        if (!dates || (*dates)->NumberRows() < rows)
            err::raise(7, "The compressed date column could not take the bars");
        destDates_ = rows > 0 ? (*dates)->values().data() : nullptr;
        for (auto& d : outs_) {
            if (d.column->NumberRows() < rows || int32_t(d.column->values().size()) < rows)
                err::raise(7, "A compressed column could not take the bars");
            d.rows = rows > 0 ? d.column->values().data() : nullptr;
        }
    }

    // Steps 5 to 10: one pass over the own rows.
    void walk()
    {
        double current = 0;
        for (int64_t r = 1;; ++r) {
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
            takeRow(r);
        }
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
        case Mode::Tick: return !count_.empty() && double(count_[0]) >= threshold_;
        case Mode::Volume:
            if (volcol_ > 0)
                return sum_[size_t(volcol_ - 1)] >= float(threshold_);
            return !count_.empty() && double(count_[0]) >= threshold_;
        case Mode::Range:
            if (highcol_ > 0 && lowcol_ > 0) {
                const size_t h = size_t(highcol_ - 1), l = size_t(lowcol_ - 1);
                return count_[h] > 0 && float(double(max_[h]) - double(min_[l])) >= float(threshold_);
            }
            if (closecol_ > 0) {
                const size_t c = size_t(closecol_ - 1);
                if (count_[c] == 0 || !(float(double(max_[c]) - double(min_[c])) >= float(threshold_)) ||
                    r > rowTotal_)
                    return false;
                const float v = valueAt(closecol_, r);
                return v > max_[c] || v < min_[c];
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
        if (!filler && dest_ <= 6 && dc_.frequency > 6 && nextDate_ < lastCurrent &&
            wholeDays(nextDate_) == wholeDays(lastCurrent))
            return lastCurrent;
        return nextDate_;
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
            const bool hasValues = d.source >= 0 && count_[x] > 0;
            if (!hasValues && !filler) {
                d.rows[row] = kMissingFloat;
                continue;
            }
            const float lastValue = d.source >= 0 ? last_[x] : 0.0f;
            switch (d.code) {
            case kLast: d.rows[row] = lastValue; break;
            case kFirst: d.rows[row] = filler ? lastValue : first_[x]; break;
            case kHighest: d.rows[row] = filler ? lastValue : max_[x]; break;
            case kLowest: d.rows[row] = filler ? lastValue : min_[x]; break;
            case kSum: d.rows[row] = filler ? 0.0f : sum_[x]; break;
            case kCount: d.rows[row] = filler ? 0.0f : float(count_[x]); break;
            case kAverage: d.rows[row] = filler ? 0.0f : float(double(sum_[x]) / double(count_[x])); break;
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
            std::fill(count_.begin(), count_.end(), 0);
            writeBar(true, current, lastCurrent);
        }
    }

    // Step 9: empty accumulators for the next bar (the first value is set by the bar's first value).
    void resetBar()
    {
        std::fill(sum_.begin(), sum_.end(), 0.0f);
        std::fill(count_.begin(), count_.end(), 0);
        std::fill(max_.begin(), max_.end(), -kMissingFloat);
        std::fill(min_.begin(), min_.end(), kMissingFloat);
        std::fill(last_.begin(), last_.end(), 0.0f);
    }

    // Step 10: row r into the bar; only exactly the missing value is left out.
    void takeRow(int64_t r)
    {
        for (const size_t k : live_) {
            if (r > rows_[k])
                continue;
            const float v = cols_[k][r - 1];
            if (v == kMissingFloat)
                continue;
            last_[k] = v;
            sum_[k] += v;
            max_[k] = v > max_[k] ? v : max_[k];
            min_[k] = v < min_[k] ? v : min_[k];
            if (++count_[k] == 1)
                first_[k] = v;
        }
    }

    struct Destination {
        std::shared_ptr<ColumnObject> column;
        float* rows = nullptr;
        int32_t source = -1; // 0-based own column, -1 none
        int16_t code = 0;
    };

    datacluster& dc_;
    double dest_;
    PeriodRule rule_;
    Mode mode_ = Mode::Time;
    double dateinc_ = 0;
    double threshold_ = 0;
    int32_t volcol_ = 0, highcol_ = 0, lowcol_ = 0, closecol_ = 0;

    std::vector<const float*> cols_;
    std::vector<int64_t> rows_;
    std::vector<size_t> live_;
    std::vector<float> sum_, first_, last_, max_, min_;
    std::vector<int32_t> count_;
    const double* dates_ = nullptr;
    int64_t rowTotal_ = 0;

    std::vector<Destination> outs_;
    double* destDates_ = nullptr;
    int32_t capacity_ = 0;
    int32_t outRows_ = 0;
    double nextDate_ = 0, compareDate_ = 0;
};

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
    bool openFlag = false, highFlag = false, lowFlag = false;
    const bool tickByTick = frequency == 27.0;
    if (tickByTick) {
        for (int32_t i = 1; i <= n; ++i) {
            const QString& name = own->item(i)->name;
            if (QORTEX1::IsOpen(name))
                openFlag = true;
            else if (QORTEX1::IsHigh(name))
                highFlag = true;
            else if (QORTEX1::IsLow(name))
                lowFlag = true;
        }
    }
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
                if (!openFlag)
                    add(i, kFirst, QStringLiteral("Open"));
                if (!highFlag)
                    add(i, kHighest, QStringLiteral("High"));
                if (!lowFlag)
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
