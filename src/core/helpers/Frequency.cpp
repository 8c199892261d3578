#include "core/helpers/Frequency.h"

#include "core/err/ProcFrame.h"
#include "core/rt/Convert.h"
#include "core/rt/Format.h"
#include "core/ui/MessageBox.h"

#include <cmath>

namespace corv::QORTEX1 {

namespace {

constexpr double kSizeScale = 1e12;        // bar size unit below the base code
constexpr double kRangeScale = 1000000.0;  // range sizes are stored in millionths
constexpr double kLargestSize = 499999999999.0;
constexpr double kSizeCap = 500000000000.0;

// The legacy whole-number codes 7 .. 21 and their new form (base, bar size).
struct Legacy {
    int32_t base;
    double size;
};
constexpr int32_t kFirstLegacy = 7;
constexpr int32_t kLastLegacy = 21;
constexpr Legacy kLegacy[] = {
    {kFreqHours, 1},    {kFreqMinutes, 30}, {kFreqMinutes, 20}, {kFreqMinutes, 15},
    {kFreqMinutes, 10}, {kFreqMinutes, 5},  {kFreqMinutes, 2},  {kFreqMinutes, 1},
    {kFreqSeconds, 30}, {kFreqSeconds, 20}, {kFreqSeconds, 15}, {kFreqSeconds, 10},
    {kFreqSeconds, 5},  {kFreqSeconds, 2},  {kFreqSeconds, 1},
};

const Legacy& legacy(int32_t code)
{
    return kLegacy[code - kFirstLegacy];
}

// The legacy whole numbers 8 to 13 (minutes) rewritten in the caller's variable.
void rewriteLegacyMinutes(double& frequency)
{
    if (frequency > 7 && frequency < 14 && frequency == std::trunc(frequency)) {
        const Legacy& l = legacy(int32_t(frequency));
        frequency = FrequencyNew_Create(l.base, l.size);
    }
}

// Bar length in minutes for the time bases 4, 5, 6, 7, 14 and 21; false for every other base.
bool barMinutes(double& freq, double& minutes)
{
    switch (FrequencyNew_GetBaseFrequency(freq)) {
    case kFreqMonthly: minutes = 43200; return true;
    case kFreqWeekly: minutes = 10080; return true;
    case kFreqDaily: minutes = 1440; return true;
    case kFreqHours: minutes = FrequencyNew_GetBarSize(freq) * 60; return true;
    case kFreqMinutes: minutes = FrequencyNew_GetBarSize(freq); return true;
    case kFreqSeconds: minutes = FrequencyNew_GetBarSize(freq) / 60; return true;
    default: return false;
    }
}

} // namespace

double FrequencyNew_Create(int32_t basefrequency, double barsize)
{
    CORV_PROC("QORTEX1", "FrequencyNew_Create");
    if (basefrequency <= kFreqDaily)
        return double(basefrequency);
    if (basefrequency == kFreqRange)
        barsize *= kRangeScale;
    else if (!(barsize >= 1)) // smaller, or not a number
        barsize = 1;
    if (barsize >= kSizeCap)
        barsize = kLargestSize;
    return double(basefrequency) - barsize / kSizeScale;
}

int32_t FrequencyNew_GetBaseFrequency(double& frequency)
{
    CORV_PROC("QORTEX1", "FrequencyNew_GetBaseFrequency");
    rewriteLegacyMinutes(frequency);
    return rt::CLng(frequency);
}

int32_t FrequencyNew_GetBaseFrequency(const double& frequency)
{
    double f = frequency;
    return FrequencyNew_GetBaseFrequency(f);
}

double FrequencyNew_GetBarSize(double& frequency)
{
    CORV_PROC("QORTEX1", "FrequencyNew_GetBarSize");
    rewriteLegacyMinutes(frequency);
    const double r = rt::roundHalfEven(frequency);
    if (frequency == r)
        return 1;
    const double scaled = (r - frequency) * kSizeScale;
    if (r == kFreqRange)
        return std::trunc(scaled + 0.5) / kRangeScale;
    return double(rt::CLng(scaled));
}

double FrequencyNew_GetBarSize(const double& frequency)
{
    double f = frequency;
    return FrequencyNew_GetBarSize(f);
}

double FrequencyNew_ConvertOldFrequency(double frequency)
{
    CORV_PROC("QORTEX1", "FrequencyNew_ConvertOldFrequency");
    if (frequency >= kFirstLegacy && frequency <= kLastLegacy && frequency == std::trunc(frequency)) {
        const Legacy& l = legacy(int32_t(frequency));
        return FrequencyNew_Create(l.base, l.size);
    }
    return frequency;
}

int32_t FrequencyNew_ConvertBacktoOldFrequency(double& frequency)
{
    CORV_PROC("QORTEX1", "FrequencyNew_ConvertBacktoOldFrequency");
    if (frequency < 7 || frequency > 21)
        return rt::CLng(frequency);
    const int32_t base = FrequencyNew_GetBaseFrequency(frequency);
    if (base == kFreqHours)
        return 7;
    if (base != kFreqMinutes && base != kFreqSeconds)
        return 0;
    const double size = FrequencyNew_GetBarSize(frequency);
    for (int32_t code = kFirstLegacy; code <= kLastLegacy; ++code) {
        if (legacy(code).base == base && legacy(code).size == size)
            return code;
    }
    return 0;
}

int32_t FrequencyNew_ConvertBacktoOldFrequency(const double& frequency)
{
    double f = frequency;
    return FrequencyNew_ConvertBacktoOldFrequency(f);
}

QString GetFrequencyText(double& freq)
{
    CORV_PROC("QORTEX1", "GetFrequencyText");
    auto sized = [&freq](const char* unit) {
        return rt::Format(FrequencyNew_GetBarSize(freq), QStringLiteral("General Number")) +
               QLatin1String(unit);
    };
    switch (FrequencyNew_GetBaseFrequency(freq)) {
    case 1: return QStringLiteral("Tick");
    case 2: return QStringLiteral("Yearly");
    case 3: return QStringLiteral("Quarterly");
    case 4: return QStringLiteral("Monthly");
    case 5: return QStringLiteral("Weekly");
    case 6: return QStringLiteral("Daily");
    case 7: return sized(" Hour");
    case 8: return QStringLiteral("30 Minute");
    case 9: return QStringLiteral("20 Minute");
    case 10: return QStringLiteral("15 Minute");
    case 11: return QStringLiteral("10 Minute");
    case 12: return QStringLiteral("5 Minute");
    case 13: return QStringLiteral("2 Minute");
    case 14: return sized(" Minute");
    case 15: return QStringLiteral("30 Second");
    case 16: return QStringLiteral("20 Second");
    case 17: return QStringLiteral("15 Second");
    case 18: return QStringLiteral("10 Second");
    case 19: return QStringLiteral("5 Second");
    case 20: return QStringLiteral("2 Second");
    case 21: return sized(" Second");
    case 22: return sized(" Share/Contract");
    case 24: return sized(" Range");
    case 27: return sized(" Tick");
    default:
        ui::MsgBox(QStringLiteral("Unknown frequency in GetFrequencyText"), ui::vbOKOnly);
        return QString();
    }
}

QString GetFrequencyText(const double& freq)
{
    double f = freq;
    return GetFrequencyText(f);
}

double GetFrequencyTimeStep(double& freq)
{
    CORV_PROC("QORTEX1", "GetFrequencyTimeStep");
    const int32_t base = FrequencyNew_GetBaseFrequency(freq);
    switch (base) {
    case 4:
    case 5: return 3650000.0;
    case 6: return 1.0;
    case 7: return FrequencyNew_GetBarSize(freq) * (1.0 / 24.0);
    case 8:
    case 9:
    case 10:
    case 11:
    case 12:
    case 13: return legacy(base).size / 1440.0; // 30/1440 .. 2/1440
    case 14: return FrequencyNew_GetBarSize(freq) * (1.0 / 1440.0);
    case 15:
    case 16:
    case 17:
    case 18:
    case 19:
    case 20: return legacy(base).size / 86400.0; // 30/86400 .. 2/86400
    case 21: return FrequencyNew_GetBarSize(freq) * (1.0 / 86400.0);
    case 22:
    case 24:
    case 27: return 1.0 / 86400.0;
    default: return 1.0;
    }
}

double GetFrequencyTimeStep(const double& freq)
{
    double f = freq;
    return GetFrequencyTimeStep(f);
}

bool FrequencyNew_EquivalentFrequencyCheck(double& freq1, double& freq2)
{
    CORV_PROC("QORTEX1", "FrequencyNew_EquivalentFrequencyCheck");
    double freq1minutes = 0, freq2minutes = 0;
    if (!barMinutes(freq1, freq1minutes))
        freq1minutes = freq1;
    if (!barMinutes(freq2, freq2minutes))
        freq2minutes = freq2;
    return freq1minutes == freq2minutes;
}

bool FrequencyNew_EquivalentFrequencyCheck(const double& freq1, const double& freq2)
{
    double a = freq1, b = freq2;
    return FrequencyNew_EquivalentFrequencyCheck(a, b);
}

bool FrequencyNew_GreaterThanEqualFrequencyCheck(double& freq1, double& freq2)
{
    CORV_PROC("QORTEX1", "FrequencyNew_GreaterThanEqualFrequencyCheck");
    const int32_t freqbase1 = FrequencyNew_GetBaseFrequency(freq1);
    const int32_t freqbase2 = FrequencyNew_GetBaseFrequency(freq2);
    double freq1minutes = 0, freq2minutes = 0;
    if (freqbase1 == freqbase2 &&
        (freqbase1 == kFreqTicks || freqbase1 == kFreqShares || freqbase1 == kFreqRange)) {
        freq1minutes = FrequencyNew_GetBarSize(freq1);
        freq2minutes = FrequencyNew_GetBarSize(freq2);
    } else {
        if (!barMinutes(freq1, freq1minutes))
            freq1minutes = 0;
        if (!barMinutes(freq2, freq2minutes))
            freq2minutes = -1;
    }
    return freq1minutes <= freq2minutes;
}

bool FrequencyNew_GreaterThanEqualFrequencyCheck(const double& freq1, const double& freq2)
{
    double a = freq1, b = freq2;
    return FrequencyNew_GreaterThanEqualFrequencyCheck(a, b);
}

float FrequencyNew_ConvertToKVXFeedBarInterval(double& frequency)
{
    CORV_PROC("QORTEX1", "FrequencyNew_ConvertToKVXFeedBarInterval");
    const int32_t base = FrequencyNew_GetBaseFrequency(frequency);
    switch (base) {
    case 4: return 43200.0f;
    case 5: return 10080.0f;
    case 6: return 1440.0f;
    case 7: return float(FrequencyNew_GetBarSize(frequency) * 60);
    case 8:
    case 9:
    case 10:
    case 11:
    case 12:
    case 13: return float(legacy(base).size); // 30 .. 2 minutes
    case 14: return float(FrequencyNew_GetBarSize(frequency));
    case 15:
    case 16:
    case 17:
    case 18:
    case 19:
    case 20:
    case 21: return 0.001f;
    case 22: return 0.002f;
    case 24: return 0.003f;
    case 27: return 0.004f;
    default: return -1.0f;
    }
}

float FrequencyNew_ConvertToKVXFeedBarInterval(const double& frequency)
{
    double f = frequency;
    return FrequencyNew_ConvertToKVXFeedBarInterval(f);
}

double FrequencyNew_GetFromKVXFeedBarInterval(double BarInterval)
{
    CORV_PROC("QORTEX1", "FrequencyNew_GetFromKVXFeedBarInterval");
    double bi = BarInterval;
    if (bi == -1)
        return -1;
    if (bi < 0)
        bi = -bi;
    if (bi == 43200)
        return kFreqMonthly;
    if (bi == 10080)
        return kFreqWeekly;
    if (bi == 1440)
        return kFreqDaily;
    if (bi == 0)
        return kFreqSeconds;
    if (bi > 0 && bi < 0.005) {
        if (bi < 0.0015)
            return kFreqSeconds;
        if (bi < 0.0025)
            return kFreqShares;
        if (bi < 0.0035)
            return kFreqRange;
        if (bi < 0.0045)
            return kFreqTicks;
        return 0;
    }
    const double hours = bi / 60;
    if (double(rt::CLng(hours)) == hours)
        return FrequencyNew_Create(kFreqHours, hours);
    if (double(rt::CLng(bi)) == bi)
        return FrequencyNew_Create(kFreqMinutes, bi);
    if (bi < 0.01)
        return 0;
    if (bi < 1)
        return FrequencyNew_Create(kFreqSeconds, double(rt::CLng(bi * 60)));
    ui::MsgBox(QStringLiteral("FreqNewFromFBI: Unrecognized Bar Interval"), ui::vbOKOnly);
    return 0;
}

} // namespace corv::QORTEX1
