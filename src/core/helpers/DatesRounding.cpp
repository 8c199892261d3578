#include "core/helpers/DatesRounding.h"

#include "core/err/Error.h"
#include "core/err/ProcFrame.h"
#include "core/helpers/Frequency.h"
#include "core/rt/Convert.h"
#include "core/rt/DateTime.h"

#include <bit>
#include <cmath>

namespace corv::QORTEX1 {

namespace {

// Row of the scan from the last row down: the last row whose date is not after `d`, or row 1.
int32_t closestRow(std::span<const double> dates, double d)
{
    int32_t r = int32_t(dates.size());
    while (r > 1 && dates[size_t(r) - 1] > d)
        --r;
    return r;
}

double roundToDecimals(float x, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    return double(float(rt::roundHalfEven(double(x) * scale) / scale));
}

} // namespace

double GetClosestDate(std::span<const double> dates, double initialdate)
{
    CORV_PROC("QORTEX1", "GetClosestDate");
    const int32_t n = int32_t(dates.size());
    if (n <= 0)
        return initialdate;
    const int32_t r = closestRow(dates, initialdate);
    return r < n ? dates[size_t(r) - 1] : initialdate;
}

int32_t GetClosestDateRow(std::span<const double> dates, double initialdate)
{
    CORV_PROC("QORTEX1", "GetClosestDateRow");
    if (dates.empty())
        return -1;
    return closestRow(dates, initialdate);
}

int32_t Vrn_Fix(double d)
{
    CORV_PROC("QORTEX1", "Vrn_Fix");
    static constexpr double kAlmostHalf = std::bit_cast<double>(0x3FDFFFFFFFFFFFEEull);
    return rt::CLng(d - kAlmostHalf);
}

float KVXRounding(float vals)
{
    CORV_PROC("QORTEX1", "KVXRounding");
    const float x = vals;
    if (x > 1.0f || x < -1.0f)
        return float(roundToDecimals(x, 3));
    if (x == 0.0f || std::isnan(x))
        return x;
    const double lg = std::log(std::fabs(double(x))) / 2.30258509299405;
    const int k = int(rt::roundHalfEven(lg + 0.5));
    return float(roundToDecimals(x, 3 - k));
}

} // namespace corv::QORTEX1

namespace corv::Qortex2 {

namespace {

constexpr double kOneSecond = 1.0 / 86400.0; // 1.1574074074074073E-05

// The quotient is a whole number (compared with its value rounded to a 32-bit integer).
bool isWhole(double q)
{
    return double(rt::CLng(q)) == q;
}

} // namespace

double zzz_subtract_fromdate(std::span<const double> dates, double frequency, double thesize,
                             double thedate, int32_t therow)
{
    return detail::subtractFromDate([dates] { return dates; }, frequency, thesize, thedate, therow);
}

double detail::subtractFromDate(const std::function<std::span<const double>()>& datesOf,
                                double frequency, double thesize, double thedate, int32_t therow)
{
    CORV_PROC("Qortex2", "zzz_subtract_fromdate");
    if (isWhole(thesize / 365)) {
        const int32_t i = rt::CLng(thesize / 365);
        return rt::DateSerial(rt::Year(thedate) - i, rt::Month(thedate), rt::Day(thedate));
    }
    if (isWhole(thesize / 30)) {
        const int32_t m = rt::CLng(thesize / 30);
        int32_t i = QORTEX1::Vrn_Fix(double(m) / 12);
        const int32_t r = m - 12 * i;
        const int32_t month = rt::Month(thedate);
        const int32_t j = ((month + 12 - 1 - r) % 12) + 1;
        if (month < j)
            ++i;
        return rt::DateSerial(rt::Year(thedate) - i, j, rt::Day(thedate));
    }

    double answer = thedate - thesize + kOneSecond;
    if (thesize >= 7)
        return answer;

    const std::span<const double> dates = datesOf();
    const int32_t n = int32_t(dates.size());
    auto date = [&dates](int32_t row) { return dates[size_t(row) - 1]; };
    int32_t endRow = 0;
    double endDate = thedate;
    if (therow == 0) {
        endRow = n;
        for (int32_t r = n - 1; r >= 1; --r) {
            if (date(r) <= thedate) {
                endRow = r;
                break;
            }
        }
    } else {
        if (therow < 1 || therow > n)
            err::raise(9);
        endRow = therow;
        endDate = date(therow);
    }

    double step = QORTEX1::GetFrequencyTimeStep(frequency);
    double gapSum = 0;
    for (int32_t r = endRow - 1; r >= 1; --r) {
        const double gap = date(r + 1) - date(r);
        if (gap >= 5 * step) {
            if (thesize >= 1)
                gapSum += (1 - 1.0001 * step) * QORTEX1::Vrn_Fix(gap);
            else
                gapSum += gap - 1.0001 * step;
        }
        if (r == 1) {
            answer = date(1);
            break;
        }
        if (endDate - thesize - gapSum >= date(r)) {
            answer = date(r + 1);
            break;
        }
    }
    return answer;
}

QString gettimetext(double size)
{
    CORV_PROC("Qortex2", "gettimetext");
    struct Named {
        double days;
        const char* text;
    };
    static const Named table[] = {
        {1.0 / 1440, "1 minute"},    {2.0 / 1440, "2 minutes"},   {3.0 / 1440, "3 minutes"},
        {5.0 / 1440, "5 minutes"},   {10.0 / 1440, "10 minutes"}, {15.0 / 1440, "15 minutes"},
        {20.0 / 1440, "20 minutes"}, {30.0 / 1440, "30 minutes"}, {45.0 / 1440, "45 minutes"},
        {1.0 / 24, "1 hour"},        {2.0 / 24, "2 hours"},       {3.0 / 24, "3 hours"},
        {4.0 / 24, "4 hours"},       {5.0 / 24, "5 hours"},
        {1, "1 day"},                {2, "2 days"},               {3, "3 days"},
        {4, "4 days"},               {5, "5 days"},               {6, "6 days"},
        {7, "7 days"},
        {14, "2 weeks"},             {21, "3 weeks"},             {28, "4 weeks"},
        {35, "5 weeks"},             {42, "6 weeks"},
        {30, "1 month"},             {61, "2 months"},            {91, "3 months"},
        {122, "4 months"},           {152, "5 months"},           {182, "6 months"},
        {213, "7 months"},           {243, "8 months"},           {274, "9 months"},
        {304, "10 months"},          {335, "11 months"},
        {365, "1 year"},             {730, "2 years"},            {1095, "3 years"},
        {1460, "4 years"},           {1825, "5 years"},           {2190, "6 years"},
        {2555, "7 years"},           {2920, "8 years"},           {3285, "9 years"},
        {3650, "10 years"},          {5475, "15 years"},          {7300, "20 years"},
        {9125, "25 years"},          {18250, "50 years"},         {36500, "100 years"},
    };
    for (const Named& n : table) {
        if (std::bit_cast<uint64_t>(n.days) == std::bit_cast<uint64_t>(size))
            return QString::fromLatin1(n.text);
    }
    struct Unit {
        double divisor;
        const char* text;
    };
    static const Unit units[] = {
        {365, " years"},
        {30, " months"},
        {7, " weeks"},
        {1, " days"},
        {0.041666666666666664, " hours"},
        {0.0006944444444444445, " minutes"},
    };
    for (const Unit& u : units) {
        const double q = size / u.divisor;
        if (isWhole(q))
            return QString::number(rt::CLng(q)) + QLatin1String(u.text);
    }
    return QString();
}

} // namespace corv::Qortex2
