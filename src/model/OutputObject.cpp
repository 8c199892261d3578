#include "model/OutputObject.h"

#include "core/AppContext.h"
#include "core/err/ProcFrame.h"
#include "core/helpers/Globals.h"
#include "core/helpers/PriceNames.h"
#include "core/rt/Convert.h"
#include "core/rt/VArray.h"
#include "core/ui/MessageBox.h"
#include "model/ColumnObject.h"
#include "model/DateColumnObject.h"
#include "core/rt/Missing.h"
#include "model/NameScrambler.h"
#include "model/Node.h"
#include "model/ObjAlias.h"
#include "model/datacluster.h"
#include "model/detail/Neighbours.h"
#include "model/detail/SavedForm.h"

#include <cstring>

namespace corv {

const QString OutputObject::kDateUniqueName = QStringLiteral("@#$Date@#$");

namespace {

// Key of saved forms older than 1.03, which carry no key element.
constexpr int32_t kLegacyKey = -1;

bool isComputingNode(int16_t type)
{
    return type == ObjType::kIndicator || type == ObjType::kPrediction || type == ObjType::kTradingStrategy ||
           type == ObjType::kAlert;
}

} // namespace

OutputObject::OutputObject() : uniqueid(ObjectModule::NewUniqueId()) {}

OutputObject::~OutputObject() { release(); }

void OutputObject::release() noexcept
{
    // A failure while the source releases itself must not stop the end of the reference.
    try {
        if (SourceFlag && Source) {
            Node& src = *Source;
            const int16_t T = src.Object_Type;
            int32_t D = src.Dependency_Count;
            int32_t G = src.Graph_Count;
            if (dependency_flag == -1) {
                --D;
                src.Dependency_Count = D;
            } else if (dependency_flag == 0) {
                --G;
                src.Graph_Count = G;
            }
            if (RefreshCountFlag_ == -1) {
                RefreshCountFlag_ = 0;
                --src.Refresh_Count;
            }
            const int32_t K = T == ObjType::kTradingStrategy ? src.DependencyCountWithCircular : 0;
            if (D <= K && G <= 0) {
                src.OBJ_FreeMemory(-1, 0, ObjectModule::NewFreeMemoryId());
                if ((T == ObjType::kDataFile || T == ObjType::kMergedInstrument || T == ObjType::kSyntheticInstrument) &&
                    src.instarrayindex > 0) {
                    if (const auto catalogue = AppContext::current().service<InstrumentCacheRelease>())
                        catalogue->InstFileObjRelease(src.instarrayindex, NullColumnfrequency, src.uniqueid);
                } else if (T == ObjType::kTradingStrategy) {
                    src.TerminateCircular();
                }
            }
        }
    } catch (const std::exception&) {
    }
    SourceFlag = false;
    ColFlag = false;
    col.reset();
    // Last: letting go of the source may end a whole chain of sources.
    std::shared_ptr<Node> source = std::move(Source);
    Source.reset();
    source.reset();
}

void OutputObject::countOnSource()
{
    if (!Source)
        return;
    if (dependency_flag == -1)
        ++Source->Dependency_Count;
    else if (dependency_flag == 0)
        ++Source->Graph_Count;
}

void OutputObject::Setup(const std::shared_ptr<Node>& src, const std::shared_ptr<ColumnObject>& c,
                         const std::shared_ptr<DateColumnObject>& index, int16_t GenNameFlag, int16_t DepFlag)
{
    CORV_PROC("OutputObject", "Setup");
    if (!c)
        err::raise(91);
    Source = src;
    SourceFlag = bool(src);
    col = c;
    ColFlag = true;
    IndexCol = index;
    NullColumnName = c->name;
    NullColumnfrequency = c->frequency;
    ColumnName = NullColumnName;
    GeneralNameFlag = GenNameFlag;
    dependency_flag = DepFlag;
    countOnSource();
}

void OutputObject::SetupDate(const std::shared_ptr<Node>& src, const std::shared_ptr<DateColumnObject>& index,
                             int16_t GenNameFlag, int16_t DepFlag)
{
    CORV_PROC("OutputObject", "Setup");
    if (!index)
        err::raise(91);
    Source = src;
    SourceFlag = bool(src);
    col.reset();
    ColFlag = false;
    IndexCol = index;
    NullColumnName = kDateUniqueName;
    NullColumnfrequency = index->frequency;
    ColumnName = index->name;
    GeneralNameFlag = GenNameFlag;
    dependency_flag = DepFlag;
    countOnSource();
}

QString OutputObject::name() const
{
    const auto orId = [this](const QString& text) { return text.isEmpty() ? rt::CStr(double(uniqueid)) : text; };
    if (GeneralNameFlag != 0)
        return orId(ColumnName);
    if (ColumnName != NullColumnName)
        return orId(ColumnName);
    const QString sourceName = SourceFlag && Source ? Source->name : QString();
    if (ColumnName.isEmpty())
        return rt::CStr(double(uniqueid));
    if (sourceName.isEmpty())
        return ColumnName;
    return sourceName + " " + ColumnName;
}

int16_t OutputObject::IsNull() const
{
    CORV_PROC("OutputObject", "IsNull");
    if (!ColFlag || !col || !SourceFlag || !Source)
        return -1;
    const auto dc = Source->data();
    if (!dc)
        err::raise(91);
    int32_t n = dc->NumberRows();
    n = std::min(n, col->NumberRows());
    const float* first = col->RowPointer(0);
    if (!first)
        return -1;
    n = std::min<int32_t>(n, int32_t(col->values().size()));
    for (int32_t r = 0; r < n; ++r) {
        if (!isMissing(first[r]))
            return 0;
    }
    return -1;
}

std::shared_ptr<Node> OutputObject::target(const rt::Variant& alias, bool& aliased) const
{
    aliased = false;
    if (!alias.isObject() || !Source)
        return Source;
    const auto map = alias.objectAs<ObjAlias>();
    if (!map)
        return Source;
    auto substitute = map->GetObjectAlias(Source);
    if (substitute && substitute != Source) {
        aliased = true;
        return substitute;
    }
    return Source;
}

int16_t OutputObject::Refresh(int32_t GraphID, int32_t ChartPageID, int32_t refreshid, int16_t CircularRefreshFlag,
                              const rt::Variant& alias, double FirstDateParam, double LastDateParam)
{
    CORV_PROC("OutputObject", "Refresh");
    int32_t& memoId = CircularRefreshFlag != 0 ? LastCircularRefreshId : LastNormalRefreshId;
    int16_t& memoResult = CircularRefreshFlag != 0 ? LastCircularRefreshResult : LastNormalRefreshResult;
    if (memoId == refreshid)
        return memoResult;
    memoId = refreshid;
    if (!SourceFlag || !Source)
        return 0;
    bool aliased = false;
    const auto node = target(alias, aliased);
    if (aliased) {
        memoResult = node->Refresh(GraphID, ChartPageID, refreshid, CircularRefreshFlag, alias, FirstDateParam,
                                   LastDateParam);
        return memoResult;
    }
    // The source is held for the call: a refresh may change what holds it.
    const auto source = Source;
    memoResult =
        source->Refresh(GraphID, ChartPageID, refreshid, CircularRefreshFlag, alias, FirstDateParam, LastDateParam);
    if (RefreshCountFlag_ == 0 && SourceFlag && Source == source) {
        RefreshCountFlag_ = -1;
        ++source->Refresh_Count;
    }
    return memoResult;
}

void OutputObject::RefreshCircular(double& startdate, double EndDate, int32_t sourceuniqueid, const rt::Variant& alias)
{
    CORV_PROC("OutputObject", "RefreshCircular");
    if (!SourceFlag || !Source)
        return;
    bool aliased = false;
    const auto node = target(alias, aliased);
    node->RefreshCircular(startdate, EndDate, sourceuniqueid, alias);
}

void OutputObject::OBJ_Unsetup_RefreshCircular(int32_t UnsetupRefreshCicularId)
{
    CORV_PROC("OutputObject", "OBJ_Unsetup_RefreshCircular");
    if (SourceFlag && Source) {
        const auto source = Source;
        source->OBJ_Unsetup_RefreshCircular(UnsetupRefreshCicularId);
    }
}

int32_t OutputObject::OBJ_FamilyTreeSearch(int32_t SearchMode, int32_t TargetUniqueId, int32_t FamilyTreeSearchId,
                                           const rt::Variant& alias)
{
    CORV_PROC("OutputObject", "OBJ_FamilyTreeSearch");
    if (!SourceFlag || !Source)
        return 0;
    if (SearchMode == 3 && Source->Object_Type == ObjType::kMergedInstrument && GeneralNameFlag != 0)
        return Source->uniqueid;
    bool aliased = false;
    const auto node = target(alias, aliased);
    return node->OBJ_FamilyTreeSearch(SearchMode, TargetUniqueId, FamilyTreeSearchId, alias);
}

void OutputObject::OBJ_RefreshNames(int32_t refreshnameid)
{
    CORV_PROC("OutputObject", "OBJ_RefreshNames");
    if (LastRefreshNamesId == refreshnameid)
        return;
    LastRefreshNamesId = refreshnameid;
    if (!SourceFlag || !Source)
        return;
    const auto source = Source;
    const QString c = ColFlag && col ? col->name : QString();
    const bool ChangeNameFlag = c == ColumnName || ColumnName == NullColumnName;
    if (source->Object_Type == ObjType::kTradingStrategy && ColumnName != source->name) {
        if (NullColumnName == source->name)
            source->name = ColumnName;
        else if (modeldetail::rootName(ColumnName) == modeldetail::rootName(source->name))
            ColumnName = source->name;
    }
    source->OBJ_RefreshNames(refreshnameid);
    if (ColFlag && col) {
        NullColumnName = col->name;
        if (ChangeNameFlag)
            ColumnName = NullColumnName;
    }
}

void OutputObject::OBJ_PropagateNameChange(const QString& NewName, const QString& oldname, int32_t sourceuniqueid,
                                           int32_t PropagateNameChangeId)
{
    CORV_PROC("OutputObject", "OBJ_PropagateNameChange");
    if (!SourceFlag || !Source)
        return;
    const auto source = Source;
    if (source->uniqueid == sourceuniqueid) {
        if (ColumnName == oldname) {
            ColumnName = NewName;
            if (source->Object_Type == ObjType::kTradingStrategy)
                source->OBJ_PropagateNameChange(NewName, oldname, sourceuniqueid, PropagateNameChangeId);
        }
        return;
    }
    source->OBJ_PropagateNameChange(NewName, oldname, sourceuniqueid, PropagateNameChangeId);
}

void OutputObject::OBJ_FileCollect(int32_t LocalFileCollectIDCount)
{
    CORV_PROC("OutputObject", "OBJ_FileCollect");
    if (LocalFileCollectIDCount <= LastFileCollectIDCount)
        return;
    LastFileCollectIDCount = LocalFileCollectIDCount;
    if (!SourceFlag || !Source)
        return;
    const auto source = Source;
    if (source->Object_Type == ObjType::kMergedInstrument)
        source->OBJ_FileCollect(LocalFileCollectIDCount, int16_t(~GeneralNameFlag));
    else
        source->OBJ_FileCollect(LocalFileCollectIDCount);
}

void OutputObject::OBJ_FreeMemory(int16_t fileflag, int16_t RecursiveFlag, int32_t FreeMemoryId)
{
    CORV_PROC("OutputObject", "OBJ_FreeMemory");
    if (!SourceFlag || !Source)
        return;
    const auto source = Source;
    // The count goes back first: the source's own release tests its Refresh_Count.
    if (RefreshCountFlag_ == -1) {
        RefreshCountFlag_ = 0;
        --source->Refresh_Count;
    }
    source->OBJ_FreeMemory(fileflag, RecursiveFlag, FreeMemoryId);
}

int16_t OutputObject::OBJ_TimeZoneChange(double UserTimeZoneDiff, int32_t UserTimeZoneIdCount)
{
    CORV_PROC("OutputObject", "OBJ_TimeZoneChange");
    if (!SourceFlag || !Source || !isComputingNode(Source->Object_Type))
        return 0;
    const auto source = Source;
    return source->OBJ_TimeZoneChange(UserTimeZoneDiff, UserTimeZoneIdCount);
}

// ---- Saved form -------------------------------------------------------------------------------

rt::Variant OutputObject::propertyarray()
{
    CORV_PROC("OutputObject", "propertyarray[Get]");
    rt::VArray a = rt::VArray::propertyArray(11);
    a.item(1) = rt::Variant::fromLong(ObjectModule::kMarker);
    a.item(2) = rt::Variant::fromInteger(kObjectType);
    a.item(3) = rt::Variant::fromDouble(kVersion);
    const int32_t key = QORTEX1::CryptoRnd();
    a.item(4) = rt::Variant::fromLong(key);
    if (SourceFlag && Source)
        ObjectModule::ObjectArchive(Source, a.item(5));
    a.item(6) = rt::Variant::fromInteger(GeneralNameFlag);
    a.item(7) = QORTEX1::Crypto(ColFlag && col ? col->uniquename : NullColumnName, key);
    a.item(8) = QORTEX1::Crypto(uniquename, key);
    a.item(9) = rt::Variant::fromInteger(dependency_flag);
    a.item(10) = QORTEX1::Crypto(ColumnName, key);
    a.item(11) = rt::Variant::fromDouble(ColFlag && col ? col->frequency : NullColumnfrequency);
    return rt::Variant::fromArray(std::move(a));
}

void OutputObject::setPropertyarray(const rt::Variant& saved)
{
    CORV_PROC("OutputObject", "propertyarray[Let]");
    if (!modeldetail::acceptSavedForm(saved, kObjectType, {1, 1.01, 1.02, 1.03, 1.04}, "output setup"))
        return;
    const rt::VArray& a = saved.array();
    const double version = ObjectModule::numericOr(a.get(3));
    const int32_t s = version >= 1.03 ? 1 : 0;
    // The last element the version carries: a shorter form is no saved reference.
    const int32_t last = version >= 1.02 ? 10 + s : version >= 1.01 ? 9 : 7;
    if (a.ubound() < last) {
        modeldetail::errorMessage("Error - Invalid array in output setup");
        ObjectModule::globals().MakeFile_Abort_Flag = true;
        return;
    }
    const int32_t key = s == 1 ? a.get(4).toInteger() : kLegacyKey;

    GeneralNameFlag = a.get(5 + s).toInteger();
    std::shared_ptr<Node> source;
    if (const rt::Variant& slot = a.item(4 + s); !slot.isEmpty())
        source = ObjectModule::UnArchiveAs<Node>(slot, GeneralNameFlag != -1);
    NullColumnName = QORTEX1::DeCrypto(a.item(6 + s), key);
    uniquename = QORTEX1::DeCrypto(a.item(7 + s), key);
    if (version >= 1.01) {
        int16_t flag = a.get(8 + s).toInteger();
        if (source && source->Object_Type == ObjType::kTradingStrategy &&
            QORTEX1::globals().TradeObjectPropertyLetFlag && flag == 0)
            flag = -1;
        ColumnName = QORTEX1::DeCrypto(a.item(9 + s), key);
        dependency_flag = flag;
    }
    if (source) {
        // The source and its count are taken together, so that the end of the reference gives
        // back exactly what it added. A version 1 form has no dependency flag: its reference
        // counts as the chart use that its flag 0 stands for.
        Source = std::move(source);
        SourceFlag = true;
        countOnSource();
    }
    if (version >= 1.02)
        NullColumnfrequency = modeldetail::convertOldFrequency(a.get(10 + s).toDouble());
    else
        NullColumnfrequency = 6;
    if (const double forced = modeldetail::newIndicatorFrequency(); forced != 0)
        NullColumnfrequency = forced;
    if (version <= 1.03) {
        if (QORTEX1::IsClose(NullColumnName))
            NullColumnName = "Close";
        else if (QORTEX1::IsOpen(NullColumnName))
            NullColumnName = "Open";
        else if (QORTEX1::IsHigh(NullColumnName))
            NullColumnName = "High";
        else if (QORTEX1::IsLow(NullColumnName))
            NullColumnName = "Low";
        else if (QORTEX1::IsVolume(NullColumnName))
            NullColumnName = "Volume";
        else if (QORTEX1::IsOpenInterest(NullColumnName))
            NullColumnName = "OpenInt";
    }
    if (!SourceFlag || !Source)
        return;

    const auto dc = Source->data();
    if (!dc)
        err::raise(91, "The source of an output reference has no data cluster");
    IndexCol = dc->IndexColumnFreq(NullColumnfrequency);
    if (NullColumnName == kDateUniqueName)
        return;
    col = dc->OutputColumnFreq(NullColumnfrequency, rt::Variant::fromString(NullColumnName));
    if (col && !col->name.isEmpty()) {
        ColFlag = true;
        return;
    }
    col.reset();
    ColFlag = false;
    // The saved column is gone: the first output whose name ends the saved name stands for it.
    // Its value column is taken at the reference's frequency, like its date column.
    for (int32_t i = 1; i <= dc->numberoutputs(); ++i) {
        const auto out = dc->OutputColumn(rt::Variant::fromLong(i));
        if (!out)
            continue;
        const QString& n = out->name;
        const qsizetype at = NullColumnName.indexOf(n);
        if (at >= 0 && at + n.size() == NullColumnName.size() && !n.isEmpty()) {
            auto c = dc->OutputColumnFreq(NullColumnfrequency, rt::Variant::fromLong(i));
            if (!c)
                continue;
            col = std::move(c);
            ColFlag = true;
            NullColumnName = col->name;
            ColumnName = col->name;
            return;
        }
    }
}

} // namespace corv
