#pragma once
// LEAST FORM of a user drawing on a chart (trend line, channel, Fibonacci or Gann tool, text):
// what the chart's content operations and zoom fitting use of a drawing: its identity, the
// subgraph it lies in and its colour. The drawings' shapes, mouse handling, saved form and
// drawing on the graph control come with the chart's drawing tools; until then a drawing widens
// no range and draws nothing.

#include "model/ObjectModule.h"

#include <cstdint>

namespace corv {

class GraphUserAnnotation {
public:
    GraphUserAnnotation() : uniqueid(ObjectModule::NewUniqueId()) {}
    virtual ~GraphUserAnnotation() = default;

    int32_t uniqueid = 0;
    // Subgraph number of the drawing; 0 = on no subgraph.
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
};

} // namespace corv
