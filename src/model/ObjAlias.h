#pragma once
// The alias map of a trading strategy: while the trading wizard works on a copy of a chart's
// strategy, every walk that starts at the copy carries the copy's map as its `alias` argument.
// Wherever the walk meets the replaced strategy node, or its date column or one of its output
// columns, the map names the copy's node or column instead.
//
// One map holds one node substitution and any number of column substitutions. It holds the new
// node and the new columns; the replaced node is known by its identity only, the replaced
// columns by their identities as decimal text.

#include "core/rt/KeyedList.h"
#include "core/rt/Variant.h"

#include <QString>

#include <cstdint>
#include <memory>

namespace corv {

class Node;
class ColumnObject;
class DateColumnObject;

class ObjAlias : public rt::Object {
public:
    ObjAlias() = default;
    ObjAlias(const ObjAlias&) = delete;
    ObjAlias& operator=(const ObjAlias&) = delete;

    // uniqueid of the replaced node; 0 until the node substitution is set (identities start at
    // 1, so an unset map matches no node).
    int32_t OldObjUniqueId = 0;
    // The node that takes the replaced node's place; null until the substitution is set.
    std::shared_ptr<Node> NewObj;

    // The map is set exactly when it holds a node substitution.
    bool isSet() const { return NewObj != nullptr; }

    // NewObj when the map is set and obj is the replaced node; otherwise obj itself.
    std::shared_ptr<Node> GetObjectAlias(const std::shared_ptr<Node>& obj) const;
    // The column mapped for col (by its uniqueid); col itself when it is not mapped. A column
    // whose mapped entry is of the other kind also comes back unchanged.
    std::shared_ptr<ColumnObject> GetColumnAlias(const std::shared_ptr<ColumnObject>& col) const;
    std::shared_ptr<DateColumnObject> GetColumnAlias(const std::shared_ptr<DateColumnObject>& col) const;
    // Any object: a value or date column is looked up, anything else comes back unchanged.
    std::shared_ptr<rt::Object> GetColumnAlias(const std::shared_ptr<rt::Object>& col) const;

    // Replaces the node substitution; the column entries stay.
    void SetObjectAlias(const std::shared_ptr<Node>& oldobj, const std::shared_ptr<Node>& New_Obj);
    // Maps oldcol to newcol. A column already mapped in this map raises error 457 (duplicate key).
    void SetColumnAlias(const std::shared_ptr<ColumnObject>& oldcol, const std::shared_ptr<ColumnObject>& newcol);
    void SetColumnAlias(const std::shared_ptr<DateColumnObject>& oldcol,
                        const std::shared_ptr<DateColumnObject>& newcol);

    // The map an `alias` argument holds, or null when it holds none.
    static std::shared_ptr<ObjAlias> of(const rt::Variant& alias)
    {
        return alias.isObject() ? alias.objectAs<ObjAlias>() : nullptr;
    }

private:
    // Replacement columns keyed by the decimal text of the replaced column's uniqueid; created
    // on first use.
    std::shared_ptr<rt::KeyedList<std::shared_ptr<rt::Object>>> ColumnAlias;

    std::shared_ptr<rt::Object> lookup(int32_t uniqueid) const;
    void add(int32_t olduniqueid, std::shared_ptr<rt::Object> newcol);
};

} // namespace corv
