// Data cluster: set-up, per-frequency counts, date alignment of the inputs and the chart-page
// cluster operations.
//
// LEAST FORM: the date alignment, compression and chart-page cluster subsystem replaces these
// operations; they do what the refresh, the saved form and the editing of inputs and outputs
// rely on (union or common-date alignment through the indicator library within the date
// limits; no compression to coarser frequencies).

#include "model/datacluster.h"

#include "core/err/Guard.h"
#include "core/err/ProcFrame.h"
#include "core/ui/MessageBox.h"
#include "model/ColumnObject.h"
#include "model/DateColumnObject.h"
#include "core/rt/Missing.h"
#include "model/Node.h"
#include "model/ObjAlias.h"
#include "model/OutputObject.h"
#include "model/detail/Neighbours.h"

#include <tqrind32/tqrind32.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace corv {

using modeldetail::frequencyAtLeastAsFine;
using modeldetail::frequencyText;

void datacluster::Setup(int16_t ormode, double freq, int16_t saveDataValues, int16_t)
{
    CORV_PROC("DataCluster", "Setup");
    ORModeFlag = ormode;
    frequency = freq == 0 ? 6.0 : freq;
    SaveDataValues = saveDataValues;
    std::shared_ptr<DateColumnObject> dates;
    if (!IndexColumnObj.isEmpty()) {
        if (const auto* d = IndexColumnObj.find(frequencyText(frequency)))
            dates = *d;
    }
    if (!dates || dates->name != "Date") {
        dates = std::make_shared<DateColumnObject>();
        setIndexColumn(dates);
    }
    if (frequency > 6)
        dates->DataType = 5;
    dates->name = "Date";
    dates->uniquename = "@#$Date@#$";
    dates->frequency = frequency;
    dates->SaveDataValues = SaveDataValues;
    ChartPageClusterFlag = 0;
    chartpagecluster.reset();
}

void datacluster::zzz_AddOutputFreq(double freq, const QString& name)
{
    auto col = std::make_shared<ColumnObject>();
    col->name = name;
    col->frequency = freq;
    if (freq == frequency)
        col->SaveDataValues = SaveDataValues;
    zzzz_AddUniqueOutput(col, freq, int16_t(NumberOutputsFreq(freq) + 1), false);
    NeedsRefreshing = kTrue;
}

int32_t datacluster::NumberOutputsFreq(double freq)
{
    if (freq == 1 || ownOrFiner(freq))
        return numberoutputs();
    const auto* cols = OutputColumnObjs.find(frequencyText(freq));
    return cols ? (*cols)->count() : 0;
}

int32_t datacluster::NumberRowsFreq(double freq)
{
    if (frequency == 0)
        return 0;
    // A failing look-up inside answers 0.
    try {
        if (freq == 1 || ownOrFiner(freq)) {
            if (ChartPageClusterFlag != 0) {
                const auto outs = OutputColumns();
                if (outs && outs->count() > 0)
                    return outs->item(1)->NumberRows();
            }
            const auto* d = findByKey(IndexColumnObj, frequencyKey(frequency), indexPos_);
            return d ? (*d)->NumberRows() : 0;
        }
        const auto* d = IndexColumnObj.find(frequencyText(freq));
        return d ? (*d)->NumberRows() : 0;
    } catch (const std::exception&) {
        return 0;
    }
}

void datacluster::setNumberRowsFreq(double freq, int32_t count)
{
    if (freq == 0)
        return;
    const bool ownOrFiner = frequencyAtLeastAsFine(freq, frequency);
    const QString key = frequencyText(freq);
    std::shared_ptr<DateColumnObject> dates;
    if (const auto* d = IndexColumnObj.find(key))
        dates = *d;
    std::shared_ptr<ColumnList> outs;
    if (const auto* o = OutputColumnObjs.find(key))
        outs = *o;

    bool same = !dates || dates->NumberRows() == count;
    if (ownOrFiner) {
        for (const auto& c : InputColumnObjs)
            same = same && c->NumberRows() == count;
    }
    if (outs) {
        for (const auto& c : *outs)
            same = same && c->NumberRows() == count;
    }
    if (same)
        return;

    for (int32_t k = 1; k <= OutputFrequency.count(); ++k) {
        if (frequencyText(OutputFrequency.item(k)) == key && k <= numrows.count())
            numrows.item(k) = count;
    }
    if (dates)
        err::tryRun([&] { dates->setNumberRows(count); });
    if (ownOrFiner) {
        for (const auto& c : InputColumnObjs)
            err::tryRun([&] { c->setNumberRows(count); });
    }
    if (outs) {
        for (const auto& c : *outs)
            err::tryRun([&] { c->setNumberRows(count); });
    }
}

