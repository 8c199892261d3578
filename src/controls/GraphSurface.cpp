#include "controls/GraphSurface.h"

#include "controls/GraphRenderer.h"
#include "core/err/Error.h"

#include <QBuffer>
#include <QClipboard>
#include <QDataStream>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QMimeData>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QSaveFile>
#include <QSvgGenerator>

#include <cmath>

namespace corv::graph {

namespace {

QHash<qint32, GraphSurface*>& handles()
{
    static QHash<qint32, GraphSurface*> h;
    return h;
}
qint32 nextHandle()
{
    static qint32 n = 0x4700;
    return ++n;
}

// A position or count as an int, held within +-1e9; a NaN gives 0. Positions far off the image
// and counts beyond any list come out held instead of overflowing.
int heldInt(double v)
{
    return std::isnan(v) ? 0 : int(std::clamp(v, -1e9, 1e9));
}

int countOf(int v) { return v; }
int countOf(double v) { return heldInt(v); }
int countOf(const QString& v) { return v.trimmed().toInt(); }

// Upper bound of an annotation index written through the library calls.
constexpr int kMaxListIndex = 10'000'000;

// Bitmaps larger than this are drawn at a proportional scale so texts and lines keep their
// proportions on printer-sized images.
constexpr int kPlainWidthLimit = 2200;

double hundredthsMmToPixels(int v) { return v / 2540.0 * 96.0; }

} // namespace

GraphSurface::GraphSurface() : handle_(nextHandle())
{
    handles().insert(handle_, this);
}

GraphSurface::~GraphSurface()
{
    handles().remove(handle_);
}

GraphSurface* GraphSurface::fromHandle(qint32 handle)
{
    return handles().value(handle, nullptr);
}

template <class T>
void GraphSurface::writeList(IndexedList<T>& list, int index, const T& value)
{
    if (index == -1)
        list.resize(std::clamp(countOf(value), 0, kMaxListIndex));
    else if (index >= 0 && index < kMaxListIndex)
        list.set(index, value);
    touch();
}

template void GraphSurface::writeList<int>(IndexedList<int>&, int, const int&);
template void GraphSurface::writeList<double>(IndexedList<double>&, int, const double&);
template void GraphSurface::writeList<QString>(IndexedList<QString>&, int, const QString&);

namespace {
// Largest data buffer the surface takes (subsets x points).
constexpr qint64 kMaxCellsShown = 400'000'000;
} // namespace

void GraphSurface::setSubsets(int n)
{
    n = std::max(0, n);
    if (qint64(n) * m_.points() > kMaxCellsShown)
        err::raise(7);  // out of memory
    m_.setShape(n, m_.points());
    touch();
}

void GraphSurface::setPoints(int n)
{
    n = std::max(0, n);
    if (qint64(n) * m_.subsets() > kMaxCellsShown)
        err::raise(7);
    m_.setShape(m_.subsets(), n);
    touch();
}

float GraphSurface::YData(int subset, int point) const
{
    return m_.validCell(subset, point) ? m_.y(subset, point) : 0.0f;
}

void GraphSurface::setYData(int subset, int point, float v)
{
    if (m_.validCell(subset, point)) {
        m_.setY(subset, point, v);
        touch();
    }
}

void GraphSurface::setWorkingAxis(int a)
{
    m_.WorkingAxis = std::max(0, a);
    m_.axis(m_.WorkingAxis);
    touch();
}

void GraphSurface::setZoomMode(bool on)
{
    m_.ZoomMode = on;
    touch();
}

void GraphSurface::setHorzScrollPos(int first)
{
    const bool moved = first != m_.HorzScrollPos;
    m_.HorzScrollPos = first;
    touch();
    // The shown window moves at once, as with the scroll bar.
    if (moved && m_.ZoomMode)
        imageInvalidated();
}

void GraphSurface::setPointsToGraph(int n)
{
    m_.pointsToGraph = std::max(0, n);
    touch();
}

void GraphSurface::setArrowCursor(int code)
{
    m_.ArrowCursor = code;
    currentPointer_ = code;
    pointerChanged(code);
}

void GraphSurface::setCursorMode(int mode)
{
    m_.CursorMode = mode;
    overlayChanged();
}

void GraphSurface::setCursorPoint(int point)
{
    if (point == m_.CursorPoint)
        return;
    m_.CursorPoint = point;
    overlayChanged();
    if (events.CursorMoved)
        events.CursorMoved();
}

void GraphSurface::setCursorSubset(int subset)
{
    if (subset == m_.CursorSubset)
        return;
    m_.CursorSubset = subset;
    overlayChanged();
    if (events.CursorMoved)
        events.CursorMoved();
}

// ---- Redraw ----

void GraphSurface::PEactions(int action)
{
    record(QStringLiteral("PEactions %1").arg(action));
    switch (action) {
    case REINITIALIZE_RESETIMAGE:
    case RESET_IMAGE:
        imageInvalidated();
        break;
    case INVALIDATE_RECT:
        overlayChanged();
        break;
    case LAUNCH_MAXIMIZE:
        launchMaximized();
        break;
    default:  // REINITIALIZE: nothing to show until the image is reset
        break;
    }
}

void GraphSurface::PEpartialresetimage(int firstPoint, int count)
{
    record(QStringLiteral("PEpartialresetimage %1 %2").arg(firstPoint).arg(count));
    imagePartlyInvalidated(firstPoint, count);
}

void GraphSurface::PEresetimage(int w, int h)
{
    record(QStringLiteral("PEresetimage %1 %2").arg(w).arg(h));
    if (w > 0 && h > 0)
        resetSize_ = QSize(w, h);
    else
        resetSize_.reset();
    touch();
    imageInvalidated();
}

QSize GraphSurface::imageSize() const
{
    if (resetSize_)
        return *resetSize_;
    const QSize s = clientSize();
    return QSize(std::max(1, s.width()), std::max(1, s.height()));
}

QImage GraphSurface::renderFor(QSize size, bool forExport) const
{
    size = QSize(std::clamp(size.width(), 1, 20000), std::clamp(size.height(), 1, 20000));
    QImage img(size, QImage::Format_ARGB32_Premultiplied);
    const double scale = size.width() > kPlainWidthLimit ? size.width() / 1100.0 : 1.0;
    const QSize logical(int(size.width() / scale), int(size.height() / scale));
    LayoutOptions opt = layoutOptions_;
    opt.reserveScrollBar = opt.reserveScrollBar && !forExport;
    const GraphLayout L = GraphLayout::compute(m_, logical, opt);
    GraphRenderer::renderToImage(img, m_, L, scale);
    return img;
}

QImage GraphSurface::renderImage(QSize size) const
{
    return renderFor(size, true);
}

QPicture GraphSurface::PEgetmeta()
{
    record(QStringLiteral("PEgetmeta"));
    QPicture pic;
    const QSize size = imageSize();
    QPainter p(&pic);
    const double scale = size.width() > kPlainWidthLimit ? size.width() / 1100.0 : 1.0;
    p.scale(scale, scale);
    const GraphLayout L = GraphLayout::compute(m_, QSize(int(size.width() / scale), int(size.height() / scale)));
    GraphRenderer::render(p, m_, L);
    p.end();
    return pic;
}

void GraphSurface::FillRect(int left, int top, int right, int bottom, qint32 color)
{
    record(QStringLiteral("FillRect %1 %2 %3 %4 %5").arg(left).arg(top).arg(right).arg(bottom).arg(color));
    if (right <= left || bottom <= top)
        return;
    windowBoxes_.push_back({QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)), color});
    overlayChanged();
}

