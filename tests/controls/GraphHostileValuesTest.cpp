// The chart surface given values no sane chart holds (infinities, NaN, magnitudes far beyond
// the scale, in the data, the scales, the annotations and the settings): such values are drawn
// as the null value or cut at the plot, and whatever reaches the painter lies near the image.
// The reproducer files are among the cases.

#include "controls/FakeGraphControl.h"
#include "controls/GraphLayout.h"
#include "controls/GraphRenderer.h"
#include "TestSupport.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QTextItem>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

using namespace corv;
using namespace corv::graph;

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr double kInfD = std::numeric_limits<double>::infinity();
constexpr double kNaND = std::numeric_limits<double>::quiet_NaN();

// A paint engine that draws nothing and notes how far from the image anything handed to it
// lies, and whether any position was not a finite number.
class ReachEngine : public QPaintEngine {
public:
    explicit ReachEngine(QSize size) : QPaintEngine(QPaintEngine::AllFeatures), size_(size) {}

    double reach = 0;     // largest distance outside the image of any position drawn
    bool nonFinite = false;
    int primitives = 0;

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    Type type() const override { return QPaintEngine::User; }

    void drawRects(const QRect* r, int n) override { for (int i = 0; i < n; ++i) note(QRectF(r[i])); }
    void drawRects(const QRectF* r, int n) override { for (int i = 0; i < n; ++i) note(r[i]); }
    void drawLines(const QLine* l, int n) override { for (int i = 0; i < n; ++i) note(QLineF(l[i])); }
    void drawLines(const QLineF* l, int n) override { for (int i = 0; i < n; ++i) note(l[i]); }
    void drawEllipse(const QRectF& r) override { note(r); }
    void drawEllipse(const QRect& r) override { note(QRectF(r)); }
    void drawPath(const QPainterPath& path) override
    {
        for (int i = 0; i < path.elementCount(); ++i)
            note(QPointF(path.elementAt(i)));
    }
    void drawPoints(const QPointF* p, int n) override { for (int i = 0; i < n; ++i) note(p[i]); }
    void drawPoints(const QPoint* p, int n) override { for (int i = 0; i < n; ++i) note(QPointF(p[i])); }
    void drawPolygon(const QPointF* p, int n, PolygonDrawMode) override { drawPoints(p, n); }
    void drawPolygon(const QPoint* p, int n, PolygonDrawMode) override { drawPoints(p, n); }
    void drawPixmap(const QRectF& r, const QPixmap&, const QRectF&) override { note(r); }
    void drawImage(const QRectF& r, const QImage&, const QRectF&, Qt::ImageConversionFlags) override { note(r); }
    void drawTiledPixmap(const QRectF& r, const QPixmap&, const QPointF&) override { note(r); }
    void drawTextItem(const QPointF& p, const QTextItem&) override { note(p); }

private:
    void note(QPointF p)
    {
        ++primitives;
        const QTransform& t = state ? state->transform() : QTransform();
        p = t.map(p);
        if (!std::isfinite(p.x()) || !std::isfinite(p.y())) {
            nonFinite = true;
            return;
        }
        const double dx = std::max({0.0, -p.x(), p.x() - size_.width()});
        const double dy = std::max({0.0, -p.y(), p.y() - size_.height()});
        reach = std::max({reach, dx, dy});
    }
    void note(const QRectF& r) { note(r.topLeft()); note(r.bottomRight()); }
    void note(const QLineF& l) { note(l.p1()); note(l.p2()); }

    QSize size_;
};

class ReachDevice : public QPaintDevice {
public:
    explicit ReachDevice(QSize size) : engine(size), size_(size) {}
    ReachEngine engine;
    QPaintEngine* paintEngine() const override { return const_cast<ReachEngine*>(&engine); }

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth: return size_.width();
        case PdmHeight: return size_.height();
        case PdmDpiX: case PdmDpiY: case PdmPhysicalDpiX: case PdmPhysicalDpiY: return 96;
        case PdmDepth: return 32;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
        default: return QPaintDevice::metric(m);
        }
    }

private:
    QSize size_;
};

// Texts stand at most this far outside (a right-aligned annotation text left of its point).
constexpr double kAllowedReach = 2500;

// One subset of n points, every value 50 but the given ones, scale 0 .. 100.
void setUpSeries(GraphSurface& g, int method, int n, const std::vector<std::pair<int, float>>& values)
{
    const int group = GraphModel::groupSize(method);
    g.setGridLineControl(PEGLC_BOTH);
    g.setSubsets(group);
    g.setPoints(n);
    std::vector<float> all(size_t(group) * n, 50);
    for (int s = 0; s < group; ++s) {
        g.setPlottingMethods(s, method);
        g.setSubsetLineTypes(s, PELT_MEDIUM_THICK_SOLID);
        g.setSubsetPointTypes(s, PEPT_DIAMONDSOLID);
        for (int p = 0; p < n; ++p)
            all[size_t(s) * n + p] = float(50 + (s == 0 ? 10 : s == 1 ? -10 : 0));
        for (auto [p, v] : values)
            all[size_t(s) * n + p] = v;
    }
    g.PEvset(pe::YData, all.data(), int(all.size()));
    g.setManualScaleControlY(PEMSC_MINMAX);
    g.setManualMinY(0);
    g.setManualMaxY(100);
}

