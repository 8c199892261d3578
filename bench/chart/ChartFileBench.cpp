// Saving and opening a chart whose page holds 1,000,000 bars with their data values (a date
// column and five value columns), through the chart window's own save and open.
#include "chart/Graph_Window.h"

#include "core/AppContext.h"
#include "core/startup/StartupState.h"
#include "core/ui/MessageBox.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace corv;

namespace {

constexpr int32_t kBars = 1000000;

rt::Variant column(rt::VarType type, float base)
{
    rt::VArray values = rt::VArray::vector(type, 1, kBars);
    if (type == rt::VarType::Date) {
        double* p = values.data<double>();
        for (int32_t i = 0; i < kBars; ++i)
            p[i] = 30000.0 + i / 390.0;
    } else {
        float* p = values.data<float>();
        for (int32_t i = 0; i < kBars; ++i)
            p[i] = base + float(i % 1000) * 0.25f;
    }
    rt::VArray saved = rt::VArray::propertyArray(4);
    saved.item(1) = rt::Variant::fromLong(-123456789);
    saved.item(2) = rt::Variant::fromInteger(150);
    saved.item(3) = rt::Variant::fromDouble(1);
    saved.item(4) = rt::Variant::fromArray(std::move(values));
    return rt::Variant::fromArray(std::move(saved));
}

std::unique_ptr<Graph_Window> bigChart()
{
    auto g = std::make_unique<Graph_Window>();
    rt::VArray cluster = rt::VArray::propertyArray(6);
    cluster.item(1) = column(rt::VarType::Date, 0);
    for (int32_t k = 2; k <= 6; ++k)
        cluster.item(k) = column(rt::VarType::Single, 10.0f * float(k));
    g->heldContent.clusters = {rt::Variant::fromArray(std::move(cluster))};
    g->heldContent.files = {rt::Variant::fromLong(1)};
    return g;
}

struct Fixture {
    Fixture() { ui::ScriptedMessageBox::install(); }
    ScopedAppContext ctx;
};

void BM_SaveChart(benchmark::State& state)
{
    Fixture f;
    auto g = bigChart();
    QTemporaryDir dir;
    const QString file = dir.filePath("big.cht");
    for (auto _ : state) {
        QString target = file;
        if (!g->FileSave(target, true))
            state.SkipWithError("save failed");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * QFileInfo(file).size());
}
BENCHMARK(BM_SaveChart)->Unit(benchmark::kMillisecond);

void BM_OpenChart(benchmark::State& state)
{
    Fixture f;
    QTemporaryDir dir;
    QString file = dir.filePath("big.cht");
    bigChart()->FileSave(file, true);
    for (auto _ : state) {
        Graph_Window g;
        if (!g.FileOpen(file, QString(), true, true))
            state.SkipWithError("open failed");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * QFileInfo(file).size());
}
BENCHMARK(BM_OpenChart)->Unit(benchmark::kMillisecond);

} // namespace
