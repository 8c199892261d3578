#include "core/helpers/PredictionErrors.h"

#include "core/err/Error.h"
#include "core/err/ProcFrame.h"
#include "core/rt/Convert.h"
#include "model/Missing.h"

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

bool validRow(double a, double p)
{
    return !isPredictionMissing(a) && !isPredictionMissing(p);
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
    checkRows(num, act, pred);
    double cnt = 0, sum = 0;
    for (int32_t i = 0; i < num; ++i) {
        if (validRow(act[size_t(i)], pred[size_t(i)])) {
            cnt += 1;
            sum += act[size_t(i)];
        }
    }
    if (cnt == 0)
        return 0;
    const double mean = sum / cnt;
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
    checkRows(num, act, pred);
    double cnt = 0, sum = 0;
    for (int32_t i = 0; i < num; ++i) {
        const double a = act[size_t(i)], p = pred[size_t(i)];
        if (!validRow(a, p))
            continue;
        cnt += 1;
        sum += std::fabs(a - p);
    }
    return cnt == 0 ? 0.0f : float(sum / cnt);
}

double MeanSquaredError(double num, std::span<const double> act, std::span<const double> pred)
{
    CORV_PROC("Qortex2", "MeanSquaredError");
    const int32_t n = rt::CLng(num);
    checkRows(n, act, pred);
    double cnt = 0, sum = 0;
    for (int32_t i = 0; i < n; ++i) {
        const double a = act[size_t(i)], p = pred[size_t(i)];
        if (!validRow(a, p))
            continue;
        cnt += 1;
        sum += (a - p) * (a - p);
    }
    return cnt == 0 ? 0.0 : sum / cnt;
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