bool GraphSurface::PEcopybitmaptoclipboard(QSize size)
{
    record(QStringLiteral("PEcopybitmaptoclipboard %1 %2").arg(size.width()).arg(size.height()));
    if (auto* cb = QGuiApplication::clipboard()) {
        cb->setImage(renderImage(size));
        return true;
    }
    return false;
}

bool GraphSurface::PEcopybitmaptofile(QSize size, const QString& fileName)
{
    record(QStringLiteral("PEcopybitmaptofile %1 %2 %3").arg(size.width()).arg(size.height()).arg(fileName));
    const bool png = fileName.endsWith(QLatin1String(".png"), Qt::CaseInsensitive);
    QSaveFile f(fileName);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    if (!renderImage(size).save(&f, png ? "PNG" : "BMP"))
        return false;
    return f.commit();
}

namespace {

QByteArray svgOf(const GraphModel& m, QSize hundredthsMm)
{
    const QSize px(std::max(1, int(std::lround(hundredthsMmToPixels(hundredthsMm.width())))),
                   std::max(1, int(std::lround(hundredthsMmToPixels(hundredthsMm.height())))));
    QBuffer buf;
    buf.open(QIODevice::WriteOnly);
    QSvgGenerator gen;
    gen.setOutputDevice(&buf);
    gen.setResolution(96);
    gen.setSize(px);
    gen.setViewBox(QRect(QPoint(0, 0), px));
    gen.setTitle(m.MainTitle);
    QPainter p(&gen);
    GraphRenderer::render(p, m, GraphLayout::compute(m, px));
    p.end();
    return buf.data();
}

} // namespace

