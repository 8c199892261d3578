#pragma once
// Identities, pass counters and the archiving of node graphs into property arrays.
//
// Every node, data cluster, column and output reference takes its `uniqueid` from UniqueIdCount;
// every walk over the node graph takes its pass id from one of the pass counters. All counters
// start at 0, only grow by 1 and raise error 6 (overflow) past 2147483647.
//
// Archiving: a graph is saved with each shared object written once. The first time an object is
// met in a saving pass its whole property array is written; every later meeting writes its
// 1-based position in the pass. A loading pass restores the objects in the same order, so a
// position restores to the very object restored there earlier. Passes are global and do not
// nest: a second opener joins the open pass, and the first closing call whose
// NotLastChartPageFlag is false closes it.

#include "core/rt/KeyedList.h"
#include "core/rt/Variant.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace corv {

class Node;

// An object that saves itself as a property array and can pass through ObjectArchive.
class Archivable : public rt::Object {
public:
    virtual rt::Variant propertyarray() = 0;
    virtual void setPropertyarray(const rt::Variant& a) = 0;
    // Number of the latest saving pass that wrote this object, and its position in that pass.
    int32_t LastInputArchive = 0;
    int32_t LastInputArchivePos = 0;
};

} // namespace corv

namespace corv::ObjectModule {

inline constexpr int32_t kMarker = -123456789;
inline constexpr int32_t kTradeMarker = -987654321;

struct Globals {
    // ---- Identity and pass counters ----------------------------------------------------
    int32_t UniqueIdCount = 0;
    int32_t RefreshIdCount = 0;
    int32_t CircularRefreshIdCount = 0;
    int32_t UnsetupCircularRefreshIdCount = 0;
    int32_t FamilyTreeSearchIdCount = 0;
    int32_t RefreshNameIdCount = 0;
    int32_t PropagateNameChangeIdCount = 0;
    int32_t FreeMemoryIdCount = 0;
    int32_t ProcessOrdersIdCount = 0;

    // ---- Archiving passes --------------------------------------------------------------
    bool Input_ArchivingFlag = false;
    std::vector<std::shared_ptr<Archivable>> Input_Archive; // position p at index p - 1
    int32_t Input_ArchiveCount = 0;
    bool Input_UnArchivingFlag = false;
    std::vector<std::shared_ptr<Archivable>> Input_UnArchive;
    // Copy mode: 0 normal, 100 indicator copy.
    int16_t InputArchiveObjectType = 0;
    bool ObjTransposeFlag = false;
    std::shared_ptr<Node> ObjTransposeSource;
    std::shared_ptr<Node> ObjTransposeDest;

