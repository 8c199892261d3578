#pragma once
// The operations of the chart drawing surface, shared by the real widget (GraphControl) and the
// recording fake (FakeGraphControl). Properties are named C++ members that read and write the
// plain model; the numeric-id calls (PEnset, PEvsetEx, ...) and setById/getById are thin
// adapters over them. Indexed lists follow one rule: writing element -1 with n keeps the first n
// elements (0, or "0" for texts, empties the list).
//
// The image is rebuilt only by the redraw actions (PEactions 0 and 2, PEpartialresetimage,
// PEresetimage), by the surface's own zooming and scrolling and by a write of HorzScrollPos that
// moves a zoomed window; other property writes change what the next rebuild shows and what the
// pixel conversions answer.

#include "controls/GraphLayout.h"
#include "controls/GraphModel.h"
#include "controls/GraphTypes.h"

#include <QImage>
#include <QPicture>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>
#include <vector>

namespace corv::graph {

class GraphSurface;

// Events of the surface. Mouse positions are twips of the surface's client area; buttons and
// shift states use the codes of GraphTypes.h. Handlers must not throw.
struct GraphEvents {
    std::function<void(int button, int shift, float x, float y)> MouseDown, MouseMove, MouseUp;
    std::function<void(bool dblClk, int subset, int point)> DataHotSpot;
    std::function<void(bool dblClk, int subset)> SubsetHotSpot;
    std::function<void(bool dblClk, int index)> GraphAnnotHotSpot;
    std::function<void()> CursorMoved;
    std::function<void(int keyCode, int shift)> KeyDown;
    std::function<void()> PreHScroll;
    std::function<void()> ZoomIn;
    // source: the surface whose content is dragged (null when it is not a chart surface).
    std::function<void(GraphSurface* source, float x, float y, int state)> DragOver;  // state 0 enter, 1 leave, 2 over
    std::function<void(GraphSurface* source, float x, float y)> DragDrop;
    // The surface's maximised view opened (true) or closed (false).
    std::function<void(bool shown)> MaximizedView;
};

class GraphSurface {
public:
    GraphSurface();
    virtual ~GraphSurface();
    GraphSurface(const GraphSurface&) = delete;
    GraphSurface& operator=(const GraphSurface&) = delete;

    GraphEvents events;

    // The model behind the properties. Code that writes it directly calls touch() afterwards.
    GraphModel& model() { return m_; }
    const GraphModel& model() const { return m_; }
    void touch() { ++revision_; }

    // The default property: the handle the library calls take; fromHandle finds the surface.
    qint32 hObject() const { return handle_; }
    static GraphSurface* fromHandle(qint32 handle);

    // Client size in pixels, and the same in twips.
    virtual QSize clientSize() const = 0;
    qint32 Width() const { return clientSize().width() * kTwipsPerPixel; }
    qint32 Height() const { return clientSize().height() * kTwipsPerPixel; }
    virtual qint64 hWnd() const { return handle_; }

    // ---- Settings kept as written (see GraphModel.h for the list) ----
#define CORV_GRAPH_ACCESSORS(type, name, def)                  \
    type name() const { return m_.name; }                      \
    void set##name(type v) { m_.name = v; touch(); }
    CORV_GRAPH_SETTINGS(CORV_GRAPH_ACCESSORS)
#undef CORV_GRAPH_ACCESSORS

    // ---- Shape and data ----
    int Subsets() const { return m_.subsets(); }
    void setSubsets(int n);
    int Points() const { return m_.points(); }
    void setPoints(int n);
    float YData(int subset, int point) const;
    void setYData(int subset, int point, float v);

    // ---- Indexed lists (index -1 truncates) ----
#define CORV_GRAPH_LIST(type, name)                                  \
    type name(int i) const { return m_.name.get(i); }                \
    void set##name(int i, type v) { writeList(m_.name, i, v); }
    CORV_GRAPH_LIST(int, PlottingMethods)
    CORV_GRAPH_LIST(int, SubsetPointTypes)
    CORV_GRAPH_LIST(int, SubsetLineTypes)
    CORV_GRAPH_LIST(qint32, SubsetColors)
    CORV_GRAPH_LIST(QString, SubsetLabels)
    CORV_GRAPH_LIST(int, SubsetsToLegend)
    CORV_GRAPH_LIST(int, RandomSubsetsToGraph)
    CORV_GRAPH_LIST(int, MultiAxesSubsets)
    CORV_GRAPH_LIST(double, MultiAxesProportions)
    CORV_GRAPH_LIST(QString, MultiSubTitles)
    CORV_GRAPH_LIST(QString, MultiBottomTitles)
    CORV_GRAPH_LIST(QString, PointLabels)
    CORV_GRAPH_LIST(double, AltFrequencies)
    CORV_GRAPH_LIST(double, GraphAnnotationX)
    CORV_GRAPH_LIST(double, GraphAnnotationY)
    CORV_GRAPH_LIST(int, GraphAnnotationAxis)
    CORV_GRAPH_LIST(int, GraphAnnotationType)
    CORV_GRAPH_LIST(qint32, GraphAnnotationColor)
    CORV_GRAPH_LIST(QString, GraphAnnotationText)
    CORV_GRAPH_LIST(double, VertLineAnnotation)
    CORV_GRAPH_LIST(int, VertLineAnnotationType)
    CORV_GRAPH_LIST(QString, VertLineAnnotationText)
#undef CORV_GRAPH_LIST
    int annotationCount() const { return m_.annotationCount(); }

