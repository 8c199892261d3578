#pragma once
// A drawing of the user on a chart (trend line, channel, Fibonacci or Gann tool).
//
// LEAST FORM: what the chart's content operations use of a drawing: its identity, the subgraph
// it lies in and its colour. Its shape, saved form and drawing on the graph control come with the
// chart's drawing tools.

#include "model/ObjectModule.h"

#include <cstdint>

namespace corv {

class GraphUserAnnotation {
public:
    GraphUserAnnotation() : uniqueid(ObjectModule::NewUniqueId()) {}
    int32_t uniqueid = 0;
    int16_t Subgraph = 0;
    int32_t color = 0;
    // Gives the drawing the new colour.
    void SetColor(int32_t NewColor) { color = NewColor; }
};

} // namespace corv
