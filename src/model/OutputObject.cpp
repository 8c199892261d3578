// LEAST FORM of the output reference (see OutputObject.h).

#include "model/OutputObject.h"

#include "core/rt/VArray.h"
#include "core/ui/MessageBox.h"
#include "model/ColumnObject.h"
#include "model/DateColumnObject.h"
#include "model/Node.h"
#include "model/ObjAlias.h"
#include "model/datacluster.h"
#include "model/detail/Neighbours.h"

#include <algorithm>

namespace corv {

namespace {
constexpr int32_t kMarker = -123456789;
constexpr int16_t kMergedInstrument = 230;
} // namespace

std::shared_ptr<Node> ObjAlias::GetObjectAlias(const std::shared_ptr<Node>& obj) const
{
    if (obj && copy && OldObjUniqueId != 0 && obj->uniqueid == OldObjUniqueId)
        return copy;
    return obj;
}

OutputObject::~OutputObject()
{
    if (Source) {
        if (dependencyFlag_)
            --Source->Dependency_Count;
        else
            --Source->Graph_Count;
    }
}

void OutputObject::Setup(const std::shared_ptr<Node>& source, const std::shared_ptr<ColumnObject>& column,
                         const std::shared_ptr<DateColumnObject>& dates, bool dependencyFlag)
{
    Source = source;
    col = column;
    IndexCol = dates;
    NullColumnName = column ? column->name : QString();
    dependencyFlag_ = dependencyFlag;
    if (Source) {
        if (dependencyFlag)
            ++Source->Dependency_Count;
        else
            ++Source->Graph_Count;
    }
}

QString OutputObject::name() const
{
    const QString column = col ? col->name : NullColumnName;
    if (Source && !Source->name.isEmpty() && Source->name != column)
        return Source->name + ": " + column;
    return column;
}

int16_t OutputObject::IsNull() const
{
    if (!col)
        return -1;
    const auto v = col->values();
    return std::all_of(v.begin(), v.end(), [](float x) { return isMissing(x); }) ? -1 : 0;
}

std::shared_ptr<Node> OutputObject::sourceFor(const rt::Variant& alias) const
{
    if (const auto map = ObjAlias::of(alias))
        return map->GetObjectAlias(Source);
    return Source;
}

int16_t OutputObject::Refresh(int32_t GraphID, int32_t ChartPageID, int32_t refreshid, int16_t CircularRefreshFlag,
                              const rt::Variant& alias, double FirstDateParam, double LastDateParam)
{
    int32_t& memoId = CircularRefreshFlag != 0 ? lastCircularRefreshId_ : lastRefreshId_;
    int16_t& memoResult = CircularRefreshFlag != 0 ? lastCircularRefreshResult_ : lastRefreshResult_;
    if (memoId == refreshid)
        return memoResult;
    memoId = refreshid;
    // Without an alias the source itself is asked (no reference counting on this path).
    Node* src = Source.get();
    std::shared_ptr<Node> copy;
    if (!alias.isEmpty()) {
        copy = sourceFor(alias);
        src = copy.get();
    }
    memoResult = src ? src->Refresh(GraphID, ChartPageID, refreshid, CircularRefreshFlag, alias, FirstDateParam,
                                    LastDateParam)
                     : int16_t(0);
    return memoResult;
}

void OutputObject::OBJ_PropagateNameChange(const QString& NewName, const QString& oldname, int32_t sourceuniqueid,
                                           int32_t PropagateNameChangeId)
{
    if (!Source)
        return;
    if (Source->uniqueid == sourceuniqueid) {
        if (NullColumnName == oldname)
            NullColumnName = NewName;
        return;
    }
    Source->OBJ_PropagateNameChange(NewName, oldname, sourceuniqueid, PropagateNameChangeId);
}

int32_t OutputObject::OBJ_FamilyTreeSearch(int32_t SearchMode, int32_t TargetUniqueId, int32_t FamilyTreeSearchId,
                                           const rt::Variant& alias)
{
    if (!Source)
        return 0;
    if (SearchMode == 3 && Source->Object_Type == kMergedInstrument && GeneralNameFlag)
        return Source->uniqueid;
    return sourceFor(alias)->OBJ_FamilyTreeSearch(SearchMode, TargetUniqueId, FamilyTreeSearchId, alias);
}

void OutputObject::OBJ_RefreshNames(int32_t refreshnameid)
{
    if (lastRefreshNameId_ == refreshnameid || !Source)
        return;
    lastRefreshNameId_ = refreshnameid;
    Source->OBJ_RefreshNames(refreshnameid);
    if (col)
        NullColumnName = col->name;
}

void OutputObject::OBJ_FreeMemory(int16_t fileflag, int16_t RecursiveFlag, int32_t FreeMemoryId)
{
    if (Source)
        Source->OBJ_FreeMemory(fileflag, RecursiveFlag, FreeMemoryId);
}

void OutputObject::OBJ_FileCollect(int32_t LocalFileCollectIDCount)
{
    if (LocalFileCollectIDCount <= lastFileCollect_)
        return;
    lastFileCollect_ = LocalFileCollectIDCount;
    if (Source)
        Source->OBJ_FileCollect(LocalFileCollectIDCount);
}

void OutputObject::RefreshCircular(double& BeginDate, double EndDate, int32_t sourceuniqueid, const rt::Variant& alias)
{
    if (const auto src = sourceFor(alias))
        src->RefreshCircular(BeginDate, EndDate, sourceuniqueid, alias);
}

void OutputObject::OBJ_Unsetup_RefreshCircular(int32_t UnsetupRefreshCicularId)
{
    if (Source)
        Source->OBJ_Unsetup_RefreshCircular(UnsetupRefreshCicularId);
}

rt::Variant OutputObject::propertyarray()
{
    rt::VArray a = rt::VArray::propertyArray(5);
    a.item(1) = rt::Variant::fromLong(kMarker);
    a.item(2) = rt::Variant::fromInteger(kObjectType);
    a.item(3) = rt::Variant::fromDouble(1.0);
    a.item(4) = rt::Variant::fromString(uniquename);
    a.item(5) = rt::Variant::fromString(NullColumnName);
    return rt::Variant::fromArray(std::move(a));
}

void OutputObject::setPropertyarray(const rt::Variant& saved)
{
    auto& om = ObjectModule::globals();
    if (om.MakeFile_Abort_Flag)
        return;
    const rt::VArray& a = saved.array();
    if (a.get(1).toLong() != kMarker || a.get(2).toDouble() != kObjectType) {
        ui::MsgBox("Error - Invalid array in output setup", ui::vbCritical, modeldetail::msgBoxTitle());
        om.MakeFile_Abort_Flag = true;
        return;
    }
    const QString u = a.get(4).toString();
    const QString n = a.get(5).toString();
    uniquename = u;
    NullColumnName = n;
}

namespace OutputObjMod {

int16_t GetOutputObjPosition(const OutputObject& ref, double frequency)
{
    if (!ref.Source)
        return 0;
    const auto dc = ref.Source->cluster();
    return dc ? dc->GetOutObjPosition(ref, frequency) : 0;
}

} // namespace OutputObjMod

} // namespace corv
