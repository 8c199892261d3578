// Trading-position indicators: worked examples and a comparison with a plain re-reading of the
// rules that searches back from every row.

#include "SlotHarness.h"

#include <tqrind32/trading.h>

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>

using namespace slotharness;

namespace {

using Fn = std::int16_t (*)();

using Fills = FillColumns;

std::vector<float> run(Fn fn, Fills& f, float n, std::int16_t expectStatus = 0)
{
    return computed(fn, {f.le, f.lx, f.se, f.sx, n}, f.le.size(), expectStatus);
}

std::vector<float> expectRows(std::size_t n, std::initializer_list<std::pair<std::size_t, float>> from)
{
    // Builds a column from (first row, value) steps.
    std::vector<float> v(n, 0.0f);
    for (auto [row, value] : from)
        for (std::size_t i = row; i < n; ++i) v[i] = value;
    return v;
}

// Long entry at 50 on row 10, long exit at 55 on row 14; a round trip at 60/61 on row 20.
Fills oneTradeThenRoundTrip()
{
    Fills f(25);
    f.le[10] = 50.0f;
    f.lx[14] = 55.0f;
    f.le[20] = 60.0f;
    f.lx[20] = 61.0f;
    return f;
}

TEST(TradingPosition, OneTradeExamples)
{
    Fills f = oneTradeThenRoundTrip();
    EXPECT_EQ(run(position, f, 0), expectRows(25, {{10, 1.0f}, {14, 0.0f}}));
    EXPECT_EQ(run(position, f, 1), expectRows(25, {{14, 1.0f}}));
    EXPECT_EQ(run(entry_price, f, 0), expectRows(25, {{10, 50.0f}, {14, 0.0f}, {20, 60.0f}, {21, 0.0f}}));
    EXPECT_EQ(run(entry_price, f, 1), expectRows(25, {{14, 50.0f}, {20, 60.0f}}));

    std::vector<float> active0 = expectRows(25, {{20, 1.0f}, {21, 0.0f}});
    for (int r = 10; r < 14; ++r) active0[r] = float(r - 9);
    EXPECT_EQ(run(bars_active, f, 0), active0);
    EXPECT_EQ(run(bars_active, f, 1), expectRows(25, {{14, 5.0f}, {20, 1.0f}}));

    std::vector<float> filled0 = expectRows(25, {});
    for (int r = 10; r < 14; ++r) filled0[r] = float(r - 10);
    EXPECT_EQ(run(bars_filled, f, 0), filled0);
    // N = 1: the trade before the open one; on the round-trip row that is the first trade (4).
    EXPECT_EQ(run(bars_filled, f, 1), expectRows(25, {{14, 4.0f}, {21, 0.0f}}));
}

TEST(TradingPosition, ValueWhenEntryFilledOnRoundTripRow)
{
    Fills f = oneTradeThenRoundTrip();
    std::vector<float> values(25);
    for (int i = 0; i < 25; ++i) values[i] = 1000.0f + i;
    for (int n : {1, 2, 3}) {
        std::vector<float> out = outColumn(25);
        ASSERT_EQ(call(value_when_entry_filled, out, {f.le, f.lx, f.se, f.sx, values, n}), 0);
        EXPECT_EQ(out[20], 1020.0f) << n;
    }
    std::vector<float> out = outColumn(25);
    ASSERT_EQ(call(value_when_entry_filled, out, {f.le, f.lx, f.se, f.sx, values, 1}), 0);
    EXPECT_EQ(out[9], 0.0f);
    EXPECT_EQ(out[10], 1010.0f);
    EXPECT_EQ(out[19], 1010.0f);
}

TEST(TradingPosition, ReversalCountsClosedTrade)
{
    Fills f(6);
    f.le[1] = 10.0f;
    f.lx[3] = 11.0f;
    f.se[3] = 11.0f;
    EXPECT_EQ(run(position, f, 0), (std::vector<float>{0, 1, 1, -1, -1, -1}));
    EXPECT_EQ(run(position, f, 1), (std::vector<float>{0, 0, 0, 1, 1, 1}));
    // Entry price of the open short trade, and of the long trade before it.
    EXPECT_EQ(run(entry_price, f, 0), (std::vector<float>{0, 10, 10, 11, 11, 11}));
    EXPECT_EQ(run(entry_price, f, 1), (std::vector<float>{0, 0, 0, 10, 10, 10}));
}

TEST(TradingPosition, BarsSinceAndActivations)
{
    Fills f(8);
    f.le[2] = 1.0f;   // activation
    f.se[5] = 2.0f;   // not an activation
    f.se[6] = 0.5f;   // not an activation
    EXPECT_EQ(run(bars_since_entry_activated, f, 1), (std::vector<float>{0, 0, 0, 1, 2, 3, 4, 5}));
    // As fills, 2 and 0.5 are entries too.
    EXPECT_EQ(run(bars_since_entry_filled, f, 1), (std::vector<float>{0, 0, 0, 1, 2, 0, 0, 1}));
    EXPECT_EQ(run(bars_since_entry_filled, f, 2), (std::vector<float>{0, 0, 0, 0, 0, 3, 1, 2}));
}

TEST(TradingPosition, ExitPrice)
{
    std::vector<float> lx(8, M), sx(8, M);
    lx[2] = 5.0f;
    sx[4] = 6.0f;
    lx[6] = 7.0f;
    sx[6] = 8.0f;  // the long exit is the more recent one within a row
    std::vector<float> out = outColumn(8);
    ASSERT_EQ(call(exit_price, out, {lx, sx, 2}), 0);
    EXPECT_EQ(out, (std::vector<float>{0, 0, 0, 0, 5, 5, 8, 8}));
    ASSERT_EQ(call(exit_price, out, {lx, sx, 1}), 0);
    EXPECT_EQ(out, (std::vector<float>{0, 0, 5, 5, 6, 6, 7, 7}));
}

TEST(TradingPosition, ParameterChecks)
{
    Fills f(5);
    std::vector<float> values(5, 3.0f);
    // value_when_exit_filled accepts N = 0 and gives 0 everywhere; the activated form rejects it.
    std::vector<float> out = outColumn(5);
    f.lx[1] = 4.0f;
    EXPECT_EQ(call(value_when_exit_filled, out, {f.le, f.lx, f.se, f.sx, values, 0}), 0);
    EXPECT_EQ(out, std::vector<float>(5, 0.0f));
    out = outColumn(5);
    EXPECT_EQ(call(value_when_exit_activated, out, {f.le, f.lx, f.se, f.sx, values, 0}), 1);
    EXPECT_EQ(out, outColumn(5));
    // A missing N reads as 0.
    f.le[1] = 9.0f;
    f.lx[1] = M;
    EXPECT_EQ(run(position, f, M), (std::vector<float>{0, 1, 1, 1, 1}));
    std::vector<float> untouched = run(bars_since_entry_filled, f, M, 1);
    EXPECT_EQ(untouched, outColumn(5));
    EXPECT_EQ(run(exit_price, f, 0, 1), outColumn(5));
    EXPECT_EQ(run(position, f, -1, 1), outColumn(5));
}

TEST(TradingPosition, BarsSinceFilledEqual)
{
    Fills f(10);
    f.le[2] = 1.0f;
    f.lx[7] = 2.0f;
    EXPECT_EQ(run(bars_since_filled_equal, f, 0), (std::vector<float>{0, 0, 1, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(run(bars_since_filled_equal, f, 2), (std::vector<float>{0, 0, 0, 0, 1, 0, 0, 0, 0, 0}));
    EXPECT_EQ(run(bars_since_filled_equalgreater, f, 2), (std::vector<float>{0, 0, 0, 0, 1, 1, 1, 0, 0, 0}));
}

TEST(TradingPosition, BarsSinceActivatedEqual)
{
    Fills f(8);
    f.le[5] = 1.0f;
    EXPECT_EQ(run(bars_since_activated_equal, f, 1)[6], 1.0f);
    f.lx[6] = 3.0f;  // the order fills on row 6: no longer pending
    std::vector<float> out = run(bars_since_activated_equal, f, 1);
    EXPECT_EQ(out[5], 0.0f);
    EXPECT_EQ(out[6], 0.0f);
}

// ---- Reference: the rules read literally, searching back from every row ----------------------

bool fill(float v) { return !missing(v); }
bool act(float v) { return !missing(v) && v == 1.0f; }

struct Found
{
    long row = -1;
    bool longSide = false;
};
Found nthBack(const std::vector<float>& a, const std::vector<float>& b, long cur, long n,
              bool (*ev)(float))
{
    long seen = 0;
    for (long r = cur; r >= 0; --r) {
        if (ev(a[r]) && ++seen == n) return {r, true};
        if (ev(b[r]) && ++seen == n) return {r, false};
    }
    return {};
}

struct RefState
{
    int side = 0;
    bool rt = false, entry = false;
    int closed = 0;
    void step(const Fills& f, long t)
    {
        rt = false;
        entry = false;
        closed = 0;
        if (fill(f.le[t])) {
            side = 1;
            entry = true;
            rt = fill(f.lx[t]);
            if (rt) side = 0, ++closed;
        } else if (side == 1 && fill(f.lx[t])) side = 0, ++closed;
        if (fill(f.se[t])) {
            side = -1;
            entry = true;
            rt = fill(f.sx[t]);
            if (rt) side = 0, ++closed;
        } else if (side == -1 && fill(f.sx[t])) side = 0, ++closed;
    }
};

long count(const std::vector<float>& a, const std::vector<float>& b, long cur, bool (*ev)(float))
{
    long c = 0;
    for (long r = 0; r <= cur; ++r) c += ev(a[r]) + ev(b[r]);
    return c;
}

std::vector<float> reference(const std::string& name, const Fills& f, const std::vector<float>& values, int n)
{
    const long rows = long(f.le.size());
    std::vector<float> out(rows);
    RefState st;
    long closed = 0;
    long k = 0;
    int pend = 0;
    for (long t = 0; t < rows; ++t) {
        st.step(f, t);
        closed += st.closed;
        float v = 0.0f;
        if (name == "position") {
            if (n == 0) v = float(st.side);
            else if (closed >= n) v = nthBack(f.lx, f.sx, t, n, fill).longSide ? 1.0f : -1.0f;
        } else if (name == "entry_price") {
            long need = st.side != 0 ? n + 1 : n;
            if (st.rt && need == 0) v = fill(f.se[t]) ? f.se[t] : f.le[t];
            else if (need > 0 && count(f.le, f.se, t, fill) >= need) {
                Found e = nthBack(f.le, f.se, t, need, fill);
                v = e.longSide ? f.le[e.row] : f.se[e.row];
            }
        } else if (name == "bars_active" || name == "bars_filled") {
            const bool filled = name == "bars_filled";
            long need = n;
            if (st.side != 0 || (st.rt && (filled || n == 0))) need = n + 1;
            if (need > 0 && count(f.le, f.se, t, fill) >= need) {
                Found e = nthBack(f.le, f.se, t, need, fill);
                if (fill(e.longSide ? f.lx[e.row] : f.sx[e.row])) v = filled ? 0.0f : 1.0f;
                else {
                    long end = t;
                    for (long r = e.row + 1; r <= t; ++r)
                        if (fill(f.lx[r]) || fill(f.sx[r])) {
                            end = r;
                            break;
                        }
                    v = float(end - e.row + (filled ? 0 : 1));
                }
            }
        } else if (name == "bars_since_entry_filled" || name == "bars_since_exit_filled" ||
                   name == "bars_since_entry_activated") {
            const bool exitCols = name == "bars_since_exit_filled";
            bool (*ev)(float) = name == "bars_since_entry_activated" ? act : fill;
            const auto& a = exitCols ? f.lx : f.le;
            const auto& b = exitCols ? f.sx : f.se;
            if (count(a, b, t, ev) >= n) v = float(t - nthBack(a, b, t, n, ev).row);
        } else if (name == "value_when_entry_filled" || name == "value_when_exit_filled") {
            const bool exitCols = name == "value_when_exit_filled";
            const auto& a = exitCols ? f.lx : f.le;
            const auto& b = exitCols ? f.sx : f.se;
            if (!exitCols && st.rt) v = values[t];
            else if (n > 0 && count(a, b, t, fill) >= n) v = values[nthBack(a, b, t, n, fill).row];
        } else if (name == "bars_since_filled_equalgreater") {
            if (st.entry) k = 0;
            if (st.side != 0) v = k++ >= n ? 1.0f : 0.0f;
        } else if (name == "bars_since_activated_equal") {
            if ((pend == 1 && fill(f.lx[t])) || (pend == -1 && fill(f.sx[t]))) pend = 0;
            if (act(f.le[t])) pend = 1, k = 0;
            if (act(f.se[t])) pend = -1, k = 0;
            if (pend != 0) v = k++ == n ? 1.0f : 0.0f;
        }
        out[t] = v;
    }
    return out;
}

Fills randomFills(std::size_t n, unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> d(0, 99);
    Fills f(n);
    auto pick = [&](std::vector<float>& c, int share) {
        for (auto& v : c) {
            const int r = d(rng);
            v = r < share ? (r % 3 == 0 ? 1.0f : 10.0f + r) : M;
        }
    };
    pick(f.le, 12);
    pick(f.lx, 12);
    pick(f.se, 10);
    pick(f.sx, 10);
    return f;
}

TEST(TradingPosition, MatchesBackwardSearchOnRandomColumns)
{
    const std::vector<std::pair<std::string, Fn>> exports = {
        {"position", position},
        {"entry_price", entry_price},
        {"bars_active", bars_active},
        {"bars_filled", bars_filled},
        {"bars_since_entry_filled", bars_since_entry_filled},
        {"bars_since_exit_filled", bars_since_exit_filled},
        {"bars_since_entry_activated", bars_since_entry_activated},
        {"value_when_entry_filled", value_when_entry_filled},
        {"value_when_exit_filled", value_when_exit_filled},
        {"bars_since_filled_equalgreater", bars_since_filled_equalgreater},
        {"bars_since_activated_equal", bars_since_activated_equal},
    };
    const bool takesValues[] = {false, false, false, false, false, false, false, true, true, false, false};
    for (std::size_t len : {1u, 2u, 7u, 400u}) {
        Fills f = randomFills(len, unsigned(len) * 7u + 1u);
        std::vector<float> values = randomWalk(len, 3, 0.2);
        for (std::size_t e = 0; e < exports.size(); ++e) {
            for (int n : {0, 1, 2, 3}) {
                const auto& [name, fn] = exports[e];
                std::vector<float> out = outColumn(len);
                const std::int16_t s = takesValues[e] ? call(fn, out, {f.le, f.lx, f.se, f.sx, values, n})
                                                      : call(fn, out, {f.le, f.lx, f.se, f.sx, n});
                const bool needsOne = name.rfind("bars_since_entry", 0) == 0 ||
                                      name.rfind("bars_since_exit", 0) == 0 ||
                                      name == "value_when_entry_filled";
                if (needsOne && n == 0) {
                    EXPECT_EQ(s, 1) << name;
                    continue;
                }
                ASSERT_EQ(s, 0) << name;
                const std::vector<float> ref = reference(name, f, values, n);
                for (std::size_t i = 0; i < len; ++i) {
                    if (missing(ref[i])) EXPECT_TRUE(missing(out[i])) << name << " n=" << n << " row " << i;
                    else EXPECT_EQ(out[i], ref[i]) << name << " n=" << n << " row " << i << " len " << len;
                }
            }
        }
    }
}

} // namespace
