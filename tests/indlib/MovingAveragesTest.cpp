// Moving averages, windowed and running sums and products, lag and lead.

#include "IndlibTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace corv::indlib::test;

namespace {

using Fn = std::int16_t (*)();

std::vector<float> run1(Fn fn, std::vector<float> in, float p, std::int16_t* status = nullptr)
{
    std::vector<float> out(in.size(), -1.0f);
    const std::int16_t s = Call().column(in).number(p).run(out, fn);
    if (status) *status = s;
    return out;
}

// The n most recent values at or before row i that satisfy `counts`, most recent first.
std::vector<float> recent(const std::vector<float>& in, std::size_t i, int n,
                          const std::function<bool(float)>& counts = [](float v) { return !miss(v); })
{
    std::vector<float> w;
    for (std::ptrdiff_t j = std::ptrdiff_t(i); j >= 0 && int(w.size()) < n; --j)
        if (counts(in[j])) w.push_back(in[j]);
    return w;
}

std::vector<float> refSimple(const std::vector<float>& in, int n, bool average)
{
    std::vector<float> out(in.size());
    for (std::size_t i = 0; i < in.size(); ++i) {
        auto w = recent(in, i, n);
        if (int(w.size()) < n) {
            out[i] = M;
            continue;
        }
        double s = 0;
        for (float v : w) s += v;
        out[i] = average ? float(s / float(n)) : float(s);
    }
    return out;
}

std::vector<float> refLinwgt(const std::vector<float>& in, int n)
{
    std::vector<float> out(in.size());
    const double d = float(double(n) * (n + 1) * 0.5);
    for (std::size_t i = 0; i < in.size(); ++i) {
        auto w = recent(in, i, n);
        if (int(w.size()) < n) {
            out[i] = M;
            continue;
        }
        double s = 0;
        for (int k = 0; k < n; ++k) s += double(n - k) * w[k];
        out[i] = float(s / d);
    }
    return out;
}

std::vector<float> refVolwgt(const std::vector<float>& p, const std::vector<float>& v, int n)
{
    std::vector<float> out(p.size());
    for (std::size_t i = 0; i < p.size(); ++i) {
        double sv = 0, spv = 0;
        int c = 0;
        for (std::ptrdiff_t j = i; j >= 0 && c < n; --j) {
            if (miss(p[j]) || miss(v[j])) continue;
            const double w = float(double(v[j]) * 0.0001);
            sv += w;
            spv += w * p[j];
            ++c;
        }
        out[i] = (c == n && sv != 0) ? float(spv / sv) : M;
    }
    return out;
}

std::vector<float> refExp(const std::vector<float>& in, float af)
{
    std::vector<float> out(in.size());
    const double a = af;
    bool started = false;
    double e = 0;
    for (std::size_t i = 0; i < in.size(); ++i) {
        if (miss(in[i])) {
            out[i] = M;
            continue;
        }
        e = started ? (1.0 - a) * e + a * in[i] : in[i];
        started = true;
        out[i] = float(e);
    }
    return out;
}

std::vector<float> refProduct(const std::vector<float>& in, int n)
{
    // Window of the n most recent present non-zero values; the row must itself count.
    std::vector<float> out(in.size());
    auto counts = [](float v) { return !miss(v) && v != 0.0f; };
    for (std::size_t i = 0; i < in.size(); ++i) {
        auto w = recent(in, i, n, counts);
        if (int(w.size()) < n || !counts(in[i])) {
            out[i] = M;
            continue;
        }
        double p = 1;
        for (auto it = w.rbegin(); it != w.rend(); ++it) p *= *it;
        out[i] = float(p);
    }
    return out;
}

} // namespace

