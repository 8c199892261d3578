#pragma once
// Program-wide settings of order routing that the main settings file keeps.
//
// LEAST FORM: only the variables that the settings reader and writer give and take. The order
// routing itself is not built yet; it reads and changes these variables directly.

#include "core/AppContext.h"

#include <QString>

#include <cstdint>

namespace corv::OrderModule {

struct SettingsGlobals {
    bool PopupMsgFlag = false;       // trading signals announced in a pop-up window
    bool PlaySoundFlag = false;      // trading signals play SoundFile
    QString SoundFile;               // a ".wav" file of the program's "sounds" folder
    bool IntegratedTradingFlag = false;
    QString IntegratedTradingServerName;     // brokerage server (base name)
    QString IntegratedTradingAccountNumber;
    // Held in memory only; the settings keep it in the protected secret store.
    QString IntegratedTradingAccountPassword;
    int32_t NextOrderUniqueID = 0;   // last order number issued
    int32_t ITLogLevel = 0;          // integrated-trading log: 0 off, 1 normal, 2 detailed
};

inline SettingsGlobals& settingsGlobals()
{
    return AppContext::current().state<SettingsGlobals>();
}

} // namespace corv::OrderModule
