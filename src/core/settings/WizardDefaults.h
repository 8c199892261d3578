#pragma once
// The wizards' option-default tables: sections "Prediction Option Defaults",
// "Trading Strategy Option Defaults" and "Indicator Option Defaults" of the main settings file.
// An entry is the option name, "@" and the default as a whole number (0 off, other on).

#include <QString>

#include <cstdint>

namespace corv::QORTEX1 {

// The most entries a section's count may ask to be read; the count of a larger table is cut.
inline constexpr int32_t kMaxOptionDefaultEntries = 65535;

} // namespace corv::QORTEX1
