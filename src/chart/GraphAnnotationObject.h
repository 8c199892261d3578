#pragma once
// A record of three untyped fields that the chart declares beside its subgraph and zoom objects.
// Nothing makes one; it has no operations and no saved form.

#include "core/rt/Variant.h"

namespace corv {

struct GraphAnnotationObject {
    rt::Variant start;
    rt::Variant Number;
    rt::Variant name;
};

} // namespace corv
