#pragma once
// The MetaStock reader switch that the main settings file keeps.
//
// LEAST FORM: only the variable. The MetaStock readers are not built yet.

#include "core/AppContext.h"

namespace corv::Metastock {

struct SettingsGlobals {
    // True: MetaStock directories and series go through the MetaStock File Library; False: through
    // the program's own reader of the master files.
    bool NewMetaStock = false;
};

inline SettingsGlobals& settingsGlobals()
{
    return AppContext::current().state<SettingsGlobals>();
}

} // namespace corv::Metastock
