#include "core/startup/StartupState.h"

#include "core/AppContext.h"
#include "core/err/Error.h"
#include "core/startup/StartupSteps.h"

namespace corv::QORTEX1 {

StartupGlobals& startupGlobals()
{
    return AppContext::current().state<StartupGlobals>();
}

} // namespace corv::QORTEX1

namespace corv::Qortex2 {

QString& GlobalReleaseLabel()
{
    return AppContext::current().state<ReleaseGlobals>().GlobalReleaseLabel;
}

} // namespace corv::Qortex2

namespace corv::startup {

StartupSteps& steps()
{
    auto s = AppContext::current().service<StartupSteps>();
    if (!s)
        err::raise(91, QStringLiteral("The start-up steps are not installed."));
    return *s;
}

} // namespace corv::startup
