#pragma once
// Options, data-server and advanced settings: sections "Options", "QuoteCom", "M3",
// "Omega Options" and "Advanced Options" of the main settings file. The M3 folder comes from the
// registry value "Directory" of HKEY_LOCAL_MACHINE\Software\MarketStream when it is set, else
// from the key "M3Path". Reading also takes the add-on template lock of the section
// "Add-On Indicators" (AddOnTemplateSettings.h), which is never written.

#include <QString>

namespace corv::QORTEX1 {

inline constexpr const char* kM3RegistryKey = "Software\\MarketStream";

// The reading forms of these sections (whole text compared, unlike the program section's flags).
namespace options {
bool trueSets(const QString& text, bool current);   // "TRUE" sets True, else unchanged
bool trueOrElse(const QString& text);               // "TRUE" True, else False
bool falseOrElse(const QString& text);              // "FALSE" False, else True
bool exactWords(const QString& text, bool current); // "True" / "False" exactly, else unchanged
} // namespace options

} // namespace corv::QORTEX1
