#pragma once
// Program-wide object counters, load flags and the archiving of objects inside saved forms.
//
// LEAST FORM: only what the value column, the data cluster and the output reference need. The
// object graph proper (all node classes and their archiving) replaces it.

#include "core/rt/Variant.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace corv {

// An object that saves itself as a property array and can be stored through ObjectArchive.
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

struct Globals {
    int32_t UniqueIdCount = 0;
    int32_t RefreshIdCount = 0;
    int32_t CircularRefreshIdCount = 0;
    int32_t FamilyTreeSearchIdCount = 0;
    int32_t RefreshNameIdCount = 0;
    int32_t PropagateNameChangeIdCount = 0;
    int32_t FreeMemoryIdCount = 0;
    int32_t UnsetupCircularRefreshIdCount = 0;

    bool MakeFile_Abort_Flag = false;
    QString MakeFile_OldVersion_Message;
    bool MakeFile_ForceNull_Flag = false;

    // Saving pass: its number (0 = no pass open) and the objects written so far.
    int32_t archivePass = 0;
    int32_t archivePassCount = 0;
    int32_t archiveWritten = 0;
    // Loading pass: open flag and the objects read so far, by position.
    bool unarchiving = false;
    std::vector<std::shared_ptr<rt::Object>> unarchived;
};

Globals& globals();

// Raises a counter by one and answers the new value; error 6 when it would overflow.
int32_t nextId(int32_t& counter);
inline int32_t NewUniqueId() { return nextId(globals().UniqueIdCount); }
inline int32_t NewRefreshId() { return nextId(globals().RefreshIdCount); }
inline int32_t NewCircularRefreshId() { return nextId(globals().CircularRefreshIdCount); }
inline int32_t NewFamilyTreeSearchId() { return nextId(globals().FamilyTreeSearchIdCount); }

void StartObject_Archiving();
void EndObject_Archiving();
void StartObject_UnArchiving();
void EndObject_UnArchiving();

// Stores obj in dest: inside a saving pass its saved form the first time, afterwards its
// position (a Long); outside a pass the object reference itself.
void ObjectArchive(const std::shared_ptr<Archivable>& obj, rt::Variant& dest);
// The object an element stands for: an object element gives that object; inside a loading pass
// a whole number gives the object at that position, an array a new object of its class restored
// from it. An unknown class code shows "ObjectUnArchive - Invalid object type (" code ")" and
// raises error 5.
std::shared_ptr<rt::Object> ObjectUnArchive(const rt::Variant& element, bool otherInstrument = false);

} // namespace corv::ObjectModule
