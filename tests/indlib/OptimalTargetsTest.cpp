// Optimal target outputs: worked examples and a comparison with the rules read literally
// (every window scanned in full).

#include "SlotHarness.h"

#include <tqrind32/targets.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

using namespace slotharness;

namespace {

using Fn = std::int16_t (*)();

std::vector<float> run(Fn fn, std::vector<float> x, float n, std::int16_t status = 0)
{
    return computed(fn, {x, n}, x.size(), status);
}

TEST(OptimalTargets, WorkedExample)
{
    const std::vector<float> out = run(optimal_closechange_output, {10, 12, 9, 13}, 3);
    EXPECT_EQ(out[0], 2.0f);
    EXPECT_EQ(out[1], -3.0f);
    EXPECT_TRUE(missing(out[2]) && missing(out[3]));
}

TEST(OptimalTargets, MissingRowsAtTheEnds)
{
    const std::vector<float> x = {1, 3, 2, 5, 4, 6, 5, 7};
    auto countMissing = [](const std::vector<float>& v) { return std::count_if(v.begin(), v.end(), missing); };
    const std::vector<float> close = run(optimal_closechange_output, x, 3);
    EXPECT_EQ(countMissing(close), 2);
    EXPECT_TRUE(missing(close[7]) && missing(close[6]));
    const std::vector<float> open = run(optimal_openchange_output, x, 3);
    EXPECT_EQ(countMissing(open), 3);
    const std::vector<float> back = run(optimal_change, x, 3);
    EXPECT_EQ(countMissing(back), 3);
    EXPECT_TRUE(missing(back[0]) && missing(back[2]) && !missing(back[3]));
}

TEST(OptimalTargets, PeriodLimits)
{
    const std::vector<float> x = {1, 2, 3};
    for (Fn fn : {optimal_closechange_output, optimal_openbuysell_output, optimal_closepercentchange_output})
        EXPECT_EQ(run(fn, x, 1, 1), outColumn(3));
    EXPECT_EQ(run(optimal_change, x, 1), (std::vector<float>{M, 1, 1}));
    EXPECT_EQ(run(optimal_change, x, M, 1), outColumn(3));
}

TEST(OptimalTargets, FlatWindowAndZeroBase)
{
    const std::vector<float> flat(5, 4.0f);
    EXPECT_EQ(run(optimal_closechange_output, flat, 2)[0], 0.0f);
    EXPECT_EQ(run(optimal_closebuysell_output, flat, 2)[0], 0.0f);
    EXPECT_TRUE(missing(run(optimal_closepercentchange_output, {0, 1, 2}, 2)[0]));
    EXPECT_EQ(run(optimal_closepercentchange_output, {0, 1, 2}, 2)[1], 100.0f);
}

TEST(OptimalTargets, HoldAfterBuyWhenSeriesFirstRises)
{
    // Row 0: buy (rise wins). Row 1: base 10, window 10, 11, 2: the fall wins but the series first
    // rises above the base, so buy-sell-hold holds and buy-sell keeps the buy.
    const std::vector<float> x = {5, 10, 11, 2, 2};
    EXPECT_EQ(run(optimal_closebuysellhold_output, x, 3)[1], 0.0f);
    EXPECT_EQ(run(optimal_closebuysell_output, x, 3)[1], 1.0f);
    EXPECT_EQ(run(optimal_closechange_output, x, 3)[1], 1.0f);
}

// ---- Reference ------------------------------------------------------------------------------

std::vector<float> reference(int where, int kind, const std::vector<float>& x, int n)
{
    std::vector<long> v;
    for (long i = 0; i < long(x.size()); ++i)
        if (!missing(x[i])) v.push_back(i);
    std::vector<float> out(x.size(), M);
    float prev = 0;
    long k = 0;
    const long len = where == 2 ? n + 1 : n;
    for (long t = 0; t < long(x.size()); ++t) {
        if (missing(x[t])) continue;
        const long b = where == 0 ? k : where == 1 ? k + 1 : k - n;
        ++k;
        if (b < 0 || b + len > long(v.size())) continue;
        const double bv = x[v[b]];
        double up = 0, down = 0;
        long ru = b, rd = b;
        for (long j = b; j < b + len; ++j) {
            const double d = x[v[j]];
            if (d - bv > up) up = d - bv, ru = j;
            if (bv - d > down) down = bv - d, rd = j;
        }
        auto fallBefore = [&] { double m = 0; for (long j = b + 1; j <= ru; ++j) m = std::max(m, bv - x[v[j]]); return m; };
        auto riseBefore = [&] { double m = 0; for (long j = b + 1; j <= rd; ++j) m = std::max(m, x[v[j]] - bv); return m; };
        if (kind == 1 && bv == 0) continue;
        double r;
        if (up >= down) {
            r = kind == 0 ? up : kind == 1 ? up * 100 / bv : (up > down ? 1 : prev);
            if (kind == 2) { if (prev <= 0 && fallBefore() > 0) r = 0; }
            else if (prev < 0) { const double d = fallBefore(); if (d > 0) r = kind == 0 ? -d : kind == 1 ? d * -100 / bv : -1; }
        } else {
            r = kind == 0 ? -down : kind == 1 ? down * -100 / bv : -1;
            if (kind == 2) { if (prev >= 0 && riseBefore() > 0) r = 0; }
            else if (prev > 0) { const double u = riseBefore(); if (u > 0) r = kind == 0 ? u : kind == 1 ? u * 100 / bv : 1; }
        }
        out[t] = float(r);
        prev = out[t];
    }
    return out;
}

TEST(OptimalTargets, MatchesFullScan)
{
    const Fn fns[3][4] = {
        {optimal_closechange_output, optimal_closepercentchange_output, optimal_closebuysellhold_output, optimal_closebuysell_output},
        {optimal_openchange_output, optimal_openpercentchange_output, optimal_openbuysellhold_output, optimal_openbuysell_output},
        {optimal_change, optimal_percentchange, optimal_buysellhold, optimal_buysell}};
    std::mt19937 rng(4);
    for (std::size_t len : {1u, 4u, 5u, 3000u}) {
        std::vector<float> x = randomWalk(len, unsigned(len), 0.1);
        for (auto& e : x)  // plateaus and repeated values exercise the earliest-extreme rule
            if (!missing(e)) e = std::round(e);
        for (int where = 0; where < 3; ++where)
            for (int kind = 0; kind < 4; ++kind)
                for (int n : {2, 5}) {
                    const std::vector<float> out = run(fns[where][kind], x, float(n));
                    EXPECT_EQ(out, reference(where, kind, x, n)) << where << " " << kind << " " << n << " len " << len;
                }
    }
}

} // namespace
