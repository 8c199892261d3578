#include "chart/ChartLoadRules.h"

#include "core/rt/Convert.h"

namespace corv::chartload {

std::vector<FrequencyEntry> frequencyEntries(bool allowTickByTick, int realTimeServer, const QString& realTimeServerName,
                                             double maxDataFrequency)
{
    std::vector<FrequencyEntry> out;
    const bool velnorHub = realTimeServer == 6 && realTimeServerName.toUpper().contains(QStringLiteral("VELNOR"));
    if (allowTickByTick && !velnorHub) {
        out.push_back({QStringLiteral("Range Bars"), 24});
        out.push_back({QStringLiteral("Volume Bars"), 22});
        out.push_back({QStringLiteral("Tick Bars"), 27});
        out.push_back({QStringLiteral("Second Bars"), 21});
    }
    out.push_back({QStringLiteral("Minute Bars"), 14});
    out.push_back({QStringLiteral("Hour Bars"), 7});
    if (maxDataFrequency >= 6)
        out.push_back({QStringLiteral("Daily Bars"), 6});
    if (maxDataFrequency >= 5)
        out.push_back({QStringLiteral("Weekly Bars"), 5});
    if (maxDataFrequency >= 4)
        out.push_back({QStringLiteral("Monthly Bars"), 4});
    return out;
}

double effectiveMaxDataFrequency(double maxDataFrequency, double frequency)
{
    if (maxDataFrequency != 0)
        return maxDataFrequency;
    return frequency > 6 ? 27 : 6;
}

QString defaultChartName(const QString& stem, const std::function<bool(const QString&)>& taken)
{
    for (long n = 1;; ++n) {
        const QString name = stem + QStringLiteral(" Chart #") + QString::number(n) + QStringLiteral(".cht");
        if (!taken || !taken(name))
            return name;
    }
}

QString barSizeText(double barSize)
{
    return rt::CStr(barSize);
}

} // namespace corv::chartload