    // ---- Axes: these address the axis chosen by WorkingAxis ----
    int WorkingAxis() const { return m_.WorkingAxis; }
    void setWorkingAxis(int a);
#define CORV_GRAPH_AXIS(type, name)                                   \
    type name() const { return m_.axisOrDefault(m_.WorkingAxis).name; } \
    void set##name(type v) { m_.axis(m_.WorkingAxis).name = v; touch(); }
    CORV_GRAPH_AXIS(int, ManualScaleControlY)
    CORV_GRAPH_AXIS(double, ManualMinY)
    CORV_GRAPH_AXIS(double, ManualMaxY)
    CORV_GRAPH_AXIS(double, ZoomMinY)
    CORV_GRAPH_AXIS(double, ZoomMaxY)
    CORV_GRAPH_AXIS(int, YAxisScaleControl)
    CORV_GRAPH_AXIS(bool, LogScaleExpLabels)
    CORV_GRAPH_AXIS(int, ShowYAxis)
    CORV_GRAPH_AXIS(int, ShowTickMarkY)
    CORV_GRAPH_AXIS(int, ShowTickMarkRY)
#undef CORV_GRAPH_AXIS

    // ---- Zoom and scroll ----
    bool ZoomMode() const { return m_.ZoomMode; }
    void setZoomMode(bool on);
    int HorzScrollPos() const { return m_.HorzScrollPos; }
    void setHorzScrollPos(int first);
    // Points shown at once when zoomed (library property 3325; 0 when unset).
    int pointsToGraph() const { return m_.pointsToGraph; }
    void setPointsToGraph(int n);

    // ---- Cursor and pointer ----
    int CursorMode() const { return m_.CursorMode; }
    void setCursorMode(int mode);
    int CursorPoint() const { return m_.CursorPoint; }
    void setCursorPoint(int point);  // raises CursorMoved when it changes
    int CursorSubset() const { return m_.CursorSubset; }
    void setCursorSubset(int subset);
    int HandCursor() const { return PointerHand; }
    // The pointer shown over the chart; it takes effect at once.
    int ArrowCursor() const { return m_.ArrowCursor; }
    void setArrowCursor(int code);
    // The pointer the surface shows now: HandCursor over a reported hot spot, else ArrowCursor.
    int currentPointer() const { return currentPointer_; }

    // ---- Redraw ----
    void PEactions(int action);
    void PEpartialresetimage(int firstPoint, int count);
    // Lays the image out for w x h pixels; 0, 0 returns to the client size.
    void PEresetimage(int w, int h);
    // A metafile (picture) of the current image at the current image size.
    QPicture PEgetmeta();
    // Fills client pixels left..right-1, top..bottom-1 with a colour straight onto the shown
    // window, over the image: the box lasts until the image is next rebuilt.
    void FillRect(int left, int top, int right, int bottom, qint32 color);
    struct WindowBox {
        QRect rect;
        qint32 color = 0;
    };
    // The boxes filled since the image was last rebuilt.
    const std::vector<WindowBox>& windowBoxes() const { return windowBoxes_; }

    // ---- Pictures outside: size in pixels for bitmaps, hundredths of a millimetre for metafiles.
    // A bitmap file is PNG when its name ends in .png, else a Windows bitmap; a metafile file is
    // PDF when its name ends in .pdf, else SVG. They answer false when the file cannot be written.
    bool PEcopybitmaptoclipboard(QSize size);
    bool PEcopybitmaptofile(QSize size, const QString& fileName);
    bool PEcopymetatoclipboard(QSize size);
    bool PEcopymetatofile(QSize size, const QString& fileName);
    // Renders the chart for the given pixel size (no scroll bar, no cursor).
    QImage renderImage(QSize size) const;

