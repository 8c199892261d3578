// Reading a plain text price file of 1,000,000 daily lines (about 45 MB) from memory: the layout
// from its first lines, then every line as a bar.
#include "data/TextPriceFile.h"

#include "core/AppContext.h"
#include "core/rt/DateTime.h"

#include <QBuffer>

#include <benchmark/benchmark.h>

using namespace corv;

namespace {

QByteArray dailyFile(int lines)
{
    QByteArray out = "Date,Open,High,Low,Close,Volume\r\n";
    out.reserve(qsizetype(lines) * 46);
    double d = rt::DateSerial(1900, 1, 1);
    char buf[96];
    for (int i = 0; i < lines; ++i, d += 1) {
        const QDate q = rt::toQDate(d);
        const double base = 100.0 + (i % 977) * 0.125;
        const int n = std::snprintf(buf, sizeof buf, "%04d-%02d-%02d,%.2f,%.2f,%.2f,%.2f,%d\r\n", q.year(), q.month(),
                                    q.day(), base, base + 1.5, base - 1.25, base + 0.5, 100000 + i % 5000);
        out.append(buf, n);
    }
    return out;
}

void BM_ReadDailyTextFile(benchmark::State& state)
{
    ScopedAppContext ctx{ScopedAppContext::KeepFolders};
    const QByteArray bytes = dailyFile(1000000);
    for (auto _ : state) {
        data::TextPriceSeries series;
        QBuffer info;
        info.setData(bytes);
        info.open(QIODevice::ReadOnly);
        if (!data::TextPriceFile::readInfo(info, "BENCH.CSV", ",", series)) {
            state.SkipWithError("layout not found");
            return;
        }
        QBuffer all;
        all.setData(bytes);
        all.open(QIODevice::ReadOnly);
        data::TextPriceFile::readColumns(all, series);
        if (series.data.rows() != 1000000) {
            state.SkipWithError("wrong row count");
            return;
        }
        benchmark::DoNotOptimize(series.data.dates.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
}
BENCHMARK(BM_ReadDailyTextFile)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