bool GraphSurface::PEcopymetatoclipboard(QSize size)
{
    record(QStringLiteral("PEcopymetatoclipboard %1 %2").arg(size.width()).arg(size.height()));
    auto* cb = QGuiApplication::clipboard();
    if (!cb)
        return false;
    auto* mime = new QMimeData;
    mime->setData(QStringLiteral("image/svg+xml"), svgOf(m_, size));
    mime->setImageData(renderImage(QSize(int(hundredthsMmToPixels(size.width())),
                                         int(hundredthsMmToPixels(size.height())))));
    cb->setMimeData(mime);
    return true;
}

bool GraphSurface::PEcopymetatofile(QSize size, const QString& fileName)
{
    record(QStringLiteral("PEcopymetatofile %1 %2 %3").arg(size.width()).arg(size.height()).arg(fileName));
    if (fileName.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(fileName);
        printer.setPageSize(QPageSize(QSizeF(size.width() / 100.0, size.height() / 100.0), QPageSize::Millimeter));
        printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
        QPainter p;
        if (!p.begin(&printer))
            return false;
        const QSize px(std::max(1, int(hundredthsMmToPixels(size.width()))),
                       std::max(1, int(hundredthsMmToPixels(size.height()))));
        const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
        p.scale(page.width() / double(px.width()), page.height() / double(px.height()));
        GraphRenderer::render(p, m_, GraphLayout::compute(m_, px));
        return p.end();
    }
    QSaveFile f(fileName);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(svgOf(m_, size));
    return f.commit();
}

// ---- Library interface ----

void GraphSurface::PEnset(int id, qint64 value)
{
    record(QStringLiteral("PEnset %1 %2").arg(id).arg(value));
    switch (id) {
    case pe::PointsToGraph: setPointsToGraph(int(value)); break;
    case pe::FirstPointShown: setHorzScrollPos(int(value)); break;
    default: m_.keptIds[id] = value; touch(); break;
    }
}

qint64 GraphSurface::PEnget(int id) const
{
    switch (id) {
    case pe::PointsToGraph: return m_.pointsToGraph;
    case pe::FirstPointShown: return m_.HorzScrollPos;
    case pe::SubsetsTimesPoints: return qint64(m_.subsets()) * m_.points();
    default: {
        const auto it = m_.keptIds.find(id);
        return it == m_.keptIds.end() ? 0 : it->second;
    }
    }
}

void GraphSurface::PEvset(int id, const float* data, int count)
{
    record(QStringLiteral("PEvset %1 %2").arg(id).arg(count));
    if (id != pe::YData || !data || count <= 0)
        return;
    auto& y = m_.yData();
    std::copy_n(data, std::min<size_t>(size_t(count), y.size()), y.begin());
    touch();
}

namespace {
// Clamps a run of elements to sane bounds; false when nothing is left.
bool runOk(int first, int count) { return first >= 0 && count > 0 && first <= kMaxListIndex - count; }
} // namespace

void GraphSurface::PEvsetEx(int id, int first, int count, const double* array, const double* one)
{
    recordRun(id, first, count);
    if (!runOk(first, count) || (!array && !one))
        return;
    IndexedList<double>* list = id == pe::AnnotationX ? &m_.GraphAnnotationX
                              : id == pe::AnnotationY ? &m_.GraphAnnotationY : nullptr;
    if (!list)
        return;
    for (int i = 0; i < count; ++i)
        list->set(first + i, array ? array[i] : *one);
    touch();
}

