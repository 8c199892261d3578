// The chart surface through its real widget (offscreen) and its recording fake: data and axis
// mapping, missing values, list truncation, zoom and scroll, redraw actions, point colours, hot
// spots and events, and pictures written outside.

#include "controls/FakeGraphControl.h"
#include "controls/GraphControl.h"
#include "controls/GraphLayout.h"
#include "core/err/Error.h"

#include <QBuffer>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QApplication>
#include <QMimeData>
#include <QScrollBar>
#include <QPainter>
#include <QPrinter>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

using namespace corv;
using namespace corv::graph;

namespace {

constexpr qint32 kWhite = rgbValue(255, 255, 255);
constexpr qint32 kRed = rgbValue(220, 20, 20);
constexpr qint32 kBlue = rgbValue(20, 40, 220);
constexpr qint32 kGreen = rgbValue(20, 160, 60);
constexpr qint32 kBlack = rgbValue(0, 0, 0);

bool near(const QColor& a, qint32 rgb, int tol = 40)
{
    const QColor b = toQColor(rgb);
    return std::abs(a.red() - b.red()) <= tol && std::abs(a.green() - b.green()) <= tol &&
           std::abs(a.blue() - b.blue()) <= tol;
}

// A plain chart: white, no grid, n points per subset, subsets split over the given axes, every
// value `value`, Y scale 0 .. 100 on every axis.
void setUpPlain(GraphSurface& g, int subsets, int n, std::vector<int> axisSubsets = {}, float value = 50)
{
    g.setGraphBackColor(kWhite);
    g.setDeskColor(kWhite);
    g.setTextColor(kBlack);
    g.setGridLineControl(PEGLC_NONE);
    g.setSubsets(subsets);
    g.setPoints(n);
    std::vector<float> all(size_t(subsets) * n, value);
    g.PEvset(pe::YData, all.data(), int(all.size()));
    for (size_t a = 0; a < axisSubsets.size(); ++a)
        g.setMultiAxesSubsets(int(a), axisSubsets[a]);
    const int axes = std::max<int>(1, int(axisSubsets.size()));
    for (int a = 0; a < axes; ++a) {
        g.setWorkingAxis(a);
        g.setManualScaleControlY(PEMSC_MINMAX);
        g.setManualMinY(0);
        g.setManualMaxY(100);
    }
    g.setWorkingAxis(0);
}

QPoint toPixel(GraphSurface& g, int axis, double x, double y)
{
    int px = 0, py = 0;
    g.PEconvpixeltograph(axis, px, py, x, y, false, false, -1);
    return QPoint(px, py);
}

struct ShownControl : ::testing::Test {
    GraphControl g;
    void SetUp() override
    {
        g.resize(600, 400);
        g.show();
    }
    QColor at(QPoint p) { return g.cachedImage().pixelColor(p); }
    // For anti-aliased lines: some pixel next to p (or p) has the colour.
    bool around(QPoint p, qint32 rgb)
    {
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                if (near(at(p + QPoint(dx, dy)), rgb))
                    return true;
        return false;
    }
};

} // namespace

// ---- Lists and element -1 ----

