// Fourier indicators and band filters over a sliding window of N rows (N a power of two): a
// radix-2 decimation-in-time transform of each window, unscaled, with the angle step 6.28318 / N.

#include "indlib/frame/Frame.h"

#include <tqrind32/fourier.h>

#include <cmath>
#include <optional>
#include <utility>

namespace corv::indlib {
namespace {

enum class FftMeasure { Power, Amplitude, Angle, Real, Imaginary };
enum FftFilterShape { kRectangle = 0, kTriangle = 1, kTrapezoid = 2, kGauss = 3, kParabola = 4 };

// Window length: a power of two of at least 2 (the 16-bit conversion caps it at 16384).
bool validWindow(int n)
{
    return n >= 2 && (n & (n - 1)) == 0;
}

class FftWorkspace
{
public:
    ~FftWorkspace() { FftRelease(); }

    bool FftAllocate(int n, bool filter)
    {
        real = take<float>(n);
        imag = take<float>(n);
        scratch = take<float>(n);
        cosine = take<float>(n);
        minusSine = take<float>(n);
        weights = take<float>(n);
        reversal = take<std::int16_t>(n);
        if (filter) {
            sine = take<float>(n);
            response = take<float>(n / 2);
        }
        return ok_;
    }

    void FftRelease()
    {
        for (int i = 0; i < count_; ++i) FreeHeap(blocks_[i]);
        count_ = 0;
    }

    // Fills the tables and the weights; returns log2 N.
    int FftPrepareTables(int n)
    {
        int stages = 0;
        for (int m = n; m > 1 && (m % 2) == 0; m /= 2) ++stages;
        for (int i = 0; i < n; ++i) {
            int r = 0;
            for (int b = 0; b < stages; ++b)
                if (i & (1 << b)) r |= 1 << (stages - 1 - b);
            reversal[i] = static_cast<std::int16_t>(r);
        }
        const float step = static_cast<float>(6.28318 / n);
        for (int i = 0; i < n; ++i) {
            const long double a = static_cast<long double>(i) * step;
            cosine[i] = static_cast<float>(std::cos(a));
            minusSine[i] = static_cast<float>(-std::sin(a));
            if (sine != nullptr) sine[i] = static_cast<float>(std::sin(a));
            weights[i] = 1.0f;
        }
        return stages;
    }

    // In-place butterflies; `second` is the minus-sine table (direct) or the sine table (inverse).
    void FftButterflies(int n, const float* second)
    {
        for (int d = 2; d <= n; d *= 2) {
            const int c = n / d;
            const int half = d / 2;
            for (int i = 0; i < half; ++i) {
                const int k = i * c;
                const long double wr = cosine[k];
                const long double wi = second[k];
                for (int a = i; a < n; a += d) {
                    const int b = a + half;
                    // The twiddle product is formed in extended precision and kept as Single.
                    const float tr = static_cast<float>(real[b] * wr - imag[b] * wi);
                    const float ti = static_cast<float>(real[b] * wi + imag[b] * wr);
                    const float ar = real[a];
                    const float ai = imag[a];
                    real[b] = ar - tr;
                    imag[b] = ai - ti;
                    real[a] = ar + tr;
                    imag[a] = ai + ti;
                }
            }
        }
    }

    // Direct transform of x[0..n-1] (oldest first).
    void transform(const float* x, int n)
    {
        for (int i = 0; i < n; ++i) {
            const int r = reversal[i];
            real[i] = weights[r] * x[r];
            imag[i] = 0.0f;
        }
        FftButterflies(n, minusSine);
    }

    // Permutes both data buffers by the bit-reversal table, through the scratch buffer.
    void permute(int n)
    {
        for (int i = 0; i < n; ++i) scratch[i] = real[reversal[i]];
        std::swap(real, scratch);
        for (int i = 0; i < n; ++i) scratch[i] = imag[reversal[i]];
        std::swap(imag, scratch);
    }

