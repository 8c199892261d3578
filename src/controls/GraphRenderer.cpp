#include "controls/GraphRenderer.h"

#include "controls/GraphDecimate.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPaintEngine>
#include <QRegion>
#include <QSemaphore>
#include <QThreadPool>
#include <QPainterPath>
#include <QPolygonF>

#include <cmath>
#include <exception>

#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace corv::graph {

namespace {

QColor withAlpha(QColor c, int a)
{
    c.setAlpha(a);
    return c;
}

// A pixel position further out than this is held there: nothing that far out is visible, and
// all arithmetic on it stays finite. Lines are cut to the plot before they reach the painter, so
// such positions never reach Qt.
constexpr double kFarPixel = 1e30;

double holdFar(double pixel)
{
    return std::isnan(pixel) ? pixel : std::clamp(pixel, -kFarPixel, kFarPixel);
}

// The whole pixel row (or column) holding a position, kept within lo .. hi (a NaN gives lo), so
// a position far outside converts to int without overflow.
int pixelIn(double pixel, double lo, double hi)
{
    if (!(pixel >= lo))
        pixel = lo;
    if (!(pixel <= hi))
        pixel = hi;
    return int(std::floor(pixel));
}

// Everything the per-series painters need about one axis and the X window.
struct Ctx {
    QPainter& p;
    const GraphModel& m;
    const GraphLayout& L;
    int axis;
    double k;       // pixels per point
    bool dense;     // more than one point per pixel column
    std::vector<int> bounds;  // column boundaries when dense
    const QRectF& rect() const { return L.axes[size_t(axis)].rect; }
    double px(int point) const { return L.xToPixel(point + 1); }
    // Pixel row of a value: within +-kFarPixel, NaN only when the axis has no height.
    double py(double v) const { return holdFar(L.yToPixel(axis, v)); }
    // The whole pixel row of a position, held a few pixels outside the axis.
    int row(double pixel) const { return pixelIn(pixel, rect().top() - 3, rect().bottom() + 3); }
    double colX(size_t c) const { return std::floor(L.plotX.left()) + double(c) + 0.5; }
};

// Cuts a segment to a rectangle (Liang-Barsky); false when nothing of it lies inside or an end
// is not a finite position. An end inside the rectangle is kept as it is. A cut end takes the
// side's coordinate exactly and the other one from the segment's slope, so an end very far
// away (a value far beyond the scale) does not blur the cut; it is then held inside the
// rectangle against rounding.
bool clipLine(QLineF& l, const QRectF& r)
{
    if (!std::isfinite(l.x1()) || !std::isfinite(l.y1()) || !std::isfinite(l.x2()) || !std::isfinite(l.y2()))
        return false;
    double t0 = 0, t1 = 1;
    int side0 = -1, side1 = -1;  // 0 left, 1 right, 2 top, 3 bottom
    const double dx = l.dx(), dy = l.dy();
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {l.x1() - r.left(), r.right() - l.x1(), l.y1() - r.top(), r.bottom() - l.y1()};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0 && t > t0) {
            t0 = t;
            side0 = i;
        } else if (p[i] > 0 && t < t1) {
            t1 = t;
            side1 = i;
        }
        if (t0 > t1)
            return false;
    }
    if (!std::isfinite(t0) || !std::isfinite(t1))
        return false;
    const QPointF a = l.p1(), b = l.p2();
    auto cutAt = [&](int side) {
        const double edge = side == 0 ? r.left() : side == 1 ? r.right() : side == 2 ? r.top() : r.bottom();
        const QPointF c = side < 2 ? QPointF(edge, a.y() + (edge - a.x()) / dx * dy)
                                   : QPointF(a.x() + (edge - a.y()) / dy * dx, edge);
        return QPointF(std::clamp(c.x(), r.left(), r.right()), std::clamp(c.y(), r.top(), r.bottom()));
    };
    l = QLineF(side0 >= 0 ? cutAt(side0) : a, side1 >= 0 ? cutAt(side1) : b);
    return true;
}

// Cuts a polyline to a rectangle: the pieces inside, each a polyline of its own (a piece
// continues as long as no segment is cut at its end).
void clipPolyline(const QPointF* pts, int n, const QRectF& r, std::vector<QPolygonF>& out)
{
    if (n == 1) {
        if (r.contains(pts[0]))
            out.push_back(QPolygonF{pts[0]});
        return;
    }
    QPolygonF cur;
    auto flush = [&] {
        if (cur.size() >= 2)
            out.push_back(cur);
        cur.clear();
    };
    for (int i = 1; i < n; ++i) {
        QLineF seg(pts[i - 1], pts[i]);
        if (!clipLine(seg, r)) {
            flush();
            continue;
        }
        if (cur.isEmpty() || seg.p1() != cur.last()) {
            flush();
            cur << seg.p1();
        }
        cur << seg.p2();
        if (seg.p2() != pts[i])
            flush();
    }
    flush();
}

// Cuts a closed polygon to a rectangle (Sutherland-Hodgman, one side at a time). A crossing
// takes the side's coordinate exactly and interpolates the other, so very distant vertices do
// not blur the result.
QPolygonF clipPolygon(const QPolygonF& poly, const QRectF& r)
{
    QPolygonF out = poly, in;
    // side: 0 top, 1 bottom (on y), 2 left, 3 right (on x).
    for (int side = 0; side < 4 && !out.isEmpty(); ++side) {
        const bool onY = side < 2;
        const double edge = side == 0 ? r.top() : side == 1 ? r.bottom() : side == 2 ? r.left() : r.right();
        const bool keepAbove = side == 0 || side == 2;  // inside is at or beyond `edge` upward
        auto coord = [&](QPointF q) { return onY ? q.y() : q.x(); };
        auto inside = [&](QPointF q) { return keepAbove ? coord(q) >= edge : coord(q) <= edge; };
        auto cross = [&](QPointF a, QPointF b) {
            const double t = (edge - coord(a)) / (coord(b) - coord(a));
            return onY ? QPointF(a.x() + t * (b.x() - a.x()), edge) : QPointF(edge, a.y() + t * (b.y() - a.y()));
        };
        in.swap(out);
        out.clear();
        QPointF prev = in.last();
        for (const QPointF& cur : in) {
            const bool ci = inside(cur), pi = inside(prev);
            if (ci != pi)
                out << cross(prev, cur);
            if (ci)
                out << cur;
            prev = cur;
        }
    }
    return out;
}

std::vector<int> columnBounds(const GraphLayout& L)
{
    const int columns = std::max(1, int(std::ceil(L.plotX.width())));
    std::vector<int> b(size_t(columns) + 1);
    const double k = L.pixelsPerPoint();
    const double left = std::floor(L.plotX.left());
    const int lo = L.first, hi = L.first + L.count;
    for (int c = 0; c <= columns; ++c) {
        // First point whose pixel lies at or right of column c.
        const double gx = (left + c - L.plotX.left()) / k + L.xLo;
        b[size_t(c)] = std::clamp(int(std::ceil(gx - 1)), lo, hi);
    }
    b[size_t(columns)] = hi;
    return b;
}

