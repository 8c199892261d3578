#pragma once
// The known templates: the template records and their custom indicators, two program-wide
// collections keyed by template name (without regard to letter case) and kept in the same order.

#include "core/rt/KeyedList.h"

#include <memory>

namespace corv {
class IndicatorObject;
class SaveObject;
}

namespace corv::ObjectModule {

struct TemplateCollections {
    rt::KeyedList<std::shared_ptr<SaveObject>> SaveObjs;
    rt::KeyedList<std::shared_ptr<IndicatorObject>> SaveInds;
};

// The collections of the current AppContext.
TemplateCollections& templates();

} // namespace corv::ObjectModule