    // Gain per bin 0 .. n/2 - 1 of the band between the periods pLo (0: no upper frequency edge)
    // and pHi.
    void FftShapeResponse(int shape, int n, float pLo, float pHi)
    {
        const float nf = static_cast<float>(n);
        float lo = nf / pHi;
        const float hi = pLo == 0.0f ? nf - lo : nf / pLo;
        if (pHi >= 2.0f * nf) lo = -hi;
        const int bins = n / 2;
        if (hi == lo) {
            const int at = static_cast<int>(lo + 0.5f);
            for (int i = 0; i < bins; ++i) response[i] = i == at ? 1.0f : 0.0f;
            return;
        }
        const double l = lo, h = hi;
        const double w = h - l;
        const double m = (l + h) / 2.0;
        for (int i = 0; i < bins; ++i) {
            double g = 0.0;
            switch (shape) {
            case kRectangle: g = (i >= l && i <= h) ? 1.0 : 0.0; break;
            case kTriangle: {
                const double a = (3 * l - h) / 2, b = (3 * h - l) / 2;
                if (i < a) g = 0.0;
                else if (i <= m) g = (i - a) / w;
                else if (i < b) g = (b - i) / w;
                else g = 0.0;
                break;
            }
            case kTrapezoid: {
                const double a = (5 * l - h) / 4, b = (3 * l + h) / 4;
                const double c = (3 * h + l) / 4, d = (5 * h - l) / 4;
                if (i < a) g = 0.0;
                else if (i < b) g = 2 * (i - a) / w;
                else if (i <= c) g = 1.0;
                else if (i < d) g = 2 * (d - i) / w;
                else g = 0.0;
                break;
            }
            case kGauss: {
                const double z = 2 * (i - m) / w;
                g = std::exp(-std::log(2.0) * z * z);
                break;
            }
            default: {
                const double z = (i - m) / w;
                g = std::max(0.0, 1 - 2 * z * z);
                break;
            }
            }
            response[i] = static_cast<float>(g);
        }
    }

    // Filters the window and returns its value at position n/2.
    float filter(const float* x, int n)
    {
        transform(x, n);
        for (int i = 0; i < n / 2; ++i) {
            const float g = response[i];
            real[i] *= g;
            imag[i] *= g;
            real[n - 1 - i] *= g;
            imag[n - 1 - i] *= g;
        }
        permute(n);
        FftButterflies(n, sine);
        return static_cast<float>(static_cast<double>(real[n / 2]) / weights[n / 2] / n);
    }

    float* real = nullptr;
    float* imag = nullptr;
    float* scratch = nullptr;
    float* cosine = nullptr;
    float* minusSine = nullptr;
    float* sine = nullptr;
    float* weights = nullptr;
    std::int16_t* reversal = nullptr;
    float* response = nullptr;

private:
    template <class T>
    T* take(int count)
    {
        void* p = GetHeap(static_cast<std::size_t>(std::max(count, 1)) * sizeof(T));
        if (p == nullptr) {
            ok_ = false;
            return nullptr;
        }
        blocks_[count_++] = p;
        return static_cast<T*>(p);
    }

