// Recalculation of every page of a chart after new data: 10 chart pages of 100,000 daily bars,
// each page with its price series and 10 indicators (simple and linearly weighted moving
// averages and moving sums of the close), all shown as series. Every pass the prices report new
// values, so each page's indicators are computed again through TqrInd32 and each page's 14 inputs
// are matched on their dates again.
//
// BM_RecalculateAllPages measures the whole recalculation and, as the counter match_ms, the time
// spent inside TqrInd32's date matching during it (its two matching calls are timed on their way
// into the library; see below). BM_LibraryComputationOnly measures the same 100 indicator
// computations called straight on TqrInd32 with the same rows and parameters. The library's own
// computation is match_ms plus that; the chart's own share is the rest of the whole.

#include "chart/ChartRecalc.h"
#include "chart/GraphSeriesObject.h"
#include "core/AppContext.h"
#include "core/helpers/Globals.h"
#include "data/FileObject.h"
#include "indicators/IndicatorObject.h"
#include "model/ColumnObject.h"
#include "model/DateColumnObject.h"
#include "model/Node.h"
#include "model/OutputObject.h"
#include "model/datacluster.h"

#include <benchmark/benchmark.h>
#include <tqrind32/tqrind32.h>

#include <chrono>
#include <dlfcn.h>
#include <memory>
#include <random>
#include <vector>

using namespace corv;

namespace {

// Time spent inside the library's date matching since the last reset.
std::chrono::steady_clock::duration matchTime{};

template <class F>
F nextDefinition(const char* name)
{
    static_assert(sizeof(F) == sizeof(void*));
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

template <class F, class... A>
std::int32_t timed(F f, A... args)
{
    const auto t0 = std::chrono::steady_clock::now();
    const std::int32_t r = f(args...);
    matchTime += std::chrono::steady_clock::now() - t0;
    return r;
}

} // namespace

// The data clusters call the library's two matching entries by name; these definitions in the
// benchmark program take those calls, time them and pass them on to TqrInd32's own.
extern "C" std::int32_t or_match_columns2(std::int32_t inputs, double firstDate, double lastDate,
                                          std::int32_t restrictToLast, const std::int32_t* excluded,
                                          const std::int32_t* fill, std::int32_t wholeDays)
{
    using F = decltype(&or_match_columns2);
    static const F real = nextDefinition<F>("or_match_columns2");
    return timed(real, inputs, firstDate, lastDate, restrictToLast, excluded, fill, wholeDays);
}

extern "C" std::int32_t and_match_columns2(std::int32_t inputs, double firstDate, double lastDate,
                                           std::int32_t restrictToLast, std::int32_t candidate,
                                           const std::int32_t* excluded, const std::int32_t* fill,
                                           std::int32_t wholeDays)
{
    using F = decltype(&and_match_columns2);
    static const F real = nextDefinition<F>("and_match_columns2");
    return timed(real, inputs, firstDate, lastDate, restrictToLast, candidate, excluded, fill, wholeDays);
}

namespace {

constexpr int kPages = 10;
constexpr int kRows = 100'000;
constexpr int kIndicators = 10;

// Catalogue indexes 1..3 and their library computations.
struct Kind {
    int16_t functionCode;
    std::int16_t (*computation)();
};
const Kind kKinds[] = {{9, simple_movavg}, {4, linwgt_movavg}, {10, movingsum}};
// Indicator k of a page: catalogue index and period.
struct IndicatorPlan {
    int16_t kind;
    float period;
};
const IndicatorPlan kPlans[kIndicators] = {{1, 10}, {1, 20}, {1, 50}, {1, 200}, {2, 10},
                                           {2, 20}, {2, 50}, {3, 10}, {3, 20}, {3, 50}};

// The prices of one instrument; every pass brings new values.
class Prices : public Node {
public:
    explicit Prices(uint32_t seed) : dc(std::make_shared<datacluster>())
    {
        Object_Type = ObjType::kMergedInstrument;
        name = "Prices";
        dc->Setup(0, 6.0, 0);
        for (const char* n : {"Close", "High", "Low", "Open"})
            dc->AddOutput(n);
        dc->setNumberRows(kRows);
        auto dates = dc->IndexColumn()->values();
        std::mt19937 rng(seed);
        std::normal_distribution<float> step(0, 1);
        std::vector<std::span<float>> out;
        for (int j = 1; j <= 4; ++j)
            out.push_back(dc->OutputColumn(rt::Variant::fromLong(j))->values());
        float p = 100;
        for (int r = 0; r < kRows; ++r) {
            dates[size_t(r)] = 30000 + r;
            p = std::max(1.0f, p + step(rng));
            out[0][size_t(r)] = p;
            out[1][size_t(r)] = p + 1;
            out[2][size_t(r)] = p - 1;
            out[3][size_t(r)] = p + 0.5f;
        }
    }
    std::shared_ptr<datacluster> cluster() const override { return dc; }
    // Every visit of every pass answers "changed", as a node that remembers its answer for the
    // pass does after new data.
    int16_t Refresh(int32_t, int32_t, int32_t, int16_t, const rt::Variant&, double, double) override { return -1; }
    std::shared_ptr<datacluster> dc;
};

std::shared_ptr<OutputObject> referenceTo(const std::shared_ptr<Node>& node, int output, int16_t dependency)
{
    auto ref = std::make_shared<OutputObject>();
    const auto src = node->cluster();
    ref->Setup(node, src->OutputColumn(rt::Variant::fromLong(output)), src->IndexColumn(), int16_t(0), dependency);
    return ref;
}

struct Chart {
    rt::KeyedList<std::shared_ptr<Node>> Files;
    rt::KeyedList<std::shared_ptr<datacluster>> DataClusters;
    rt::KeyedList<std::shared_ptr<GraphSeriesObject>> series;
    std::vector<std::shared_ptr<Node>> nodes;
    GraphSeriesHost host;
    double first = 0, last = 0;
    ChartRecalcView view;

