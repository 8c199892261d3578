// Principal-component indicators: a principal component analysis of a trailing window, redone
// for every row, of N input columns or of one column and its lagged copies.
//
// Per row: means, centred window and scatter matrix (sums of products of centred values, not
// divided by W); then the components in order of decreasing eigenvalue. The components are the
// unit eigenvectors of the scatter matrix; a component whose eigenvalue is below 1E-8 (the first)
// or below 1E-8 times the first eigenvalue (the others) is zero, and so is every later one.
// Signs: on a row without a previous set of components a component points the way a power
// iteration started from (-0.5, -1, -1.5, ...) (the first) or from that vector weighted by the
// previous component and made orthogonal to the earlier ones (the others) would leave it; on
// later rows each component takes the sign that keeps it closest to the same component of the
// row before.

#include "indlib/frame/Frame.h"

#include <tqrind32/pca.h>

#include <eigen3/Eigen/Dense>

#include <cmath>
#include <new>

namespace corv::indlib {
namespace {

using Matrix = Eigen::MatrixXd;
using Vector = Eigen::VectorXd;

// The working memory of one call, taken from GetHeap so that a shortage surfaces as status 2.
class PcaWorkspace
{
public:
    ~PcaWorkspace() { PcaRelease(); }

    // Takes every block; false (status 2) when one cannot be had.
    bool PcaAllocate(int n, int w, int listLength)
    {
        dimension = n;
        window = w;
        const int list = listLength == 0 ? 10 : listLength;
        variables = take<const float*>(static_cast<std::size_t>(std::max(list, n)));
        latest = take<double>(n);
        means = take<double>(n);
        centred = take<double>(static_cast<std::size_t>(n) * static_cast<std::size_t>(w));
        previous = take<double>(static_cast<std::size_t>(n) * n);
        components = take<double>(static_cast<std::size_t>(n) * n);
        eigenvalues = take<double>(n);
        work = take<double>(n);
        if (!ok_) return false;
        previous[0] = 0.0;
        try {
            scatter.resize(n, n);
        } catch (const std::bad_alloc&) {
            return false;
        }
        return true;
    }

    void PcaRelease()
    {
        for (void* p : blocks_) FreeHeap(p);
        blocks_.clear();
    }

    bool hasPrevious() const { return previous[0] != 0.0; }
    double* component(int k) const { return components + static_cast<std::ptrdiff_t>(k) * dimension; }
    double* previousComponent(int k) const { return previous + static_cast<std::ptrdiff_t>(k) * dimension; }

    // Decomposes the window whose variables start at variables[0..N-1] (W rows each).
    bool PcaDecompose()
    {
        const int n = dimension;
        const int w = window;
        for (int j = 0; j < n; ++j) {
            const float* v = variables[j];
            double sum = 0.0;
            for (int t = 0; t < w; ++t) sum += v[t];
            means[j] = sum / w;
            double* c = centred + static_cast<std::ptrdiff_t>(j) * w;
            for (int t = 0; t < w; ++t) c[t] = v[t] - means[j];
            latest[j] = v[w - 1];
        }
        for (int j = 0; j < n; ++j) {
            const double* cj = centred + static_cast<std::ptrdiff_t>(j) * w;
            for (int k = 0; k <= j; ++k) {
                const double* ck = centred + static_cast<std::ptrdiff_t>(k) * w;
                double s = 0.0;
                for (int t = 0; t < w; ++t) s += cj[t] * ck[t];
                scatter(j, k) = s;
                scatter(k, j) = s;
            }
        }
        for (int k = 0; k < n; ++k) {
            eigenvalues[k] = 0.0;
            std::fill(component(k), component(k) + n, 0.0);
        }
        if (!scatter.allFinite()) return finish();
        solver.compute(scatter, Eigen::ComputeEigenvectors);
        if (solver.info() != Eigen::Success) return finish();
        const Vector& values = solver.eigenvalues();     // ascending
        const Matrix& vectors = solver.eigenvectors();
        const bool previousSet = hasPrevious();
        for (int k = 0; k < n; ++k) {
            const int src = n - 1 - k;
            const double lambda = values(src);
            if (k == 0 ? !(lambda >= 1e-8) : !(lambda / eigenvalues[0] >= 1e-8)) break;
            eigenvalues[k] = lambda;
            double* comp = component(k);
            for (int l = 0; l < n; ++l) comp[l] = vectors(l, src);
            if (!previousSet) {
                // The direction a power iteration from the fixed start vector converges to.
                for (int l = 0; l < n; ++l) work[l] = -(l + 1) * 0.5;
                if (k > 0) {
                    const double* before = component(k - 1);
                    for (int l = 0; l < n; ++l) work[l] *= before[l];
                    PcaOrthogonalize(k);
                }
                if (PcaDot(work, comp) < 0.0)
                    for (int l = 0; l < n; ++l) comp[l] = -comp[l];
            }
        }
        return finish();
    }

