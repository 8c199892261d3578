// Saving and opening a chart whose page holds 1,000,000 bars with their data values (a date
// column and five value columns), through the chart window's own save and open.
#include "chart/Graph_Window.h"

#include "core/AppContext.h"
#include "core/startup/StartupState.h"
#include "core/ui/MessageBox.h"
#include "data/FileObject.h"
#include "model/ColumnObject.h"
#include "model/DateColumnObject.h"
#include "model/ObjectModule.h"
#include "model/OutputObject.h"
#include "model/datacluster.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace corv;

namespace {

constexpr int32_t kBars = 1000000;

// The chart's data source, found again by the open as the instrument catalogue would.
// It stands for the page's merged instrument, which the chart's walks reach (a bare data file
// answers none of them); holding no real-time file, it collects nothing.
struct PageSource : FileObject {
    using FileObject::OBJ_FileCollect;
    void OBJ_FileCollect(int32_t) override {}
};

std::shared_ptr<FileObject> makeSource()
{
    auto file = std::make_shared<PageSource>();
    file->Symbol = QStringLiteral("BIG");
    file->setFrequency(6);
    file->setupCluster();
    int16_t bits = 125;
    file->zzz_processcolumnbits(bits);
    return file;
}

// One chart page whose cluster keeps its dates and five price columns in the chart file.
std::unique_ptr<Graph_Window> bigChart(const std::shared_ptr<FileObject>& file)
{
    auto g = std::make_unique<Graph_Window>();
    auto page = std::make_shared<datacluster>();
    page->Setup(-1, 6.0, -1);
    for (int32_t out = 1; out <= 5; ++out) {
        auto ref = std::make_shared<OutputObject>();
        const auto dc = file->data();
        ref->Setup(file, dc->OutputColumn(rt::Variant::fromLong(out)), dc->IndexColumn(), int16_t(0), int16_t(0));
        page->AddInput(ref, QString(), 0, 0);
    }
    page->setNumberRows(kBars);
    double* dates = page->IndexColumn()->RowPointer(1);
    for (int32_t i = 0; i < kBars; ++i)
        dates[i] = 30000.0 + i / 390.0;
    for (int32_t k = 1; k <= 5; ++k) {
        auto& col = page->InputColumnObjs.item(k);
        col->SaveDataValues = -1;
        auto values = col->values();
        for (int32_t i = 0; i < kBars; ++i)
            values[size_t(i)] = 10.0f * float(k) + float(i % 1000) * 0.25f;
    }
    page->IndexColumn()->SaveDataValues = -1;
    g->DataClusters.add(page);
    g->Files.add(file);
    g->datanumber = 1;
    g->frequency = 6;
    return g;
}

struct Fixture {
    Fixture()
    {
        ui::ScriptedMessageBox::install();
        ObjectModule::ObjectClass files;
        files.recreate = [this](const rt::Variant&, bool) -> std::shared_ptr<Node> { return source; };
        ObjectModule::RegisterObjectClass(ObjType::kDataFile, files);
    }
    ~Fixture() { ObjectModule::UnregisterObjectClass(ObjType::kDataFile); }
    ScopedAppContext ctx;
    std::shared_ptr<FileObject> source = makeSource();
};

void BM_SaveChart(benchmark::State& state)
{
    Fixture f;
    auto g = bigChart(f.source);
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
    bigChart(f.source)->FileSave(file, true);
    for (auto _ : state) {
        Graph_Window g;
        if (!g.FileOpen(file, QString(), true, true))
            state.SkipWithError("open failed");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * QFileInfo(file).size());
}
BENCHMARK(BM_OpenChart)->Unit(benchmark::kMillisecond);

} // namespace
