#include "programs/exampledata/ExampleSeries.h"

#include "data/TqrSeriesFile.h"

#include <QDate>
#include <QDir>

#include <algorithm>
#include <cmath>
#include <random>
#include <span>

namespace corv::exampledata {

namespace {

constexpr int kDailyYears = 20;

double dayNumber(const QDate& d)
{
    return double(d.toJulianDay() - QDate(1899, 12, 30).toJulianDay());
}

// The walk of the log price: trend phases of a few weeks to a year and three volatility regimes
// that persist for a while, as markets show them.
class Walk {
public:
    Walk(const Instrument& inst, double barsPerDay)
        : rng_(inst.seed), price_(inst.startPrice), scale_(1.0 / std::sqrt(barsPerDay)),
          barsPerDay_(barsPerDay), dailyVol_(inst.dailyVol)
    {
    }

    // Moves to the next bar; `dayStart` marks the first bar of a trading day (where gaps happen).
    void step(bool dayStart, double& open, double& high, double& low, double& close, double& activity)
    {
        if (--trendLeft_ <= 0) {
            trendLeft_ = int(uniform(40, 320) * barsPerDay_);
            drift_ = normal() * 0.0009;
        }
        if (uniform(0, 1) < 0.02 / barsPerDay_)
            regime_ = std::clamp(regime_ + (uniform(0, 1) < 0.5 ? -1 : 1), 0, 2);
        static constexpr double kRegime[] = {0.6, 1.0, 2.1};
        const double sigma = dailyVol_ * kRegime[regime_] * scale_;
        double gap = 0;
        if (dayStart && uniform(0, 1) < 0.03)
            gap = normal() * dailyVol_ * 2.5;
        open = price_ * std::exp(gap);
        close = open * std::exp(drift_ / barsPerDay_ + normal() * sigma);
        high = std::max(open, close) * std::exp(std::abs(normal()) * sigma * 0.6);
        low = std::min(open, close) * std::exp(-std::abs(normal()) * sigma * 0.6);
        activity = kRegime[regime_] * std::exp(normal() * 0.35) * (1.0 + std::abs(gap) * 20);
        price_ = close;
    }

private:
    double uniform(double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng_); }
    double normal() { return std::normal_distribution<double>(0, 1)(rng_); }

    std::mt19937_64 rng_;
    double price_;
    double scale_;
    double barsPerDay_;
    double dailyVol_;
    double drift_ = 0;
    int trendLeft_ = 0;
    int regime_ = 1;
};

// Prices kept to cents (to a ten-thousandth below 10, as currency quotes are).
float tick(double v)
{
    const double step = v < 10 ? 10000.0 : 100.0;
    return float(std::round(v * step) / step);
}

void addBar(Bars& b, double date, double o, double h, double l, double c, double v)
{
    b.dates.push_back(date);
    b.open.push_back(tick(o));
    b.high.push_back(std::max({tick(h), tick(o), tick(c)}));
    b.low.push_back(std::min({tick(l), tick(o), tick(c)}));
    b.close.push_back(tick(c));
    b.volume.push_back(float(std::round(v)));
}

} // namespace

