// Moving-average variants, lag ratio, divergences, smoothed variants and Bollinger bands.

#include "IndlibTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace corv::indlib::test;

namespace {

using Fn = std::int16_t (*)();

struct Family
{
    const char* name;
    Fn avg;
    bool volume;
    float p1, p2;  // two parameter values valid for the family (periods or fractions)
};

const Family kFamilies[] = {
    {"simple", simple_movavg, false, 3, 5},
    {"exponential", exponential_movavg, false, 0.5f, 0.2f},
    {"linwgt", linwgt_movavg, false, 3, 5},
    {"volwgt", volwgt_movavg, true, 3, 5},
    {"adaptive", adaptive_movavg, false, 3, 5},
};

struct Data
{
    std::vector<float> s = randomColumn(400, 77);
    std::vector<float> vol = [] {
        auto v = randomColumn(400, 78, 13);
        for (auto& x : v)
            if (!miss(x)) x = std::fabs(x) * 50;
        return v;
    }();
};

Data& data()
{
    static Data d;
    return d;
}

// Runs fn with the family's leading operands (series, and volume for the volume-weighted family)
// followed by the given numbers.
std::vector<float> runF(const Family& f, Fn fn, std::vector<float> numbers, std::int16_t* status = nullptr)
{
    Call call;
    call.column(data().s);
    if (f.volume) call.column(data().vol);
    for (float x : numbers) call.number(x);
    std::vector<float> out(data().s.size(), -1.0f);
    const auto st = call.run(out, fn);
    if (status) *status = st;
    else EXPECT_EQ(st, 0);
    return out;
}

std::vector<float> avg(const Family& f, float p) { return runF(f, f.avg, {p}); }

std::vector<float> avgOf(const Family& f, std::vector<float> col, float p)
{
    Call call;
    call.column(col);
    if (f.volume) {
        // The outer average of the volume-weighted family is the simple average.
        std::vector<float> out(col.size());
        EXPECT_EQ(Call().column(col).number(p).run(out, simple_movavg), 0);
        return out;
    }
    std::vector<float> out(col.size());
    EXPECT_EQ(call.number(p).run(out, f.avg), 0);
    return out;
}

std::vector<float> lagOf(std::vector<float> col, int l)
{
    std::vector<float> out(col.size());
    for (std::size_t i = 0; i < col.size(); ++i) out[i] = i >= std::size_t(l) ? col[i - l] : M;
    return out;
}

// Row-wise combination with the store's rules (missing first result stays missing).
std::vector<float> combine(const std::vector<float>& first, const std::vector<float>& second, char op)
{
    std::vector<float> out(first.size());
    for (std::size_t i = 0; i < first.size(); ++i) {
        const float a = first[i], b = second[i];
        if (miss(a) || miss(b)) {
            out[i] = M;
            continue;
        }
        switch (op) {
        case '-': out[i] = float((long double)a - b); break;
        case '/': out[i] = b == 0 ? M : float((long double)a / b); break;
        }
    }
    return out;
}

} // namespace

#include <dlfcn.h>

namespace {
Fn findExport(const std::string& name)
{
    void* sym = dlsym(RTLD_DEFAULT, name.c_str());
    return reinterpret_cast<Fn>(sym);
}
} // namespace

