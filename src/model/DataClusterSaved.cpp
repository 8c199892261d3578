// Data cluster: saved form (class code 130, version 1.4; reads 1, 1.1, 1.2, 1.3 and 1.4).
//
// A restore reads everything into new objects first and changes the cluster only at the end,
// so that a damaged element (an error for the program-wide handler) leaves the cluster as it
// was. A nested restore that sets the load abort flag stops the restore at the next input
// reference, keeping what was read up to there.

#include "model/datacluster.h"

#include "core/err/ProcFrame.h"
#include "core/rt/VArray.h"
#include "model/ColumnObject.h"
#include "model/DateColumnObject.h"
#include "model/NameScrambler.h"
#include "model/Node.h"
#include "model/OutputObject.h"
#include "model/detail/Neighbours.h"
#include "model/detail/SavedForm.h"
#include "model/detail/UniqueKey.h"

namespace corv {

namespace {

constexpr double kVersion = 1.4;

// 16-bit element position: counting beyond 32,767 is an overflow.
int16_t advance(int16_t& p)
{
    if (p == INT16_MAX)
        err::raise(6);
    return ++p;
}

// Copies a restored column into an existing column object, which keeps its identity.
template <class Col>
void restoreInPlace(Col& target, const Col& restored)
{
    const int32_t id = target.uniqueid;
    target = restored;
    target.uniqueid = id;
}

} // namespace

rt::Variant datacluster::propertyarray()
{
    CORV_PROC("DataCluster", "propertyarray");
    const int32_t N = InputColumnObjs.count();
    const auto outs = OutputColumns();
    const int32_t M = outs ? outs->count() : 0;
    const int32_t K = InputSourceOutObjs.count();
    const int64_t upper = 3LL * N + 2LL * M + 2LL * K + 13;
    if (upper > INT16_MAX)
        err::raise(6);
    rt::VArray a = rt::VArray::propertyArray(int32_t(upper));

    a.item(1) = rt::Variant::fromLong(ObjectModule::kMarker);
    a.item(2) = rt::Variant::fromInteger(kObjectType);
    a.item(3) = rt::Variant::fromDouble(kVersion);
    a.item(4) = rt::Variant::fromLong(QORTEX1::CryptoRnd());
    const int32_t key = a.item(4).toLong();
    a.item(5) = rt::Variant::fromInteger(ORModeFlag);
    a.item(6) = rt::Variant::fromDouble(frequency);
    a.item(7) = rt::Variant::fromInteger(CPCluster);
    a.item(8) = rt::Variant::fromInteger(ChartPageClusterFlag);
    int16_t p = 8;
    if (ChartPageClusterFlag != 0) {
        ObjectModule::ObjectArchive(chartpagecluster, a.item(advance(p)));
        advance(p); // the date-column element stays empty
    } else {
        const auto dates = IndexColumn();
        a.item(advance(p)) = dates ? dates->propertyarray() : rt::Variant();
    }

    if (CPCluster != 0) {
        for (int k = 0; k < 3; ++k)
            a.item(advance(p)) = rt::Variant::fromInteger(0);
        return rt::Variant::fromArray(std::move(a));
    }

    if (mergeobjectflag != 0) {
        a.item(advance(p)) = rt::Variant::fromInteger(0);
    } else {
        a.item(advance(p)) = rt::Variant::fromLong(N);
        for (int32_t i = 1; i <= N; ++i) {
            const auto& col = InputColumnObjs.item(i);
            a.item(advance(p)) = QORTEX1::Crypto(col->uniquename, key);
            a.item(advance(p)) = col->propertyarray();
            a.item(advance(p)) = rt::Variant::fromInteger(InputUsedFlag.item(i));
        }
    }

    a.item(advance(p)) = rt::Variant::fromLong(M);
    for (int32_t j = 1; j <= M; ++j) {
        const auto& col = outs->item(j);
        a.item(advance(p)) = QORTEX1::Crypto(col->uniquename, key);
        a.item(advance(p)) = col->propertyarray();
    }

    if (mergeobjectflag != 0) {
        a.item(advance(p)) = rt::Variant::fromInteger(0);
    } else {
        a.item(advance(p)) = rt::Variant::fromLong(K);
        for (int32_t j = 1; j <= K; ++j) {
            const auto& ref = InputSourceOutObjs.item(j);
            if (ref->uniquename.isEmpty()) {
                modeldetail::errorMessage("DataCluster PropertyArray Get - Empty (\") InputSource Unique Name (Name='" +
                               ref->name() + "'  SourceName='" + (ref->Source ? ref->Source->name : QString()) +
                               "')");
            }
            a.item(advance(p)) = QORTEX1::Crypto(ref->uniquename, key);
            ObjectModule::ObjectArchive(ref, a.item(advance(p)));
        }
    }
    return rt::Variant::fromArray(std::move(a));
}

void datacluster::setPropertyarray(const rt::Variant& saved)
{
    CORV_PROC("DataCluster", "propertyarray");
    if (!modeldetail::acceptSavedForm(saved, kObjectType, {1, 1.1, 1.2, 1.3, 1.4}, QStringLiteral("data setup")))
        return;
    auto& om = ObjectModule::globals();
    const rt::VArray& a = saved.array();
    const double version = a.get(3).toDouble();

    const auto [key, s] = modeldetail::savedKey(saved, 1.3);

    // ---- Read into new objects --------------------------------------------------------------
    const int16_t newORMode = a.get(4 + s).toInteger();
    double newFrequency = 6.0;
    double newOriginal = OriginalTemplatefrequency;
    int16_t newCPCluster = CPCluster;
    int16_t newPageFlag = 0;
    std::shared_ptr<datacluster> newPageCluster = chartpagecluster;
    int16_t p;
    const bool modern = version >= 1.1;
    if (modern) {
        newFrequency = modeldetail::convertOldFrequency(a.get(5 + s).toDouble());
        newOriginal = 0;
        if (modeldetail::newIndicatorFrequency() != 0) {
            if (om.MakeFile_ForceNull_Flag)
                newOriginal = newFrequency;
            newFrequency = modeldetail::newIndicatorFrequency();
        }
        p = int16_t(6 + s);
        if (version == 1.4) {
            newCPCluster = a.get(p).toBool() ? kTrue : 0;
            advance(p);
            newPageFlag = a.get(p).toBool() ? kTrue : 0;
            advance(p);
            if (newPageFlag != 0) {
                newPageCluster = ObjectModule::UnArchiveAs<datacluster>(a.item(p), false);
                if (!newPageCluster)
                    err::raise(13);
                advance(p);
            }
        }
    } else {
        p = 5;
    }

    // The date column: a new one unless the cluster has outputs at its (new) frequency, in
    // which case the existing object is restored in place.
    const QString freqKey = modeldetail::frequencyText(newFrequency);
    std::shared_ptr<ColumnList> oldOutputs;
    if (const auto* o = OutputColumnObjs.find(freqKey))
        oldOutputs = *o;
    const bool hasOutputs = oldOutputs && oldOutputs->count() > 0;
    std::shared_ptr<DateColumnObject> oldDates;
    if (const auto* d = IndexColumnObj.find(freqKey))
        oldDates = *d;
    const bool newDateColumn = !hasOutputs || !oldDates;
    auto restoredDates = std::make_shared<DateColumnObject>();
    if (!newDateColumn)
        restoreInPlace(*restoredDates, *oldDates);
    bool datesRead = false;
    if (newPageFlag == 0) {
        const bool abortBefore = om.MakeFile_Abort_Flag;
        restoredDates->setPropertyarray(a.item(p));
        datesRead = !abortBefore;
    }
    advance(p);

    // Inputs.
    ColumnList newInputs;
    rt::KeyedList<int16_t> newUsed;
    const int16_t n = a.get(p).toInteger();
    for (int16_t i = 1; i <= n; ++i) {
        const QString name = QORTEX1::DeCrypto(a.item(advance(p)), key);
        auto col = std::make_shared<ColumnObject>();
        col->setPropertyarray(a.item(advance(p)));
        newInputs.add(col, name);
        if (version < 1.2)
            newUsed.add(kTrue, name);
        else
            newUsed.add(a.get(advance(p)).toInteger(), name);
    }

    // Outputs: the existing column objects are restored in place, position by position.
    struct Restored {
        QString name;
        std::shared_ptr<ColumnObject> restored;
        std::shared_ptr<ColumnObject> target; // existing object, or null
        bool read = false;
    };
    std::vector<Restored> newOutputs;
    const int16_t m = a.get(advance(p)).toInteger();
    for (int16_t j = 1; j <= m; ++j) {
        Restored r;
        r.name = QORTEX1::DeCrypto(a.item(advance(p)), key);
        r.restored = std::make_shared<ColumnObject>();
        if (oldOutputs && j <= oldOutputs->count()) {
            r.target = oldOutputs->item(j);
            restoreInPlace(*r.restored, *r.target);
        }
        const bool abortBefore = om.MakeFile_Abort_Flag;
        r.restored->setPropertyarray(a.item(advance(p)));
        r.read = !abortBefore;
        newOutputs.push_back(std::move(r));
    }
    {
        // Keys must be unique among the outputs, as the collection demands.
        ColumnList check;
        for (const auto& r : newOutputs)
            check.add(r.restored, r.name);
    }

    // Input references.
    rt::KeyedList<std::shared_ptr<OutputObject>> newRefs;
    bool stoppedEarly = false;
    const int16_t k = a.get(advance(p)).toInteger();
    for (int16_t j = 1; j <= k; ++j) {
        if (modeldetail::globalCantRestore() || om.MakeFile_Abort_Flag) {
            stoppedEarly = true;
            break;
        }
        const QString name = QORTEX1::DeCrypto(a.item(advance(p)), key);
        const rt::Variant& element = a.item(advance(p));
        std::shared_ptr<OutputObject> ref;
        if (element.isEmpty()) {
            ref = std::make_shared<OutputObject>();
        } else {
            ref = ObjectModule::UnArchiveAs<OutputObject>(element, false);
            if (!ref)
                err::raise(13);
        }
        const QString used = modeldetail::uniqueKey(newRefs, name);
        if (used != name)
            ref->uniquename = used;
        newRefs.add(ref, used);
    }

    // ---- Commit ---------------------------------------------------------------------------
    ORModeFlag = newORMode;
    frequency = newFrequency;
    if (modern) {
        OriginalTemplatefrequency = newOriginal;
        SetupFrequency(frequency);
        CPCluster = newCPCluster;
        ChartPageClusterFlag = newPageFlag;
        if (newPageFlag != 0)
            chartpagecluster = newPageCluster;
    }
    if (newDateColumn)
        setIndexColumn(restoredDates);
    else if (datesRead)
        restoreInPlace(*oldDates, *restoredDates);
    InputColumnObjs = std::move(newInputs);
    InputUsedFlag = std::move(newUsed);
    auto outputs = std::make_shared<ColumnList>();
    for (auto& r : newOutputs) {
        if (r.target) {
            if (r.read)
                restoreInPlace(*r.target, *r.restored);
            outputs->add(r.target, r.name);
        } else {
            outputs->add(r.restored, r.name);
        }
    }
    setOutputColumns(outputs);
    InputSourceOutObjs = std::move(newRefs);
    if (stoppedEarly)
        return;

    if (ChartPageClusterFlag != 0 && chartpagecluster) {
        chartpagecluster->ChartPageCluster_AddCluster(shared_from_this());
        setIndexColumn(chartpagecluster->IndexColumn());
        for (int32_t i = 1; i <= NumberInputs(); ++i)
            chartpagecluster->ChartPageCluster_AddInput(uniqueid, InputSourceOutObjs.item(i),
                                                        InputColumnObjs.item(i), int16_t(i));
        const auto outs = OutputColumns();
        for (int32_t j = 1; outs && j <= outs->count(); ++j)
            chartpagecluster->ChartPageCluster_AddOutput(outs->item(j), frequency);
    }
    NeedsRefreshing = kTrue;
}

} // namespace corv
