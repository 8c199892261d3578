#include "indicators/OutsideComputations.h"

#include "core/AppContext.h"

namespace corv {

namespace {

struct InstalledOutside {
    OutsideComputations ops{
        [](IndicatorObject&) {},
        [](IndicatorObject&) { return false; },
        [](IndicatorObject&, const QORTEX1::FunctionCodeRow&) {},
    };
};

} // namespace

OutsideComputations& outsideComputations()
{
    return AppContext::current().state<InstalledOutside>().ops;
}

} // namespace corv
