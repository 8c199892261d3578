// Hot paths of the data cluster: the input checksum and the output clean-up over 10,000,000 rows
// against a plain read of the same memory, a refresh pass over unchanged nodes, and the date
// look-up over 1,000,000 dates.

#include "core/AppContext.h"
#include "model/ColumnObject.h"
#include "model/DateColumnObject.h"
#include "core/rt/Missing.h"
#include "model/Node.h"
#include "model/ObjectModule.h"
#include "model/OutputObject.h"
#include "model/datacluster.h"

#include <benchmark/benchmark.h>

#include <bit>
#include <random>

using namespace corv;

namespace {

constexpr int32_t kRows = 10000000;

// A cluster with one input and one output of n rows on consecutive days.
std::shared_ptr<datacluster> bigCluster(int32_t n)
{
    auto dc = std::make_shared<datacluster>();
    dc->Setup(0, 6, 0);
    dc->AddInput(std::make_shared<OutputObject>(), "Close", 0, 0);
    dc->AddOutput("Out");
    dc->setNumberRows(n);
    auto dates = dc->IndexColumn()->values();
    auto in = dc->InputColumnObjs.item(1)->values();
    auto out = dc->OutputColumns()->item(1)->values();
    for (int32_t i = 0; i < n; ++i) {
        dates[size_t(i)] = 1000.0 + i;
        in[size_t(i)] = float(i % 997) * 0.5f;
        out[size_t(i)] = float(i % 991) * 0.25f;
    }
    return dc;
}

void BM_PlainRead(benchmark::State& state)
{
    ScopedAppContext ctx(ScopedAppContext::KeepFolders);
    const auto dc = bigCluster(kRows);
    const auto v = dc->InputColumnObjs.item(1)->values();
    // The least any pass over the rows can cost: sixteen independent lanes (four packed
    // registers), so that only the memory limits the loop.
    constexpr size_t kLanes = 16;
    for (auto _ : state) {
        uint32_t lanes[kLanes] = {};
        size_t i = 0;
        for (; i + kLanes <= v.size(); i += kLanes)
            for (size_t k = 0; k < kLanes; ++k)
                lanes[k] |= std::bit_cast<uint32_t>(v[i + k]);
        uint32_t acc = 0;
        for (; i < v.size(); ++i)
            acc |= std::bit_cast<uint32_t>(v[i]);
        for (uint32_t lane : lanes)
            acc |= lane;
        benchmark::DoNotOptimize(acc);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kRows * 4);
}
BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond);

void BM_InputChecksum(benchmark::State& state)
{
    ScopedAppContext ctx(ScopedAppContext::KeepFolders);
    const auto dc = bigCluster(kRows);
    for (auto _ : state)
        benchmark::DoNotOptimize(dc->compute_inputchecksum(0, 1e9, 0));
    state.SetBytesProcessed(int64_t(state.iterations()) * kRows * 4);
}
BENCHMARK(BM_InputChecksum)->Unit(benchmark::kMillisecond);

void BM_CleanOutputColumns(benchmark::State& state)
{
    ScopedAppContext ctx(ScopedAppContext::KeepFolders);
    const auto dc = bigCluster(kRows);
    auto out = dc->OutputColumns()->item(1)->values();
    out[5] = std::numeric_limits<float>::infinity();
    out[7] = std::numeric_limits<float>::quiet_NaN();
    for (auto _ : state) {
        dc->Clean_OutputColumns();
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kRows * 4);
}
BENCHMARK(BM_CleanOutputColumns)->Unit(benchmark::kMillisecond);

// ---- Refresh of unchanged nodes ------------------------------------------------------------

