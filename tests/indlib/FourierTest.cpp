// Fourier indicators and filters against a direct discrete Fourier transform in double
// precision, plus the edge cases of the window and period parameters.

#include "IndlibTestSupport.h"

#include <tqrind32/fourier.h>

#include <complex>

namespace corv::indlib::test {
namespace {

using Fn = std::int16_t (*)();
using Cx = std::complex<double>;

std::int16_t runFft(Fn fn, std::vector<float>& x, std::vector<float> params, std::vector<float>& out)
{
    Call call;
    call.column(x);
    for (float p : params) call.number(p);
    return call.run(out, fn);
}

std::vector<Cx> dft(const float* x, int n)
{
    std::vector<Cx> X(n);
    for (int k = 0; k < n; ++k)
        for (int t = 0; t < n; ++t) X[k] += double(x[t]) * std::polar(1.0, -2 * M_PI * k * t / n);
    return X;
}

int bin(int n, float p)
{
    int k = static_cast<int>(double(float(n)) / p + 0.5);
    return std::min(k, n / 2 - 1);
}

std::vector<float> signal(std::size_t rows, unsigned seed)
{
    std::mt19937 rng(seed);
    std::normal_distribution<float> noise(0.0f, 0.3f);
    std::vector<float> x(rows);
    for (std::size_t i = 0; i < rows; ++i)
        x[i] = float(std::sin(i * 2 * M_PI / 10.0) + 0.5 * std::cos(i * 2 * M_PI / 4.0)) + noise(rng);
    return x;
}

TEST(Fourier, MeasuresMatchADirectTransform)
{
    const int n = 32;
    auto x = signal(100, 3);
    std::vector<float> power(100), amp(100), re(100), im(100), angle(100);
    ASSERT_EQ(runFft(FFTPower, x, {n, 3.5f, 12.0f}, power), 0);
    ASSERT_EQ(runFft(FFTAmplitude, x, {n, 3.5f, 12.0f}, amp), 0);
    ASSERT_EQ(runFft(FFTReal, x, {n, 10.0f}, re), 0);
    ASSERT_EQ(runFft(FFTImaginary, x, {n, 10.0f}, im), 0);
    ASSERT_EQ(runFft(FFTAngle, x, {n, 10.0f}, angle), 0);
    const int kLo = bin(n, 12.0f), kHi = bin(n, 3.5f), k = bin(n, 10.0f);
    for (int r = 0; r < 100; ++r) {
        if (r < n - 1) {
            EXPECT_TRUE(miss(power[r]) && miss(re[r]) && miss(angle[r])) << r;
            continue;
        }
        const auto X = dft(&x[r - n + 1], n);
        double p = 0, a = 0;
        for (int b = kLo; b <= kHi; ++b) {
            p += std::norm(X[b]);
            a += std::abs(X[b]);
        }
        EXPECT_NEAR(power[r], p, 1e-3 * p + 1e-3);
        EXPECT_NEAR(amp[r], a, 1e-3 * a + 1e-3);
        EXPECT_NEAR(re[r], X[k].real(), 2e-3);
        EXPECT_NEAR(im[r], X[k].imag(), 2e-3);
        EXPECT_NEAR(angle[r], std::atan(X[k].imag() / X[k].real()), 2e-3);
    }
}

TEST(Fourier, LongPeriodsGiveBinZero)
{
    std::vector<float> x{1, 2, 3, 4, 5, 6};
    std::vector<float> out(6);
    ASSERT_EQ(runFft(FFTReal, x, {4, 9.0f}, out), 0);
    EXPECT_TRUE(sameColumn(out, {M, M, M, 10, 14, 18}));
    ASSERT_EQ(runFft(FFTImaginary, x, {4, 9.0f}, out), 0);
    EXPECT_TRUE(sameColumn(out, {M, M, M, 0, 0, 0}));
    ASSERT_EQ(runFft(FFTAngle, x, {4, 9.0f}, out), 0);
    EXPECT_TRUE(sameColumn(out, {M, M, M, 0, 0, 0}));
    std::vector<float> zeros(6, 0.0f);
    ASSERT_EQ(runFft(FFTAngle, zeros, {4, 9.0f}, out), 0);
    EXPECT_TRUE(sameColumn(out, std::vector<float>(6, M)));
    // N = 2: every bin is clamped to bin 0.
    ASSERT_EQ(runFft(FFTReal, x, {2, 2.5f}, out), 0);
    EXPECT_TRUE(sameColumn(out, {M, 3, 5, 7, 9, 11}));
    // A constant window has no power outside bin 0.
    std::vector<float> flat(40, 7.0f);
    std::vector<float> o40(40);
    ASSERT_EQ(runFft(FFTPower, flat, {16, 3, 8}, o40), 0);
    for (int r = 15; r < 40; ++r) EXPECT_NEAR(o40[r], 0.0f, 1e-3);
    ASSERT_EQ(runFft(FFTPower, flat, {16, 40, 40}, o40), 0);
    EXPECT_NEAR(o40[20], 112.0f * 112.0f, 1.0f);
}

// Gain of a shape at bin i, written from the shapes' definitions.
double gain(int shape, double lo, double hi, int i)
{
    const double w = hi - lo, m = (lo + hi) / 2;
    switch (shape) {
    case 0: return (i >= lo && i <= hi) ? 1 : 0;
    case 1: return std::max(0.0, 1 - std::fabs(i - m) / w * 1.0) * (std::fabs(i - m) <= w ? 1 : 0);
    case 2: {
        const double d = std::fabs(i - m);
        if (d <= w / 4) return 1;
        if (d >= 3 * w / 4) return 0;
        return 2 * (3 * w / 4 - d) / w;
    }
    case 3: return std::pow(2.0, -std::pow(2 * (i - m) / w, 2));
    default: return std::max(0.0, 1 - 2 * std::pow((i - m) / w, 2));
    }
}

TEST(Fourier, FiltersWeightTheSpectrumByTheirShape)
{
    const Fn fns[] = {FFTFilteringRectangle, FFTFilteringTriangle, FFTFilteringTrapezoid,
                      FFTFilteringGauss, FFTFilteringParabola};
    const int n = 32;
    const float pLo = 4.0f, pHi = 8.0f;  // band edges exactly on bins 4 and 8
    const double lo = 4, hi = 8;
    for (int shape = 1; shape < 5; ++shape) {
        EXPECT_NEAR(gain(shape, lo, hi, 4), 0.5, 1e-12);
        EXPECT_NEAR(gain(shape, lo, hi, 8), 0.5, 1e-12);
    }
    auto x = signal(80, 9);
    for (int shape = 0; shape < 5; ++shape) {
        std::vector<float> out(80);
        ASSERT_EQ(runFft(fns[shape], x, {float(n), pLo, pHi}, out), 0);
        for (int r = n - 1; r < 80; ++r) {
            auto X = dft(&x[r - n + 1], n);
            // Bins i and N - 1 - i take the gain of bin i.
            std::vector<Cx> Y = X;
            for (int i = 0; i < n / 2; ++i) {
                const double g = gain(shape, lo, hi, i);
                Y[i] *= g;
                Y[n - 1 - i] *= g;
            }
            Cx y = 0;
            for (int k = 0; k < n; ++k) y += Y[k] * std::polar(1.0, 2 * M_PI * k * (n / 2) / n);
            EXPECT_NEAR(out[r], y.real() / n, 2e-3) << "shape " << shape << " row " << r;
        }
    }
}

TEST(Fourier, RectanglePassingEveryBinGivesTheMiddleOfTheWindow)
{
    auto x = signal(50, 4);
    std::vector<float> out(50);
    ASSERT_EQ(runFft(FFTFilteringRectangle, x, {16, 0, 40}, out), 0);
    for (int r = 0; r < 15; ++r) EXPECT_TRUE(miss(out[r]));
    for (int r = 15; r < 50; ++r) EXPECT_NEAR(out[r], x[r - 8 + 1], 1e-4);
}

TEST(Fourier, InvalidParametersAndShortInput)
{
    auto x = signal(20, 1);
    struct Case
    {
        Fn fn;
        std::vector<float> params;
    } cases[] = {
        {FFTReal, {12, 5}},        {FFTReal, {1, 5}},          {FFTReal, {0, 5}},
        {FFTReal, {M, 5}},         {FFTReal, {-8, 5}},         {FFTReal, {8, 2}},
        {FFTAngle, {8, M}},        {FFTPower, {8, 5, 4}},      {FFTPower, {8, 2, 4}},
        {FFTAmplitude, {8, 3, M}}, {FFTFilteringGauss, {8, -1, 4}},
        {FFTFilteringGauss, {8, 0, 2}}, {FFTFilteringTriangle, {8, 5, 4}},
    };
    for (const Case& c : cases) {
        std::vector<float> out(20, -7.0f);
        EXPECT_EQ(runFft(c.fn, x, c.params, out), 1);
        EXPECT_TRUE(sameColumn(out, std::vector<float>(20, -7.0f)));
    }
    std::vector<float> shortIn(5, 1.0f), shortOut(5, -7.0f);
    EXPECT_EQ(runFft(FFTPower, shortIn, {8, 3, 4}, shortOut), 0);
    EXPECT_TRUE(sameColumn(shortOut, std::vector<float>(5, M)));
}

} // namespace
} // namespace corv::indlib::test

