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

namespace {

// Everything a restore reads, held apart from the cluster until the commit.
struct SavedCluster {
    SavedCluster(const rt::Variant& saved, const datacluster& dc)
        : a(saved.array()), version(a.get(3).toDouble()), modern(version >= 1.1),
          newOriginal(dc.OriginalTemplatefrequency), newCPCluster(dc.CPCluster), newPageCluster(dc.chartpagecluster)
    {
        const auto k = modeldetail::savedKey(saved, 1.3);
        key = k.key;
        s = k.shift;
    }

    const rt::VArray& a;
    const double version;
    const bool modern; // version 1.1 and later
    int32_t key = 0;
    int16_t s = 0;
    int16_t p = 0; // the element being read

    int16_t newORMode = 0;
    double newFrequency = 6.0;
    double newOriginal;
    int16_t newCPCluster;
    int16_t newPageFlag = 0;
    std::shared_ptr<datacluster> newPageCluster;

    std::shared_ptr<DateColumnObject> oldDates;
    std::shared_ptr<ColumnList> oldOutputs;
    bool newDateColumn = true;
    std::shared_ptr<DateColumnObject> restoredDates = std::make_shared<DateColumnObject>();
    bool datesRead = false;

    ColumnList newInputs;
    rt::KeyedList<int16_t> newUsed;

    // Outputs: the existing column objects are restored in place, position by position.
    struct Output {
        QString name;
        std::shared_ptr<ColumnObject> restored;
        std::shared_ptr<ColumnObject> target; // existing object, or null
        bool read = false;
    };
    std::vector<Output> newOutputs;

