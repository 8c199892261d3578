#include "core/helpers/PredictionErrors.h"

#include "core/err/Error.h"
#include "core/err/ProcFrame.h"
#include "core/rt/Convert.h"
#include "core/rt/Missing.h"

#include <cmath>
#include <limits>

namespace corv::Qortex2 {

namespace {

// Rows 1 .. num must exist in both arrays.
void checkRows(int32_t num, std::span<const double> act, std::span<const double> pred)
{
    if (num > 0 && (size_t(num) > act.size() || size_t(num) > pred.size()))
        err::raise(9);
}

// Both values below 3.3E38 (a value that is not a number is not below it either).
bool validRow(double a, double p)
{
    return a < kPredictionMissingThreshold && p < kPredictionMissingThreshold;
}

// The mean of term(a, p) over the valid rows of 1 .. num; 0 when there are none.
template <class Term>
double meanOverValidRows(int32_t num, std::span<const double> act, std::span<const double> pred,
                         Term term)
{
    checkRows(num, act, pred);
    double cnt = 0, sum = 0;
    for (int32_t i = 0; i < num; ++i) {
        const double a = act[size_t(i)], p = pred[size_t(i)];
        if (!validRow(a, p))
            continue;
        cnt += 1;
        sum += term(a, p);
    }
    return cnt == 0 ? 0.0 : sum / cnt;
}

} // namespace

double Correlation(int32_t num, std::span<const double> act, std::span<const double> pred)
{
    CORV_PROC("Qortex2", "Correlation");
    checkRows(num, act, pred);
    double cnt = 0, sumx = 0, sumy = 0, sumx2 = 0, sumy2 = 0, sumXY = 0;
    for (int32_t i = 0; i < num; ++i) {
        const double a = act[size_t(i)], p = pred[size_t(i)];
        if (!validRow(a, p))
            continue;
        cnt += 1;
        sumx += a;
        sumy += p;
        sumx2 += a * a;
        sumy2 += p * p;
        sumXY += p * a;
    }
    const double factor1 = cnt * sumx2 - sumx * sumx;
    const double factor2 = cnt * sumy2 - sumy * sumy;
    const double denom = (factor1 > 0 && factor2 > 0) ? std::sqrt(factor2) * std::sqrt(factor1) : 0.0;
    if (denom == 0)
        return 0;
    return (cnt * sumXY - sumx * sumy) / denom;
}

float RSquared(int32_t num, std::span<const double> act, std::span<const double> pred)
{
    CORV_PROC("Qortex2", "RSquared");
    // Without valid rows both sums stay 0 and the result is 0.
    const double mean = meanOverValidRows(num, act, pred, [](double a, double) { return a; });
    double sum1 = 0, sum2 = 0;
    for (int32_t i = 0; i < num; ++i) {
        const double a = act[size_t(i)], p = pred[size_t(i)];
        if (!validRow(a, p))
            continue;
        sum1 += (a - mean) * (a - mean);
        sum2 += (a - p) * (a - p);
    }
    if (sum1 == 0)
        return 0;
    return float(1 - sum2 / sum1);
}

float average_error(int32_t num, std::span<const double> act, std::span<const double> pred)
{
    CORV_PROC("Qortex2", "average_error");
    return float(meanOverValidRows(num, act, pred, [](double a, double p) { return std::fabs(a - p); }));
}

double MeanSquaredError(double num, std::span<const double> act, std::span<const double> pred)
{
    CORV_PROC("Qortex2", "MeanSquaredError");
    return meanOverValidRows(rt::CLng(num), act, pred,
                             [](double a, double p) { return (a - p) * (a - p); });
}

double PercentCorrectSign(int32_t num, std::span<const double> act, std::span<const double> pred)
{
    CORV_PROC("Qortex2", "PercentCorrectSign");
    checkRows(num, act, pred);
    int32_t correct = 0;
    for (int32_t i = 0; i < num; ++i) {
        const double a = act[size_t(i)], p = pred[size_t(i)];
        if (!validRow(a, p))
            continue;
        if ((a < 0 && p < 0) || (a > 0 && p > 0))
            ++correct;
    }
    if (num <= 0)
        return 0;
    if (correct > std::numeric_limits<int32_t>::max() / 100)
        err::raise(6);
    return double(correct * 100) / num;
}

} // namespace corv::Qortex2
