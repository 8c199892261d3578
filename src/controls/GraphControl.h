#pragma once
// The chart drawing surface as a widget: paints the model from a cached image that the redraw
// actions rebuild, shows the floating cursor, the zoom box and a drawing's rubber band over it,
// offers the horizontal scroll bar while zoomed, and turns mouse, key, scroll and drag input into
// the surface's events.

#include "controls/GraphSurface.h"

#include <QImage>
#include <QLineF>
#include <QVector>
#include <QWidget>

#include <exception>
#include <vector>

class QPainter;
class QScrollBar;

namespace corv {

class GraphControl : public QWidget, public graph::GraphSurface {
    Q_OBJECT
public:
    explicit GraphControl(QWidget* parent = nullptr);
    ~GraphControl() override;

    QSize clientSize() const override { return size(); }
    qint64 hWnd() const override;

    // Lines drawn over the image without rebuilding it (a drawing in progress), client pixels.
    // Colour kInvertedBand inverts the pixels under the lines, so the band shows on any
    // background.
    static constexpr qint32 kInvertedBand = -1;
    void setRubberBand(const QVector<QLineF>& lines, qint32 color = kInvertedBand);
    void clearRubberBand();

    void Drag() override;
    void sendLeftButtonDown(QPointF pixel) override;
    void sendLeftButtonUp(QPointF pixel) override;

    // The image as painted now (rebuilt when an action asked for it).
    const QImage& cachedImage();

    QSize sizeHint() const override { return QSize(800, 500); }

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void dragEnterEvent(QDragEnterEvent*) override;
    void dragMoveEvent(QDragMoveEvent*) override;
    void dragLeaveEvent(QDragLeaveEvent*) override;
    void dropEvent(QDropEvent*) override;

    void imageInvalidated() override;
    void imagePartlyInvalidated(int firstPoint, int count) override;
    void overlayChanged() override;
    void pointerChanged(int code) override;
    void launchMaximized() override;

    // Paints the chart into the image the widget shows (off the GUI thread, see GraphRenderer).
    virtual void paintImage(QImage& image);

private:
    void rebuildImage();
    void repaintBand();
    // What the image's geometry depends on: a partial repaint is exact only while it holds.
    struct Geometry {
        QSize size;
        QRectF plotX;
        double xLo = 0, xHi = 0;
        std::vector<double> axisRanges;  // lo, hi, log and rectangle of each axis
        bool operator==(const Geometry&) const = default;
    };
    static Geometry geometryOf(const graph::GraphLayout& L);
    void paintContent(QPainter& p);
    void repaintAfterFailure();
    void syncScrollBar();
    void onScrollAction(int action);
    void updatePointer(QPointF pos);
    int separatorAt(QPointF pos);

    QImage cache_;
    bool cacheValid_ = false;
    Geometry cacheGeometry_;
    // Pixel columns to paint again before the image is next shown (empty: none).
    QRect pendingBand_;
    // A repaint failed: the desk is shown until the image is asked for anew. The failure waits
    // for its report from the event loop.
    bool paintFailed_ = false;
    std::exception_ptr paintFailure_;
    QScrollBar* scroll_ = nullptr;
    bool syncingScroll_ = false;
    // Zoom box.
    bool zooming_ = false;
    QPointF zoomStart_, zoomEnd_;
    // Dragging the boundary between two axes.
    int sizingAxis_ = -1;
    QVector<QLineF> rubber_;
    qint32 rubberColor_ = 0;
    int pressButton_ = 0;
    // Surface whose content is being dragged over this one (from the drag's enter).
    qint32 dragSourceHandle_ = 0;
};

} // namespace corv