    rt::KeyedList<std::shared_ptr<OutputObject>> newRefs;
    bool stoppedEarly = false;
};

// The alignment mode, the frequency (or the override of a template open) and, from version 1.4,
// the chart-page flags and the chart-page cluster.
void readSettings(SavedCluster& r)
{
    auto& om = ObjectModule::globals();
    const rt::VArray& a = r.a;
    r.newORMode = a.get(4 + r.s).toInteger();
    if (!r.modern) {
        r.p = 5;
        return;
    }
    r.newFrequency = modeldetail::convertOldFrequency(a.get(5 + r.s).toDouble());
    r.newOriginal = 0;
    if (modeldetail::newIndicatorFrequency() != 0) {
        if (om.MakeFile_ForceNull_Flag)
            r.newOriginal = r.newFrequency;
        r.newFrequency = modeldetail::newIndicatorFrequency();
    }
    r.p = int16_t(6 + r.s);
    if (r.version != 1.4)
        return;
    r.newCPCluster = a.get(r.p).toBool() ? datacluster::kTrue : 0;
    advance(r.p);
    r.newPageFlag = a.get(r.p).toBool() ? datacluster::kTrue : 0;
    advance(r.p);
    if (r.newPageFlag != 0) {
        r.newPageCluster = ObjectModule::UnArchiveAs<datacluster>(a.item(r.p), false);
        if (!r.newPageCluster)
            err::raise(13);
        advance(r.p);
    }
}

// The date column: a new one unless the cluster has outputs at its (new) frequency, in which case
// the existing object is restored in place. A page of a chart-page cluster reads none.
void readDateColumn(SavedCluster& r, datacluster& dc)
{
    const QString freqKey = modeldetail::frequencyText(r.newFrequency);
    if (const auto* o = dc.OutputColumnObjs.find(freqKey))
        r.oldOutputs = *o;
    const bool hasOutputs = r.oldOutputs && r.oldOutputs->count() > 0;
    if (const auto* d = dc.IndexColumnObj.find(freqKey))
        r.oldDates = *d;
    r.newDateColumn = !hasOutputs || !r.oldDates;
    if (!r.newDateColumn)
        restoreInPlace(*r.restoredDates, *r.oldDates);
    if (r.newPageFlag == 0) {
        const bool abortBefore = ObjectModule::globals().MakeFile_Abort_Flag;
        r.restoredDates->setPropertyarray(r.a.item(r.p));
        r.datesRead = !abortBefore;
    }
    advance(r.p);
}

// The input columns with their unique names and, from version 1.2, their used flags.
void readInputs(SavedCluster& r)
{
    const int16_t n = r.a.get(r.p).toInteger();
    for (int16_t i = 1; i <= n; ++i) {
        const QString name = QORTEX1::DeCrypto(r.a.item(advance(r.p)), r.key);
        auto col = std::make_shared<ColumnObject>();
        col->setPropertyarray(r.a.item(advance(r.p)));
        r.newInputs.add(col, name);
        if (r.version < 1.2)
            r.newUsed.add(datacluster::kTrue, name);
        else
            r.newUsed.add(r.a.get(advance(r.p)).toInteger(), name);
    }
}

// The output columns, whose unique names must differ as the collection demands.
void readOutputs(SavedCluster& r)
{
    const int16_t m = r.a.get(advance(r.p)).toInteger();
    for (int16_t j = 1; j <= m; ++j) {
        SavedCluster::Output o;
        o.name = QORTEX1::DeCrypto(r.a.item(advance(r.p)), r.key);
        o.restored = std::make_shared<ColumnObject>();
        if (r.oldOutputs && j <= r.oldOutputs->count()) {
            o.target = r.oldOutputs->item(j);
            restoreInPlace(*o.restored, *o.target);
        }
        const bool abortBefore = ObjectModule::globals().MakeFile_Abort_Flag;
        o.restored->setPropertyarray(r.a.item(advance(r.p)));
        o.read = !abortBefore;
        r.newOutputs.push_back(std::move(o));
    }
    ColumnList check;
    for (const auto& o : r.newOutputs)
        check.add(o.restored, o.name);
}

// The input references, each under a unique name; a failed nested restore stops the reading.
void readInputReferences(SavedCluster& r)
{
    const auto& om = ObjectModule::globals();
    const int16_t k = r.a.get(advance(r.p)).toInteger();
    for (int16_t j = 1; j <= k; ++j) {
        if (modeldetail::globalCantRestore() || om.MakeFile_Abort_Flag) {
            r.stoppedEarly = true;
            return;
        }
        const QString name = QORTEX1::DeCrypto(r.a.item(advance(r.p)), r.key);
        const rt::Variant& element = r.a.item(advance(r.p));
        std::shared_ptr<OutputObject> ref;
        if (element.isEmpty()) {
            ref = std::make_shared<OutputObject>();
        } else {
            ref = ObjectModule::UnArchiveAs<OutputObject>(element, false);
            if (!ref)
                err::raise(13);
        }
        const QString used = modeldetail::uniqueKey(r.newRefs, name);
        if (used != name)
            ref->uniquename = used;
        r.newRefs.add(ref, used);
    }
}

// The commit: what was read replaces the cluster's settings, columns and references.
void commit(SavedCluster& r, datacluster& dc)
{
    dc.ORModeFlag = r.newORMode;
    dc.frequency = r.newFrequency;
    if (r.modern) {
        dc.OriginalTemplatefrequency = r.newOriginal;
        dc.SetupFrequency(dc.frequency);
        dc.CPCluster = r.newCPCluster;
        dc.ChartPageClusterFlag = r.newPageFlag;
        if (r.newPageFlag != 0)
            dc.chartpagecluster = r.newPageCluster;
    }
    if (r.newDateColumn)
        dc.setIndexColumn(r.restoredDates);
    else if (r.datesRead)
        restoreInPlace(*r.oldDates, *r.restoredDates);
    dc.InputColumnObjs = std::move(r.newInputs);
    dc.InputUsedFlag = std::move(r.newUsed);
    auto outputs = std::make_shared<ColumnList>();
    for (auto& o : r.newOutputs) {
        if (o.target) {
            if (o.read)
                restoreInPlace(*o.target, *o.restored);
            outputs->add(o.target, o.name);
        } else {
            outputs->add(o.restored, o.name);
        }
    }
    dc.setOutputColumns(outputs);
    dc.InputSourceOutObjs = std::move(r.newRefs);
}

// A page cluster registers itself, its inputs and its outputs with its chart-page cluster and
// takes the chart-page cluster's date column.
void joinChartPageCluster(datacluster& dc)
{
    const auto& cp = dc.chartpagecluster;
    if (dc.ChartPageClusterFlag == 0 || !cp)
        return;
    cp->ChartPageCluster_AddCluster(dc.shared_from_this());
    dc.setIndexColumn(cp->IndexColumn());
    for (int32_t i = 1; i <= dc.NumberInputs(); ++i)
        cp->ChartPageCluster_AddInput(dc.uniqueid, dc.InputSourceOutObjs.item(i), dc.InputColumnObjs.item(i),
                                      int16_t(i));
    const auto outs = dc.OutputColumns();
    for (int32_t j = 1; outs && j <= outs->count(); ++j)
        cp->ChartPageCluster_AddOutput(outs->item(j), dc.frequency);
}

} // namespace

void datacluster::setPropertyarray(const rt::Variant& saved)
{
    CORV_PROC("DataCluster", "propertyarray");
    if (!modeldetail::acceptSavedForm(saved, kObjectType, {1, 1.1, 1.2, 1.3, 1.4}, QStringLiteral("data setup")))
        return;
    SavedCluster r(saved, *this);
    readSettings(r);
    readDateColumn(r, *this);
    readInputs(r);
    readOutputs(r);
    readInputReferences(r);
    commit(r, *this);
    if (r.stoppedEarly)
        return;
    joinChartPageCluster(*this);
    NeedsRefreshing = kTrue;
}

} // namespace corv
