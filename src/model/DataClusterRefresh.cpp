// Data cluster: refresh once per pass, node-protocol walks, used flags, date limits, input
// checksum, clean-up of computed outputs and the date look-up.

#include "model/datacluster.h"

#include "core/err/ErrorTitleStack.h"
#include "core/err/Guard.h"
#include "core/err/ProcFrame.h"
#include "model/ColumnObject.h"
#include "model/DateColumnObject.h"
#include "core/rt/Missing.h"
#include "model/OutputObject.h"
#include "model/detail/Neighbours.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace corv {

int16_t datacluster::Refresh(int32_t GraphID, int32_t ChartPageID, int32_t refreshid, int16_t ForceRefresh,
                             int16_t CircularRefreshFlag, const rt::Variant& alias, double FirstDateParam,
                             double LastDateParam, int16_t DateRestrictFlag)
{
    CORV_PROC("DataCluster", "Refresh");
    err::TitleScope title(QStringLiteral("DataCluster Refresh"));

    int32_t& memoId = CircularRefreshFlag != 0 ? LastCircularRefreshId : LastNormalRefreshId;
    int16_t& memoResult = CircularRefreshFlag != 0 ? LastCircularRefreshResult : LastNormalRefreshResult;
    if (memoId == refreshid)
        return memoResult;
    // Stored before any input is asked: a loop back into this cluster is answered from the memo.
    memoId = refreshid;

    // A chart-page cluster first takes the columns that members have not handed over yet.
    if (CPCluster != 0)
        registerMemberColumns();
    if (InputColumnObjs.isEmpty()) {
        memoResult = 0;
        return 0;
    }

    DateRestrict = DateRestrictFlag;
    if (FirstDateParam > -1 && firstDateSet == 0 && FirstDate != FirstDateParam) {
        FirstDate = FirstDateParam;
        NeedsRefreshing = kTrue;
    }
    if (LastDateParam > -1 && LastDateSet == 0 && lastdate != LastDateParam) {
        lastdate = LastDateParam;
        NeedsRefreshing = kTrue;
    }

    if (ChartPageClusterFlag != 0 && chartpagecluster)
        return chartpagecluster->Refresh(GraphID, ChartPageID, refreshid, ForceRefresh, CircularRefreshFlag, alias,
                                         FirstDateParam, LastDateParam, DateRestrictFlag);

    int16_t changed = NeedsRefreshing;
    for (int32_t i = 1; i <= InputSourceOutObjs.count(); ++i) {
        // Every reference is asked, so that all sources are brought up to date in the pass.
        changed = int16_t(changed | InputSourceOutObjs.item(i)->Refresh(GraphID, ChartPageID, refreshid,
                                                                        CircularRefreshFlag, alias,
                                                                        FirstDateParam, LastDateParam));
    }

    if (NumberRows() < 1 || changed != 0 || ForceRefresh != 0) {
        memoResult = kTrue;
        NeedsRefreshing = 0;
        if (ORModeFlag != 0)
            zzz_InColumns_DLLOR_Match(alias, CircularRefreshFlag);
        else
            zzz_InColumns_DLLAND_Match(alias);
        return kTrue;
    }
    memoResult = 0;
    return 0;
}

void datacluster::OBJ_PropagateNameChange(const QString& NewName, const QString& oldname, int32_t sourceuniqueid,
                                          int32_t PropagateNameChangeId)
{
    CORV_PROC("DataCluster", "OBJ_PropagateNameChange");
    for (int32_t i = 1; i <= InputSourceOutObjs.count(); ++i)
        InputSourceOutObjs.item(i)->OBJ_PropagateNameChange(NewName, oldname, sourceuniqueid, PropagateNameChangeId);
}

int32_t datacluster::OBJ_FamilyTreeSearch(int32_t SearchMode, int32_t TargetUniqueId, int32_t FamilyTreeSearchId,
                                          const rt::Variant& alias)
{
    CORV_PROC("DataCluster", "OBJ_FamilyTreeSearch");
    if (LastFamilyTreeSearchId == FamilyTreeSearchId)
        return LastFamilyTreeSearchResult;
    LastFamilyTreeSearchId = FamilyTreeSearchId;
    LastFamilyTreeSearchResult = 0;
    int32_t result = 0;
    if (SearchMode == 2 && ChartPageClusterFlag != 0) {
        result = -1;
    } else {
        for (int32_t i = 1; i <= InputSourceOutObjs.count() && result == 0; ++i)
            result = InputSourceOutObjs.item(i)->OBJ_FamilyTreeSearch(SearchMode, TargetUniqueId,
                                                                      FamilyTreeSearchId, alias);
    }
    LastFamilyTreeSearchResult = result;
    return result;
}

