// Wavelet indicators: a full periodic discrete wavelet transform (pyramid algorithm) of a window
// of N rows sliding over one column, with the Haar or a Daubechies orthonormal filter.

#include "indlib/frame/Frame.h"
#include "indlib/frame/Windows.h"

#include <tqrind32/wavelets.h>

#include <algorithm>
#include <cmath>

namespace corv::indlib {
namespace {

constexpr double kHaar = 0.7071067811865;  // as written, not 1/sqrt(2)

// Daubechies 4-coefficient filter: (1 + sqrt3)/(4 sqrt2), (3 + sqrt3)/(4 sqrt2), (3 - sqrt3)/(4 sqrt2),
// (1 - sqrt3)/(4 sqrt2).
constexpr double kDaub4[4] = {0.4829629131445341, 0.8365163037378079, 0.2241438680420134,
                              -0.1294095225512604};

// Daubechies orthonormal scaling filters with 12 and 20 coefficients (6 and 10 vanishing
// moments), normalised to sum sqrt(2), to 12 decimals; from I. Daubechies, Ten Lectures on
// Wavelets, SIAM 1992, Table 6.1.
constexpr float kDaub12[12] = {0.111540743350f,  0.494623890398f,  0.751133908021f,
                               0.315250351709f,  -0.226264693965f, -0.129766867567f,
                               0.097501605587f,  0.027522865530f,  -0.031582039318f,
                               0.000553842201f,  0.004777257511f,  -0.001077301085f};
constexpr float kDaub20[20] = {
    0.026670057901f,  0.188176800078f,  0.527201188932f,  0.688459039454f,  0.281172343661f,
    -0.249846424327f, -0.195946274377f, 0.127369340336f,  0.093057364604f,  -0.071394147166f,
    -0.029457536822f, 0.033212674059f,  0.003606553567f,  -0.010733175483f, 0.001395351747f,
    0.001992405295f,  -0.000685856695f, -0.000116466855f, 0.000093588670f,  -0.000013264203f};

enum class WaveletFilter { Haar, Daub4, Daub12, Daub20 };
enum class WaveletOutput { Value, Sorted, Filtering };

// Filter set of the periodic step: c, its mirror r (r_m = (-1)^(m+1) c_(K+1-m)) and the offset.
struct FilterSet
{
    int k = 0;
    int offset = 0;
    double c[20] = {};
    double r[20] = {};
};

FilterSet WaveletSetFilter(WaveletFilter f)
{
    FilterSet s;
    switch (f) {
    case WaveletFilter::Haar:
        s.k = 2;
        s.c[0] = s.c[1] = kHaar;
        break;
    case WaveletFilter::Daub4:
        s.k = 4;
        std::copy(kDaub4, kDaub4 + 4, s.c);
        break;
    case WaveletFilter::Daub12:
        s.k = 12;
        std::copy(kDaub12, kDaub12 + 12, s.c);
        s.offset = 1 - s.k / 2;
        break;
    case WaveletFilter::Daub20:
        s.k = 20;
        std::copy(kDaub20, kDaub20 + 20, s.c);
        s.offset = 1 - s.k / 2;
        break;
    }
    for (int m = 1; m <= s.k; ++m) s.r[m - 1] = ((m % 2) == 1 ? 1.0 : -1.0) * s.c[s.k - m];
    return s;
}

// One step on positions 1..n of `a` (1-based), result through `b` back into `a`.
bool WaveletStepPeriodic(const FilterSet& f, float* a, float* b, int n, bool direct)
{
    const int half = n / 2;
    // Position of tap 1 for output i, 0-based: (2i - 2 + o + 1) mod n; the taps then walk on by
    // one, wrapping around the n values.
    auto firstTap = [&](int i) {
        int p = (2 * i - 1 + f.offset) % n;
        if (p < 0) p += n;
        return p;
    };
    if (direct) {
        for (int i = 1; i <= half; ++i) {
            long double s = 0.0L, d = 0.0L;
            int p = firstTap(i);
            for (int k = 0; k < f.k; ++k) {
                const long double v = a[p + 1];
                s += f.c[k] * v;
                d += f.r[k] * v;
                if (++p == n) p = 0;
            }
            b[i] = static_cast<float>(s);
            b[half + i] = static_cast<float>(d);
        }
        for (int i = 1; i <= n; ++i) a[i] = b[i];
    } else {
        // The transpose, accumulated in extended precision per position, stored as Single.
        long double* acc = workBuffer<long double, 6>(static_cast<std::size_t>(n) + 1);
        if (acc == nullptr) return false;
        std::fill(acc, acc + n + 1, 0.0L);
        for (int i = 1; i <= half; ++i) {
            const long double s = a[i];
            const long double d = a[half + i];
            int p = firstTap(i);
            for (int k = 0; k < f.k; ++k) {
                acc[p + 1] += f.c[k] * s + f.r[k] * d;
                if (++p == n) p = 0;
            }
        }
        for (int p = 1; p <= n; ++p) b[p] = static_cast<float>(acc[p]);
        for (int i = 1; i <= n; ++i) a[i] = b[i];
    }
    return true;
}

void WaveletStepHaar(float* a, float* b, int n, bool direct)
{
    const int half = n / 2;
    if (direct) {
        for (int i = 1; i <= half; ++i) {
            const long double x = a[2 * i - 1], y = a[2 * i];
            b[i] = static_cast<float>((x + y) * kHaar);
            b[half + i] = static_cast<float>((x - y) * kHaar);
        }
    } else {
        for (int i = 1; i <= half; ++i) {
            const long double s = a[i], d = a[half + i];
            b[2 * i - 1] = static_cast<float>((s + d) * kHaar);
            b[2 * i] = static_cast<float>((s - d) * kHaar);
        }
    }
    for (int i = 1; i <= n; ++i) a[i] = b[i];
}

// False when the working memory of the inverse step cannot be had.
bool WaveletPyramid(const FilterSet& f, bool haar, float* a, float* b, int n, bool direct)
{
    for (int m = direct ? n : 2; direct ? m >= 2 : m <= n; m = direct ? m / 2 : m * 2) {
        if (haar)
            WaveletStepHaar(a, b, m, direct);
        else if (!WaveletStepPeriodic(f, a, b, m, direct))
            return false;
    }
    return true;
}

// Larger magnitude first. A coefficient that is not a number (a window holding missing values
// can overflow) ranks below every other, which keeps the ordering strict and weak.
bool WaveletCompareMagnitude(float x, float y)
{
    const float kx = std::isnan(x) ? -1.0f : std::fabs(x);
    const float ky = std::isnan(y) ? -1.0f : std::fabs(y);
    return kx > ky;
}

template <WaveletFilter kFilter, WaveletOutput kOutput>
IndicatorStatus wavelet()
{
    const FloatColumn out = output();
    const FloatColumn in = operand(1);
    float nf = 0.0f, p = 0.0f;
    if (out.empty() || in.empty() || !readNumber(2, nf) || !readNumber(3, p)) return kStatusInvalid;
    const int n = toPeriod(nf);
    if (n < 2 || (n & (n - 1)) != 0) return kStatusInvalid;
    int d = 0;
    if constexpr (kOutput == WaveletOutput::Filtering) {
        if (isMissing(p) || !(p >= 0.0f && p <= 100.0f)) return kStatusInvalid;
    } else {
        d = toPeriod(p);
        const int top = kOutput == WaveletOutput::Value ? n : n - 1;
        if (d < 1 || d > top) return kStatusInvalid;
    }

    float* a = static_cast<float*>(GetHeap(static_cast<std::size_t>(n + 1) * sizeof(float)));
    float* b = static_cast<float*>(GetHeap(static_cast<std::size_t>(n + 1) * sizeof(float)));
    if (a == nullptr || b == nullptr) {
        FreeHeap(a);
        FreeHeap(b);
        return kStatusNoMemory;
    }
    const std::ptrdiff_t rows = std::min(in.n, out.n);
    fillMissing(out.first, out.first + std::min<std::ptrdiff_t>(n - 1, rows));
    if (in.n < n) {
        FreeHeap(a);
        FreeHeap(b);
        return kStatusDone;
    }
    const FilterSet filter = WaveletSetFilter(kFilter);
    constexpr bool kHaarStep = kFilter == WaveletFilter::Haar;

    const IndicatorStatus status = withStore([&](auto store) {
        for (std::ptrdiff_t r = n - 1; r < rows; ++r) {
            std::copy(in.first + r - n + 1, in.first + r + 1, a + 1);
            WaveletPyramid(filter, kHaarStep, a, b, n, true);
            float v;
            if constexpr (kOutput == WaveletOutput::Value) {
                v = a[d];
            } else if constexpr (kOutput == WaveletOutput::Sorted) {
                std::sort(a + 2, a + n + 1, WaveletCompareMagnitude);
                v = a[d + 1];
            } else {
                float g = 0.0f;
                for (int i = 2; i <= n; ++i) g = std::max(g, std::fabs(a[i]));
                // g x T x 0.01 in extended precision, kept as Single.
                const float tau = static_cast<float>(static_cast<long double>(g) * p * 0.01f);
                for (int i = 2; i <= n - 1; ++i)
                    if (std::fabs(a[i]) < tau) a[i] = 0.0f;
                a[1] = 0.0f;
                if (!WaveletPyramid(filter, kHaarStep, a, b, n, false)) return kStatusNoMemory;
                v = a[n];
            }
            store.value(out.first + r, v);
        }
        return kStatusDone;
    });
    FreeHeap(a);
    FreeHeap(b);
    return status;
}

} // namespace
} // namespace corv::indlib

using namespace corv::indlib;

#define WAVELET_EXPORTS(F)                                                                          \
    TQRIND32_API std::int16_t WaveletValue##F(void) { return wavelet<WaveletFilter::F, WaveletOutput::Value>(); } \
    TQRIND32_API std::int16_t WaveletSorted##F(void) { return wavelet<WaveletFilter::F, WaveletOutput::Sorted>(); } \
    TQRIND32_API std::int16_t WaveletFiltering##F(void) { return wavelet<WaveletFilter::F, WaveletOutput::Filtering>(); }

extern "C" {

WAVELET_EXPORTS(Haar)
WAVELET_EXPORTS(Daub4)
WAVELET_EXPORTS(Daub12)
WAVELET_EXPORTS(Daub20)

} // extern "C"