TEST(IndlibMovingAverages, WorkedExamples)
{
    struct Case
    {
        const char* name;
        Fn fn;
        std::vector<float> in;
        float p;
        std::vector<float> want;
    };
    const Case cases[] = {
        {"sma across a missing row", simple_movavg, {1, 2, M, 3, 4}, 3, {M, M, M, 2, 3}},
        {"sma all missing", simple_movavg, {M, M, M}, 2, {M, M, M}},
        {"sma one row", simple_movavg, {5}, 1, {5}},
        {"movingsum", movingsum, {1, 2, M, 3, 4}, 2, {M, 3, 3, 5, 7}},
        {"moving_sum", moving_sum, {1, 2, 3}, 2, {M, 3, 5}},
        {"ema a=1 copies", exponential_movavg, {M, 1, 2, M, 4}, 1, {M, 1, 2, M, 4}},
        {"ema", exponential_movavg, {2, 4, M, 8}, 0.5, {2, 3, M, 5.5}},
        {"lag 0 copies", lag, {1, M, 3}, 0, {1, M, 3}},
        {"lag 1", lag, {1, M, 3}, 1, {M, 1, M}},
        {"lag beyond rows", lag, {1, 2, 3}, 5, {M, M, M}},
        {"lead 1", lead, {1, M, 3}, 1, {M, 3, M}},
        {"product skips 0", movingproduct, {2, 0, 3, 4}, 2, {M, M, 6, 12}},
        {"cumulativesum", cumulativesum, {1, M, 2}, 10, {11, M, 13}},
        {"cumulativeproduct", cumulativeproduct, {2, 0, M, 3}, 1, {2, M, M, 6}},
        {"linwgt", linwgt_movavg, {1, M, 2, 4}, 2, {M, M, 5.0f / 3, 10.0f / 3}},
        {"simple old", simple_old_movavg, {2, M, 4, 6, 8}, 2, {M, M, 3, 4.5, 6.25}},
        {"efficiency", efficiency, {1, 2, 1, 2}, 2, {M, M, 0, 0}},
    };
    for (const auto& c : cases) {
        std::int16_t status = -1;
        auto out = run1(c.fn, c.in, c.p, &status);
        EXPECT_EQ(status, 0) << c.name;
        EXPECT_TRUE(sameColumn(out, c.want)) << c.name;
    }
}

TEST(IndlibMovingAverages, CumulativeRunningTotal)
{
    std::vector<float> in{1, M, 2}, out(3);
    EXPECT_EQ(Call().column(in).run(out, cumulative), 0);
    EXPECT_TRUE(sameColumn(out, {1, M, 3}));
}

TEST(IndlibMovingAverages, AdaptiveAverageWorkedExample)
{
    auto out = run1(adaptive_movavg, {1, 2, 3, 4}, 2);
    EXPECT_TRUE(miss(out[0]) && miss(out[1]));
    const double a3 = 2.0 + (2.0 / 3) * (2.0 / 3) * 1.0;
    EXPECT_EQ(out[2], float(a3));
    // Row 4: C = 2 - |2 - 1| = 1, C' = 2, ER = |4 - 2| / 2 = 1.
    EXPECT_EQ(out[3], float(a3 + (2.0 / 3) * (2.0 / 3) * (4.0 - a3)));
}

TEST(IndlibMovingAverages, InvalidParametersGiveStatus1AndWriteNothing)
{
    struct Case { Fn fn; float p; };
    const Case cases[] = {{simple_movavg, 0},    {movingsum, -1},         {movingproduct, 0.5},
                          {linwgt_movavg, M},    {adaptive_movavg, 0},    {efficiency, 0},
                          {simple_old_movavg, 0}, {lag, -1},              {lag, M},               {lead, 0},
                          {lead, M},
                          {exponential_movavg, 0}, {exponential_movavg, 1.5f}, {exponential_movavg, M},
                          {cumulativesum, M},    {cumulativeproduct, M},  {simple_movavg, 40000}};
    for (const auto& c : cases) {
        std::int16_t status = 0;
        auto out = run1(c.fn, {1, 2, 3}, c.p, &status);
        EXPECT_EQ(status, 1) << c.p;
        EXPECT_EQ(out, std::vector<float>(3, -1.0f));
    }
    std::vector<float> in{1, 2}, vol{1, 1}, out(2, -1.0f);
    EXPECT_EQ(Call().column(in).column(vol).number(0).run(out, volwgt_movavg), 1);
}

TEST(IndlibMovingAverages, VolumeWeighted)
{
    std::vector<float> p{10, 20, M, 30}, v{1000, 3000, 5000, 1000}, out(4);
    ASSERT_EQ(Call().column(p).column(v).number(2).run(out, volwgt_movavg), 0);
    EXPECT_TRUE(miss(out[0]));
    EXPECT_FLOAT_EQ(out[1], 17.5f);
    EXPECT_FLOAT_EQ(out[2], 17.5f);  // the missing price row keeps the window of the rows before
    EXPECT_FLOAT_EQ(out[3], 22.5f);
    std::vector<float> zero(4, 0.0f);
    ASSERT_EQ(Call().column(p).column(zero).number(1).run(out, volwgt_movavg), 0);
    EXPECT_TRUE(sameColumn(out, {M, M, M, M}));
}