// Batches of shapes by colour.
template <class Shape>
using ByColor = std::map<qint32, std::vector<Shape>>;

void flushRects(QPainter& p, const ByColor<QRect>& rects)
{
    // One-pixel-wide rectangles (wicks, dense columns) go as aliased vertical lines, which Qt
    // draws much faster than rectangle fills; the rest as rectangles.
    const bool aa = p.testRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::Antialiasing, false);
    std::vector<QLine> lines;
    std::vector<QRect> wide;
    for (const auto& [c, v] : rects) {
        lines.clear();
        wide.clear();
        for (const QRect& r : v) {
            if (r.width() == 1)
                lines.push_back(QLine(r.left(), r.top(), r.left(), r.bottom()));
            else
                wide.push_back(r);
        }
        if (!lines.empty()) {
            QPen pen(toQColor(c), 1);
            pen.setCosmetic(true);
            pen.setCapStyle(Qt::SquareCap);
            p.setPen(pen);
            p.drawLines(lines.data(), int(lines.size()));
        }
        if (!wide.empty()) {
            p.setPen(Qt::NoPen);
            p.setBrush(toQColor(c));
            p.drawRects(wide.data(), int(wide.size()));
            p.setBrush(Qt::NoBrush);
        }
    }
    p.setRenderHint(QPainter::Antialiasing, aa);
}

// Runs of a line of one colour each; consecutive runs of one line share their joining point.
struct LineRun {
    qint32 color;
    QPolygonF pts;
};

class RunBuilder {
public:
    explicit RunBuilder(std::vector<LineRun>& runs) : runs_(runs) {}
    // A point of the line; a NaN position breaks the line like a missing value.
    void add(double x, double y, qint32 color, bool join)
    {
        if (std::isnan(y)) {
            flush();
            return;
        }
        if (!cur_.isEmpty() && color != color_) {
            const QPointF last = cur_.last();
            flush();
            if (join)
                cur_ << last;
        }
        color_ = color;
        cur_ << QPointF(x, y);
    }
    void flush()
    {
        if (!cur_.isEmpty())
            runs_.push_back({color_, cur_});
        cur_.clear();
    }
    bool open() const { return !cur_.isEmpty(); }

private:
    std::vector<LineRun>& runs_;
    QPolygonF cur_;
    qint32 color_ = 0;
};

// More points than pixel columns, drawn as a plain line: each column shows the range its points
// cover, joined to the previous column's last value, as spans of the line's width (no outline to
// rasterise), so an average drawn over prices stays as wide as when zoomed in.
void drawDenseLineSpans(Ctx& c, int s, double w)
{
    const GraphModel& m = c.m;
    std::vector<ColumnStats> cols;
    aggregateColumns(m.subsetData(s), c.bounds, m.NullDataValue, cols, &m.summary(s));
    ByColor<QRect> spans;
    const int span = std::max(1, int(std::lround(w)));
    const int x0 = int(std::floor(c.L.plotX.left())) - (span - 1) / 2;
    bool havePrev = false;
    double prev = 0;
    for (size_t i = 0; i < cols.size(); ++i) {
        const ColumnStats& st = cols[i];
        if (!st.any()) {
            if (c.bounds[i + 1] > c.bounds[i])
                havePrev = false;
            continue;
        }
        double top = c.py(st.max), bot = c.py(st.min);
        if (std::isnan(top) || std::isnan(bot)) {
            havePrev = false;
            continue;
        }
        if (havePrev) {
            top = std::min(top, prev);
            bot = std::max(bot, prev);
        }
        prev = c.py(st.last);
        havePrev = !std::isnan(prev);
        const int t = c.row(top + 0.5), b = c.row(bot + 0.5);
        spans[m.colorOf(s, st.lastPoint)].push_back(QRect(x0 + int(i), t, span, std::max(1, b - t + 1) + span - 1));
    }
    c.p.setRenderHint(QPainter::Antialiasing, false);
    flushRects(c.p, spans);
}

// The runs of an area drawn over more points than pixel columns: per column the first, the
// extremes in the order they occur, and the last value.
void denseRuns(Ctx& c, int s, std::vector<LineRun>& runs)
{
    const GraphModel& m = c.m;
    std::vector<ColumnStats> cols;
    aggregateColumns(m.subsetData(s), c.bounds, m.NullDataValue, cols, &m.summary(s));
    RunBuilder b(runs);
    for (size_t i = 0; i < cols.size(); ++i) {
        const ColumnStats& st = cols[i];
        if (!st.any()) {
            if (c.bounds[i + 1] > c.bounds[i])
                b.flush();
            continue;
        }
        const double x = c.colX(i);
        const qint32 col = m.colorOf(s, st.lastPoint);
        b.add(x, c.py(st.first), col, b.open());
        if (st.min != st.max) {
            const bool rising = st.last >= st.first;
            b.add(x, c.py(rising ? st.min : st.max), col, true);
            b.add(x, c.py(rising ? st.max : st.min), col, true);
        }
        b.add(x, c.py(st.last), col, true);
    }
    b.flush();
}

// The runs of a line through every shown point, one point either side of the window so lines
// run to the edges; missing values break the line.
void pointRuns(Ctx& c, int s, std::vector<LineRun>& runs)
{
    const GraphModel& m = c.m;
    const float* d = m.subsetData(s);
    const int end = c.L.first + c.L.count;
    const int b = std::max(0, c.L.first - 1), e = std::min(m.points(), end + 1);
    RunBuilder r(runs);
    for (int p = b; p < e; ++p) {
        const float v = d[p];
        if (m.isNull(v)) {
            r.flush();
            continue;
        }
        r.add(c.px(p), c.py(v), m.colorOf(s, p), true);
    }
    r.flush();
}

// The area between each run and the zero line (the bottom on a log axis), cut to the axis.
void fillAreaRuns(Ctx& c, const std::vector<LineRun>& runs, const QRectF& cut)
{
    const QRectF& ar = c.rect();
    const double zero = c.py(0.0);
    const double base = std::isnan(zero) ? ar.bottom() : std::clamp(zero, ar.top(), ar.bottom());
    c.p.setPen(Qt::NoPen);
    for (const LineRun& r : runs) {
        if (r.pts.size() < 2)
            continue;
        QPolygonF poly = r.pts;
        poly << QPointF(r.pts.last().x(), base) << QPointF(r.pts.first().x(), base);
        poly = clipPolygon(poly, cut);
        if (poly.size() < 3)
            continue;
        c.p.setBrush(withAlpha(toQColor(r.color), 70));
        c.p.drawPolygon(poly);
    }
    c.p.setBrush(Qt::NoBrush);
}

