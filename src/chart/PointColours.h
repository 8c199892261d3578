#pragma once
// Colours of a series' points by trend (rising and falling points) and by range (points above
// and below two bounds), in plain colours or as gradients that blend the two colours by the size
// of the move, or the level, against the recent bars.
//
// The caller first paints the series' subsets in a base colour; this writes only the points it
// colours, one colour per point and subset through the sink, and range colours after trend colours
// (they win where both write). Colours are red + 256 x green + 65536 x blue.

#include <QtGlobal>

#include <cstdint>
#include <functional>
#include <span>

namespace corv {

// The series' colouring settings.
struct PointColourSettings {
    bool IncreasingDecreasingColors = false;
    qint32 IncreasingColor = 0, DecreasingColor = 0;
    bool IncreaseDecreaseGradientFlag = false;
    int32_t IncreaseDecreaseGradientBars = 0;
    bool UpperLowerRangeColors = false;
    qint32 UpperRangeColor = 0, LowerRangeColor = 0;
    float UpperRangeValue = 0, LowerRangevalue = 0;
    bool UpperLowerGradientFlag = false;
    int32_t UpperLowerGradientBars = 0;
    qint32 LineColor = 0;
    int ActualLineType = 0;  // 2 or 3: each bar's trend is measured against its own open
};

// Where the colours go: the per-point colour array of the graph control, element index =
// subset x Points + point (from 0).
using PointColourSink = std::function<void(int index, qint32 colour)>;

struct PointColourTarget {
    int pesubset = 0;        // first subset of the series
    int lineType = 0;        // decides which subsets are written (see colourSeriesPoints)
    int points = 0;          // the control's Points; rows past it are not written
    qint32 background = 0;   // the chart's background colour
};

// Colour a of a blend at f = 0 to colour b at f = 1, each channel rounded halves to even.
qint32 blendColour(qint32 a, qint32 b, float f);

// Trend and range colours for every row of the series: values[i - 1] is row i, opens the series'
// open column (used for line types 2 and 3).
void colourSeriesPoints(const PointColourSettings& s, std::span<const float> values, std::span<const float> opens,
                        const PointColourTarget& target, const PointColourSink& sink);

} // namespace corv