TEST(IndlibAverageVariants, EveryShapeOfEveryFamilyMatchesItsDefinition)
{
    const std::string abbrs[] = {"simple_movavg", "exp_movavg", "linwgt_movavg", "volwgt_movavg", "adaptive_movavg"};
    const std::string inners[] = {"simple", "exp", "linwgt", "simple", "adaptive"};
    for (int fi = 0; fi < 5; ++fi) {
        const Family& f = kFamilies[fi];
        const std::string fam = std::string(f.name) + "_movavg";
        const std::string abbr = abbrs[fi];
        const std::string inner = inners[fi];
        SCOPED_TRACE(f.name);
        const float a = f.p1, b = f.p2;
        const int l = 2;
        const auto& s = data().s;
        auto mA = avg(f, a), mB = avg(f, b);
        auto get = [&](const std::string& n) {
            Fn fn = findExport(n);
            EXPECT_NE(fn, nullptr) << n;
            return fn;
        };

        EXPECT_TRUE(sameColumn(runF(f, get(fam + "_lagged"), {float(l), b}), lagOf(mB, l)));
        EXPECT_TRUE(sameColumn(runF(f, get(fam + "_difference"), {a, b}), combine(mA, mB, '-')));
        EXPECT_TRUE(sameColumn(runF(f, get(fam + "_lag_difference"), {a, float(l), b}),
                               combine(mA, lagOf(mB, l), '-')));
        EXPECT_TRUE(sameColumn(runF(f, get(fam + "_ratio"), {a, b}), combine(mA, mB, '/')));
        EXPECT_TRUE(sameColumn(runF(f, get(fam + "_lag_ratio"), {a, float(l), b}),
                               combine(mA, lagOf(mB, l), '/')));
        EXPECT_TRUE(sameColumn(runF(f, get(fam + "_of_" + inner + "_difference"), {a, a, b}),
                               avgOf(f, combine(mA, mB, '-'), a)));
        EXPECT_TRUE(sameColumn(runF(f, get(fam + "_of_" + inner + "_ratio"), {b, a, b}),
                               avgOf(f, combine(mA, mB, '/'), b)));

        std::vector<float> hi(s.size()), lo(s.size()), vd(s.size()), rr(s.size());
        for (std::size_t i = 0; i < s.size(); ++i) {
            const bool m = miss(mA[i]);
            hi[i] = m ? M : float((long double)mA[i] + float((long double)mA[i] * 0.1f));
            lo[i] = m ? M : float((long double)mA[i] - float((long double)mA[i] * 0.1f));
            vd[i] = m || miss(s[i]) ? M : float((long double)s[i] - mA[i]);
            rr[i] = m || miss(s[i]) || mA[i] == 0 ? M : float((long double)s[i] / mA[i]);
        }
        EXPECT_TRUE(sameColumn(runF(f, get(fam + "_envelope_high"), {a, 0.1f}), hi));
        EXPECT_TRUE(sameColumn(runF(f, get(fam + "_envelope_low"), {a, 0.1f}), lo));
        EXPECT_TRUE(sameColumn(runF(f, get(abbr + "_value_diff"), {a}), vd));
        EXPECT_TRUE(sameColumn(runF(f, get(abbr + "_raw_ratio"), {a}), rr));

        const auto sld = combine(mA, lagOf(mA, l), '-');
        const auto slr = combine(mA, lagOf(mA, l), '/');
        EXPECT_TRUE(sameColumn(runF(f, get(abbr + "_same_lag_diff"), {a, float(l)}), sld));
        EXPECT_TRUE(sameColumn(runF(f, get(abbr + "_same_lag_ratio"), {a, float(l)}), slr));
        EXPECT_TRUE(sameColumn(runF(f, get(abbr + "_of_same_lag_diff"), {b, a, float(l)}), avgOf(f, sld, b)));
        EXPECT_TRUE(sameColumn(runF(f, get(abbr + "_of_same_lag_ratio"), {b, a, float(l)}), avgOf(f, slr, b)));
    }
}

TEST(IndlibAverageVariants, WorkedExamples)
{
    std::vector<float> s{1, 2, 3, 4, 5, 6}, out(6);
    ASSERT_EQ(Call().column(s).number(3).number(3).run(out, simple_movavg_difference), 0);
    EXPECT_TRUE(sameColumn(out, {M, M, 0, 0, 0, 0}));
    std::vector<float> lagDiff(6), diff(6);
    ASSERT_EQ(Call().column(s).number(2).number(0).number(3).run(lagDiff, simple_movavg_lag_difference), 0);
    ASSERT_EQ(Call().column(s).number(2).number(3).run(diff, simple_movavg_difference), 0);
    EXPECT_TRUE(sameColumn(lagDiff, diff));

    std::vector<float> z{1, -1, 1, -1}, ratio(4);
    ASSERT_EQ(Call().column(z).number(1).number(2).run(ratio, simple_movavg_ratio), 0);
    EXPECT_TRUE(sameColumn(ratio, {M, M, M, M}));  // the second average is 0

    std::vector<float> hi(6), lo(6);
    ASSERT_EQ(Call().column(s).number(2).number(0.1f).run(hi, simple_movavg_envelope_high), 0);
    ASSERT_EQ(Call().column(s).number(2).number(0.1f).run(lo, simple_movavg_envelope_low), 0);
    EXPECT_FLOAT_EQ(hi[5], 5.5f * 1.1f);
    EXPECT_FLOAT_EQ(lo[5], 5.5f * 0.9f);
}