// Strokes the runs, cut to the axis first: a line may run far outside the axis (a value far
// beyond the scale), and stroking or even clipping such a line inside the painter is slow.
void strokeRuns(Ctx& c, const std::vector<LineRun>& runs, const QRectF& cut, double w)
{
    // Thin lines use the one-pixel (cosmetic) pen, which Qt draws without building an outline;
    // wider ones are stroked in short pieces, which keeps the outline the rasteriser fills small.
    const bool thin = w <= 1.2 || c.dense;
    QPen pen(QColor(), thin ? 1.0 : w);
    pen.setCosmetic(thin);
    pen.setJoinStyle(Qt::BevelJoin);
    pen.setCapStyle(Qt::FlatCap);
    constexpr int kPiece = 48;
    std::vector<QPolygonF> pieces;
    for (const LineRun& r : runs) {
        pen.setColor(toQColor(r.color));
        c.p.setPen(pen);
        pieces.clear();
        clipPolyline(r.pts.constData(), int(r.pts.size()), cut, pieces);
        for (const QPolygonF& piece : pieces) {
            const int n = int(piece.size());
            if (n == 1) {
                c.p.drawPoint(piece.first());
                continue;
            }
            if (thin) {
                c.p.drawPolyline(piece.constData(), n);
                continue;
            }
            for (int i = 0; i < n - 1; i += kPiece)
                c.p.drawPolyline(piece.constData() + i, std::min(kPiece + 1, n - i));
        }
    }
}

// A line through the subset's points; breaks at missing values; one polyline per run of one
// colour.
void drawLineSeries(Ctx& c, int s, bool area)
{
    const double w = GraphRenderer::lineWidth(c.m.SubsetLineTypes.get(s));
    if (c.dense && !area) {
        drawDenseLineSpans(c, s, w);
        return;
    }
    std::vector<LineRun> runs;
    if (c.dense)
        denseRuns(c, s, runs);
    else
        pointRuns(c, s, runs);
    // Cut a few pixels outside the painter's clip, so the cut ends and their caps stay unseen.
    const double margin = w + 3;
    const QRectF cut = c.rect().adjusted(-margin, -margin, margin, margin);
    c.p.setRenderHint(QPainter::Antialiasing, true);
    if (area)
        fillAreaRuns(c, runs, cut);
    strokeRuns(c, runs, cut, w);
}

void drawSymbol(QPainter& p, int type, QPointF at, double r)
{
    if (type == PEPT_PLUS) {
        p.drawLine(QPointF(at.x() - r, at.y()), QPointF(at.x() + r, at.y()));
        p.drawLine(QPointF(at.x(), at.y() - r), QPointF(at.x(), at.y() + r));
    } else {
        QPolygonF d;
        d << QPointF(at.x(), at.y() - r) << QPointF(at.x() + r, at.y()) << QPointF(at.x(), at.y() + r)
          << QPointF(at.x() - r, at.y());
        p.drawPolygon(d);
    }
}

void drawPointSeries(Ctx& c, int s)
{
    const GraphModel& m = c.m;
    const float* d = m.subsetData(s);
    c.p.setRenderHint(QPainter::Antialiasing, true);
    // Symbols whose centre lies outside the axis (by more than their size) are not seen.
    auto shown = [&](double y, double reach) { return y >= c.rect().top() - reach && y <= c.rect().bottom() + reach; };
    if (c.dense) {
        std::vector<ColumnStats> cols;
        aggregateColumns(d, c.bounds, m.NullDataValue, cols, &m.summary(s));
        ByColor<QPointF> pts;
        for (size_t i = 0; i < cols.size(); ++i) {
            if (!cols[i].any())
                continue;
            auto& v = pts[m.colorOf(s, cols[i].lastPoint)];
            for (float value : {cols[i].min, cols[i].max}) {
                const double y = c.py(value);
                if (shown(y, 2))
                    v.push_back(QPointF(c.colX(i), y));
                if (cols[i].max == cols[i].min)
                    break;
            }
        }
        for (const auto& [col, v] : pts) {
            c.p.setPen(QPen(toQColor(col), 1.5));
            c.p.drawPoints(v.data(), int(v.size()));
        }
        return;
    }
    const int type = m.SubsetPointTypes.get(s);
    const double r = std::clamp(c.k * 0.35, 1.5, 3.5);
    for (int p = c.L.first; p < c.L.first + c.L.count; ++p) {
        const float v = d[p];
        if (m.isNull(v))
            continue;
        const double y = c.py(v);
        if (!shown(y, r + 2))
            continue;
        const QColor col = toQColor(m.colorOf(s, p));
        c.p.setPen(QPen(col, 1));
        c.p.setBrush(type == PEPT_PLUS ? QBrush() : QBrush(col));
        drawSymbol(c.p, type, QPointF(c.px(p), y), r);
    }
    c.p.setBrush(Qt::NoBrush);
}

void drawBarSeries(Ctx& c, int s)
{
    const GraphModel& m = c.m;
    const float* d = m.subsetData(s);
    const AxisLayout& ax = c.L.axes[size_t(c.axis)];
    const double base = ax.log ? ax.rect.bottom() : std::clamp(c.py(0.0), ax.rect.top(), ax.rect.bottom());
    ByColor<QRect> rects;
    auto span = [&](int x, int w, double y1, double y2, qint32 col) {
        if (std::isnan(y1) || std::isnan(y2))
            return;
        const int top = c.row(std::min(y1, y2));
        int bot = c.row(std::ceil(std::max(y1, y2)));
        if (bot - top < 1)
            bot = top + 1;
        rects[col].push_back(QRect(x, top, w, bot - top));
    };
    if (c.dense) {
        std::vector<ColumnStats> cols;
        aggregateColumns(d, c.bounds, m.NullDataValue, cols, &m.summary(s));
        const int x0 = int(std::floor(c.L.plotX.left()));
        for (size_t i = 0; i < cols.size(); ++i) {
            if (!cols[i].any())
                continue;
            const double hi = c.py(std::max(cols[i].max, 0.0f)), lo = c.py(std::min(cols[i].min, 0.0f));
            span(x0 + int(i), 1, ax.log ? c.py(cols[i].max) : hi, ax.log ? base : lo, m.colorOf(s, cols[i].lastPoint));
        }
    } else {
        const double share = m.BarWidth > 0 && m.BarWidth <= 1 ? m.BarWidth : 0.8;
        int w = std::max(1, int(std::lround(c.k * share)));
        if (c.k >= 3)
            w = std::min(w, int(std::floor(c.k)) - 1);
        for (int p = c.L.first; p < c.L.first + c.L.count; ++p) {
            const float v = d[p];
            if (m.isNull(v))
                continue;
            const int x = int(std::floor(c.px(p) - w / 2.0 + 0.5));
            span(x, w, c.py(v), base, m.colorOf(s, p));
        }
    }
    c.p.setRenderHint(QPainter::Antialiasing, false);
    flushRects(c.p, rects);
}