TEST(IndlibMovingAverages, MatchPlainLoopsOnRandomColumns)
{
    for (int n : {1, 3, 20}) {
        for (std::size_t len : {std::size_t(1), std::size_t(std::max(1, n - 1)), std::size_t(n), std::size_t(10000)}) {
            const auto in = randomColumn(len, unsigned(len * 31 + n));
            const auto vol = randomColumn(len, unsigned(len * 7 + n), 11);
            SCOPED_TRACE(testing::Message() << "n=" << n << " len=" << len);
            EXPECT_TRUE(sameColumn(run1(simple_movavg, in, float(n)), refSimple(in, n, true)));
            EXPECT_TRUE(sameColumn(run1(movingsum, in, float(n)), refSimple(in, n, false)));
            EXPECT_TRUE(sameColumn(run1(linwgt_movavg, in, float(n)), refLinwgt(in, n)));
            EXPECT_TRUE(sameColumn(run1(exponential_movavg, in, 2.0f / (n + 1)), refExp(in, 2.0f / (n + 1))));
            auto small = in;
            for (auto& x : small)
                if (!miss(x)) x = 1.0f + (x - std::floor(x)) * 0.1f;  // keeps products in range
            EXPECT_TRUE(sameColumn(run1(movingproduct, small, float(n)), refProduct(small, n), 1e-6));
            std::vector<float> out(len), vv = vol;
            for (auto& x : vv)
                if (!miss(x)) x = std::fabs(x) * 100;
            ASSERT_EQ(Call().column(const_cast<std::vector<float>&>(in)).column(vv).number(float(n)).run(out, volwgt_movavg), 0);
            EXPECT_TRUE(sameColumn(out, refVolwgt(in, vv, n), 1e-6));
            // lag and lead are positional copies.
            auto lagged = run1(lag, in, float(n));
            auto led = run1(lead, in, float(n));
            for (std::size_t i = 0; i < len; ++i) {
                EXPECT_TRUE(sameRow(lagged[i], i >= std::size_t(n) ? in[i - n] : M));
                EXPECT_TRUE(sameRow(led[i], i + n < len ? in[i + n] : M));
            }
        }
    }
}

TEST(IndlibMovingAverages, InPlaceMatchesSeparateOutput)
{
    const auto in = randomColumn(3000, 5);
    for (Fn fn : {simple_movavg, movingsum, linwgt_movavg, exponential_movavg, lag, lead, simple_old_movavg}) {
        const float p = fn == exponential_movavg ? 0.2f : 7.0f;
        const auto separate = run1(fn, in, p);
        auto col = in;
        float period = p;
        registerColumn(1, col);
        registerSlot(2, &period, &period);
        registerColumn(0, col);
        ASSERT_EQ(fn(), 0);
        EXPECT_TRUE(sameColumn(col, separate));
    }
}

TEST(IndlibMovingAverages, ConstantWhereAColumnIsExpected)
{
    // A one-element series slot: backward windows align at the last rows and cover one row;
    // forward running loops cover one row. No row beyond the registered ones is read.
    std::vector<float> out(5, -1.0f);
    float series = 4, period = 1;
    registerSlot(1, &series, &series);
    registerSlot(2, &period, &period);
    registerColumn(0, out);
    ASSERT_EQ(simple_movavg(), 0);
    EXPECT_EQ(out, (std::vector<float>{-1, -1, -1, -1, 4}));
    ASSERT_EQ(cumulative(), 0);
    EXPECT_EQ(out, (std::vector<float>{4, -1, -1, -1, 4}));
}

TEST(IndlibMovingAverages, NegativeMarkerIsAnOrdinaryValue)
{
    auto out = run1(movingsum, {-3.4E38f, 1.0f}, 1);
    EXPECT_EQ(out[0], -3.4E38f);
    EXPECT_EQ(out[1], 1.0f);
}

TEST(IndlibMovingAverages, AdaptiveStaysWithinTheDataAcrossMissingRows)
{
    // Changes next to a missing row count as 0, so the ratio stays in [0, 1] and the average
    // between the smallest and the largest value.
    const auto in = randomColumn(5000, 123, 4);
    float lo = 3.4E38f, hi = -3.4E38f;
    for (float v : in)
        if (!miss(v)) lo = std::min(lo, v), hi = std::max(hi, v);
    for (int n : {2, 10}) {
        auto avg = run1(adaptive_movavg, in, float(n));
        auto er = run1(efficiency, in, float(n));
        for (std::size_t i = 0; i < in.size(); ++i) {
            if (miss(in[i])) {
                EXPECT_TRUE(miss(avg[i]) && miss(er[i]));
                continue;
            }
            if (miss(avg[i])) continue;
            EXPECT_GE(avg[i], lo);
            EXPECT_LE(avg[i], hi);
            EXPECT_GE(er[i], 0.0f);
            EXPECT_LE(er[i], 1.0f + 1e-6f);
        }
    }
}