namespace corv::indlib::test {
namespace {

TEST(Fourier, MissingValuesInsideWindowsTakePartAsNumbers)
{
    std::vector<float> x = signal(64, 2);
    x[20] = M;
    std::vector<float> out(64, -7.0f);
    ASSERT_EQ(runFft(FFTReal, x, {8, 40.0f}, out), 0);
    // Bin 0 is the window sum: the rows whose window holds row 20 carry the huge number.
    for (int r = 20; r < 28; ++r) EXPECT_GT(out[r], 1e38f) << r;
    EXPECT_LT(std::fabs(out[28]), 100.0f);
    ASSERT_EQ(runFft(FFTFilteringGauss, x, {8, 3.0f, 8.0f}, out), 0);
}

} // namespace
} // namespace corv::indlib::test

namespace corv::indlib::test {
namespace {

// The single-precision butterfly step by step: tables from the step 6.28318 / N stored as Single,
// each twiddle product t formed in extended precision and stored as Single before it is added to
// and taken from the upper element.
void referenceFft(const float* x, int n, std::vector<float>& re, std::vector<float>& im)
{
    int stages = 0;
    while ((1 << stages) < n) ++stages;
    const float step = static_cast<float>(6.28318 / n);
    std::vector<float> cs(n), ms(n);
    for (int i = 0; i < n; ++i) {
        const long double a = static_cast<long double>(i) * step;
        cs[i] = static_cast<float>(std::cos(a));
        ms[i] = static_cast<float>(-std::sin(a));
    }
    re.assign(n, 0.0f);
    im.assign(n, 0.0f);
    for (int i = 0; i < n; ++i) {
        int r = 0;
        for (int b = 0; b < stages; ++b)
            if (i & (1 << b)) r |= 1 << (stages - 1 - b);
        re[i] = x[r];
    }
    for (int d = 2; d <= n; d *= 2)
        for (int i = 0; i < d / 2; ++i) {
            const int k = i * (n / d);
            for (int a = i; a < n; a += d) {
                const int b = a + d / 2;
                const float tr = static_cast<float>(static_cast<long double>(re[b]) * cs[k] -
                                                    static_cast<long double>(im[b]) * ms[k]);
                const float ti = static_cast<float>(static_cast<long double>(re[b]) * ms[k] +
                                                    static_cast<long double>(im[b]) * cs[k]);
                const float ar = re[a], ai = im[a];
                re[b] = ar - tr;
                im[b] = ai - ti;
                re[a] = ar + tr;
                im[a] = ai + ti;
            }
        }
}

TEST(Fourier, ButterfliesRoundEachTwiddleProductToSingle)
{
    const int n = 64;
    const std::size_t rows = 400;
    std::vector<float> x(rows);
    std::mt19937 rng(17);
    std::uniform_real_distribution<float> u(-1000.0f, 1000.0f);
    for (float& v : x) v = u(rng);
    std::vector<float> re(rows), im(rows);
    ASSERT_EQ(runFft(FFTReal, x, {float(n), 7.0f}, re), 0);
    ASSERT_EQ(runFft(FFTImaginary, x, {float(n), 7.0f}, im), 0);
    const int k = bin(n, 7.0f);
    std::vector<float> rRe, rIm;
    int differing = 0;
    for (std::size_t r = n - 1; r < rows; ++r) {
        referenceFft(&x[r - n + 1], n, rRe, rIm);
        if (re[r] != rRe[k] || im[r] != rIm[k]) ++differing;
    }
    EXPECT_EQ(differing, 0);
}

} // namespace
} // namespace corv::indlib::test
