#pragma once
// Making, copying, listing and locating output references without knowing the class of the node
// behind them. The module keeps no state; every reference it hands out is new, belongs to the
// caller and is already counted on its source.
//
// Flags are 16-bit: true = -1, false = 0.

#include "core/rt/KeyedList.h"
#include "core/rt/Variant.h"

#include <QString>

#include <cstdint>
#include <memory>

namespace corv {

class Node;
class OutputObject;

using OutputList = rt::KeyedList<std::shared_ptr<OutputObject>>;

// A keyed collection held in a tagged value: an entry of a chart's data catalogue that has one
// element per chart page (an output reference or a CollectionObject of references).
class CollectionObject : public rt::Object {
public:
    rt::Collection items;
    int32_t count() const { return items.count(); }
};

// What the utilities read of a custom indicator (an indicator built from a saved template, whose
// inner indicators hold its inputs). The indicator node implements it.
class CustomIndicatorParts {
public:
    virtual ~CustomIndicatorParts() = default;
    // True (-1) for a custom indicator built from a saved template.
    virtual int16_t customFlag() const = 0;
    // Number of entries of SaveIndPtr (levels of inner indicators).
    virtual int32_t SaveIndPtrCount() const = 0;
    // Element j of entry i of SaveColNum: the number of an input of inner indicator (i, j), 0 for none.
    virtual int32_t customColNum(int32_t i, int32_t j) const = 0;
    // Inner indicator (i, j); the indicator itself where the element is "Me".
    virtual std::shared_ptr<Node> customInnerNode(int32_t i, int32_t j) = 0;
};

namespace OutputObjMod {

// One new reference per output column of the source at the frequency, in output order; empty
// (and no count taken) when the source has no outputs there.
OutputList GetOutputObjects(const std::shared_ptr<Node>& Source, int16_t GeneralNameFlag, int16_t Dependency_Flag,
                            double frequency);

// A copy of the reference (same source, column and names) counted anew on the same source with
// the requested dependency flag; the given reference and its count are untouched.
std::shared_ptr<OutputObject> DuplicateOutputObject(const std::shared_ptr<OutputObject>& outobj,
                                                    int16_t Dependency_Flag);

// The node's own input references in input order (not copies; no counter changes). A custom
// indicator lists the inputs of its inner indicators. The flag has no effect.
OutputList GetInputObjects(const std::shared_ptr<Node>& Source, int16_t Dependency_Flag);

// 1-based position of the reference among its source's outputs at the frequency; 0 when none.
int16_t GetOutputObjPosition(const OutputObject& outobj, double frequency);
inline int16_t GetOutputObjPosition(const std::shared_ptr<OutputObject>& outobj, double frequency)
{
    return outobj ? GetOutputObjPosition(*outobj, frequency) : int16_t(0);
}

// The date reference of a chart page's merged instrument: a reference to its close column (the
// output at the position of its first close-price input, else its first output) shown as "Date".
std::shared_ptr<OutputObject> GetDateOutputObj(const std::shared_ptr<Node>& Source, int16_t GeneralNameFlag,
                                               int16_t Dependency_Flag, double frequency);

// The copy of a data-catalogue entry, same shape as the entry: a reference, or a collection per
// chart page of references or collections of references. With IndicatorCopyFlag a reference onto
// an indicator leads to a full copy of that indicator (its first output at the frequency).
rt::Variant DuplicateGDCOutputObject(const rt::Variant& obj, int16_t Dependency_Flag, const QString& name,
                                     int16_t IndicatorCopyFlag, double frequency);

} // namespace OutputObjMod

} // namespace corv
