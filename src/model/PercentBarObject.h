#pragma once
// The program's one progress and status reporter (the main window's status bar).
//
// LEAST FORM: the three calls the data cluster's export makes. The main window installs the
// real reporter as a service; without one the calls do nothing.

#include <QString>

#include <cstdint>
#include <memory>

namespace corv {

class PercentBarObject {
public:
    virtual ~PercentBarObject() = default;
    virtual void ShowPercent(const QString& caption) {}
    // Clamps the value to 0..100 in the caller's variable and shows it.
    virtual void UpdatePercent(int16_t& percent)
    {
        if (percent < 0)
            percent = 0;
        if (percent > 100)
            percent = 100;
    }
    virtual void HidePercent() {}
};

// The reporter installed in the current AppContext, or a silent one.
PercentBarObject& StatusBar();

} // namespace corv
