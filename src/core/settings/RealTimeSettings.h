#pragma once
// Program-wide settings of the real-time hub that the settings files keep.
//
// LEAST FORM: only the variables that the settings readers and writers give and take. The feed
// windows read them when they connect; the hub itself is not built yet.

#include "core/AppContext.h"

#include <QString>

#include <cstdint>

namespace corv::RealTime {

struct SettingsGlobals {
    double RTTradeStationDelay = 0;  // seconds between actions of the TradeStation server timer
    bool RTAutoReconnect = false;    // QuoteCom reconnects by itself
    int16_t RTReplaceData = 0;       // 0 replace, 1 ask, 2 never replace
    bool RTUMDSFlag = false;         // the M3 market data server is offered
    bool RTOmegaRTFlag = false;      // real-time data from the TradeStation 2000i server
    int32_t eSignalTimeOut = 0;      // seconds
    bool RTUseTS2000IniFlag = false; // the TradeStation 2000i server is offered
    // Data-service log-in of the active real-time server. The password is held in memory only.
    QString RTUserID;
    QString RTPassword;
    // The eSignal server address pattern; its value before the data-directory list is read is the
    // default of eSignal's "InternetAddress" key.
    QString EsignalHost;
    int32_t RTUserTimeZone = 0;      // 0 local, 1 Eastern, 2 GMT
};

inline SettingsGlobals& settingsGlobals()
{
    return AppContext::current().state<SettingsGlobals>();
}

} // namespace corv::RealTime
