// Setting every parameter of a 50-node indicator tree from one value list: a chain of
// indicators, each reading the one before through a series parameter and holding two values,
// the first reading the prices. The list is consumed depth first, so it holds the items of the
// whole tree (101). The copy of the list that each pass consumes is timed on its own as well.

#include "core/AppContext.h"
#include "core/rt/KeyedList.h"
#include "indicators/IndicatorObject.h"
#include "model/OutputObject.h"
#include "model/datacluster.h"

#include <benchmark/benchmark.h>

using namespace corv;

namespace {

constexpr int kNodes = 50;

std::shared_ptr<OutputObject> refTo(const std::shared_ptr<IndicatorObject>& src)
{
    auto r = std::make_shared<OutputObject>();
    r->Setup(src, src->data().OutputColumn(rt::Variant::fromLong(1)), src->data().IndexColumn(), int16_t(0), int16_t(-1));
    return r;
}

struct Tree {
    std::shared_ptr<IndicatorObject> prices;
    std::vector<std::shared_ptr<IndicatorObject>> nodes;
    std::shared_ptr<IndicatorObject> root;
    std::shared_ptr<OutputObject> extracol;
    rt::Collection values;

    Tree()
    {
        prices = std::make_shared<IndicatorObject>();
        prices->Object_Type = ObjType::kMergedInstrument;
        prices->data().AddOutput(QStringLiteral("Close"));
        extracol = refTo(prices);
        std::shared_ptr<IndicatorObject> below = prices;
        for (int n = 0; n < kNodes; ++n) {
            auto ind = std::make_shared<IndicatorObject>();
            ind->name = QStringLiteral("Ind%1").arg(n);
            ind->sizeParameters(3);
            ind->LocalParamCodes = {0, 100, 20, 42};
            ind->data().AddOutput(ind->name);
            rt::Collection wire;
            wire.add(rt::Variant::fromObject(refTo(below)));
            wire.add(rt::Variant::fromDouble(10));
            wire.add(rt::Variant::fromDouble(0.5));
            ind->SetParamSpace(wire, extracol, true);
            nodes.push_back(ind);
            below = ind;
        }
        root = below;
        // Depth first: the prices' item (kept), then each node's two values from the bottom up.
        values.add(rt::Variant());
        for (int n = 0; n < kNodes; ++n) {
            values.add(rt::Variant::fromDouble(5 + n));
            values.add(rt::Variant::fromDouble(0.25 * (n + 1)));
        }
    }
};

void BM_SetParamSpaceTree50(benchmark::State& state)
{
    ScopedAppContext ctx{ScopedAppContext::KeepFolders};
    Tree tree;
    for (auto _ : state) {
        rt::Collection list = tree.values;
        tree.root->SetParamSpace(list, tree.extracol);
        benchmark::DoNotOptimize(list.count());
    }
    if (tree.nodes.front()->params[2] != 5.0f || tree.root->params[3] != 0.25f * kNodes)
        state.SkipWithError("the tree did not take the values");
}
BENCHMARK(BM_SetParamSpaceTree50)->Unit(benchmark::kMicrosecond);

void BM_CopyValueList101(benchmark::State& state)
{
    ScopedAppContext ctx{ScopedAppContext::KeepFolders};
    Tree tree;
    for (auto _ : state) {
        rt::Collection list = tree.values;
        benchmark::DoNotOptimize(list.count());
    }
}
BENCHMARK(BM_CopyValueList101)->Unit(benchmark::kMicrosecond);

} // namespace