    Chart()
    {
        auto& q = QORTEX1::globals();
        q.ind_dll_number = {0, kKinds[0].functionCode, kKinds[1].functionCode, kKinds[2].functionCode};
        q.ind_category = {0, 0, 0, 0};
        for (int p = 1; p <= kPages; ++p) {
            auto prices = std::make_shared<Prices>(uint32_t(p));
            nodes.push_back(prices);
            auto page = std::make_shared<datacluster>();
            page->Setup(-1, 6.0, 0);
            QStringList uniques;
            for (int j = 1; j <= 4; ++j)
                uniques << page->AddInput(referenceTo(prices, j, 0), {}, 0, 0);
            for (const IndicatorPlan& plan : kPlans) {
                auto ind = std::make_shared<IndicatorObject>();
                ind->indicator = plan.kind;
                ind->sizeParameters(2);
                ind->params[1] = kSeriesMarker;
                ind->paramcols[1] = 1;
                ind->params[2] = plan.period;
                ind->name = QString("I%1 %2").arg(plan.kind).arg(plan.period);
                ind->data().AddOutput(ind->name);
                ind->data().AddInput(referenceTo(prices, 1, -1), QString(), 0, 0);
                nodes.push_back(ind);
                uniques << page->AddInput(referenceTo(ind, 1, 0), {}, 0, 0);
            }
            DataClusters.add(page);
            auto file = std::make_shared<FileObject>();
            file->Symbol = QString("SYM%1").arg(p);
            Files.add(file);
            if (p == 1) {
                // The series of the first page; every page has the same unique names.
                int16_t subset = 0;
                auto bars = std::make_shared<GraphSeriesObject>();
                bars->Setup(&host, 1, 2, 0xFF, uniques.mid(0, 4), uniques.mid(0, 4));
                bars->pesubset = subset;
                subset += 4;
                series.add(bars);
                for (int k = 4; k < uniques.size(); ++k) {
                    auto line = std::make_shared<GraphSeriesObject>();
                    line->Setup(&host, 2, 4, 0xFF, {uniques[k]}, {uniques[k]});
                    line->pesubset = subset++;
                    series.add(line);
                }
            }
        }
        view.Files = &Files;
        view.DataClusters = &DataClusters;
        view.data = DataClusters.item(1);
        view.datanumber = 1;
        view.file_pnt = Files.item(1);
        view.series = &series;
        view.ActualfirstDateLoaded = &first;
        view.ActuallastDateLoaded = &last;
        view.keepAllPages = true;
    }
};

void BM_RecalculateAllPages(benchmark::State& state)
{
    ScopedAppContext ctx{ScopedAppContext::KeepFolders};
    Chart chart;
    ChartRecalc::UpdateData(chart.view, false, {}, {}, false);
    matchTime = {};
    for (auto _ : state)
        benchmark::DoNotOptimize(ChartRecalc::UpdateData(chart.view, false, {}, {}, false));
    if (chart.DataClusters.item(kPages)->NumberRows() != kRows)
        state.SkipWithError("a page was not computed");
    for (const auto& node : chart.nodes) {
        if (node->Object_Type == ObjType::kIndicator && node->LastNormalRefreshResult == 0)
            state.SkipWithError("a node was not computed again");
    }
    state.SetItemsProcessed(state.iterations() * kPages * kRows);
    state.counters["match_ms"] = std::chrono::duration<double, std::milli>(matchTime).count() / double(state.iterations());
}

void BM_LibraryComputationOnly(benchmark::State& state)
{
    std::vector<std::vector<float>> closes;
    for (int p = 1; p <= kPages; ++p) {
        Prices prices{uint32_t(p)};
        const auto v = prices.dc->OutputColumn(rt::Variant::fromLong(1))->values();
        closes.emplace_back(v.begin(), v.end());
    }
    std::vector<float> out(kRows);
    float x = 0, y = 0;
    for (auto _ : state) {
        for (auto& close : closes) {
            for (const IndicatorPlan& plan : kPlans) {
                int32_t slot = 0;
                Set_Parameter_Pointers2(&slot, &out.front(), &out.back(), &x, &y);
                slot = 1;
                Set_Parameter_Pointers2(&slot, &close.front(), &close.back(), &x, &y);
                float period = plan.period;
                slot = 2;
                Set_Parameter_Pointers2(&slot, &period, &period, &x, &y);
                benchmark::DoNotOptimize(kKinds[plan.kind - 1].computation());
                benchmark::ClobberMemory();
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * kPages * kRows);
}

} // namespace

BENCHMARK(BM_RecalculateAllPages)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibraryComputationOnly)->Unit(benchmark::kMillisecond);
