// Writing and reading a property array that holds a 1,000,000-value Single array, in memory and
// through a file.
#include "core/rt/BinaryIO.h"

#include <QTemporaryFile>

#include <benchmark/benchmark.h>

using namespace corv::rt;

namespace {

constexpr int32_t kValues = 1000000;

VArray makeProps()
{
    VArray values = VArray::vector(VarType::Single, 1, kValues);
    float* p = values.data<float>();
    for (int32_t i = 0; i < kValues; ++i)
        p[i] = 100.0f + float(i % 1000) * 0.25f;
    VArray props = VArray::propertyArray(3);
    props.item(1) = Variant::fromLong(-123456789);
    props.item(2) = Variant::fromInteger(34);
    props.item(3) = Variant::fromArray(std::move(values));
    return props;
}

void BM_WriteMemory(benchmark::State& state)
{
    const VArray props = makeProps();
    QByteArray out;
    for (auto _ : state) {
        out.resize(0);
        BinaryWriter w(out);
        w.writeElements(props);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * out.size());
}
BENCHMARK(BM_WriteMemory)->Unit(benchmark::kMillisecond);

void BM_ReadMemory(benchmark::State& state)
{
    QByteArray bytes;
    BinaryWriter(bytes).writeElements(makeProps());
    for (auto _ : state) {
        BinaryReader r(bytes);
        VArray props = r.readElements();
        benchmark::DoNotOptimize(props.item(3).array().data<float>());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
}
BENCHMARK(BM_ReadMemory)->Unit(benchmark::kMillisecond);

void BM_WriteFile(benchmark::State& state)
{
    const VArray props = makeProps();
    QTemporaryFile file;
    if (!file.open()) {
        state.SkipWithError("no temporary file");
        return;
    }
    qint64 size = 0;
    for (auto _ : state) {
        file.seek(0);
        BinaryWriter w(file);
        w.writeElements(props);
        w.flush();
        file.flush();
        size = w.bytesWritten();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * size);
}
BENCHMARK(BM_WriteFile)->Unit(benchmark::kMillisecond);

void BM_ReadFile(benchmark::State& state)
{
    QTemporaryFile file;
    if (!file.open()) {
        state.SkipWithError("no temporary file");
        return;
    }
    {
        BinaryWriter w(file);
        w.writeElements(makeProps());
        w.flush();
        file.flush();
    }
    for (auto _ : state) {
        file.seek(0);
        BinaryReader r(file);
        VArray props = r.readElements();
        benchmark::DoNotOptimize(props.item(3).array().data<float>());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * file.size());
}
BENCHMARK(BM_ReadFile)->Unit(benchmark::kMillisecond);

} // namespace
