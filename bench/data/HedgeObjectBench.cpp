// The synthetic instrument [2*AAA/BBB] computing its bars over 1,000,000 date-matched rows of
// two daily series with open, high, low, close and volume (the inputs are matched once; each
// iteration recomputes every row).
#include "core/AppContext.h"
#include "core/ui/MessageBox.h"
#include "data/FileObject.h"
#include "data/HedgeObject.h"
#include "data/InstType.h"
#include "data/MergeObject.h"
#include "model/ColumnObject.h"
#include "model/DateColumnObject.h"
#include "model/datacluster.h"

#include <benchmark/benchmark.h>

#include <map>

using namespace corv;

namespace {

constexpr int32_t kRows = 1'000'000;

class SeriesFile : public FileObject {
public:
    SeriesFile(const QString& symbol, float level)
    {
        name = symbol;
        Symbol = symbol;
        FileType = 1;
        frequency = 6.0;
        FileName = symbol + ".csv";
        dc = FileObject::cluster();
        dc->Setup(0, 6.0, 0);
        for (const char* n : {"Open", "High", "Low", "Close", "Volume"})
            dc->AddOutput(QString::fromLatin1(n));
        dc->setNumberRows(kRows);
        auto dates = dc->IndexColumn()->values();
        for (int32_t r = 0; r < kRows; ++r)
            dates[size_t(r)] = 2.0 + r;
        for (int j = 1; j <= 5; ++j) {
            auto v = dc->OutputColumn(rt::Variant::fromLong(j))->values();
            for (int32_t r = 0; r < kRows; ++r)
                v[size_t(r)] = level + float(j) + float(r % 997) * 0.25f;
        }
    }
    int16_t Refresh(int32_t, int32_t, int32_t, int16_t, const rt::Variant&, double, double) override { return -1; }
    void OBJ_FreeMemory(int16_t, int16_t, int32_t) override {}
    std::shared_ptr<datacluster> dc;
};

void BM_SyntheticInstrumentRows(benchmark::State& state)
{
    ScopedAppContext ctx;
    ui::ScriptedMessageBox::install();
    std::map<QString, std::shared_ptr<Node>> files{{"AAA", std::make_shared<SeriesFile>("AAA", 100)},
                                                   {"BBB", std::make_shared<SeriesFile>("BBB", 50)}};
    for (const auto& [ticker, f] : files) {
        const int32_t i = InstType::zzz_getinfopackage("", ticker, ticker, 1, 0, 6.0, 2, false);
        InstType::typeinstcol(2)->add(i, ticker);
    }
    InstType::nodeFactory().make = [&](int32_t index, double, bool, double) -> std::shared_ptr<Node> {
        std::vector<std::shared_ptr<Node>> srcs{files.at(InstType::record(index).Symbol)};
        auto m = std::make_shared<MergeObject>();
        m->Setup(srcs, 2, 0);
        return m;
    };
    auto h = std::make_shared<HedgeObject>();
    h->Setup(0, "[2*AAA/BBB]", "bench", 6.0, 2);
    h->data()->Refresh(0, 0, 1, 0, 0, rt::Variant(), -1, -1, 0);
    if (h->data()->NumberRows() != kRows) {
        state.SkipWithError("the inputs did not match");
        return;
    }
    for (auto _ : state) {
        h->zzz_refresh_hedge_values();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kRows);
}
BENCHMARK(BM_SyntheticInstrumentRows)->Unit(benchmark::kMillisecond);

} // namespace
