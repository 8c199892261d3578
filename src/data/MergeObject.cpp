#include "data/MergeObject.h"

#include "core/rt/VArray.h"
#include "model/ColumnObject.h"
#include "model/ObjectModule.h"

namespace corv {

MergeObject::MergeObject()
{
    Object_Type = kObjectType;
    dc_ = std::make_shared<datacluster>();
}

void MergeObject::SetupNull(const QString& ticker, int16_t cat, const QString& fullname,
                            const rt::KeyedList<QString>& inPaths, const rt::KeyedList<QString>& inNames, const rt::KeyedList<int16_t>& inTypes,
                            const rt::KeyedList<QString>& columnNames, double chartFrequency)
{
    Symbol = ticker;
    Category = cat;
    name = fullname;
    paths.clear();
    filenames.clear();
    filetypes.clear();
    frequencies.clear();
    afterhours.clear();
    const double freq = chartFrequency == 0 ? 6.0 : chartFrequency;
    for (int32_t i = 1; i <= inPaths.count(); ++i) {
        paths.push_back(inPaths.item(i));
        filenames.push_back(i <= inNames.count() ? inNames.item(i) : QString());
        filetypes.push_back(i <= inTypes.count() ? inTypes.item(i) : int16_t(0));
        frequencies.push_back(freq);
        afterhours.push_back(0);
    }
    SaveDataValues = -1;
    dc_ = std::make_shared<datacluster>();
    dc_->Setup(-1, freq, -1);
    dc_->mergeobjectflag = -1;
    if (columnNames.isEmpty()) {
        dc_->AddOutput(QStringLiteral("Close"));
    } else {
        for (const QString& c : columnNames)
            dc_->AddOutput(c);
    }
    NullFlag = true;
}

int16_t MergeObject::Refresh(int32_t GraphID, int32_t ChartPageID, int32_t refreshid, int16_t CircularRefreshFlag,
                             const rt::Variant& alias, double FirstDateParam, double LastDateParam)
{
    int32_t& id = CircularRefreshFlag ? LastCircularRefreshId : LastNormalRefreshId;
    int16_t& result = CircularRefreshFlag ? LastCircularRefreshResult : LastNormalRefreshResult;
    return ObjectModule::MemoVisit<int16_t>(id, result, refreshid, ObjectModule::MemoRule::SameId, [&] {
        return dc_->Refresh(GraphID, ChartPageID, refreshid, 0, CircularRefreshFlag, alias, FirstDateParam,
                            LastDateParam, 0);
    });
}

int32_t MergeObject::OBJ_FamilyTreeSearch(int32_t SearchMode, int32_t TargetUniqueId, int32_t FamilyTreeSearchId,
                                          const rt::Variant& alias)
{
    if (SearchMode == 1 && uniqueid == TargetUniqueId)
        return -1;
    return dc_->OBJ_FamilyTreeSearch(SearchMode, TargetUniqueId, FamilyTreeSearchId, alias);
}

void MergeObject::OBJ_RefreshNames(int32_t refreshnameid)
{
    if (!ObjectModule::RepeatVisit(LastRefreshNamesId, refreshnameid))
        dc_->OBJ_RefreshNames(refreshnameid, 0);
}

void MergeObject::OBJ_PropagateNameChange(const QString& NewName, const QString& oldname, int32_t sourceuniqueid,
                                          int32_t PropagateNameChangeId)
{
    dc_->OBJ_PropagateNameChange(NewName, oldname, sourceuniqueid, PropagateNameChangeId);
}

void MergeObject::OBJ_FreeMemory(int16_t fileflag, int16_t RecursiveFlag, int32_t FreeMemoryId)
{
    if (Refresh_Count == 0 && SaveDataValues == 0)
        dc_->setNumberRows(0);
    if (RecursiveFlag)
        dc_->OBJ_FreeMemory(fileflag, RecursiveFlag, FreeMemoryId);
}

rt::Variant MergeObject::propertyarray()
{
    const int32_t n = int32_t(paths.size());
    const int32_t m = dc_->numberoutputs();
    const bool saved = SaveDataValues != 0;
    rt::VArray a = rt::VArray::propertyArray(7 + 3 * n + 1 + m + 1 + (saved ? 1 : 0));
    a.item(1) = rt::Variant::fromLong(ObjectModule::kMarker);
    a.item(2) = rt::Variant::fromInteger(kObjectType);
    a.item(3) = rt::Variant::fromDouble(kVersion);
    a.item(4) = rt::Variant::fromString(Symbol);
    a.item(5) = rt::Variant::fromInteger(Category);
    a.item(6) = rt::Variant::fromString(name);
    a.item(7) = rt::Variant::fromLong(n);
    int32_t k = 8;
    for (int32_t i = 0; i < n; ++i) {
        a.item(k++) = rt::Variant::fromString(paths[size_t(i)]);
        a.item(k++) = rt::Variant::fromString(filenames[size_t(i)]);
        a.item(k++) = rt::Variant::fromInteger(filetypes[size_t(i)]);
    }
    a.item(k++) = rt::Variant::fromLong(m);
    for (int32_t i = 1; i <= m; ++i)
        a.item(k++) = rt::Variant::fromString(dc_->OutputColumn(rt::Variant::fromLong(i))->name);
    a.item(k++) = rt::Variant::fromBoolean(saved);
    if (saved)
        a.item(k) = dc_->propertyarray();
    return rt::Variant::fromArray(std::move(a));
}

} // namespace corv
