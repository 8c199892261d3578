#pragma once
// Restoring the user's custom indicators from the template folder at start-up.

#include <QString>
#include <QStringList>

namespace corv::QORTEX1 {

// The add-on libraries whose custom indicators are locked for modification, and the lock they get.
struct AddOnTemplateSettings {
    QStringList GlobalAddOnLibraryNames;
    QString GlobalAddOnTemplatePassword = QStringLiteral("addonl");
};
AddOnTemplateSettings& addOnTemplateSettings();

// Reads every template file of <AppPath>/Template into the known templates, offers to move
// duplicates and unrestorable files into "Unable to restore", re-saves older formats and
// brings the category tables in line with the templates. A damaged file is reported and skipped.
void restoreCustomIndicators();

} // namespace corv::QORTEX1
