#pragma once
// Example price series of fictional instruments: a geometric random walk with trend phases,
// volatility regimes and opening gaps, drawn from fixed seeds so that every build writes the
// same files.

#include <QDate>
#include <QString>

#include <cstdint>
#include <vector>

namespace corv::exampledata {

struct Bars {
    std::vector<double> dates; // day numbers since 1899-12-30, with the time of day for intraday bars
    std::vector<float> open, high, low, close, volume;
};

enum class Session { Daily, DayMinutes, RoundTheClockMinutes };

struct Instrument {
    const char* folder;  // below the program folder
    const char* ticker;
    const char* name;
    const char* freqWord; // the frequency word of the file name
    Session session;
    double startPrice;
    double dailyVol;      // typical daily volatility of the log price
    double baseVolume;
    uint64_t seed;
};

// The delivered instruments: ten stocks and an index with twenty years of daily bars, a futures
// contract and a currency pair with a year of one-minute bars.
const std::vector<Instrument>& instruments();

// The day of the last bar of every instrument.
QDate lastDay();

// The bars of one instrument (deterministic for its seed).
Bars generate(const Instrument& inst);

// Writes every instrument as a binary series file below `programFolder`; answers the number of
// files written, -1 on a write failure (the failing path in `failed`).
int writeAll(const QString& programFolder, QString& failed);

} // namespace corv::exampledata
