#pragma once
// The chart surface's state as plain data: subsets and points, their looks, stacked axes, the
// zoomed window, annotations, titles and the settings the chart writes. No drawing and no widget
// here, so all of it can be tested and measured without painting.

#include "controls/GraphDecimate.h"
#include "controls/GraphTypes.h"

#include <QString>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <map>
#include <vector>

namespace corv::graph {

// A stamp unique to each change of any indexed list in the program.
inline quint64 nextListStamp()
{
    static std::atomic<quint64> last{0};
    return ++last;
}

// An indexed list property of the surface: writing element i grows the list to i + 1 elements;
// reading past the end gives the element type's default.
template <class T>
class IndexedList {
public:
    void set(int index, const T& value)
    {
        if (index < 0)
            return;
        if (size_t(index) >= v_.size())
            v_.resize(size_t(index) + 1, T{});
        v_[size_t(index)] = value;
        stamp_ = nextListStamp();
    }
    T get(int index) const { return index >= 0 && size_t(index) < v_.size() ? v_[size_t(index)] : T{}; }
    int size() const { return int(v_.size()); }
    void resize(int n)
    {
        v_.resize(size_t(std::max(0, n)), T{});
        stamp_ = nextListStamp();
    }
    void clear()
    {
        v_.clear();
        stamp_ = nextListStamp();
    }
    const std::vector<T>& values() const { return v_; }
    // Changes with every change of the content; a copy keeps the stamp with the content.
    quint64 stamp() const { return stamp_; }

private:
    std::vector<T> v_;
    quint64 stamp_ = 0;
};

// The scale settings of one axis (addressed through WorkingAxis).
struct AxisSettings {
    int ManualScaleControlY = PEMSC_NONE;
    double ManualMinY = 0, ManualMaxY = 0;
    double ZoomMinY = 0, ZoomMaxY = 0;
    int YAxisScaleControl = PEAC_NORMAL;
    bool LogScaleExpLabels = false;
    int ShowYAxis = 0;
    int ShowTickMarkY = 0, ShowTickMarkRY = 0;
};

// Settings the surface keeps as written (type, name, default). Those that change the drawing are
// read by the layout and renderer; the rest are kept so that they read back as written.
#define CORV_GRAPH_SETTINGS(X)                                   \
    X(bool, SubsetByPoint, true)                                 \
    X(bool, AllowCustomization, false)                           \
    X(bool, AllowPopup, false)                                   \
    X(bool, AllowPlotCustomization, false)                       \
    X(bool, AllowExporting, false)                               \
    X(bool, PrepareImages, true)                                 \
    X(int, SpeedBoost, 0)                                        \
    X(double, BarWidth, 0.5)                                     \
    X(double, LineGapThreshold, 1)                               \
    X(bool, FocalRect, false)                                    \
    X(bool, DataShadows, false)                                  \
    X(qint32, GraphBackColor, rgbValue(255, 255, 255))           \
    X(qint32, DeskColor, rgbValue(255, 255, 255))                \
    X(qint32, ShadowColor, rgbValue(255, 255, 255))              \
    X(qint32, TextColor, rgbValue(0, 0, 0))                      \
    X(qint32, GraphForeColor, rgbValue(160, 160, 160))           \
    X(int, FontSizeLegendCntl, 1)                                \
    X(int, FontSize, 2)                                          \
    X(int, GraphAnnotationTextSize, 100)                         \
    X(int, HideIntersectingText, 0)                              \
    X(int, ShowXAxis, 2)                                         \
    X(int, LineAnnotationTextSize, 100)                          \
    X(int, AltFreqThreshold, 1)                                  \
    X(int, FirstPtLabelOffset, 0)                                \
    X(int, TargetPointsToTable, 0)                               \
    X(int, ShowTickMarkX, 1)                                     \
    X(QString, XAxisLabel, QString())                            \
    X(bool, YAxisOnRight, true)                                  \
    X(int, MultiAxesSeparators, 1)                               \
    X(QString, MainTitle, QString())                             \
    X(QString, SubTitle, QString())                              \
    X(float, NullDataValue, kNullDataValue)                      \
    X(bool, ShowAnnotations, true)                               \
    X(int, AllowZooming, PEAZ_NONE)                              \
    X(int, ZoomStyle, 0)                                         \
    X(int, HotSpotSize, 2)                                       \
    X(bool, AllowDataHotSpots, false)                            \
    X(bool, AllowSubsetHotSpots, false)                          \
    X(bool, AllowGraphAnnotHotSpots, false)                      \
    X(int, CursorPromptStyle, 0)                                 \
    X(int, PointSize, 0)                                         \
    X(bool, MultiAxesSizing, true)                               \
    X(int, MultiAxisSeparatorSize, 1)                            \
    X(int, MultiAxisStyle, 1)                                    \
    X(int, LegendStyle, 3)                                       \
    X(int, BorderTypes, 1)                                       \
    X(int, GridLineControl, PEGLC_BOTH)                          \
    X(int, GridStyle, PEGS_DOT)                                  \
    X(bool, GridInFront, false)                                  \
    X(bool, AnnotationsInFront, true)                            \
    X(bool, SpecificPlotModeColor, true)                         \
    X(bool, SimpleLineLegend, true)                              \
    X(bool, FixedFonts, true)                                    \
    X(bool, FixedLineThickness, true)                            \
    X(double, PointPadding, 0.5)                                 \
    X(double, PointPaddingArea, 0.5)                             \
    X(double, PointPaddingBar, 0.5)                              \
    X(bool, ScrollingScaleControl, false)                        \
    X(bool, MouseCursorControl, false)                           \
    X(int, ZoomCursor, PointerCross)                             \
    X(int, SBCode, -1)                                           \
    X(int, SBPos, 0)

class GraphModel {
public:
#define CORV_GRAPH_FIELD(type, name, def) type name = def;
    CORV_GRAPH_SETTINGS(CORV_GRAPH_FIELD)
#undef CORV_GRAPH_FIELD