// High-low-close, open-high-low-close and box (candlestick) groups.
void drawPriceBars(Ctx& c, int s, int method)
{
    const GraphModel& m = c.m;
    const float* hiD = m.subsetData(s);
    const float* loD = m.subsetData(s + 1);
    const float* aD = m.subsetData(s + 2);
    const float* bD = method == PEGPM_HIGHLOWCLOSE ? nullptr : m.subsetData(s + 3);
    const float nul = m.NullDataValue;
    c.p.setRenderHint(QPainter::Antialiasing, false);
    ByColor<QRect> wicks, outlines, fills;
    auto vspan = [&c](ByColor<QRect>& to, qint32 col, int x, int w, double y1, double y2) {
        if (std::isnan(y1) || std::isnan(y2))
            return;
        const int top = c.row(std::min(y1, y2) + 0.5);
        const int bot = c.row(std::max(y1, y2) + 0.5) + 1;
        to[col].push_back(QRect(x, top, w, std::max(1, bot - top)));
    };
    if (c.dense) {
        // One high-low stroke per pixel column; columns merge into a band.
        std::vector<ColumnStats> hs, ls;
        aggregateColumns(hiD, c.bounds, nul, hs, &m.summary(s));
        aggregateColumns(loD, c.bounds, nul, ls, &m.summary(s + 1));
        const int x0 = int(std::floor(c.L.plotX.left()));
        for (size_t i = 0; i < hs.size(); ++i) {
            if (!hs[i].any() || !ls[i].any())
                continue;
            vspan(wicks, m.colorOf(s, hs[i].lastPoint), x0 + int(i), 1, c.py(hs[i].max), c.py(ls[i].min));
        }
        flushRects(c.p, wicks);
        return;
    }
    const double k = c.k;
    int body = std::max(1, int(std::floor(k * 0.7)));
    if (k >= 3)
        body = std::min(body, int(std::floor(k)) - 1);
    if (body % 2 == 0 && body > 2)
        --body;  // odd widths centre on the one-pixel wick
    const int tick = std::clamp(int(std::floor((k - 1) / 2)), 1, 6);
    for (int p = c.L.first; p < c.L.first + c.L.count; ++p) {
        const float h = hiD[p], l = loD[p];
        if (isMissing(h, nul) || isMissing(l, nul))
            continue;
        const int cx = int(std::floor(c.px(p)));
        const qint32 col = m.colorOf(s, p);
        const double yh = c.py(h), yl = c.py(l);
        vspan(wicks, col, cx, 1, yh, yl);
        if (k < 3)
            continue;
        if (method == PEGPM_HIGHLOWCLOSE) {
            if (!isMissing(aD[p], nul))
                vspan(wicks, col, cx + 1, tick, c.py(aD[p]), c.py(aD[p]));
        } else if (method == PEGPM_OPENHIGHLOWCLOSE) {
            if (!isMissing(aD[p], nul))
                vspan(wicks, col, cx - tick, tick, c.py(aD[p]), c.py(aD[p]));
            if (!isMissing(bD[p], nul))
                vspan(wicks, col, cx + 1, tick, c.py(bD[p]), c.py(bD[p]));
        } else {
            const float a = aD[p], b = bD[p];
            if (isMissing(a, nul) || isMissing(b, nul))
                continue;
            // The box runs between the third and fourth subsets; it is filled with the third's
            // colour when the third is the higher one, else with the fourth's.
            const qint32 fill = a >= b ? m.colorOf(s + 2, p) : m.colorOf(s + 3, p);
            const int x = cx - body / 2;
            const double ya = c.py(a), yb = c.py(b);
            if (std::isnan(ya) || std::isnan(yb))
                continue;
            vspan(outlines, col, x, body, ya, yb);
            const int top = c.row(std::min(ya, yb) + 0.5);
            const int bot = c.row(std::max(ya, yb) + 0.5) + 1;
            if (body > 2 && bot - top > 2 && fill != col)
                fills[fill].push_back(QRect(x + 1, top + 1, body - 2, bot - top - 2));
        }
    }
    flushRects(c.p, wicks);
    flushRects(c.p, outlines);
    flushRects(c.p, fills);
}

// The X marks (vertical-line annotations) as shown: a text where it fits beside the texts before
// it, grid lines at the marks that show a text (and at marks without a text far enough from the
// previous line; a mark whose text did not fit has none), ticks wherever they stay apart. So a long series with a mark per month stays readable.
struct XMark {
    double x = 0;       // pixel column centre
    QString text;       // empty: no text shown
    QRectF textRect;
    bool grid = false;  // a grid line is drawn (grid-line marks only)
    bool tick = false;
};

std::vector<XMark> layoutXMarks(const GraphModel& m, const GraphLayout& L)
{
    constexpr double kTextGap = 8, kBareGridGap = 40, kTickGap = 4;
    std::vector<XMark> out;
    const int n = std::min(m.VertLineAnnotation.size(), m.VertLineAnnotationType.size());
    std::vector<std::pair<double, int>> order;
    order.reserve(size_t(std::max(0, n)));
    for (int i = 0; i < n; ++i) {
        const double gx = m.VertLineAnnotation.get(i);
        if (gx >= L.xLo && gx <= L.xHi)
            order.push_back({gx, i});
    }
    // Marks come nearly in order (a boundary line may follow the mark on the bar after it): an
    // insertion sort puts them in order in one pass; far from order, a merge sort does.
    size_t moves = 0;
    for (size_t k = 1; k < order.size() && moves <= order.size(); ++k) {
        for (size_t j = k; j > 0 && order[j].first < order[j - 1].first; --j, ++moves)
            std::swap(order[j], order[j - 1]);
    }
    if (moves > order.size())
        std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QFont lf = L.font;
    lf.setPixelSize(std::max(6, L.font.pixelSize() * std::clamp(m.LineAnnotationTextSize, 50, 150) / 100));
    const QFontMetricsF lfm(lf);
    const QRectF band = L.xLabelBand;
    double lastRight = -1e9, lastGrid = -1e9, lastTick = -1e9;
    // A long series repeats a few texts (month names, years) many times: each is measured once.
    QHash<QString, double> widths;
    for (const auto& [gx, i] : order) {
        XMark mk;
        mk.x = std::floor(L.xToPixel(gx)) + 0.5;
        const std::vector<QString>& texts = m.VertLineAnnotationText.values();
        const QString t = size_t(i) < texts.size() && !texts[size_t(i)].isEmpty() ? markText(texts[size_t(i)]) : QString();
        if (!t.isEmpty()) {
            auto known = widths.constFind(t);
            if (known == widths.constEnd())
                known = widths.insert(t, lfm.horizontalAdvance(t));
            const double w = *known;
            double left = mk.x - w / 2;
            left = std::clamp(left, band.left(), std::max(band.left(), band.right() + L.yLabelWidth - w));
            if (left >= lastRight + kTextGap) {
                lastRight = left + w;
                mk.text = t;
                mk.textRect = QRectF(left, band.top() + 4, w + 1, band.height() - 4);
            }
        }
        if (m.VertLineAnnotationType.get(i) == PELAT_GRIDLINE &&
            (!mk.text.isEmpty() || (t.isEmpty() && mk.x - lastGrid >= kBareGridGap))) {
            mk.grid = true;
            lastGrid = mk.x;
        }
        if (!mk.text.isEmpty() || mk.grid || mk.x - lastTick >= kTickGap) {
            mk.tick = true;
            lastTick = mk.x;
        }
        if (mk.tick)
            out.push_back(std::move(mk));
    }
    return out;
}

