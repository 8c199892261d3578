// Evaluating indicator nodes.
//
// - A forced refresh of a 14-bar simple moving average over 100,000 daily bars: the date match of
//   its input and the evaluation.
// - The evaluation of that node over 1,000,000 rows (its inputs already matched), against the bare
//   library call on the same columns: registering the three slots and running simple_movavg.
//   Target: the node costs at most 5% more. What the node adds is mostly the cleaning of its
//   output, timed on its own as well.
// - A chart refresh in which nothing changed: 100 indicator nodes on one price series, each asked
//   through its chart reference with a fresh pass id. Target: under 100 microseconds.

#include "core/AppContext.h"
#include "core/helpers/Globals.h"
#include "indicators/IndicatorObject.h"
#include "model/ColumnObject.h"
#include "model/DateColumnObject.h"
#include "model/OutputObject.h"
#include "model/datacluster.h"

#include <tqrind32/tqrind32.h>

#include <benchmark/benchmark.h>

using namespace corv;

namespace {

constexpr int16_t kSimpleMovAvg = 9;

// A price series of `rows` daily bars, as a node whose output 1 is the close.
std::shared_ptr<IndicatorObject> priceSeries(int rows)
{
    auto prices = std::make_shared<IndicatorObject>();
    prices->Object_Type = ObjType::kMergedInstrument;
    datacluster& p = prices->data();
    p.AddOutput(QStringLiteral("Close"));
    p.setNumberRows(rows);
    auto dates = p.IndexColumn()->values();
    auto closes = p.OutputColumn(rt::Variant::fromLong(1))->values();
    for (int r = 0; r < rows; ++r) {
        dates[size_t(r)] = 30000.0 + r;
        closes[size_t(r)] = 100.0f + float(r % 97);
    }
    return prices;
}

std::shared_ptr<OutputObject> referenceTo(const std::shared_ptr<IndicatorObject>& node, bool chart = false)
{
    auto ref = std::make_shared<OutputObject>();
    datacluster& d = node->data();
    ref->Setup(node, d.OutputColumn(rt::Variant::fromLong(1)), d.IndexColumn(), int16_t(0), int16_t(chart ? 0 : -1));
    return ref;
}

// A 14-bar simple moving average of the prices (catalogue entry 1 of the fixture's catalogue).
std::shared_ptr<IndicatorObject> movingAverage(const std::shared_ptr<IndicatorObject>& prices)
{
    auto ind = std::make_shared<IndicatorObject>();
    ind->indicator = 1;
    ind->sizeParameters(2);
    ind->params[1] = kSeriesMarker;
    ind->paramcols[1] = 1;
    ind->params[2] = 14;
    ind->name = QStringLiteral("SMA(Close,14)");
    ind->data().AddOutput(ind->name);
    ind->data().AddInput(referenceTo(prices), QString(), 0, 0);
    return ind;
}

void smallCatalogue()
{
    auto& q = QORTEX1::globals();
    q.ind_dll_number = {0, kSimpleMovAvg};
    q.ind_category = {0, 0};
}

void BM_EvaluateMovingAverage100k(benchmark::State& state)
{
    constexpr int kRows = 100000;
    ScopedAppContext ctx{ScopedAppContext::KeepFolders};
    smallCatalogue();
    auto ind = movingAverage(priceSeries(kRows));
    int32_t pass = 0;
    for (auto _ : state) {
        ind->ForceRefresh = true;
        benchmark::DoNotOptimize(ind->Refresh(0, 0, ++pass, 0, rt::Variant(), -1, -1));
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_EvaluateMovingAverage100k)->Unit(benchmark::kMillisecond);

constexpr int kMillionRows = 1000000;

void BM_NodeEvaluation1M(benchmark::State& state)
{
    ScopedAppContext ctx{ScopedAppContext::KeepFolders};
    smallCatalogue();
    auto ind = movingAverage(priceSeries(kMillionRows));
    // A circular refresh keeps the date-matched input, so that only the evaluation is timed.
    ind->Refresh(0, 0, 1, -1, rt::Variant(), -1, -1);
    if (ind->data().InputColumn(rt::Variant::fromLong(1))->values().size() != size_t(kMillionRows)) {
        state.SkipWithError("the input was not matched");
        return;
    }
    for (auto _ : state) {
        ind->zzz_dll_process(false);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kMillionRows);
}
BENCHMARK(BM_NodeEvaluation1M)->Unit(benchmark::kMillisecond);

void BM_BareLibraryCall1M(benchmark::State& state)
{
    std::vector<float> in(kMillionRows);
    std::vector<float> out(kMillionRows);
    for (int r = 0; r < kMillionRows; ++r)
        in[size_t(r)] = 100.0f + float(r % 97);
    float period = 14;
    float x = 0;
    float y = 0;
    for (auto _ : state) {
        int32_t slot = 1;
        Set_Parameter_Pointers2(&slot, &in.front(), &in.back(), &x, &y);
        slot = 2;
        Set_Parameter_Pointers2(&slot, &period, &period, &x, &y);
        slot = 0;
        Set_Parameter_Pointers2(&slot, &out.front(), &out.back(), &x, &y);
        benchmark::DoNotOptimize(simple_movavg());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kMillionRows);
}
BENCHMARK(BM_BareLibraryCall1M)->Unit(benchmark::kMillisecond);

// The cleaning of the output after the passes, the part of the node's evaluation beyond the
// library call: one read of the output column (nothing to rewrite in a clean column).
void BM_CleanOutput1M(benchmark::State& state)
{
    ScopedAppContext ctx{ScopedAppContext::KeepFolders};
    smallCatalogue();
    auto ind = movingAverage(priceSeries(kMillionRows));
    ind->Refresh(0, 0, 1, -1, rt::Variant(), -1, -1);
    for (auto _ : state) {
        ind->data().Clean_OutputColumns();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kMillionRows);
}
BENCHMARK(BM_CleanOutput1M)->Unit(benchmark::kMillisecond);

void BM_RefreshUnchangedChart100(benchmark::State& state)
{
    constexpr int kNodes = 100;
    ScopedAppContext ctx{ScopedAppContext::KeepFolders};
    smallCatalogue();
    auto prices = priceSeries(5000);
    std::vector<std::shared_ptr<IndicatorObject>> nodes;
    std::vector<std::shared_ptr<OutputObject>> chart;
    for (int k = 0; k < kNodes; ++k) {
        nodes.push_back(movingAverage(prices));
        chart.push_back(referenceTo(nodes.back(), true));
    }
    int32_t pass = 0;
    // The first refresh evaluates every node; the timed ones find nothing changed.
    ++pass;
    for (const auto& ref : chart)
        ref->Refresh(0, 0, pass, 0, rt::Variant(), -1, -1);
    for (auto _ : state) {
        ++pass;
        int16_t changed = 0;
        for (const auto& ref : chart)
            changed |= ref->Refresh(0, 0, pass, 0, rt::Variant(), -1, -1);
        benchmark::DoNotOptimize(changed);
    }
    state.counters["nodes"] = kNodes;
}
BENCHMARK(BM_RefreshUnchangedChart100)->Unit(benchmark::kMicrosecond);

} // namespace