    // Shape. Changing either re-shapes the data and the point colours, keeping the values of
    // (subset, point) pairs that exist in both shapes; new cells are 0 and have no point colour.
    int subsets() const { return subsets_; }
    int points() const { return points_; }
    void setShape(int subsets, int points);

    // Y data, subset s at point p in cell s x Points + p.
    float y(int s, int p) const { return yData_[size_t(s) * size_t(points_) + size_t(p)]; }
    void setY(int s, int p, float v)
    {
        yData_[size_t(s) * size_t(points_) + size_t(p)] = v;
        cellsChanged(size_t(s) * size_t(points_) + size_t(p), 1);
    }
    // Writes count cells from cell first (subset x Points + point), from the array or all the
    // one value. A few cells keep the block summaries and patch only the blocks they fall in, so
    // a live update of the last bar does not summarise every series again.
    void setCells(size_t first, size_t count, const float* array, const float* one);
    bool validCell(int s, int p) const { return s >= 0 && s < subsets_ && p >= 0 && p < points_; }
    const float* subsetData(int s) const { return yData_.data() + size_t(s) * size_t(points_); }
    // Writable Y data. Taking it marks the data changed: take it anew for each change.
    std::vector<float>& yData()
    {
        ++dataRevision_;
        return yData_;
    }
    const std::vector<float>& yData() const { return yData_; }
    // A value that is not drawn: the null value or a value that is not a finite number.
    bool isNull(float v) const { return isMissing(v, NullDataValue); }
    // Block summary of a subset for the current data (built on first use after a change).
    const BlockSummary& summary(int s) const;
    void dataChanged() { ++dataRevision_; }
    // Lowest and highest non-null value of subset s over points first .. first + count - 1.
    bool rangeOf(int s, int first, int count, float& mn, float& mx) const;

    // Point colours; kNoPointColor marks a point that takes its subset's colour.
    static constexpr quint32 kNoPointColor = 0xFF000000u;
    std::vector<quint32>& pointColors() { return pointColors_; }
    const std::vector<quint32>& pointColors() const { return pointColors_; }
    qint32 colorOf(int s, int p) const
    {
        const quint32 c = pointColors_[size_t(s) * size_t(points_) + size_t(p)];
        return c == kNoPointColor ? SubsetColors.get(s) : qint32(c);
    }

    // Per-subset lists.
    IndexedList<int> PlottingMethods, SubsetPointTypes, SubsetLineTypes;
    IndexedList<qint32> SubsetColors;
    IndexedList<QString> SubsetLabels;
    IndexedList<int> SubsetsToLegend, RandomSubsetsToGraph;
    // Per-axis lists.
    IndexedList<int> MultiAxesSubsets;
    IndexedList<double> MultiAxesProportions;
    // Title lines and labels.
    IndexedList<QString> MultiSubTitles, MultiBottomTitles, PointLabels;
    IndexedList<double> AltFrequencies;

    // Graph annotations: six parallel lists; elements keep their numbers.
    IndexedList<double> GraphAnnotationX, GraphAnnotationY;
    IndexedList<int> GraphAnnotationAxis, GraphAnnotationType;
    IndexedList<qint32> GraphAnnotationColor;
    IndexedList<QString> GraphAnnotationText;
    int annotationCount() const;

    // Vertical-line annotations (x marks): position, type, text.
    IndexedList<double> VertLineAnnotation;
    IndexedList<int> VertLineAnnotationType;
    IndexedList<QString> VertLineAnnotationText;

    // Axis scales; axis() grows the list.
    std::vector<AxisSettings> axes{1};
    AxisSettings& axis(int a);
    const AxisSettings& axisOrDefault(int a) const;
    int WorkingAxis = 0;

    // Zoom and scroll.
    bool ZoomMode = false;
    int HorzScrollPos = 1;  // first point shown, from 1
    int pointsToGraph = 0;  // points shown at once when zoomed; 0 unset

    // Pointer shown over the chart (ArrowCursor codes).
    int ArrowCursor = PointerArrow;

    // Floating cursor.
    int CursorMode = PECM_NOCURSOR;
    int CursorPoint = 0;
    int CursorSubset = 0;

    // Library ids the surface keeps without giving them a drawing role.
    std::map<int, qint64> keptIds;

    // Derived facts used by layout, drawing and hit tests.
    int axisCount() const;
    // First subset and number of subsets of axis a.
    void axisSubsets(int a, int& first, int& count) const;
    int axisOfSubset(int s) const;
    bool subsetDrawn(int s) const;
    // Number of consecutive subsets that one plotting method draws together.
    static int groupSize(int method);
    // The window of points drawn: first (from 0) and count.
    void visibleRange(int& first, int& count) const;

private:
    void cellsChanged(size_t first, size_t count);

    mutable std::vector<BlockSummary> summaries_;
    mutable std::vector<quint64> summaryRevision_;
    mutable float summaryNull_ = 0;
    quint64 dataRevision_ = 1;
    int subsets_ = 1;
    int points_ = 1;
    std::vector<float> yData_ = std::vector<float>(1, 0.0f);
    std::vector<quint32> pointColors_ = std::vector<quint32>(1, kNoPointColor);
};

} // namespace corv::graph
