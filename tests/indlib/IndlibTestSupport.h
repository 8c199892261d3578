#pragma once
// Registration helpers for the indicator library tests: they call the library exactly as the
// main program does (parameters in slots 1, 2, ..., output in slot 0 last).

#include <tqrind32/tqrind32.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <algorithm>
#include <cstring>
#include <deque>
#include <random>
#include <vector>

namespace corv::indlib::test {

inline constexpr float M = 3.4E38f;  // missing marker as the host writes it

inline bool miss(float v) { return v > 3.2E38f; }

inline void registerSlot(std::int32_t slot, void* first, void* last)
{
    float firstValue = 0;
    float count = 0;
    Set_Parameter_Pointers2(&slot, first, last, &firstValue, &count);
}

inline void registerColumn(std::int32_t slot, std::vector<float>& col)
{
    registerSlot(slot, col.data(), col.data() + (col.size() - 1));
}

inline void registerDates(std::int32_t slot, std::vector<double>& col)
{
    registerSlot(slot, col.data(), col.data() + (col.size() - 1));
}

// A call with columns and constants in catalogue order. Constants are kept alive by the object.
class Call
{
public:
    Call& column(std::vector<float>& c)
    {
        registerColumn(++slot_, c);
        return *this;
    }
    Call& number(float v)
    {
        constants_.push_back(v);
        float& f = constants_.back();
        registerSlot(++slot_, &f, &f);
        return *this;
    }
    // Registers the output (slot 0) and runs the computation.
    std::int16_t run(std::vector<float>& out, std::int16_t (*fn)())
    {
        registerColumn(0, out);
        return fn();
    }
    // Runs the computation into a fresh output of `rows` rows pre-filled with -1 and expects
    // `status`; returns the output.
    std::vector<float> runFresh(std::int16_t (*fn)(), std::size_t rows, std::int16_t status = 0)
    {
        std::vector<float> out(rows, -1.0f);
        EXPECT_EQ(run(out, fn), status);
        return out;
    }

private:
    std::int32_t slot_ = 0;
    std::deque<float> constants_;
};

// Equality that treats every missing value alike and otherwise compares bit for bit.
inline bool sameRow(float a, float b)
{
    if (miss(a) || miss(b)) return miss(a) && miss(b);
    return a == b;
}

inline ::testing::AssertionResult sameColumn(const std::vector<float>& got,
                                             const std::vector<float>& want, double relTol = 0)
{
    if (got.size() != want.size()) return ::testing::AssertionFailure() << "length differs";
    for (std::size_t i = 0; i < got.size(); ++i) {
        bool ok;
        if (miss(got[i]) || miss(want[i]) || relTol == 0) {
            ok = sameRow(got[i], want[i]);
        } else {
            ok = std::fabs(double(got[i]) - want[i]) <= relTol * std::max(1.0, std::fabs(double(want[i])));
        }
        if (!ok)
            return ::testing::AssertionFailure()
                   << "row " << i << ": got " << got[i] << " want " << want[i];
    }
    return ::testing::AssertionSuccess();
}

// Random walk with missing rows sprinkled in (about one in `missEvery`).
inline std::vector<float> randomColumn(std::size_t n, unsigned seed, int missEvery = 7)
{
    std::mt19937 rng(seed);
    std::normal_distribution<float> step(0.0f, 1.0f);
    std::uniform_int_distribution<int> pick(0, missEvery > 0 ? missEvery - 1 : 0);
    std::vector<float> v(n);
    float x = 100.0f;
    for (auto& e : v) {
        x += step(rng);
        e = (missEvery > 0 && pick(rng) == 0) ? M : x;
    }
    return v;
}

} // namespace corv::indlib::test
