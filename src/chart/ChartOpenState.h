#pragma once
// Program-wide state of one chart read: a bar frequency and after-hours choice that the caller
// imposes on the chart being rebuilt (a template opened at its own frequency, a frequency
// change). Set by the caller around one rebuild and cleared again.

#include <cstdint>

namespace corv::ChartOpen {

struct Globals {
    double LoadFrequencyOverride = 0; // 0: none
    bool LoadAfterHoursOverride = false;
    // RealTime.RefreshUserTimeZoneIdCount: raised for each time-zone change walk.
    int32_t RefreshUserTimeZoneIdCount = 0;
};

Globals& globals();

} // namespace corv::ChartOpen
