#pragma once
// One of the user's drawings on a chart (trend lines, channels, Fibonacci and Gann tools,
// rectangles, ellipses, texts), class 280.
//
// LEAST FORM: the drawing tools do not exist yet, so a drawing is its saved form as read: the
// let checks the marker and the class code and keeps the array; the get gives it back unchanged
// (a new drawing: marker, class code and version 1 only). Its points, style and drawing on the
// graph control come with the drawing tools.

#include "core/rt/Variant.h"

#include <cstdint>

namespace corv {

class GraphSeriesHost;

class GraphUserAnnotation {
public:
    static constexpr int16_t kObjectType = 280;

    // The chart window that owns the drawing.
    GraphSeriesHost* graph = nullptr;

    rt::Variant propertyarray() const;
    // A wrong marker or class code shows "Error - Invalid array in graphzoom setup" or
    // "Error - Invalid object (<code> in graphzoom setup" and raises the load's abort flag.
    void setPropertyarray(const rt::Variant& a);

private:
    rt::Variant saved_;
};

} // namespace corv