const std::vector<std::pair<int, float>> kHostile = {
    {2, kInf}, {3, -kInf}, {4, kNaN}, {5, -4.48614e36f}, {6, 3.4e38f}, {8, kInf}, {9, 1e30f}, {10, -1e30f}};

struct Row {
    const char* name;
    std::function<void(FakeGraphControl&)> setUp;
};

std::vector<Row> hostileRows()
{
    std::vector<Row> rows;
    const std::pair<const char*, int> methods[] = {
        {"line", PEGPM_LINE},        {"area", PEGPM_AREA},          {"bar", PEGPM_BAR},
        {"point", PEGPM_POINT},      {"hlc", PEGPM_HIGHLOWCLOSE},   {"ohlc", PEGPM_OPENHIGHLOWCLOSE},
        {"candles", PEGPM_BOXPLOT}};
    for (auto [name, method] : methods) {
        const int m = method;
        rows.push_back({name, [m](FakeGraphControl& g) { setUpSeries(g, m, 16, kHostile); }});
        // More points than pixel columns: the column summaries meet the values.
        rows.push_back({name, [m](FakeGraphControl& g) {
            std::vector<std::pair<int, float>> v;
            for (int p = 0; p < 5000; p += 7)
                v.push_back({p, kHostile[size_t(p) % kHostile.size()].second});
            setUpSeries(g, m, 5000, v);
        }});
        // The scale fitted to the data, which holds the largest floats.
        rows.push_back({name, [m](FakeGraphControl& g) {
            setUpSeries(g, m, 16, kHostile);
            g.setManualScaleControlY(PEMSC_NONE);
        }});
    }
    rows.push_back({"log axis zoomed to exponents beyond doubles", [](FakeGraphControl& g) {
        setUpSeries(g, PEGPM_LINE, 16, kHostile);
        g.setYAxisScaleControl(PEAC_LOG);
        g.setZoomMinY(-1e300);
        g.setZoomMaxY(kInfD);
        g.setZoomMode(true);
    }});
    rows.push_back({"log axis of a huge manual range", [](FakeGraphControl& g) {
        setUpSeries(g, PEGPM_BAR, 16, kHostile);
        g.setYAxisScaleControl(PEAC_LOG);
        g.setManualMinY(1e-320);
        g.setManualMaxY(1e308);
    }});
    const double badLimits[][2] = {{kNaND, 100}, {0, kInfD}, {-kInfD, kInfD}, {-1e308, 1e308}, {kNaND, kNaND}, {50, 50 + 1e-12}};
    for (const auto& lim : badLimits) {
        const double lo = lim[0], hi = lim[1];
        rows.push_back({"manual limits", [lo, hi](FakeGraphControl& g) {
            setUpSeries(g, PEGPM_LINE, 16, {});
            g.setManualMinY(lo);
            g.setManualMaxY(hi);
        }});
    }
    rows.push_back({"axis shares", [](FakeGraphControl& g) {
        setUpSeries(g, PEGPM_LINE, 16, {});
        g.setSubsets(3);
        for (int a = 0; a < 3; ++a)
            g.setMultiAxesSubsets(a, 1);
        g.setMultiAxesProportions(0, kInfD);
        g.setMultiAxesProportions(1, kNaND);
        g.setMultiAxesProportions(2, 1e308);
    }});
    rows.push_back({"NaN null value", [](FakeGraphControl& g) {
        setUpSeries(g, PEGPM_LINE, 16, kHostile);
        g.setNullDataValue(kNaN);
    }});
    rows.push_back({"annotations", [](FakeGraphControl& g) {
        setUpSeries(g, PEGPM_LINE, 16, {});
        const double xs[] = {kInfD, kNaND, 1e300, 3, -1e300, 5, 1e30, 4, 6, 2};
        const double ys[] = {50, 50, 50, kInfD, 1e300, kNaND, -1e30, 1e30, -1e300, 50};
        const int types[] = {PEGAT_THIN_SOLIDLINE, PEGAT_LINECONTINUE, PEGAT_DOT_LINE, PEGAT_LINECONTINUE,
                             PEGAT_TOPLEFT, PEGAT_BOTTOMRIGHT, PEGAT_ELLIPSE_THIN, PEGAT_TOPLEFT,
                             PEGAT_BOTTOMRIGHT, PEGAT_RECT_THIN};
        for (int i = 0; i < 10; ++i) {
            g.setGraphAnnotationX(i, xs[i]);
            g.setGraphAnnotationY(i, ys[i]);
            g.setGraphAnnotationType(i, types[i]);
            g.setGraphAnnotationText(i, QStringLiteral("|rmark"));
        }
        for (int i = 10; i < 20; ++i) {
            g.setGraphAnnotationX(i, i % 2 ? 4.0 : xs[i - 10]);
            g.setGraphAnnotationY(i, ys[i - 10]);
            g.setGraphAnnotationType(i, i % 2 ? PEGAT_SMALL_UPTRIANGLESOLID : PEGAT_SMALL_CROSS);
            g.setGraphAnnotationText(i, QStringLiteral("text"));
        }
        g.setVertLineAnnotation(0, kInfD);
        g.setVertLineAnnotation(1, kNaND);
        g.setVertLineAnnotation(2, 1e300);
        for (int i = 0; i < 3; ++i)
            g.setVertLineAnnotationType(i, PELAT_GRIDLINE);
    }});
    // The shared reproducers, when the shared folder is beside the checkout.
    if (QFile::exists(test::sharedPath("repro/render-ub-line-inf.bin"))) {
        rows.push_back({"repro/render-ub-line-inf.bin", [](FakeGraphControl& g) {
            ASSERT_TRUE(g.PEloadfromfile(test::sharedPath("repro/render-ub-line-inf.bin")));
        }});
        rows.push_back({"repro/render-slow-30s.bin", [](FakeGraphControl& g) {
            ASSERT_TRUE(g.PEloadfromfile(test::sharedPath("repro/render-slow-30s.bin")));
        }});
    }
    return rows;
}