// The X marks of the last layout, kept while the marks and the horizontal layout stay the same:
// a live chart repaints a few points at a time over tens of thousands of marks.
class XMarksCache {
public:
    std::shared_ptr<const std::vector<XMark>> get(const GraphModel& m, const GraphLayout& L)
    {
        const Key key{m.VertLineAnnotation.stamp(), m.VertLineAnnotationType.stamp(), m.VertLineAnnotationText.stamp(),
                      m.LineAnnotationTextSize, L.xLo, L.xHi, L.plotX, L.xLabelBand, L.yLabelWidth, L.font.key()};
        std::lock_guard lock(mutex_);
        if (!marks_ || !(key == key_)) {
            marks_ = std::make_shared<const std::vector<XMark>>(layoutXMarks(m, L));
            key_ = key;
        }
        return marks_;
    }

private:
    struct Key {
        quint64 positions = 0, types = 0, texts = 0;
        int textSize = 0;
        double xLo = 0, xHi = 0;
        QRectF plotX, band;
        double yLabelWidth = 0;
        QString font;
        bool operator==(const Key&) const = default;
    };
    std::mutex mutex_;
    Key key_;
    std::shared_ptr<const std::vector<XMark>> marks_;
};

XMarksCache& xMarksCache()
{
    static XMarksCache cache;
    return cache;
}

void drawGrid(QPainter& p, const GraphModel& m, const GraphLayout& L, const std::vector<XMark>& marks)
{
    const int glc = m.GridLineControl;
    if (glc == PEGLC_NONE)
        return;
    // Grid lines are one-pixel rectangles filled with a dot or dash texture: far cheaper than
    // stroking dash patterns, and aligned to whole pixels.
    const int style = m.GridStyle;
    const int on = style == PEGS_DOT ? 1 : style == PEGS_DASH ? 4 : 0;
    const int period = style == PEGS_DOT ? 3 : style == PEGS_DASH ? 7 : 1;
    const QColor col = withAlpha(toQColor(m.GraphForeColor), 170);
    QBrush hBrush(col), vBrush(col);
    if (on > 0) {
        QImage h(period, 1, QImage::Format_ARGB32_Premultiplied), v(1, period, QImage::Format_ARGB32_Premultiplied);
        h.fill(Qt::transparent);
        v.fill(Qt::transparent);
        for (int k = 0; k < on; ++k) {
            h.setPixelColor(k, 0, col);
            v.setPixelColor(0, k, col);
        }
        hBrush = QBrush(h);
        vBrush = QBrush(v);
    }
    p.setRenderHint(QPainter::Antialiasing, false);
    if (glc == PEGLC_BOTH || glc == PEGLC_YAXIS) {
        for (const AxisLayout& ax : L.axes) {
            const int x0 = int(std::ceil(ax.rect.left())) + 1, x1 = int(std::floor(ax.rect.right())) - 2;
            for (double t : ax.ticks) {
                // Compared before the conversion: only a row inside the axis becomes an int.
                const double y = std::floor(ax.rect.bottom() - (t - ax.lo) / (ax.hi - ax.lo) * ax.rect.height());
                if (y > ax.rect.top() + 1 && y < ax.rect.bottom() - 1)
                    p.fillRect(QRect(x0, int(y), x1 - x0 + 1, 1), hBrush);
            }
        }
    }
    if (glc == PEGLC_BOTH || glc == PEGLC_XAXIS) {
        for (const XMark& mk : marks) {
            if (!mk.grid)
                continue;
            const int x = int(std::floor(mk.x));
            for (const AxisLayout& ax : L.axes) {
                const int y0 = int(std::ceil(ax.rect.top())) + 1, y1 = int(std::floor(ax.rect.bottom())) - 2;
                p.fillRect(QRect(x, y0, 1, y1 - y0 + 1), vBrush);
            }
        }
    }
}

// One annotation symbol centred on a point.
void drawAnnotationSymbol(QPainter& p, int type, const QColor& col, QPointF at, double r)
{
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(col, 1.2));
    switch (type) {
    case PEGAT_SMALL_CROSS:
        p.drawLine(at + QPointF(-r, -r), at + QPointF(r, r));
        p.drawLine(at + QPointF(-r, r), at + QPointF(r, -r));
        break;
    case PEGAT_SMALL_SQUARESOLID:
        p.setPen(Qt::NoPen);
        p.setBrush(col);
        p.drawRect(QRectF(at.x() - r + 1, at.y() - r + 1, 2 * r - 2, 2 * r - 2));
        break;
    default: {
        const bool up = type == PEGAT_SMALL_UPTRIANGLE || type == PEGAT_SMALL_UPTRIANGLESOLID;
        const bool solid = type == PEGAT_SMALL_UPTRIANGLESOLID || type == PEGAT_SMALL_DOWNTRIANGLESOLID;
        const double dy = up ? -r : r;
        QPolygonF t;
        t << QPointF(at.x(), at.y() + dy) << QPointF(at.x() - r, at.y() - dy) << QPointF(at.x() + r, at.y() - dy);
        if (solid) {
            p.setPen(Qt::NoPen);
            p.setBrush(col);
        }
        p.drawPolygon(t);
        break;
    }
    }
}

// Text in a rectangle by alignment, drawn at a computed baseline (much cheaper than laying
// the text out in a rectangle).
void drawTextIn(QPainter& p, const QRectF& r, int align, const QString& text)
{
    // Painting a band of the image: a text that cannot reach it is not even measured.
    if (const QPaintEngine* e = p.paintEngine(); e && !e->systemClip().isEmpty()) {
        constexpr double kOverflow = 200;  // how far a text may run past its rectangle
        const QRectF reach = p.deviceTransform().mapRect(r.adjusted(-kOverflow, -2, kOverflow, 2));
        if (!reach.intersects(e->systemClip().boundingRect()))
            return;
    }
    const QFontMetricsF fm(p.font());
    const double w = fm.horizontalAdvance(text);
    double x = r.left();
    if (align & Qt::AlignHCenter)
        x = r.center().x() - w / 2;
    else if (align & Qt::AlignRight)
        x = r.right() - w;
    const double y = r.center().y() + (fm.ascent() - fm.descent()) / 2;
    p.drawText(QPointF(x, y), text);
}

// What the annotations draw after their lines: outlines, symbols and texts, per axis.
struct AnnotationMarks {
    // A text may start with a placement prefix: "|l" starts the text at the point, "|r" ends it
    // there, "|c" centres it on the point; without one it stands right of the point's symbol.
    struct Text { int axis; qint32 color; QPointF at; QString text; int align; };
    struct Sym { int axis; int type; qint32 color; QPointF at; };
    std::map<std::pair<int, qint32>, QPainterPath> outlines;  // by axis and colour
    std::vector<Text> texts;
    std::vector<Sym> syms;
};

// A line annotation: its points, in pixels, and its look.
struct AnnotationLine {
    QPolygonF points;
    int axis = -1;
    qint32 color = 0;
    bool dotted = false;
};