void GraphSurface::PEvsetEx(int id, int first, int count, const qint32* array, const qint32* one)
{
    recordRun(id, first, count);
    if (!runOk(first, count) || (!array && !one))
        return;
    if (id == pe::PointColors) {
        auto& c = m_.pointColors();
        const size_t end = std::min(c.size(), size_t(first) + size_t(count));
        for (size_t i = size_t(first); i < end; ++i)
            c[i] = quint32(array ? array[i - size_t(first)] : *one);
        touch();
        return;
    }
    IndexedList<int>* ilist = id == pe::AnnotationAxis ? &m_.GraphAnnotationAxis
                            : id == pe::AnnotationType ? &m_.GraphAnnotationType : nullptr;
    if (ilist) {
        for (int i = 0; i < count; ++i)
            ilist->set(first + i, array ? array[i] : *one);
    } else if (id == pe::AnnotationColor) {
        for (int i = 0; i < count; ++i)
            m_.GraphAnnotationColor.set(first + i, array ? array[i] : *one);
    } else {
        return;
    }
    touch();
}

void GraphSurface::PEvsetEx(int id, int first, int count, const float* array, const float* one)
{
    if (!runOk(first, count) || (!array && !one)) {
        recordRun(id, first, count);
        return;
    }
    if (id != pe::YData) {
        // Other ids take doubles (and are recorded there).
        std::vector<double> d(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i)
            d[size_t(i)] = array ? array[i] : *one;
        PEvsetEx(id, first, count, d.data(), nullptr);
        return;
    }
    recordRun(id, first, count);
    m_.setCells(size_t(first), size_t(count), array, one);
    touch();
}

void GraphSurface::PEvsetEx(int id, int first, int count, const QString* array, const QString* one)
{
    recordRun(id, first, count);
    if (id != pe::AnnotationText || !runOk(first, count) || (!array && !one))
        return;
    for (int i = 0; i < count; ++i)
        m_.GraphAnnotationText.set(first + i, array ? array[i] : *one);
    touch();
}

void GraphSurface::recordRun(int id, int first, int count)
{
    record(QStringLiteral("PEvsetEx %1 %2 %3").arg(id).arg(first).arg(count));
}

void GraphSurface::PEvgetEx(int id, int first, int count, double* out) const
{
    if (!out || count <= 0)
        return;
    for (int i = 0; i < count; ++i) {
        const int k = first + i;
        out[i] = id == pe::AnnotationX ? m_.GraphAnnotationX.get(k)
               : id == pe::AnnotationY ? m_.GraphAnnotationY.get(k)
               : id == pe::YData && k >= 0 && size_t(k) < m_.yData().size() ? m_.yData()[size_t(k)]
               : 0.0;
    }
}

void GraphSurface::PEvgetEx(int id, int first, int count, qint32* out) const
{
    if (!out || count <= 0)
        return;
    const auto& c = m_.pointColors();
    for (int i = 0; i < count; ++i) {
        const int k = first + i;
        qint32 v = 0;
        if (id == pe::PointColors) {
            if (k >= 0 && size_t(k) < c.size() && m_.points() > 0)
                v = c[size_t(k)] == GraphModel::kNoPointColor ? m_.SubsetColors.get(k / m_.points()) : qint32(c[size_t(k)]);
        } else if (id == pe::AnnotationAxis) {
            v = m_.GraphAnnotationAxis.get(k);
        } else if (id == pe::AnnotationType) {
            v = m_.GraphAnnotationType.get(k);
        } else if (id == pe::AnnotationColor) {
            v = m_.GraphAnnotationColor.get(k);
        }
        out[i] = v;
    }
}

void GraphSurface::PEvgetEx(int id, int first, int count, QString* out) const
{
    if (!out || count <= 0)
        return;
    for (int i = 0; i < count; ++i)
        out[i] = id == pe::AnnotationText ? m_.GraphAnnotationText.get(first + i) : QString();
}

void GraphSurface::setById(int id, const QVariant& value, int index)
{
    switch (id) {
    case pe::AnnotationX:
    case pe::AnnotationY: {
        const double v = value.toDouble();
        PEvsetEx(id, index, 1, nullptr, &v);
        break;
    }
    case pe::AnnotationAxis:
    case pe::AnnotationType:
    case pe::AnnotationColor:
    case pe::PointColors: {
        const qint32 v = qint32(value.toLongLong());
        PEvsetEx(id, index, 1, nullptr, &v);
        break;
    }
    case pe::AnnotationText: {
        const QString v = value.toString();
        PEvsetEx(id, index, 1, nullptr, &v);
        break;
    }
    case pe::YData: {
        const float v = value.toFloat();
        PEvsetEx(id, index, 1, nullptr, &v);
        break;
    }
    default:
        PEnset(id, value.toLongLong());
        break;
    }
}

