#pragma once
// Point colours of a series' subset group on the graph control: one colour for all points or a
// range of rows, the last points of bars in progress, one point read back, and the period colours
// of a prediction or strategy series put back on rows appended by a real-time bar.
//
// A series is drawn by one to four consecutive subsets from its first subset s; its line type
// decides which subsets take the colour: 1 s..s+2, 2 s..s+3, 3 s, s+1 and s+3 (s+2, the body
// between the candle's ends, takes the chart's background colour), any other s alone. The
// control keeps one colour per point, at subset x Points + point; row r is point r - 1.
//
// Every write stays inside its subset's points: a range is cut to 1..Points, an end row before
// the start row writes nothing, more bars in progress than points colour the whole subset, and a
// subset the control does not have is left out.

#include "core/rt/KeyedList.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace corv {

namespace graph {
class GraphSurface;
}
class GraphSeriesObject;

namespace SubsetPointColours {

// One remembered period of a subset: rows StartRow..EndRow (1-based) in Color; StartRow 0 means
// no period.
struct Period {
    int32_t StartRow = 0;
    int32_t EndRow = 0;
    int32_t Color = 0;
};

// Colours every point of the group (StartRow 0; endrow not read) or rows StartRow..endrow.
void SetPointColors(graph::GraphSurface& pe, int16_t pesubset, int16_t ActualLineType, int32_t LineColor,
                    int32_t StartRow, int32_t endrow, int32_t background_color);
// Colours the last NumBarsInProgress points of the group; nothing for 0 or less.
void SetLastPointColor(graph::GraphSurface& pe, int16_t pesubset, int16_t ActualLineType, int32_t NumBarsInProgress,
                       int32_t color, int32_t background_color);
// The colour of point PEpoint (0-based) of subset pesubset.
int32_t GetPointColor(const graph::GraphSurface& pe, int16_t pesubset, int32_t PEpoint);
// Puts the test period and then the optimisation period back on the group of pesubset drawn
// with lineType, counting `points` points per subset.
void AppendRefresh(graph::GraphSurface& pe, int16_t pesubset, int16_t lineType, int32_t points, const Period& test,
                   const Period& optimisation, int32_t background_color);

// For each of `subsets` control subsets, the line type of the series whose group holds it (0
// where no placed series has it).
std::vector<int16_t> GroupLineTypes(const rt::KeyedList<std::shared_ptr<GraphSeriesObject>>& series, int32_t subsets);

} // namespace SubsetPointColours

} // namespace corv
