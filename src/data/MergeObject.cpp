// Merged instrument: creation and end, saved form, the walks it only passes on, chart links and
// the count of member files.

#include "data/MergeObject.h"

#include "core/err/Guard.h"
#include "core/err/ProcFrame.h"
#include "core/helpers/Globals.h"
#include "core/rt/VArray.h"
#include "data/CorrectionIndex.h"
#include "data/DataFileLinks.h"
#include "model/ColumnObject.h"
#include "model/ObjectModule.h"
#include "model/OutputObject.h"
#include "realtime/RealTime.h"

namespace corv {

MergeObject::MergeObject()
{
    Object_Type = kObjectType;
    dc_ = std::make_shared<datacluster>();
}

MergeObject::~MergeObject()
{
    // The end never fails: whatever goes wrong here is passed over.
    err::ignoreErrors(
        [&] {
            if (SaveDataValues != 0) {
                if (const auto& f = instrumentServices().RemoveInst)
                    f(Symbol);
            }
        },
        [&] {
            if (const auto& f = instrumentServices().Clear_File_Orders)
                f(uniqueid);
        },
        [&] {
            for (int32_t i = 1; i <= dc_->NumberInputs(); ++i) {
                const FileObject* f = fileOfInput(i);
                if (f && f->RTfileuniqueid != 0) {
                    if (QORTEX1::globals().RealTimeServer > 0)
                        RealTime::RTRemoveItem(Symbol, f->frequency, f->AfterHoursFlag);
                    break;
                }
            }
        });
}

FileObject* MergeObject::fileOfInput(int32_t i) const { return dataFileOf(inputSourceNode(*dc_, i).get()); }

bool MergeObject::hasServerFile() const
{
    for (int16_t t : filetypes) {
        if (isServerFileType(t))
            return true;
    }
    return false;
}

int32_t MergeObject::OBJ_FamilyTreeSearch(int32_t SearchMode, int32_t TargetUniqueId, int32_t FamilyTreeSearchId,
                                          const rt::Variant& alias)
{
    CORV_PROC("MergeObject", "OBJ_FamilyTreeSearch");
    if (SearchMode == 1 && uniqueid == TargetUniqueId)
        return -1;
    return dc_->OBJ_FamilyTreeSearch(SearchMode, TargetUniqueId, FamilyTreeSearchId, alias);
}

void MergeObject::OBJ_PropagateNameChange(const QString& NewName, const QString& oldname, int32_t sourceuniqueid,
                                          int32_t PropagateNameChangeId)
{
    CORV_PROC("MergeObject", "OBJ_PropagateNameChange");
    dc_->OBJ_PropagateNameChange(NewName, oldname, sourceuniqueid, PropagateNameChangeId);
}

void MergeObject::OBJ_FreeMemory(int16_t fileflag, int16_t RecursiveFlag, int32_t FreeMemoryId)
{
    CORV_PROC("MergeObject", "OBJ_FreeMemory");
    // Values restored from a chart file cannot be read again: they stay.
    if (Refresh_Count == 0 && SaveDataValues == 0)
        dc_->setNumberRows(0);
    if (RecursiveFlag != 0)
        dc_->OBJ_FreeMemory(fileflag, RecursiveFlag, FreeMemoryId);
    Corrections::globals().CorrectFileCounter = MaxCorrectFile;
}

rt::Variant MergeObject::propertyarray()
{
    CORV_PROC("MergeObject", "propertyarray");
    const int32_t n = int32_t(paths.size());
    const int32_t k = dc_->numberoutputs();
    const bool withValues = Qortex2::globals().FileSave_SaveDataValuesFlag;
    rt::VArray a = rt::VArray::propertyArray(3 * n + k + 10);
    a.item(1) = rt::Variant::fromLong(ObjectModule::kMarker);
    a.item(2) = rt::Variant::fromInteger(kObjectType);
    a.item(3) = rt::Variant::fromDouble(kVersion);
    a.item(4) = rt::Variant::fromString(Symbol);
    a.item(5) = rt::Variant::fromInteger(Category);
    a.item(6) = rt::Variant::fromString(name);
    a.item(7) = rt::Variant::fromLong(n);
    int32_t e = 8;
    for (int32_t i = 0; i < n; ++i) {
        a.item(e++) = rt::Variant::fromString(paths[size_t(i)]);
        a.item(e++) = rt::Variant::fromString(filenames[size_t(i)]);
        a.item(e++) = rt::Variant::fromInteger(filetypes[size_t(i)]);
    }
    a.item(e++) = rt::Variant::fromInteger(int16_t(k));
    for (int32_t j = 1; j <= k; ++j)
        a.item(e++) = rt::Variant::fromString(dc_->OutputColumn(rt::Variant::fromLong(j))->name);
    a.item(e++) = rt::Variant::fromBoolean(withValues);
    if (withValues)
        a.item(e) = dc_->propertyarray();
    return rt::Variant::fromArray(std::move(a));
}

FileObject* MergeObject::firstServerFile() const
{
    for (int32_t i = 1; i <= dc_->NumberInputs(); ++i) {
        if (FileObject* f = fileOfInput(i); f && isServerFileType(f->FileType))
            return f;
    }
    return nullptr;
}

void MergeObject::AddGraphLink(QObject* graph)
{
    CORV_PROC("MergeObject", "AddGraphLink");
    if (FileObject* f = firstServerFile())
        corv::AddGraphLink(*f, graph);
}

void MergeObject::RemoveGraphLink(QObject* graph)
{
    CORV_PROC("MergeObject", "RemoveGraphLink");
    if (FileObject* f = firstServerFile())
        corv::RemoveGraphLink(*f, graph);
}

int32_t MergeObject::GetNumberFiles()
{
    CORV_PROC("MergeObject", "GetNumberFiles");
    int32_t LastUniqueID = -1;
    int32_t cnt = 0;
    for (int32_t i = 1; i <= dc_->NumberInputs(); ++i) {
        const auto src = inputSourceNode(*dc_, i);
        const int32_t id = src ? src->uniqueid : 0;
        if (id != LastUniqueID) {
            ++cnt;
            LastUniqueID = id;
        }
    }
    return cnt;
}

bool MergeObject::DataSaved() const { return dc_->SaveDataValues != 0; }

} // namespace corv
