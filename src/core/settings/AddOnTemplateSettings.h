#pragma once
// The add-on indicator libraries whose custom indicators are locked against modification, and the
// lock they get. The lock is a setting of the main settings file: key "TemplatePassword" of the
// section "Add-On Indicators", read at start-up with the other settings ("addonl" when the file
// has none). Nothing in the program changes it, so the settings writer leaves the key alone.

#include "core/AppContext.h"

#include <QString>
#include <QStringList>

namespace corv::QORTEX1 {

inline constexpr const char* kAddOnSection = "Add-On Indicators";
inline constexpr const char* kAddOnTemplatePasswordKey = "TemplatePassword";
inline constexpr const char* kDefaultAddOnTemplatePassword = "addonl";

struct AddOnTemplateSettings {
    QStringList GlobalAddOnLibraryNames;
    QString GlobalAddOnTemplatePassword = QString::fromLatin1(kDefaultAddOnTemplatePassword);
};

inline AddOnTemplateSettings& addOnTemplateSettings()
{
    return AppContext::current().state<AddOnTemplateSettings>();
}

} // namespace corv::QORTEX1