QVariant GraphSurface::getById(int id, int index) const
{
    switch (id) {
    case pe::AnnotationX:
    case pe::AnnotationY:
    case pe::YData: {
        double v = 0;
        PEvgetEx(id, index, 1, &v);
        return id == pe::YData ? QVariant(float(v)) : QVariant(v);
    }
    case pe::AnnotationAxis:
    case pe::AnnotationType:
    case pe::AnnotationColor:
    case pe::PointColors: {
        qint32 v = 0;
        PEvgetEx(id, index, 1, &v);
        return v;
    }
    case pe::AnnotationText: {
        QString v;
        PEvgetEx(id, index, 1, &v);
        return v;
    }
    case pe::LastMouseMove: return lastMouse_;
    default: return PEnget(id);
    }
}

// ---- Geometry ----

const GraphLayout& GraphSurface::graphLayout()
{
    const QSize size = imageSize();
    if (layoutRevision_ != revision_ || layoutSize_ != size) {
        layout_ = GraphLayout::compute(m_, size, layoutOptions_);
        layoutRevision_ = revision_;
        layoutSize_ = size;
    }
    return layout_;
}

QPointF GraphSurface::graphToPixel(int axis, double x, double y)
{
    const GraphLayout& L = graphLayout();
    return QPointF(L.xToPixel(x), L.yToPixel(axis, y));
}

void GraphSurface::pixelToGraph(QPointF pixel, int& axis, double& x, double& y)
{
    const GraphLayout& L = graphLayout();
    axis = L.axisAt(pixel.y());
    x = L.pixelToX(pixel.x());
    y = L.pixelToY(axis, pixel.y());
}

void GraphSurface::PEconvpixeltograph(int& axis, int& xPixel, int& yPixel, double& x, double& y,
                                      bool /*rightAxis*/, bool /*topAxis*/, int direction)
{
    if (direction != 0) {
        const QPointF px = graphToPixel(axis, x, y);
        // The pixel whose square holds the position; back from a pixel, its centre is taken.
        xPixel = heldInt(std::floor(px.x()));
        yPixel = heldInt(std::floor(px.y()));
    } else {
        pixelToGraph(QPointF(xPixel + 0.5, yPixel + 0.5), axis, x, y);
    }
}

