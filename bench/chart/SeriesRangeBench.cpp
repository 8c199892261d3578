// The chart's fitting of its subgraphs' Y axes to a zoom window: 20 series (candlesticks and 19
// lines) in 6 subgraphs over 1,000,000 rows, every series asked for its value range over the rows
// in view and the ranges merged per subgraph. Windows of every width from 50 rows to all rows, at
// positions from a fixed seed. "Drawn" series are measured from the graph control's range
// summaries; "not drawn" ones scan their columns (for comparison).

#include "PriceLinesNode.h"

#include "chart/GraphSeriesHost.h"
#include "chart/GraphSeriesObject.h"
#include "chart/GraphSubgraphObject.h"
#include "controls/FakeGraphControl.h"
#include "core/AppContext.h"
#include "core/rt/Missing.h"
#include "model/ColumnObject.h"
#include "model/DateColumnObject.h"
#include "model/Node.h"
#include "model/ObjectModule.h"
#include "model/OutputObject.h"
#include "model/datacluster.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

using namespace corv;

namespace {

constexpr int kRows = 1'000'000;
constexpr int kLines = 19;
constexpr int kSubgraphs = 6;

using Source = bench::PriceLinesNode;

struct Chart {
    Chart(bool drawn)
    {
        host.pesgraph1 = &control;
        auto page = std::make_shared<datacluster>();
        page->Setup(0, 6.0, 0);
        host.DataClusters.add(page);
        host.data = page;
        const QStringList uniques = bench::addInputs(source, page);
        for (int s = 1; s <= kSubgraphs; ++s)
            host.GraphSubgraphs.add(std::make_shared<GraphSubgraphObject>());
        auto candles = std::make_shared<GraphSeriesObject>();
        candles->Setup(&host, 1, 3, 0, {"C", "H", "L", "O"}, uniques.mid(0, 4));
        series.push_back(candles);
        for (int k = 0; k < kLines; ++k) {
            auto line = std::make_shared<GraphSeriesObject>();
            line->Setup(&host, int16_t(1 + k % kSubgraphs), 10, 0, {uniques[4 + k]}, {uniques[4 + k]});
            series.push_back(line);
        }
        // Placed and drawn as the chart's refresh does it.
        int subsets = 0;
        for (auto& s : series) {
            s->RefreshLineType();
            s->PESubgraph = s->Subgraph;
            s->pesubset = int16_t(subsets);
            subsets += s->gridcount();
        }
        control.setSubsets(subsets);
        control.setPoints(page->NumberRows());
        if (drawn) {
            for (auto& s : series)
                s->RefreshData();
            // The control builds its summaries on its first drawing.
            float mn, mx;
            for (int i = 0; i < subsets; ++i)
                control.model().rangeOf(i, 0, kRows, mn, mx);
        }
    }

    // The zoom fitting's use of the series: every series' range over the rows, merged per subgraph.
    void fit(int32_t first, int32_t last)
    {
        bool reset = true;
        for (int s = 1; s <= kSubgraphs; ++s) {
            auto& sub = *host.GraphSubgraphs.item(s);
            sub.MinZoomSeriesValue = kMissingFloat;
            sub.MaxZoomSeriesValue = -kMissingFloat;
        }
        for (auto& s : series) {
            float mn, mx;
            s->GetMinMax(first, last, mn, mx, reset, false);
            if (mn > -3e38f && mn < 3e38f && mx > -3e38f && mx < 3e38f) {
                auto& sub = *host.GraphSubgraphs.item(s->Subgraph);
                sub.MinZoomSeriesValue = std::min(sub.MinZoomSeriesValue, mn);
                sub.MaxZoomSeriesValue = std::max(sub.MaxZoomSeriesValue, mx);
            }
        }
    }

    std::shared_ptr<Source> source = std::make_shared<Source>(kLines, kRows);
    FakeGraphControl control;
    GraphSeriesHost host;
    std::vector<std::shared_ptr<GraphSeriesObject>> series;
};

// Windows of random width (log-uniform from 50 rows to all rows) at random positions.
std::vector<std::pair<int32_t, int32_t>> windows()
{
    std::mt19937 rng(3);
    std::vector<std::pair<int32_t, int32_t>> out;
    for (int i = 0; i < 256; ++i) {
        const int width = int(50 * std::pow(double(kRows) / 50, std::uniform_real_distribution<double>(0, 1)(rng)));
        const int first = 1 + int(rng() % uint32_t(kRows - width + 1));
        out.emplace_back(first, first + width - 1);
    }
    out.front() = {1, kRows};
    return out;
}

void fitZoom(benchmark::State& state, bool drawn, bool wholeRange)
{
    ScopedAppContext ctx{ScopedAppContext::KeepFolders};
    Chart chart(drawn);
    const auto w = windows();
    size_t i = 0;
    for (auto _ : state) {
        const auto [first, last] = wholeRange ? std::make_pair(1, kRows) : w[i++ % w.size()];
        chart.fit(first, last);
        benchmark::DoNotOptimize(chart.host.GraphSubgraphs.item(1)->MaxZoomSeriesValue);
    }
    state.SetLabel("6 subgraphs, 20 series, 1,000,000 rows");
}

void BM_FitSubgraphs_Drawn_AnyWindow(benchmark::State& s) { fitZoom(s, true, false); }
void BM_FitSubgraphs_Drawn_AllRows(benchmark::State& s) { fitZoom(s, true, true); }
void BM_FitSubgraphs_ColumnScan_AnyWindow(benchmark::State& s) { fitZoom(s, false, false); }
void BM_FitSubgraphs_ColumnScan_AllRows(benchmark::State& s) { fitZoom(s, false, true); }

BENCHMARK(BM_FitSubgraphs_Drawn_AnyWindow)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FitSubgraphs_Drawn_AllRows)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FitSubgraphs_ColumnScan_AnyWindow)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FitSubgraphs_ColumnScan_AllRows)->Unit(benchmark::kMicrosecond);

} // namespace