QImage render(GraphSurface& g, QSize size)
{
    QImage img(size, QImage::Format_ARGB32_Premultiplied);
    GraphRenderer::renderToImage(img, g.model(), GraphLayout::compute(g.model(), size));
    return img;
}

} // namespace

TEST(GraphHostileValues, WhatReachesThePainterIsFiniteAndNearTheImage)
{
    for (const Row& row : hostileRows()) {
        for (QSize size : {QSize(160, 100), QSize(800, 500)}) {
            SCOPED_TRACE(std::string(row.name) + " at " + std::to_string(size.width()));
            FakeGraphControl g(size);
            row.setUp(g);
            ReachDevice device(size);
            {
                QPainter p(&device);
                GraphRenderer::render(p, g.model(), GraphLayout::compute(g.model(), size));
            }
            EXPECT_GT(device.engine.primitives, 0);
            EXPECT_FALSE(device.engine.nonFinite);
            EXPECT_LE(device.engine.reach, kAllowedReach);
            // The floating cursor on every point, hostile values included.
            g.setCursorMode(PECM_FLOATING);
            ReachDevice cursor(size);
            {
                QPainter p(&cursor);
                const GraphLayout L = GraphLayout::compute(g.model(), size);
                for (int pt = 0; pt < std::min(g.Points(), 32); ++pt) {
                    g.model().CursorPoint = pt;
                    GraphRenderer::renderCursor(p, g.model(), L);
                }
            }
            EXPECT_FALSE(cursor.engine.nonFinite);
            EXPECT_LE(cursor.engine.reach, kAllowedReach);
        }
    }
}

// A value that is not a finite number looks exactly like the null value; a finite value far
// beyond the scale looks like any other value beyond it (the line runs off the plot).
TEST(GraphHostileValues, NonFiniteValuesAreDrawnAsTheNullValueAndFarValuesAreCut)
{
    struct Case {
        const char* name;
        float hostile, plain;
    };
    const Case cases[] = {
        {"+inf", kInf, kNullDataValue},
        {"-inf", -kInf, kNullDataValue},
        {"NaN", kNaN, kNullDataValue},
        {"far above", 1e30f, 1e9f},
        {"far below", -4.48614e36f, -1e9f},
    };
    const QSize size(400, 300);
    for (const Case& c : cases) {
        for (int method : {PEGPM_LINE, PEGPM_AREA, PEGPM_BAR, PEGPM_POINT, PEGPM_BOXPLOT}) {
            SCOPED_TRACE(std::string(c.name) + " method " + std::to_string(method));
            FakeGraphControl hostile(size), plain(size);
            setUpSeries(hostile, method, 12, {{5, c.hostile}});
            setUpSeries(plain, method, 12, {{5, c.plain}});
            EXPECT_EQ(render(hostile, size), render(plain, size));
        }
    }
}

TEST(GraphHostileValues, PixelConversionsOfFarPositionsStayInRange)
{
    FakeGraphControl g;
    setUpSeries(g, PEGPM_LINE, 16, {});
    for (double y : {kInfD, -kInfD, kNaND, 1e300, -1e300}) {
        SCOPED_TRACE(y);
        int axis = 0, px = 7, py = 7;
        double x = y, yy = y;
        g.PEconvpixeltograph(axis, px, py, x, yy, false, false, -1);
        EXPECT_GE(py, -1'000'000'000);
        EXPECT_LE(py, 1'000'000'000);
    }
}
