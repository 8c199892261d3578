#pragma once
// Restoring the user's custom indicators from the template folder at start-up, and settling the
// custom indicators of a chart that was opened against them.

#include "core/settings/AddOnTemplateSettings.h"

#include <QStringList>

namespace corv::QORTEX1 {

// Reads every template file of <AppPath>/Template into the known templates, offers to move
// duplicates and unrestorable files into "Unable to restore", re-saves older formats and
// brings the category tables in line with the templates. A damaged file is reported and skipped.
void restoreCustomIndicators();

// Settles the custom indicators a chart's opening put aside (TryToRestoreFromChart true: the
// chart's nodes waiting with their saved forms; false: the template copies the chart carries in
// GlobalSaveInd) and shows what was restored, and what could not be, in one message.
void ResolveCustomIndicators(bool TryToRestoreFromChart);

// Puts categories that the catalogue lacks at the top of the category table, in their order,
// numbered from one above the highest category number in use (at least 1001), each with its
// option of the indicator wizard.
void addCategoriesAtTop(const QStringList& NewCategories);

} // namespace corv::QORTEX1