    // 100 x share of component c (0-based), 0 when the total is 0.
    double PcaExplainedShare(int c) const
    {
        long double total = 0.0L;
        for (int k = 0; k < dimension; ++k) total += eigenvalues[k];
        if (total == 0.0L) return 0.0;
        return static_cast<double>(eigenvalues[c] / total);
    }

    double PcaScore(int c) const
    {
        const double* comp = component(c);
        long double s = 0.0L;
        for (int j = 0; j < dimension; ++j) s += comp[j] * (latest[j] - means[j]);
        return static_cast<double>(s);
    }

    double PcaReconstruct(double q, int v) const
    {
        long double result = means[v];
        if (q > 0.0) {
            long double total = 0.0L;
            for (int k = 0; k < dimension; ++k) total += eigenvalues[k];
            long double cumulative = 0.0L;
            for (int c = 0; c < dimension; ++c) {
                result += component(c)[v] * PcaScore(c);
                if (total != 0.0L) cumulative += eigenvalues[c] / total;
                if (cumulative >= q) break;
            }
        }
        return static_cast<double>(result);
    }

    int dimension = 0;
    int window = 0;
    const float** variables = nullptr;

private:
    template <class T>
    T* take(std::size_t count)
    {
        void* p = GetHeap(std::max<std::size_t>(count, 1) * sizeof(T));
        if (p == nullptr) {
            ok_ = false;
            return nullptr;
        }
        blocks_.push_back(p);
        return static_cast<T*>(p);
    }

    // Makes `work` orthogonal to components 0..k-1 (classical Gram-Schmidt: every coefficient
    // from the same vector first).
    void PcaOrthogonalize(int k)
    {
        const int n = dimension;
        double coefficients[64];
        std::vector<double> wide;
        double* a = coefficients;
        if (k > 64) {
            wide.resize(k);
            a = wide.data();
        }
        for (int j = 0; j < k; ++j) {
            const double nn = PcaNormSquared(component(j));
            a[j] = nn != 0.0 ? PcaDot(work, component(j)) / nn : 0.0;
        }
        for (int j = 0; j < k; ++j)
            for (int l = 0; l < n; ++l) work[l] -= a[j] * component(j)[l];
    }
    double PcaDot(const double* a, const double* b) const
    {
        double s = 0.0;
        for (int l = 0; l < dimension; ++l) s += a[l] * b[l];
        return s;
    }
    double PcaNormSquared(const double* a) const { return PcaDot(a, a); }

    // Sign rule against the previous row, then this row's components become the previous set.
    bool finish()
    {
        const int n = dimension;
        if (hasPrevious()) {
            for (int k = 0; k < n; ++k) {
                double* v = component(k);
                const double* p = previousComponent(k);
                double plus = 0.0, minus = 0.0;
                for (int l = 0; l < n; ++l) {
                    plus += (p[l] + v[l]) * (p[l] + v[l]);
                    minus += (p[l] - v[l]) * (p[l] - v[l]);
                }
                if (plus < minus)
                    for (int l = 0; l < n; ++l) v[l] = -v[l];
            }
        }
        std::copy(components, components + static_cast<std::ptrdiff_t>(n) * n, previous);
        return true;
    }

