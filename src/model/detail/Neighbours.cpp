#include "model/detail/Neighbours.h"

#include "core/AppContext.h"
#include "core/rt/Convert.h"
#include "core/ui/MessageBox.h"
#include "core/ui/Pump.h"

#include <cmath>

namespace corv::modeldetail {

namespace {

// Base code and bar size of a frequency value (b - s / 1e12; bases up to 6 carry no size).
int baseOf(double f) { return int(rt::roundHalfEven(f)); }
double barSizeOf(double f)
{
    const int b = baseOf(f);
    if (b <= 6 || f == double(b))
        return 1;
    double s = std::round((double(b) - f) * 1e12);
    if (b == 24)
        s /= 1e6;
    return s;
}

double minuteLength(int base, double size, bool& known)
{
    known = true;
    switch (base) {
    case 4: return 43200;
    case 5: return 10080;
    case 6: return 1440;
    case 7: return size * 60;
    case 14: return size;
    case 21: return size / 60;
    default: known = false; return 0;
    }
}

} // namespace

SharedState& shared() { return AppContext::current().state<SharedState>(); }

QString frequencyText(double frequency)
{
    // Shortest text that reads back as the same double; "6" for daily.
    return QString::number(frequency, 'g', 17);
}

bool frequencyAtLeastAsFine(double freq1, double freq2)
{
    const int b1 = baseOf(freq1);
    const int b2 = baseOf(freq2);
    double m1, m2;
    if (b1 == b2 && (b1 == 27 || b1 == 22 || b1 == 24)) {
        m1 = barSizeOf(freq1);
        m2 = barSizeOf(freq2);
    } else {
        bool k1, k2;
        m1 = minuteLength(b1, barSizeOf(freq1), k1);
        m2 = minuteLength(b2, barSizeOf(freq2), k2);
        if (!k1)
            m1 = 0;
        if (!k2)
            m2 = -1;
    }
    return m1 <= m2;
}

double convertOldFrequency(double frequency)
{
    static const struct {
        int base;
        double size;
    } legacy[] = {{7, 1},   {14, 30}, {14, 15}, {14, 10}, {14, 5}, {14, 3}, {14, 1}, {14, 2},
                  {21, 30}, {21, 15}, {21, 10}, {21, 5},  {21, 3}, {21, 2}, {21, 1}};
    if (frequency >= 7 && frequency <= 21 && frequency == std::floor(frequency)) {
        const auto& e = legacy[int(frequency) - 7];
        return double(e.base) - e.size / 1e12;
    }
    return frequency;
}

float displayRounding(float value)
{
    auto roundTo = [](float v, int decimals) {
        const double p = std::pow(10.0, decimals);
        return float(rt::roundHalfEven(double(v) * p) / p);
    };
    if (value > 1.0f || value < -1.0f)
        return roundTo(value, 3);
    if (value == 0.0f || std::isnan(value))
        return value;
    const double k = rt::roundHalfEven(std::log(std::fabs(double(value))) / 2.30258509299405 + 0.5);
    return roundTo(value, 3 - int(k));
}

void clearErrorFlag() { ui::clearFloatingPointFlags(); }

QString extraText(const QString& text)
{
    // Scan back over digits from the end; a "#" at position p gives the last length - p + 2
    // characters (the character before the "#" included).
    const int len = int(text.size());
    for (int p = len; p >= 1; --p) {
        const QChar c = text.at(p - 1);
        if (c.isDigit() && c.unicode() < 128)
            continue;
        if (c == u'#')
            return p <= 2 ? text : text.right(len - p + 2);
        return {};
    }
    return {};
}

QString rootName(const QString& name)
{
    const int len = int(name.size());
    for (int p = len; p >= 2; --p) {
        const QChar c = name.at(p - 1);
        if (c.isDigit() && c.unicode() < 128)
            continue;
        if (c == u'#' && p < len)
            return name.left(p - 2);
        return name;
    }
    return name;
}

int32_t uniqueNumber(const QString& name)
{
    const int len = int(name.size());
    for (int p = len - 1; p >= 2; --p) {
        const QChar c = name.at(p - 1);
        if (c.isDigit() && c.unicode() < 128)
            continue;
        if (c == u'#' && p < len) {
            double v = 0;
            if (rt::tryParseNumber(name.mid(p), v))
                return rt::CLng(v);
        }
        return 1;
    }
    return 1;
}

bool roundingFlag() { return shared().RoundingFlag; }
double newIndicatorFrequency() { return shared().NewIndicatorfrequency; }
QString msgBoxTitle() { return ui::programTitle(); }
bool globalCantRestore() { return shared().GlobalCantRestore; }
void setGlobalChartPageClusterChangedFlag() { shared().GlobalChartPageClusterChangedFlag = true; }

} // namespace corv::modeldetail