// Draws a line annotation and empties it. Segments are cut to the axis first: a line may run
// far outside a zoomed window, and stroking (dotted) lines millions of pixels long is slow.
void drawAnnotationLine(QPainter& p, const GraphLayout& L, AnnotationLine& line)
{
    if (line.points.size() >= 2) {
        const QRectF& rr = L.axes[size_t(line.axis)].rect;
        std::vector<QLineF> segs;
        for (int i = 1; i < line.points.size(); ++i) {
            QLineF seg(line.points[i - 1], line.points[i]);
            if (clipLine(seg, rr.adjusted(-2, -2, 2, 2)))
                segs.push_back(seg);
        }
        QPen pen(toQColor(line.color), 1.2);
        if (line.dotted) {
            pen.setStyle(Qt::DotLine);
            pen.setWidthF(1);
            pen.setCosmetic(true);
        }
        p.setClipRect(rr);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        if (!segs.empty())
            p.drawLines(segs.data(), int(segs.size()));
    }
    line.points.clear();
}

// A rectangle or ellipse outline between the last two corners. A box reaching far outside its
// axis is cut to it: a rectangle's edges outside stay unseen; an ellipse that large is drawn as
// a fine polygon cut like a line, which the painter strokes without flattening a huge curve.
void addAnnotationOutline(QPainterPath& path, int type, QRectF box, const QRectF& axisRect)
{
    if (!std::isfinite(box.left()) || !std::isfinite(box.top()) || !std::isfinite(box.width()) ||
        !std::isfinite(box.height()))
        return;
    constexpr double kNear = 4096;
    const QRectF near = axisRect.adjusted(-kNear, -kNear, kNear, kNear);
    if (near.contains(box)) {
        if (type == PEGAT_RECT_THIN) path.addRect(box); else path.addEllipse(box);
        return;
    }
    const QRectF cut = axisRect.adjusted(-3, -3, 3, 3);
    if (type == PEGAT_RECT_THIN) {
        const QRectF shown = box.intersected(cut);
        if (!shown.isEmpty())
            path.addRect(shown);
        return;
    }
    constexpr int kSteps = 4096;
    QPolygonF ring;
    for (int i = 0; i <= kSteps; ++i) {
        const double a = 2 * M_PI * i / kSteps;
        ring << QPointF(box.center().x() + box.width() / 2 * std::cos(a), box.center().y() + box.height() / 2 * std::sin(a));
    }
    std::vector<QPolygonF> pieces;
    clipPolyline(ring.constData(), int(ring.size()), cut, pieces);
    for (const QPolygonF& piece : pieces)
        path.addPolygon(piece);
}

// Where a symbol or text of an annotation goes; false for a position that is not a finite one
// or lies so far outside its axis that nothing of it could show.
bool annotationShown(QPointF at, const QRectF& axisRect)
{
    constexpr double kReach = 100000;  // beyond any text's width
    return at.x() >= axisRect.left() - kReach && at.x() <= axisRect.right() + kReach &&
           at.y() >= axisRect.top() - 50 && at.y() <= axisRect.bottom() + 50;
}

// Goes through the annotations in order: draws the lines as they end and collects the marks.
void collectAnnotations(QPainter& p, const GraphModel& m, const GraphLayout& L, double r, AnnotationMarks& out)
{
    AnnotationLine line;
    QPointF corner1, corner2;
    const int n = m.annotationCount();
    for (int i = 0; i < n; ++i) {
        const int type = m.GraphAnnotationType.get(i);
        const int a = std::clamp(m.GraphAnnotationAxis.get(i), 0, L.axisCount() - 1);
        const double gx = m.GraphAnnotationX.get(i), gy = m.GraphAnnotationY.get(i);
        const qint32 colv = m.GraphAnnotationColor.get(i);
        const QPointF at(holdFar(L.xToPixel(gx)), holdFar(L.yToPixel(a, gy)));
        if (type == PEGAT_THIN_SOLIDLINE || type == PEGAT_DOT_LINE) {
            drawAnnotationLine(p, L, line);
            line.points << at;
            line.axis = a;
            line.color = colv;
            line.dotted = type == PEGAT_DOT_LINE;
            continue;
        }
        if (type == PEGAT_LINECONTINUE) {
            if (!line.points.isEmpty())
                line.points << at;
            continue;
        }
        drawAnnotationLine(p, L, line);
        if (type == PEGAT_TOPLEFT) { corner1 = at; continue; }
        if (type == PEGAT_BOTTOMRIGHT) { corner2 = at; continue; }
        const QRectF& axisRect = L.axes[size_t(a)].rect;
        if (type == PEGAT_RECT_THIN || type == PEGAT_ELLIPSE_THIN) {
            addAnnotationOutline(out.outlines[{a, colv}], type, QRectF(corner1, corner2).normalized(), axisRect);
            continue;
        }
        if (gx < L.xLo - 1 || gx > L.xHi + 1 || !annotationShown(at, axisRect))
            continue;
        if (type == PEGAT_SMALL_CROSS || type == PEGAT_SMALL_SQUARESOLID || (type >= PEGAT_SMALL_UPTRIANGLE &&
                                                                              type <= PEGAT_SMALL_DOWNTRIANGLESOLID))
            out.syms.push_back({a, type, colv, at});
        const QString text = m.GraphAnnotationText.get(i);
        if (text.size() >= 2 && text.at(0) == QLatin1Char('|')) {
            const QChar c = text.at(1).toLower();
            const int align = c == QLatin1Char('r') ? Qt::AlignRight : c == QLatin1Char('c') ? Qt::AlignHCenter : Qt::AlignLeft;
            if (text.size() > 2)
                out.texts.push_back({a, colv, at, text.mid(2), align});
        } else if (!text.isEmpty()) {
            out.texts.push_back({a, colv, type == PEGAT_NOSYMBOL ? at : at + QPointF(r + 2, 0), text, Qt::AlignLeft});
        }
    }
    drawAnnotationLine(p, L, line);
}

// Clips the painter to one axis at a time, changing the clip only when the axis changes.
class AxisClip {
public:
    AxisClip(QPainter& p, const GraphLayout& L) : p_(p), L_(L) {}
    void to(int axis)
    {
        if (axis != axis_) {
            p_.setClipRect(L_.axes[size_t(axis)].rect);
            axis_ = axis;
        }
    }

private:
    QPainter& p_;
    const GraphLayout& L_;
    int axis_ = -1;
};

void drawAnnotationSymbols(QPainter& p, const std::vector<AnnotationMarks::Sym>& syms, double r, AxisClip& clip)
{
    const int dev = p.device() ? p.device()->devType() : 0;
    const bool raster = dev == QInternal::Image || dev == QInternal::Widget || dev == QInternal::Pixmap;
    if (!raster) {
        for (const auto& sy : syms) {
            clip.to(sy.axis);
            drawAnnotationSymbol(p, sy.type, toQColor(sy.color), sy.at, r);
        }
        return;
    }
    // On pixels each symbol is stamped from a small image drawn once per kind and colour.
    std::map<std::pair<int, qint32>, QImage> sprites;
    const int half = int(r) + 2;
    for (const auto& sy : syms) {
        QImage& img = sprites[{sy.type, sy.color}];
        if (img.isNull()) {
            img = QImage(2 * half + 1, 2 * half + 1, QImage::Format_ARGB32_Premultiplied);
            img.fill(Qt::transparent);
            QPainter sp(&img);
            sp.setRenderHint(QPainter::Antialiasing, true);
            drawAnnotationSymbol(sp, sy.type, toQColor(sy.color), QPointF(half + 0.5, half + 0.5), r);
        }
        clip.to(sy.axis);
        p.drawImage(QPointF(std::floor(sy.at.x()) - half, std::floor(sy.at.y()) - half), img);
    }
}