HotSpot GraphSurface::hitTest(QPointF px)
{
    const GraphLayout& L = graphLayout();
    HotSpot h;
    const double r = m_.HotSpotSize >= 2 ? 6 : m_.HotSpotSize == 1 ? 4 : 3;
    auto box = [&](QPointF c, int type, int n1, int n2) {
        h.HotSpotL = heldInt(c.x() - r);
        h.HotSpotT = heldInt(c.y() - r);
        h.HotSpotR = heldInt(c.x() + r);
        h.HotSpotB = heldInt(c.y() + r);
        h.nHotSpotType = type;
        h.n1 = n1;
        h.n2 = n2;
    };
    if (m_.AllowGraphAnnotHotSpots && m_.ShowAnnotations) {
        const int n = m_.annotationCount();
        for (int i = n - 1; i >= 0; --i) {
            const int type = m_.GraphAnnotationType.get(i);
            if (type == PEGAT_NOSYMBOL && m_.GraphAnnotationText.get(i).isEmpty())
                continue;
            const int a = std::clamp(m_.GraphAnnotationAxis.get(i), 0, L.axisCount() - 1);
            const QPointF at(L.xToPixel(m_.GraphAnnotationX.get(i)), L.yToPixel(a, m_.GraphAnnotationY.get(i)));
            bool hit = std::hypot(at.x() - px.x(), at.y() - px.y()) <= r;
            if (!hit && type == PEGAT_LINECONTINUE && i > 0) {
                const int pa = std::clamp(m_.GraphAnnotationAxis.get(i - 1), 0, L.axisCount() - 1);
                const QPointF prev(L.xToPixel(m_.GraphAnnotationX.get(i - 1)), L.yToPixel(pa, m_.GraphAnnotationY.get(i - 1)));
                const QPointF d = at - prev;
                const double len2 = d.x() * d.x() + d.y() * d.y();
                const double t = len2 > 0 ? std::clamp(QPointF::dotProduct(px - prev, d) / len2, 0.0, 1.0) : 0;
                const QPointF q = prev + t * d;
                hit = std::hypot(q.x() - px.x(), q.y() - px.y()) <= r / 2 + 1;
            }
            if (hit) {
                box(at, PEHS_GRAPHANNOTATION, i, 0);
                return h;
            }
        }
    }
    if (m_.AllowSubsetHotSpots) {
        for (const LegendEntry& e : L.legend) {
            if (e.rect.contains(px)) {
                box(e.rect.center(), PEHS_SUBSET, e.subset, 0);
                h.HotSpotL = int(e.rect.left());
                h.HotSpotR = int(e.rect.right());
                return h;
            }
        }
    }
    if (m_.AllowDataHotSpots && L.count > 0) {
        const int a = L.axisAt(px.y());
        const AxisLayout& ax = L.axes[size_t(a)];
        if (!ax.rect.contains(px))
            return h;
        const int p = int(std::lround(L.pixelToX(px.x()))) - 1;
        if (p < L.first || p >= L.first + L.count)
            return h;
        const int end = ax.firstSubset + ax.subsetCount;
        // Later subsets are drawn on top, so they are tested first.
        std::vector<std::pair<int, int>> groups;
        for (int s = ax.firstSubset; s < end;) {
            int g = GraphModel::groupSize(m_.PlottingMethods.get(s));
            if (s + g > end)
                g = 1;
            groups.push_back({s, g});
            s += g;
        }
        for (auto it = groups.rbegin(); it != groups.rend(); ++it) {
            const int s = it->first;
            if (!m_.subsetDrawn(s))
                continue;
            const float v = m_.y(s, p);
            if (m_.isNull(v))
                continue;
            const QPointF at(L.xToPixel(p + 1), L.yToPixel(a, v));
            bool hit = false;
            const int method = m_.PlottingMethods.get(s);
            if (it->second > 1) {
                const float lo = m_.y(s + 1, p);
                if (!m_.isNull(lo)) {
                    const double y1 = L.yToPixel(a, v), y2 = L.yToPixel(a, lo);
                    hit = std::fabs(px.x() - at.x()) <= std::max(r, L.pixelsPerPoint() / 2) &&
                          px.y() >= std::min(y1, y2) - r && px.y() <= std::max(y1, y2) + r;
                }
            } else if (method == PEGPM_BAR || method == PEGPM_AREA) {
                const double base = ax.log ? ax.rect.bottom() : L.yToPixel(a, 0.0);
                hit = std::fabs(px.x() - at.x()) <= std::max(r / 2, L.pixelsPerPoint() / 2) &&
                      px.y() >= std::min(at.y(), base) - r && px.y() <= std::max(at.y(), base) + r;
            } else {
                hit = std::fabs(px.y() - at.y()) <= r && std::fabs(px.x() - at.x()) <= std::max(r, L.pixelsPerPoint() / 2);
            }
            if (hit) {
                box(at, PEHS_DATAPOINT, s, p);
                return h;
            }
        }
    }
    return h;
}

bool GraphSurface::PEvget(int id, QPoint& out) const
{
    if (id != pe::LastMouseMove)
        return false;
    out = lastMouse_;
    return true;
}

bool GraphSurface::PEvget(int id, HotSpot& out) const
{
    if (id != pe::HotSpotData)
        return false;
    out = hotSpot_;
    return true;
}

void GraphSurface::PEgethotspot(int x, int y)
{
    hotSpot_ = hitTest(QPointF(x, y));
}

// ---- Events ----

void GraphSurface::raiseMouseDown(int button, int shift, QPointF px)
{
    if (events.MouseDown)
        events.MouseDown(button, shift, float(px.x() * kTwipsPerPixel), float(px.y() * kTwipsPerPixel));
}

void GraphSurface::raiseMouseMove(int button, int shift, QPointF px)
{
    lastMouse_ = px.toPoint();
    if (events.MouseMove)
        events.MouseMove(button, shift, float(px.x() * kTwipsPerPixel), float(px.y() * kTwipsPerPixel));
}

void GraphSurface::raiseMouseUp(int button, int shift, QPointF px)
{
    if (events.MouseUp)
        events.MouseUp(button, shift, float(px.x() * kTwipsPerPixel), float(px.y() * kTwipsPerPixel));
}

