#pragma once
// Frequency values: one double that codes a bar frequency.
//
// A base code of 6 or less (1 tick data, 2 yearly, 3 quarterly, 4 monthly, 5 weekly, 6 daily) is
// the whole number itself. Every other base b (7 hours, 14 minutes, 21 seconds, 22 shares or
// contracts, 24 range bars, 27 ticks) with bar size s is stored as b - s / 1e12, just below b;
// range sizes are stored times 1e6. The whole numbers 7 to 21 of older files are legacy codes
// (8 = 30 minutes, 15 = 30 seconds, ...), converted by FrequencyNew_ConvertOldFrequency.
//
// In/out arguments: the readers take the caller's variable (double&). When it holds exactly one
// of the legacy minute codes 8 to 13 they first rewrite it to its new form and then read that;
// every helper marked in/out below passes its argument on to them and so has the same effect.
// Each in/out helper also has an overload for values that are not variables (constants, const
// values, results of calls), which works on a copy.

#include <QString>

#include <cstdint>

namespace corv::QORTEX1 {

// Base codes.
inline constexpr int32_t kFreqTick = 1;
inline constexpr int32_t kFreqYearly = 2;
inline constexpr int32_t kFreqQuarterly = 3;
inline constexpr int32_t kFreqMonthly = 4;
inline constexpr int32_t kFreqWeekly = 5;
inline constexpr int32_t kFreqDaily = 6;
inline constexpr int32_t kFreqHours = 7;
inline constexpr int32_t kFreqMinutes = 14;
inline constexpr int32_t kFreqSeconds = 21;
inline constexpr int32_t kFreqShares = 22;
inline constexpr int32_t kFreqRange = 24;
inline constexpr int32_t kFreqTicks = 27;

// Builds a value from a base code and a bar size (sizes below 1 become 1, range sizes are scaled
// by 1e6; stored sizes of 5e11 or more become 499,999,999,999).
double FrequencyNew_Create(int32_t basefrequency, double barsize);

// The base code (the value rounded, halves to even). In/out. Error 6 beyond the 32-bit range.
int32_t FrequencyNew_GetBaseFrequency(double& frequency);
int32_t FrequencyNew_GetBaseFrequency(const double& frequency);

// The bar size (1 for whole numbers; range sizes divided by 1e6). In/out. Error 6 when a bar
// size of a base other than 24 lies beyond the 32-bit range.
double FrequencyNew_GetBarSize(double& frequency);
double FrequencyNew_GetBarSize(const double& frequency);

// Legacy whole numbers 7 to 21 to their new form; every other value unchanged.
double FrequencyNew_ConvertOldFrequency(double frequency);

// Back to the legacy whole number (0 when there is none). In/out.
int32_t FrequencyNew_ConvertBacktoOldFrequency(double& frequency);
int32_t FrequencyNew_ConvertBacktoOldFrequency(const double& frequency);

// Display text ("Daily", "5 Minute", "0.25 Range"). An unknown base shows the message
// "Unknown frequency in GetFrequencyText" and gives the empty text. In/out.
QString GetFrequencyText(double& freq);
QString GetFrequencyText(const double& freq);

// Length of one bar in days (monthly and weekly: 3,650,000; share, range and tick bars: one
// second; unknown codes: 1). In/out.
double GetFrequencyTimeStep(double& freq);
double GetFrequencyTimeStep(const double& freq);

// Bars of equal length (one hour = 60 minutes = 3,600 seconds). In/out.
bool FrequencyNew_EquivalentFrequencyCheck(double& freq1, double& freq2);
bool FrequencyNew_EquivalentFrequencyCheck(const double& freq1, const double& freq2);

// freq1 is the same frequency as freq2 or a finer one. In/out.
bool FrequencyNew_GreaterThanEqualFrequencyCheck(double& freq1, double& freq2);
bool FrequencyNew_GreaterThanEqualFrequencyCheck(const double& freq1, const double& freq2);

// The feed hub's bar interval (minutes per bar, or the codes 0.001 seconds, 0.002 shares,
// 0.003 range, 0.004 ticks, -1 none). In/out.
float FrequencyNew_ConvertToKVXFeedBarInterval(double& frequency);
float FrequencyNew_ConvertToKVXFeedBarInterval(const double& frequency);

// A frequency value from the feed hub's bar interval (0 or -1 for no frequency). An interval of
// minutes with a fraction shows "FreqNewFromFBI: Unrecognized Bar Interval" and gives 0.
double FrequencyNew_GetFromKVXFeedBarInterval(double BarInterval);

} // namespace corv::QORTEX1