void drawAnnotationMarks(QPainter& p, const GraphLayout& L, const AnnotationMarks& marks, const QFont& f, double r)
{
    AxisClip clip(p, L);
    drawAnnotationSymbols(p, marks.syms, r, clip);
    p.setBrush(Qt::NoBrush);
    for (const auto& [key, path] : marks.outlines) {
        clip.to(key.first);
        p.setPen(QPen(toQColor(key.second), 1.2));
        p.drawPath(path);
    }
    p.setFont(f);
    for (const auto& t : marks.texts) {
        clip.to(t.axis);
        p.setPen(toQColor(t.color));
        const double w = t.align == Qt::AlignLeft ? 2000 : t.align == Qt::AlignRight ? -2000 : 0;
        drawTextIn(p, QRectF(t.at.x(), t.at.y() - 20, w, 40).normalized(), t.align, t.text);
    }
    p.setClipping(false);
}

void drawAnnotations(QPainter& p, const GraphModel& m, const GraphLayout& L)
{
    if (m.annotationCount() == 0 || !m.ShowAnnotations)
        return;
    QFont f = L.font;
    f.setPixelSize(std::max(6, L.font.pixelSize() * std::max(10, m.GraphAnnotationTextSize) / 100));
    const double r = 4;
    p.setRenderHint(QPainter::Antialiasing, true);
    // Lines are drawn as they come; symbols, outlines and texts are collected per axis and
    // colour and drawn in a few calls at the end.
    AnnotationMarks marks;
    collectAnnotations(p, m, L, r, marks);
    drawAnnotationMarks(p, L, marks, f, r);
}

void drawTitleLine(QPainter& p, const QRectF& r, const QString& text)
{
    QString l, c, rt;
    splitTitle(text, l, c, rt);
    if (!l.isEmpty()) drawTextIn(p, r, Qt::AlignLeft, l);
    if (!c.isEmpty()) drawTextIn(p, r, Qt::AlignHCenter, c);
    if (!rt.isEmpty()) drawTextIn(p, r, Qt::AlignRight, rt);
}

void drawAxesAndLabels(QPainter& p, const GraphModel& m, const GraphLayout& L, const std::vector<XMark>& marks)
{
    const QColor text = toQColor(m.TextColor);
    const QColor frame = withAlpha(text, 110);
    const QFontMetricsF fm(L.font);
    p.setFont(L.font);
    p.setRenderHint(QPainter::Antialiasing, false);
    for (int a = 0; a < L.axisCount(); ++a) {
        const AxisLayout& ax = L.axes[size_t(a)];
        const QRectF r = ax.rect;
        p.setPen(QPen(frame, 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(std::floor(r.left()) + 0.5, std::floor(r.top()) + 0.5,
                          std::floor(r.width()) - 1, std::floor(r.height()) - 1));
        const double edge = m.YAxisOnRight ? std::floor(r.right()) : std::floor(r.left());
        const double dir = m.YAxisOnRight ? 1 : -1;
        double lastY = -1e9;
        for (size_t i = 0; i < ax.ticks.size(); ++i) {
            const double y = std::floor(L.scaleToPixel(a, ax.ticks[i])) + 0.5;
            if (y < r.top() - 0.5 || y > r.bottom() + 0.5)
                continue;
            p.setPen(QPen(frame, 1));
            p.drawLine(QPointF(edge, y), QPointF(edge + dir * 4, y));
            const double h = fm.height();
            double ty = y - h / 2;
            ty = std::clamp(ty, r.top() - 2, r.bottom() - h + 2);
            if (std::fabs(ty - lastY) < h)
                continue;
            lastY = ty;
            p.setPen(text);
            const QRectF tr = m.YAxisOnRight ? QRectF(edge + 7, ty, L.yLabelWidth - 7, h)
                                             : QRectF(edge - L.yLabelWidth, ty, L.yLabelWidth - 7, h);
            drawTextIn(p, tr, m.YAxisOnRight ? Qt::AlignLeft : Qt::AlignRight, ax.tickLabels[int(i)]);
        }
    }
    // X marks below the last axis.
    const double axisBottom = L.axes.empty() ? L.xLabelBand.top() : std::floor(L.axes.back().rect.bottom());
    QFont lf = L.font;
    lf.setPixelSize(std::max(6, L.font.pixelSize() * std::clamp(m.LineAnnotationTextSize, 50, 150) / 100));
    p.setFont(lf);
    for (const XMark& mk : marks) {
        p.setPen(QPen(frame, 1));
        p.drawLine(QPointF(mk.x, axisBottom), QPointF(mk.x, axisBottom + (mk.text.isEmpty() ? 3 : 5)));
        if (mk.text.isEmpty())
            continue;
        p.setPen(text);
        drawTextIn(p, mk.textRect, Qt::AlignLeft, mk.text);
    }
    p.setFont(L.font);
    if (!L.bottomTitleRect.isNull()) {
        p.setPen(text);
        drawTitleLine(p, L.bottomTitleRect, m.MultiBottomTitles.get(0));
        if (!m.XAxisLabel.isEmpty())
            drawTextIn(p, L.bottomTitleRect, Qt::AlignHCenter, m.XAxisLabel);
    }
    for (size_t i = 0; i < L.titleLines.size(); ++i) {
        p.setFont(L.titleBold[i] ? L.titleFont : L.font);
        p.setPen(text);
        drawTitleLine(p, L.titleLines[i], L.titleTexts[int(i)]);
    }
}

void drawLegend(QPainter& p, const GraphModel& m, const GraphLayout& L)
{
    if (L.legend.empty())
        return;
    p.setFont(L.font);
    p.setRenderHint(QPainter::Antialiasing, true);
    // A soft panel behind each axis' entries keeps them readable over the data.
    std::map<int, QRectF> panels;
    for (const LegendEntry& e : L.legend)
        panels[e.axis] = panels[e.axis].isNull() ? e.rect : panels[e.axis].united(e.rect);
    QColor bg = toQColor(m.GraphBackColor);
    bg.setAlpha(200);
    p.setPen(Qt::NoPen);
    p.setBrush(bg);
    for (const auto& [a, r] : panels)
        p.drawRoundedRect(r.adjusted(-4, 0, 0, 0), 3, 3);
    p.setBrush(Qt::NoBrush);
    for (const LegendEntry& e : L.legend) {
        const QColor col = toQColor(m.SubsetColors.get(e.subset));
        const double cy = e.rect.center().y();
        const int method = m.PlottingMethods.get(e.subset);
        if (method == PEGPM_LINE || method == PEGPM_POINT) {
            p.setPen(QPen(col, 2));
            p.drawLine(QPointF(e.rect.left(), cy), QPointF(e.rect.left() + 10, cy));
        } else {
            p.setPen(Qt::NoPen);
            p.setBrush(col);
            p.drawRect(QRectF(e.rect.left() + 1, cy - 4, 8, 8));
            p.setBrush(Qt::NoBrush);
        }
        p.setPen(toQColor(m.TextColor));
        drawTextIn(p, QRectF(e.rect.left() + 14, e.rect.top(), e.rect.width() - 14, e.rect.height()), Qt::AlignLeft,
                   e.text);
    }
}

} // namespace

