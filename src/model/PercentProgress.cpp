#include "model/PercentProgress.h"

#include "core/AppContext.h"

#include <memory>

namespace corv {

PercentProgress& percentProgress()
{
    return AppContext::current().serviceOr<PercentProgress>([] { return std::make_shared<PercentProgress>(); });
}

} // namespace corv
