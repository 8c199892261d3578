// Reading the delivered indicator catalogue, as the start-up does once.
#include "indicators/CatalogueFiles.h"

#include <benchmark/benchmark.h>

#include <QFile>

namespace {

QByteArray programFile(const char* name)
{
    QFile f(QStringLiteral(CORV_PROGRAM_DIR "/") + QLatin1String(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void BM_ReadIndicatorFile(benchmark::State& state)
{
    const QByteArray bytes = programFile("indlst.bin");
    if (bytes.isEmpty()) {
        state.SkipWithError("indlst.bin has not been built");
        return;
    }
    for (auto _ : state) {
        auto t = corv::QORTEX1::readIndicatorFile(bytes, QStringLiteral("indlst.bin"));
        benchmark::DoNotOptimize(t.number_indicators);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
}
BENCHMARK(BM_ReadIndicatorFile);

void BM_ReadCategoryFile(benchmark::State& state)
{
    const QByteArray bytes = programFile("indgrp.bin");
    if (bytes.isEmpty()) {
        state.SkipWithError("indgrp.bin has not been built");
        return;
    }
    for (auto _ : state) {
        auto t = corv::QORTEX1::readCategoryFile(bytes, QStringLiteral("indgrp.bin"));
        benchmark::DoNotOptimize(t.number_categories);
    }
}
BENCHMARK(BM_ReadCategoryFile);

} // namespace