// ---- Date alignment ---------------------------------------------------------------------

namespace {

// One input's source columns (the copy's columns for a copied source), when it takes part.
struct AlignSource {
    std::shared_ptr<ColumnObject> values;
    std::shared_ptr<DateColumnObject> dates;
    bool fill = false;
    int32_t rows() const
    {
        return values && dates ? std::min<int32_t>(int32_t(values->values().size()), dates->NumberRows()) : 0;
    }
};

std::vector<AlignSource> alignSources(datacluster& dc, const rt::Variant& alias)
{
    const auto map = ObjAlias::of(alias);
    std::vector<AlignSource> in(size_t(dc.NumberInputs()));
    for (int32_t i = 1; i <= dc.NumberInputs(); ++i) {
        if (dc.InputUsedFlag.item(i) == 0 || i > dc.InputSourceOutObjs.count())
            continue;
        const auto& ref = dc.InputSourceOutObjs.item(i);
        auto& a = in[size_t(i - 1)];
        a.values = ref->col;
        a.dates = ref->IndexCol;
        if (map && ref->Source && map->OldObjUniqueId != 0 && ref->Source->uniqueid == map->OldObjUniqueId) {
            a.values = map->GetColumnAlias(a.values);
            a.dates = map->GetColumnAlias(a.dates);
        }
        if (a.rows() == 0) {
            // A source without rows or without columns takes no part; it delivers no dates.
            a.fill = false;
            continue;
        }
        // Sources of a coarser frequency repeat their last value between their bars.
        const double f = a.values->frequency;
        a.fill = f != 0 && f != dc.frequency && !modeldetail::frequencyAtLeastAsFine(f, dc.frequency);
    }
    return in;
}

// The date column of the cluster frequency, made when missing.
std::shared_ptr<DateColumnObject> alignedDates(datacluster& dc)
{
    auto index = dc.IndexColumn();
    if (!index) {
        index = std::make_shared<DateColumnObject>();
        index->name = "Date";
        index->uniquename = "@#$Date@#$";
        index->frequency = dc.frequency;
        dc.setIndexColumn(index);
    }
    return index;
}

// Lays the inputs out on one date axis through the library's column matching: the cluster's
// date column in slot 0, source values in slots 1..a, the input columns in a+1..2a, source dates
// in 2a+1..3a. The written columns start with room for every row the matching can produce and
// grow by half whenever the library answers that one is full.
void matchColumns(datacluster& dc, const rt::Variant& alias, bool unionOfDates)
{
    auto in = alignSources(dc, alias);
    const int32_t a = int32_t(in.size());

    // When every input ends before the first date, the first date is cleared.
    double latest = -1e300;
    bool any = false;
    for (const auto& s : in) {
        if (s.rows() > 0) {
            latest = std::max(latest, s.dates->row(s.rows()));
            any = true;
        }
    }
    if (any && latest < dc.FirstDate)
        dc.FirstDate = 0;

    const auto index = alignedDates(dc);
    std::vector<std::int32_t> excluded(static_cast<size_t>(a)), fill(static_cast<size_t>(a));
    int64_t capacity = unionOfDates ? 0 : std::numeric_limits<int32_t>::max();
    for (int32_t i = 0; i < a; ++i) {
        const auto& s = in[size_t(i)];
        excluded[size_t(i)] = s.rows() == 0 ? 1 : 0;
        fill[size_t(i)] = s.fill ? 1 : 0;
        if (excluded[size_t(i)] != 0)
            continue;
        if (unionOfDates)
            capacity += s.rows();
        else if (!s.fill)
            capacity = std::min<int64_t>(capacity, s.rows());
    }
    const bool anyPart = std::any_of(excluded.begin(), excluded.end(), [](std::int32_t e) { return e == 0; });
    if (a == 0 || !anyPart || 3LL * a >= 4000) {
        index->setNumberRows(0);
        for (const auto& col : dc.InputColumnObjs)
            col->setNumberRows(0);
        return;
    }
    if (capacity == std::numeric_limits<int32_t>::max()) // only fill inputs
        capacity = 0;
    for (const auto& s : in) {
        if (s.rows() > 0)
            capacity = std::max<int64_t>(capacity, unionOfDates ? 1 : 0);
    }
    capacity = std::max<int64_t>(capacity, 1);

    const double f = dc.frequency;
    const std::int32_t wholeDays = (f >= 2 && f <= 6 && f == std::floor(f)) ? 1 : 0;
    float dummyValue = kMissingFloat;
    double dummyDate = kMissingDouble;
    float x = 0, y = 0;
    std::int32_t rows = 0;
    for (;;) {
        const int32_t cap = int32_t(std::min<int64_t>(capacity, std::numeric_limits<int32_t>::max()));
        index->setNumberRows(cap);
        for (const auto& col : dc.InputColumnObjs)
            col->setNumberRows(cap);
        std::int32_t slot = 0;
        double* axis = index->values().data();
        Set_Parameter_Pointers2(&slot, axis, axis + (cap - 1), &x, &y);
        for (int32_t i = 0; i < a; ++i) {
            const auto& s = in[size_t(i)];
            slot = i + 1;
            if (s.rows() > 0) {
                float* v = s.values->values().data();
                Set_Parameter_Pointers2(&slot, v, v + (s.rows() - 1), &x, &y);
            } else {
                Set_Parameter_Pointers2(&slot, &dummyValue, &dummyValue, &x, &y);
            }
            slot = a + i + 1;
            float* dest = dc.InputColumnObjs.item(i + 1)->values().data();
            Set_Parameter_Pointers2(&slot, dest, dest + (cap - 1), &x, &y);
            slot = 2 * a + i + 1;
            if (s.rows() > 0) {
                double* d = s.dates->values().data();
                Set_Parameter_Pointers2(&slot, d, d + (s.rows() - 1), &x, &y);
            } else {
                Set_Parameter_Pointers2(&slot, &dummyDate, &dummyDate, &x, &y);
            }
        }
        rows = unionOfDates ? or_match_columns2(a, dc.FirstDate, dc.lastdate, dc.DateRestrict != 0 ? 1 : 0,
                                                excluded.data(), fill.data(), wholeDays)
                            : and_match_columns2(a, dc.FirstDate, dc.lastdate, dc.DateRestrict != 0 ? 1 : 0, 0,
                                                 excluded.data(), fill.data(), wholeDays);
        if (rows != -1)
            break;
        if (capacity >= std::numeric_limits<int32_t>::max())
            err::raise(7);
        capacity += std::max<int64_t>(capacity / 2, 1);
    }
    rows = std::max<std::int32_t>(rows, 0);
    index->setNumberRows(rows);
    for (const auto& col : dc.InputColumnObjs)
        col->setNumberRows(rows);
}

} // namespace

