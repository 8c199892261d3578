// Loading a binary series file of 1,000,000 bars with six value columns (release 3, 28 MB)
// into a data source's columns, against reading the same file into memory.
#include "data/FileObject.h"
#include "data/TqrSeriesFile.h"

#include "core/AppContext.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace corv;

namespace {

constexpr int kBars = 1000000;

struct SeriesFile {
    QTemporaryDir dir;
    QString folder;
    SeriesFile()
    {
        folder = dir.path() + QLatin1Char('/');
        std::vector<double> dates(kBars);
        std::vector<std::vector<float>> values(6, std::vector<float>(kBars));
        for (int i = 0; i < kBars; ++i) {
            dates[size_t(i)] = 20000 + i / 8 + (i % 8) / 8.0;
            for (size_t k = 0; k < 6; ++k)
                values[k][size_t(i)] = 100.0f + float(i % 977) * 0.125f + float(k);
        }
        std::vector<std::span<const float>> spans(values.begin(), values.end());
        data::TqrSeriesFile::writeFile(folder + QStringLiteral("BENCH.Daily.tqr"), QStringLiteral("BENCH"),
                                       QStringLiteral("Benchmark series"),
                                       {"Date", "Open", "High", "Low", "Close", "Volume", "OpenInt"}, 0, dates,
                                       spans);
    }
};

SeriesFile& seriesFile()
{
    static SeriesFile file;
    return file;
}

void BM_ReadFileIntoMemory(benchmark::State& state)
{
    const QString path = seriesFile().folder + QStringLiteral("BENCH.Daily.tqr");
    for (auto _ : state) {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        QByteArray bytes = f.readAll();
        benchmark::DoNotOptimize(bytes.data());
    }
}
BENCHMARK(BM_ReadFileIntoMemory)->Unit(benchmark::kMillisecond);

void BM_LoadBinarySeries(benchmark::State& state)
{
    ScopedAppContext ctx{ScopedAppContext::KeepFolders};
    FileObject f;
    int16_t bits = 0;
    f.SetupTQRbinary(seriesFile().folder, QStringLiteral("BENCH.Daily"), QString(), QString(), 2, bits);
    for (auto _ : state) {
        // Every load starts from empty columns, as a first load does.
        f.cluster()->setNumberRows(0);
        f.zz_Read_TQR_Columns();
        benchmark::DoNotOptimize(f.cluster()->NumberRows());
    }
    if (f.cluster()->NumberRows() != kBars)
        state.SkipWithError("wrong row count");
}
BENCHMARK(BM_LoadBinarySeries)->Unit(benchmark::kMillisecond);

} // namespace
