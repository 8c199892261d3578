#pragma once
// The few services of the shared helpers (frequencies, rounding, object-name suffixes, the
// program-wide state of the central modules) that the value column and the data cluster call.
// Every call goes through here, so the model code names each service once.

#include <QString>

#include <cstdint>

namespace corv::modeldetail {

// The key text of a frequency in the cluster's per-frequency collections: one fixed
// number-to-text conversion, independent of regional settings.
QString frequencyText(double frequency);

// freq1 is the same frequency as freq2 or a finer one.
bool frequencyAtLeastAsFine(double freq1, double freq2);
// Legacy whole-number frequency codes of older saved forms to their new form.
double convertOldFrequency(double frequency);

// Display rounding of computed values.
float displayRounding(float value);
// Discards a pending floating-point fault.
void clearErrorFlag();

// Object-name suffixes (" #n").
QString extraText(const QString& text);
QString rootName(const QString& name);
int32_t uniqueNumber(const QString& name);

// Program-wide state.
bool roundingFlag();
double newIndicatorFrequency();
QString msgBoxTitle();
bool globalCantRestore();
void setGlobalChartPageClusterChangedFlag();
// A development run, in which developer diagnostics show their messages.
bool developmentRun();
// The number of chart pages of the chart whose data is being recalculated (the chart sets it).
int32_t globalChartPageCount();
// The refresh pass id of the last chart-page check that found a fault (kept for the whole run).
int32_t& chartPageCheckRefreshId();

} // namespace corv::modeldetail
