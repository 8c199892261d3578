// Data cluster: unique names of inputs, input references and outputs; positions.

#include "model/datacluster.h"

#include "core/err/ProcFrame.h"
#include "core/rt/Convert.h"
#include "model/ColumnObject.h"
#include "model/Node.h"
#include "model/OutputObject.h"
#include "model/detail/Neighbours.h"
#include "model/detail/UniqueKey.h"

namespace corv {

using modeldetail::uniqueKey;

void datacluster::zzzz_AddUniqueInput(const std::shared_ptr<ColumnObject>& col, int16_t index)
{
    CORV_PROC("DataCluster", "zzzz_AddUniqueInput");
    if (index < 1)
        err::raise(9);
    const QString key = uniqueKey(InputColumnObjs, col->name);
    col->uniquename = key;
    if (InputColumnObjs.count() < index) {
        InputColumnObjs.add(col, key);
        InputUsedFlag.add(kTrue, key);
    } else {
        InputColumnObjs.add(col, key, rt::KeyedPos(int32_t(index)));
        InputUsedFlag.add(kTrue, key, rt::KeyedPos(int32_t(index)));
    }
}

void datacluster::zzzz_AddUniqueInputSource(const std::shared_ptr<OutputObject>& outobj, int16_t index)
{
    CORV_PROC("DataCluster", "zzzz_AddUniqueInputSource");
    if (index < 1)
        err::raise(9);
    const QString key = uniqueKey(InputSourceOutObjs, outobj->name());
    outobj->uniquename = key;
    if (InputSourceOutObjs.count() < index)
        InputSourceOutObjs.add(outobj, key);
    else
        InputSourceOutObjs.add(outobj, key, rt::KeyedPos(int32_t(index)));
}

void datacluster::zzzz_AddUniqueOutput(const std::shared_ptr<ColumnObject>& col, double freq, int16_t index,
                                       bool SkipUniqueNameChange)
{
    CORV_PROC("DataCluster", "zzzz_AddUniqueOutput");
    const auto outs = outputsOf(freq);
    const QString key = uniqueKey(*outs, col->name);
    if (!SkipUniqueNameChange)
        col->uniquename = key;
    if (index > NumberOutputsFreq(freq)) {
        outs->add(col, key);
    } else {
        if (index < 1)
            err::raise(9);
        outs->add(col, key, rt::KeyedPos(int32_t(index)));
    }
}

int16_t datacluster::GetUniqueObjectNumber(int16_t obj, const QString& name) const
{
    CORV_PROC("DataCluster", "GetUniqueObjectNumber");
    const QString root = modeldetail::rootName(name);
    int32_t t = 1;
    for (;;) {
        bool taken = false;
        for (int32_t i = 1; i <= InputSourceOutObjs.count() && !taken; ++i) {
            const auto& ref = InputSourceOutObjs.item(i);
            if (!ref->Source || ref->Source->Object_Type != obj)
                continue;
            if (modeldetail::rootName(ref->Source->name) != root)
                continue;
            taken = modeldetail::uniqueNumber(InputColumnObjs.item(i)->name) == t;
        }
        if (!taken)
            return rt::CInt(double(t));
        ++t;
    }
}

int16_t datacluster::GetOutObjPosition(const OutputObject& outobj, double freq)
{
    CORV_PROC("DataCluster", "GetOutObjPosition");
    std::shared_ptr<ColumnList> cols;
    if (freq == 1 || freq == 0 || modeldetail::frequencyAtLeastAsFine(freq, frequency)) {
        cols = OutputColumns();
    } else {
        const auto* c = OutputColumnObjs.find(modeldetail::frequencyText(freq));
        if (c)
            cols = *c;
    }
    if (!cols)
        return 0;
    const QString& wanted = outobj.NullColumnName;
    const int32_t id = outobj.col ? outobj.col->uniqueid : 0;
    for (int32_t j = 1; j <= cols->count(); ++j) {
        const auto& c = cols->item(j);
        if (c->name == wanted || c->uniquename == wanted || c->uniqueid == id)
            return int16_t(j);
    }
    return 0;
}

int16_t datacluster::GetInputPosition(const QString& uniquename) const
{
    return int16_t(scanInputs(uniquename, false));
}

} // namespace corv
