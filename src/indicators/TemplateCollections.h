#pragma once
// The known templates: the template records and their custom indicators, two program-wide
// collections keyed by template name (without regard to letter case) and kept in the same order;
// and the custom indicators of a chart being opened that wait, with their saved forms, to be
// settled against them.

#include "core/rt/KeyedList.h"
#include "core/rt/Variant.h"

#include <memory>

namespace corv {
class IndicatorObject;
class SaveObject;
}

namespace corv::ObjectModule {

struct TemplateCollections {
    rt::KeyedList<std::shared_ptr<SaveObject>> SaveObjs;
    rt::KeyedList<std::shared_ptr<IndicatorObject>> SaveInds;
    // Kept in step: a node and its saved form per entry.
    rt::KeyedList<std::shared_ptr<IndicatorObject>> AddCopyToSaveInds;
    rt::Collection AddCopyToSaveIndsArray;
};

// The collections of the current AppContext.
TemplateCollections& templates();

} // namespace corv::ObjectModule