class Source : public Node {
public:
    Source()
    {
        uniqueid = ObjectModule::NewUniqueId();
        name = "Prices";
        Object_Type = 140;
        col->name = "Close";
        col->setNumberRows(4);
        dates->setNumberRows(4);
        for (int r = 1; r <= 4; ++r) {
            dates->setRow(r, 45000 + r);
            col->setRow(r, float(r));
        }
    }
    int16_t Refresh(int32_t, int32_t, int32_t id, int16_t, const rt::Variant&, double, double) override
    {
        if (id == lastId)
            return 0;
        lastId = id;
        return changed ? -1 : 0;
    }
    std::shared_ptr<ColumnObject> col = std::make_shared<ColumnObject>();
    std::shared_ptr<DateColumnObject> dates = std::make_shared<DateColumnObject>();
    int32_t lastId = 0;
    bool changed = true;
};

class Indicator : public Node {
public:
    Indicator()
    {
        uniqueid = ObjectModule::NewUniqueId();
        name = "Indicator";
        Object_Type = 100;
        dc->Setup(-1, 6, 0);
        dc->AddOutput("Indicator");
    }
    int16_t Refresh(int32_t g, int32_t c, int32_t id, int16_t circ, const rt::Variant& alias, double f,
                    double l) override
    {
        if (circ == 0 && dc->LastNormalRefreshId == id)
            return dc->LastNormalRefreshResult;
        const int16_t r = dc->Refresh(g, c, id, 0, circ, alias, f, l, 0);
        if (r != 0) {
            // The output is the input.
            const auto in = dc->InputColumnObjs.item(1);
            const auto out = dc->OutputColumns()->item(1);
            out->setNumberRows(in->NumberRows());
            std::copy(in->values().begin(), in->values().end(), out->values().begin());
        }
        return r;
    }
    std::shared_ptr<datacluster> dc = std::make_shared<datacluster>();
};

void BM_RefreshUnchanged(benchmark::State& state)
{
    ScopedAppContext ctx(ScopedAppContext::KeepFolders);
    const int nodes = int(state.range(0));
    auto source = std::make_shared<Source>();
    std::vector<std::shared_ptr<Indicator>> layer;
    auto top = std::make_shared<Indicator>();
    for (int i = 0; i < nodes; ++i) {
        auto ind = std::make_shared<Indicator>();
        auto r = std::make_shared<OutputObject>();
        r->Setup(source, source->col, source->dates, true);
        ind->dc->AddInput(r, "Close", 0, 0);
        auto up = std::make_shared<OutputObject>();
        up->Setup(ind, ind->dc->OutputColumns()->item(1), ind->dc->IndexColumn(), true);
        top->dc->AddInput(up, "In" + QString::number(i), 0, 0);
        layer.push_back(ind);
    }
    top->Refresh(0, 0, ObjectModule::NewRefreshId(), 0, {}, -1, -1);
    source->changed = false;
    for (auto _ : state)
        benchmark::DoNotOptimize(top->Refresh(0, 0, ObjectModule::NewRefreshId(), 0, {}, -1, -1));
    // Per node of the pass (the indicators and the top node).
    state.counters["per_node"] =
        benchmark::Counter(double(state.iterations()) * (nodes + 1), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RefreshUnchanged)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// ---- Date look-up --------------------------------------------------------------------------

void BM_DateLookUp(benchmark::State& state)
{
    ScopedAppContext ctx(ScopedAppContext::KeepFolders);
    const int32_t n = 1000000;
    auto dc = std::make_shared<datacluster>();
    dc->Setup(0, 6, 0);
    dc->setNumberRows(n);
    auto dates = dc->IndexColumn()->values();
    for (int32_t i = 0; i < n; ++i)
        dates[size_t(i)] = 20000.0 + i * 0.01;
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> pick(20000.0, 20000.0 + n * 0.01);
    std::vector<double> targets(4096);
    for (auto& t : targets)
        t = pick(rng);
    size_t k = 0;
    for (auto _ : state) {
        double d = targets[k++ & 4095];
        int32_t row = 0;
        dc->DateLookUp(d, row);
        benchmark::DoNotOptimize(row);
    }
}
BENCHMARK(BM_DateLookUp)->Unit(benchmark::kNanosecond);

} // namespace
