#include "model/PercentBarObject.h"

#include "core/AppContext.h"

namespace corv {

PercentBarObject& StatusBar()
{
    return AppContext::current().serviceOr<PercentBarObject>(
        [] { return std::make_shared<PercentBarObject>(); });
}

} // namespace corv
