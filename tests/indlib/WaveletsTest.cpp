// Wavelet indicators: worked Haar values, orthonormality of every filter (energy kept, exact
// rebuild), sorted details and thresholding, and the parameter checks.

#include "IndlibTestSupport.h"

#include <tqrind32/wavelets.h>

namespace corv::indlib::test {
namespace {

using Fn = std::int16_t (*)();

std::int16_t runW(Fn fn, std::vector<float>& x, float n, float p, std::vector<float>& out)
{
    Call call;
    return call.column(x).number(n).number(p).run(out, fn);
}

const Fn kValue[] = {WaveletValueHaar, WaveletValueDaub4, WaveletValueDaub12, WaveletValueDaub20};
const Fn kSorted[] = {WaveletSortedHaar, WaveletSortedDaub4, WaveletSortedDaub12,
                      WaveletSortedDaub20};
const Fn kFiltering[] = {WaveletFilteringHaar, WaveletFilteringDaub4, WaveletFilteringDaub12,
                         WaveletFilteringDaub20};

TEST(Wavelets, HaarWorkedValues)
{
    std::vector<float> x{1, 2, 3, 4};
    std::vector<float> out(4);
    const double h = 0.7071067811865;
    const double want[] = {10 * h * h, -4 * h * h, -h, -h};
    for (int d = 1; d <= 4; ++d) {
        ASSERT_EQ(runW(WaveletValueHaar, x, 4, float(d), out), 0);
        EXPECT_TRUE(miss(out[0]) && miss(out[1]) && miss(out[2]));
        EXPECT_NEAR(out[3], want[d - 1], 1e-6) << d;
    }
    std::vector<float> two{3, 1, 6};
    std::vector<float> o2(3);
    ASSERT_EQ(runW(WaveletValueHaar, two, 2, 1, o2), 0);
    EXPECT_TRUE(sameColumn(o2, {M, float(4 * h), float(7 * h)}, 1e-6));
    ASSERT_EQ(runW(WaveletValueHaar, two, 2, 2, o2), 0);
    EXPECT_TRUE(sameColumn(o2, {M, float(2 * h), float(-5 * h)}, 1e-6));
}

TEST(Wavelets, EveryFilterKeepsTheEnergyAndRebuildsExactly)
{
    auto x = randomColumn(70, 21, 0);
    for (int f = 0; f < 4; ++f) {
        for (int n : {2, 4, 8, 32}) {
            std::vector<double> energy(x.size(), 0.0);
            std::vector<float> out(x.size());
            for (int d = 1; d <= n; ++d) {
                ASSERT_EQ(runW(kValue[f], x, float(n), float(d), out), 0);
                for (std::size_t r = n - 1; r < x.size(); ++r) energy[r] += double(out[r]) * out[r];
            }
            std::vector<float> rebuilt(x.size());
            ASSERT_EQ(runW(kFiltering[f], x, float(n), 0.0f, rebuilt), 0);
            for (std::size_t r = n - 1; r < x.size(); ++r) {
                double e = 0, mean = 0;
                for (int t = 0; t < n; ++t) {
                    e += double(x[r - t]) * x[r - t];
                    mean += x[r - t];
                }
                EXPECT_NEAR(energy[r], e, 2e-5 * e) << "filter " << f << " n " << n;
                // T = 0 removes only the smooth value: the last value minus the window mean.
                EXPECT_NEAR(rebuilt[r], x[r] - mean / n, 2e-3) << "filter " << f << " n " << n;
            }
        }
    }
}

TEST(Wavelets, SortedDetailsAndThresholding)
{
    auto x = randomColumn(40, 5, 0);
    const int n = 16;
    for (int f = 0; f < 4; ++f) {
        std::vector<std::vector<float>> values(n + 1, std::vector<float>(40));
        for (int d = 1; d <= n; ++d) ASSERT_EQ(runW(kValue[f], x, n, float(d), values[d]), 0);
        for (int rank : {1, 2, 7, n - 1}) {
            std::vector<float> out(40);
            ASSERT_EQ(runW(kSorted[f], x, n, float(rank), out), 0);
            for (std::size_t r = n - 1; r < 40; ++r) {
                std::vector<float> mags;
                for (int d = 2; d <= n; ++d) mags.push_back(std::fabs(values[d][r]));
                std::sort(mags.rbegin(), mags.rend());
                EXPECT_EQ(std::fabs(out[r]), mags[rank - 1]);
            }
        }
    }
    // A constant window: the details vanish, so the rebuilt value is 0 at any threshold.
    std::vector<float> flat(20, 5.0f);
    std::vector<float> out(20);
    ASSERT_EQ(runW(WaveletFilteringDaub4, flat, 8, 0.0f, out), 0);
    for (std::size_t r = 7; r < 20; ++r) EXPECT_NEAR(out[r], 0.0f, 1e-5);
    ASSERT_EQ(runW(WaveletValueDaub20, flat, 8, 3.0f, out), 0);
    for (std::size_t r = 7; r < 20; ++r) EXPECT_NEAR(out[r], 0.0f, 1e-4);
}

TEST(Wavelets, HaarThresholdKeepsTheLargestDetailsAndTheLastPosition)
{
    // Window 0, 0, 0, 8 transforms to (4, -4, 0, -8h) with h = 0.7071067811865. T = 100 keeps
    // only the largest detail, -8h at position 4 (kept in any case); rebuilt last value 8 h h = 4.
    std::vector<float> x{0, 0, 0, 8};
    std::vector<float> out(4);
    ASSERT_EQ(runW(WaveletFilteringHaar, x, 4, 100.0f, out), 0);
    EXPECT_NEAR(out[3], 4.0f, 1e-5);
    // T = 0 keeps every detail: 8 - mean 2 = 6.
    ASSERT_EQ(runW(WaveletFilteringHaar, x, 4, 0.0f, out), 0);
    EXPECT_NEAR(out[3], 6.0f, 1e-5);
}

TEST(Wavelets, InvalidParametersAndShortInput)
{
    auto x = randomColumn(20, 2, 0);
    struct Case
    {
        Fn fn;
        float n, p;
    } cases[] = {
        {WaveletValueHaar, 6, 1},     {WaveletValueHaar, 1, 1},     {WaveletValueHaar, M, 1},
        {WaveletValueHaar, 8, 9},     {WaveletValueDaub4, 8, 0},    {WaveletSortedHaar, 8, 8},
        {WaveletSortedDaub12, 8, M},  {WaveletFilteringDaub20, 8, -1},
        {WaveletFilteringHaar, 8, 100.5f}, {WaveletFilteringHaar, 8, M},
    };
    for (const Case& c : cases) {
        std::vector<float> out(20, -7.0f);
        EXPECT_EQ(runW(c.fn, x, c.n, c.p, out), 1);
        EXPECT_TRUE(sameColumn(out, std::vector<float>(20, -7.0f)));
    }
    std::vector<float> out(20, -7.0f);
    EXPECT_EQ(runW(WaveletValueHaar, x, 8, 8, out), 0);  // d = N is valid
    std::vector<float> shortIn(5, 1.0f), shortOut(5, -7.0f);
    EXPECT_EQ(runW(WaveletValueDaub4, shortIn, 8, 1, shortOut), 0);
    EXPECT_TRUE(sameColumn(shortOut, std::vector<float>(5, M)));
}

} // namespace
} // namespace corv::indlib::test

