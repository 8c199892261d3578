// The chart window offscreen at 1600 x 900 with 1,000,000 daily bars: candlesticks and 5
// indicator lines in 4 subgraphs.
//   - full refresh and first paint: the graph control rebuilt from the series (columns into the
//     data buffer, the buffer to the control, looks, zoom preparation and fitting) and its image
//     painted, as when a chart opens (the recalculation of the data is not part of it);
//   - a zoom step repainted: a zoom box applied (zoom in) or one step back through the zoom
//     stack (zoom out), the subgraphs refitted and the image painted; and the last step of
//     zooming out, to all rows.

#include "PriceLinesNode.h"

#include "chart/GraphSeriesObject.h"
#include "chart/GraphSubgraphObject.h"
#include "chart/GraphZoomObject.h"
#include "chart/Graph_Window.h"
#include "controls/GraphControl.h"
#include "core/AppContext.h"
#include "core/err/Error.h"
#include "core/helpers/Globals.h"
#include "core/rt/Missing.h"
#include "model/ColumnObject.h"
#include "model/DateColumnObject.h"
#include "model/Node.h"
#include "model/ObjectModule.h"
#include "model/OutputObject.h"
#include "model/datacluster.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <memory>

using namespace corv;

namespace {

constexpr int kRows = 1'000'000;
constexpr int kIndicators = 5;

using Source = bench::PriceLinesNode;

struct Chart {
    Chart()
    {
        auto page = std::make_shared<datacluster>();
        page->Setup(0, 6.0, 0);
        w.DataClusters.add(page);
        w.data = page;
        w.datanumber = 1;
        w.Files.add(source);
        const QStringList uniques = bench::addInputs(source, page);
        for (int s = 1; s <= 4; ++s)
            w.GraphSubgraphs.add(std::make_shared<GraphSubgraphObject>());
        const auto add = [&](int16_t subgraph, int16_t style, int32_t colour, const QStringList& cols) {
            auto s = std::make_shared<GraphSeriesObject>();
            s->Setup(&w, subgraph, style, colour, cols, cols);
            w.series.add(s, QString("s%1").arg(w.series.count() + 1));
        };
        add(1, 3, 0x000000, uniques.mid(0, 4));
        const int16_t subgraphOf[kIndicators] = {1, 1, 2, 3, 4};
        for (int k = 0; k < kIndicators; ++k)
            add(subgraphOf[k], 10, 0x0000C0 + k * 0x203000, {uniques[4 + k]});
        w.NumberSubGraphs = 4;
        w.frequency = 6;
        w.background_color = 0xFFFFFF;
        w.grid_color = 0xC0C0C0;
        w.xaxisgridflag = w.yaxisgridflag = true;
        w.GraphLoaded = true;
        w.resize(1600, 900);
        w.show();
        QApplication::processEvents();
        w.zzz_Graph_Initialize();
    }

    // The chart as before its first refresh: no zoom views yet.
    void unzoom()
    {
        w.GraphZooms.clear();
        w.ZoomBugFlag = 0;
        w.Pego1->setZoomMode(false);
        w.SetPEPointsToGraph(0);
    }
    // The graph control's paint, its image rebuilt where the refresh or zoom asked for it.
    void paint()
    {
        w.Pego1->repaint();
        benchmark::DoNotOptimize(w.Pego1->cachedImage().constBits());
    }

    ScopedAppContext ctx{ScopedAppContext::KeepFolders};
    std::shared_ptr<Source> source = std::make_shared<Source>(kIndicators, kRows);
    Graph_Window w;
};

// One chart for all the benchmarks, built on first use. It is never destroyed: its window must
// not outlive the application object, which the benchmark main destroys before static objects.
Chart& chart()
{
    static Chart* c = new Chart;
    return *c;
}

void BM_ChartFullRefreshAndFirstPaint(benchmark::State& state)
{
    Chart& c = chart();
    for (auto _ : state) {
        state.PauseTiming();
        c.unzoom();
        state.ResumeTiming();
        c.w.zzz_Graph_Update(false, false, false, false, QString());
        c.paint();
    }
    state.SetLabel("1,000,000 daily bars, candlesticks + 5 indicators, 1600x900");
}

// A zoom box over the middle half of the rows shown, then back one step.
void zoomStep(benchmark::State& state, bool timeZoomIn)
{
    Chart& c = chart();
    c.unzoom();
    c.w.zzz_Graph_Update(false, false, false, false, QString());
    c.paint();
    GraphControl& pe = *c.w.Pego1;
    auto& g = QORTEX1::globals();
    for (auto _ : state) {
        if (!timeZoomIn)
            state.PauseTiming();
        g.Cursor_Mode = 3;
        const double a = pe.graphToPixel(0, pe.HorzScrollPos() + c.w.GetPEPointsToGraph() / 4, 0).x();
        const double b = pe.graphToPixel(0, pe.HorzScrollPos() + 3 * c.w.GetPEPointsToGraph() / 4, 0).x();
        pe.zoomToPixels(a, b);
        c.paint();
        if (timeZoomIn)
            state.PauseTiming();
        else
            state.ResumeTiming();
        g.Cursor_Mode = 4;
        c.w.GraphZoomOut();
        c.paint();
        if (timeZoomIn)
            state.ResumeTiming();
    }
    state.SetLabel("1,000,000 daily bars, view of the last 1001 rows");
}

// The last step of zooming out: from the view of the last 1001 rows back to all 1,000,000 rows.
void BM_ChartZoomOutToAllRowsRepainted(benchmark::State& state)
{
    Chart& c = chart();
    for (auto _ : state) {
        state.PauseTiming();
        c.unzoom();
        c.w.zzz_Graph_Update(false, false, false, false, QString());
        c.paint();
        while (c.w.GraphZooms.count() > 2)
            c.w.GraphZooms.remove(2);
        QORTEX1::globals().Cursor_Mode = 4;
        state.ResumeTiming();
        // Nearly four thousand years of month boundaries pass the 32,768 marks the x axis can
        // number: the overflow error ends the zoom-out after its fit, before its image reset,
        // which is asked for here as the chart's next redraw would.
        try {
            c.w.GraphZoomOut();
        } catch (const err::RuntimeError&) {
            c.w.SetPEactions(QStringLiteral("GraphZoomOut"), 0, 0, 0);
        }
        c.paint();
    }
    state.SetLabel("1,000,000 daily bars, all rows shown after the step");
}

void BM_ChartZoomInRepainted(benchmark::State& state) { zoomStep(state, true); }
void BM_ChartZoomOutRepainted(benchmark::State& state) { zoomStep(state, false); }

BENCHMARK(BM_ChartFullRefreshAndFirstPaint)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ChartZoomInRepainted)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ChartZoomOutRepainted)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ChartZoomOutToAllRowsRepainted)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
