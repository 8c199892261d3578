// The instrument catalogue: building the instrument table from a folder of 10,000 series files
// (headers only), the mapping pass over 100,000 instruments, and a repeated request for the
// cached data source of one instrument and frequency.
#include "core/AppContext.h"
#include "core/settings/DirectoryList.h"
#include "data/CatalogueDirectories.h"
#include "data/InstType.h"
#include "data/TqrSeriesFile.h"
#include "model/Node.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace corv;

namespace {

struct SeriesFolder {
    QTemporaryDir dir;
    QString folder;
    SeriesFolder()
    {
        folder = dir.path() + QStringLiteral("/data/stock/");
        QDir().mkpath(folder);
        const std::vector<double> dates = {45000, 45001};
        const std::vector<float> close = {1, 2};
        for (int i = 0; i < 10000; ++i) {
            const QString ticker = QStringLiteral("T%1").arg(i, 5, 10, QLatin1Char('0'));
            data::TqrSeriesFile::writeFile(folder + ticker + QStringLiteral(".Daily.tqr"), ticker,
                                           QStringLiteral("Series ") + ticker, {"Date", "Close"}, 0, dates,
                                           {std::span<const float>(close)});
        }
    }
};

void BM_DiscoverTenThousandSeriesFiles(benchmark::State& state)
{
    static SeriesFolder files;
    for (auto _ : state) {
        ScopedAppContext ctx(ScopedAppContext::KeepFolders);
        auto& d = FileModule::directoryGlobals();
        d.DirPath.add(files.folder);
        d.DirCategory.add(2);
        d.DirFileType.add(4);
        FileModule::SetPathInstruments();
        if (InstType::typeinstcol(2)->count() != 10000)
            state.SkipWithError("not every series file was found");
    }
}
BENCHMARK(BM_DiscoverTenThousandSeriesFiles)->Unit(benchmark::kMillisecond);

void BM_MappingPassOverHundredThousandInstruments(benchmark::State& state)
{
    ScopedAppContext ctx(ScopedAppContext::KeepFolders);
    auto& d = FileModule::directoryGlobals();
    for (int dir = 0; dir < 10; ++dir) {
        d.DirPath.add(QStringLiteral("/bench/%1/").arg(dir));
        d.DirCategory.add(int16_t(dir % 5));
        d.DirFileType.add(4);
        const int32_t first = InstType::instCount() + 1;
        for (int i = 0; i < 10000; ++i)
            InstType::zzz_getinfopackage(QString(), QStringLiteral("S%1").arg(i), QString(), 0, 0, 6.0, 2, false);
        auto range = std::make_shared<rt::Collection>();
        range->add(rt::Variant::fromLong(-first));
        range->add(rt::Variant::fromLong(-InstType::instCount()));
        d.DirInst.add(range);
    }
    for (auto _ : state)
        FileModule::MakeInstruments();
}
BENCHMARK(BM_MappingPassOverHundredThousandInstruments)->Unit(benchmark::kMillisecond);

class BenchNode : public Node {
};

void BM_CachedRequestForOneInstrumentAndFrequency(benchmark::State& state)
{
    ScopedAppContext ctx(ScopedAppContext::KeepFolders);
    InstType::nodeFactory().make = [](int32_t, double, bool, double) { return std::make_shared<BenchNode>(); };
    const int32_t i = InstType::zzz_getinfopackage(QString(), QStringLiteral("ZALD"), QString(), 0, 0, 6.0, 2, false);
    InstType::instfileobj(i, 6.0, false, false, false, 0);
    for (auto _ : state)
        benchmark::DoNotOptimize(InstType::instfileobj(i, 6.0, false, false, false, 0));
}
BENCHMARK(BM_CachedRequestForOneInstrumentAndFrequency)->Unit(benchmark::kNanosecond);

} // namespace
