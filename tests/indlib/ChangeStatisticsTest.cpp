// Change statistics: lag computations and window statistics of the changes.

#include "IndlibTestSupport.h"

#include <tqrind32/changestats.h>

#include <functional>

namespace corv::indlib::test {
namespace {

using Fn = std::int16_t (*)();

std::vector<float> runLag(Fn fn, std::vector<float> x, float l)
{
    return Call().column(x).number(l).runFresh(fn, x.size());
}

std::vector<float> runWindow(Fn fn, std::vector<float> x, float n, float l)
{
    return Call().column(x).number(n).number(l).runFresh(fn, x.size());
}

TEST(ChangeStatistics, LagExamples)
{
    EXPECT_TRUE(sameColumn(runLag(net_change, {5, 7, M, 4}, 1), {M, 2, M, -3}));
    EXPECT_TRUE(sameColumn(runLag(net_change, {42, 38, 23, M, M, M, 7, 16}, 2),
                           {M, M, -19, M, M, M, -31, -7}));
    EXPECT_TRUE(sameColumn(runLag(percent_change, {0, 5}, 1), {M, M}));
    EXPECT_TRUE(sameColumn(runLag(percent_change, {4, 5}, 1), {M, 25}));
    EXPECT_TRUE(sameColumn(runLag(rate_of_change, {4, M, 6}, 1), {M, M, 1.5}));
    EXPECT_TRUE(sameColumn(runLag(rate_of_change_percent, {4, 6}, 1), {M, 150}));
    EXPECT_TRUE(sameColumn(runLag(slope, {1, 2, 4}, 2), {M, M, 1.5}));
    EXPECT_TRUE(sameColumn(runLag(concavity, {1, 2, 4, 8, 16}, 1), {M, M, 1, 2, 4}));
}

TEST(ChangeStatistics, BadPeriodsLeaveTheOutputUntouched)
{
    for (Fn fn : {net_change, concavity}) {
        std::vector<float> x{1, 2, 3}, out{9, 9, 9};
        Call c;
        c.column(x).number(0);
        EXPECT_EQ(c.run(out, fn), 1);
        EXPECT_TRUE(sameColumn(out, {9, 9, 9}));
    }
    for (auto [n, l] : {std::pair{0.0f, 1.0f}, {1.0f, 0.0f}, {M, 1.0f}, {2.0f, -3.0f}}) {
        std::vector<float> x{1, 2, 3}, out{9, 9, 9};
        Call c;
        c.column(x).number(n).number(l);
        EXPECT_EQ(c.run(out, increase_sum), 1);
        EXPECT_TRUE(sameColumn(out, {9, 9, 9}));
    }
}

TEST(ChangeStatistics, WindowExamples)
{
    EXPECT_TRUE(sameColumn(runWindow(increase_maximum, {1, 5, 3}, 1, 1), {M, 4, 0}));
    EXPECT_TRUE(sameColumn(runWindow(decrease_maximum, {1, 5, 3}, 1, 1), {M, 0, -2}));
    EXPECT_TRUE(sameColumn(runWindow(increase_average, {5, 4, 3}, 2, 1), {M, M, 0}));
    // Only zero changes: every statistic 0.
    for (Fn fn : {increase_sum, increase_number, increase_average, increase_maximum, decrease_sum,
                  decrease_number, decrease_average, decrease_maximum,
                  number_increase_minus_decrease, sum_increases_and_decreases})
        EXPECT_TRUE(sameColumn(runWindow(fn, {2, 2, 2, 2}, 2, 1), {M, M, 0, 0}));
    // Warm-up: L rows without a change, then N - 1 rows with an incomplete window.
    EXPECT_TRUE(sameColumn(runWindow(increase_sum, {1, 2, 4, 3, 7, 8}, 2, 2),
                           {M, M, M, 4, 4, 8}));
    // A row whose own change is missing still gets the statistic of the earlier changes.
    EXPECT_TRUE(sameColumn(runWindow(sum_increases_and_decreases, {1, 3, 2, M, 6}, 2, 1),
                           {M, M, 3, 3, 5}));
}

// Reference loops straight from the definitions.
std::vector<float> refNetChange(const std::vector<float>& x, int l)
{
    std::vector<float> out(x.size(), M);
    for (std::size_t c = 0; c < x.size(); ++c) {
        if (miss(x[c])) continue;
        int k = 0;
        for (std::ptrdiff_t j = std::ptrdiff_t(c) - 1; j >= 0; --j) {
            if (!miss(x[j]) && ++k == l) {
                out[c] = static_cast<float>(double(x[c]) - x[j]);
                break;
            }
        }
    }
    return out;
}

std::vector<float> refWindow(const std::vector<float>& x, int n, int l,
                             const std::function<double(const std::vector<float>&)>& stat)
{
    const std::vector<float> d = refNetChange(x, l);
    std::vector<float> out(x.size(), M);
    for (std::size_t c = 0; c < x.size(); ++c) {
        std::vector<float> w;
        for (std::ptrdiff_t j = c; j >= 0 && int(w.size()) < n; --j)
            if (!miss(d[j])) w.push_back(d[j]);
        if (int(w.size()) == n) out[c] = static_cast<float>(stat(w));
    }
    return out;
}

TEST(ChangeStatistics, MatchTheDefinitionsOnRandomColumns)
{
    auto incSum = [](const std::vector<float>& w) { double s = 0; for (float v : w) if (v > 0) s += v; return s; };
    auto incMax = [](const std::vector<float>& w) { double m = 0; for (float v : w) m = std::max<double>(m, v); return m; };
    auto decMax = [](const std::vector<float>& w) { double m = 0; for (float v : w) m = std::min<double>(m, v); return m; };
    auto decAvg = [](const std::vector<float>& w) { double s = 0; int k = 0; for (float v : w) if (v < 0) { s += v; ++k; } return k ? s / k : 0.0; };
    auto diffN = [](const std::vector<float>& w) { int k = 0; for (float v : w) k += (v > 0) - (v < 0); return double(k); };
    const int n = 7, l = 3;
    for (std::size_t len : {std::size_t(1), std::size_t(n - 1), std::size_t(n), std::size_t(10000)}) {
        const std::vector<float> x = randomColumn(len, 11 + unsigned(len));
        EXPECT_TRUE(sameColumn(runLag(net_change, x, l), refNetChange(x, l)));
        EXPECT_TRUE(sameColumn(runWindow(increase_sum, x, n, l), refWindow(x, n, l, incSum), 1e-4));
        EXPECT_TRUE(sameColumn(runWindow(increase_maximum, x, n, l), refWindow(x, n, l, incMax)));
        EXPECT_TRUE(sameColumn(runWindow(decrease_maximum, x, n, l), refWindow(x, n, l, decMax)));
        EXPECT_TRUE(sameColumn(runWindow(decrease_average, x, n, l), refWindow(x, n, l, decAvg), 1e-4));
        EXPECT_TRUE(sameColumn(runWindow(number_increase_minus_decrease, x, n, l), refWindow(x, n, l, diffN)));
    }
}

TEST(ChangeStatistics, NetChangeOnLongColumnsAndInPlace)
{
    // Rows without gaps run whole blocks on the plain difference x[r] - x[r - L].
    for (int missEvery : {0, 3000, 5}) {
        SCOPED_TRACE(missEvery);
        const std::vector<float> x = randomColumn(9000, 21, missEvery);
        for (int l : {1, 10}) {
            const std::vector<float> want = refNetChange(x, l);
            EXPECT_TRUE(sameColumn(runLag(net_change, x, l), want));
            auto col = x;
            float lag = float(l);
            registerColumn(1, col);
            registerSlot(2, &lag, &lag);
            registerColumn(0, col);
            ASSERT_EQ(net_change(), 0);
            EXPECT_TRUE(sameColumn(col, want));
        }
    }
}

} // namespace
} // namespace corv::indlib::test
