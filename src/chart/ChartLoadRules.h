#pragma once
// The rules of a chart window's load: the entries its frequency box offers, the finest data
// frequency it assumes when the chart's data did not say, and the default name of a new chart.

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

namespace corv::chartload {

struct FrequencyEntry {
    QString text;
    int32_t code = 0; // the base frequency code (the entry's item data)
    bool operator==(const FrequencyEntry&) const = default;
};

// The entries of the frequency box in list order: range, volume, tick and second bars while tick
// data is allowed (not under the feed hub, server 6, whose name holds "VELNOR" in any case),
// minute and hour bars always, daily, weekly and monthly bars as far as maxDataFrequency reaches.
std::vector<FrequencyEntry> frequencyEntries(bool allowTickByTick, int realTimeServer, const QString& realTimeServerName,
                                             double maxDataFrequency);

// MaxDataFrequency as the load keeps it: 0 becomes 27 for a chart above daily, else 6.
double effectiveMaxDataFrequency(double maxDataFrequency, double frequency);

// The first free default name: stem, " Chart #", n and ".cht", with n from 1 up past every name
// that `taken` reports in use ("Stock Chart #1.cht").
QString defaultChartName(const QString& stem, const std::function<bool(const QString&)>& taken);

// The bar size as the bar-size box shows it: a plain number ("5", "0.25").
QString barSizeText(double barSize);

} // namespace corv::chartload
