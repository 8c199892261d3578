#pragma once
// One of the user's drawings on a chart (trend lines, channels, Fibonacci and Gann tools,
// rectangles, ellipses, texts), class 280.
//
// LEAST FORM: the drawing tools do not exist yet, so a drawing is its saved form as read: the
// let checks the marker and the class code and keeps the array; the get gives it back unchanged
// (a new drawing: marker, class code and version 1 only). Its points, style and drawing on the
// graph control come with the drawing tools.

#include "core/rt/Variant.h"
#include "model/ObjectModule.h"

#include <cstdint>

namespace corv {

class GraphSeriesHost;

class GraphUserAnnotation {
public:
    static constexpr int16_t kObjectType = 280;
    GraphUserAnnotation() : uniqueid(ObjectModule::NewUniqueId()) {}
    virtual ~GraphUserAnnotation() = default;

    // What the chart's content operations, zoom fitting and selection use of a drawing: its
    // identity, the subgraph it lies in (0: none) and its colour. LEAST FORM: until the drawing
    // tools come a drawing widens no range and draws nothing.
    int32_t uniqueid = 0;
    int16_t Subgraph = 0;
    int32_t color = 0;
    // Gives the drawing the new colour.
    void SetColor(int32_t NewColor) { color = NewColor; }
    // Widens MinY..MaxY so that the drawing fits over the shown rows MinX..MaxX.
    virtual void AdjustMinMax(int32_t /*MinX*/, int32_t /*MaxX*/, float& /*MinY*/, float& /*MaxY*/) {}
    // Draws the drawing as graph annotations for the rows shown from xMin.
    virtual void GraphAnnotate(int32_t /*xMin*/) {}
    // Draws the selection boxes of a selected drawing.
    virtual void zzz_select(bool /*redrawflag*/, bool /*SelectRescaleFlag*/) {}
    // Selects a selected drawing again so its marks fit the view.
    virtual void reselect() {}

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