void GraphSurface::raiseHotSpot(const HotSpot& h, bool dblClk)
{
    hotSpot_ = h;
    switch (h.nHotSpotType) {
    case PEHS_DATAPOINT:
        if (events.DataHotSpot) events.DataHotSpot(dblClk, h.n1, h.n2);
        break;
    case PEHS_SUBSET:
        if (events.SubsetHotSpot) events.SubsetHotSpot(dblClk, h.n1);
        break;
    case PEHS_GRAPHANNOTATION:
        if (events.GraphAnnotHotSpot) events.GraphAnnotHotSpot(dblClk, h.n1);
        break;
    default:
        break;
    }
}

void GraphSurface::sendLeftButtonDown(QPointF px)
{
    record(QStringLiteral("sendLeftButtonDown %1 %2").arg(px.x()).arg(px.y()));
    raiseMouseDown(ButtonLeft, 0, px);
    const HotSpot h = hitTest(px);
    if (h.nHotSpotType != PEHS_NONE)
        raiseHotSpot(h, false);
}

void GraphSurface::sendLeftButtonUp(QPointF px)
{
    record(QStringLiteral("sendLeftButtonUp %1 %2").arg(px.x()).arg(px.y()));
    raiseMouseUp(ButtonLeft, 0, px);
}

void GraphSurface::raiseKeyDown(int keyCode, int shift)
{
    if (events.KeyDown)
        events.KeyDown(keyCode, shift);
}

void GraphSurface::requestHorzScroll(int code, int pos)
{
    m_.SBCode = code;
    m_.SBPos = pos;
    if (events.PreHScroll)
        events.PreHScroll();
    if (m_.SBCode != -1) {
        const int n = m_.points();
        const int v = m_.pointsToGraph > 0 ? std::min(m_.pointsToGraph, n) : n;
        int p = m_.HorzScrollPos;
        switch (m_.SBCode) {
        case 0: p -= 1; break;
        case 1: p += 1; break;
        case 2: p -= v; break;
        case 3: p += v; break;
        case 4:
        case 5: p = m_.SBPos; break;
        case 6: p = n - v + 1; break;
        case 7: p = 1; break;
        default: break;
        }
        m_.HorzScrollPos = std::clamp(p, 1, std::max(1, n - v + 1));
        m_.SBCode = -1;
    }
    touch();
    imageInvalidated();
}

bool GraphSurface::zoomToPixels(double x1, double x2)
{
    const GraphLayout& L = graphLayout();
    const double a = L.pixelToX(std::min(x1, x2)), b = L.pixelToX(std::max(x1, x2));
    const int first = std::max(1, int(std::ceil(a - 0.5)));
    const int last = std::min(m_.points(), int(std::floor(b + 0.5)));
    if (last - first + 1 < 2)
        return false;
    m_.ZoomMode = true;
    m_.HorzScrollPos = first;
    m_.pointsToGraph = last - first + 1;
    touch();
    imageInvalidated();
    raiseZoomIn();
    return true;
}

// ---- Saving and loading the surface's state ----

namespace {

constexpr quint32 kMagic = 0x43504731;  // "CPG1"
constexpr qint64 kMaxCells = 200'000'000;

template <class T>
void putList(QDataStream& s, const IndexedList<T>& l)
{
    s << qint32(l.size());
    for (const T& v : l.values())
        s << v;
}

template <class T>
bool getList(QDataStream& s, IndexedList<T>& l, qint64 remaining)
{
    qint32 n = 0;
    s >> n;
    if (s.status() != QDataStream::Ok || n < 0 || n > remaining)
        return false;
    l.clear();
    l.resize(n);
    for (qint32 i = 0; i < n; ++i) {
        T v{};
        s >> v;
        l.set(i, v);
    }
    return s.status() == QDataStream::Ok;
}

} // namespace