    double* latest = nullptr;
    double* means = nullptr;
    double* centred = nullptr;
    double* previous = nullptr;
    double* components = nullptr;
    double* eigenvalues = nullptr;
    double* work = nullptr;
    Matrix scatter;
    Eigen::SelfAdjointEigenSolver<Matrix> solver;
    std::vector<void*> blocks_;
    bool ok_ = true;
};

enum class PcaOutput { Score, Share, Filter };

// Shared frame: `inputs` are the variables' columns (N-input family) or the one input (lag
// family, lags >= 0); `window` W; `choice` c (1-based) or v; `fraction` T x 0.01 for the filter.
IndicatorStatus runPca(PcaOutput kind, const FloatColumn* inputs, int inputCount, int lags,
                       int window, int choice, float threshold)
{
    const FloatColumn out = output();
    const bool lagFamily = lags >= 0;
    const int n = lagFamily ? lags + 1 : inputCount;
    const std::ptrdiff_t first = inputs[0].n;
    const std::ptrdiff_t span = static_cast<std::ptrdiff_t>(window) + (lagFamily ? lags : 0);

    PcaWorkspace ws;
    if (!ws.PcaAllocate(n, window, lagFamily ? n : 0)) return kStatusNoMemory;

    // Rows that every column has; the output is written at the same positions as the inputs.
    std::ptrdiff_t rows = std::min(first, out.n);
    for (int i = 1; i < inputCount; ++i) rows = std::min(rows, inputs[i].n);
    fillMissing(out.first, out.first + std::min(std::min(span - 1, first), out.n));
    if (first < span) return kStatusDone;

    const double q = static_cast<double>(threshold * 0.01f);
    return withStore([&](auto store) {
        for (std::ptrdiff_t r = span - 1; r < rows; ++r) {
            for (int j = 0; j < n; ++j) {
                if (lagFamily) {
                    const std::ptrdiff_t end = r - (lags - j);  // variable j+1 lagged by L-j rows
                    ws.variables[j] = inputs[0].first + end - window + 1;
                } else {
                    ws.variables[j] = inputs[j].first + r - window + 1;
                }
            }
            ws.PcaDecompose();
            double v;
            switch (kind) {
            case PcaOutput::Score: v = ws.PcaScore(choice - 1); break;
            case PcaOutput::Share: v = ws.PcaExplainedShare(choice - 1) * 100.0; break;
            default: v = ws.PcaReconstruct(q, choice - 1); break;
            }
            store.value(out.first + r, static_cast<float>(v));
        }
        // Rows the shorter columns do not reach hold no value.
        if (rows < std::min(first, out.n)) fillMissing(out.first + rows, out.first + std::min(first, out.n));
        return kStatusDone;
    });
}

template <int N, PcaOutput kKind>
IndicatorStatus pcaInputs()
{
    FloatColumn inputs[N];
    for (int j = 0; j < N; ++j) {
        inputs[j] = operand(j + 1);
        if (inputs[j].empty()) return kStatusInvalid;
    }
    if (output().empty()) return kStatusInvalid;
    float wf = 0.0f;
    if (!readNumber(N + 1, wf)) return kStatusInvalid;
    const int w = toPeriod(wf);
    if (w < N) return kStatusInvalid;
    float p = 0.0f;
    if (!readNumber(N + 2, p)) return kStatusInvalid;
    if constexpr (kKind == PcaOutput::Filter) {
        float vf = 0.0f;
        if (!readNumber(N + 3, vf)) return kStatusInvalid;
        const int v = toPeriod(vf);
        if (isMissing(p) || !(p >= 0.0f && p <= 100.0f) || v < 1 || v > N) return kStatusInvalid;
        return runPca(kKind, inputs, N, -1, w, v, p);
    } else {
        const int c = toPeriod(p);
        if (c < 1 || c > N) return kStatusInvalid;
        return runPca(kKind, inputs, N, -1, w, c, 0.0f);
    }
}

template <PcaOutput kKind>
IndicatorStatus pcaLags()
{
    const FloatColumn input = operand(1);
    if (input.empty() || output().empty()) return kStatusInvalid;
    float wf = 0.0f, p = 0.0f, lf = 0.0f;
    if (!readNumber(2, wf) || !readNumber(3, p)) return kStatusInvalid;
    const int w = toPeriod(wf);
    if constexpr (kKind == PcaOutput::Filter) {
        float vf = 0.0f;
        if (!readNumber(4, vf) || !readNumber(5, lf)) return kStatusInvalid;
        const int lags = toPeriod(lf);
        const int v = toPeriod(vf);
        if (lags < 0 || lags >= w) return kStatusInvalid;
        if (isMissing(p) || !(p >= 0.0f && p <= 100.0f) || v < 1 || v > lags + 1) return kStatusInvalid;
        return runPca(kKind, &input, 1, lags, w, v, p);
    } else {
        if (!readNumber(4, lf)) return kStatusInvalid;
        const int lags = toPeriod(lf);
        const int c = toPeriod(p);
        if (lags < 0 || lags >= w || c < 1 || c > lags + 1) return kStatusInvalid;
        return runPca(kKind, &input, 1, lags, w, c, 0.0f);
    }
}

IndicatorStatus guarded(IndicatorStatus (*fn)())
{
    try {
        return fn();
    } catch (const std::bad_alloc&) {
        return kStatusNoMemory;
    }
}

} // namespace
} // namespace corv::indlib

using namespace corv::indlib;

#define PCA_EXPORTS(N)                                                                             \
    TQRIND32_API std::int16_t PCA##N(void) { return guarded(pcaInputs<N, PcaOutput::Score>); }    \
    TQRIND32_API std::int16_t PCA##N##Var(void) { return guarded(pcaInputs<N, PcaOutput::Share>); } \
    TQRIND32_API std::int16_t PCA##N##Filter(void) { return guarded(pcaInputs<N, PcaOutput::Filter>); }

extern "C" {

PCA_EXPORTS(3)
PCA_EXPORTS(4)
PCA_EXPORTS(5)
PCA_EXPORTS(6)
PCA_EXPORTS(8)
PCA_EXPORTS(10)

TQRIND32_API std::int16_t PCALag(void) { return guarded(pcaLags<PcaOutput::Score>); }
TQRIND32_API std::int16_t PCALagVar(void) { return guarded(pcaLags<PcaOutput::Share>); }
TQRIND32_API std::int16_t PCALagFilter(void) { return guarded(pcaLags<PcaOutput::Filter>); }

} // extern "C"
