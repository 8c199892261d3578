#include "controls/GraphControl.h"

#include "core/err/Guard.h"
#include "core/ui/Connect.h"

#include "controls/GraphRenderer.h"

#include <QCoreApplication>
#include <QDrag>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>

namespace corv {

using namespace graph;

namespace {

const char* const kDragMime = "application/x-corv-graph-drag";

int buttonCode(Qt::MouseButton b)
{
    switch (b) {
    case Qt::LeftButton: return ButtonLeft;
    case Qt::RightButton: return ButtonRight;
    case Qt::MiddleButton: return ButtonMiddle;
    default: return 0;
    }
}

int buttonsCode(Qt::MouseButtons b)
{
    return (b & Qt::LeftButton ? ButtonLeft : 0) | (b & Qt::RightButton ? ButtonRight : 0) |
           (b & Qt::MiddleButton ? ButtonMiddle : 0);
}

int shiftCode(Qt::KeyboardModifiers m)
{
    return (m & Qt::ShiftModifier ? ShiftShift : 0) | (m & Qt::ControlModifier ? ShiftCtrl : 0) |
           (m & Qt::AltModifier ? ShiftAlt : 0);
}

// Windows virtual-key code of a Qt key (letters, digits, arrows and the common keys).
int keyCode(int key)
{
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return 'A' + (key - Qt::Key_A);
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return '0' + (key - Qt::Key_0);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return 0x70 + (key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Left: return 0x25;
    case Qt::Key_Up: return 0x26;
    case Qt::Key_Right: return 0x27;
    case Qt::Key_Down: return 0x28;
    case Qt::Key_PageUp: return 0x21;
    case Qt::Key_PageDown: return 0x22;
    case Qt::Key_End: return 0x23;
    case Qt::Key_Home: return 0x24;
    case Qt::Key_Escape: return 0x1B;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 0x0D;
    case Qt::Key_Delete: return 0x2E;
    case Qt::Key_Insert: return 0x2D;
    case Qt::Key_Space: return 0x20;
    case Qt::Key_Tab: return 0x09;
    case Qt::Key_Backspace: return 0x08;
    case Qt::Key_Shift: return 0x10;
    case Qt::Key_Control: return 0x11;
    case Qt::Key_Alt: return 0x12;
    default: return 0;
    }
}

Qt::CursorShape shapeOf(int code)
{
    switch (code) {
    case PointerIBeam: return Qt::IBeamCursor;
    case PointerCross: return Qt::CrossCursor;
    case PointerSizeWE: return Qt::SizeHorCursor;
    case PointerHand: return Qt::PointingHandCursor;
    default: return Qt::ArrowCursor;
    }
}

// The chart surface whose content a drag carries, or null.
graph::GraphSurface* dragSourceOf(const QMimeData* mime)
{
    if (!mime || !mime->hasFormat(QString::fromLatin1(kDragMime)))
        return nullptr;
    bool ok = false;
    const qint32 handle = mime->data(QString::fromLatin1(kDragMime)).toInt(&ok);
    return ok ? graph::GraphSurface::fromHandle(handle) : nullptr;
}

// Events reach chart code from the event loop: failures go to the error handler, and nothing
// escapes into Qt.
template <class F>
void guarded(F&& f)
{
    err::guard(std::forward<F>(f));
}

} // namespace

GraphControl::GraphControl(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Pego1"));
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAcceptDrops(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    layoutOptions_.reserveScrollBar = true;
    scroll_ = new QScrollBar(Qt::Horizontal, this);
    scroll_->hide();
    connect(scroll_, &QScrollBar::actionTriggered, this, [this](int a) { guarded([&] { onScrollAction(a); }); });
    connect(scroll_, &QScrollBar::sliderReleased, this, [this] {
        guarded([&] { requestHorzScroll(4, scroll_->sliderPosition()); syncScrollBar(); });
    });
}

GraphControl::~GraphControl() = default;

qint64 GraphControl::hWnd() const
{
    return hObject();
}

void GraphControl::setRubberBand(const QVector<QLineF>& lines, qint32 color)
{
    rubber_ = lines;
    rubberColor_ = color;
    update();
}

void GraphControl::clearRubberBand()
{
    rubber_.clear();
    update();
}

const QImage& GraphControl::cachedImage()
{
    if (!cacheValid_ || cache_.size() != size() * devicePixelRatioF())
        rebuildImage();
    else if (!pendingBand_.isEmpty())
        repaintBand();
    return cache_;
}

GraphControl::Geometry GraphControl::geometryOf(const GraphLayout& L)
{
    Geometry g;
    g.size = L.size;
    g.plotX = L.plotX;
    g.xLo = L.xLo;
    g.xHi = L.xHi;
    for (const AxisLayout& a : L.axes)
        g.axisRanges.insert(g.axisRanges.end(), {a.lo, a.hi, a.log ? 1.0 : 0.0, a.rect.top(), a.rect.bottom()});
    return g;
}

void GraphControl::imagePartlyInvalidated(int firstPoint, int count)
{
    // Only an image of the same geometry can be patched: a changed scale or window of points
    // moves everything, and the whole image is built again.
    if (!cacheValid_ || paintFailed_ || count <= 0 || cache_.size() != size() * devicePixelRatioF() ||
        geometryOf(graphLayout()) != cacheGeometry_) {
        imageInvalidated();
        return;
    }
    const GraphLayout& L = graphLayout();
    // Point p (from 0) stands at graph X p + 1; the band reaches a neighbour on each side, so that
    // the lines joining the points are drawn again too, and half a bar's width beyond.
    const double x0 = L.xToPixel(firstPoint), x1 = L.xToPixel(double(firstPoint) + count + 1);
    const int reach = int(std::ceil(L.pixelsPerPoint() / 2)) + 4;
    const int left = std::max(0, int(std::floor(std::min(x0, x1))) - reach);
    const int right = std::min(width(), int(std::ceil(std::max(x0, x1))) + reach);
    if (right <= left)
        return;
    const QRect band(left, 0, right - left, std::max(1, height()));
    pendingBand_ = pendingBand_.united(band);
    update(band);
}

void GraphControl::repaintBand()
{
    const QRect band = std::exchange(pendingBand_, QRect());
    GraphRenderer::renderBand(cache_, model(), graphLayout(), band);
}

void GraphControl::rebuildImage()
{
    const qreal dpr = devicePixelRatioF();
    const QSize px = QSize(std::max(1, width()), std::max(1, height())) * dpr;
    if (cache_.size() != px)
        cache_ = QImage(px, QImage::Format_ARGB32_Premultiplied);
    cache_.setDevicePixelRatio(dpr);
    pendingBand_ = QRect();
    paintImage(cache_);
    cacheGeometry_ = geometryOf(graphLayout());
    cacheValid_ = true;
}

void GraphControl::paintImage(QImage& image)
{
    GraphRenderer::renderToImage(image, model(), graphLayout());
}

void GraphControl::imageInvalidated()
{
    windowBoxes_.clear();
    cacheValid_ = false;
    paintFailed_ = false;
    syncScrollBar();
    update();
}

void GraphControl::overlayChanged()
{
    update();
}

void GraphControl::pointerChanged(int code)
{
    setCursor(shapeOf(code));
}

// The maximised view is a modal window of its own; the call returns once the user closed it.
void GraphControl::launchMaximized()
{
    auto* copy = new GraphControl;
    copy->setAttribute(Qt::WA_DeleteOnClose);
    copy->setWindowModality(Qt::ApplicationModal);
    copy->model() = model();
    copy->touch();
    copy->setWindowTitle(MainTitle());
    // Kept by value: this surface may be gone by the time the view closes.
    const std::function<void(bool)> watch = events.MaximizedView;
    QEventLoop untilClosed;
    QObject::connect(copy, &QObject::destroyed, &untilClosed, &QEventLoop::quit);
    copy->showMaximized();
    if (watch)
        watch(true);
    untilClosed.exec();
    if (watch)
        watch(false);
}

void GraphControl::paintEvent(QPaintEvent*)
{
    // Painting runs inside Qt's paint code, which no exception may cross and where no dialog
    // may open. So a failure (also one on the thread that paints the image) is caught here, the
    // desk is shown in place of the image, and the failure goes to the error handler from the
    // event loop right after.
    QPainter p(this);
    try {
        paintContent(p);
    } catch (...) {
        if (!paintFailure_) {
            paintFailure_ = std::current_exception();
            ui::post(this, [this] { repaintAfterFailure(); });
        }
        paintFailed_ = true;
        p.fillRect(rect(), toQColor(DeskColor()));
    }
}

// The guarded unit of a failed repaint, run from the event loop: it raises the kept failure,
// so the handler is asked outside the paint; on Retry it runs again and paints the image anew.
void GraphControl::repaintAfterFailure()
{
    if (std::exception_ptr failure = std::exchange(paintFailure_, nullptr))
        std::rethrow_exception(failure);
    paintFailed_ = false;
    rebuildImage();
    update();
}

void GraphControl::paintContent(QPainter& p)
{
    if (paintFailed_) {
        p.fillRect(rect(), toQColor(DeskColor()));
        return;
    }
    p.drawImage(QPoint(0, 0), cachedImage());
    for (const WindowBox& box : windowBoxes_)
        p.fillRect(box.rect, toQColor(box.color));
    const GraphLayout& L = graphLayout();
    GraphRenderer::renderCursor(p, model(), L);
    if (zooming_) {
        QRectF r(QPointF(std::min(zoomStart_.x(), zoomEnd_.x()), L.plotX.top()),
                 QPointF(std::max(zoomStart_.x(), zoomEnd_.x()), L.plotX.bottom()));
        QColor fill = toQColor(TextColor());
        fill.setAlpha(40);
        p.fillRect(r, fill);
        fill.setAlpha(160);
        p.setPen(QPen(fill, 1, Qt::DashLine));
        p.drawRect(r);
    }
    if (!rubber_.isEmpty()) {
        // Crisp one-pixel lines, like a rubber band drawn straight onto the window.
        p.setRenderHint(QPainter::Antialiasing, false);
        const bool invert = rubberColor_ == kInvertedBand;
        QPen pen(invert ? QColor(Qt::white) : toQColor(rubberColor_), 1);
        pen.setCosmetic(true);
        p.setPen(pen);
        if (invert)
            p.setCompositionMode(QPainter::CompositionMode_Difference);
        p.drawLines(rubber_);
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
}

void GraphControl::resizeEvent(QResizeEvent*)
{
    guarded([&] {
        windowBoxes_.clear();
        cacheValid_ = false;
        paintFailed_ = false;
        syncScrollBar();
    });
}

void GraphControl::syncScrollBar()
{
    const GraphModel& m = model();
    const bool show = m.ZoomMode && m.pointsToGraph > 0 && m.pointsToGraph < m.points();
    if (!show) {
        scroll_->hide();
        return;
    }
    syncingScroll_ = true;
    scroll_->setGeometry(0, height() - layoutOptions_.scrollBarHeight, width(), layoutOptions_.scrollBarHeight);
    scroll_->setRange(1, std::max(1, m.points() - m.pointsToGraph + 1));
    scroll_->setPageStep(m.pointsToGraph);
    scroll_->setSingleStep(1);
    scroll_->setValue(m.HorzScrollPos);
    scroll_->show();
    syncingScroll_ = false;
}

void GraphControl::onScrollAction(int action)
{
    if (syncingScroll_)
        return;
    int code = -1;
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub: code = 0; break;
    case QAbstractSlider::SliderSingleStepAdd: code = 1; break;
    case QAbstractSlider::SliderPageStepSub: code = 2; break;
    case QAbstractSlider::SliderPageStepAdd: code = 3; break;
    case QAbstractSlider::SliderMove: code = 5; break;
    case QAbstractSlider::SliderToMaximum: code = 6; break;
    case QAbstractSlider::SliderToMinimum: code = 7; break;
    default: return;
    }
    requestHorzScroll(code, scroll_->sliderPosition());
    scroll_->setSliderPosition(HorzScrollPos());
}

int GraphControl::separatorAt(QPointF pos)
{
    if (!MultiAxesSizing())
        return -1;
    const GraphLayout& L = graphLayout();
    for (int a = 0; a + 1 < L.axisCount(); ++a) {
        const double top = L.axes[size_t(a)].rect.bottom(), bottom = L.axes[size_t(a) + 1].rect.top();
        if (pos.y() >= top - 1 && pos.y() <= bottom + 1 && pos.x() >= L.plotX.left() && pos.x() <= L.plotX.right())
            return a;
    }
    return -1;
}

void GraphControl::updatePointer(QPointF pos)
{
    int code = ArrowCursor();
    if (zooming_ || AllowZooming() == PEAZ_HORIZONTAL)
        code = ZoomCursor();
    if (separatorAt(pos) >= 0 || sizingAxis_ >= 0) {
        setCursor(Qt::SizeVerCursor);
        currentPointer_ = code;
        return;
    }
    if (AllowDataHotSpots() || AllowSubsetHotSpots() || AllowGraphAnnotHotSpots()) {
        if (hitTest(pos).nHotSpotType != PEHS_NONE)
            code = HandCursor();
    }
    currentPointer_ = code;
    setCursor(shapeOf(code));
}

void GraphControl::mousePressEvent(QMouseEvent* e)
{
    guarded([&] {
        const QPointF pos = e->position();
        pressButton_ = buttonCode(e->button());
        const int shift = shiftCode(e->modifiers());
        setFocus(Qt::MouseFocusReason);
        raiseMouseDown(pressButton_, shift, pos);
        const GraphLayout& L = graphLayout();
        if (pressButton_ == ButtonLeft && (sizingAxis_ = separatorAt(pos)) >= 0)
            return;
        if (pressButton_ == ButtonLeft && AllowZooming() == PEAZ_HORIZONTAL && L.plotX.contains(pos)) {
            zooming_ = true;
            zoomStart_ = zoomEnd_ = pos;
            return;
        }
        const HotSpot h = hitTest(pos);
        if (h.nHotSpotType != PEHS_NONE)
            raiseHotSpot(h, false);
        if (MouseCursorControl() && CursorMode() == PECM_FLOATING && pressButton_ != ButtonRight) {
            const int p = int(std::lround(L.pixelToX(pos.x()))) - 1;
            if (p >= L.first && p < L.first + L.count)
                setCursorPoint(p);
        }
    });
}

void GraphControl::mouseDoubleClickEvent(QMouseEvent* e)
{
    guarded([&] {
        const QPointF pos = e->position();
        raiseMouseDown(buttonCode(e->button()), shiftCode(e->modifiers()), pos);
        const HotSpot h = hitTest(pos);
        if (h.nHotSpotType != PEHS_NONE)
            raiseHotSpot(h, true);
    });
}

void GraphControl::mouseMoveEvent(QMouseEvent* e)
{
    guarded([&] {
        const QPointF pos = e->position();
        if (sizingAxis_ >= 0) {
            // Move the boundary: the two neighbouring axes share their heights anew.
            const GraphLayout& L = graphLayout();
            const int a = sizingAxis_;
            const QRectF r1 = L.axes[size_t(a)].rect, r2 = L.axes[size_t(a) + 1].rect;
            const double total = r1.height() + r2.height();
            const double h1 = std::clamp(pos.y() - r1.top(), 12.0, total - 12.0);
            const double p1 = MultiAxesProportions(a), p2 = MultiAxesProportions(a + 1);
            double sum = 0;
            for (int i = 0; i < L.axisCount(); ++i)
                sum += L.axes[size_t(i)].rect.height();
            const double pairShare = (p1 > 0 && p2 > 0) ? p1 + p2 : total / sum;
            setMultiAxesProportions(a, pairShare * h1 / total);
            setMultiAxesProportions(a + 1, pairShare * (total - h1) / total);
            for (int i = 0; i < L.axisCount(); ++i)
                if (MultiAxesProportions(i) <= 0)
                    setMultiAxesProportions(i, L.axes[size_t(i)].rect.height() / sum);
            imageInvalidated();
        } else if (zooming_) {
            zoomEnd_ = pos;
            update();
        }
        updatePointer(pos);
        raiseMouseMove(buttonsCode(e->buttons()), shiftCode(e->modifiers()), pos);
    });
}

void GraphControl::mouseReleaseEvent(QMouseEvent* e)
{
    guarded([&] {
        const QPointF pos = e->position();
        sizingAxis_ = -1;
        if (zooming_) {
            zooming_ = false;
            zoomEnd_ = pos;
            update();
            if (std::abs(zoomEnd_.x() - zoomStart_.x()) >= 3)
                zoomToPixels(zoomStart_.x(), zoomEnd_.x());
        }
        raiseMouseUp(buttonCode(e->button()), shiftCode(e->modifiers()), pos);
    });
}

void GraphControl::keyPressEvent(QKeyEvent* e)
{
    guarded([&] { raiseKeyDown(keyCode(e->key()), shiftCode(e->modifiers())); });
}

void GraphControl::sendLeftButtonDown(QPointF pixel)
{
    record(QStringLiteral("sendLeftButtonDown %1 %2").arg(pixel.x()).arg(pixel.y()));
    QMouseEvent e(QEvent::MouseButtonPress, pixel, mapToGlobal(pixel), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(this, &e);
}

void GraphControl::sendLeftButtonUp(QPointF pixel)
{
    record(QStringLiteral("sendLeftButtonUp %1 %2").arg(pixel.x()).arg(pixel.y()));
    QMouseEvent e(QEvent::MouseButtonRelease, pixel, mapToGlobal(pixel), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(this, &e);
}

void GraphControl::Drag()
{
    record(QStringLiteral("Drag"));
    auto* drag = new QDrag(this);
    auto* mime = new QMimeData;
    mime->setData(QString::fromLatin1(kDragMime), QByteArray::number(hObject()));
    drag->setMimeData(mime);
    if (!DragIcon().isNull())
        drag->setPixmap(DragIcon());
    drag->exec(Qt::MoveAction);
}

void GraphControl::dragEnterEvent(QDragEnterEvent* e)
{
    guarded([&] {
        if (!e->mimeData()->hasFormat(QString::fromLatin1(kDragMime)))
            return;
        e->acceptProposedAction();
        const graph::GraphSurface* src = dragSourceOf(e->mimeData());
        dragSourceHandle_ = src ? src->hObject() : 0;
        if (events.DragOver)
            events.DragOver(fromHandle(dragSourceHandle_), float(e->position().x() * kTwipsPerPixel), float(e->position().y() * kTwipsPerPixel), 0);
    });
}

void GraphControl::dragMoveEvent(QDragMoveEvent* e)
{
    e->acceptProposedAction();
    guarded([&] {
        if (events.DragOver)
            events.DragOver(dragSourceOf(e->mimeData()), float(e->position().x() * kTwipsPerPixel), float(e->position().y() * kTwipsPerPixel), 2);
    });
}

void GraphControl::dragLeaveEvent(QDragLeaveEvent*)
{
    guarded([&] {
        if (events.DragOver)
            events.DragOver(fromHandle(dragSourceHandle_), 0, 0, 1);
    });
}

void GraphControl::dropEvent(QDropEvent* e)
{
    e->acceptProposedAction();
    guarded([&] {
        if (events.DragDrop)
            events.DragDrop(dragSourceOf(e->mimeData()), float(e->position().x() * kTwipsPerPixel),
                            float(e->position().y() * kTwipsPerPixel));
    });
}

} // namespace corv
