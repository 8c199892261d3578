// Reading a MetaStock data file of 1,000,000 bars (seven MBF fields each, 28 MB) from
// memory into a date column and six value columns.
#include "data/MbfConvert.h"
#include "data/MetaStockFiles.h"

#include "core/AppContext.h"
#include "core/rt/DateTime.h"

#include <benchmark/benchmark.h>

using namespace corv;

namespace {

void putMbf(QByteArray& out, float v)
{
    std::uint32_t bits = 0;
    data::ieeeToMbf(v, bits);
    for (int k = 0; k < 4; ++k)
        out.append(char(bits >> (8 * k)));
}

QByteArray dataFile(int bars)
{
    QByteArray out;
    out.reserve(qsizetype(bars + 1) * 28);
    out.append(QByteArray(28, '\0'));
    out[2] = char(0xFF); // more than 32767 records: the count reads negative
    out[3] = char(0xFF);
    // Eight bars a day: date numbers must stay below 2^24 to be exact singles.
    const double first = rt::DateSerial(1950, 1, 1);
    for (int i = 0; i < bars; ++i) {
        const QDate q = rt::toQDate(first + i / 8);
        const float base = 100.0f + float(i % 977) * 0.125f;
        putMbf(out, float((q.year() - 1900) * 10000 + q.month() * 100 + q.day()));
        for (float v : {base, base + 1.5f, base - 1.25f, base + 0.5f, float(100000 + i % 5000), 7.0f})
            putMbf(out, v);
    }
    return out;
}

void BM_ReadMetaStockDataFile(benchmark::State& state)
{
    ScopedAppContext ctx{ScopedAppContext::KeepFolders};
    const QByteArray bytes = dataFile(1000000);
    for (auto _ : state) {
        const data::MetaStockSeries s = data::MetaStockFiles::readData(bytes, 253);
        if (s.rows() != 1000000) {
            state.SkipWithError("wrong row count");
            return;
        }
        benchmark::DoNotOptimize(s.dates.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
}
BENCHMARK(BM_ReadMetaStockDataFile)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