void datacluster::zzz_InColumns_DLLOR_Match(const rt::Variant& alias, int16_t)
{
    CORV_PROC("DataCluster", "zzz_InColumns_DLLOR_Match");
    matchColumns(*this, alias, true);
}

void datacluster::zzz_InColumns_DLLAND_Match(const rt::Variant& alias)
{
    CORV_PROC("DataCluster", "zzz_InColumns_DLLAND_Match");
    matchColumns(*this, alias, false);
}

// ---- Chart-page clusters ----------------------------------------------------------------

std::shared_ptr<datacluster> datacluster::pageAt(int32_t k) const { return CPClusters.item(k).lock(); }

int32_t datacluster::pagePosition(int32_t dcuniqueid) const
{
    for (int32_t k = 1; k <= CPClusters.count(); ++k) {
        const auto page = pageAt(k);
        if (page && page->uniqueid == dcuniqueid)
            return k;
    }
    return 0;
}

void datacluster::Setup_ChartPageCluster(const std::shared_ptr<datacluster>& dc)
{
    CORV_PROC("DataCluster", "Setup_ChartPageCluster");
    ChartPageClusterFlag = kTrue;
    chartpagecluster = dc;
    dc->CPCluster = kTrue;
    dc->ChartPageCluster_AddCluster(shared_from_this());
    dc->Setup(ORModeFlag, frequency, SaveDataValues, 0);
    setIndexColumn(dc->IndexColumn());
}

