#pragma once
// The map from a copied object to its copy, passed along graph walks while a copy of a trading
// strategy or prediction is processed.
//
// LEAST FORM: the members the data cluster and the output reference use.

#include "core/rt/Variant.h"

#include <map>
#include <memory>

namespace corv {

class Node;
class ColumnObject;
class DateColumnObject;

class ObjAlias : public rt::Object {
public:
    // uniqueid of the object that was copied; 0 when no copy is mapped.
    int32_t OldObjUniqueId = 0;
    std::shared_ptr<Node> copy;
    std::map<const ColumnObject*, std::shared_ptr<ColumnObject>> columns;
    std::map<const DateColumnObject*, std::shared_ptr<DateColumnObject>> dateColumns;

    std::shared_ptr<Node> GetObjectAlias(const std::shared_ptr<Node>& obj) const;
    std::shared_ptr<ColumnObject> GetColumnAlias(const std::shared_ptr<ColumnObject>& col) const
    {
        auto it = columns.find(col.get());
        return it == columns.end() ? col : it->second;
    }
    std::shared_ptr<DateColumnObject> GetColumnAlias(const std::shared_ptr<DateColumnObject>& col) const
    {
        auto it = dateColumns.find(col.get());
        return it == dateColumns.end() ? col : it->second;
    }

    // The alias a tagged value holds, or null when it holds none.
    static std::shared_ptr<ObjAlias> of(const rt::Variant& alias)
    {
        return alias.isObject() ? alias.objectAs<ObjAlias>() : nullptr;
    }
};

} // namespace corv
