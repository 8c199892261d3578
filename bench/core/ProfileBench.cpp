// Profile files of settings size and far beyond: a 10,000-key file read key by key and written.

#include "core/AppContext.h"
#include "core/platform/Folders.h"
#include "core/platform/Profile.h"

#include <QFile>
#include <QStringList>

#include <benchmark/benchmark.h>

using corv::ScopedAppContext;
using corv::platform::Profile;

namespace {

constexpr int kSections = 10;
constexpr int kKeysPerSection = 1000; // 10,000 keys in all

struct Names {
    QStringList sections;
    std::vector<QStringList> keys;
    Names()
    {
        for (int s = 0; s < kSections; ++s) {
            sections.append(QStringLiteral("Section %1").arg(s));
            QStringList k;
            for (int i = 0; i < kKeysPerSection; ++i)
                k.append(QStringLiteral("Key%1_%2").arg(s).arg(i));
            keys.push_back(k);
        }
    }
};

const Names& names()
{
    static const Names n;
    return n;
}

QString valueOf(int s, int i, int round)
{
    return QStringLiteral("value %1 of key %2 round %3").arg(s).arg(i).arg(round);
}

// Writes the 10,000 keys in one batch (one file write at the end).
void writeAll(const QString& file, int round)
{
    const Names& n = names();
    Profile::Batch batch;
    for (int s = 0; s < kSections; ++s) {
        for (int i = 0; i < kKeysPerSection; ++i)
            Profile::WritePrivateProfileString(n.sections[s], n.keys[s][i], valueOf(s, i, round), file);
    }
}

qint64 readAll(const QString& file)
{
    const Names& n = names();
    qint64 chars = 0;
    for (int s = 0; s < kSections; ++s) {
        for (int i = 0; i < kKeysPerSection; ++i)
            chars += Profile::GetPrivateProfileString(n.sections[s], n.keys[s][i], "", file).size();
    }
    return chars;
}

// All 10,000 keys read one by one from a file already parsed.
void BM_ProfileRead10kKeys(benchmark::State& state)
{
    ScopedAppContext ctx;
    writeAll("bench.ini", 0);
    readAll("bench.ini");
    for (auto _ : state)
        benchmark::DoNotOptimize(readAll("bench.ini"));
    state.counters["keys"] = kSections * kKeysPerSection;
}
BENCHMARK(BM_ProfileRead10kKeys)->Unit(benchmark::kMillisecond);

// The same with the file parsed afresh first (a program start).
void BM_ProfileRead10kKeysCold(benchmark::State& state)
{
    ScopedAppContext ctx;
    writeAll("bench.ini", 0);
    for (auto _ : state) {
        Profile::clearCache();
        benchmark::DoNotOptimize(readAll("bench.ini"));
    }
}
BENCHMARK(BM_ProfileRead10kKeysCold)->Unit(benchmark::kMillisecond);

// All 10,000 keys written one by one with new values into the existing file, in one batch.
void BM_ProfileWrite10kKeys(benchmark::State& state)
{
    ScopedAppContext ctx;
    writeAll("bench.ini", 0);
    int round = 1;
    for (auto _ : state)
        writeAll("bench.ini", round++);
    state.SetBytesProcessed(state.iterations() * QFile(corv::platform::Folders::windir() + "/bench.ini").size());
}
BENCHMARK(BM_ProfileWrite10kKeys)->Unit(benchmark::kMillisecond);

// A new 10,000-key file built key by key (every key and section appended), in one batch.
void BM_ProfileCreate10kKeys(benchmark::State& state)
{
    ScopedAppContext ctx;
    const QString path = corv::platform::Folders::windir() + "/new.ini";
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(path);
        Profile::clearCache();
        state.ResumeTiming();
        writeAll("new.ini", 0);
    }
}
BENCHMARK(BM_ProfileCreate10kKeys)->Unit(benchmark::kMillisecond);

// One key written without a batch: the whole 10,000-key file is replaced.
void BM_ProfileWriteOneKeyOf10k(benchmark::State& state)
{
    ScopedAppContext ctx;
    writeAll("bench.ini", 0);
    int round = 0;
    for (auto _ : state)
        Profile::WritePrivateProfileString("Section 5", "Key5_500", QString::number(round++), "bench.ini");
}
BENCHMARK(BM_ProfileWriteOneKeyOf10k)->Unit(benchmark::kMillisecond);

} // namespace