    // ---- Library interface by numeric id ----
    void PEnset(int id, qint64 value);
    qint64 PEnget(int id) const;
    // All Y values at once (id 2140), subset after subset.
    void PEvset(int id, const float* data, int count);
    // Count elements from first, from the array or all set to the one value.
    void PEvsetEx(int id, int first, int count, const double* array, const double* one);
    void PEvsetEx(int id, int first, int count, const qint32* array, const qint32* one);
    void PEvsetEx(int id, int first, int count, const float* array, const float* one);
    void PEvsetEx(int id, int first, int count, const QString* array, const QString* one);
    void PEvgetEx(int id, int first, int count, double* out) const;
    void PEvgetEx(int id, int first, int count, qint32* out) const;
    void PEvgetEx(int id, int first, int count, QString* out) const;
    // Structures: 2637 the last mouse-move point, 2610 the last hot-spot record. PEvget answers
    // false (and leaves out alone) for another id.
    bool PEvget(int id, QPoint& out) const;
    bool PEvget(int id, HotSpot& out) const;
    QPoint lastMouseMovePoint() const { return lastMouse_; }
    const HotSpot& hotSpotData() const { return hotSpot_; }
    // Hit test at a client pixel; the record is kept for hotSpotData().
    void PEgethotspot(int x, int y);

    // Graph position <-> client pixel on one axis. direction -1 (or any non-zero): graph to
    // pixel; 0: pixel to graph, and axis becomes the axis under the pixel. X is the point number
    // from 1; Y is in the axis' values (also on a log axis).
    void PEconvpixeltograph(int& axis, int& xPixel, int& yPixel, double& x, double& y, bool rightAxis,
                            bool topAxis, int direction);
    // The same without rounding to whole pixels.
    QPointF graphToPixel(int axis, double x, double y);
    void pixelToGraph(QPointF pixel, int& axis, double& x, double& y);

    // Generic numeric-id adapter over the above (index for array ids).
    void setById(int id, const QVariant& value, int index = 0);
    QVariant getById(int id, int index = 0) const;

    // Saves and loads the surface's state (data, looks, annotations, scales, zoom).
    bool PEsavetofile(const QString& fileName) const;
    bool PEloadfromfile(const QString& fileName);

    // Layout for the current client (or reset image) size, cached by model revision.
    const GraphLayout& graphLayout();
    // Hit test without side effects.
    HotSpot hitTest(QPointF pixel);

    // The picture shown under the pointer while the surface's content is dragged.
    QPixmap DragIcon() const { return dragIcon_; }
    void setDragIcon(const QPixmap& icon) { dragIcon_ = icon; }

    // Starts dragging the surface's content (the chart drags a series to another subgraph);
    // DragOver and DragDrop follow on the surface it is dropped on.
    virtual void Drag() { record(QStringLiteral("Drag")); }

    // A left button press and release sent to the surface at a client pixel, handled at once as
    // a click of the user's: mouse-down, hot-spot and mouse-up events (the chart turns a right
    // click into a left one this way).
    virtual void sendLeftButtonDown(QPointF pixel);
    virtual void sendLeftButtonUp(QPointF pixel);

    // Raising events (the widget calls these; tests of chart code call them on the fake).
    void raiseMouseDown(int button, int shift, QPointF pixel);
    void raiseMouseMove(int button, int shift, QPointF pixel);
    void raiseMouseUp(int button, int shift, QPointF pixel);
    void raiseHotSpot(const HotSpot& h, bool dblClk);
    void raiseKeyDown(int keyCode, int shift);
    void raiseZoomIn() { if (events.ZoomIn) events.ZoomIn(); }
    // A horizontal scroll request with a scroll code; the surface scrolls by itself unless the
    // PreHScroll handler sets SBCode to -1.
    void requestHorzScroll(int code, int pos);
    // A zoom box over client pixels x1..x2: zooms to the points under it and raises ZoomIn.
    bool zoomToPixels(double x1, double x2);

protected:
    // Records one library operation (the fake keeps the list).
    virtual void record(const QString& /*operation*/) {}
    // The image must be rebuilt and shown; the cursor or other overlays changed.
    virtual void imageInvalidated() {}
    // Points firstPoint .. firstPoint + count - 1 (from 0) must be drawn again on the image as it
    // stands; a surface that cannot repaint part of its image rebuilds all of it.
    virtual void imagePartlyInvalidated(int /*firstPoint*/, int /*count*/) { imageInvalidated(); }
    virtual void overlayChanged() {}
    virtual void pointerChanged(int /*code*/) {}
    virtual void launchMaximized() {}
    // Image size in force (PEresetimage) or the client size.
    QSize imageSize() const;
    LayoutOptions layoutOptions_;
    int currentPointer_ = PointerArrow;

private:
    template <class T>
    void writeList(IndexedList<T>& list, int index, const T& value);
    // Records a run write of the library interface ("PEvsetEx id first count").
    void recordRun(int id, int first, int count);
    QImage renderFor(QSize size, bool forExport) const;

    GraphModel m_;
    qint32 handle_ = 0;
    quint64 revision_ = 1;
    quint64 layoutRevision_ = 0;
    QSize layoutSize_;
    GraphLayout layout_;
    std::optional<QSize> resetSize_;
    QPoint lastMouse_;
    HotSpot hotSpot_;
    QPixmap dragIcon_;

protected:
    std::vector<WindowBox> windowBoxes_;
};

} // namespace corv::graph
