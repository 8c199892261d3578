// Data cluster: set-up, per-frequency counts, date alignment of the inputs and the chart-page
// cluster operations.
//
// LEAST FORM: the date alignment, compression and chart-page cluster subsystem replaces these
// operations; they do what the refresh, the saved form and the editing of inputs and outputs
// rely on (union or common-date alignment within the date limits, no compression, no fill of
// coarser inputs).

#include "model/datacluster.h"

#include "core/err/Guard.h"
#include "core/err/ProcFrame.h"
#include "core/ui/MessageBox.h"
#include "model/ColumnObject.h"
#include "model/DateColumnObject.h"
#include "model/Missing.h"
#include "model/Node.h"
#include "model/ObjAlias.h"
#include "model/OutputObject.h"
#include "model/detail/Neighbours.h"

#include <algorithm>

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

constexpr double kDateTolerance = 1E-7;

struct AlignInput {
    bool used = false;
    const double* dates = nullptr;
    const float* values = nullptr;
    int32_t rows = 0;
    int32_t pos = 0;
    bool active() const { return used && pos < rows; }
    double date() const { return dates[pos]; }
    float value() const { return values[pos]; }
};

} // namespace

namespace {

// Gathers the sources of the inputs that take part (the copy's columns for a copied source).
std::vector<AlignInput> alignInputs(datacluster& dc, const rt::Variant& alias)
{
    const auto map = ObjAlias::of(alias);
    std::vector<AlignInput> in(size_t(dc.NumberInputs()));
    for (int32_t i = 1; i <= dc.NumberInputs(); ++i) {
        auto& a = in[size_t(i - 1)];
        if (dc.InputUsedFlag.item(i) == 0 || i > dc.InputSourceOutObjs.count())
            continue;
        const auto& ref = dc.InputSourceOutObjs.item(i);
        auto col = ref->col;
        auto dates = ref->IndexCol;
        if (map && ref->Source && map->OldObjUniqueId != 0 && ref->Source->uniqueid == map->OldObjUniqueId) {
            col = map->GetColumnAlias(col);
            dates = map->GetColumnAlias(dates);
        }
        if (!col || !dates)
            continue;
        a.used = true;
        a.dates = dates->values().data();
        a.values = col->values().data();
        a.rows = std::min(dates->NumberRows(), int32_t(col->values().size()));
    }
    return in;
}

void storeAlignment(datacluster& dc, const std::vector<double>& dates, const std::vector<std::vector<float>>& cols)
{
    auto index = dc.IndexColumn();
    if (!index) {
        index = std::make_shared<DateColumnObject>();
        index->name = "Date";
        index->uniquename = "@#$Date@#$";
        index->frequency = dc.frequency;
        dc.setIndexColumn(index);
    }
    const int32_t n = int32_t(dates.size());
    index->setNumberRows(n);
    std::copy(dates.begin(), dates.end(), index->values().begin());
    for (int32_t i = 1; i <= dc.NumberInputs(); ++i) {
        const auto& col = dc.InputColumnObjs.item(i);
        col->setNumberRows(n);
        if (n > 0)
            std::copy(cols[size_t(i - 1)].begin(), cols[size_t(i - 1)].end(), col->values().begin());
    }
}

void applyFirstDateRule(datacluster& dc, const std::vector<AlignInput>& in)
{
    double latest = -1e300;
    bool any = false;
    for (const auto& a : in) {
        if (a.used && a.rows > 0) {
            latest = std::max(latest, a.dates[a.rows - 1]);
            any = true;
        }
    }
    if (any && latest < dc.FirstDate)
        dc.FirstDate = 0;
}

} // namespace

void datacluster::zzz_InColumns_DLLOR_Match(const rt::Variant& alias, int16_t)
{
    CORV_PROC("DataCluster", "zzz_InColumns_DLLOR_Match");
    auto in = alignInputs(*this, alias);
    applyFirstDateRule(*this, in);
    std::vector<double> dates;
    std::vector<std::vector<float>> cols(in.size());
    for (;;) {
        double e = kMissingDouble;
        bool found = false;
        for (const auto& a : in) {
            if (a.active() && a.date() < e) {
                e = a.date();
                found = true;
            }
        }
        if (!found)
            break;
        if (DateRestrict != 0 && e > lastdate + kDateTolerance)
            break;
        if (!(e < FirstDate - kDateTolerance)) {
            bool stands = false;
            for (size_t i = 0; i < in.size(); ++i) {
                const auto& a = in[i];
                float v = kMissingFloat;
                if (a.active() && std::abs(a.date() - e) <= kDateTolerance) {
                    v = a.value();
                    stands = stands || !isLibraryMissing(v);
                }
                cols[i].push_back(v);
            }
            if (stands) {
                dates.push_back(e);
            } else {
                for (auto& c : cols)
                    c.pop_back();
            }
        }
        for (auto& a : in) {
            if (a.active() && std::abs(a.date() - e) <= kDateTolerance)
                ++a.pos;
        }
    }
    storeAlignment(*this, dates, cols);
}

void datacluster::zzz_InColumns_DLLAND_Match(const rt::Variant& alias)
{
    CORV_PROC("DataCluster", "zzz_InColumns_DLLAND_Match");
    auto in = alignInputs(*this, alias);
    applyFirstDateRule(*this, in);
    std::vector<double> dates;
    std::vector<std::vector<float>> cols(in.size());
    const bool anyUsed = std::any_of(in.begin(), in.end(), [](const AlignInput& a) { return a.used; });
    while (anyUsed) {
        bool ended = false;
        double c = -1e300;
        for (auto& a : in) {
            if (!a.used)
                continue;
            while (a.active() && isLibraryMissing(a.value()))
                ++a.pos;
            if (!a.active()) {
                ended = true;
                break;
            }
            c = std::max(c, a.date());
        }
        if (ended)
            break;
        if (DateRestrict != 0 && c > lastdate + kDateTolerance)
            break;
        bool aligned = true;
        for (auto& a : in) {
            if (!a.used)
                continue;
            while (a.active() && a.date() < c - kDateTolerance)
                ++a.pos;
            if (!a.active()) {
                ended = true;
                break;
            }
            if (a.date() > c + kDateTolerance)
                aligned = false;
        }
        if (ended)
            break;
        if (!aligned)
            continue;
        if (!(c < FirstDate - kDateTolerance)) {
            dates.push_back(c);
            for (size_t i = 0; i < in.size(); ++i)
                cols[i].push_back(in[i].used ? in[i].value() : kMissingFloat);
        }
        for (auto& a : in) {
            if (a.used)
                ++a.pos;
        }
    }
    storeAlignment(*this, dates, cols);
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
