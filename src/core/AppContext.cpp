#include "core/AppContext.h"

namespace corv {

AppContext::~AppContext() = default;

AppContext*& AppContext::currentSlot()
{
    static AppContext* current = nullptr;
    return current;
}

AppContext& AppContext::current()
{
    AppContext*& slot = currentSlot();
    if (!slot) {
        static AppContext programContext;
        slot = &programContext;
    }
    return *slot;
}

} // namespace corv
