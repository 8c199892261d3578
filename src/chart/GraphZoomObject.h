#pragma once
// One entry of a chart's zoom stack: a window over the chart's bars as dates and as rows, and
// whether it stays put when bars are added. A plain record; its only behaviour is its saved form
// (class 190).

#include "core/rt/Variant.h"

#include <cstdint>

namespace corv {

class GraphZoomObject {
public:
    static constexpr int16_t kObjectType = 190;
    static constexpr double kVersion = 1.2;

    double MaxX = 0;
    double MinX = 0;
    int32_t MaxXRow = 0;
    int32_t MinXRow = 0;
    bool NoScroll = false;

    // Saved form: elements 0 to 12, version 1.2; reads versions 1, 1.1 and 1.2. Older forms
    // take their rows from the X values on a chart of intraday bars (the chart being read,
    // QORTEX1.CurrentChart).
    rt::Variant propertyarray() const;
    void setPropertyarray(const rt::Variant& a);
};

} // namespace corv
