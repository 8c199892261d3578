#pragma once
// Shared pieces of the indicator library's benchmarks: random-walk price series, the host's
// registration of operands and output, and the timing loop that reports per_bar, the seconds per
// bar with an SI prefix ("1.2n" = 1.2 ns per bar).

#include <tqrind32/tqrind32.h>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <deque>
#include <random>
#include <vector>

namespace indlib_bench {

constexpr std::size_t kBars = 10'000'000;

// n prices starting at 100 with normally distributed steps (sd 0.5); by default never below 1.
inline std::vector<float> randomWalk(std::size_t n, unsigned seed, bool floorAtOne = true)
{
    std::mt19937 rng(seed);
    std::normal_distribution<float> step(0.0f, 0.5f);
    std::vector<float> p(n);
    float x = 100.0f;
    for (auto& e : p) {
        x += step(rng);
        if (floorAtOne && x < 1.0f) x = 1.0f;
        e = x;
    }
    return p;
}

inline void registerSlot(std::int32_t slot, const void* first, const void* last)
{
    float firstValue, count;
    Set_Parameter_Pointers2(&slot, const_cast<void*>(first), const_cast<void*>(last), &firstValue,
                            &count);
}

// The operands of one computation, registered in slots 1, 2, ... as they are added, and its
// output column of `rows` rows. The output is filled here, before any timing: the first write to
// fresh pages costs page faults (on this machine a first call into an untouched column takes
// about two and a half times as long as the next), which would otherwise be timed with the kernel.
struct Operands
{
    explicit Operands(std::size_t rows = kBars) : out(rows) {}
    std::vector<float> out;
    std::deque<float> constants;
    std::int32_t next = 1;

    // The first rows() elements of a column.
    Operands& column(const std::vector<float>& c)
    {
        registerSlot(next++, c.data(), c.data() + rows() - 1);
        return *this;
    }
    Operands& dates(const std::vector<double>& c)
    {
        registerSlot(next++, c.data(), c.data() + rows() - 1);
        return *this;
    }
    Operands& number(float v)
    {
        constants.push_back(v);
        registerSlot(next++, &constants.back(), &constants.back());
        return *this;
    }
    void registerOutput() { registerSlot(0, out.data(), out.data() + out.size() - 1); }
    std::size_t rows() const { return out.size(); }
};

enum class OutputRegistration { Once, EveryCall };

// Times fn over the operands that setup registers. With EveryCall the output is registered again
// before each call, as the host does (composites rewrite the slot map).
template <class Setup>
void runKernel(benchmark::State& state, std::size_t rows, std::int16_t (*fn)(), Setup&& setup,
               OutputRegistration registration = OutputRegistration::Once)
{
    Operands p(rows);
    setup(p);
    p.registerOutput();
    for (auto _ : state) {
        if (registration == OutputRegistration::EveryCall) p.registerOutput();
        benchmark::DoNotOptimize(fn());
        benchmark::ClobberMemory();
    }
    state.counters["per_bar"] = benchmark::Counter(
        double(rows), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

} // namespace indlib_bench
