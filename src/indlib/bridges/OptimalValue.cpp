// Dimension table and optimal value search: least-squares fits of an output as a sum of cubic
// polynomials of up to 20 inputs, held in the value matrix, choosing the input to leave out.
//
// The normal equations of each candidate are solved through a singular value decomposition;
// singular values below 1E-20 times the largest count as 0 and their directions contribute
// nothing (the minimum-norm least-squares solution).

#include "indlib/frame/Frame.h"

#include <tqrind32/optimalvalue.h>

#include <eigen3/Eigen/Dense>

#include <cmath>
#include <new>
#include <vector>

namespace corv::indlib {
namespace {

constexpr int kMaxInputs = 20;
constexpr int kMaxTerms = 3 * kMaxInputs + 1;  // the constant and three terms per input

// One stretch of a matrix row.
struct Stretch
{
    bool set = false;
    std::int32_t first = 0;
    std::int32_t last = 0;
    std::int16_t row = 0;
    std::int32_t current = 0;
};

struct DimensionTable
{
    Stretch entries[kMaxInputs + 1];  // 0 the output, 1..n the inputs
    int inputs = 0;
    Stretch setColumn;
    std::int16_t setType = 0;
    float setValue = 0.0f;
};

DimensionTable& table()
{
    static DimensionTable t;
    return t;
}

Stretch makeStretch(const std::int32_t* first, const std::int32_t* last, const std::int16_t* row)
{
    Stretch s;
    if (first == nullptr || last == nullptr || row == nullptr) return s;
    s.set = true;
    s.first = *first;
    s.last = *last;
    s.row = *row;
    return s;
}

// A stretch that lies inside the current value matrix.
bool usable(const Stretch& s)
{
    const ValueMatrix& m = frame().matrix;
    return s.set && m.base != nullptr && s.row >= 0 && s.row < m.rows && s.first >= 0 &&
           s.first <= s.last && s.last < m.width;
}

float element(const Stretch& s, std::int32_t column)
{
    const ValueMatrix& m = frame().matrix;
    return m.base[static_cast<std::ptrdiff_t>(s.row) * m.width + column];
}

struct Record
{
    double y;
    double x[kMaxInputs];
    int setCode;
};

// Reads the next complete record; `rowsRead` is the request's row counter.
bool readRecord(Record& rec, int& rowsRead)
{
    DimensionTable& t = table();
    rowsRead = 0;
    for (;;) {
        bool complete = true;
        float values[kMaxInputs + 1];
        for (int e = 0; e <= t.inputs; ++e) {
            Stretch& s = t.entries[e];
            if (s.current > s.last) return false;
            values[e] = element(s, s.current++);
            if (isMissing(values[e])) complete = false;
        }
        int code = 1;
        if (t.setType == 3) {
            Stretch& s = t.setColumn;
            if (s.current > s.last) return false;
            const float v = element(s, s.current++);
            if (isMissing(v)) {
                complete = false;
            } else {
                code = static_cast<int>(v);
                if (static_cast<float>(code) != v) code = 0;  // takes part in nothing
            }
        }
        if (code == -1)
            rowsRead = 0;
        else
            ++rowsRead;
        if (!complete) continue;
        rec.y = values[0];
        for (int k = 0; k < t.inputs; ++k) rec.x[k] = values[k + 1];
        rec.setCode = code;
        return true;
    }
}

void rewind()
{
    DimensionTable& t = table();
    for (int e = 0; e <= t.inputs; ++e) t.entries[e].current = t.entries[e].first;
    t.setColumn.current = t.setColumn.first;
}

// Term vector: [0] the constant, then x, x^2, x^3 of each input.
void terms(const Record& r, int inputs, double* t)
{
    t[0] = 1.0;
    for (int k = 0; k < inputs; ++k) {
        const double x = r.x[k];
        t[3 * k + 1] = x;
        t[3 * k + 2] = x * x;
        t[3 * k + 3] = x * x * x;
    }
}

struct SetSums
{
    Eigen::MatrixXd xtx;  // sums of products of terms (the count at [0][0])
    Eigen::VectorXd xty;
    double yy = 0.0;
    double y = 0.0;
    double count = 0.0;
    double mean = 0.0;