TEST(IndlibAverageVariants, InvalidParametersStopTheComposite)
{
    std::vector<float> s{1, 2, 3, 4}, out(4, -1.0f);
    EXPECT_EQ(Call().column(s).number(0).number(2).run(out, simple_movavg_difference), 1);
    EXPECT_EQ(out, std::vector<float>(4, -1.0f));
    EXPECT_EQ(Call().column(s).number(2).number(0).run(out, simple_movavg_difference), 1);
    EXPECT_TRUE(sameColumn(out, {M, 1.5, 2.5, 3.5}));  // the first pass stays
}

TEST(IndlibAverageVariants, VolumeWeightedOperandPositions)
{
    // volwgt_movavg_lagged: s, volume, L (operand 3), P (operand 4).
    auto& d = data();
    std::vector<float> got(d.s.size()), avgP(d.s.size());
    ASSERT_EQ(Call().column(d.s).column(d.vol).number(2).number(4).run(got, volwgt_movavg_lagged), 0);
    ASSERT_EQ(Call().column(d.s).column(d.vol).number(4).run(avgP, volwgt_movavg), 0);
    EXPECT_TRUE(sameColumn(got, lagOf(avgP, 2)));
}

TEST(IndlibAverageVariants, LagRatioAndDivergences)
{
    std::vector<float> x{1, 2, 4, M, 8}, out(5);
    ASSERT_EQ(Call().column(x).number(2).run(out, lag_ratio), 0);
    EXPECT_TRUE(sameColumn(out, {M, M, 2, M, 2}));
    ASSERT_EQ(Call().column(x).number(1).run(out, lag_ratio), 0);
    EXPECT_TRUE(sameColumn(out, {M, 1, 1, M, 1}));
    EXPECT_EQ(Call().column(x).number(0).run(out, lag_ratio), 1);

    std::vector<float> a{1, 2, 4, 8, 16}, b{1, 1, 2, 2, 4}, div(5), div2(5), old(5);
    ASSERT_EQ(Call().column(a).number(2).column(b).number(2).run(div, divergence), 0);
    EXPECT_TRUE(sameColumn(div, {M, M, 2 - 2, 2 - 1, 2 - 2}));
    ASSERT_EQ(Call().column(a).column(b).number(2).run(div2, divergence2), 0);
    EXPECT_TRUE(sameColumn(div2, div));
    ASSERT_EQ(Call().column(a).number(1).column(b).number(1).run(old, old_divergence), 0);
    EXPECT_TRUE(sameColumn(old, {M, 2 - 1, 2 - 2, 2 - 1, 2 - 2}));

    std::vector<float> p{110, 0, M, 50}, q{100, 5, 1, 0}, spread(4);
    ASSERT_EQ(Call().column(p).column(q).run(spread, spread_percent_difference), 0);
    EXPECT_TRUE(sameColumn(spread, {10, M, M, M}));
}