TEST(GraphSurfaceLists, ElementMinusOneKeepsTheFirstNElements)
{
    FakeGraphControl g;
    struct Case {
        const char* name;
        std::function<void(int, int)> write;  // (index, value or count)
        std::function<int()> size;
        std::function<QString(int)> read;
    };
    const std::vector<Case> cases = {
        {"GraphAnnotationX", [&](int i, int v) { g.setGraphAnnotationX(i, v); }, [&] { return g.model().GraphAnnotationX.size(); },
         [&](int i) { return QString::number(g.GraphAnnotationX(i)); }},
        {"GraphAnnotationY", [&](int i, int v) { g.setGraphAnnotationY(i, v); }, [&] { return g.model().GraphAnnotationY.size(); },
         [&](int i) { return QString::number(g.GraphAnnotationY(i)); }},
        {"GraphAnnotationAxis", [&](int i, int v) { g.setGraphAnnotationAxis(i, v); }, [&] { return g.model().GraphAnnotationAxis.size(); },
         [&](int i) { return QString::number(g.GraphAnnotationAxis(i)); }},
        {"GraphAnnotationType", [&](int i, int v) { g.setGraphAnnotationType(i, v); }, [&] { return g.model().GraphAnnotationType.size(); },
         [&](int i) { return QString::number(g.GraphAnnotationType(i)); }},
        {"GraphAnnotationColor", [&](int i, int v) { g.setGraphAnnotationColor(i, v); }, [&] { return g.model().GraphAnnotationColor.size(); },
         [&](int i) { return QString::number(g.GraphAnnotationColor(i)); }},
        {"GraphAnnotationText", [&](int i, int v) { g.setGraphAnnotationText(i, QString::number(v)); },
         [&] { return g.model().GraphAnnotationText.size(); }, [&](int i) { return g.GraphAnnotationText(i); }},
        {"VertLineAnnotation", [&](int i, int v) { g.setVertLineAnnotation(i, v); }, [&] { return g.model().VertLineAnnotation.size(); },
         [&](int i) { return QString::number(g.VertLineAnnotation(i)); }},
        {"VertLineAnnotationText", [&](int i, int v) { g.setVertLineAnnotationText(i, QString::number(v)); },
         [&] { return g.model().VertLineAnnotationText.size(); }, [&](int i) { return g.VertLineAnnotationText(i); }},
        {"SubsetColors", [&](int i, int v) { g.setSubsetColors(i, v); }, [&] { return g.model().SubsetColors.size(); },
         [&](int i) { return QString::number(g.SubsetColors(i)); }},
        {"SubsetLabels", [&](int i, int v) { g.setSubsetLabels(i, QString::number(v)); }, [&] { return g.model().SubsetLabels.size(); },
         [&](int i) { return g.SubsetLabels(i); }},
        {"MultiSubTitles", [&](int i, int v) { g.setMultiSubTitles(i, QString::number(v)); },
         [&] { return g.model().MultiSubTitles.size(); }, [&](int i) { return g.MultiSubTitles(i); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int i = 0; i < 5; ++i)
            c.write(i, 10 + i);
        EXPECT_EQ(c.size(), 5);
        c.write(-1, 2);
        EXPECT_EQ(c.size(), 2);
        EXPECT_EQ(c.read(0), "10");
        EXPECT_EQ(c.read(1), "11");
        c.write(-1, 0);  // texts receive "0"
        EXPECT_EQ(c.size(), 0);
        c.write(3, 7);  // writing past the end grows the list again
        EXPECT_EQ(c.size(), 4);
        c.write(-1, 0);
    }
}

TEST(GraphSurfaceLists, LibraryCallsWriteRunsOfAnnotations)
{
    FakeGraphControl g;
    const double xs[] = {1, 2, 3};
    g.PEvsetEx(pe::AnnotationX, 0, 3, xs, nullptr);
    const double y = 42;
    g.PEvsetEx(pe::AnnotationY, 0, 3, nullptr, &y);
    const qint32 types[] = {PEGAT_SMALL_CROSS, PEGAT_SMALL_SQUARESOLID, PEGAT_SMALL_UPTRIANGLE};
    g.PEvsetEx(pe::AnnotationType, 0, 3, types, nullptr);
    const QString text = QStringLiteral("x");
    g.PEvsetEx(pe::AnnotationText, 2, 1, nullptr, &text);
    EXPECT_EQ(g.annotationCount(), 3);
    EXPECT_EQ(g.GraphAnnotationX(2), 3);
    EXPECT_EQ(g.GraphAnnotationY(1), 42);
    EXPECT_EQ(g.GraphAnnotationType(1), PEGAT_SMALL_SQUARESOLID);
    EXPECT_EQ(g.getById(pe::AnnotationText, 2).toString(), "x");
    // Bad runs are ignored rather than written out of bounds.
    g.PEvsetEx(pe::AnnotationX, -5, 3, xs, nullptr);
    g.PEvsetEx(pe::AnnotationX, 0, -1, xs, nullptr);
    g.PEvsetEx(pe::AnnotationX, 2'000'000'000, 3, xs, nullptr);
    EXPECT_EQ(g.model().GraphAnnotationX.size(), 3);
}

// ---- Mapping and drawing ----

TEST_F(ShownControl, PointIsDrawnWhereTheConversionSays)
{
    setUpPlain(g, 2, 20, {1, 1});
    g.setSubsetColors(0, kRed);
    g.setSubsetColors(1, kBlue);
    g.setSubsetLineTypes(0, PELT_MEDIUM_THICK_SOLID);
    g.setSubsetLineTypes(1, PELT_MEDIUM_THICK_SOLID);
    g.setYData(1, 9, 80);  // a peak on the second axis at point 10
    g.PEactions(REINITIALIZE_RESETIMAGE);
    const QPoint red = toPixel(g, 0, 10, 50);
    const QPoint blue = toPixel(g, 1, 5, 50);
    EXPECT_TRUE(near(at(red), kRed)) << at(red).name().toStdString();
    EXPECT_TRUE(near(at(blue), kBlue)) << at(blue).name().toStdString();
    EXPECT_LT(red.y(), blue.y());  // axis 0 stands above axis 1
    const QPoint peak = toPixel(g, 1, 10, 80);
    EXPECT_TRUE(around(peak, kBlue));
    EXPECT_FALSE(near(at(toPixel(g, 1, 10, 65)), kBlue, 60) && near(at(toPixel(g, 1, 4, 65)), kBlue, 60));

    // And back: the pixel gives the axis under it and the graph position.
    int axis = -1, px = peak.x(), py = peak.y();
    double x = 0, y = 0;
    g.PEconvpixeltograph(axis, px, py, x, y, false, false, 0);
    EXPECT_EQ(axis, 1);
    EXPECT_NEAR(x, 10, 0.1);
    EXPECT_NEAR(y, 80, 1.0);
}

TEST_F(ShownControl, NullValuesAreNotDrawn)
{
    setUpPlain(g, 1, 12, {}, 60);
    g.setPlottingMethods(0, PEGPM_BAR);
    g.setSubsetColors(0, kGreen);
    g.setYData(0, 4, kNullDataValue);  // point 5 is missing
    g.PEactions(RESET_IMAGE);
    EXPECT_TRUE(near(at(toPixel(g, 0, 4, 30)), kGreen));
    EXPECT_TRUE(near(at(toPixel(g, 0, 5, 30)), kWhite, 10));
    EXPECT_TRUE(near(at(toPixel(g, 0, 6, 30)), kGreen));
    // A changed null marker makes the old marker a value (far above the scale) and hides 60.
    g.setNullDataValue(60);
    g.PEactions(RESET_IMAGE);
    EXPECT_TRUE(near(at(toPixel(g, 0, 4, 30)), kWhite, 10));
    EXPECT_TRUE(near(at(toPixel(g, 0, 5, 30)), kGreen));
}

TEST_F(ShownControl, CandlesAreHollowWhenRisingAndFilledWhenFalling)
{
    setUpPlain(g, 4, 8, {}, kNullDataValue);
    for (int s = 0; s < 4; ++s) {
        g.setPlottingMethods(s, PEGPM_BOXPLOT);
        g.setSubsetColors(s, s == 2 ? kWhite : kRed);
    }
    // high, low, close, open: point 3 rises 30 -> 70, point 5 falls 70 -> 30.
    const float rows[][4] = {{90, 10, 70, 30}, {90, 10, 30, 70}};
    for (int k = 0; k < 2; ++k)
        for (int s = 0; s < 4; ++s)
            g.setYData(s, 2 + 2 * k, rows[k][s]);
    g.PEactions(RESET_IMAGE);
    EXPECT_TRUE(near(at(toPixel(g, 0, 3, 80)), kRed));   // wick above the body
    EXPECT_TRUE(near(at(toPixel(g, 0, 5, 20)), kRed));   // wick below the body
    const QPoint rising = toPixel(g, 0, 3, 50), falling = toPixel(g, 0, 5, 50);
    EXPECT_TRUE(near(at(rising + QPoint(5, 0)), kWhite, 10));
    EXPECT_TRUE(near(at(falling + QPoint(5, 0)), kRed));
    EXPECT_TRUE(near(at(toPixel(g, 0, 4, 50)), kWhite, 10));  // nothing between candles
}

TEST_F(ShownControl, PointColoursOverrideTheSubsetColour)
{
    setUpPlain(g, 2, 10, {}, 50);
    g.setPlottingMethods(0, PEGPM_BAR);
    g.setPlottingMethods(1, PEGPM_BAR);
    g.setYData(1, 0, kNullDataValue);
    g.setSubsetColors(0, kGreen);
    const qint32 blue = kBlue;
    g.PEvsetEx(pe::PointColors, 0 * 10 + 6, 2, nullptr, &blue);  // points 7 and 8 of subset 0
    g.PEvsetEx(pe::PointColors, 2 * 10 + 5, 1000, nullptr, &blue);  // past the end: ignored
    qint32 read = 0;
    g.PEvgetEx(pe::PointColors, 7, 1, &read);
    EXPECT_EQ(read, kBlue);
    g.PEvgetEx(pe::PointColors, 2, 1, &read);
    EXPECT_EQ(read, kGreen);  // no own colour: the subset's
    for (int s = 1; s < 2; ++s)
        for (int p = 0; p < 10; ++p)
            g.setYData(s, p, kNullDataValue);
    g.PEactions(RESET_IMAGE);
    EXPECT_TRUE(near(at(toPixel(g, 0, 7, 25)), kBlue));
    EXPECT_TRUE(near(at(toPixel(g, 0, 6, 25)), kGreen));
}

TEST_F(ShownControl, AnnotationsBeyondTheTruncatedLengthAreNotDrawn)
{
    setUpPlain(g, 1, 10, {}, kNullDataValue);
    for (int i = 0; i < 2; ++i) {
        g.setGraphAnnotationX(i, 3 + 4 * i);
        g.setGraphAnnotationY(i, 50);
        g.setGraphAnnotationAxis(i, 0);
        g.setGraphAnnotationType(i, PEGAT_SMALL_SQUARESOLID);
        g.setGraphAnnotationColor(i, kBlue);
        g.setGraphAnnotationText(i, QString());
    }
    g.PEactions(RESET_IMAGE);
    EXPECT_TRUE(near(at(toPixel(g, 0, 3, 50)), kBlue));
    EXPECT_TRUE(near(at(toPixel(g, 0, 7, 50)), kBlue));
    for (auto set : {&GraphSurface::setGraphAnnotationX, &GraphSurface::setGraphAnnotationY})
        (g.*set)(-1, 1);
    g.setGraphAnnotationAxis(-1, 1);
    g.setGraphAnnotationType(-1, 1);
    g.setGraphAnnotationColor(-1, 1);
    g.setGraphAnnotationText(-1, QStringLiteral("1"));
    g.PEactions(RESET_IMAGE);
    EXPECT_TRUE(near(at(toPixel(g, 0, 3, 50)), kBlue));
    EXPECT_TRUE(near(at(toPixel(g, 0, 7, 50)), kWhite, 10));
}

TEST_F(ShownControl, TheImageChangesOnlyWithARedrawAction)
{
    setUpPlain(g, 1, 10, {}, 50);
    g.setPlottingMethods(0, PEGPM_BAR);
    g.setSubsetColors(0, kGreen);
    g.PEactions(RESET_IMAGE);
    const QPoint p = toPixel(g, 0, 5, 25);
    ASSERT_TRUE(near(at(p), kGreen));
    g.setSubsetColors(0, kRed);
    EXPECT_TRUE(near(at(p), kGreen));
    g.PEactions(INVALIDATE_RECT);
    EXPECT_TRUE(near(at(p), kGreen));
    g.PEactions(REINITIALIZE);
    EXPECT_TRUE(near(at(p), kGreen));
    g.PEpartialresetimage(4, 2);
    EXPECT_TRUE(near(at(p), kRed));
    g.setSubsetColors(0, kBlue);
    g.PEactions(REINITIALIZE_RESETIMAGE);
    EXPECT_TRUE(near(at(p), kBlue));
}

TEST_F(ShownControl, CrowdedXMarksKeepTheirTextsAndGridLinesApart)
{
    setUpPlain(g, 1, 2000, {}, kNullDataValue);
    g.setGridLineControl(PEGLC_XAXIS);
    g.setGridStyle(PEGS_THIN);
    g.setGraphForeColor(kRed);
    for (int i = 0; i < 2000; ++i) {
        g.setVertLineAnnotation(i, i + 0.5);
        g.setVertLineAnnotationType(i, PELAT_GRIDLINE);
        g.setVertLineAnnotationText(i, QStringLiteral("|h%1").arg(1000 + i));
    }
    g.PEactions(RESET_IMAGE);
    const GraphLayout& L = g.graphLayout();
    const int y = int(L.axes[0].rect.center().y());
    std::vector<int> lines;
    for (int x = int(L.plotX.left()) + 2; x < int(L.plotX.right()) - 2; ++x)
        if (near(at(QPoint(x, y)), kRed, 90))
            lines.push_back(x);
    ASSERT_GE(lines.size(), 5u);
    for (size_t i = 1; i < lines.size(); ++i)
        EXPECT_GE(lines[i] - lines[i - 1], 20) << lines[i];
}

TEST_F(ShownControl, WideLinesKeepTheirWidthWhenPointsOutnumberPixels)
{
    setUpPlain(g, 2, 20000, {}, 50);
    g.setSubsetColors(0, kRed);
    g.setSubsetColors(1, kBlue);
    g.setSubsetLineTypes(0, PELT_THIN_SOLID);
    g.setSubsetLineTypes(1, PELT_MEDIUM_THICK_SOLID);
    for (int p = 0; p < 20000; ++p)
        g.setYData(1, p, 25);
    g.PEactions(RESET_IMAGE);
    const int x = int(g.graphLayout().plotX.center().x());
    auto rowsOf = [&](qint32 colour) {
        int n = 0;
        for (int y = 0; y < 400; ++y)
            n += near(at(QPoint(x, y)), colour, 60) ? 1 : 0;
        return n;
    };
    EXPECT_EQ(rowsOf(kRed), 1);
    EXPECT_GE(rowsOf(kBlue), 2);
}

TEST(GraphSurfaceScale, LogAxisSpacesDecadesEvenly)
{
    FakeGraphControl g(QSize(500, 400));
    setUpPlain(g, 1, 10);
    g.setYAxisScaleControl(PEAC_LOG);
    g.setManualMinY(1);
    g.setManualMaxY(10000);
    const int y10 = toPixel(g, 0, 1, 10).y(), y100 = toPixel(g, 0, 1, 100).y(), y1000 = toPixel(g, 0, 1, 1000).y();
    EXPECT_LT(y100, y10);
    EXPECT_NEAR(y10 - y100, y100 - y1000, 1);
    int axis = 0, px = 100, py = y100;
    double x = 0, y = 0;
    g.PEconvpixeltograph(axis, px, py, x, y, false, false, 0);
    EXPECT_NEAR(y, 100, 5);
    // Zoomed, a log axis takes its range as exponents.
    g.setZoomMode(true);
    g.setZoomMinY(0);
    g.setZoomMaxY(4);
    EXPECT_NEAR(toPixel(g, 0, 1, 100).y(), y100, 1);
}

TEST(GraphSurfaceScale, TickLabels)
{
    struct Row { double v, step, magnitude; const char* text; };
    const Row rows[] = {
        {0, 1, 100, "0"},       {1500, 500, 2000, "1500"},   {2.5e6, 5e5, 4e6, "2.5M"},
        {3e5, 1e5, 5e5, "300K"}, {0.2, 0.05, 1, "0.20"},       {-12, 4, 20, "-12"},
        {102.5, 2.5, 110, "102.5"}, {105, 2.5, 110, "105.0"}, {2.25e6, 2.5e5, 3e6, "2.25M"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(GraphLayout::formatValue(r.v, r.step, r.magnitude).toStdString(), r.text);
    std::vector<double> ticks;
    QStringList labels;
    GraphLayout::makeTicks(0, 100, false, 400, 40, ticks, labels);
    ASSERT_GE(ticks.size(), 5u);
    EXPECT_EQ(labels.first(), "0");
    EXPECT_EQ(labels.last(), "100");
}

// ---- Zoom and scroll ----

TEST(GraphSurfaceZoom, WindowScrollAndPointsToGraph)
{
    FakeGraphControl g(QSize(800, 400));
    setUpPlain(g, 1, 1000);
    EXPECT_EQ(g.PEnget(pe::PointsToGraph), 0);
    g.setZoomMode(true);
    g.PEnset(pe::PointsToGraph, 100);
    g.setHorzScrollPos(201);
    EXPECT_EQ(g.PEnget(pe::FirstPointShown), 201);
    const GraphLayout& L = g.graphLayout();
    EXPECT_EQ(L.first, 200);
    EXPECT_EQ(L.count, 100);
    const QPoint first = toPixel(g, 0, 201, 50), last = toPixel(g, 0, 300, 50), before = toPixel(g, 0, 150, 50);
    EXPECT_GT(first.x(), L.plotX.left());
    EXPECT_LT(last.x(), L.plotX.right());
    EXPECT_LT(before.x(), L.plotX.left());

    // The surface scrolls by itself, within the data...
    g.requestHorzScroll(1, 0);
    EXPECT_EQ(g.HorzScrollPos(), 202);
    g.requestHorzScroll(3, 0);
    EXPECT_EQ(g.HorzScrollPos(), 302);
    g.requestHorzScroll(6, 0);
    EXPECT_EQ(g.HorzScrollPos(), 901);
    g.requestHorzScroll(3, 0);
    EXPECT_EQ(g.HorzScrollPos(), 901);
    g.requestHorzScroll(7, 0);
    EXPECT_EQ(g.HorzScrollPos(), 1);
    // ...unless the chart's PreHScroll handler takes the scroll over by writing SBCode -1.
    int seenCode = -2;
    g.events.PreHScroll = [&] {
        seenCode = g.SBCode();
        g.setHorzScrollPos(500);
        g.setSBCode(-1);
    };
    g.requestHorzScroll(5, 77);
    EXPECT_EQ(seenCode, 5);
    EXPECT_EQ(g.SBPos(), 77);
    EXPECT_EQ(g.HorzScrollPos(), 500);

    // Zoomed out again (0 points to graph), every point is shown.
    g.setZoomMode(false);
    g.PEnset(pe::PointsToGraph, 0);
    g.setHorzScrollPos(0);
    EXPECT_EQ(g.graphLayout().first, 0);
    EXPECT_EQ(g.graphLayout().count, 1000);
}

TEST(GraphSurfaceZoom, ZoomBoxZoomsToThePointsUnderIt)
{
    FakeGraphControl g(QSize(800, 400));
    setUpPlain(g, 1, 100);
    int zoomIns = 0;
    g.events.ZoomIn = [&] { ++zoomIns; };
    const double x1 = toPixel(g, 0, 20, 50).x(), x2 = toPixel(g, 0, 40, 50).x();
    ASSERT_TRUE(g.zoomToPixels(x2, x1));
    EXPECT_TRUE(g.ZoomMode());
    EXPECT_EQ(g.HorzScrollPos(), 20);
    EXPECT_EQ(g.PEnget(pe::PointsToGraph), 21);
    EXPECT_EQ(zoomIns, 1);
    EXPECT_FALSE(g.zoomToPixels(x1, x1 + 1));  // less than two points: no zoom
    EXPECT_EQ(zoomIns, 1);
}

// ---- Events and hot spots ----

TEST_F(ShownControl, ClicksReportMouseEventsAndHotSpots)
{
    setUpPlain(g, 2, 10, {}, 50);
    g.setYData(1, 0, 20);
    for (int p = 0; p < 10; ++p)
        g.setYData(1, p, 20);
    g.setSubsetLabels(0, QStringLiteral("Close"));
    g.setSubsetColors(0, kRed);
    g.setAllowDataHotSpots(true);
    g.setAllowSubsetHotSpots(true);
    g.setAllowGraphAnnotHotSpots(true);
    g.setGraphAnnotationX(0, 8);
    g.setGraphAnnotationY(0, 80);
    g.setGraphAnnotationType(0, PEGAT_SMALL_SQUARESOLID);
    g.setGraphAnnotationAxis(0, 0);
    g.setGraphAnnotationColor(0, kBlue);
    g.PEactions(RESET_IMAGE);
    QStringList log;
    g.events.MouseDown = [&](int b, int s, float x, float y) { log << QStringLiteral("down %1 %2 %3 %4").arg(b).arg(s).arg(x).arg(y); };
    g.events.MouseUp = [&](int b, int, float, float) { log << QStringLiteral("up %1").arg(b); };
    g.events.DataHotSpot = [&](bool d, int s, int p) { log << QStringLiteral("data %1 %2 %3").arg(d).arg(s).arg(p); };
    g.events.SubsetHotSpot = [&](bool d, int s) { log << QStringLiteral("subset %1 %2").arg(d).arg(s); };
    g.events.GraphAnnotHotSpot = [&](bool d, int i) { log << QStringLiteral("annotation %1 %2").arg(d).arg(i); };

    const QPoint onPoint = toPixel(g, 0, 4, 20);  // subset 1, point 4 (index 3)
    QTest::mouseClick(&g, Qt::LeftButton, Qt::ControlModifier, onPoint);
    ASSERT_EQ(log.size(), 3);
    EXPECT_EQ(log[0], QStringLiteral("down 1 2 %1 %2").arg(onPoint.x() * 15).arg(onPoint.y() * 15));
    EXPECT_EQ(log[1], "data 0 1 3");
    EXPECT_EQ(log[2], "up 1");
    EXPECT_EQ(g.hotSpotData().nHotSpotType, PEHS_DATAPOINT);

    log.clear();
    const LegendEntry entry = g.graphLayout().legend.at(0);
    QTest::mouseClick(&g, Qt::LeftButton, {}, entry.rect.center().toPoint());
    EXPECT_TRUE(log.contains("subset 0 0"));

    log.clear();
    QTest::mouseClick(&g, Qt::RightButton, {}, toPixel(g, 0, 8, 80));
    EXPECT_TRUE(log.contains("annotation 0 0"));

    log.clear();
    QTest::mouseClick(&g, Qt::LeftButton, {}, toPixel(g, 0, 6, 90));  // empty space
    EXPECT_EQ(log.size(), 2);

    // Over a hot spot the surface shows its hand pointer.
    QTest::mouseMove(&g, onPoint);
    EXPECT_EQ(g.currentPointer(), g.HandCursor());
    QTest::mouseMove(&g, toPixel(g, 0, 6, 90));
    EXPECT_EQ(g.currentPointer(), g.ArrowCursor());
    // The chart shows the hand itself over its drawings by writing it as the pointer.
    g.setArrowCursor(g.HandCursor());
    EXPECT_EQ(g.currentPointer(), g.HandCursor());
    EXPECT_EQ(g.cursor().shape(), Qt::PointingHandCursor);
    g.setArrowCursor(PointerArrow);
    g.PEgethotspot(onPoint.x(), onPoint.y());
    EXPECT_EQ(g.hotSpotData().n1, 1);
    EXPECT_EQ(g.hotSpotData().n2, 3);
}

TEST_F(ShownControl, ARightClickTurnedIntoALeftOneReachesTheHotSpotsAtOnce)
{
    setUpPlain(g, 1, 10, {}, 50);
    g.setAllowDataHotSpots(true);
    g.PEactions(RESET_IMAGE);
    const QPoint onPoint = toPixel(g, 0, 3, 50);
    QStringList log;
    g.events.MouseDown = [&](int b, int, float x, float y) {
        log << QStringLiteral("down %1").arg(b);
        if (b == ButtonRight) {
            const QPointF px(x / kTwipsPerPixel, y / kTwipsPerPixel);
            g.sendLeftButtonDown(px);
            log << QStringLiteral("between");
            g.sendLeftButtonUp(px);
        }
    };
    g.events.MouseUp = [&](int b, int, float, float) { log << QStringLiteral("up %1").arg(b); };
    g.events.DataHotSpot = [&](bool, int s, int p) { log << QStringLiteral("data %1 %2").arg(s).arg(p); };
    QTest::mousePress(&g, Qt::RightButton, {}, onPoint);
    EXPECT_EQ(log.mid(0, 5), QStringList({"down 2", "down 1", "data 0 2", "between", "up 1"}));

    FakeGraphControl fake(QSize(600, 400));
    setUpPlain(fake, 1, 10, {}, 50);
    fake.setAllowDataHotSpots(true);
    int hits = 0;
    fake.events.DataHotSpot = [&](bool, int, int p) { hits += p == 2 ? 1 : 100; };
    fake.sendLeftButtonDown(toPixel(fake, 0, 3, 50));
    fake.sendLeftButtonUp(toPixel(fake, 0, 3, 50));
    EXPECT_EQ(hits, 1);
    EXPECT_TRUE(fake.calls.last().startsWith("sendLeftButtonUp"));
}

TEST_F(ShownControl, AnnotationTextPrefixesPlaceTheTextAroundItsPoint)
{
    setUpPlain(g, 1, 10, {}, kNullDataValue);
    struct Row { const char* text; bool left, right; };
    const Row rows[] = {{"|lMMMM", false, true}, {"|rMMMM", true, false}, {"|cMMMM", true, true}};
    for (const Row& r : rows) {
        g.setGraphAnnotationX(0, 5);
        g.setGraphAnnotationY(0, 50);
        g.setGraphAnnotationType(0, PEGAT_NOSYMBOL);
        g.setGraphAnnotationColor(0, kRed);
        g.setGraphAnnotationText(0, QString::fromLatin1(r.text));
        g.PEactions(RESET_IMAGE);
        const QPoint at = toPixel(g, 0, 5, 50);
        auto inked = [&](int x0, int x1) {
            for (int x = x0; x < x1; ++x)
                for (int y = at.y() - 8; y <= at.y() + 8; ++y)
                    if (near(this->at(QPoint(x, y)), kRed, 90))
                        return true;
            return false;
        };
        EXPECT_EQ(inked(at.x() - 40, at.x() - 3), r.left) << r.text;
        EXPECT_EQ(inked(at.x() + 3, at.x() + 40), r.right) << r.text;
    }
}

TEST_F(ShownControl, FloatingCursorFollowsClicksAndReportsMoves)
{
    setUpPlain(g, 1, 50);
    g.setCursorMode(PECM_FLOATING);
    g.setMouseCursorControl(true);
    int moved = 0;
    g.events.CursorMoved = [&] { ++moved; };
    g.setCursorPoint(10);
    g.setCursorPoint(10);
    EXPECT_EQ(moved, 1);
    QTest::mouseClick(&g, Qt::LeftButton, {}, toPixel(g, 0, 31, 50));
    EXPECT_EQ(g.CursorPoint(), 30);
    EXPECT_EQ(moved, 2);
}

TEST_F(ShownControl, ZoomBoxDraggedWithTheMouse)
{
    setUpPlain(g, 1, 200);
    g.setAllowZooming(PEAZ_HORIZONTAL);
    int zoomIns = 0;
    g.events.ZoomIn = [&] { ++zoomIns; };
    const QPoint a = toPixel(g, 0, 50, 50), b = toPixel(g, 0, 99, 50);
    QTest::mousePress(&g, Qt::LeftButton, {}, a);
    QTest::mouseMove(&g, b);
    QTest::mouseRelease(&g, Qt::LeftButton, {}, b);
    EXPECT_EQ(zoomIns, 1);
    EXPECT_TRUE(g.ZoomMode());
    EXPECT_EQ(g.HorzScrollPos(), 50);
    EXPECT_EQ(g.PEnget(pe::PointsToGraph), 50);
}

TEST_F(ShownControl, ScrollBarWhileZoomedGoesThroughPreHScroll)
{
    setUpPlain(g, 1, 1000);
    auto* bar = g.findChild<QScrollBar*>();
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(bar->isVisible());
    g.setZoomMode(true);
    g.PEnset(pe::PointsToGraph, 100);
    g.setHorzScrollPos(1);
    g.PEactions(RESET_IMAGE);
    EXPECT_TRUE(bar->isVisible());
    std::vector<int> codes;
    g.events.PreHScroll = [&] { codes.push_back(g.SBCode()); };
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(g.HorzScrollPos(), 101);
    bar->triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_EQ(g.HorzScrollPos(), 901);
    EXPECT_EQ(codes, (std::vector<int>{3, 6}));
    EXPECT_EQ(bar->value(), 901);
    g.setZoomMode(false);
    g.PEactions(RESET_IMAGE);
    EXPECT_FALSE(bar->isVisible());
}

TEST_F(ShownControl, HoverReadsTheLastMovePointAndItsHotSpotThroughTheLibrary)
{
    setUpPlain(g, 1, 10, {}, 50);
    g.setAllowDataHotSpots(true);
    g.PEactions(RESET_IMAGE);
    const QPoint onPoint = toPixel(g, 0, 6, 50);
    QTest::mouseMove(&g, onPoint);
    QPoint last;
    ASSERT_TRUE(g.PEvget(pe::LastMouseMove, last));
    EXPECT_EQ(last, onPoint);
    g.PEgethotspot(last.x(), last.y());
    HotSpot h;
    ASSERT_TRUE(g.PEvget(pe::HotSpotData, h));
    EXPECT_EQ(h.nHotSpotType, PEHS_DATAPOINT);
    EXPECT_EQ(h.n1, 0);
    EXPECT_EQ(h.n2, 5);
    EXPECT_LE(h.HotSpotL, onPoint.x());
    EXPECT_GE(h.HotSpotR, onPoint.x());
    EXPECT_FALSE(g.PEvget(pe::YData, h));
}

TEST_F(ShownControl, WritingTheFirstShownPointScrollsTheImageAtOnce)
{
    setUpPlain(g, 1, 100, {}, 50);
    for (int p = 0; p < 100; ++p)
        g.setYData(0, p, p < 50 ? 20.0f : 80.0f);
    g.setPlottingMethods(0, PEGPM_BAR);
    g.setSubsetColors(0, kGreen);
    g.setZoomMode(true);
    g.PEnset(pe::PointsToGraph, 20);
    g.setHorzScrollPos(1);
    g.PEactions(RESET_IMAGE);
    const QPoint p = toPixel(g, 0, 10, 50);  // above a low bar, inside a high one
    ASSERT_TRUE(near(at(p), kWhite, 10));
    g.setHorzScrollPos(61);
    EXPECT_TRUE(near(at(p), kGreen));
}

TEST(GraphSurfaceAxes, APixelBetweenTwoAxesBelongsToTheLowerOne)
{
    FakeGraphControl g(QSize(600, 400));
    setUpPlain(g, 3, 10, {1, 1, 1});
    const GraphLayout& L = g.graphLayout();
    const int x = int(L.plotX.center().x());
    struct Row { double y; int axis; };
    const Row rows[] = {
        {L.axes[0].rect.top() - 3, 0},
        {L.axes[0].rect.center().y(), 0},
        {(L.axes[0].rect.bottom() + L.axes[1].rect.top()) / 2, 1},
        {(L.axes[1].rect.bottom() + L.axes[2].rect.top()) / 2, 2},
        {L.axes[2].rect.bottom() + 5, 2},
    };
    ASSERT_GT(L.axes[1].rect.top() - L.axes[0].rect.bottom(), 1.0);
    // The chart finds an axis' pixel rectangle from its corner points: (1 - PointPadding,
    // ManualMaxY) top left and (Points + PointPadding, ManualMinY) bottom right.
    g.setPointPadding(1.75);
    for (int a = 0; a < 3; ++a) {
        const QRectF r = g.graphLayout().axes[size_t(a)].rect;
        const QPoint tl = toPixel(g, a, 1 - 1.75, 100), br = toPixel(g, a, 10 + 1.75, 0);
        EXPECT_NEAR(tl.x(), r.left(), 1);
        EXPECT_NEAR(tl.y(), r.top(), 1);
        EXPECT_NEAR(br.x(), r.right(), 1);
        EXPECT_NEAR(br.y(), r.bottom(), 1);
    }
    for (const Row& r : rows) {
        int axis = -1, px = x, py = int(r.y);
        double gx = 0, gy = 0;
        g.PEconvpixeltograph(axis, px, py, gx, gy, false, false, 0);
        EXPECT_EQ(axis, r.axis) << r.y;
    }
}

TEST(GraphSurfaceDrag, DragEventsNameTheSurfaceDraggedFrom)
{
    GraphControl source, target;
    source.resize(300, 200);
    target.resize(300, 200);
    setUpPlain(target, 1, 10);
    QPixmap icon(16, 16);
    icon.fill(Qt::red);
    source.setDragIcon(icon);
    EXPECT_EQ(source.DragIcon().size(), QSize(16, 16));
    std::vector<std::pair<GraphSurface*, int>> seen;
    target.events.DragOver = [&](GraphSurface* s, float, float, int state) { seen.push_back({s, state}); };
    GraphSurface* dropped = nullptr;
    float dropX = 0;
    target.events.DragDrop = [&](GraphSurface* s, float x, float) { dropped = s; dropX = x; };
    QMimeData mime;
    mime.setData(QStringLiteral("application/x-corv-graph-drag"), QByteArray::number(source.hObject()));
    QDragEnterEvent enter(QPoint(40, 50), Qt::MoveAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(&target, &enter);
    QDragMoveEvent move(QPoint(60, 50), Qt::MoveAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(&target, &move);
    QDropEvent drop(QPointF(70, 50), Qt::MoveAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(&target, &drop);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], std::make_pair(static_cast<GraphSurface*>(&source), 0));
    EXPECT_EQ(seen[1], std::make_pair(static_cast<GraphSurface*>(&source), 2));
    EXPECT_EQ(dropped, &source);
    EXPECT_FLOAT_EQ(dropX, 70 * 15);
}

TEST_F(ShownControl, MaximizeActionOpensTheChartInItsOwnWindow)
{
    setUpPlain(g, 1, 10);
    g.setMainTitle(QStringLiteral("Acme Corp (ACME)"));
    std::vector<bool> seen;
    g.events.MaximizedView = [&](bool shown) { seen.push_back(shown); };
    // The view is modal: it is looked at and closed from inside, and the call returns after.
    QString title;
    int points = 0;
    bool modal = false;
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* big = qobject_cast<GraphControl*>(w); big && big != &g && big->isVisible()) {
                title = big->windowTitle();
                points = big->Points();
                modal = QApplication::activeModalWidget() == big;
                EXPECT_EQ(seen, std::vector<bool>({true}));
                big->close();
            }
    });
    g.PEactions(LAUNCH_MAXIMIZE);
    EXPECT_EQ(title, "Acme Corp (ACME)");
    EXPECT_EQ(points, 10);
    EXPECT_TRUE(modal);
    EXPECT_EQ(seen, std::vector<bool>({true, false}));
}

TEST_F(ShownControl, KeysReachTheChartAsKeyCodes)
{
    std::vector<std::pair<int, int>> keys;
    g.events.KeyDown = [&](int k, int s) { keys.push_back({k, s}); };
    QTest::keyClick(&g, Qt::Key_P, Qt::ControlModifier | Qt::AltModifier);
    QTest::keyClick(&g, Qt::Key_Left);
    // Modifier keys arrive as keys of their own (17 Ctrl, 18 Alt), as the chart's key handlers expect.
    std::vector<std::pair<int, int>> plain;
    for (const auto& k : keys)
        if (k.first != 0x11 && k.first != 0x12)
            plain.push_back(k);
    ASSERT_EQ(plain.size(), 2u);
    EXPECT_EQ(plain[0], std::make_pair(80, 6));
    EXPECT_EQ(plain[1], std::make_pair(0x25, 0));
}

// ---- Pictures ----

TEST_F(ShownControl, PicturesOutsideHaveTheAskedSize)
{
    setUpPlain(g, 1, 30);
    g.setSubsetColors(0, kRed);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Bitmap { const char* name; const char* format; };
    for (const Bitmap& b : {Bitmap{"chart.bmp", "BMP"}, Bitmap{"chart.png", "PNG"}, Bitmap{"chart", "BMP"}}) {
        const QString path = dir.filePath(QString::fromLatin1(b.name));
        ASSERT_TRUE(g.PEcopybitmaptofile(QSize(640, 480), path));
        QImage img;
        ASSERT_TRUE(img.load(path, b.format)) << b.name;
        EXPECT_EQ(img.size(), QSize(640, 480));
    }
    // A metafile of 6.5 x 4 inches (16510 x 10160 hundredths of a millimetre).
    const QString svg = dir.filePath("chart.svg");
    ASSERT_TRUE(g.PEcopymetatofile(QSize(16510, 10160), svg));
    QSvgRenderer r(svg);
    ASSERT_TRUE(r.isValid());
    EXPECT_EQ(r.viewBox(), QRect(0, 0, 624, 384));
    QFile sf(svg);
    ASSERT_TRUE(sf.open(QIODevice::ReadOnly));
    const QByteArray head = sf.read(1000);
    EXPECT_TRUE(head.contains("width=\"165.1mm\"")) << head.constData();
    EXPECT_TRUE(head.contains("height=\"101.6mm\"")) << head.constData();
    const QString pdf = dir.filePath("chart.pdf");
    ASSERT_TRUE(g.PEcopymetatofile(QSize(16510, 10160), pdf));
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.read(5).startsWith("%PDF"));

    EXPECT_FALSE(g.PEcopybitmaptofile(QSize(100, 100), dir.filePath("missing/chart.bmp")));

    ASSERT_TRUE(g.PEcopybitmaptoclipboard(QSize(320, 200)));
    EXPECT_EQ(QGuiApplication::clipboard()->image().size(), QSize(320, 200));
    ASSERT_TRUE(g.PEcopymetatoclipboard(QSize(16510, 10160)));
    EXPECT_TRUE(QGuiApplication::clipboard()->mimeData()->hasFormat("image/svg+xml"));

    // A printer-sized image keeps the chart's proportions; the picture replays it.
    g.PEresetimage(4800, 3000);
    const QPicture pic = g.PEgetmeta();
    EXPECT_GT(pic.size(), 0u);
    g.PEresetimage(0, 0);
    EXPECT_EQ(g.graphLayout().size, QSize(600, 400));
}

TEST_F(ShownControl, RubberBandIsDrawnOverTheImageWithoutRebuildingIt)
{
    setUpPlain(g, 1, 10, {}, kNullDataValue);
    g.PEactions(RESET_IMAGE);
    const QPoint a = toPixel(g, 0, 2, 50), b = toPixel(g, 0, 8, 50);
    g.setRubberBand({QLineF(a, b)}, kRed);
    const QImage shown = g.grab().toImage();
    EXPECT_TRUE(near(shown.pixelColor((a + b) / 2), kRed, 60));
    EXPECT_TRUE(near(at((a + b) / 2), kWhite, 10));  // the cached image is untouched
    g.clearRubberBand();
    EXPECT_TRUE(near(g.grab().toImage().pixelColor((a + b) / 2), kWhite, 10));
    // The default band inverts what lies under it: black over white, white over black.
    g.setGraphBackColor(kBlack);
    g.PEactions(RESET_IMAGE);
    g.setRubberBand({QLineF(a, b)});
    EXPECT_TRUE(near(g.grab().toImage().pixelColor((a + b) / 2), kWhite, 10));
    g.setGraphBackColor(kWhite);
    g.PEactions(RESET_IMAGE);
    EXPECT_TRUE(near(g.grab().toImage().pixelColor((a + b) / 2), kBlack, 10));
}

TEST_F(ShownControl, PrintingPlaysThePictureLaidOutForThePage)
{
    setUpPlain(g, 1, 30);
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("print.pdf"));
    QPainter p;
    ASSERT_TRUE(p.begin(&printer));
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    g.PEresetimage(page.width(), page.height());
    const QPicture pic = g.PEgetmeta();
    // The picture covers the page (it is drawn scaled to keep texts in proportion).
    EXPECT_NEAR(pic.boundingRect().width(), page.width(), page.width() * 0.02);
    p.drawPicture(0, 0, pic);
    ASSERT_TRUE(p.end());
    g.PEresetimage(0, 0);
    QFile f(dir.filePath("print.pdf"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_GT(f.size(), 1000);
}

TEST_F(ShownControl, DraggingTheBoundaryBetweenAxesChangesTheirShares)
{
    setUpPlain(g, 2, 10, {1, 1});
    g.setMultiAxesProportions(0, 0.5);
    g.setMultiAxesProportions(1, 0.5);
    g.PEactions(RESET_IMAGE);
    const GraphLayout& L = g.graphLayout();
    const int gapY = int((L.axes[0].rect.bottom() + L.axes[1].rect.top()) / 2);
    const int x = int(L.plotX.center().x());
    QTest::mousePress(&g, Qt::LeftButton, {}, QPoint(x, gapY));
    QTest::mouseMove(&g, QPoint(x, gapY + 60));
    QTest::mouseRelease(&g, Qt::LeftButton, {}, QPoint(x, gapY + 60));
    EXPECT_GT(g.MultiAxesProportions(0), 0.6);
    EXPECT_NEAR(g.MultiAxesProportions(0) + g.MultiAxesProportions(1), 1.0, 1e-9);
}

TEST(GraphSurfaceScale, AxesWithoutManualScaleFitTheShownData)
{
    FakeGraphControl g(QSize(800, 400));
    setUpPlain(g, 1, 100000);
    g.setManualScaleControlY(PEMSC_NONE);
    for (int p = 0; p < 100000; ++p)
        g.setYData(0, p, float(p % 1000));
    g.setYData(0, 70000, 5000);
    g.setYData(0, 70001, kNullDataValue);
    const AxisLayout whole = g.graphLayout().axes[0];
    EXPECT_LT(whole.lo, 0);
    EXPECT_GT(whole.hi, 5000);
    g.setZoomMode(true);
    g.PEnset(pe::PointsToGraph, 500);
    g.setHorzScrollPos(1001);  // points 1000 .. 1499 (from 0): values 0 .. 499
    const AxisLayout part = g.graphLayout().axes[0];
    EXPECT_LT(part.hi, 550);
    EXPECT_GT(part.hi, 499);
}

TEST(GraphSurfaceEdges, EmptyAndOddStatesDrawAndConvertWithoutHarm)
{
    GraphControl g;
    g.resize(0, 0);
    EXPECT_FALSE(g.cachedImage().isNull());
    g.resize(300, 200);
    g.setSubsets(0);
    g.setPoints(0);
    EXPECT_FALSE(g.renderImage(QSize(300, 200)).isNull());
    g.setSubsets(3);
    g.setPoints(5);
    g.setMultiAxesSubsets(0, 10);  // more subsets than there are
    g.setGraphAnnotationX(0, 3);
    g.setGraphAnnotationY(0, 1);
    g.setGraphAnnotationType(0, PEGAT_LINECONTINUE);  // a continuation without a start
    g.setGraphAnnotationAxis(1, 9);                    // an axis that does not exist
    g.setHorzScrollPos(99);
    g.setZoomMode(true);
    g.PEnset(pe::PointsToGraph, 3);
    g.setYData(7, 2, 1);    // outside: ignored
    g.setYData(1, -1, 1);
    EXPECT_EQ(g.YData(7, 2), 0.0f);
    EXPECT_FALSE(g.renderImage(QSize(300, 200)).isNull());
    EXPECT_EQ(g.graphLayout().first, 2);  // the window is kept within the data
    int axis = 5, px = 10, py = 10;
    double x = 0, y = 0;
    g.PEconvpixeltograph(axis, px, py, x, y, false, false, 0);
    EXPECT_EQ(axis, 0);
    EXPECT_THROW(g.setPoints(2'000'000'000), err::RuntimeError);
    EXPECT_EQ(g.Points(), 5);
}

// ---- The fake and the saved state ----

TEST(FakeGraphControl, RecordsLibraryOperationsInOrder)
{
    FakeGraphControl g;
    g.PEactions(REINITIALIZE_RESETIMAGE);
    g.PEpartialresetimage(10, 3);
    g.PEactions(INVALIDATE_RECT);
    g.PEnset(pe::PointsToGraph, 50);
    g.PEactions(LAUNCH_MAXIMIZE);
    EXPECT_EQ(g.calls, QStringList({"PEactions 0", "PEpartialresetimage 10 3", "PEactions 3", "PEnset 3325 50", "PEactions 4"}));
    EXPECT_EQ(g.imageResets, 2);
    EXPECT_EQ(g.repaints, 1);
    EXPECT_EQ(g.maximizeLaunches, 1);
    // Kept ids read back as written.
    g.PEnset(2927, 238);
    EXPECT_EQ(g.PEnget(2927), 238);
    EXPECT_EQ(GraphSurface::fromHandle(g.hObject()), &g);
}

TEST(FakeGraphControl, StateSurvivesSaveAndLoadAndBadFilesChangeNothing)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("pego_graph.pg");
    FakeGraphControl a;
    setUpPlain(a, 3, 40, {2, 1});
    a.setYData(2, 39, 12.5f);
    a.setGraphAnnotationX(0, 5);
    a.setGraphAnnotationY(0, 6);
    a.setGraphAnnotationType(0, PEGAT_SMALL_CROSS);
    a.setGraphAnnotationText(0, QStringLiteral("note"));
    a.setZoomMode(true);
    a.PEnset(pe::PointsToGraph, 10);
    ASSERT_TRUE(a.PEsavetofile(path));

    FakeGraphControl b;
    ASSERT_TRUE(b.PEloadfromfile(path));
    EXPECT_EQ(b.Subsets(), 3);
    EXPECT_EQ(b.Points(), 40);
    EXPECT_EQ(b.YData(2, 39), 12.5f);
    EXPECT_EQ(b.GraphAnnotationText(0), "note");
    EXPECT_EQ(b.MultiAxesSubsets(1), 1);
    EXPECT_TRUE(b.ZoomMode());
    EXPECT_EQ(b.PEnget(pe::PointsToGraph), 10);

    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray all = f.readAll();
    f.close();
    FakeGraphControl c;
    setUpPlain(c, 1, 5);
    for (qsizetype cut : {qsizetype(0), qsizetype(6), all.size() / 2, all.size() - 3}) {
        QFile t(dir.filePath("cut.pg"));
        ASSERT_TRUE(t.open(QIODevice::WriteOnly | QIODevice::Truncate));
        t.write(all.left(cut));
        t.close();
        EXPECT_FALSE(c.PEloadfromfile(t.fileName())) << cut;
        EXPECT_EQ(c.Points(), 5);
    }
    QByteArray huge = all;
    huge[7] = char(0x7F);  // an absurd subset count
    QFile t(dir.filePath("huge.pg"));
    ASSERT_TRUE(t.open(QIODevice::WriteOnly));
    t.write(huge);
    t.close();
    EXPECT_FALSE(c.PEloadfromfile(t.fileName()));
}