namespace corv::indlib::test {
namespace {

TEST(Wavelets, MissingValuesInsideWindowsTakePartAsNumbers)
{
    // A missing value is the number 3.4E38: it may overflow the coefficients, but every export
    // finishes and writes every computed row.
    auto x = randomColumn(300, 12, 5);
    for (std::size_t i = 0; i < x.size(); i += 11) x[i] = M;
    for (int f = 0; f < 4; ++f) {
        for (int rank = 1; rank <= 31; rank += 5) {
            std::vector<float> out(x.size(), -7.0f);
            ASSERT_EQ(runW(kSorted[f], x, 32, float(rank), out), 0);
            for (std::size_t r = 31; r < x.size(); ++r) EXPECT_NE(out[r], -7.0f);
        }
        std::vector<float> out(x.size(), -7.0f);
        ASSERT_EQ(runW(kFiltering[f], x, 16, 50.0f, out), 0);
    }
}

} // namespace
} // namespace corv::indlib::test

namespace corv::indlib::test {
namespace {

// The threshold is g x T x 0.01 formed in extended precision and then stored as Single. Windows
// (0, 0, v, -9) transform to (smooth, P, 0, g) with |P| < |g|; for each, thresholds T close to
// 100 |P| / |g| are tried until one puts P on different sides of that threshold and of
// g x (T x 0.01 as Single); the filtered last value must then follow the first.
TEST(Wavelets, FilteringThresholdIsFormedInExtendedPrecision)
{
    int cases = 0;
    for (int i = 0; i < 4000 && cases < 5; ++i) {
        std::vector<float> x{0.0f, 0.0f, 1.0f + float(i) * 0.000731f, -9.0f};
        std::vector<float> pos2(4), pos4(4);
        ASSERT_EQ(runW(WaveletValueHaar, x, 4, 2, pos2), 0);
        ASSERT_EQ(runW(WaveletValueHaar, x, 4, 4, pos4), 0);
        const float p = std::fabs(pos2[3]);
        const float g = std::fabs(pos4[3]);
        ASSERT_LT(p, g);
        float t = 100.0f * p / g;
        for (int s = 0; s < 40; ++s) t = std::nextafter(t, 0.0f);
        for (int s = 0; s < 80; ++s, t = std::nextafter(t, 101.0f)) {
            const float tauExtended = static_cast<float>(static_cast<long double>(g) * t * 0.01f);
            const float tauSingle = g * (t * 0.01f);
            const bool zeroed = p < tauExtended;
            if (zeroed == (p < tauSingle)) continue;
            std::vector<float> kept(4), dropped(4), out(4);
            ASSERT_EQ(runW(WaveletFilteringHaar, x, 4, 0.0f, kept), 0);
            ASSERT_EQ(runW(WaveletFilteringHaar, x, 4, 100.0f, dropped), 0);
            ASSERT_NE(kept[3], dropped[3]);
            ASSERT_EQ(runW(WaveletFilteringHaar, x, 4, t, out), 0);
            EXPECT_EQ(out[3], zeroed ? dropped[3] : kept[3]) << "T " << t << " window " << i;
            ++cases;
            break;
        }
    }
    EXPECT_GT(cases, 0);
}

} // namespace
} // namespace corv::indlib::test