    explicit SetSums(int m) : xtx(Eigen::MatrixXd::Zero(m, m)), xty(Eigen::VectorXd::Zero(m)) {}
    void add(const double* t, int m, double yv)
    {
        for (int i = 0; i < m; ++i) {
            for (int j = 0; j <= i; ++j) xtx(i, j) += t[i] * t[j];
            xty(i) += t[i] * yv;
        }
        yy += yv * yv;
        y += yv;
        count += 1.0;
    }
    void complete()
    {
        mean = count > 0 ? y / count : 0.0;
        for (int i = 0; i < xtx.rows(); ++i)
            for (int j = 0; j < i; ++j) xtx(j, i) = xtx(i, j);
    }
};

struct Fit
{
    double adjusted = -1.0;
    double residual = 0.0;
};

// Scores coefficients over the records of one set.
Fit score(const SetSums& sums, int setCode, const std::vector<int>& kept, const Eigen::VectorXd& coef)
{
    Fit f;
    const int p = static_cast<int>(kept.size());
    const double sst = sums.yy - sums.count * sums.mean * sums.mean;
    if (sst == 0.0 || sums.count <= p) return f;
    const int inputs = table().inputs;
    rewind();
    Record rec;
    int rowsRead = 0;
    double sse = 0.0;
    double t[kMaxTerms];
    while (readRecord(rec, rowsRead)) {
        if (rec.setCode != setCode) continue;
        terms(rec, inputs, t);
        double model = 0.0;
        for (int i = 0; i < p; ++i) model += coef(i) * t[kept[i]];
        sse += (model - rec.y) * (model - rec.y);
    }
    f.adjusted = 1.0 - ((sums.count - 1.0) / (sums.count - p)) * sse / sst;
    f.residual = sse / (sums.count - p);
    return f;
}

std::int16_t search(std::int16_t firstCandidate, std::int16_t lastCandidate, float* bestScore,
                    std::int16_t* bestCandidate, float* result)
{
    DimensionTable& t = table();
    *bestScore = 0.0f;
    *bestCandidate = 0;
    if (t.inputs == 0) return 0;
    for (int e = 0; e <= t.inputs; ++e)
        if (!usable(t.entries[e])) {
            *bestCandidate = -4;
            return 1;
        }
    if (t.setType == 3 && !usable(t.setColumn)) {
        *bestCandidate = -4;
        return 1;
    }

    const int n = t.inputs;
    const int m = 3 * n + 1;
    const bool withTest = t.setType > 1;
    rewind();
    SetSums fitting(m), testing(m);
    Record rec;
    int rowsRead = 0;
    bool first = true;
    double tv[kMaxTerms];
    while (readRecord(rec, rowsRead)) {
        if (!first && rowsRead > 1) {
            *bestCandidate = -3;
            return 0;
        }
        first = false;
        terms(rec, n, tv);
        if (rec.setCode == 1)
            fitting.add(tv, m, rec.y);
        else if (rec.setCode == 2 && withTest)
            testing.add(tv, m, rec.y);
    }
    if (fitting.count == 0 || (withTest && testing.count == 0)) {
        *bestCandidate = -2;
        return 0;
    }
    fitting.complete();
    testing.complete();

    for (int d = firstCandidate; d <= lastCandidate; ++d) {
        if (d < 1 || d > n) continue;  // no such input to leave out
        std::vector<int> kept{0};
        for (int k = 1; k <= n; ++k)
            if (k != d || d == n)
                for (int j = 0; j < 3; ++j) kept.push_back(3 * (k - 1) + 1 + j);
        const int p = static_cast<int>(kept.size());
        Eigen::MatrixXd a(p, p);
        Eigen::VectorXd b(p);
        for (int i = 0; i < p; ++i) {
            b(i) = fitting.xty(kept[i]);
            for (int j = 0; j < p; ++j) a(i, j) = fitting.xtx(kept[i], kept[j]);
        }
        if (!a.allFinite() || !b.allFinite()) continue;
        Eigen::JacobiSVD<Eigen::MatrixXd> svd(a, Eigen::ComputeFullU | Eigen::ComputeFullV);
        const Eigen::VectorXd& s = svd.singularValues();
        const double limit = (s.size() ? s(0) : 0.0) * 1e-20;
        Eigen::VectorXd coef = Eigen::VectorXd::Zero(p);
        for (int i = 0; i < p; ++i) {
            if (!(s(i) > limit) || s(i) == 0.0) continue;
            coef += (svd.matrixU().col(i).dot(b) / s(i)) * svd.matrixV().col(i);
        }
        const Fit fit = score(fitting, 1, kept, coef);
        Fit test;
        if (withTest) test = score(testing, 2, kept, coef);
        const double candidateScore = withTest ? test.adjusted : fit.adjusted;
        if (candidateScore > *bestScore) {
            *bestScore = static_cast<float>(candidateScore);
            *bestCandidate = static_cast<std::int16_t>(d);
            if (result != nullptr) {
                result[0] = static_cast<float>(fit.adjusted);
                result[1] = static_cast<float>(fit.residual);
                result[2] = static_cast<float>(withTest ? test.adjusted : 0.0);
                result[3] = static_cast<float>(withTest ? test.residual : 0.0);
                for (int i = 0; i < p; ++i) result[4 + i] = static_cast<float>(coef(i));
            }
        }
    }
    return 0;
}

} // namespace
} // namespace corv::indlib

using namespace corv::indlib;

extern "C" {

TQRIND32_API std::int16_t initialize_dimensions(void)
{
    table() = DimensionTable{};
    return 0;
}

TQRIND32_API std::int16_t add_output_dimension(const std::int32_t* firstColumn,
                                               const std::int32_t* lastColumn,
                                               const std::int16_t* row)
{
    table().entries[0] = makeStretch(firstColumn, lastColumn, row);
    return 0;
}

TQRIND32_API std::int16_t add_input_dimension(const std::int32_t* firstColumn,
                                              const std::int32_t* lastColumn,
                                              const std::int16_t* row)
{
    DimensionTable& t = table();
    if (t.inputs >= kMaxInputs) return 1;
    t.entries[++t.inputs] = makeStretch(firstColumn, lastColumn, row);
    return 0;
}

TQRIND32_API std::int16_t add_settype_dimension(const std::int16_t* setType, const float* setValue,
                                                const std::int32_t* firstColumn,
                                                const std::int32_t* lastColumn,
                                                const std::int16_t* row)
{
    DimensionTable& t = table();
    t.setType = setType != nullptr ? *setType : 0;
    t.setColumn = t.setType == 3 ? makeStretch(firstColumn, lastColumn, row) : Stretch{};
    t.setValue = (t.setType == 2 && setValue != nullptr) ? *setValue : 0.0f;
    return 0;
}

TQRIND32_API std::int16_t optimal_value_5(const std::int16_t* firstCandidate,
                                          const std::int16_t* lastCandidate, float* bestScore,
                                          std::int16_t* bestCandidate, float* result)
{
    if (firstCandidate == nullptr || lastCandidate == nullptr || bestScore == nullptr ||
        bestCandidate == nullptr)
        return 1;
    try {
        return search(*firstCandidate, *lastCandidate, bestScore, bestCandidate, result);
    } catch (const std::bad_alloc&) {
        return 2;
    }
}

} // extern "C"
