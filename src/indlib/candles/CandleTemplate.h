#pragma once
// The candlestick template shared by every candlestick computation.
//
// Operands 1 to 4 are open, high, low and close; operand 0 the output. A row on which any of the
// four is missing is no valid bar: it is written missing and changes nothing. Every valid bar
// first updates the running average body and close average (32-bit floats, weights 0.2 and 0.8
// as floats, arithmetic in double), then is judged. The first `warmUp` valid bars are written
// missing; later ones receive the flag (or, for the value measures, the value).

#include "indlib/frame/Frame.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace corv::indlib::candles {

// One valid bar with its own averages (the values right after its update).
struct Bar
{
    float o = 0, h = 0, l = 0, c = 0;
    float avgBody = 0;   // own average body
    float closeAvg = 0;  // own close average

    double top() const { return std::max<double>(o, c); }
    double bottom() const { return std::min<double>(o, c); }
    double body() const { return top() - bottom(); }
    double range() const { return double(h) - l; }
    double upper() const { return double(h) - top(); }
    double lower() const { return bottom() - double(l); }
    bool white() const { return c > o; }
    bool black() const { return o > c; }

    bool longBody() const { return avgBody > 0 && body() / avgBody > 1.3; }
    bool smallBody() const { return avgBody > 0 && body() / avgBody < 0.7; }
    bool realBody() const { return body() > 0.03 * range() && body() > 0.03 * double(avgBody); }
    bool dojiBody() const { return range() <= 0 || body() / range() < 0.03; }
    bool shortUpper() const { return range() <= 0 || upper() / range() < 0.1; }
    bool shortLower() const { return range() <= 0 || lower() / range() < 0.1; }
    bool longUpper() const { return upper() > body() && upper() > 0.25 * double(avgBody); }
    bool longLower() const { return lower() > body() && lower() > 0.25 * double(avgBody); }
    bool withUpper() const { return range() > 0 && upper() / range() >= 0.1; }
    bool withLower() const { return range() > 0 && lower() / range() >= 0.1; }

    // Shorthand of the pattern tables.
    bool realWhite() const { return realBody() && white(); }
    bool realBlack() const { return realBody() && black(); }
    bool longWhite() const { return longBody() && realWhite(); }
    bool longBlack() const { return longBody() && realBlack(); }
    bool small() const { return smallBody() && realBody(); }
    bool smallWhite() const { return small() && white(); }
    bool smallBlack() const { return small() && black(); }
};

// x near y, judged with the own average body of the later bar.
inline bool near(double x, double y, float avgBody, double tolerance = 0.03)
{
    if (avgBody > 0) return std::fabs(x - y) / avgBody < tolerance;
    return x - y == 0;
}

// The last valid bars: at(0) is today, at(1) the previous valid bar, and so on. Bars before the
// first valid bar of the call are all zero.
struct History
{
    static constexpr unsigned kRing = 8;  // today and up to five bars back, plus one for the trend
    Bar bars[kRing];
    unsigned head = 0;
    const Bar& at(int k) const { return bars[(head - static_cast<unsigned>(k)) & (kRing - 1)]; }
    void push(const Bar& b)
    {
        head = (head + 1) & (kRing - 1);
        bars[head] = b;
    }
    // Trend at the bar k back: its own close average against that of the valid bar before it.
    bool falling(int k) const { return at(k).closeAvg < at(k + 1).closeAvg; }
    bool rising(int k) const { return at(k).closeAvg > at(k + 1).closeAvg; }
};

// Runs the template. judge(const History&) returns the flag (bool) or, when kValue, the value.
template <bool kValue, class Judge>
IndicatorStatus runCandles(int warmUp, Judge&& judge)
{
    const FloatColumn out = output();
    const FloatColumn op = operand(1), hi = operand(2), lo = operand(3), cl = operand(4);
    if (out.empty() || op.empty() || hi.empty() || lo.empty() || cl.empty()) return 0;
    const std::ptrdiff_t rows = commonRows(out, op, hi, lo, cl);
    const double w2 = 0.2f, w8 = 0.8f;
    return withStore([&](auto store) {
        History hist;
        long valid = 0;
        for (std::ptrdiff_t i = 0; i < rows; ++i) {
            Bar b;
            b.o = op[i];
            b.h = hi[i];
            b.l = lo[i];
            b.c = cl[i];
            if (isMissing(b.o) || isMissing(b.h) || isMissing(b.l) || isMissing(b.c)) {
                out[i] = kMissing;
                continue;
            }
            const Bar& prev = hist.at(0);
            if (valid == 0) {
                b.avgBody = static_cast<float>(b.body());
                b.closeAvg = b.c;
            } else {
                b.avgBody = static_cast<float>(w8 * prev.avgBody + w2 * b.body());
                b.closeAvg = static_cast<float>(w2 * b.c + w8 * prev.closeAvg);
            }
            hist.push(b);
            if (valid < warmUp) {
                out[i] = kMissing;
            } else if constexpr (kValue) {
                store.value(&out[i], static_cast<float>(judge(hist)));
            } else {
                store.flag(&out[i], judge(hist) ? 1 : 0);
            }
            ++valid;
        }
        return kStatusDone;
    });
}

template <class Judge>
IndicatorStatus flagCandles(int warmUp, Judge&& judge)
{
    return runCandles<false>(warmUp, std::forward<Judge>(judge));
}

} // namespace corv::indlib::candles