    void* blocks_[9] = {};
    int count_ = 0;
    bool ok_ = true;
};

// Bin of a period: the integer part of N / P + 0.5, at most N/2 - 1.
int binOf(int n, float period)
{
    const double v = static_cast<double>(static_cast<float>(n)) / period + 0.5;
    int k = v < 2147483647.0 ? static_cast<int>(v) : n;
    if (k >= n / 2) k = n / 2 - 1;
    return k;
}

bool readWindowAndInput(FloatColumn& in, FloatColumn& out, int& n)
{
    out = output();
    in = operand(1);
    float nf = 0.0f;
    if (out.empty() || in.empty() || !readNumber(2, nf)) return false;
    n = toPeriod(nf);
    return validWindow(n);
}

// Warm-up rows and the per-row loop shared by every export; `row(window)` gives the value of
// one full window to store, or nothing for a row written missing directly.
template <class Row>
IndicatorStatus slide(FloatColumn in, FloatColumn out, int n, Row&& row)
{
    const std::ptrdiff_t rows = std::min(in.n, out.n);
    fillMissing(out.first, out.first + std::min<std::ptrdiff_t>(n - 1, rows));
    if (in.n < n) return kStatusDone;
    return withStore([&](auto store) {
        for (std::ptrdiff_t r = n - 1; r < rows; ++r) {
            const std::optional<float> v = row(in.first + r - n + 1);
            if (v)
                store.value(out.first + r, *v);
            else
                out[r] = kMissing;
        }
        return kStatusDone;
    });
}

template <FftMeasure kMeasure>
IndicatorStatus fftMeasure()
{
    FloatColumn in, out;
    int n;
    if (!readWindowAndInput(in, out, n)) return kStatusInvalid;
    constexpr bool kBand = kMeasure == FftMeasure::Power || kMeasure == FftMeasure::Amplitude;
    float p1 = 0.0f, p2 = 0.0f;
    if (!readNumber(3, p1) || isMissing(p1) || !(p1 > 2.0f)) return kStatusInvalid;
    if (kBand) {
        if (!readNumber(4, p2) || isMissing(p2) || !(p2 > 2.0f) || p2 < p1) return kStatusInvalid;
    }
    FftWorkspace ws;
    if (!ws.FftAllocate(n, false)) return kStatusNoMemory;
    ws.FftPrepareTables(n);
    const int kLo = kBand ? binOf(n, p2) : binOf(n, p1);
    const int kHi = binOf(n, p1);
    return slide(in, out, n, [&](const float* window) -> std::optional<float> {
        ws.transform(window, n);
        switch (kMeasure) {
        case FftMeasure::Power:
        case FftMeasure::Amplitude: {
            long double sum = 0.0L;
            for (int k = kLo; k <= kHi; ++k) {
                const long double p = static_cast<long double>(ws.real[k]) * ws.real[k] +
                                      static_cast<long double>(ws.imag[k]) * ws.imag[k];
                sum += kMeasure == FftMeasure::Power ? p : std::sqrt(p);
            }
            return static_cast<float>(sum);
        }
        case FftMeasure::Real: return ws.real[kHi];
        case FftMeasure::Imaginary: return ws.imag[kHi];
        default: {
            const double re = ws.real[kHi], im = ws.imag[kHi];
            if (re == 0.0 && im == 0.0) return std::nullopt;
            return static_cast<float>(std::atan(im / re));
        }
        }
    });
}

template <int kShape>
IndicatorStatus fftFilter()
{
    FloatColumn in, out;
    int n;
    if (!readWindowAndInput(in, out, n)) return kStatusInvalid;
    float pLo = 0.0f, pHi = 0.0f;
    if (!readNumber(3, pLo) || !readNumber(4, pHi)) return kStatusInvalid;
    if (isMissing(pLo) || isMissing(pHi) || !(pLo >= 0.0f) || !(pHi > 2.0f) || pHi < pLo)
        return kStatusInvalid;
    FftWorkspace ws;
    if (!ws.FftAllocate(n, true)) return kStatusNoMemory;
    ws.FftPrepareTables(n);
    ws.FftShapeResponse(kShape, n, pLo, pHi);
    return slide(in, out, n,
                 [&](const float* window) -> std::optional<float> { return ws.filter(window, n); });
}

} // namespace
} // namespace corv::indlib

using namespace corv::indlib;

extern "C" {

TQRIND32_API std::int16_t FFTPower(void) { return fftMeasure<FftMeasure::Power>(); }
TQRIND32_API std::int16_t FFTAmplitude(void) { return fftMeasure<FftMeasure::Amplitude>(); }
TQRIND32_API std::int16_t FFTAngle(void) { return fftMeasure<FftMeasure::Angle>(); }
TQRIND32_API std::int16_t FFTReal(void) { return fftMeasure<FftMeasure::Real>(); }
TQRIND32_API std::int16_t FFTImaginary(void) { return fftMeasure<FftMeasure::Imaginary>(); }
TQRIND32_API std::int16_t FFTFilteringRectangle(void) { return fftFilter<kRectangle>(); }
TQRIND32_API std::int16_t FFTFilteringTriangle(void) { return fftFilter<kTriangle>(); }
TQRIND32_API std::int16_t FFTFilteringTrapezoid(void) { return fftFilter<kTrapezoid>(); }
TQRIND32_API std::int16_t FFTFilteringGauss(void) { return fftFilter<kGauss>(); }
TQRIND32_API std::int16_t FFTFilteringParabola(void) { return fftFilter<kParabola>(); }

} // extern "C"
