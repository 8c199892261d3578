#include "chart/SubsetPointColours.h"

#include "chart/GraphSeriesObject.h"
#include "controls/GraphSurface.h"

#include <algorithm>

namespace corv::SubsetPointColours {

namespace {

using graph::GraphSurface;

// Calls f(subset, colour) for each subset of the group in the table's order.
template <class F>
void forEachSubset(int16_t s, int16_t lineType, int32_t color, int32_t background, F f)
{
    switch (lineType) {
    case 1:
        f(s, color), f(s + 1, color), f(s + 2, color);
        break;
    case 2:
        f(s, color), f(s + 1, color), f(s + 2, color), f(s + 3, color);
        break;
    case 3:
        f(s, color), f(s + 1, color), f(s + 3, color), f(s + 2, background);
        break;
    default:
        f(s, color);
        break;
    }
}

// Colours points first..first + count - 1 (0-based) of subset k, cut to the subset's `points`
// points and to the subsets the control has.
void colourRun(GraphSurface& pe, int k, int32_t points, int32_t first, int32_t count, int32_t color)
{
    if (k < 0 || k >= pe.Subsets() || points <= 0)
        return;
    const int32_t from = std::max(first, 0);
    const int32_t to = std::min<int64_t>(int64_t(first) + count, points);
    if (to <= from)
        return;
    const qint32 c = color;
    pe.PEvsetEx(graph::pe::PointColors, k * points + from, to - from, static_cast<const qint32*>(nullptr), &c);
}

void colourRows(GraphSurface& pe, int16_t s, int16_t lineType, int32_t points, int32_t startRow, int32_t endRow,
                int32_t color, int32_t background)
{
    forEachSubset(s, lineType, color, background, [&](int k, int32_t c) {
        colourRun(pe, k, points, startRow - 1, endRow - startRow + 1, c);
    });
}

} // namespace

void SetPointColors(GraphSurface& pe, int16_t pesubset, int16_t ActualLineType, int32_t LineColor, int32_t StartRow,
                    int32_t endrow, int32_t background_color)
{
    const int32_t points = pe.Points();
    if (StartRow == 0)
        colourRows(pe, pesubset, ActualLineType, points, 1, points, LineColor, background_color);
    else
        colourRows(pe, pesubset, ActualLineType, points, StartRow, endrow, LineColor, background_color);
}

void SetLastPointColor(GraphSurface& pe, int16_t pesubset, int16_t ActualLineType, int32_t NumBarsInProgress,
                       int32_t color, int32_t background_color)
{
    if (NumBarsInProgress <= 0)
        return;
    const int32_t points = pe.Points();
    const int32_t n = std::min(NumBarsInProgress, points);
    colourRows(pe, pesubset, ActualLineType, points, points - n + 1, points, color, background_color);
}

int32_t GetPointColor(const GraphSurface& pe, int16_t pesubset, int32_t PEpoint)
{
    qint32 c = 0;
    pe.PEvgetEx(graph::pe::PointColors, pesubset * pe.Points() + PEpoint, 1, &c);
    return c;
}

void AppendRefresh(GraphSurface& pe, int16_t pesubset, int16_t lineType, int32_t points, const Period& test,
                   const Period& optimisation, int32_t background_color)
{
    // The optimisation period is written last, so it wins where the two meet.
    for (const Period* p : {&test, &optimisation}) {
        if (p->StartRow > 0)
            colourRows(pe, pesubset, lineType, points, p->StartRow, p->EndRow, p->Color, background_color);
    }
}

std::vector<int16_t> GroupLineTypes(const rt::KeyedList<std::shared_ptr<GraphSeriesObject>>& series, int32_t subsets)
{
    std::vector<int16_t> types(size_t(std::max(subsets, 0)), 0);
    for (const auto& s : series) {
        if (s->pesubset < 0)
            continue;
        for (int32_t k = s->pesubset; k < s->pesubset + s->gridcount() && k < subsets; ++k)
            types[size_t(k)] = s->ActualLineType;
    }
    return types;
}

} // namespace corv::SubsetPointColours
