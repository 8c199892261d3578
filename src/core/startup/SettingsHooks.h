#pragma once
// The settings files the start-up reads and writes, reached through hooks that the settings code
// fills in when the program starts. A hook left empty does nothing: INI_Read then answers False
// (the start counts as the first run) and ShowVideosOnStartup answers 0.

#include <functional>

namespace corv::startup {

struct SettingsHooks {
    std::function<bool()> INI_Read;              // the main settings file
    std::function<void()> writeDownloadSettings; // the downloaders' settings files
    std::function<void()> readListSeparator;     // the Windows list separator
    std::function<void()> GlobalPointValues_Load; // the point values of instruments
    std::function<int()> ShowVideosOnStartup;    // the video flag of the program section
};

SettingsHooks& settingsHooks();

} // namespace corv::startup
