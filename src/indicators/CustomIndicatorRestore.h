#pragma once
// Restoring the user's custom indicators from the template folder at start-up.

#include "core/settings/AddOnTemplateSettings.h"

namespace corv::QORTEX1 {

// Reads every template file of <AppPath>/Template into the known templates, offers to move
// duplicates and unrestorable files into "Unable to restore", re-saves older formats and
// brings the category tables in line with the templates. A damaged file is reported and skipped.
void restoreCustomIndicators();

} // namespace corv::QORTEX1
