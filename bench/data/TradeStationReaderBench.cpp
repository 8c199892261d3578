// Reading a TradeStation series of 1,000,000 daily bars through a file-access object that
// serves them from memory, 500 then 200 records a call, into a date column and six value
// columns (open, high, low, close, volume, open interest).
#include "data/FileObject.h"
#include "data/TradeStationFiles.h"

#include "core/AppContext.h"
#include "core/rt/DateTime.h"

#include <benchmark/benchmark.h>

using namespace corv;

namespace {

class MemoryAccess : public data::TradeStationFileAccess {
public:
    explicit MemoryAccess(int32_t bars) : bars_(bars) {}
    bool OpenDataFile(const QString&, const QString&, float, double& s, double& e) override
    {
        next_ = 0;
        s = first_;
        e = first_ + bars_;
        return true;
    }
    int32_t ReadData(data::OmegaBuffers& b, int32_t numrecords) override
    {
        const int32_t n = std::min(numrecords, bars_ - next_);
        for (int32_t i = 1; i <= n; ++i, ++next_) {
            const float base = 100.0f + float(next_ % 977) * 0.125f;
            b.dates[size_t(i)] = first_ + next_;
            b.open[size_t(i)] = base;
            b.high[size_t(i)] = base + 1.5f;
            b.low[size_t(i)] = base - 1.25f;
            b.close[size_t(i)] = base + 0.5f;
            b.volume[size_t(i)] = float(100000 + next_ % 5000);
            b.openInt[size_t(i)] = 7;
        }
        return n;
    }
    void CloseDataFile() override {}

private:
    int32_t bars_, next_ = 0;
    double first_ = rt::DateSerial(1900, 1, 1);
};

void BM_ReadTradeStationSeries(benchmark::State& state)
{
    ScopedAppContext ctx{ScopedAppContext::KeepFolders};
    constexpr int32_t kBars = 1000000;
    fileObjectServices().omegaFiles = std::make_shared<MemoryAccess>(kBars);
    FileObject f;
    int16_t bits = 253;
    f.SetupOmega(QStringLiteral("X"), QStringLiteral("X"), 0, QStringLiteral("/ts/"), bits);
    for (auto _ : state) {
        if (!f.zz_Read_OMEGA_Columns() || f.cluster()->NumberRows() != kBars) {
            state.SkipWithError("wrong row count");
            return;
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kBars);
}
BENCHMARK(BM_ReadTradeStationSeries)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
