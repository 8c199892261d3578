#include "model/Node.h"

#include "core/err/ProcFrame.h"

namespace corv {

Node::Node() : uniqueid(ObjectModule::NewUniqueId()) {}

Node::~Node() = default;

int16_t Node::Refresh(int32_t, int32_t, int32_t, int16_t, const rt::Variant&, double, double) { err::raise(438); }
void Node::RefreshCircular(double&, double, int32_t, const rt::Variant&) { err::raise(438); }
void Node::OBJ_Unsetup_RefreshCircular(int32_t) { err::raise(438); }
int32_t Node::OBJ_FamilyTreeSearch(int32_t, int32_t, int32_t, const rt::Variant&) { err::raise(438); }
void Node::OBJ_RefreshNames(int32_t) { err::raise(438); }
void Node::OBJ_PropagateNameChange(const QString&, const QString&, int32_t, int32_t) { err::raise(438); }
void Node::OBJ_FileCollect(int32_t) { err::raise(438); }
void Node::OBJ_FileCollect(int32_t, int16_t) { err::raise(438); }
void Node::OBJ_FreeMemory(int16_t, int16_t, int32_t) { err::raise(438); }
int16_t Node::OBJ_TimeZoneChange(double, int32_t) { err::raise(438); }
void Node::TerminateCircular() { err::raise(438); }
int32_t Node::RealLookForward() const { err::raise(438); }
int16_t Node::NetTrained() const { err::raise(438); }
rt::Variant Node::propertyarray() { err::raise(438); }
void Node::setPropertyarray(const rt::Variant&) { err::raise(438); }

} // namespace corv