void datacluster::OBJ_RefreshNames(int32_t refreshnameid, int16_t UniqueNameFlag)
{
    CORV_PROC("DataCluster", "OBJ_RefreshNames");
    for (int32_t i = 1; i <= InputSourceOutObjs.count(); ++i)
        InputSourceOutObjs.item(i)->OBJ_RefreshNames(refreshnameid);
    for (int32_t i = InputSourceOutObjs.count(); i >= 1; --i) {
        const QString name = InputSourceOutObjs.item(i)->name();
        if (name != InputColumnObjs.item(i)->name)
            zzz_RenameInput(int16_t(i), name, UniqueNameFlag);
    }
}

void datacluster::OBJ_FreeMemory(int16_t fileflag, int16_t RecursiveFlag, int32_t FreeMemoryId)
{
    CORV_PROC("DataCluster", "OBJ_FreeMemory");
    for (int32_t i = 1; i <= InputSourceOutObjs.count(); ++i)
        InputSourceOutObjs.item(i)->OBJ_FreeMemory(fileflag, RecursiveFlag, FreeMemoryId);
}

void datacluster::FreeInputMemory(int16_t GraphDataClusterFlag)
{
    CORV_PROC("DataCluster", "FreeInputMemory");
    if (ChartPageClusterFlag != 0 && chartpagecluster) {
        const int32_t n = chartpagecluster->CPClusters.count();
        if (n > 0) {
            const auto last = chartpagecluster->pageAt(n);
            if (!last || last->uniqueid != uniqueid)
                return;
            chartpagecluster->FreeInputMemory(GraphDataClusterFlag);
        }
    }
    for (const auto& col : InputColumnObjs)
        col->setNumberRows(0);
}

void datacluster::OBJ_FileCollect(int32_t LocalFileCollectIDCount)
{
    CORV_PROC("DataCluster", "OBJ_FileCollect");
    if (LocalFileCollectIDCount <= LastFileCollectIDCount)
        return;
    LastFileCollectIDCount = LocalFileCollectIDCount;
    for (int32_t i = 1; i <= InputSourceOutObjs.count(); ++i)
        InputSourceOutObjs.item(i)->OBJ_FileCollect(LocalFileCollectIDCount);
}

int16_t datacluster::InputRefreshFlag(const rt::Variant& InputColumnIndex) const
{
    if (InputColumnIndex.isString()) {
        const int32_t i = scanInputs(InputColumnIndex.toString(), false);
        return i == 0 ? 0 : InputUsedFlag.item(i);
    }
    return InputUsedFlag.item(InputColumnIndex.toLong());
}

void datacluster::setInputRefreshFlag(const rt::Variant& InputColumnIndex, int16_t vNewValue)
{
    int32_t i;
    if (InputColumnIndex.isString()) {
        i = scanInputs(InputColumnIndex.toString(), false);
        if (i == 0)
            return;
    } else {
        i = InputColumnIndex.toLong();
        if (i > NumberInputs())
            return;
    }
    if (InputUsedFlag.item(i) == vNewValue)
        return;
    InputUsedFlag.remove(i);
    const QString key = InputColumnObjs.item(i)->uniquename;
    if (i > InputUsedFlag.count())
        InputUsedFlag.add(vNewValue, key);
    else
        InputUsedFlag.add(vNewValue, key, rt::KeyedPos(i));
    NeedsRefreshing = kTrue;
}

namespace {

// A date limit: a new value marks the cluster for recompute (compared with the old one first);
// a nonzero value pins the limit, 0 unpins it and puts back the value an unpinned limit has.
void setDateLimit(double val, double& limit, int16_t& pinned, double unpinnedValue, int16_t& NeedsRefreshing)
{
    if (val != limit)
        NeedsRefreshing = datacluster::kTrue;
    if (val != 0) {
        pinned = datacluster::kTrue;
        limit = val;
    } else {
        pinned = 0;
        limit = unpinnedValue;
    }
}

} // namespace

void datacluster::SetFirstDate(double val) { setDateLimit(val, FirstDate, firstDateSet, 1.0, NeedsRefreshing); }

void datacluster::SetLastDate(double val) { setDateLimit(val, lastdate, LastDateSet, kLastDate, NeedsRefreshing); }

double datacluster::compute_inputchecksum(double startdate, double EndDate, int32_t LookForwardAdjust)
{
    CORV_PROC("DataCluster", "compute_inputchecksum");
    const int32_t n = NumberRows();
    const auto index = IndexColumn();
    if (n <= 0 || !index)
        return 0;
    const double* dates = index->values().data();
    const int32_t dateRows = std::min(n, index->NumberRows());
    int32_t StartRow = 0;
    for (int32_t r = 1; r <= dateRows; ++r) {
        if (dates[r - 1] >= startdate) {
            StartRow = r;
            break;
        }
    }
    int32_t endrow = 0;
    for (int32_t r = dateRows; r >= 1; --r) {
        if (dates[r - 1] <= EndDate) {
            endrow = r - LookForwardAdjust;
            break;
        }
    }
    uint32_t sum = 0;
    if (StartRow > 0 && endrow > 0) {
        for (const auto& col : InputColumnObjs) {
            const auto v = col->values();
            // Rows beyond the column's own storage are not read.
            const int32_t last = std::min<int32_t>(endrow, int32_t(v.size()));
            uint32_t acc = 0;
            for (int32_t r = StartRow; r <= last; ++r)
                acc ^= std::bit_cast<uint32_t>(v[size_t(r - 1)]);
            sum ^= acc;
        }
    }
    return double(std::bit_cast<int32_t>(sum));
}

