// Date matching of two 1,000,000-row inputs by union and by common dates, and compression of
// 1,000,000 one-minute bars into 5-minute, daily and weekly bars. Items are input rows (per
// input for the matching, per one-minute bar for the compression).

#include "core/AppContext.h"
#include "core/helpers/Frequency.h"
#include "model/ColumnObject.h"
#include "model/DateColumnObject.h"
#include "model/OutputObject.h"
#include "model/datacluster.h"

#include <benchmark/benchmark.h>

using namespace corv;

namespace {

constexpr int32_t kRows = 1000000;
const double kMinute1 = QORTEX1::FrequencyNew_Create(14, 1);

// An input of n one-minute rows that skips every `gap`-th minute.
std::shared_ptr<OutputObject> minuteInput(int32_t n, int32_t gap)
{
    auto dates = std::make_shared<DateColumnObject>();
    auto values = std::make_shared<ColumnObject>();
    dates->setNumberRows(n);
    values->setNumberRows(n);
    values->frequency = kMinute1;
    int64_t minute = 0;
    for (int32_t r = 1; r <= n; ++r, ++minute) {
        if (minute % gap == gap - 1)
            ++minute;
        dates->setRow(r, 40000.0 + double(minute) / 1440.0);
        values->setRow(r, float(r % 1000));
    }
    auto ref = std::make_shared<OutputObject>();
    ref->col = values;
    ref->IndexCol = dates;
    ref->ColFlag = true;
    return ref;
}

// Reference for a loaded machine: one plain pass that reads a date and a value per row of two
// inputs and writes a date and a value per row, as a matching does at the least.
void BM_PlainLoop(benchmark::State& state)
{
    std::vector<double> dates(static_cast<size_t>(kRows)), axis(static_cast<size_t>(kRows));
    std::vector<float> values(static_cast<size_t>(kRows)), out(static_cast<size_t>(kRows));
    for (int32_t r = 0; r < kRows; ++r) {
        dates[size_t(r)] = 40000.0 + double(r) / 1440.0;
        values[size_t(r)] = float(r % 1000);
    }
    for (auto _ : state) {
        for (size_t r = 0; r < size_t(kRows); ++r) {
            axis[r] = dates[r];
            out[r] = values[r] + 1.0f;
        }
        benchmark::DoNotOptimize(axis.data());
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kRows);
}
BENCHMARK(BM_PlainLoop)->Unit(benchmark::kMillisecond);

std::shared_ptr<datacluster> matchCluster(int16_t orMode)
{
    auto dc = std::make_shared<datacluster>();
    dc->Setup(orMode, kMinute1, 0);
    dc->AddInput(minuteInput(kRows, 7), "A", 0, 0);
    dc->AddInput(minuteInput(kRows, 10), "B", 0, 0);
    return dc;
}

void BM_MatchUnion(benchmark::State& state)
{
    ScopedAppContext ctx(ScopedAppContext::KeepFolders);
    const auto dc = matchCluster(-1);
    for (auto _ : state) {
        dc->zzz_InColumns_DLLOR_Match(rt::Variant(), 0);
        benchmark::DoNotOptimize(dc->NumberRows());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kRows);
}
BENCHMARK(BM_MatchUnion)->Unit(benchmark::kMillisecond);

void BM_MatchCommonDates(benchmark::State& state)
{
    ScopedAppContext ctx(ScopedAppContext::KeepFolders);
    const auto dc = matchCluster(0);
    for (auto _ : state) {
        dc->zzz_InColumns_DLLAND_Match(rt::Variant());
        benchmark::DoNotOptimize(dc->NumberRows());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kRows);
}
BENCHMARK(BM_MatchCommonDates)->Unit(benchmark::kMillisecond);

// A data source of one-minute bars over a 09:30-16:00 session (390 bars a day, Monday to Friday).
std::shared_ptr<datacluster> minuteSource()
{
    auto dc = std::make_shared<datacluster>();
    dc->Setup(0, kMinute1, 0);
    for (const char* name : {"Open", "High", "Low", "Close", "Volume"})
        dc->AddOutput(name);
    dc->setNumberRows(kRows);
    auto dates = dc->IndexColumn()->values();
    double day = 45292; // Monday 2024-01-01
    int32_t minute = 0;
    for (int32_t r = 0; r < kRows; ++r) {
        dates[size_t(r)] = day + (9.5 * 60 + minute + 1) / 1440.0;
        if (++minute == 390) {
            minute = 0;
            day += (int64_t(day) % 7 == 6) ? 3 : 1; // Friday to Monday
        }
        const float p = 100.0f + float(r % 977) * 0.01f;
        dc->OutputColumn(rt::Variant::fromLong(1))->values()[size_t(r)] = p;
        dc->OutputColumn(rt::Variant::fromLong(2))->values()[size_t(r)] = p + 0.5f;
        dc->OutputColumn(rt::Variant::fromLong(3))->values()[size_t(r)] = p - 0.5f;
        dc->OutputColumn(rt::Variant::fromLong(4))->values()[size_t(r)] = p + 0.1f;
        dc->OutputColumn(rt::Variant::fromLong(5))->values()[size_t(r)] = float(100 + r % 50);
    }
    return dc;
}

void compressTo(benchmark::State& state, double dest)
{
    ScopedAppContext ctx(ScopedAppContext::KeepFolders);
    const auto dc = minuteSource();
    dc->Make_Column_Compression(dest);
    for (auto _ : state) {
        double f = dest;
        dc->zzz_OutColumns_COMPRESS(f);
        benchmark::DoNotOptimize(dc->NumberRowsFreq(dest));
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kRows);
    state.counters["bars"] = double(dc->NumberRowsFreq(dest));
}

void BM_Compress5Minute(benchmark::State& state) { compressTo(state, QORTEX1::FrequencyNew_Create(14, 5)); }
void BM_CompressDaily(benchmark::State& state) { compressTo(state, 6); }
void BM_CompressWeekly(benchmark::State& state) { compressTo(state, 5); }
BENCHMARK(BM_Compress5Minute)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompressDaily)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompressWeekly)->Unit(benchmark::kMillisecond);

} // namespace
