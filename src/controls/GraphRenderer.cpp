#include "controls/GraphRenderer.h"

#include "controls/GraphDecimate.h"

#include <QFontMetricsF>
#include <QSemaphore>
#include <QThreadPool>
#include <QPainterPath>
#include <QPolygonF>

#include <cmath>
#include <exception>

#include <map>
#include <memory>
#include <vector>

namespace corv::graph {

namespace {

QColor withAlpha(QColor c, int a)
{
    c.setAlpha(a);
    return c;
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
    double px(int point) const { return L.xToPixel(point + 1); }
    double py(double v) const { return L.yToPixel(axis, v); }
    double colX(size_t c) const { return std::floor(L.plotX.left()) + double(c) + 0.5; }
};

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

// A line through the subset's points; breaks at nulls; one polyline per run of one colour.
void drawLineSeries(Ctx& c, int s, bool area)
{
    const GraphModel& m = c.m;
    const float* d = m.subsetData(s);
    const double w = GraphRenderer::lineWidth(m.SubsetLineTypes.get(s));
    struct Run { qint32 color; QPolygonF pts; };
    std::vector<Run> runs;
    QPolygonF cur;
    qint32 curColor = 0;
    auto flush = [&]() {
        if (cur.size() >= 1)
            runs.push_back({curColor, cur});
        cur.clear();
    };
    auto add = [&](double x, double y, qint32 col, bool join) {
        if (!cur.isEmpty() && col != curColor) {
            const QPointF last = cur.last();
            flush();
            if (join)
                cur << last;
        }
        curColor = col;
        cur << QPointF(x, y);
    };
    if (c.dense && !area) {
        // More points than pixel columns: each column shows the range its points cover, joined
        // to the previous column's last value, as spans of the line's width (no outline to
        // rasterise), so an average drawn over prices stays as wide as when zoomed in.
        std::vector<ColumnStats> cols;
        aggregateColumns(d, c.bounds, m.NullDataValue, cols, &m.summary(s));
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
            if (havePrev) {
                top = std::min(top, prev);
                bot = std::max(bot, prev);
            }
            prev = c.py(st.last);
            havePrev = true;
            const int t = int(std::floor(top + 0.5)), b = int(std::floor(bot + 0.5));
            spans[m.colorOf(s, st.lastPoint)].push_back(QRect(x0 + int(i), t, span, std::max(1, b - t + 1) + span - 1));
        }
        c.p.setRenderHint(QPainter::Antialiasing, false);
        flushRects(c.p, spans);
        return;
    }
    if (c.dense) {
        std::vector<ColumnStats> cols;
        aggregateColumns(d, c.bounds, m.NullDataValue, cols, &m.summary(s));
        for (size_t i = 0; i < cols.size(); ++i) {
            const ColumnStats& st = cols[i];
            if (!st.any()) {
                if (c.bounds[i + 1] > c.bounds[i])
                    flush();
                continue;
            }
            const double x = c.colX(i);
            const qint32 col = m.colorOf(s, st.lastPoint);
            const bool join = !cur.isEmpty();
            add(x, c.py(st.first), col, join);
            if (st.min != st.max) {
                const bool rising = st.last >= st.first;
                add(x, c.py(rising ? st.min : st.max), col, true);
                add(x, c.py(rising ? st.max : st.min), col, true);
            }
            add(x, c.py(st.last), col, true);
        }
    } else {
        const int end = c.L.first + c.L.count;
        // One point either side of the window so lines run to the edges.
        const int b = std::max(0, c.L.first - 1), e = std::min(m.points(), end + 1);
        for (int p = b; p < e; ++p) {
            const float v = d[p];
            if (v == m.NullDataValue) {
                flush();
                continue;
            }
            add(c.px(p), c.py(v), m.colorOf(s, p), true);
        }
    }
    flush();
    c.p.setRenderHint(QPainter::Antialiasing, true);
    if (area) {
        const double base = std::clamp(c.py(c.L.axes[size_t(c.axis)].log ? 0 : 0.0),
                                       c.L.axes[size_t(c.axis)].rect.top(),
                                       c.L.axes[size_t(c.axis)].rect.bottom());
        c.p.setPen(Qt::NoPen);
        for (const Run& r : runs) {
            if (r.pts.size() < 2)
                continue;
            QPolygonF poly = r.pts;
            poly << QPointF(r.pts.last().x(), base) << QPointF(r.pts.first().x(), base);
            c.p.setBrush(withAlpha(toQColor(r.color), 70));
            c.p.drawPolygon(poly);
        }
        c.p.setBrush(Qt::NoBrush);
    }
    // Thin lines use the one-pixel (cosmetic) pen, which Qt draws without building an outline;
    // wider ones are stroked in short pieces, which keeps the outline the rasteriser fills small.
    const bool thin = w <= 1.2 || c.dense;
    QPen pen(QColor(), thin ? 1.0 : w);
    pen.setCosmetic(thin);
    pen.setJoinStyle(Qt::BevelJoin);
    pen.setCapStyle(Qt::FlatCap);
    constexpr int kPiece = 48;
    for (const Run& r : runs) {
        pen.setColor(toQColor(r.color));
        c.p.setPen(pen);
        const int n = int(r.pts.size());
        if (n == 1) {
            c.p.drawPoint(r.pts.first());
            continue;
        }
        if (thin) {
            c.p.drawPolyline(r.pts.constData(), n);
            continue;
        }
        for (int i = 0; i < n - 1; i += kPiece)
            c.p.drawPolyline(r.pts.constData() + i, std::min(kPiece + 1, n - i));
    }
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
    if (c.dense) {
        std::vector<ColumnStats> cols;
        aggregateColumns(d, c.bounds, m.NullDataValue, cols, &m.summary(s));
        ByColor<QPointF> pts;
        for (size_t i = 0; i < cols.size(); ++i) {
            if (!cols[i].any())
                continue;
            auto& v = pts[m.colorOf(s, cols[i].lastPoint)];
            v.push_back(QPointF(c.colX(i), c.py(cols[i].min)));
            if (cols[i].max != cols[i].min)
                v.push_back(QPointF(c.colX(i), c.py(cols[i].max)));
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
        if (v == m.NullDataValue)
            continue;
        const QColor col = toQColor(m.colorOf(s, p));
        c.p.setPen(QPen(col, 1));
        c.p.setBrush(type == PEPT_PLUS ? QBrush() : QBrush(col));
        drawSymbol(c.p, type, QPointF(c.px(p), c.py(v)), r);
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
        int top = int(std::floor(std::min(y1, y2)));
        int bot = int(std::ceil(std::max(y1, y2)));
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
            if (v == m.NullDataValue)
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
    auto vspan = [](ByColor<QRect>& to, qint32 col, int x, int w, double y1, double y2) {
        int top = int(std::floor(std::min(y1, y2) + 0.5));
        int bot = int(std::floor(std::max(y1, y2) + 0.5)) + 1;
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
        if (h == nul || l == nul)
            continue;
        const int cx = int(std::floor(c.px(p)));
        const qint32 col = m.colorOf(s, p);
        const double yh = c.py(h), yl = c.py(l);
        vspan(wicks, col, cx, 1, yh, yl);
        if (k < 3)
            continue;
        if (method == PEGPM_HIGHLOWCLOSE) {
            if (aD[p] != nul)
                vspan(wicks, col, cx + 1, tick, c.py(aD[p]), c.py(aD[p]));
        } else if (method == PEGPM_OPENHIGHLOWCLOSE) {
            if (aD[p] != nul)
                vspan(wicks, col, cx - tick, tick, c.py(aD[p]), c.py(aD[p]));
            if (bD[p] != nul)
                vspan(wicks, col, cx + 1, tick, c.py(bD[p]), c.py(bD[p]));
        } else {
            const float a = aD[p], b = bD[p];
            if (a == nul || b == nul)
                continue;
            // The box runs between the third and fourth subsets; it is filled with the third's
            // colour when the third is the higher one, else with the fourth's.
            const qint32 fill = a >= b ? m.colorOf(s + 2, p) : m.colorOf(s + 3, p);
            const int x = cx - body / 2;
            const double ya = c.py(a), yb = c.py(b);
            vspan(outlines, col, x, body, ya, yb);
            int top = int(std::floor(std::min(ya, yb) + 0.5));
            int bot = int(std::floor(std::max(ya, yb) + 0.5)) + 1;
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
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QFont lf = L.font;
    lf.setPixelSize(std::max(6, L.font.pixelSize() * std::clamp(m.LineAnnotationTextSize, 50, 150) / 100));
    const QFontMetricsF lfm(lf);
    const QRectF band = L.xLabelBand;
    double lastRight = -1e9, lastGrid = -1e9, lastTick = -1e9;
    for (const auto& [gx, i] : order) {
        XMark mk;
        mk.x = std::floor(L.xToPixel(gx)) + 0.5;
        const QString t = markText(m.VertLineAnnotationText.get(i));
        if (!t.isEmpty()) {
            const double w = lfm.horizontalAdvance(t);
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
                const int y = int(std::floor(ax.rect.bottom() - (t - ax.lo) / (ax.hi - ax.lo) * ax.rect.height()));
                if (y > ax.rect.top() + 1 && y < ax.rect.bottom() - 1)
                    p.fillRect(QRect(x0, y, x1 - x0 + 1, 1), hBrush);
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

// Cuts a segment to a rectangle (Liang-Barsky); false when nothing of it lies inside.
bool clipLine(QLineF& l, const QRectF& r)
{
    double t0 = 0, t1 = 1;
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
        if (p[i] < 0) t0 = std::max(t0, t); else t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    if (!std::isfinite(t0) || !std::isfinite(t1))
        return false;
    const QPointF a = l.p1();
    l = QLineF(a + QPointF(dx * t0, dy * t0), a + QPointF(dx * t1, dy * t1));
    return true;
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

void drawAnnotations(QPainter& p, const GraphModel& m, const GraphLayout& L)
{
    const int n = m.annotationCount();
    if (n == 0 || !m.ShowAnnotations)
        return;
    QFont f = L.font;
    f.setPixelSize(std::max(6, L.font.pixelSize() * std::max(10, m.GraphAnnotationTextSize) / 100));
    const double r = 4;
    p.setRenderHint(QPainter::Antialiasing, true);
    // Symbols are collected per axis and colour and drawn in a few calls at the end.
    using Key = std::pair<int, qint32>;
    std::map<Key, QPainterPath> solids, outlines;
    // A text may start with a placement prefix: "|l" starts the text at the point, "|r" ends it
    // there, "|c" centres it on the point; without one it stands right of the point's symbol.
    struct Text { int axis; qint32 color; QPointF at; QString text; int align; };
    std::vector<Text> texts;
    struct Sym { int axis; int type; qint32 color; QPointF at; };
    std::vector<Sym> syms;
    QPolygonF line;
    int lineAxis = -1;
    qint32 lineColor = 0;
    bool dotted = false;
    auto flushLine = [&]() {
        if (line.size() >= 2) {
            // Segments are cut to the axis first: a line may run far outside a zoomed window,
            // and stroking (dotted) lines millions of pixels long is slow.
            const QRectF& rr = L.axes[size_t(lineAxis)].rect;
            std::vector<QLineF> segs;
            for (int i = 1; i < line.size(); ++i) {
                QLineF seg(line[i - 1], line[i]);
                if (clipLine(seg, rr.adjusted(-2, -2, 2, 2)))
                    segs.push_back(seg);
            }
            QPen pen(toQColor(lineColor), 1.2);
            if (dotted) {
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
        line.clear();
    };
    QPointF corner1, corner2;
    for (int i = 0; i < n; ++i) {
        const int type = m.GraphAnnotationType.get(i);
        const int a = std::clamp(m.GraphAnnotationAxis.get(i), 0, L.axisCount() - 1);
        const double gx = m.GraphAnnotationX.get(i), gy = m.GraphAnnotationY.get(i);
        const qint32 colv = m.GraphAnnotationColor.get(i);
        if (type == PEGAT_THIN_SOLIDLINE || type == PEGAT_DOT_LINE) {
            flushLine();
            line << QPointF(L.xToPixel(gx), L.yToPixel(a, gy));
            lineAxis = a;
            lineColor = colv;
            dotted = type == PEGAT_DOT_LINE;
            continue;
        }
        if (type == PEGAT_LINECONTINUE) {
            if (!line.isEmpty())
                line << QPointF(L.xToPixel(gx), L.yToPixel(a, gy));
            continue;
        }
        flushLine();
        const QPointF at(L.xToPixel(gx), L.yToPixel(a, gy));
        if (type == PEGAT_TOPLEFT) { corner1 = at; continue; }
        if (type == PEGAT_BOTTOMRIGHT) { corner2 = at; continue; }
        if (type == PEGAT_RECT_THIN || type == PEGAT_ELLIPSE_THIN) {
            QPainterPath& path = outlines[{a, colv}];
            const QRectF box = QRectF(corner1, corner2).normalized();
            if (type == PEGAT_RECT_THIN) path.addRect(box); else path.addEllipse(box);
            continue;
        }
        if (gx < L.xLo - 1 || gx > L.xHi + 1)
            continue;
        if (type == PEGAT_SMALL_CROSS || type == PEGAT_SMALL_SQUARESOLID || (type >= PEGAT_SMALL_UPTRIANGLE &&
                                                                              type <= PEGAT_SMALL_DOWNTRIANGLESOLID))
            syms.push_back({a, type, colv, at});
        const QString text = m.GraphAnnotationText.get(i);
        if (text.size() >= 2 && text.at(0) == QLatin1Char('|')) {
            const QChar c = text.at(1).toLower();
            const int align = c == QLatin1Char('r') ? Qt::AlignRight : c == QLatin1Char('c') ? Qt::AlignHCenter : Qt::AlignLeft;
            if (text.size() > 2)
                texts.push_back({a, colv, at, text.mid(2), align});
        } else if (!text.isEmpty()) {
            texts.push_back({a, colv, type == PEGAT_NOSYMBOL ? at : at + QPointF(r + 2, 0), text, Qt::AlignLeft});
        }
    }
    flushLine();
    int clipAxis = -1;
    auto clipTo = [&](int a) {
        if (a != clipAxis) {
            p.setClipRect(L.axes[size_t(a)].rect);
            clipAxis = a;
        }
    };
    const int dev = p.device() ? p.device()->devType() : 0;
    const bool raster = dev == QInternal::Image || dev == QInternal::Widget || dev == QInternal::Pixmap;
    if (raster) {
        // On pixels each symbol is stamped from a small image drawn once per kind and colour.
        std::map<std::pair<int, qint32>, QImage> sprites;
        const int half = int(r) + 2;
        for (const Sym& sy : syms) {
            QImage& img = sprites[{sy.type, sy.color}];
            if (img.isNull()) {
                img = QImage(2 * half + 1, 2 * half + 1, QImage::Format_ARGB32_Premultiplied);
                img.fill(Qt::transparent);
                QPainter sp(&img);
                sp.setRenderHint(QPainter::Antialiasing, true);
                drawAnnotationSymbol(sp, sy.type, toQColor(sy.color), QPointF(half + 0.5, half + 0.5), r);
            }
            clipTo(sy.axis);
            p.drawImage(QPointF(std::floor(sy.at.x()) - half, std::floor(sy.at.y()) - half), img);
        }
    } else {
        for (const Sym& sy : syms) {
            clipTo(sy.axis);
            drawAnnotationSymbol(p, sy.type, toQColor(sy.color), sy.at, r);
        }
    }
    p.setPen(Qt::NoPen);
    for (const auto& [key, path] : solids) {
        clipTo(key.first);
        p.setBrush(toQColor(key.second));
        p.drawPath(path);
    }
    p.setBrush(Qt::NoBrush);
    for (const auto& [key, path] : outlines) {
        clipTo(key.first);
        p.setPen(QPen(toQColor(key.second), 1.2));
        p.drawPath(path);
    }
    p.setFont(f);
    for (const Text& t : texts) {
        clipTo(t.axis);
        p.setPen(toQColor(t.color));
        const double w = t.align == Qt::AlignLeft ? 2000 : t.align == Qt::AlignRight ? -2000 : 0;
        drawTextIn(p, QRectF(t.at.x(), t.at.y() - 20, w, 40).normalized(), t.align, t.text);
    }
    p.setClipping(false);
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
    auto paint = [&] {
        QPainter p(&image);
        if (scale != 1.0)
            p.scale(scale, scale);
        render(p, m, L);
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
    auto job = [back, &paint] {
        try {
            paint();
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
        paint();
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
    const std::vector<XMark> marks = layoutXMarks(m, L);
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
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setBrush(toQColor(m.colorOf(s, pt)));
        p.setPen(QPen(toQColor(m.GraphBackColor), 1));
        p.drawEllipse(QPointF(x, y), 3.5, 3.5);
    }
    p.restore();
}

} // namespace corv::graph