const std::vector<Instrument>& instruments()
{
    static const std::vector<Instrument> list = {
        {"data/stock", "ZALD", "Aldermoor Instruments", "Daily", Session::Daily, 42.5, 0.017, 1.8e6, 1101},
        {"data/stock", "ZBRW", "Brightwater Foods", "Daily", Session::Daily, 27.1, 0.012, 2.4e6, 1102},
        {"data/stock", "ZCAL", "Calverton Rail", "Daily", Session::Daily, 63.8, 0.015, 9.0e5, 1103},
        {"data/stock", "ZDUN", "Dunmore Energy", "Daily", Session::Daily, 35.2, 0.022, 3.1e6, 1104},
        {"data/stock", "ZEVR", "Everly Pharmaceuticals", "Daily", Session::Daily, 88.0, 0.019, 1.2e6, 1105},
        {"data/stock", "ZFEN", "Fenwick Textiles", "Daily", Session::Daily, 14.6, 0.021, 6.5e5, 1106},
        {"data/stock", "ZGLN", "Glenthorpe Software", "Daily", Session::Daily, 21.9, 0.026, 4.2e6, 1107},
        {"data/stock", "ZHAZ", "Hazelmere Mining", "Daily", Session::Daily, 9.4, 0.031, 5.5e6, 1108},
        {"data/stock", "ZIRV", "Irvingdale Steel", "Daily", Session::Daily, 31.7, 0.020, 1.6e6, 1109},
        {"data/stock", "ZJNP", "Juniper Vale Telecom", "Daily", Session::Daily, 18.3, 0.014, 2.9e6, 1110},
        {"data/INDEX", "ZXCI", "Example Composite Index", "Daily", Session::Daily, 1250.0, 0.010, 4.0e8, 1201},
        {"data/Future", "ZKW", "Kestrel Grain Example Future", "1 min", Session::DayMinutes, 512.25, 0.016, 900,
         1301},
        {"data/EXCHRATE", "AURVEL", "Aurean / Velan Example Pair", "1 min", Session::RoundTheClockMinutes, 1.3275,
         0.006, 400, 1401},
    };
    return list;
}

QDate lastDay()
{
    return QDate(2024, 12, 31);
}

Bars generate(const Instrument& inst)
{
    Bars b;
    const QDate last = lastDay();
    if (inst.session == Session::Daily) {
        Walk w(inst, 1.0);
        b.dates.reserve(size_t(kDailyYears) * 262);
        for (QDate d = last.addYears(-kDailyYears).addDays(1); d <= last; d = d.addDays(1)) {
            if (d.dayOfWeek() > 5)
                continue;
            double o, h, l, c, a;
            w.step(true, o, h, l, c, a);
            addBar(b, dayNumber(d), o, h, l, c, inst.baseVolume * a);
        }
        return b;
    }
    // One year of minute bars: the day session 08:30 to 15:15, or round the clock on weekdays.
    const bool day = inst.session == Session::DayMinutes;
    const int first = day ? 8 * 60 + 30 : 0;
    const int count = day ? 405 : 1440;
    Walk w(inst, double(count));
    for (QDate d = last.addYears(-1).addDays(1); d <= last; d = d.addDays(1)) {
        if (d.dayOfWeek() > 5)
            continue;
        const double base = dayNumber(d);
        for (int m = 0; m < count; ++m) {
            // Activity is heavier at the open and the close of a session.
            const double shape = day ? 1.0 + 1.5 * std::exp(-m / 30.0) + 1.2 * std::exp((m - count) / 30.0) : 1.0;
            double o, h, l, c, a;
            w.step(m == 0, o, h, l, c, a);
            addBar(b, base + (first + m + 1) / 1440.0, o, h, l, c, inst.baseVolume * a * shape);
        }
    }
    return b;
}

int writeAll(const QString& programFolder, QString& failed)
{
    int written = 0;
    const std::vector<QString> columns = {QStringLiteral("Date"),  QStringLiteral("Open"),
                                          QStringLiteral("High"),  QStringLiteral("Low"),
                                          QStringLiteral("Close"), QStringLiteral("Volume")};
    for (const Instrument& inst : instruments()) {
        const QString folder = programFolder + QLatin1Char('/') + QLatin1String(inst.folder);
        const QString path = folder + QLatin1Char('/') + QLatin1String(inst.ticker) + QLatin1Char('.') +
                             QLatin1String(inst.freqWord) + QStringLiteral(".tqr");
        const Bars b = generate(inst);
        const std::vector<std::span<const float>> values = {b.open, b.high, b.low, b.close, b.volume};
        if (!QDir().mkpath(folder) ||
            !data::TqrSeriesFile::writeFile(path, QLatin1String(inst.ticker), QLatin1String(inst.name), columns,
                                            b.dates.front(), b.dates, values)) {
            failed = path;
            return -1;
        }
        ++written;
    }
    return written;
}

} // namespace corv::exampledata
