#include "core/program/DesktopServices.h"

#include "core/err/HandlerEntry.h"
#include "core/program/ErrorHandler.h"
#include "core/ui/QtMessageBox.h"

namespace corv {

void installDesktopServices()
{
    err::setCentralHandler([](const err::ErrorFacts& facts) { return err::HandleError(facts); });
    ui::installQtMessageBoxes();
}

} // namespace corv