void datacluster::ChartPageCluster_AddCluster(const std::shared_ptr<datacluster>& page)
{
    CORV_PROC("DataCluster", "ChartPageCluster_AddCluster");
    if (pagePosition(page->uniqueid) != 0)
        return;
    const int32_t id = page->OBJ_FamilyTreeSearch(3, 0, ObjectModule::NewFamilyTreeSearchId(), rt::Variant());
    if (id == 0)
        ui::MsgBox("ChartPageCluster AddCluster - Unexpected zero unique id", ui::vbOKOnly,
                   modeldetail::msgBoxTitle());
    CPClusters.add(page);
    CPChartPageUniqueIds.add(id);
}

void datacluster::ChartPageCluster_AddInput(int32_t dcuniqueid, const std::shared_ptr<OutputObject>& outobj,
                                            const std::shared_ptr<ColumnObject>& col, int16_t)
{
    CORV_PROC("DataCluster", "ChartPageCluster_AddInput");
    const int32_t k = pagePosition(dcuniqueid);
    if (k == 0)
        return;
    const int16_t at = int16_t(std::min<int32_t>(k, NumberInputs() + 1));
    zzzz_AddUniqueInput(col, at);
    zzzz_AddUniqueInputSource(outobj, at);
    NeedsRefreshing = kTrue;
    modeldetail::setGlobalChartPageClusterChangedFlag();
}

void datacluster::ChartPageCluster_AddOutput(const std::shared_ptr<ColumnObject>& col, double freq)
{
    CORV_PROC("DataCluster", "ChartPageCluster_AddOutput");
    zzzz_AddUniqueOutput(col, freq, int16_t(NumberOutputsFreq(freq) + 1), true);
    NeedsRefreshing = kTrue;
    modeldetail::setGlobalChartPageClusterChangedFlag();
}

void datacluster::ChartPageCluster_ChangeOutput(int32_t dcuniqueid, const std::shared_ptr<ColumnObject>& col)
{
    CORV_PROC("DataCluster", "ChartPageCluster_ChangeOutput");
    const int32_t k = pagePosition(dcuniqueid);
    if (k == 0)
        return;
    const auto outs = outputsOf(frequency);
    if (outs->count() >= k)
        outs->remove(k);
    zzzz_AddUniqueOutput(col, frequency, int16_t(k), true);
    NeedsRefreshing = kTrue;
    modeldetail::setGlobalChartPageClusterChangedFlag();
}

void datacluster::ChartPageCluster_RemoveInput(int32_t coluniqueid, int32_t)
{
    CORV_PROC("DataCluster", "ChartPageCluster_RemoveInput");
    for (int32_t i = 1; i <= NumberInputs(); ++i) {
        if (InputColumnObjs.item(i)->uniqueid == coluniqueid) {
            removeInputAt(i);
            break;
        }
    }
    NeedsRefreshing = kTrue;
    modeldetail::setGlobalChartPageClusterChangedFlag();
}

void datacluster::ChartPageCluster_RemoveAllInputs(int32_t dcuniqueid)
{
    CORV_PROC("DataCluster", "ChartPageCluster_RemoveAllInputs");
    const int32_t k = pagePosition(dcuniqueid);
    if (k != 0 && k <= NumberInputs())
        removeInputAt(k);
    NeedsRefreshing = kTrue;
    modeldetail::setGlobalChartPageClusterChangedFlag();
}

} // namespace corv