bool GraphSurface::PEsavetofile(const QString& fileName) const
{
    QSaveFile f(fileName);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    QDataStream s(&f);
    s.setVersion(QDataStream::Qt_6_4);
    s << kMagic << qint32(m_.subsets()) << qint32(m_.points());
    for (float v : m_.yData()) s << v;
    for (quint32 v : m_.pointColors()) s << v;
    putList(s, m_.PlottingMethods); putList(s, m_.SubsetPointTypes); putList(s, m_.SubsetLineTypes);
    putList(s, m_.SubsetColors); putList(s, m_.SubsetLabels); putList(s, m_.SubsetsToLegend);
    putList(s, m_.RandomSubsetsToGraph); putList(s, m_.MultiAxesSubsets); putList(s, m_.MultiAxesProportions);
    putList(s, m_.MultiSubTitles); putList(s, m_.MultiBottomTitles);
    putList(s, m_.GraphAnnotationX); putList(s, m_.GraphAnnotationY); putList(s, m_.GraphAnnotationAxis);
    putList(s, m_.GraphAnnotationType); putList(s, m_.GraphAnnotationColor); putList(s, m_.GraphAnnotationText);
    putList(s, m_.VertLineAnnotation); putList(s, m_.VertLineAnnotationType); putList(s, m_.VertLineAnnotationText);
    s << qint32(m_.axes.size());
    for (const AxisSettings& a : m_.axes)
        s << qint32(a.ManualScaleControlY) << a.ManualMinY << a.ManualMaxY << a.ZoomMinY << a.ZoomMaxY
          << qint32(a.YAxisScaleControl);
    s << m_.ZoomMode << qint32(m_.HorzScrollPos) << qint32(m_.pointsToGraph) << m_.MainTitle << m_.SubTitle
      << m_.GraphBackColor << m_.DeskColor << m_.TextColor << m_.GraphForeColor << m_.NullDataValue;
    return s.status() == QDataStream::Ok && f.commit();
}

bool GraphSurface::PEloadfromfile(const QString& fileName)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const qint64 size = f.size();
    QDataStream s(&f);
    s.setVersion(QDataStream::Qt_6_4);
    quint32 magic = 0;
    qint32 ns = 0, np = 0;
    s >> magic >> ns >> np;
    // Each cell takes 8 bytes (value and colour); the counts must fit in what the file holds.
    if (s.status() != QDataStream::Ok || magic != kMagic || ns < 0 || np < 0 ||
        qint64(ns) * np > kMaxCells || qint64(ns) * np * 8 > size)
        return false;
    GraphModel m;
    m.setShape(ns, np);
    for (float& v : m.yData()) s >> v;
    for (quint32& v : m.pointColors()) s >> v;
    const qint64 rest = size;
    bool ok = getList(s, m.PlottingMethods, rest) && getList(s, m.SubsetPointTypes, rest) &&
              getList(s, m.SubsetLineTypes, rest) && getList(s, m.SubsetColors, rest) &&
              getList(s, m.SubsetLabels, rest) && getList(s, m.SubsetsToLegend, rest) &&
              getList(s, m.RandomSubsetsToGraph, rest) && getList(s, m.MultiAxesSubsets, rest) &&
              getList(s, m.MultiAxesProportions, rest) && getList(s, m.MultiSubTitles, rest) &&
              getList(s, m.MultiBottomTitles, rest) && getList(s, m.GraphAnnotationX, rest) &&
              getList(s, m.GraphAnnotationY, rest) && getList(s, m.GraphAnnotationAxis, rest) &&
              getList(s, m.GraphAnnotationType, rest) && getList(s, m.GraphAnnotationColor, rest) &&
              getList(s, m.GraphAnnotationText, rest) && getList(s, m.VertLineAnnotation, rest) &&
              getList(s, m.VertLineAnnotationType, rest) && getList(s, m.VertLineAnnotationText, rest);
    qint32 na = 0;
    s >> na;
    if (!ok || s.status() != QDataStream::Ok || na < 0 || na > 64)
        return false;
    m.axes.assign(size_t(std::max(1, int(na))), AxisSettings{});
    for (qint32 i = 0; i < na; ++i) {
        AxisSettings& a = m.axes[size_t(i)];
        qint32 msc = 0, ysc = 0;
        s >> msc >> a.ManualMinY >> a.ManualMaxY >> a.ZoomMinY >> a.ZoomMaxY >> ysc;
        a.ManualScaleControlY = msc;
        a.YAxisScaleControl = ysc;
    }
    qint32 hsp = 0, ptg = 0;
    s >> m.ZoomMode >> hsp >> ptg >> m.MainTitle >> m.SubTitle >> m.GraphBackColor >> m.DeskColor >> m.TextColor
      >> m.GraphForeColor >> m.NullDataValue;
    if (s.status() != QDataStream::Ok)
        return false;
    m.HorzScrollPos = hsp;
    m.pointsToGraph = std::max(0, int(ptg));
    m_ = std::move(m);
    touch();
    imageInvalidated();
    return true;
}

} // namespace corv::graph
