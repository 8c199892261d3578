// Repaint of a long chart on the drawing surface, offscreen into a raster image: six subgraphs
// (candlesticks with a moving average, volume bars, four indicator lines), 1,000 trading marks,
// 1,000,000 points; fully zoomed out and with 500 points in view, and zoomed out right after the
// data changed (the per-block summaries of the series are built again). The hostile cases hold
// the same chart with every 97th value replaced by an infinity, a NaN or a value far beyond its
// scale, as a damaged file or an indicator's division by zero leaves them.
//
// The image is painted on a pool thread while the timing thread waits, so repaints are timed in
// wall-clock time.

#include "DemoChart.h"
#include "controls/FakeGraphControl.h"
#include "controls/GraphLayout.h"
#include "controls/GraphRenderer.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

#include <limits>
#include <vector>

using namespace corv;
using namespace corv::graph;

namespace {

const QSize kImage(1600, 900);

FakeGraphControl* buildChart()
{
    auto* c = new FakeGraphControl(kImage);
    test::DemoOptions o;
    o.points = 1'000'000;
    o.extraLineAxes = 2;
    o.annotations = 1000;
    o.monthMarks = false;
    test::buildDemoChart(*c, o);
    for (int i = 0; i < 40; ++i) {
        c->setVertLineAnnotation(i, 1 + i * 25000.0);
        c->setVertLineAnnotationType(i, PELAT_GRIDLINE);
        c->setVertLineAnnotationText(i, QStringLiteral("|h%1").arg(1990 + i));
    }
    return c;
}

FakeGraphControl& chart()
{
    static FakeGraphControl* g = buildChart();
    return *g;
}

FakeGraphControl& hostileChart()
{
    static FakeGraphControl* g = [] {
        FakeGraphControl* c = buildChart();
        const float hostile[] = {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                                 std::numeric_limits<float>::quiet_NaN(), -4.48614e36f, 3.4e38f};
        std::vector<float>& y = c->model().yData();
        for (size_t i = 0; i < y.size(); i += 97)
            y[i] = hostile[(i / 97) % 5];
        c->touch();
        return c;
    }();
    return *g;
}

void repaint(benchmark::State& state, FakeGraphControl& g, bool zoomed, bool newData = false, bool inline_ = false)
{
    g.setZoomMode(zoomed);
    g.PEnset(pe::PointsToGraph, zoomed ? 500 : 0);
    g.setHorzScrollPos(zoomed ? g.Points() - 499 : 1);
    QImage img(kImage, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        // A full repaint: layout of the current state, then every layer of the image.
        g.touch();
        if (newData)
            g.model().dataChanged();  // the column summaries are built again
        const GraphLayout& L = g.graphLayout();
        if (inline_) {
            // Painting on the calling thread, where Qt hands larger fills to its pool.
            QPainter p(&img);
            GraphRenderer::render(p, g.model(), L);
        } else {
            GraphRenderer::renderToImage(img, g.model(), L);
        }
        benchmark::DoNotOptimize(img.constBits());
    }
}

void BM_RepaintMillionPointsZoomedOut(benchmark::State& state) { repaint(state, chart(), false); }
void BM_RepaintMillionPoints500InView(benchmark::State& state) { repaint(state, chart(), true); }
void BM_RepaintMillionPointsZoomedOutNewData(benchmark::State& state) { repaint(state, chart(), false, true); }
void BM_RepaintMillionPointsZoomedOutInline(benchmark::State& state) { repaint(state, chart(), false, false, true); }
void BM_RepaintMillionPoints500InViewInline(benchmark::State& state) { repaint(state, chart(), true, false, true); }
void BM_RepaintHostileValuesZoomedOut(benchmark::State& state) { repaint(state, hostileChart(), false); }
void BM_RepaintHostileValues500InView(benchmark::State& state) { repaint(state, hostileChart(), true); }

void BM_PixelConversion(benchmark::State& state)
{
    FakeGraphControl& g = chart();
    g.setZoomMode(false);
    int axis = 0, px = 0, py = 0;
    double x = 500000, y = 100;
    for (auto _ : state) {
        g.PEconvpixeltograph(axis, px, py, x, y, false, false, -1);
        benchmark::DoNotOptimize(px);
    }
}

} // namespace

BENCHMARK(BM_RepaintMillionPointsZoomedOut)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RepaintMillionPoints500InView)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RepaintMillionPointsZoomedOutNewData)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RepaintMillionPointsZoomedOutInline)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RepaintMillionPoints500InViewInline)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RepaintHostileValuesZoomedOut)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RepaintHostileValues500InView)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PixelConversion);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

