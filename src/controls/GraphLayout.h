#pragma once
// Where everything of the chart surface goes for one image size: the stacked axes with their
// value ranges and ticks, the X window of points, the title, label and legend places, and the
// conversion between graph positions and pixels. Computed from the model alone.

#include "controls/GraphModel.h"

#include <QFont>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QStringList>

#include <vector>

namespace corv::graph {

struct AxisLayout {
    QRectF rect;           // plot rectangle of the axis
    double lo = 0, hi = 1; // scale range (log10 of values on a log axis)
    bool log = false;
    int firstSubset = 0, subsetCount = 0;
    std::vector<double> ticks;  // in scale units
    QStringList tickLabels;
};

struct LegendEntry {
    int subset = 0;
    int axis = 0;
    QRectF rect;  // hit rectangle
    QString text;
};

struct LayoutOptions {
    bool reserveScrollBar = false;  // leave room for the horizontal scroll bar when zoomed
    int scrollBarHeight = 14;
};

class GraphLayout {
public:
    static GraphLayout compute(const GraphModel& m, QSize size, const LayoutOptions& opt = {});

    QSize size;
    QRectF plotX;        // horizontal extent of the plots (top/bottom of the whole axis stack)
    QRectF xLabelBand;   // band for the X labels below the last axis
    QRectF bottomTitleRect;
    QRectF scrollBarRect;
    std::vector<QRectF> titleLines;  // one per title line drawn
    QStringList titleTexts;          // their texts ("left|centre|right" split later)
    std::vector<bool> titleBold;
    std::vector<AxisLayout> axes;
    std::vector<LegendEntry> legend;
    int first = 0, count = 0;        // points drawn: first (from 0) and count
    double xLo = 0, xHi = 1;         // graph X at the left and right edges of the plots
    QFont font, titleFont;
    double yLabelWidth = 0;

    double xToPixel(double gx) const { return plotX.left() + (gx - xLo) / (xHi - xLo) * plotX.width(); }
    double pixelToX(double px) const { return xLo + (px - plotX.left()) / plotX.width() * (xHi - xLo); }
    double pixelsPerPoint() const { return plotX.width() / (xHi - xLo); }
    // Value (linear, also on a log axis) to pixel and back.
    double yToPixel(int axis, double value) const;
    double pixelToY(int axis, double py) const;
    double scaleToPixel(int axis, double s) const;
    // The axis whose rectangle holds the pixel row; in a gap the lower axis, above all axes the
    // first, below all of them the last.
    int axisAt(double py) const;
    int axisCount() const { return int(axes.size()); }

    // Tick positions and labels of a scale range (exposed for tests).
    static void makeTicks(double lo, double hi, bool log, double pixels, double minSpacing,
                          std::vector<double>& ticks, QStringList& labels);
    // magnitude: the largest absolute value of the scale (the value itself when negative).
    static QString formatValue(double v, double step, double magnitude = -1);
};

// Splits a title line "left|centre|right" into its three parts; a line without "|" is centred.
void splitTitle(const QString& text, QString& left, QString& centre, QString& right);
// The text of a vertical-line mark with its placement prefix ("|h") removed.
QString markText(const QString& text);

} // namespace corv::graph
