// Data cluster: the output columns and the date column per bar frequency, the change of the
// cluster's frequency and the release of the columns of the nodes that feed it.
//
// Per-frequency entries are keyed by the text of the frequency value (at most 15 significant
// digits, no trailing zeros), so two frequencies whose texts agree share their entries.
// OutputFrequency, OutputColumnObjs, OutputInput and OutputFunc gain their entries together and
// never lose one.

#include "model/datacluster.h"

#include "core/err/Guard.h"
#include "core/err/ProcFrame.h"
#include "model/ColumnObject.h"
#include "model/DateColumnObject.h"
#include "model/Node.h"
#include "model/OutputObject.h"
#include "model/detail/Neighbours.h"

namespace corv {

using modeldetail::frequencyText;

namespace {

// Puts value under key, in place of the entry the key held.
template <class T>
void replaceEntry(rt::KeyedList<T>& list, T value, const QString& key)
{
    if (list.contains(key))
        list.remove(key);
    list.add(std::move(value), key);
}

} // namespace

void datacluster::SetupFrequency(double freq)
{
    CORV_PROC("DataCluster", "SetupFrequency");
    const QString key = frequencyText(freq);
    if (OutputColumnObjs.contains(key))
        return;
    OutputFrequency.add(freq);
    OutputColumnObjs.add(std::make_shared<ColumnList>(), key);
    OutputInput.add(std::make_shared<rt::Collection>(), key);
    OutputFunc.add(std::make_shared<rt::Collection>(), key);
    numrows.add(0);
}

std::shared_ptr<ColumnList> datacluster::OutputColumns()
{
    CORV_PROC("DataCluster", "OutputColumns[Get]");
    // With no output collections at all the caller gets a list the cluster does not keep.
    if (OutputColumnObjs.isEmpty())
        return std::make_shared<ColumnList>();
    const auto* cols = findByKey(OutputColumnObjs, frequencyKey(frequency), outputPos_);
    return cols ? *cols : nullptr;
}

void datacluster::setOutputColumns(std::shared_ptr<ColumnList> cols)
{
    CORV_PROC("DataCluster", "OutputColumns[Let]");
    replaceEntry(OutputColumnObjs, std::move(cols), frequencyText(frequency));
}

std::shared_ptr<DateColumnObject> datacluster::IndexColumn()
{
    CORV_PROC("DataCluster", "IndexColumn[Get]");
    if (IndexColumnObj.isEmpty())
        return nullptr;
    const auto* col = findByKey(IndexColumnObj, frequencyKey(frequency), indexPos_);
    if (!col)
        err::raise(5, "The data cluster has no date column at its frequency");
    return *col;
}

void datacluster::setIndexColumn(std::shared_ptr<DateColumnObject> col)
{
    CORV_PROC("DataCluster", "IndexColumn[Let]");
    replaceEntry(IndexColumnObj, std::move(col), frequencyText(frequency));
}

void datacluster::FrequencyChange(double newfrequency)
{
    CORV_PROC("DataCluster", "FrequencyChange");
    const auto outs = OutputColumns();
    if (!outs)
        err::raise(91, "The data cluster has no outputs at its frequency");
    const int32_t n = outs->count();
    for (int32_t j = 1; j <= n; ++j)
        zzz_AddOutputFreq(newfrequency, outs->item(j)->name);
    for (int32_t j = 1; j <= n; ++j)
        outs->remove(1);

    const QString newKey = frequencyText(newfrequency);
    if (IndexColumnObj.contains(newKey))
        err::raise(457, "The data cluster already has a date column at frequency " + newKey);
    auto dates = std::make_shared<DateColumnObject>();
    dates->name = "Date";
    dates->uniquename = OutputObject::kDateUniqueName;
    dates->frequency = newfrequency;
    IndexColumnObj.add(dates, newKey);
    const QString oldKey = frequencyText(frequency);
    if (oldKey != newKey && IndexColumnObj.contains(oldKey))
        IndexColumnObj.remove(oldKey);
    frequency = newfrequency;
}

void datacluster::FreeOutputMemory(int16_t GraphDataClusterFlag)
{
    CORV_PROC("DataCluster", "FreeOutputMemory");
    if (ChartPageClusterFlag != 0 && chartpagecluster) {
        const int32_t pages = chartpagecluster->CPClusters.count();
        if (pages > 0) {
            // Only the last registered page acts, for all pages, through the chart-page cluster.
            const auto last = chartpagecluster->pageAt(pages);
            if (!last || last->uniqueid != uniqueid)
                return;
            chartpagecluster->FreeOutputMemory(GraphDataClusterFlag);
        }
    }
    for (int32_t i = 1; i <= InputSourceOutObjs.count(); ++i) {
        const auto& ref = InputSourceOutObjs.item(i);
        if (!ref->SourceFlag || !ref->Source)
            continue;
        const Node& source = *ref->Source;
        bool empty;
        if (GraphDataClusterFlag != 0) {
            if (source.Object_Type == ObjType::kMergedInstrument)
                empty = source.SaveDataValues == 0;
            else
                empty = source.Object_Type != ObjType::kDataFile;
        } else {
            empty = source.Object_Type == ObjType::kIndicator;
        }
        if (!empty)
            continue;
        const auto dc = source.data();
        if (!dc)
            err::raise(91, "The source of an input has no data cluster");
        dc->setNumberRows(0);
    }
}

bool datacluster::servedByOwnSet(double freq) const
{
    return freq == 1 || ownOrFiner(freq) || modeldetail::convertOldFrequency(freq) == frequency;
}

std::shared_ptr<DateColumnObject> datacluster::IndexColumnFreq(double freq)
{
    CORV_PROC("DataCluster", "IndexColumnFreq");
    if (freq == 0 || frequency == 0)
        return nullptr;
    if (servedByOwnSet(freq))
        return IndexColumn();
    // A coarser frequency: its set is made on the first request.
    if (NumberOutputsFreq(freq) == 0)
        Make_Column_Compression(freq);
    return IndexColumnObj.item(frequencyText(freq));
}

std::shared_ptr<ColumnObject> datacluster::OutputColumnFreq(double freq, const rt::Variant& i)
{
    CORV_PROC("DataCluster", "OutputColumnFreq");
    if (freq == 0 || frequency == 0)
        return nullptr;
    std::shared_ptr<ColumnList> cols;
    if (servedByOwnSet(freq)) {
        cols = OutputColumns();
    } else {
        // A coarser frequency: its set is made on the first request.
        if (NumberOutputsFreq(freq) == 0)
            Make_Column_Compression(freq);
        if (const auto* c = OutputColumnObjs.find(frequencyText(freq)))
            cols = *c;
    }
    if (!cols)
        return nullptr;
    if (i.isString()) {
        const auto* c = cols->find(i.toString());
        return c ? *c : nullptr;
    }
    if (!i.isNumeric())
        return nullptr;
    const int32_t k = i.toLong();
    return k >= 1 && k <= cols->count() ? cols->item(k) : nullptr;
}

} // namespace corv
