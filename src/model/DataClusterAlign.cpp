// Data cluster: set-up and the per-frequency counts and row counts.
//
// A cluster keeps one set of output columns with a date column per bar frequency: its own set at
// its own frequency and, for data sources and merged instruments, compressed sets at coarser
// frequencies. A request at some frequency is answered from the own set when that frequency needs
// no compression (the tick code 1, a frequency no coarser than the cluster's, or a legacy code of
// the cluster's own frequency), else from the set of that frequency.

#include "model/datacluster.h"

#include "core/err/Guard.h"
#include "core/err/ProcFrame.h"
#include "model/ColumnObject.h"
#include "model/DateColumnObject.h"
#include "model/Node.h"
#include "model/OutputObject.h"
#include "model/detail/Neighbours.h"

#include <algorithm>

namespace corv {

using modeldetail::frequencyAtLeastAsFine;
using modeldetail::frequencyText;

void datacluster::Setup(int16_t ormode, double freq, int16_t SaveDataValuesFlag, int16_t)
{
    CORV_PROC("DataCluster", "Setup");
    ORModeFlag = ormode;
    frequency = freq == 0 ? 6.0 : freq;
    SaveDataValues = SaveDataValuesFlag;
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

} // namespace corv
