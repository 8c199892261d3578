#pragma once
// Indicator nodes for the parameter tests: plain indicators with outputs, references to them
// and a price source for the extra column.

#include "core/rt/KeyedList.h"
#include "indicators/IndicatorObject.h"
#include "model/OutputObject.h"
#include "model/OutputObjectUtils.h"
#include "model/datacluster.h"

#include <initializer_list>

namespace corv::test {

// An indicator with the given parameter type codes (all values 0) and `outputs` outputs.
inline std::shared_ptr<IndicatorObject> makeIndicator(const QString& name, std::initializer_list<int32_t> codes,
                                                      int outputs = 1)
{
    auto ind = std::make_shared<IndicatorObject>();
    ind->name = name;
    ind->sizeParameters(int32_t(codes.size()));
    size_t i = 1;
    for (int32_t c : codes)
        ind->LocalParamCodes[i++] = c;
    for (int k = 1; k <= outputs; ++k)
        ind->data().AddOutput(k == 1 ? name : name + QString::number(k));
    return ind;
}

// A reference to output `out` of the node.
inline std::shared_ptr<OutputObject> refTo(const std::shared_ptr<IndicatorObject>& src, int out = 1)
{
    auto r = std::make_shared<OutputObject>();
    r->Setup(src, src->data().OutputColumn(rt::Variant::fromLong(out)), src->data().IndexColumn(), int16_t(0), int16_t(-1));
    return r;
}

inline rt::Variant item(const std::shared_ptr<OutputObject>& r) { return rt::Variant::fromObject(r); }

inline rt::Collection valueList(std::initializer_list<rt::Variant> items)
{
    rt::Collection c;
    for (const rt::Variant& v : items)
        c.add(v);
    return c;
}

// A price source that is not an indicator (its references make the extra column).
inline std::shared_ptr<IndicatorObject> makePrices()
{
    auto p = makeIndicator(QStringLiteral("Prices"), {}, 1);
    p->Object_Type = ObjType::kMergedInstrument;
    return p;
}

} // namespace corv::test