void datacluster::Clean_OutputColumns()
{
    CORV_PROC("DataCluster", "Clean_OutputColumns");
    modeldetail::clearErrorFlag();
    const int32_t n = NumberRows();
    const int16_t outs = numberoutputs();
    const bool rounding = modeldetail::roundingFlag();
    const auto cols = OutputColumns();
    for (int16_t j = 1; j <= outs; ++j) {
        auto v = cols->item(j)->values();
        // A column shorter than the cluster is walked over its own rows only.
        const size_t rows = std::min<size_t>(size_t(std::max(n, 0)), v.size());
        float* p = v.data();
        if (!rounding) {
            // Above the missing value (including +infinity) or not a number becomes missing.
            // Blocks of a fixed size are scanned first and rewritten only when one of their rows
            // needs it, so that a clean column is only read.
            const auto clamp = [p](size_t from, size_t to) {
                for (size_t r = from; r < to; ++r) {
                    const float x = p[r];
                    p[r] = x <= kMissingFloat ? x : kMissingFloat;
                }
            };
            constexpr size_t kBlock = 256;
            size_t b = 0;
            for (; b + kBlock <= rows; b += kBlock) {
                int dirty = 0;
                for (size_t r = 0; r < kBlock; ++r)
                    dirty |= !(p[b + r] <= kMissingFloat);
                if (dirty)
                    clamp(b, b + kBlock);
            }
            clamp(b, rows);
        } else {
            for (size_t r = 0; r < rows; ++r) {
                const float x = p[r];
                if (x >= kMissingFloatNegative && x <= kMissingFloat) {
                    if (!isMissing(x)) {
                        // A failing rounding leaves the row as it is.
                        try {
                            p[r] = modeldetail::displayRounding(x);
                        } catch (const std::exception&) {
                        }
                    }
                } else {
                    p[r] = kMissingFloat;
                }
            }
        }
    }
}

void datacluster::DateLookUp(double& targetdate, int32_t& targetrow)
{
    const int32_t n = NumberRows();
    const auto index = IndexColumn();
    if (n <= 0 || !index || index->NumberRows() < n) {
        targetrow = 0;
        targetdate = 0;
        return;
    }
    const double* d = index->values().data(); // d[r - 1] is row r
    int32_t row;
    if (targetdate >= d[n - 1] || n == 1) {
        row = n;
    } else if (targetdate <= d[0]) {
        row = 1;
    } else {
        if (targetrow >= 1 && targetrow <= n && d[targetrow - 1] == targetdate)
            return;
        // The first row r (1 .. n-1) whose midpoint with row r + 1 is at or after the target
        // (n when there is none). The midpoints of ascending dates ascend, so any search finds
        // the row that the stepwise search from row 1 stops at. Bars are nearly evenly spaced:
        // start at the row the target's place between the first and last date points to, widen
        // the bracket by doubling steps and halve it.
        auto atOrAfter = [&](int32_t r) { return r >= n || (d[r - 1] + d[r]) / 2 >= targetdate; };
        const double span = d[n - 1] - d[0];
        int32_t guess = 1;
        if (span > 0) {
            const double g = 1.0 + (targetdate - d[0]) / span * double(n - 1);
            guess = g < 1 ? 1 : g > double(n) ? n : int32_t(g);
        }
        int32_t lo, hi; // atOrAfter(hi) holds; the answer lies in [lo, hi]
        if (atOrAfter(guess)) {
            hi = guess;
            int32_t step = 1;
            lo = guess - step;
            while (lo >= 1 && atOrAfter(lo)) {
                hi = lo;
                step *= 2;
                lo = hi - step;
            }
            lo = lo < 1 ? 1 : lo + 1;
        } else {
            lo = guess + 1;
            int32_t step = 1;
            hi = guess + step;
            while (hi < n && !atOrAfter(hi)) {
                lo = hi + 1;
                step *= 2;
                hi = lo - 1 + step;
            }
            if (hi > n)
                hi = n;
        }
        while (lo < hi) {
            const int32_t mid = lo + (hi - lo) / 2;
            if (atOrAfter(mid))
                hi = mid;
            else
                lo = mid + 1;
        }
        row = lo;
    }
    targetrow = row;
    targetdate = d[row - 1];
}

} // namespace corv
