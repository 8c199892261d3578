// Merged instrument: files added later, the data-file collection walk and the real-time file.

#include "data/MergeObject.h"

#include "core/err/ProcFrame.h"
#include "core/helpers/Globals.h"
#include "data/CorrectionIndex.h"
#include "data/DataFileLinks.h"
#include "model/ColumnObject.h"
#include "model/OutputObject.h"

namespace corv {

void MergeObject::SetupAdd(const std::shared_ptr<Node>& SourceObj)
{
    CORV_PROC("MergeObject", "SetupAdd");
    FileObject* src = dataFileOf(SourceObj.get());
    if (!src)
        err::raise(438);
    // A TradeStation 2000i server series never joins later.
    if (src->FileType == 14)
        return;
    // The same file name and type with no or the same last update is the same file.
    for (size_t j = 0; j < paths.size(); ++j) {
        if (filenames[j] != src->FileName || filetypes[j] != src->FileType)
            continue;
        const double d1 = FileModule::GetFileDate(src->Path, src->Symbol, src->FileName, src->FileType, src->frequency);
        const double d2 = FileModule::GetFileDate(paths[j], Symbol, filenames[j], filetypes[j], filefrequencies[j]);
        if (d1 == 0 || d1 == d2)
            return;
    }
    addMember(*src);

    const int32_t oldcount = dc_->NumberInputs();
    addInputsOf(SourceObj, dc_->frequency);
    mapInputs(oldcount + 1);

    // The new member's correction file: the last index line naming its directory and file.
    const QString CorrectSymbol = Corrections::CorrectSymbol(src->Symbol);
    MaxCorrectFile = 0;
    if (const auto lines = Corrections::ReadIndex(src->Symbol)) {
        const QString full = (paths.back() + filenames.back()).toUpper();
        for (const QString& line : *lines) {
            MaxCorrectFile = int16_t(MaxCorrectFile + 1);
            if (full == line.toUpper()) {
                const QString file = Corrections::CorrectionFileName(CorrectSymbol, MaxCorrectFile);
                if (!file.isEmpty())
                    src->CorrectionFile = file;
            }
        }
    }
    dc_->NeedsRefreshing = -1;
}

void MergeObject::OBJ_FileCollect(int32_t LocalFileCollectIDCount) { OBJ_FileCollect(LocalFileCollectIDCount, 0); }

void MergeObject::OBJ_FileCollect(int32_t LocalFileCollectIDCount, int16_t OtherInstrumentDataFlag)
{
    CORV_PROC("MergeObject", "OBJ_FileCollect");
    if (filetypes.empty())
        return;
    auto& q = QORTEX1::globals();
    if (!q.FileCollect_RealTime_FileObjs_Flag) {
        // Normal mode: the symbols of the program's binary series files, once per pass.
        if (LocalFileCollectIDCount <= LastFileCollectIDCount)
            return;
        LastFileCollectIDCount = LocalFileCollectIDCount;
        bool binary = false;
        for (int16_t t : filetypes)
            binary = binary || t == 4;
        auto& fc = QORTEX1::fileCollect();
        if (binary && !fc.FileCollect_Symbols.contains(Symbol)) {
            fc.FileCollect_Symbols.add(Symbol, Symbol);
            fc.FileCollect_Categories.add(Category, Symbol);
        }
        return;
    }
    // Real-time mode: the server series of instruments used as other-instrument data.
    if (OtherInstrumentDataFlag == 0 || !hasServerFile())
        return;
    if (!q.FileCollect_RealTime_FileObjs)
        q.FileCollect_RealTime_FileObjs = std::make_shared<rt::Collection>();
    auto& gathered = *q.FileCollect_RealTime_FileObjs;
    int32_t last = 0;
    for (int32_t i = 1; i <= dc_->NumberInputs(); ++i) {
        const auto src = inputSourceNode(*dc_, i);
        const FileObject* f = dataFileOf(src.get());
        if (!f || src->uniqueid == last || !isServerFileType(f->FileType))
            continue;
        bool present = false;
        for (const auto& v : gathered) {
            const auto* n = dynamic_cast<const Node*>(v.isObject() ? v.object().get() : nullptr);
            present = present || (n && n->uniqueid == src->uniqueid);
        }
        if (!present)
            gathered.add(rt::Variant::fromObject(src));
        last = src->uniqueid;
    }
}

void MergeObject::ReSetRealTimeFileObj_DontReadMeEverFlag()
{
    CORV_PROC("MergeObject", "ReSetRealTimeFileObj_DontReadMeEverFlag");
    if (!hasServerFile())
        return;
    if (FileObject* f = firstServerFile())
        f->DontReadMeEver = false;
}

int32_t MergeObject::GetRealTimeFileObjUniqueId()
{
    CORV_PROC("MergeObject", "GetRealTimeFileObjUniqueId");
    if (!hasServerFile())
        return 0;
    const FileObject* f = firstServerFile();
    return f ? f->RTfileuniqueid : 0;
}

rt::Variant MergeObject::GetRealTimeFileObjRTPriceIndex(const QString& ColumnName)
{
    CORV_PROC("MergeObject", "GetRealTimeFileObjRTPriceIndex");
    if (hasServerFile()) {
        for (int32_t i = 1; i <= dc_->NumberInputs(); ++i) {
            const auto outobj = dc_->InputSource(rt::Variant::fromLong(i));
            const auto src = outobj ? outobj->Source : nullptr;
            const FileObject* f = dataFileOf(src.get());
            if (!f || !isServerFileType(f->FileType))
                continue;
            if (ColumnName == outobj->NullColumnName || samePriceKind(ColumnName, outobj->NullColumnName, false))
                return rt::Variant::fromInteger(src->data()->GetOutObjPosition(*outobj, 0));
        }
    }
    return rt::Variant::fromInteger(0);
}

} // namespace corv
