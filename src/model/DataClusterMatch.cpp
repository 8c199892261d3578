// Data cluster: date matching of the inputs.
//
// The inputs of a cluster come with dates of their own. Matching rebuilds the cluster's date
// column and one matched column per input, so that row r of every matched column belongs to the
// date in row r of the date column: the union of the inputs' dates, or the dates that the inputs
// of the cluster's own or a finer frequency have in common. The main program gathers the inputs,
// sizes the columns and registers them in the indicator library's parameter slots; one library
// export walks all rows and writes the matched rows in place.
//
// Slots, for n inputs: 0 the cluster's date column (written), i the values of input i (read),
// n + i the matched column of input i (written), 2n + i the dates of input i (read).

#include "model/datacluster.h"

#include "core/err/Error.h"
#include "core/err/ErrorTitleStack.h"
#include "core/err/ProcFrame.h"
#include "core/rt/Convert.h"
#include "core/rt/Missing.h"
#include "model/ColumnObject.h"
#include "model/DateColumnObject.h"
#include "model/Node.h"
#include "model/ObjAlias.h"
#include "model/OutputObject.h"
#include "model/OutputObjectUtils.h"
#include "model/detail/Neighbours.h"

#include <tqrind32/tqrind32.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>
#include <vector>

namespace corv {

namespace {

constexpr int32_t kFlagTrue = -1;

// The working values of one matching, per input (index i - 1 for input i).
struct MatchInputs {
    int32_t n = 0;
    std::vector<std::shared_ptr<DateColumnObject>> inDate;
    std::vector<std::shared_ptr<ColumnObject>> incol;
    std::vector<std::shared_ptr<ColumnObject>> outcol;
    std::vector<int32_t> inRowTotal;
    // 32-bit flags as the library reads them: -1 set, 0 clear.
    std::vector<int32_t> inColNull;
    std::vector<int32_t> inColExtend;
    int32_t maxRowCount = 0;
    double lastInDate = 0;
    int32_t nonextendcount = 0;
    int32_t dateTruncFlag = 0;
};

// Rounds to the nearest whole row count, halves to the even neighbour.
int32_t roundRows(double rows) { return int32_t(rt::roundHalfEven(rows)); }

// The columns and usable rows of one input (gathering, steps 1 to 7); answers whether the input's
// reference has a column.
bool gatherOne(datacluster& dc, const std::shared_ptr<ObjAlias>& alias, int32_t i, MatchInputs& in)
{
    const size_t k = size_t(i - 1);
    const auto& outobj = dc.InputSourceOutObjs.item(i);
    if (!outobj)
        err::raise(91, "An input of the data cluster has no output reference");
    const int16_t outobjtype = outobj->Source ? outobj->Source->Object_Type : int16_t(0);
    bool incolflag;
    if (outobjtype == ObjType::kTradingStrategy && alias) {
        in.inDate[k] = alias->GetColumnAlias(outobj->IndexCol);
        in.incol[k] = alias->GetColumnAlias(outobj->col);
        incolflag = true;
    } else {
        in.inDate[k] = outobj->IndexCol;
        in.incol[k] = outobj->col;
        incolflag = outobj->ColFlag;
    }
    in.outcol[k] = dc.InputColumnObjs.item(i);
    in.inRowTotal[k] = 0;
    int32_t dateCount = 0;
    const bool used = i <= dc.InputUsedFlag.count() && dc.InputUsedFlag.item(i) != 0;
    if (!used) {
        in.inColNull[k] = kFlagTrue;
        return incolflag;
    }
    if (incolflag && in.incol[k]) {
        in.inRowTotal[k] = in.incol[k]->NumberRows();
        dateCount = in.inDate[k] ? in.inDate[k]->NumberRows() : 0;
        if (dateCount >= 1 && in.inDate[k]->row(dateCount) > in.lastInDate)
            in.lastInDate = in.inDate[k]->row(dateCount);
    }
    // Only rows that have a date are matched.
    if (dateCount > 0 && dateCount < in.inRowTotal[k])
        in.inRowTotal[k] = dateCount;
    in.inColNull[k] = in.inRowTotal[k] == 0 ? kFlagTrue : 0;
    if (in.inColNull[k] != 0) {
        // A null input's dates count only towards the allocation.
        if (incolflag && in.inDate[k])
            in.inRowTotal[k] = in.inDate[k]->NumberRows();
    } else if (outobjtype == ObjType::kPrediction) {
        // A prediction's look-forward rows lie past the last input date; its odd outputs above
        // position 20 keep them.
        const int16_t pos = OutputObjMod::GetOutputObjPosition(*outobj, dc.frequency);
        if (!(pos % 2 == 1 && pos > 20))
            in.inRowTotal[k] -= outobj->Source->RealLookForward();
        // Nothing left before the look-forward rows: the input takes no part.
        if (in.inRowTotal[k] <= 0) {
            in.inRowTotal[k] = 0;
            in.inColNull[k] = kFlagTrue;
        }
    }
    return incolflag;
}

// Gathers the inputs (steps 1 to 9 for every input).
MatchInputs gatherInputs(datacluster& dc, const rt::Variant& aliasArg, bool unionOfDates)
{
    MatchInputs in;
    in.n = dc.InputSourceOutObjs.count();
    const size_t n = size_t(in.n);
    in.inDate.resize(n);
    in.incol.resize(n);
    in.outcol.resize(n);
    in.inRowTotal.assign(n, 0);
    in.inColNull.assign(n, 0);
    in.inColExtend.assign(n, 0);
    const auto alias = ObjAlias::of(aliasArg);
    for (int32_t i = 1; i <= in.n; ++i) {
        const size_t k = size_t(i - 1);
        const bool incolflag = gatherOne(dc, alias, i, in);
        // Extended: an input of a coarser bar frequency than the cluster's, whose last value
        // stands in where it has no row of its own.
        const bool coarser = incolflag && in.incol[k] && in.incol[k]->frequency < dc.frequency;
        if (unionOfDates) {
            if (dc.mergeobjectflag != kFlagTrue && coarser)
                in.inColExtend[k] = kFlagTrue;
        } else {
            in.inColExtend[k] = coarser ? kFlagTrue : 0;
            if (!coarser)
                ++in.nonextendcount;
        }
        if (in.inRowTotal[k] > in.maxRowCount)
            in.maxRowCount = in.inRowTotal[k];
    }
    in.dateTruncFlag = dc.frequency <= 6.0 ? kFlagTrue : 0;
    return in;
}

// There are rows to work on: some rows at all, and every input that is not null has values and
// dates.
bool hasRows(const MatchInputs& in)
{
    if (in.maxRowCount <= 0)
        return false;
    for (size_t k = 0; k < size_t(in.n); ++k) {
        if (in.inColNull[k] != 0)
            continue;
        if (!in.incol[k] || in.incol[k]->NumberRows() < 1 || !in.inDate[k] || in.inDate[k]->NumberRows() < 1)
            return false;
    }
    return true;
}

// Sizes the cluster's columns at its own frequency; false when they could not take the count.
bool sizeColumns(datacluster& dc, int32_t rows)
{
    dc.setNumberRows(rows);
    const int32_t now = dc.NumberRows();
    return now != 0 && now == rows;
}

// Registers the columns in the library's slots, immediately before the library call.
void fillSlots(datacluster& dc, MatchInputs& in)
{
    float x = 0, y = 0;
    int32_t slot = 0;
    int32_t first = 1;
    int32_t last = in.maxRowCount;
    dc.IndexColumn()->set_parameter_pointers(slot, first, last, x, y);
    for (int32_t i = 1; i <= in.n; ++i) {
        const size_t k = size_t(i - 1);
        // A null input's values are never read; it gets the column's spare element so that no
        // slot is left pointing at rows of an earlier computation.
        if (in.incol[k])
            in.incol[k]->set_parameter_pointers(i, 1, in.inColNull[k] != 0 ? 0 : in.inRowTotal[k], x, y);
        else
            in.outcol[k]->set_parameter_pointers(i, 0, 0, x, y);
        in.outcol[k]->set_parameter_pointers(in.n + i, 1, in.maxRowCount, x, y);
        if (in.inDate[k]) {
            slot = 2 * in.n + i;
            first = 1;
            last = in.inDate[k]->NumberRows();
            in.inDate[k]->set_parameter_pointers(slot, first, last, x, y);
        } else {
            // No date column: the cluster's own spare date stands in (never read for a null input).
            slot = 2 * in.n + i;
            first = 0;
            last = 0;
            dc.IndexColumn()->set_parameter_pointers(slot, first, last, x, y);
        }
    }
}

// One input's dates as the union walk compares them.
struct DateStretch {
    const double* dates = nullptr;
    int64_t pos = 0, end = 0;
};

double dateKey(double d, bool wholeDays) { return wholeDays ? std::trunc(d) : d; }

// The rounds of the union walk over stretches of the inputs' dates: the earliest current date,
// then every input on that date (within the tolerance) passes its row.
int64_t unionRounds(std::vector<DateStretch>& stretches, bool wholeDays)
{
    constexpr double kTolerance = 1e-7;
    int64_t rounds = 0;
    for (;;) {
        double e = std::numeric_limits<double>::infinity();
        for (const auto& x : stretches)
            if (x.pos < x.end)
                e = std::min(e, dateKey(x.dates[x.pos], wholeDays));
        if (!(e < std::numeric_limits<double>::infinity()))
            return rounds;
        bool moved = false;
        for (auto& x : stretches) {
            if (x.pos < x.end && std::fabs(dateKey(x.dates[x.pos], wholeDays) - e) <= kTolerance) {
                ++x.pos;
                moved = true;
            }
        }
        if (!moved)
            return rounds;
        ++rounds;
    }
}

// An estimate of the rows of a union of long inputs with ascending dates, from stretches of the
// longest input's rows spread over its dates: in each, the rows of every input that fall in its
// date range are merged as the walk merges them, and the rows per row of the longest input are
// carried over to all its rows; the rows of the other inputs outside its dates are added. Only
// the allocation follows it: a union that does not fit is matched again with more rows. 0 for
// short inputs, and where dates are found not to ascend.
int64_t estimateUnionRows(const MatchInputs& in, bool wholeDays)
{
    constexpr int64_t kStretch = 256, kSamples = 64;
    constexpr double kTolerance = 1e-7;
    std::vector<std::span<const double>> inputs;
    size_t longest = 0;
    for (size_t k = 0; k < size_t(in.n); ++k) {
        if (in.inColNull[k] != 0 || !in.inDate[k])
            continue;
        const auto all = std::span<const double>(in.inDate[k]->values());
        const int64_t rows = std::min<int64_t>(in.inRowTotal[k], int64_t(all.size()));
        if (rows <= 0)
            continue;
        inputs.push_back(all.first(size_t(rows)));
        if (inputs.back().size() > inputs[longest].size())
            longest = inputs.size() - 1;
    }
    if (inputs.size() < 2 || int64_t(inputs[longest].size()) < kStretch * kSamples / 4)
        return 0;
    const auto& base = inputs[longest];
    const int64_t rows = int64_t(base.size());
    // First row (0-based) of an input dated at or after `from`, or after `to` (with the tolerance).
    const auto firstFrom = [&](std::span<const double> d, double from) {
        return int64_t(std::partition_point(d.begin(), d.end(),
                                            [&](double x) { return dateKey(x, wholeDays) < from - kTolerance; }) -
                       d.begin());
    };
    const auto firstAfter = [&](std::span<const double> d, double to) {
        return int64_t(std::partition_point(d.begin(), d.end(),
                                            [&](double x) { return dateKey(x, wholeDays) <= to + kTolerance; }) -
                       d.begin());
    };
    int64_t merged = 0;
    std::vector<DateStretch> stretches(inputs.size());
    for (int64_t k = 0; k < kSamples; ++k) {
        const int64_t lo = k * (rows - kStretch) / (kSamples - 1);
        const double from = dateKey(base[size_t(lo)], wholeDays);
        const double to = dateKey(base[size_t(lo + kStretch - 1)], wholeDays);
        if (!(from <= to))
            return 0;
        for (size_t i = 0; i < inputs.size(); ++i) {
            stretches[i].dates = inputs[i].data();
            stretches[i].pos = i == longest ? lo : firstFrom(inputs[i], from);
            stretches[i].end = i == longest ? lo + kStretch : firstAfter(inputs[i], to);
            if (stretches[i].end < stretches[i].pos)
                return 0;
        }
        merged += unionRounds(stretches, wholeDays);
    }
    double estimate = double(merged) * double(rows) / double(kStretch * kSamples);
    const double first = dateKey(base.front(), wholeDays), last = dateKey(base.back(), wholeDays);
    for (size_t i = 0; i < inputs.size(); ++i) {
        if (i != longest)
            estimate += double(firstFrom(inputs[i], first)) + double(int64_t(inputs[i].size()) - firstAfter(inputs[i], last));
    }
    return int64_t(estimate);
}

// Rows for the union: the estimate with a margin when the rows the procedure allocates would
// not hold it, so that one pass does; never more than all the inputs' rows together.
int32_t unionRowsFor(const MatchInputs& in, int32_t rows)
{
    const int64_t estimate = estimateUnionRows(in, in.dateTruncFlag != 0);
    const int64_t wanted = int64_t(double(estimate) * 1.05) + 16;
    if (estimate == 0 || wanted <= rows)
        return rows;
    int64_t all = 1;
    for (size_t k = 0; k < size_t(in.n); ++k)
        if (in.inColNull[k] == 0)
            all += in.inRowTotal[k];
    return int32_t(std::min({wanted, all, int64_t(std::numeric_limits<int32_t>::max())}));
}

// Clears the first date when no input reaches it, so that all rows are matched.
void checkFirstDate(datacluster& dc, const MatchInputs& in)
{
    if (in.lastInDate < dc.FirstDate)
        dc.FirstDate = 0;
}

// The date column of the cluster frequency, made when missing.
void ensureDateColumn(datacluster& dc)
{
    if (dc.IndexColumnObj.contains(modeldetail::frequencyText(dc.frequency)))
        return;
    auto dates = std::make_shared<DateColumnObject>();
    dates->name = "Date";
    dates->uniquename = OutputObject::kDateUniqueName;
    dates->frequency = dc.frequency;
    dc.setIndexColumn(dates);
}

} // namespace

void datacluster::zzz_InColumns_DLLOR_Match(const rt::Variant& alias, int16_t CircularRefreshFlag)
{
    CORV_PROC("DataCluster", "zzz_InColumns_DLLOR_Match");
    err::TitleScope title("DataCluster zzz_InColumns_DLLOR_Match");
    ensureDateColumn(*this);
    MatchInputs in = gatherInputs(*this, alias, true);
    if (!hasRows(in)) {
        setNumberRows(0);
        return;
    }
    if (CircularRefreshFlag != kFlagTrue)
        in.maxRowCount = roundRows(in.maxRowCount * 1.05);
    in.maxRowCount = std::max(in.maxRowCount, unionRowsFor(in, in.maxRowCount));
    if (!sizeColumns(*this, in.maxRowCount))
        return;
    int32_t ret;
    for (;;) {
        fillSlots(*this, in);
        checkFirstDate(*this, in);
        {
            err::TitleScope call("TQRIND32 ORMatch id=" + QString::number(uniqueid));
            ret = or_match_columns2(in.n, FirstDate, lastdate, DateRestrict != 0 ? kFlagTrue : 0,
                                    in.inColNull.data(), in.inColExtend.data(), in.dateTruncFlag);
        }
        if (ret != -1)
            break;
        // Too few rows: grow by half (at least one row) and match again from the first rows.
        const int64_t grown = std::max<int64_t>(int64_t(rt::roundHalfEven(in.maxRowCount * 1.5)),
                                                int64_t(in.maxRowCount) + 1);
        if (grown > std::numeric_limits<int32_t>::max())
            err::raise(7);
        in.maxRowCount = int32_t(grown);
        if (!sizeColumns(*this, in.maxRowCount))
            return;
    }
    setNumberRows(ret);
}

void datacluster::zzz_InColumns_DLLAND_Match(const rt::Variant& alias)
{
    CORV_PROC("DataCluster", "zzz_InColumns_DLLAND_Match");
    err::TitleScope title("DataCluster zzz_InColumns_DLLAND_Match");
    ensureDateColumn(*this);
    MatchInputs in = gatherInputs(*this, alias, false);
    if (!sizeColumns(*this, in.maxRowCount))
        return;
    // Every input extended: none is, and all decide dates.
    if (in.nonextendcount == 0) {
        std::fill(in.inColExtend.begin(), in.inColExtend.end(), 0);
        in.nonextendcount = in.n;
    }
    if (!hasRows(in)) {
        setNumberRows(0);
        return;
    }
    fillSlots(*this, in);
    checkFirstDate(*this, in);
    int32_t ret;
    {
        err::TitleScope call("TQRIND32 AndMatch id=" + QString::number(uniqueid));
        ret = and_match_columns2(in.n, FirstDate, lastdate, DateRestrict != 0 ? kFlagTrue : 0, in.nonextendcount,
                                 in.inColNull.data(), in.inColExtend.data(), in.dateTruncFlag);
    }
    setNumberRows(std::max(ret, 0));
}

} // namespace corv
