// Classic oscillators and the stochastic compositions.

#include "IndlibTestSupport.h"

#include <tqrind32/oscillators.h>

namespace corv::indlib::test {
namespace {

using Fn = std::int16_t (*)();

TEST(Oscillators, RelativeStrengthIndexOfARisingSeriesIsMissing)
{
    std::vector<float> x{1, 2, 3, 4, 5, 6}, out(6, -1);
    Call c;
    c.column(x).number(3);
    EXPECT_EQ(c.run(out, relative_strength_index), 0);
    EXPECT_TRUE(sameColumn(out, {M, M, M, M, M, M}));
}

TEST(Oscillators, RelativeStrengthIndexSeedsAndSmooths)
{
    // P = 2: moves +2, -1 seed up 1, down 0.5 -> 66.67; then +3: up 2, down 0.25 -> 88.89.
    std::vector<float> x{10, 12, M, 11, 14}, out(5, -1);
    Call c;
    c.column(x).number(2);
    EXPECT_EQ(c.run(out, relative_strength_index), 0);
    EXPECT_TRUE(sameColumn(out, {M, M, M, 100.0f - 100.0f / 3.0f, 100.0f - 100.0f / 9.0f}, 1e-6));
}

// Reference: Wilder's RSI with every average rounded to a float.
std::vector<float> refRsi(const std::vector<float>& x, int p)
{
    std::vector<float> out(x.size(), M);
    float upSum = 0, dnSum = 0, up = 0, dn = 0, prev = 0;
    int i = 0;
    for (std::size_t r = 0; r < x.size(); ++r) {
        if (miss(x[r])) continue;
        if (++i == 1) {
            prev = x[r];
            continue;
        }
        const double d = double(x[r]) - prev;
        prev = x[r];
        const double u = d > 0 ? d : 0, w = d < 0 ? -d : 0;
        if (i <= p) {
            upSum = float(upSum + u);
            dnSum = float(dnSum + w);
            continue;
        }
        if (i == p + 1) {
            up = float((upSum + u) / p);
            dn = float((dnSum + w) / p);
        } else {
            up = float(((p - 1) * double(up) + u) / p);
            dn = float(((p - 1) * double(dn) + w) / p);
        }
        if (dn != 0) out[r] = float(100.0 - 100.0 / (double(up) / dn + 1.0));
    }
    return out;
}

// Reference %K / %R by rescanning the window of rows with a high and a low.
std::vector<float> refStoch(const std::vector<float>& h, const std::vector<float>& l,
                            const std::vector<float>& c, int p, bool percentR)
{
    std::vector<float> out(h.size(), M);
    for (std::size_t r = 0; r < h.size(); ++r) {
        if (miss(h[r]) || miss(l[r]) || miss(c[r])) continue;
        float hh = -3e38f, ll = 3e38f;
        int k = 0;
        for (std::ptrdiff_t j = r; j >= 0 && k < p; --j) {
            if (miss(h[j]) || miss(l[j])) continue;
            hh = std::max(hh, h[j]);
            ll = std::min(ll, l[j]);
            ++k;
        }
        if (k < p || hh == ll) continue;
        out[r] = percentR ? float((double(hh) - c[r]) * 100.0 / (double(hh) - ll))
                          : float((double(c[r]) - ll) * 100.0 / (double(hh) - ll));
    }
    return out;
}

TEST(Oscillators, MatchTheDefinitionsOnRandomColumns)
{
    for (std::size_t len : {std::size_t(1), std::size_t(13), std::size_t(14), std::size_t(10000)}) {
        const unsigned seed = 5 + unsigned(len);
        std::vector<float> x = randomColumn(len, seed);
        std::vector<float> out(len, -1);
        Call c;
        c.column(x).number(14);
        EXPECT_EQ(c.run(out, relative_strength_index), 0);
        EXPECT_TRUE(sameColumn(out, refRsi(x, 14)));

        std::vector<float> h = randomColumn(len, seed + 1, 9), l = h, cl = h;
        for (std::size_t i = 0; i < len; ++i) {
            if (!miss(h[i])) {
                l[i] = h[i] - 1.5f - float(i % 5);
                cl[i] = h[i] - 0.5f * float(i % 4);
            }
            if (i % 13 == 4) cl[i] = M;
            if (i % 17 == 3) l[i] = M;
        }
        for (bool r : {false, true}) {
            Call s;
            s.column(h).column(l).column(cl).number(14);
            EXPECT_EQ(s.run(out, r ? williams_percent_r : stochastic_k), 0);
            EXPECT_TRUE(sameColumn(out, refStoch(h, l, cl, 14, r)));
        }
    }
}

TEST(Oscillators, RelativeStrengthIndexIsExactOverLongAndDecayingSeries)
{
    for (int p : {2, 14, 100}) {
        std::vector<float> x = randomColumn(200000, 100 + unsigned(p), 50), out(x.size());
        Call c;
        c.column(x).number(float(p));
        EXPECT_EQ(c.run(out, relative_strength_index), 0);
        EXPECT_TRUE(sameColumn(out, refRsi(x, p))) << "period " << p;
    }
    // One rise, then a long fall: the up average decays below the normal float range.
    std::vector<float> fall(3000);
    for (std::size_t i = 0; i < fall.size(); ++i) fall[i] = i == 1 ? 1000.0f : 999.0f - 0.25f * float(i);
    std::vector<float> out(fall.size());
    Call c;
    c.column(fall).number(14);
    EXPECT_EQ(c.run(out, relative_strength_index), 0);
    EXPECT_TRUE(sameColumn(out, refRsi(fall, 14)));
}

TEST(Oscillators, CommodityChannelIndex)
{
    std::vector<float> hi{3, 3, 3, 3}, lo{3, 3, 3, 3}, cl{3, 3, 3, 3}, out(4, -1);
    Call c;
    c.column(hi).column(lo).column(cl).number(2).number(0.015f);
    EXPECT_EQ(c.run(out, commodity_channel_index), 0);
    EXPECT_TRUE(sameColumn(out, {M, M, M, M}));  // constant: zero mean deviation

    for (auto [p, f] : {std::pair{1.0f, 0.015f}, {2.0f, 0.0f}, {2.0f, M}}) {
        std::vector<float> o(4, 9);
        Call b;
        b.column(hi).column(lo).column(cl).number(p).number(f);
        EXPECT_EQ(b.run(o, commodity_channel_index), 1);
        EXPECT_TRUE(sameColumn(o, {9, 9, 9, 9}));
    }

    // Typical prices 1, 2, missing, 4 with P = 2: mean 1.5, dev 0.5 -> (2-1.5)/(0.5*0.5) = 2;
    // last row: window 4 and 2, mean 3, dev 1 -> (4-3)/(0.5*1) = 2.
    std::vector<float> a{1, 2, M, 4};
    Call t;
    t.column(a).column(a).column(a).number(2).number(0.5f);
    EXPECT_EQ(t.run(out, commodity_channel_index), 0);
    EXPECT_TRUE(sameColumn(out, {M, 2, M, 2}, 1e-6));
}

TEST(Oscillators, DirectionalMovementIndex)
{
    std::vector<float> h{10, 11, 11, 13, 12}, l{9, 10, 8, 9, 10}, c{9, 10, 9, 12, 11}, out(5, -1);
    for (auto [a, status] : {std::pair{1.0f, 0}, {0.0f, 1}, {1.0001f, 1}}) {
        Call call;
        call.column(h).column(l).column(c).number(a);
        EXPECT_EQ(call.run(out, directional_movement_index), status);
    }
    // a = 0.5. Moves: (+1, 0), (0, +2), (+2, 0) [up 2 >= down -1], (0, 0) [both negative].
    // Seeded on row 3 (plus 1/1, minus 2/1): |1-2|*100/3. Row 4: plus 0.5*1+0.5*2 = 1.5, minus 1:
    // 0.5*100/2.5 = 20. Row 5: plus 0.75, minus 0.5: 0.25*100/1.25 = 20.
    Call call;
    call.column(h).column(l).column(c).number(0.5f);
    EXPECT_EQ(call.run(out, directional_movement_index), 0);
    EXPECT_TRUE(sameColumn(out, {M, M, 100.0f / 3.0f, 20, 20}, 1e-6));
}

TEST(Oscillators, DirectionalMovementKeepsMovesAndSeedSumsInSingle)
{
    // Plus moves 1 and 16777218 - 1 (Single: 16777216); their Single sum stays 16777216, so the
    // plus average seeds at 8388608 and equals the minus average: the index is exactly 0.
    std::vector<float> h{0, 1, 16777218.0f, 16777218.0f}, l{0, 0, 0, -8388608.0f}, c(4, 1), out(4, -1);
    Call call;
    call.column(h).column(l).column(c).number(0.5f);
    EXPECT_EQ(call.run(out, directional_movement_index), 0);
    EXPECT_TRUE(sameColumn(out, {M, M, M, 0}));
    EXPECT_EQ(out[3], 0.0f);  // exactly: Double sums would leave 100 / 16777217
}

TEST(Oscillators, MoneyFlowOverConstantPricesIsFifty)
{
    const int p = 3;
    std::vector<float> a(10, 5.0f), v(10, 100.0f), out(10, -1);
    Call c;
    c.column(a).column(a).column(a).column(a).column(v).number(p);
    EXPECT_EQ(c.run(out, money_flow_index), 0);
    for (int r = 0; r < 10; ++r) EXPECT_TRUE(sameRow(out[r], r <= p ? M : 50.0f)) << r;
}

TEST(Oscillators, MoneyFlowSumsTheDirectedFlows)
{
    // Mean prices 1, 2, 1, 3, 3: directions 0, +1, -1, +1, 0; P = 2, volume 10.
    std::vector<float> m{1, 2, 1, 3, 3}, v(5, 10.0f), pos(5), neg(5), idx(5);
    Call a, b, c;
    a.column(m).column(m).column(m).column(m).column(v).number(2);
    EXPECT_EQ(a.run(pos, positive_money_flow), 0);
    b.column(m).column(m).column(m).column(m).column(v).number(2);
    EXPECT_EQ(b.run(neg, negative_money_flow), 0);
    c.column(m).column(m).column(m).column(m).column(v).number(2);
    EXPECT_EQ(c.run(idx, money_flow_index), 0);
    EXPECT_TRUE(sameColumn(pos, {M, M, M, 30, 30}, 1e-6));
    EXPECT_TRUE(sameColumn(neg, {M, M, M, 10, 0}, 1e-6));
    EXPECT_TRUE(sameColumn(idx, {M, M, M, 75, 100}, 1e-6));
}

// Reference CCI and money flow index from their definitions.
std::vector<float> refCci(const std::vector<float>& h, const std::vector<float>& l,
                          const std::vector<float>& c, int p, float f)
{
    const std::size_t n = h.size();
    std::vector<float> tp(n, M), out(n, M);
    for (std::size_t i = 0; i < n; ++i)
        if (!miss(h[i]) && !miss(l[i]) && !miss(c[i])) tp[i] = float((double(c[i]) + l[i] + h[i]) * double(0.33333334f));
    for (std::size_t r = 0; r < n; ++r) {
        if (miss(tp[r])) continue;
        std::vector<float> w;
        for (std::ptrdiff_t j = r; j >= 0 && int(w.size()) < p; --j)
            if (!miss(tp[j])) w.push_back(tp[j]);
        if (int(w.size()) < p) continue;
        double sum = 0;
        for (float v : w) sum += v;
        const float mean = float(sum / p);
        double dev = 0;
        for (float v : w) dev += std::fabs(double(v) - mean);
        if (dev > 0) out[r] = float((double(tp[r]) - mean) / (double(f) * (dev / p)));
    }
    return out;
}

std::vector<float> refMfi(const std::vector<float>& a, const std::vector<float>& v, int p)
{
    const std::size_t n = a.size();
    std::vector<float> mean(n, M), out(n, M);
    std::vector<int> dir(n, 0);
    bool have = false;
    float prev = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (miss(a[i])) continue;
        const double t = (double(a[i]) * 4) * 1000000.0;
        mean[i] = float(t * double(2.5e-7f));
        const float s = float(t);
        if (have) dir[i] = (s > prev) - (s < prev);
        prev = s;
        have = true;
    }
    for (std::size_t r = p + 1; r < n; ++r) {
        double pos = 0, neg = 0;
        for (std::size_t j = r + 1 - p; j <= r; ++j) {
            if (dir[j] > 0) pos += double(v[j]) * mean[j];
            if (dir[j] < 0) neg += double(v[j]) * mean[j];
        }
        out[r] = (pos == 0 && neg == 0) ? 50.0f : neg == 0 ? 100.0f : float(100.0 - 100.0 / (pos / neg + 1.0));
    }
    return out;
}

TEST(Oscillators, CciAndMoneyFlowMatchTheirDefinitions)
{
    for (std::size_t len : {std::size_t(1), std::size_t(9), std::size_t(10), std::size_t(10000)}) {
        std::vector<float> h = randomColumn(len, 300 + unsigned(len)), l(len), c(len), v(len), out(len);
        for (std::size_t i = 0; i < len; ++i) {
            l[i] = miss(h[i]) ? M : h[i] - 1.0f - float(i % 3);
            c[i] = miss(h[i]) ? M : h[i] - 0.5f * float(i % 4);
            v[i] = 1000.0f + float((i * 37) % 500);
        }
        Call a;
        a.column(h).column(l).column(c).number(10).number(0.015f);
        EXPECT_EQ(a.run(out, commodity_channel_index), 0);
        EXPECT_TRUE(sameColumn(out, refCci(h, l, c, 10, 0.015f), 1e-4));
        Call b;
        b.column(h).column(h).column(h).column(h).column(v).number(10);
        EXPECT_EQ(b.run(out, money_flow_index), 0);
        EXPECT_TRUE(sameColumn(out, refMfi(h, v, 10), 1e-4));
    }
}

TEST(Oscillators, CciOnLongColumnsWithAndWithoutGaps)
{
    for (int missEvery : {0, 3000}) {
        SCOPED_TRACE(missEvery);
        const std::size_t len = 9000;
        std::vector<float> h = randomColumn(len, 500, missEvery), l(len), c(len), out(len);
        for (std::size_t i = 0; i < len; ++i) {
            l[i] = miss(h[i]) ? M : h[i] - 1.0f - float(i % 3);
            c[i] = miss(h[i]) ? M : h[i] - 0.5f * float(i % 4);
        }
        Call a;
        a.column(h).column(l).column(c).number(20).number(0.015f);
        EXPECT_EQ(a.run(out, commodity_channel_index), 0);
        EXPECT_TRUE(sameColumn(out, refCci(h, l, c, 20, 0.015f), 1e-4));
    }
}

TEST(Oscillators, ParabolicIsNotAvailable)
{
    std::vector<float> out{7, 7};
    Call c;
    EXPECT_EQ(c.run(out, parabolic), 1);
    EXPECT_TRUE(sameColumn(out, {7, 7}));
}

TEST(Oscillators, StochasticRsiFirstValueAtThe28thValidValue)
{
    std::vector<float> x = randomColumn(80, 3, 0), out(80);
    x[5] = M;  // a gap shifts everything by one row
    Call c;
    c.column(x).number(14).number(14);
    EXPECT_EQ(c.run(out, stochastic_RSI), 0);
    int firstValid = -1;
    for (int r = 0; r < 80; ++r) if (!miss(out[r])) { firstValid = r; break; }
    EXPECT_EQ(firstValid, 28);  // the 28th valid value sits on row 28 (0-based) after one gap
}

TEST(Oscillators, StochasticCompositionsChainTheirSteps)
{
    std::vector<float> x = randomColumn(60, 8, 0), k(60), d(60), sd(60), slow(60), expect(60);
    Call a;
    a.column(x).number(5);
    EXPECT_EQ(a.run(k, simple_stochastic_k), 0);
    // %D by hand: simple-old average of %K over 3 valid values.
    float acc = 0;
    int n = 0;
    for (int r = 0; r < 60; ++r) {
        if (miss(k[r])) { expect[r] = M; continue; }
        ++n;
        if (n < 3) { acc = float(double(acc) + k[r]); expect[r] = M; continue; }
        acc = n == 3 ? float((double(acc) + k[r]) / 3) : float((double(acc) * 2 + k[r]) / 3);
        expect[r] = acc;
    }
    Call b;
    b.column(x).number(5).number(3);
    EXPECT_EQ(b.run(sd, simple_stochastic_d), 0);
    EXPECT_TRUE(sameColumn(sd, expect));
    Call c;
    c.column(x).column(x).column(x).number(5).number(3);
    EXPECT_EQ(c.run(d, stochastic_d), 0);
    EXPECT_TRUE(sameColumn(d, expect));
    Call e;
    e.column(x).number(5).number(3).number(1);
    EXPECT_EQ(e.run(slow, simple_stochastic_slow_d), 0);
    EXPECT_TRUE(sameColumn(slow, expect));
    Call f;
    f.column(x).number(0).number(3);
    std::vector<float> untouched(60, 9);
    EXPECT_EQ(f.run(untouched, simple_stochastic_d), 1);
    EXPECT_EQ(untouched[0], 9.0f);
}

TEST(Oscillators, RelativeMomentumIndexChecksItsPeriodFirst)
{
    std::vector<float> x{1, 2, 3}, out{9, 9, 9};
    Call c;
    c.column(x).number(0).number(0);
    EXPECT_EQ(c.run(out, relative_momentum_index), 1);
    EXPECT_TRUE(sameColumn(out, {9, 9, 9}));
    // Lag 2, P = 1: changes M, M, 2, -1 -> seeded at the first change; up 0 / down 1 -> 0.
    std::vector<float> y{1, 3, 3, 2}, o(4);
    Call d;
    d.column(y).number(2).number(1);
    EXPECT_EQ(d.run(o, relative_momentum_index), 0);
    EXPECT_TRUE(sameColumn(o, {M, M, M, 0}));
}

} // namespace
} // namespace corv::indlib::test
