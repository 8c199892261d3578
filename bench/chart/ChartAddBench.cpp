// Adding an indicator's output to a chart of 10 pages of 100,000 bars each and redrawing: the
// output becomes an input of every page and one new series in a new subgraph (the chart
// document's Add), then the chart refreshes as its full refresh does it after an addition: every
// page's data cluster matches its inputs by date again, the series are laid out as subsets of the
// graph control, the shown page's values and looks go to the control, and the control paints its
// image. The indicator's own computation is not part of it (its columns are computed already).
//
// The series is taken off again between iterations, outside the timing.

#include "chart/ChartDocument.h"
#include "chart/GraphSeriesObject.h"
#include "chart/GraphSubgraphObject.h"
#include "controls/GraphControl.h"
#include "core/AppContext.h"
#include "model/ColumnObject.h"
#include "model/DateColumnObject.h"
#include "model/Node.h"
#include "model/ObjectModule.h"
#include "model/OutputObject.h"
#include "model/datacluster.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

using namespace corv;

namespace {

constexpr int kPages = 10;
constexpr int kRows = 100'000;

// A node whose outputs are computed already: prices of one instrument, or an indicator's line.
class Computed : public Node {
public:
    Computed(int16_t type, const QString& nodeName, const QStringList& outputs, uint32_t seed)
        : dc(std::make_shared<datacluster>())
    {
        Object_Type = type;
        name = nodeName;
        dc->Setup(0, 6.0, 0);
        for (const QString& o : outputs)
            dc->AddOutput(o);
        dc->setNumberRows(kRows);
        auto dates = dc->IndexColumn()->values();
        for (int r = 0; r < kRows; ++r)
            dates[size_t(r)] = 30000 + r;
        std::mt19937 rng(seed);
        std::normal_distribution<float> step(0, 1);
        float p = 100;
        std::vector<std::span<float>> out;
        for (int j = 1; j <= dc->numberoutputs(); ++j)
            out.push_back(dc->OutputColumn(rt::Variant::fromLong(j))->values());
        for (int r = 0; r < kRows; ++r) {
            p = std::max(1.0f, p + step(rng));
            for (size_t j = 0; j < out.size(); ++j)
                out[j][size_t(r)] = p + float(j) * 0.5f;
        }
    }
    std::shared_ptr<datacluster> cluster() const override { return dc; }
    int16_t Refresh(int32_t, int32_t, int32_t, int16_t, const rt::Variant&, double, double) override { return 0; }
    int32_t OBJ_FamilyTreeSearch(int32_t, int32_t, int32_t, const rt::Variant&) override { return 0; }
    void OBJ_FileCollect(int32_t) override {}
    void OBJ_FileCollect(int32_t, int16_t) override {}
    void OBJ_FreeMemory(int16_t, int16_t, int32_t) override {}
    void OBJ_RefreshNames(int32_t) override {}
    std::shared_ptr<datacluster> dc;
};

// The chart: the document with the refresh its window runs after an addition.
class BenchChart : public ChartDocument {
public:
    void zzz_Graph_Update(bool DataRefreshFlag, bool, bool, bool, const QString&) override
    {
        if (DataRefreshFlag) {
            const int32_t id = ObjectModule::NewRefreshId();
            for (const auto& dc : DataClusters)
                if (allPages || dc == data)
                    dc->Refresh(0, 0, id, 0, 0, {}, -1, -1, 0);
        }
        // Series as subsets of the visible subgraphs' axes, in subgraph order.
        int16_t axis = 0, subsets = 0;
        for (int16_t slot = 1; slot <= NumberSubGraphs; ++slot) {
            bool used = false;
            for (const auto& s : series) {
                if (s->Subgraph != slot)
                    continue;
                s->RefreshLineType();
                if (!used)
                    ++axis;
                used = true;
                s->PESubgraph = axis;
                s->pesubset = subsets;
                subsets = int16_t(subsets + s->gridcount());
            }
        }
        pesgraph1->setSubsets(subsets);
        pesgraph1->setPoints(data->NumberRows());
        for (const auto& s : series) {
            s->RefreshData();
            s->RefreshFormat(false, 0);
        }
        SetPEactions(QStringLiteral("bench"), 0, 0, 0);
        benchmark::DoNotOptimize(control->cachedImage().constBits());
    }
    GraphControl* control = nullptr;
    bool allPages = false;
};

void BM_AddIndicatorOutputAndRedraw(benchmark::State& state)
{
    ScopedAppContext ctx{ScopedAppContext::KeepFolders};
    GraphControl control;
    control.resize(1200, 700);
    BenchChart chart;
    chart.control = &control;
    chart.pesgraph1 = &control;
    chart.frequency = 6.0;
    chart.allPages = state.range(0) != 0;
    std::vector<std::shared_ptr<Node>> files;
    std::vector<std::shared_ptr<Computed>> indicators;
    for (int p = 0; p < kPages; ++p) {
        files.push_back(std::make_shared<Computed>(ObjType::kDataFile, QString("T%1").arg(p),
                                                   QStringList{"Open", "High", "Low", "Close", "Volume"}, 7 + p));
        indicators.push_back(std::make_shared<Computed>(ObjType::kIndicator, "MA", QStringList{"Value"}, 70 + p));
    }
    chart.SetupPages(files);
    chart.datanumber = 1;
    chart.zzz_Graph_Update(true, false, true, true, {});

    for (auto _ : state) {
        SeriesOutputs outs;
        for (const auto& ind : indicators) {
            auto ref = std::make_shared<OutputObject>();
            ref->Setup(ind, ind->dc->OutputColumn(rt::Variant::fromLong(1)), ind->dc->IndexColumn(), int16_t(0),
                       int16_t(0));
            outs.push_back({ref});
        }
        ChartAddArgs args;
        args.formatflag = -1;
        args.style = 4;
        args.color = 0xFF;
        args.SkipAutoSave = true;
        chart.Add(outs, args);

        state.PauseTiming();
        chart.GraphSelections.add(chart.series.item(chart.series.count()));
        chart.EditDelete();
        state.ResumeTiming();
    }
    state.counters["pages"] = kPages;
    state.counters["rows"] = kRows;
}
// Argument 0: the shown page computed; 1: every page computed.
BENCHMARK(BM_AddIndicatorOutputAndRedraw)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