TEST(IndlibMovingAverages, ExponentialEqualsTheRecurrenceOnLongColumns)
{
    // The kernel steps four rows at a time; every row must still equal the plain recurrence.
    const auto in = randomColumn(1000000, 2024, 50);
    for (float a : {0.5f, 2.0f / 21, 0.01f, 0.9f, 1.0f / 3}) {
        SCOPED_TRACE(a);
        EXPECT_TRUE(sameColumn(run1(exponential_movavg, in, a), refExp(in, a)));
    }
}

TEST(IndlibMovingAverages, WindowSumsEqualFreshSumsOnLongColumns)
{
    // Columns without missing values run whole blocks on running sums; sparse gaps mix those
    // blocks with row-by-row windows; dense gaps run row by row only. The weighted average keeps
    // its weighted sum running instead of summing each window afresh (relative 1e-6).
    const struct
    {
        const char* name;
        int missEvery;
    } columns[] = {{"dense gaps", 9}, {"no gaps", 0}, {"sparse gaps", 3000}};
    for (const auto& c : columns) {
        const auto in = randomColumn(200000, 77, c.missEvery);
        for (int n : {2, 20, 201}) {
            SCOPED_TRACE(testing::Message() << c.name << " n=" << n);
            EXPECT_TRUE(sameColumn(run1(simple_movavg, in, float(n)), refSimple(in, n, true)));
            EXPECT_TRUE(sameColumn(run1(movingsum, in, float(n)), refSimple(in, n, false)));
            EXPECT_TRUE(sameColumn(run1(linwgt_movavg, in, float(n)), refLinwgt(in, n), 1e-6));
        }
    }
}

TEST(IndlibMovingAverages, InPlaceOnAColumnWithoutGaps)
{
    const auto in = randomColumn(9000, 6, 0);
    for (Fn fn : {simple_movavg, movingsum, linwgt_movavg}) {
        const auto separate = run1(fn, in, 20);
        auto col = in;
        float period = 20;
        registerColumn(1, col);
        registerSlot(2, &period, &period);
        registerColumn(0, col);
        ASSERT_EQ(fn(), 0);
        EXPECT_TRUE(sameColumn(col, separate));
    }
}

TEST(IndlibMovingAverages, ExponentialDifferenceInOnePassEqualsItsTwoSteps)
{
    // One pass over both averages must give what the two steps give: the first average, then
    // the second one subtracted from it (in place, the second average reads the first one).
    for (int missEvery : {0, 7, 3000}) {
        SCOPED_TRACE(missEvery);
        const auto in = randomColumn(10000, 40, missEvery);
        const auto a = refExp(in, 2.0f / 13), b = refExp(in, 2.0f / 27);
        std::vector<float> want(in.size());
        for (std::size_t i = 0; i < in.size(); ++i)
            want[i] = miss(a[i]) ? M : float(double(a[i]) - b[i]);
        std::vector<float> out(in.size());
        ASSERT_EQ(Call().column(const_cast<std::vector<float>&>(in)).number(2.0f / 13).number(2.0f / 27)
                      .run(out, exponential_movavg_difference), 0);
        EXPECT_TRUE(sameColumn(out, want));

        const auto ofFirst = refExp(a, 2.0f / 27);
        for (std::size_t i = 0; i < in.size(); ++i)
            want[i] = miss(a[i]) ? M : float(double(a[i]) - ofFirst[i]);
        auto col = in;
        float fa = 2.0f / 13, fb = 2.0f / 27;
        registerColumn(1, col);
        registerSlot(2, &fa, &fa);
        registerSlot(3, &fb, &fb);
        registerColumn(0, col);
        ASSERT_EQ(exponential_movavg_difference(), 0);
        EXPECT_TRUE(sameColumn(col, want));
    }
}

TEST(IndlibMovingAverages, HugePeriodsAndOneRowColumns)
{
    const Fn windows[] = {simple_movavg, movingsum, movingproduct, linwgt_movavg, adaptive_movavg,
                          efficiency, simple_old_movavg, lag, lead};
    for (Fn fn : windows) {
        auto out = run1(fn, {1, 2, 3, 4, 5}, 32767);
        EXPECT_TRUE(sameColumn(out, {M, M, M, M, M}));
        out = run1(fn, {7}, 1);
        EXPECT_EQ(out.size(), 1u);
    }
    EXPECT_TRUE(sameColumn(run1(simple_movavg, {7}, 1), {7}));
    EXPECT_TRUE(sameColumn(run1(lag, {7}, 1), {M}));
    EXPECT_TRUE(sameColumn(run1(exponential_movavg, {7}, 0.5f), {7}));
}
