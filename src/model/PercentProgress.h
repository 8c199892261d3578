#pragma once
// Percent-complete reporting of long model work (the export of a cluster).
//
// LEAST FORM of the program's progress reporter as the model sees it: the three calls of the
// status bar's percent display (ShowPercent, UpdatePercent, HidePercent). The main window
// installs a service that forwards them to its status bar; without one the calls do nothing.

#include <QString>

#include <cstdint>

namespace corv {

class PercentProgress {
public:
    virtual ~PercentProgress() = default;
    // Shows the bar at 0 with the caption beside it.
    virtual void ShowPercent(const QString& /*caption*/) {}
    // Clamps the value to 0..100 in the caller's variable and shows it.
    virtual void UpdatePercent(int16_t& percent)
    {
        if (percent < 0)
            percent = 0;
        if (percent > 100)
            percent = 100;
    }
    // Hides the bar again.
    virtual void HidePercent() {}
};

// The reporter installed in the current AppContext, or a silent one.
PercentProgress& percentProgress();

} // namespace corv
