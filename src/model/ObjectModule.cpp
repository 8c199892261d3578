#include "model/ObjectModule.h"

#include "core/AppContext.h"
#include "core/err/Error.h"
#include "core/err/ProcFrame.h"
#include "core/helpers/Globals.h"
#include "core/rt/Convert.h"
#include "core/rt/VArray.h"
#include "core/ui/MessageBox.h"
#include "model/ColumnObject.h"
#include "model/DateColumnObject.h"
#include "model/Node.h"
#include "model/ObjAlias.h"
#include "model/OutputObject.h"
#include "model/OutputObjectUtils.h"
#include "model/datacluster.h"
#include "model/detail/Neighbours.h"

#include <cmath>
#include <limits>
#include <map>

namespace corv::ObjectModule {

namespace {

const QString kDateUniqueName = QStringLiteral("@#$Date@#$");

std::map<int16_t, ObjectClass>& registry()
{
    static std::map<int16_t, ObjectClass> classes;
    return classes;
}

bool sameNode(const std::shared_ptr<Node>& a, const std::shared_ptr<Node>& b)
{
    return a && b && a->uniqueid == b->uniqueid;
}

rt::Variant live(const std::shared_ptr<Archivable>& obj) { return rt::Variant::fromObject(obj); }

// The reference that replaces a general-name reference onto the transposition's source: the
// same general column of the transposition's destination, or a null reference that waits for it.
std::shared_ptr<OutputObject> transposeReference(const OutputObject& r)
{
    auto& g = globals();
    const QString general = r.GeneralName().toString();
    const bool isDate = !r.ColFlag && r.NullColumnName == kDateUniqueName;
    const auto destCluster = g.ObjTransposeDest ? g.ObjTransposeDest->data() : nullptr;
    if (!destCluster)
        err::raise(91);
    auto n = std::make_shared<OutputObject>();
    if (isDate) {
        const auto dates = destCluster->IndexColumnFreq(r.NullColumnfrequency);
        if (dates) {
            n->SetupDate(g.ObjTransposeDest, dates, r.GeneralNameFlag, r.dependency_flag);
            n->uniquename = r.uniquename;
            n->ColumnName = r.ColumnName;
            return n;
        }
    } else if (r.ColFlag && r.col) {
        const auto c = destCluster->OutputColumnFreq(r.NullColumnfrequency, rt::Variant::fromString(r.col->uniquename));
        if (c) {
            n->Setup(g.ObjTransposeDest, c, destCluster->IndexColumn(), r.GeneralNameFlag, r.dependency_flag);
            n->uniquename = r.uniquename;
            n->ColumnName = r.ColumnName;
            return n;
        }
    }
    auto first = destCluster->OutputColumn(rt::Variant::fromLong(1));
    if (!first)
        first = std::make_shared<ColumnObject>();
    n->Setup(g.ObjTransposeDest, first, destCluster->IndexColumn(), r.GeneralNameFlag, r.dependency_flag);
    n->uniquename = r.uniquename;
    n->col.reset();
    n->ColFlag = false;
    n->NullColumnName = general;
    n->ColumnName = general;
    n->NullColumnfrequency = r.NullColumnfrequency;
    return n;
}

void invalidObjectType(int16_t code)
{
    const QString text = "ObjectUnArchive - Invalid object type (" + rt::CStr(double(code)) + ")";
    ui::MsgBox(text, ui::vbCritical, modeldetail::msgBoxTitle());
    // The open is abandoned: every later restore of the document returns at once.
    globals().MakeFile_Abort_Flag = true;
    err::raise(5, text);
}

} // namespace

Globals& globals() { return AppContext::current().state<Globals>(); }

int32_t nextId(int32_t& counter)
{
    if (counter == std::numeric_limits<int32_t>::max())
        err::raise(6);
    return ++counter;
}

int32_t NewFileCollectId() { return nextId(QORTEX1::globals().FileCollectIDCount); }

double numericOr(const rt::Variant& v)
{
    if (!v.isNumeric())
        return std::numeric_limits<double>::quiet_NaN();
    return v.toDouble();
}

int16_t classCode(const Archivable* obj)
{
    if (!obj)
        return 0;
    if (const auto* n = dynamic_cast<const Node*>(obj))
        return n->Object_Type;
    if (const auto* dc = dynamic_cast<const datacluster*>(obj))
        return dc->Object_Type;
    if (const auto* r = dynamic_cast<const OutputObject*>(obj))
        return r->Object_Type;
    return 0;
}

void RegisterObjectClass(int16_t code, ObjectClass cls) { registry()[code] = std::move(cls); }

void UnregisterObjectClass(int16_t code) { registry().erase(code); }

ObjectClass RegisteredObjectClass(int16_t code)
{
    const auto it = registry().find(code);
    return it == registry().end() ? ObjectClass{} : it->second;
}

// ---- Passes ---------------------------------------------------------------------------------

void StartObject_Archiving()
{
    CORV_PROC("ObjectModule", "StartObject_Archiving");
    auto& g = globals();
    if (g.Input_ArchivingFlag)
        return;
    g.Input_ArchiveCount = nextId(g.Input_ArchiveCount);
    g.Input_Archive.clear();
    g.Input_ArchivingFlag = true;
}

void EndObject_Archiving(bool NotLastChartPageFlag)
{
    if (NotLastChartPageFlag)
        return;
    auto& g = globals();
    g.Input_ArchivingFlag = false;
    std::vector<std::shared_ptr<Archivable>>().swap(g.Input_Archive);
}

void StartObject_UnArchiving()
{
    auto& g = globals();
    if (g.Input_UnArchivingFlag)
        return;
    g.Input_UnArchive.clear();
    g.Input_UnArchivingFlag = true;
}

void EndObject_UnArchiving(bool NotLastChartPageFlag)
{
    if (NotLastChartPageFlag)
        return;
    auto& g = globals();
    g.Input_UnArchivingFlag = false;
    std::vector<std::shared_ptr<Archivable>>().swap(g.Input_UnArchive);
}

ArchiveCopyMode::ArchiveCopyMode(int16_t objectType) { globals().InputArchiveObjectType = objectType; }

ArchiveCopyMode::~ArchiveCopyMode() { globals().InputArchiveObjectType = 0; }

// ---- Archive --------------------------------------------------------------------------------

void ObjectArchive(const std::shared_ptr<Archivable>& inobj, rt::Variant& dest)
{
    CORV_PROC("ObjectModule", "ObjectArchive");
    auto& g = globals();
    if (!inobj) {
        dest = rt::Variant();
        return;
    }
    std::shared_ptr<Archivable> obj = inobj;
    bool match = false;
    const int16_t copyType = g.InputArchiveObjectType;
    if (copyType != 0) {
        const int16_t code = classCode(obj.get());
        if (code == copyType) {
            match = true;
        } else if (const auto ref = std::dynamic_pointer_cast<OutputObject>(obj)) {
            const int16_t sourceCode = ref->SourceFlag && ref->Source ? ref->Source->Object_Type : int16_t(0);
            if (sourceCode == copyType) {
                match = true;
            } else if (copyType == ObjType::kIndicator && g.Input_ArchivingFlag) {
                auto dup = OutputObjMod::DuplicateOutputObject(ref, ref->dependency_flag);
                obj = dup;
                if (dup->GeneralNameFlag != 0 && g.ObjTransposeFlag) {
                    if (!sameNode(dup->Source, g.ObjTransposeSource)) {
                        dest = live(dup);
                        return;
                    }
                } else {
                    dest = live(dup);
                    return;
                }
            }
        } else if (code == ObjType::kDataCluster) {
            match = true;
        }
    }
    if (!g.Input_ArchivingFlag) {
        dest = live(obj);
        return;
    }
    if (copyType != 0 && !match && !g.ObjTransposeFlag) {
        dest = live(obj);
        return;
    }
    std::shared_ptr<Archivable> toWrite = obj;
    if (g.ObjTransposeFlag) {
        if (const auto ref = std::dynamic_pointer_cast<OutputObject>(obj)) {
            if (ref->GeneralNameFlag != 0 && ref->SourceFlag && sameNode(ref->Source, g.ObjTransposeSource))
                toWrite = transposeReference(*ref);
        }
    }
    if (copyType != 0 && !match && g.ObjTransposeFlag) {
        dest = live(toWrite);
        return;
    }
    const int16_t code = classCode(toWrite.get());
    if (code == ObjType::kDataCluster && g.ObjTransposeFlag) {
        dest = live(toWrite);
        return;
    }
    if (toWrite->LastInputArchive == g.Input_ArchiveCount) {
        dest = rt::Variant::fromLong(toWrite->LastInputArchivePos);
        return;
    }
    if (code == ObjType::kTradingStrategy) {
        const auto self = std::dynamic_pointer_cast<Node>(toWrite);
        std::shared_ptr<Node> first;
        if (g.Input_Archive.size() > 1)
            first = std::dynamic_pointer_cast<Node>(g.Input_Archive.front());
        std::shared_ptr<ObjAlias> map;
        if (first && first->Object_Type == ObjType::kTradingStrategy)
            map = first->aliasMap();
        if (map && self && map->OldObjUniqueId == self->uniqueid) {
            toWrite->LastInputArchivePos = 1;
            toWrite->LastInputArchive = g.Input_ArchiveCount;
            dest = rt::Variant::fromInteger(1);
            return;
        }
        g.Input_Archive.push_back(toWrite);
        toWrite->LastInputArchivePos = int32_t(g.Input_Archive.size());
        toWrite->LastInputArchive = g.Input_ArchiveCount;
    }
    dest = toWrite->propertyarray();
    if (code != ObjType::kTradingStrategy) {
        g.Input_Archive.push_back(toWrite);
        toWrite->LastInputArchivePos = int32_t(g.Input_Archive.size());
        toWrite->LastInputArchive = g.Input_ArchiveCount;
    }
}

// ---- Unarchive ------------------------------------------------------------------------------

rt::Variant ObjectUnArchive(const rt::Variant& obj, bool OtherInstrumentDataFlag,
                            const std::shared_ptr<Archivable>& firstobj)
{
    CORV_PROC("ObjectModule", "ObjectUnArchive");
    auto& g = globals();
    if (obj.isObject() || !g.Input_UnArchivingFlag)
        return obj;
    if (obj.type() == rt::VarType::Integer || obj.type() == rt::VarType::Long) {
        const int32_t pos = obj.toLong();
        if (pos < 1 || pos > int32_t(g.Input_UnArchive.size()))
            err::raise(9, "Saved form refers to object " + rt::CStr(double(pos)) + " that has not been restored");
        const auto& restored = g.Input_UnArchive[size_t(pos - 1)];
        return restored ? live(restored) : rt::Variant();
    }
    if (!obj.isArray())
        err::raise(13, "Saved form holds no object where one is expected");
    const rt::VArray& a = obj.array();
    if (!a.isAllocated() || a.dims() != 1 || a.lbound() > 2 || a.ubound() < 3)
        err::raise(9, "Saved form of an object is too short");
    const double codeValue = numericOr(a.get(2));
    const int16_t code = std::isfinite(codeValue) && std::abs(codeValue) < 32768 ? int16_t(std::lround(codeValue))
                                                                                   : int16_t(0);
    const auto& classes = registry();
    const auto cls = classes.find(code);

    std::shared_ptr<Archivable> object;
    if (firstobj && classCode(firstobj.get()) == code && double(code) == codeValue) {
        object = firstobj;
    } else if (code == ObjType::kDataFile || code == ObjType::kMergedInstrument ||
               code == ObjType::kSyntheticInstrument) {
        if (cls == classes.end() || !cls->second.recreate)
            invalidObjectType(code);
        // A rejected saved form gives no node: the slot restores as Empty, but still takes its
        // position so that later positions name the objects they were written for.
        object = cls->second.recreate(obj, OtherInstrumentDataFlag);
    } else if (code == ObjType::kDataCluster && double(code) == codeValue) {
        object = std::make_shared<datacluster>();
    } else if (code == ObjType::kOutputReference && double(code) == codeValue) {
        object = std::make_shared<OutputObject>();
    } else if ((code == ObjType::kIndicator || code == ObjType::kPrediction || code == ObjType::kTradingStrategy ||
                code == ObjType::kAlert) &&
               double(code) == codeValue && cls != classes.end() && cls->second.create) {
        object = cls->second.create();
        if (!object)
            err::raise(91);
    } else {
        invalidObjectType(std::isfinite(codeValue) ? code : int16_t(0));
    }

    size_t position = 0;
    if (code == ObjType::kTradingStrategy) {
        g.Input_UnArchive.push_back(object);
        position = g.Input_UnArchive.size();
    }
    const bool dataSource = code == ObjType::kDataFile || code == ObjType::kMergedInstrument ||
                            code == ObjType::kSyntheticInstrument;
    if (!dataSource) {
        if (code == ObjType::kTradingStrategy && g.ObjTransposeFlag) {
            // A transposed or duplicated strategy counts as not back-tested.
            rt::Variant copy = obj;
            rt::VArray& ca = copy.arrayMut();
            const double version = numericOr(ca.get(3));
            const int32_t flagAt = version < 1.21 ? 10 : 5;
            if (flagAt >= ca.lbound() && flagAt <= ca.ubound())
                ca.item(flagAt) = rt::Variant::fromInteger(0);
            object->setPropertyarray(copy);
        } else {
            object->setPropertyarray(obj);
        }
        if (code == ObjType::kTradingStrategy) {
            if (auto n = std::dynamic_pointer_cast<Node>(object))
                n->DependencyCountWithCircular = int16_t(std::clamp<int32_t>(n->Dependency_Count, INT16_MIN, INT16_MAX));
        }
    }
    if (code != ObjType::kTradingStrategy) {
        g.Input_UnArchive.push_back(object);
        position = g.Input_UnArchive.size();
    }
    if (!g.Input_UnArchive[position - 1])
        return rt::Variant();
    return live(g.Input_UnArchive[position - 1]);
}

// ---- Whole-node forms -----------------------------------------------------------------------

rt::Variant GetFullPropertyArray(const std::shared_ptr<Node>& obj, bool NotLastChartPageFlag, bool NewTemplateFlag)
{
    CORV_PROC("ObjectModule", "GetFullPropertyArray");
    ArchivingPass pass(NotLastChartPageFlag);
    rt::Variant result;
    if (NewTemplateFlag)
        ObjectArchive(obj, result);
    else
        result = obj->propertyarray();
    return result;
}

void SetFullPropertyArray(std::shared_ptr<Node>& obj, const rt::Variant& proparray, bool NotLastChartPageFlag,
                          bool NewTemplateFlag)
{
    CORV_PROC("ObjectModule", "SetFullPropertyArray");
    UnArchivingPass pass(NotLastChartPageFlag);
    const int16_t type = obj ? obj->Object_Type : int16_t(0);
    if (type == ObjType::kDataFile || type == ObjType::kMergedInstrument || type == ObjType::kSyntheticInstrument) {
        const auto cls = registry().find(type);
        if (cls == registry().end() || !cls->second.recreate)
            invalidObjectType(type);
        obj = cls->second.recreate(proparray, false);
    } else if (NewTemplateFlag) {
        ObjectUnArchive(proparray, false, obj);
    } else {
        obj->setPropertyarray(proparray);
    }
}

std::shared_ptr<Node> GetFullIndicatorCopy(const std::shared_ptr<Node>& obj, bool NotLastChartPageFlag)
{
    CORV_PROC("ObjectModule", "GetFullIndicatorCopy");
    rt::Variant saved;
    {
        ArchiveCopyMode mode(ObjType::kIndicator);
        saved = GetFullPropertyArray(obj, NotLastChartPageFlag, false);
    }
    const auto cls = registry().find(ObjType::kIndicator);
    if (cls == registry().end() || !cls->second.create)
        err::raise(429, "The indicator class is not available");
    std::shared_ptr<Node> copy = std::dynamic_pointer_cast<Node>(cls->second.create());
    if (!copy)
        err::raise(13);
    SetFullPropertyArray(copy, saved, NotLastChartPageFlag, false);
    copy->setIgnoreSetParamSpace(0);
    return copy;
}

} // namespace corv::ObjectModule
