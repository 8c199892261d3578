#include "model/ObjectModule.h"

#include "core/AppContext.h"
#include "core/err/Error.h"
#include "core/rt/Convert.h"
#include "core/rt/VArray.h"
#include "core/ui/MessageBox.h"
#include "model/OutputObject.h"
#include "model/datacluster.h"
#include "model/detail/Neighbours.h"

#include <limits>

namespace corv::ObjectModule {

Globals& globals() { return AppContext::current().state<Globals>(); }

int32_t nextId(int32_t& counter)
{
    if (counter == std::numeric_limits<int32_t>::max())
        err::raise(6);
    return ++counter;
}

void StartObject_Archiving()
{
    auto& g = globals();
    g.archivePass = nextId(g.archivePassCount);
    g.archiveWritten = 0;
}

void EndObject_Archiving() { globals().archivePass = 0; }

void StartObject_UnArchiving()
{
    auto& g = globals();
    g.unarchiving = true;
    g.unarchived.clear();
}

void EndObject_UnArchiving()
{
    auto& g = globals();
    g.unarchiving = false;
    g.unarchived.clear();
}

void ObjectArchive(const std::shared_ptr<Archivable>& obj, rt::Variant& dest)
{
    auto& g = globals();
    if (!obj) {
        dest = rt::Variant::fromObject(nullptr);
        return;
    }
    if (g.archivePass == 0) {
        dest = rt::Variant::fromObject(obj);
        return;
    }
    if (obj->LastInputArchive == g.archivePass) {
        dest = rt::Variant::fromLong(obj->LastInputArchivePos);
        return;
    }
    obj->LastInputArchive = g.archivePass;
    obj->LastInputArchivePos = ++g.archiveWritten;
    dest = obj->propertyarray();
}

std::shared_ptr<rt::Object> ObjectUnArchive(const rt::Variant& element, bool)
{
    auto& g = globals();
    if (element.isObject() || !g.unarchiving)
        return element.isObject() ? element.object() : nullptr;
    if (!element.isArray()) {
        const int32_t pos = element.toLong();
        if (pos < 1 || pos > int32_t(g.unarchived.size()))
            err::raise(9);
        return g.unarchived[size_t(pos - 1)];
    }
    const rt::VArray& a = element.array();
    const int16_t code = a.get(2).toInteger();
    std::shared_ptr<Archivable> obj;
    if (code == datacluster::kObjectType)
        obj = std::make_shared<datacluster>();
    else if (code == OutputObject::kObjectType)
        obj = std::make_shared<OutputObject>();
    if (!obj) {
        ui::MsgBox("ObjectUnArchive - Invalid object type (" + rt::CStr(code) + ")", ui::vbCritical,
                   modeldetail::msgBoxTitle());
        err::raise(5, "ObjectUnArchive - Invalid object type (" + rt::CStr(code) + ")");
    }
    g.unarchived.push_back(obj);
    obj->setPropertyarray(element);
    return obj;
}

} // namespace corv::ObjectModule
