// One forced refresh of an indicator over 100000 daily bars: the date match of its input and a
// 14-bar simple moving average through TqrInd32.

#include "core/AppContext.h"
#include "core/helpers/Globals.h"
#include "indicators/IndicatorObject.h"
#include "model/ColumnObject.h"
#include "model/DateColumnObject.h"
#include "model/OutputObject.h"
#include "model/datacluster.h"

#include <benchmark/benchmark.h>

using namespace corv;

namespace {

constexpr int kRows = 100000;
constexpr int16_t kSimpleMovAvg = 9;

void BM_EvaluateMovingAverage100k(benchmark::State& state)
{
    ScopedAppContext ctx{ScopedAppContext::KeepFolders};
    auto& q = QORTEX1::globals();
    q.ind_dll_number = {0, kSimpleMovAvg};
    q.ind_category = {0, 0};

    auto prices = std::make_shared<IndicatorObject>();
    prices->Object_Type = ObjType::kMergedInstrument;
    datacluster& p = prices->data();
    p.AddOutput(QStringLiteral("Close"));
    p.setNumberRows(kRows);
    auto dates = p.IndexColumn()->values();
    auto closes = p.OutputColumn(rt::Variant::fromLong(1))->values();
    for (int r = 0; r < kRows; ++r) {
        dates[size_t(r)] = 30000.0 + r;
        closes[size_t(r)] = 100.0f + float(r % 97);
    }
    auto ref = std::make_shared<OutputObject>();
    ref->Setup(prices, p.OutputColumn(rt::Variant::fromLong(1)), p.IndexColumn(), int16_t(0), int16_t(-1));

    IndicatorObject ind;
    ind.indicator = 1;
    ind.sizeParameters(2);
    ind.params[1] = kSeriesMarker;
    ind.paramcols[1] = 1;
    ind.params[2] = 14;
    ind.data().AddOutput(QStringLiteral("SMA"));
    ind.data().AddInput(ref, QString(), 0, 0);

    int32_t pass = 0;
    for (auto _ : state) {
        ind.ForceRefresh = true;
        benchmark::DoNotOptimize(ind.Refresh(0, 0, ++pass, 0, rt::Variant(), -1, -1));
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

} // namespace

BENCHMARK(BM_EvaluateMovingAverage100k)->Unit(benchmark::kMillisecond);
