#pragma once
// The rules of the main window's command box, without widgets: which command a text is, the
// request code it arms and the date and time of an export request. (The look-back file of a
// set-up request is QORTEX1::omegaLookbackFile, shared with the start-up.)

#include <QString>

#include <optional>

namespace corv::CommandRules {

enum class Command { None, RTProc, InformCD, Export, Import, Setup, KVXFeed };

struct Parsed {
    Command command = Command::None;
    int code = 0;               // the deferred request: 1 export, 2 set-up, 3 import; 0 none
    bool TradeStation5 = false; // the request came from the bridge ("32")
    // The date and time an "Export32" asks for; none when the text carries no readable fields.
    std::optional<double> exportDate;
};

// Compared with letter case, first match wins: "RTProc", "InformCD", then texts containing
// "Export", "Import", "Setup" and "KVXFeed".
Parsed parse(const QString& text);

// The date of an export request: D is a TradeStation date (year minus 1900, month, day: 990115,
// 1000115), T a time HHMM without leading zero (930). None when either is malformed.
std::optional<double> exportDate(const QString& D, const QString& T);

} // namespace corv::CommandRules