    // ---- Restore state shared by one chart open, frequency change or template restore ---
    bool MakeFile_Abort_Flag = false;
    QString MakeFile_OldVersion_Message;
    bool MakeFile_ForceNull_Flag = false;
    QString MakeFile_ForceNull_Flag_Ticker;
    bool MakeFile_DataSavedAsk_Flag = false;
    int32_t MakeFile_DataSavedAsk_Ret = 0;
    bool MakeFile_NoWarning_Flag = false;
    bool MakeFile_RefreshNames = false;
    bool FileMapMsgNoCancelButtonFlag = false;
    rt::KeyedList<bool> WarnedDirectories;
    bool OpeningFile = false;
    // Raised by every chart read; nothing reads it.
    int32_t FileOpenIdCount = 0;
    bool NeedToRefreshGraph = false;
    bool KeepTrainedNetsFlag = false;
};

Globals& globals();

// ---- Counters -----------------------------------------------------------------------------
// Raises a counter by one and answers the new value; error 6 when it would pass 2147483647.
int32_t nextId(int32_t& counter);
inline int32_t NewUniqueId() { return nextId(globals().UniqueIdCount); }
inline int32_t NewRefreshId() { return nextId(globals().RefreshIdCount); }
inline int32_t NewCircularRefreshId() { return nextId(globals().CircularRefreshIdCount); }
inline int32_t NewUnsetupCircularRefreshId() { return nextId(globals().UnsetupCircularRefreshIdCount); }
inline int32_t NewFamilyTreeSearchId() { return nextId(globals().FamilyTreeSearchIdCount); }
inline int32_t NewRefreshNameId() { return nextId(globals().RefreshNameIdCount); }
inline int32_t NewPropagateNameChangeId() { return nextId(globals().PropagateNameChangeIdCount); }
inline int32_t NewFreeMemoryId() { return nextId(globals().FreeMemoryIdCount); }
inline int32_t NewProcessOrdersId() { return nextId(globals().ProcessOrdersIdCount); }
// The file-collection walk's counter lives with the shared helpers (QORTEX1.FileCollectIDCount).
int32_t NewFileCollectId();

// ---- Classes that archiving can create -----------------------------------------------------
// Node classes register how they are made from a class code. `create` makes an empty object that
// the loading pass restores through its propertyarray let; `recreate` (data files, merged and
// synthetic instruments) finds or re-creates the node from its saved form, which it reads itself.
// The data cluster (130) and the output reference (160) are known without registration.
struct ObjectClass {
    std::function<std::shared_ptr<Archivable>()> create;
    std::function<std::shared_ptr<Node>(const rt::Variant& savedForm, bool OtherInstrumentDataFlag)> recreate;
};
void RegisterObjectClass(int16_t code, ObjectClass cls);
void UnregisterObjectClass(int16_t code);
// The registration of a class code (both functions empty when there is none).
ObjectClass RegisteredObjectClass(int16_t code);

// The class code of a node, data cluster or output reference (0 for any other object).
int16_t classCode(const Archivable* obj);

// ---- Passes -------------------------------------------------------------------------------
void StartObject_Archiving();
void EndObject_Archiving(bool NotLastChartPageFlag = false);
void StartObject_UnArchiving();
void EndObject_UnArchiving(bool NotLastChartPageFlag = false);

// A pass for the life of a scope: opened when the guard is made, closed with the guard's
// NotLastChartPageFlag on every way out of the scope, or earlier by end().
template <void (*Start)(), void (*End)(bool)>
class PassScope {
public:
    explicit PassScope(bool NotLastChartPageFlag = false) : notLast_(NotLastChartPageFlag) { Start(); }
    ~PassScope() { end(); }
    void end()
    {
        if (open_) {
            open_ = false;
            End(notLast_);
        }
    }
    PassScope(const PassScope&) = delete;
    PassScope& operator=(const PassScope&) = delete;

private:
    bool notLast_;
    bool open_ = true;
};
using ArchivingPass = PassScope<StartObject_Archiving, EndObject_Archiving>;
using UnArchivingPass = PassScope<StartObject_UnArchiving, EndObject_UnArchiving>;

// The copy mode (Globals::InputArchiveObjectType) for the life of a scope; 0 again on every way out.
class ArchiveCopyMode {
public:
    explicit ArchiveCopyMode(int16_t objectType);
    ~ArchiveCopyMode();
    ArchiveCopyMode(const ArchiveCopyMode&) = delete;
    ArchiveCopyMode& operator=(const ArchiveCopyMode&) = delete;
};

// Gives in dest the value that stands for inobj in a child slot: its nested property array the
// first time in a saving pass, its position later, the live object outside a pass or when a
// copy mode shares it; Empty for no object.
void ObjectArchive(const std::shared_ptr<Archivable>& inobj, rt::Variant& dest);
// The object a child slot stands for: outside a loading pass (or for a live object) the argument
// itself; a position gives the object restored there; a nested property array a new object of
// its class (or firstobj when given and of that class) restored from it. A data source whose
// saved form MakeFile2 rejects restores as Empty (and so does every later position naming it).
// An unknown class code
// shows "ObjectUnArchive - Invalid object type (<code>)", sets MakeFile_Abort_Flag and raises
// error 5, which abandons the open.
rt::Variant ObjectUnArchive(const rt::Variant& obj, bool OtherInstrumentDataFlag = false,
                            const std::shared_ptr<Archivable>& firstobj = nullptr);
// ObjectUnArchive for a slot that must hold an object of class T (or nothing): a value of another
// kind raises error 13.
template <class T>
std::shared_ptr<T> UnArchiveAs(const rt::Variant& obj, bool OtherInstrumentDataFlag = false,
                               const std::shared_ptr<Archivable>& firstobj = nullptr);

// ---- Whole-node forms -------------------------------------------------------------------
rt::Variant GetFullPropertyArray(const std::shared_ptr<Node>& obj, bool NotLastChartPageFlag, bool NewTemplateFlag);
void SetFullPropertyArray(std::shared_ptr<Node>& obj, const rt::Variant& proparray, bool NotLastChartPageFlag,
                          bool NewTemplateFlag);
// A copy of an indicator and of the indicators, clusters and references under it, sharing every
// other node with the copied indicator.
std::shared_ptr<Node> GetFullIndicatorCopy(const std::shared_ptr<Node>& obj, bool NotLastChartPageFlag);

// ---- Helpers for the restore check of every propertyarray let ----------------------------
// The numeric value of a tagged value, or NaN when it holds no number (so that it compares
// unequal to every marker, class code and version).
double numericOr(const rt::Variant& v);

} // namespace corv::ObjectModule

// ---- Template definitions ------------------------------------------------------------------
#include "core/err/Error.h"

template <class T>
std::shared_ptr<T> corv::ObjectModule::UnArchiveAs(const rt::Variant& obj, bool OtherInstrumentDataFlag,
                                                   const std::shared_ptr<Archivable>& firstobj)
{
    const rt::Variant v = ObjectUnArchive(obj, OtherInstrumentDataFlag, firstobj);
    if (v.isEmpty() || v.isNothing())
        return nullptr;
    if (!v.isObject())
        err::raise(13);
    auto typed = std::dynamic_pointer_cast<T>(v.object());
    if (!typed)
        err::raise(13);
    return typed;
}