TEST(IndlibAverageVariants, ScratchColumnFollowsTheLatestOutputLength)
{
    // A composite that builds an intermediate result in the scratch column over 500 rows, after a
    // first registration of slot 0 with 10 rows.
    std::vector<float> small(10);
    registerColumn(0, small);
    std::vector<float> in = randomColumn(500, 3, 0);
    std::vector<float> viaScratch(500), direct(500);
    ASSERT_EQ(Call().column(in).number(5).number(3).number(4).run(viaScratch,
                                                                  adaptive_movavg_of_adaptive_difference), 0);
    // The same result from its parts: inner difference into a column, then the outer average.
    std::vector<float> inner(500);
    ASSERT_EQ(Call().column(in).number(3).number(4).run(inner, adaptive_movavg_difference), 0);
    ASSERT_EQ(Call().column(inner).number(5).run(direct, adaptive_movavg), 0);
    EXPECT_TRUE(sameColumn(viaScratch, direct));
}
TEST(IndlibBollinger, Bands)
{
    std::vector<float> s{2, 4, M, 6, 8}, low(5), high(5), pb(5), width(5);
    ASSERT_EQ(Call().column(s).number(2).number(2).run(low, bollinger_band_low), 0);
    ASSERT_EQ(Call().column(s).number(2).number(2).run(high, bollinger_band_high), 0);
    ASSERT_EQ(Call().column(s).number(2).number(2).run(pb, bollinger_band_percent_b), 0);
    ASSERT_EQ(Call().column(s).number(2).number(2).run(width, bollinger_band_width), 0);
    const double sd = std::sqrt(2.0);  // sample deviation of two values 2 apart
    EXPECT_TRUE(sameColumn(low, {M, float(3 - 2 * sd), float(3 - 2 * sd), float(5 - 2 * sd), float(7 - 2 * sd)}));
    EXPECT_TRUE(sameColumn(high, {M, float(3 + 2 * sd), float(3 + 2 * sd), float(5 + 2 * sd), float(7 + 2 * sd)}));
    EXPECT_TRUE(miss(pb[2]));  // the row's own value is missing
    EXPECT_FLOAT_EQ(pb[4], float((8 - 7 + 2 * sd) * 100 / (4 * sd)));
    EXPECT_FLOAT_EQ(width[4], float(4 * sd * 100 / 7));

    std::vector<float> c(6, 3.0f), out(6);
    ASSERT_EQ(Call().column(c).number(3).number(2).run(out, bollinger_band_percent_b), 0);
    EXPECT_TRUE(sameColumn(out, {M, M, 50, 50, 50, 50}));
    ASSERT_EQ(Call().column(c).number(3).number(2).run(out, bollinger_band_width), 0);
    EXPECT_TRUE(sameColumn(out, {M, M, 0, 0, 0, 0}));
    std::vector<float> zero{1, -1, 1, -1};
    std::vector<float> w(4);
    ASSERT_EQ(Call().column(zero).number(2).number(2).run(w, bollinger_band_width), 0);
    EXPECT_TRUE(sameColumn(w, {M, M, M, M}));

    EXPECT_EQ(Call().column(c).number(1).number(2).run(out, bollinger_band_low), 1);
    EXPECT_EQ(Call().column(c).number(3).number(M).run(out, bollinger_band_low), 1);
}

TEST(IndlibBollinger, MatchesAPlainLoop)
{
    for (int missEvery : {7, 0, 3000}) {
        SCOPED_TRACE(missEvery);
        const auto s = randomColumn(10000, 99, missEvery);
        const int n = 20;
        std::vector<float> out(s.size());
        ASSERT_EQ(Call().column(const_cast<std::vector<float>&>(s)).number(n).number(2).run(out, bollinger_band_high), 0);
        for (std::size_t i = 0; i < s.size(); ++i) {
            double sum = 0, sq = 0;
            int c = 0;
            for (std::ptrdiff_t j = i; j >= 0 && c < n; --j)
                if (!miss(s[j])) {
                    sum += s[j];
                    sq += double(s[j]) * s[j];
                    ++c;
                }
            if (c < n) {
                ASSERT_TRUE(miss(out[i]));
                continue;
            }
            const double m = sum / n, v = sq - sum * sum / n;
            const double sd = v > 0 ? std::sqrt(v / (n - 1)) : 0;
            ASSERT_EQ(out[i], float(m + 2 * sd)) << i;
        }
    }
}

TEST(IndlibAverageVariants, LagRatioMatchesItsDefinition)
{
    // Reference: the L-th present value counting the row itself as the first, never the first row.
    const auto x = randomColumn(3000, 31, 4);
    for (int l : {1, 2, 7}) {
        std::vector<float> out(x.size());
        ASSERT_EQ(Call().column(const_cast<std::vector<float>&>(x)).number(float(l)).run(out, lag_ratio), 0);
        for (std::size_t i = 0; i < x.size(); ++i) {
            float want = M;
            if (!miss(x[i])) {
                int c = 0;
                for (std::size_t j = i; j >= 1; --j) {
                    if (!miss(x[j]) && ++c == l) {
                        if (x[j] != 0) want = float(double(x[i]) / x[j]);
                        break;
                    }
                }
            }
            ASSERT_TRUE(sameRow(out[i], want)) << "L=" << l << " row " << i;
        }
    }
}