void GraphRenderer::renderToImage(QImage& image, const GraphModel& m, const GraphLayout& L, double scale)
{
    paintOffThread(image, [&](QPainter& p) {
        if (scale != 1.0)
            p.scale(scale, scale);
        render(p, m, L);
    });
}

void GraphRenderer::renderBand(QImage& image, const GraphModel& m, const GraphLayout& L, QRect band)
{
    // Points whose pixels lie within a few columns of the band, so that lines and column spans
    // joining into the band come out as in the whole image.
    GraphLayout B = L;
    if (L.count > 0) {
        constexpr double kMarginPixels = 3;
        const double a = L.pixelToX(band.left() - kMarginPixels), b = L.pixelToX(band.right() + 1 + kMarginPixels);
        const int lo = std::max(L.first, int(std::floor(std::min(a, b))) - 3);
        const int hi = std::min(L.first + L.count, int(std::ceil(std::max(a, b))) + 2);
        B.first = std::min(lo, L.first + L.count);
        B.count = std::max(0, hi - B.first);
    }
    // The band as the engine's system clip: every clip the drawing sets is cut to it, and the
    // pixels inside come out as a whole repaint makes them.
    QPaintEngine* engine = image.paintEngine();
    const qreal dpr = image.devicePixelRatio();
    const QRect device = QRectF(QPointF(band.topLeft()) * dpr, QSizeF(band.size()) * dpr).toAlignedRect();
    engine->setSystemClip(QRegion(device));
    try {
        paintOffThread(image, [&](QPainter& p) { render(p, m, B); });
    } catch (...) {
        engine->setSystemClip(QRegion());
        throw;
    }
    engine->setSystemClip(QRegion());
}

void GraphRenderer::paintOffThread(QImage& image, const std::function<void(QPainter&)>& paint)
{
    auto run = [&] {
        QPainter p(&image);
        paint(p);
    };
    // Qt's raster engine hands every larger fill to its thread pool unless the painting already
    // runs there; for a chart's many medium-sized fills the hand-overs cost more than the
    // fills. So the image is painted on one pool thread while this thread waits for it without
    // an event loop: no other code of the program runs meanwhile and nobody else touches the
    // model. A failure of the painting is handed back and raised on this thread. The hand-back
    // state is shared with the job, so it outlives the pool thread's last step even when this
    // thread returns first.
    struct HandBack {
        QSemaphore done;
        std::exception_ptr failure;
    };
    const auto back = std::make_shared<HandBack>();
    auto job = [back, &run] {
        try {
            run();
        } catch (...) {
            back->failure = std::current_exception();
        }
        back->done.release();
    };
    if (QThreadPool::globalInstance()->tryStart(job)) {
        back->done.acquire();
        if (back->failure)
            std::rethrow_exception(back->failure);
    } else {
        run();
    }
}

double GraphRenderer::lineWidth(int lineType)
{
    switch (lineType) {
    case PELT_MEDIUM_SOLID: return 2.0;
    case PELT_MEDIUM_THIN_SOLID: return 1.6;
    case PELT_MEDIUM_THICK_SOLID: return 2.4;
    default: return 1.1;
    }
}

void GraphRenderer::render(QPainter& p, const GraphModel& m, const GraphLayout& L)
{
    p.save();
    p.fillRect(QRect(QPoint(0, 0), L.size), toQColor(m.DeskColor));
    const QColor back = toQColor(m.GraphBackColor);
    for (const AxisLayout& ax : L.axes)
        p.fillRect(ax.rect, back);
    const std::shared_ptr<const std::vector<XMark>> markList = xMarksCache().get(m, L);
    const std::vector<XMark>& marks = *markList;
    if (!m.GridInFront)
        drawGrid(p, m, L, marks);
    if (!m.AnnotationsInFront)
        drawAnnotations(p, m, L);
    const double k = L.pixelsPerPoint();
    const bool dense = k < 1.0;
    std::vector<int> bounds;
    if (dense)
        bounds = columnBounds(L);
    for (int a = 0; a < L.axisCount(); ++a) {
        const AxisLayout& ax = L.axes[size_t(a)];
        if (L.count <= 0 || ax.subsetCount <= 0)
            continue;
        p.setClipRect(ax.rect.adjusted(1, 1, -1, -1));
        Ctx c{p, m, L, a, k, dense, bounds};
        const int end = ax.firstSubset + ax.subsetCount;
        for (int s = ax.firstSubset; s < end;) {
            const int method = m.PlottingMethods.get(s);
            int group = GraphModel::groupSize(method);
            if (s + group > end)
                group = 1;
            if (m.subsetDrawn(s)) {
                if (group > 1)
                    drawPriceBars(c, s, method);
                else if (method == PEGPM_BAR)
                    drawBarSeries(c, s);
                else if (method == PEGPM_POINT)
                    drawPointSeries(c, s);
                else
                    drawLineSeries(c, s, method == PEGPM_AREA);
            }
            s += group;
        }
        p.setClipping(false);
    }
    if (m.GridInFront)
        drawGrid(p, m, L, marks);
    if (m.AnnotationsInFront)
        drawAnnotations(p, m, L);
    drawAxesAndLabels(p, m, L, marks);
    drawLegend(p, m, L);
    p.restore();
}

void GraphRenderer::renderCursor(QPainter& p, const GraphModel& m, const GraphLayout& L)
{
    if (m.CursorMode != PECM_FLOATING || L.axes.empty())
        return;
    const int pt = m.CursorPoint;
    if (pt < L.first || pt >= L.first + L.count)
        return;
    const double x = std::floor(L.xToPixel(pt + 1)) + 0.5;
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    QPen pen(withAlpha(toQColor(m.TextColor), 170), 1, Qt::DashLine);
    p.setPen(pen);
    p.drawLine(QPointF(x, L.axes.front().rect.top()), QPointF(x, L.axes.back().rect.bottom()));
    const int s = std::clamp(m.CursorSubset, 0, std::max(0, m.subsets() - 1));
    if (m.validCell(s, pt) && !m.isNull(m.y(s, pt))) {
        const int a = m.axisOfSubset(s);
        const double y = L.yToPixel(a, m.y(s, pt));
        const QRectF& r = L.axes[size_t(std::clamp(a, 0, L.axisCount() - 1))].rect;
        // A value off the scale has no dot on the axis.
        if (y >= r.top() - 4 && y <= r.bottom() + 4) {
            p.setRenderHint(QPainter::Antialiasing, true);
            p.setBrush(toQColor(m.colorOf(s, pt)));
            p.setPen(QPen(toQColor(m.GraphBackColor), 1));
            p.drawEllipse(QPointF(x, y), 3.5, 3.5);
        }
    }
    p.restore();
}

} // namespace corv::graph
