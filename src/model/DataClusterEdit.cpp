// Data cluster: adding, replacing, renaming and removing inputs; adding, inserting and renaming
// outputs. On a page of a chart-page cluster the edits are repeated there with the very same
// column and reference objects.

#include "model/datacluster.h"

#include "core/err/ProcFrame.h"
#include "model/ColumnObject.h"
#include "model/OutputObject.h"
#include "model/detail/Neighbours.h"

namespace corv {

void datacluster::removeInputAt(int32_t i)
{
    InputColumnObjs.remove(i);
    InputUsedFlag.remove(i);
    InputSourceOutObjs.remove(i);
}

QString datacluster::AddInput(const std::shared_ptr<OutputObject>& outobj, const QString& colname,
                              int16_t UniqueNameFlag, int16_t position)
{
    CORV_PROC("DataCluster", "AddInput");
    auto col = std::make_shared<ColumnObject>();
    col->name = colname.isEmpty() ? outobj->name() : colname;
    col->frequency = frequency;
    const int16_t p = position == 0 ? int16_t(NumberInputs() + 1) : position;
    zzzz_AddUniqueInput(col, p);
    if (UniqueNameFlag != 0)
        col->name = col->uniquename;
    const QString result = col->uniquename;
    zzzz_AddUniqueInputSource(outobj, position == 0 ? int16_t(InputSourceOutObjs.count() + 1) : position);
    NeedsRefreshing = kTrue;
    if (ChartPageClusterFlag != 0 && chartpagecluster)
        chartpagecluster->ChartPageCluster_AddInput(
            uniqueid, outobj, col, position == 0 ? int16_t(InputSourceOutObjs.count()) : position);
    return result;
}

void datacluster::ChangeInput(const std::shared_ptr<OutputObject>& outobj, int16_t num, const QString& colname,
                              int16_t UniqueNameFlag)
{
    CORV_PROC("DataCluster", "ChangeInput");
    if (num < 1 || num > NumberInputs())
        err::raise(9);
    auto col = std::make_shared<ColumnObject>();
    col->name = colname.isEmpty() ? outobj->name() : colname;
    col->frequency = frequency;
    zzzz_AddUniqueInput(col, num);
    if (UniqueNameFlag != 0)
        col->name = col->uniquename;
    zzzz_AddUniqueInputSource(outobj, num);
    if (ChartPageClusterFlag != 0 && chartpagecluster) {
        chartpagecluster->ChartPageCluster_AddInput(uniqueid, outobj, col, num);
        chartpagecluster->ChartPageCluster_RemoveInput(InputColumnObjs.item(num + 1)->uniqueid, uniqueid);
    }
    removeInputAt(num + 1);
    NeedsRefreshing = kTrue;
}

void datacluster::RemoveInput(const rt::Variant& uniquename)
{
    CORV_PROC("DataCluster", "RemoveInput");
    if (uniquename.isString()) {
        const int32_t i = scanInputs(uniquename.toString(), false);
        if (i != 0) {
            if (ChartPageClusterFlag != 0 && chartpagecluster)
                chartpagecluster->ChartPageCluster_RemoveInput(InputColumnObjs.item(i)->uniqueid, uniqueid);
            InputColumnObjs.remove(uniquename.toString());
            InputUsedFlag.remove(uniquename.toString());
            InputSourceOutObjs.remove(i);
        }
    } else {
        const int32_t i = uniquename.toLong();
        if (ChartPageClusterFlag != 0 && chartpagecluster)
            chartpagecluster->ChartPageCluster_RemoveInput(InputColumnObjs.item(i)->uniqueid, uniqueid);
        removeInputAt(i);
    }
    NeedsRefreshing = kTrue;
}

void datacluster::RemoveAllInputs()
{
    CORV_PROC("DataCluster", "RemoveAllInputs");
    for (int32_t i = NumberInputs(); i >= 1; --i)
        removeInputAt(i);
    NeedsRefreshing = kTrue;
    if (ChartPageClusterFlag != 0 && chartpagecluster)
        chartpagecluster->ChartPageCluster_RemoveAllInputs(uniqueid);
}

void datacluster::zzz_RenameInput(int16_t index, const QString& name, int16_t UniqueNameFlag)
{
    CORV_PROC("DataCluster", "zzz_RenameInput");
    const auto col = InputColumnObjs.item(index);
    if (UniqueNameFlag != 0)
        col->name = name.left(name.size() - modeldetail::extraText(name).size());
    else
        col->name = name;
    InputColumnObjs.remove(index);
    InputUsedFlag.remove(index);
    zzzz_AddUniqueInput(col, index);
    if (UniqueNameFlag != 0)
        col->name = col->uniquename;
    const auto ref = InputSourceOutObjs.item(index);
    InputSourceOutObjs.remove(index);
    zzzz_AddUniqueInputSource(ref, index);
    NeedsRefreshing = kTrue;
}

void datacluster::AddOutput(const QString& colname)
{
    CORV_PROC("DataCluster", "AddOutput");
    zzz_AddOutputFreq(frequency, colname);
}

void datacluster::InsertOutput(const QString& colname, int16_t num)
{
    CORV_PROC("DataCluster", "InsertOutput");
    if (num < 1)
        err::raise(9);
    auto col = std::make_shared<ColumnObject>();
    col->name = colname;
    col->frequency = frequency;
    col->SaveDataValues = SaveDataValues;
    zzzz_AddUniqueOutput(col, frequency, num, false);
    NeedsRefreshing = kTrue;
    if (ChartPageClusterFlag != 0 && chartpagecluster)
        chartpagecluster->ChartPageCluster_AddOutput(col, frequency);
}

void datacluster::ChangeOutput(int16_t num, const QString& name)
{
    CORV_PROC("DataCluster", "ChangeOutput");
    const auto outs = OutputColumns();
    if (!outs)
        err::raise(91);
    const auto col = outs->item(num);
    if (name != col->name) {
        col->name = name;
        outs->remove(num);
        zzzz_AddUniqueOutput(col, frequency, num, false);
        NeedsRefreshing = kTrue;
    }
    if (ChartPageClusterFlag != 0 && chartpagecluster)
        chartpagecluster->ChartPageCluster_ChangeOutput(uniqueid, col);
}

} // namespace corv
