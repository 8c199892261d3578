#pragma once
// Codes, ids and small value helpers of the chart drawing surface (GraphControl).
//
// The surface numbers subsets from 0, points from 0 inside the data arrays and from 1 on the
// graph's X scale (point p is drawn at X = p + 1), axes (one per shown subgraph) from 0.
// Colours are 32-bit RGB values with red in the low byte.

#include <QColor>
#include <QtGlobal>

namespace corv::graph {

// Points holding this value are not drawn (the chart's missing-value marker).
constexpr float kNullDataValue = 1951627.0f;
// Mouse positions of the surface's events are in twips; the surface works at 96 dots per inch.
constexpr int kTwipsPerPixel = 15;

// Plotting methods (per subset).
enum PlottingMethod : int {
    PEGPM_LINE = 0,
    PEGPM_BAR = 1,
    PEGPM_POINT = 2,
    PEGPM_AREA = 3,
    PEGPM_HIGHLOWCLOSE = 27,      // three subsets: high, low, close
    PEGPM_OPENHIGHLOWCLOSE = 28,  // four subsets: high, low, open, close
    PEGPM_BOXPLOT = 29,           // four subsets: high, low, box end 1, box end 2 (candlesticks)
};

// Point symbols (per subset).
enum PointType : int { PEPT_PLUS = 0, PEPT_DIAMONDSOLID = 7 };

// Line types (per subset).
enum LineType : int {
    PELT_THIN_SOLID = 0,
    PELT_MEDIUM_SOLID = 5,
    PELT_MEDIUM_THIN_SOLID = 9,
    PELT_MEDIUM_THICK_SOLID = 10,
};

// Graph-annotation types.
enum GraphAnnotationType : int {
    PEGAT_NOSYMBOL = 0,
    PEGAT_SMALL_CROSS = 14,
    PEGAT_SMALL_SQUARESOLID = 18,
    PEGAT_SMALL_UPTRIANGLE = 21,
    PEGAT_SMALL_UPTRIANGLESOLID = 22,
    PEGAT_SMALL_DOWNTRIANGLE = 23,
    PEGAT_SMALL_DOWNTRIANGLESOLID = 24,
    PEGAT_THIN_SOLIDLINE = 38,  // starts a line
    PEGAT_DOT_LINE = 40,        // starts a dotted line
    PEGAT_LINECONTINUE = 45,    // next point of the line started before
    PEGAT_TOPLEFT = 46,         // first corner of a box
    PEGAT_BOTTOMRIGHT = 47,     // second corner of a box
    PEGAT_RECT_THIN = 48,       // thin rectangle over the box just given
    PEGAT_ELLIPSE_THIN = 64,    // thin ellipse inside the box just given
};

// Vertical-line annotation types.
enum LineAnnotationType : int { PELAT_GRIDTICK = 7, PELAT_GRIDLINE = 8 };

// Redraw actions (PEactions).
enum Action : int {
    REINITIALIZE_RESETIMAGE = 0,
    REINITIALIZE = 1,
    RESET_IMAGE = 2,
    INVALIDATE_RECT = 3,
    LAUNCH_MAXIMIZE = 4,
};

enum GridLineControlCode : int { PEGLC_BOTH = 0, PEGLC_YAXIS = 1, PEGLC_XAXIS = 2, PEGLC_NONE = 3 };
enum GridStyleCode : int { PEGS_THIN = 0, PEGS_THICK = 1, PEGS_DOT = 2, PEGS_DASH = 3 };
enum AllowZoomingCode : int { PEAZ_NONE = 0, PEAZ_HORIZONTAL = 1 };
enum CursorModeCode : int { PECM_NOCURSOR = 0, PECM_FLOATING = 4 };
// ManualScaleControlY: which ends of the working axis are set by hand.
enum ManualScaleCode : int { PEMSC_NONE = 0, PEMSC_MIN = 1, PEMSC_MAX = 2, PEMSC_MINMAX = 3 };
// YAxisScaleControl.
enum ScaleCode : int { PEAC_NORMAL = 1, PEAC_LOG = 2 };

// Hot-spot kinds reported by PEgethotspot.
enum HotSpotKind : int {
    PEHS_NONE = 0,
    PEHS_SUBSET = 1,     // a legend entry: n1 = subset
    PEHS_DATAPOINT = 5,  // a data point: n1 = subset, n2 = point (from 0)
    PEHS_GRAPHANNOTATION = 9,  // a graph annotation: n1 = annotation index
};

// Mouse pointer codes of ArrowCursor / ZoomCursor; HandCursor is the surface's hot-spot pointer.
enum PointerCode : int {
    PointerArrow = 1,
    PointerIBeam = 2,
    PointerCross = 4,
    PointerSizeWE = 10,
    PointerHand = 32649,
};

// Mouse buttons and shift states of the events (1 left, 2 right, 4 middle; 1 Shift, 2 Ctrl, 4 Alt).
enum MouseButtonCode : int { ButtonLeft = 1, ButtonRight = 2, ButtonMiddle = 4 };
enum ShiftCode : int { ShiftShift = 1, ShiftCtrl = 2, ShiftAlt = 4 };

// Numeric property ids of the surface's library interface (PEnset/PEnget, PEvset/PEvsetEx/PEvgetEx,
// PEvget).
namespace pe {
constexpr int FirstPointShown = 2107;  // first point shown, from 1 (the same as HorzScrollPos)
constexpr int YData = 2140;            // all Y values, subset after subset
constexpr int Kept2574 = 2574;
constexpr int HotSpotData = 2610;      // the hot-spot record of the last hit test
constexpr int LastMouseMove = 2637;    // the last mouse-move point (client pixels)
constexpr int CharSet = 2927;          // font character set
constexpr int AnnotationAxis = 3002;
constexpr int Kept3057 = 3057;
constexpr int Kept3109 = 3109;
constexpr int AnnotationColor = 3236;
constexpr int AnnotationType = 3246;
constexpr int SubsetsTimesPoints = 3251;  // size of the data buffer
constexpr int Kept3252 = 3252;
constexpr int PointColors = 3258;      // one colour per point, index subset x Points + point
constexpr int AnnotationX = 3291;
constexpr int AnnotationY = 3292;
constexpr int AnnotationText = 3293;
constexpr int PointsToGraph = 3325;    // points shown at once when zoomed (0 when unset)
} // namespace pe

// 32-bit RGB value (red in the low byte) to QColor and back.
inline QColor toQColor(qint32 rgb)
{
    const quint32 v = quint32(rgb);
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}
inline qint32 fromQColor(const QColor& c)
{
    return qint32(quint32(c.red()) | (quint32(c.green()) << 8) | (quint32(c.blue()) << 16));
}
constexpr qint32 rgbValue(int r, int g, int b)
{
    return qint32(quint32(r) | (quint32(g) << 8) | (quint32(b) << 16));
}

struct HotSpot {
    qint32 HotSpotL = 0, HotSpotT = 0, HotSpotR = 0, HotSpotB = 0;
    qint32 nHotSpotType = PEHS_NONE;
    qint32 n1 = 0, n2 = 0;
};

} // namespace corv::graph
