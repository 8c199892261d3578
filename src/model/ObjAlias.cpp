#include "model/ObjAlias.h"

#include "core/err/ProcFrame.h"
#include "model/ColumnObject.h"
#include "model/DateColumnObject.h"
#include "model/Node.h"

namespace corv {

std::shared_ptr<Node> ObjAlias::GetObjectAlias(const std::shared_ptr<Node>& obj) const
{
    CORV_PROC("ObjAlias", "GetObjectAlias");
    if (NewObj && obj && obj->uniqueid == OldObjUniqueId)
        return NewObj;
    return obj;
}

std::shared_ptr<rt::Object> ObjAlias::lookup(int32_t uniqueid) const
{
    if (!ColumnAlias || ColumnAlias->isEmpty())
        return nullptr;
    const auto* entry = ColumnAlias->find(QString::number(uniqueid));
    return entry ? *entry : nullptr;
}

std::shared_ptr<ColumnObject> ObjAlias::GetColumnAlias(const std::shared_ptr<ColumnObject>& col) const
{
    CORV_PROC("ObjAlias", "GetColumnAlias");
    if (!col)
        return col;
    auto mapped = std::dynamic_pointer_cast<ColumnObject>(lookup(col->uniqueid));
    return mapped ? mapped : col;
}

std::shared_ptr<DateColumnObject> ObjAlias::GetColumnAlias(const std::shared_ptr<DateColumnObject>& col) const
{
    CORV_PROC("ObjAlias", "GetColumnAlias");
    if (!col)
        return col;
    auto mapped = std::dynamic_pointer_cast<DateColumnObject>(lookup(col->uniqueid));
    return mapped ? mapped : col;
}

std::shared_ptr<rt::Object> ObjAlias::GetColumnAlias(const std::shared_ptr<rt::Object>& col) const
{
    if (auto c = std::dynamic_pointer_cast<ColumnObject>(col))
        return GetColumnAlias(c);
    if (auto d = std::dynamic_pointer_cast<DateColumnObject>(col))
        return GetColumnAlias(d);
    return col;
}

void ObjAlias::SetObjectAlias(const std::shared_ptr<Node>& oldobj, const std::shared_ptr<Node>& New_Obj)
{
    CORV_PROC("ObjAlias", "SetObjectAlias");
    if (!oldobj)
        err::raise(91);
    OldObjUniqueId = oldobj->uniqueid;
    NewObj = New_Obj;
}

void ObjAlias::add(int32_t olduniqueid, std::shared_ptr<rt::Object> newcol)
{
    if (!ColumnAlias)
        ColumnAlias = std::make_shared<rt::KeyedList<std::shared_ptr<rt::Object>>>();
    ColumnAlias->add(std::move(newcol), QString::number(olduniqueid));
}

void ObjAlias::SetColumnAlias(const std::shared_ptr<ColumnObject>& oldcol, const std::shared_ptr<ColumnObject>& newcol)
{
    CORV_PROC("ObjAlias", "SetColumnAlias");
    if (!oldcol)
        err::raise(91);
    add(oldcol->uniqueid, newcol);
}

void ObjAlias::SetColumnAlias(const std::shared_ptr<DateColumnObject>& oldcol,
                              const std::shared_ptr<DateColumnObject>& newcol)
{
    CORV_PROC("ObjAlias", "SetColumnAlias");
    if (!oldcol)
        err::raise(91);
    add(oldcol->uniqueid, newcol);
}

} // namespace corv
