#pragma once
// LEAST FORM of a user drawing on a chart (trend line, channel, text, ...): what the chart's zoom
// fitting asks of a drawing. The drawings themselves, their mouse handling and saved form come
// with the chart's drawing tools; until then a drawing lies on no subgraph, widens no range and
// draws nothing.

#include <cstdint>

namespace corv {

class GraphUserAnnotation {
public:
    virtual ~GraphUserAnnotation() = default;

    // Subgraph number of the drawing; 0 = on no subgraph.
    virtual int32_t Subgraph() const { return 0; }
    // Widens MinY..MaxY so that the drawing fits over the shown rows MinX..MaxX.
    virtual void AdjustMinMax(int32_t /*MinX*/, int32_t /*MaxX*/, float& /*MinY*/, float& /*MaxY*/) {}
    // Draws the drawing as graph annotations for the rows shown from xMin.
    virtual void GraphAnnotate(int32_t /*xMin*/) {}
    // Draws the selection boxes of a selected drawing.
    virtual void zzz_select(bool /*redrawflag*/, bool /*SelectRescaleFlag*/) {}
    // Selects a selected drawing again so its marks fit the view.
    virtual void reselect() {}
};

} // namespace corv
