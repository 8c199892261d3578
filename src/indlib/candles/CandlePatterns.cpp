// One- to three-bar candlestick reversal patterns: stars, hammers, engulfing, harami, piercing
// line, dark cloud cover, doji stars, morning and evening stars and the abandoned babies.

#include "indlib/candles/CandleTemplate.h"

#include <tqrind32/candles.h>

using namespace corv::indlib;
using namespace corv::indlib::candles;

namespace {

constexpr int kWarmUp = 11;

template <class F>
std::int16_t pattern(F f)
{
    return flagCandles(kWarmUp, f);
}

// Lower shadow longer than twice the body, and the shared shape of the hammer family.
bool umbrella(const Bar& t)
{
    return t.small() && t.lower() > t.body() + t.body() && t.shortUpper();
}

bool invertedShape(const Bar& t)
{
    return t.small() && t.shortLower() && t.upper() >= t.body() + t.body();
}

} // namespace

extern "C" {

// ---- One bar ----------------------------------------------------------------------------------

TQRIND32_API std::int16_t paper_umbrella(void)
{
    return pattern([](const History& h) { return umbrella(h.at(0)); });
}
TQRIND32_API std::int16_t hammer(void)
{
    return pattern([](const History& h) { return h.falling(0) && umbrella(h.at(0)); });
}
TQRIND32_API std::int16_t hanging_man(void)
{
    return pattern([](const History& h) { return h.rising(0) && umbrella(h.at(0)); });
}
TQRIND32_API std::int16_t white_hammer(void)
{
    return pattern([](const History& h) {
        const Bar& t = h.at(0);
        const double body = double(t.c) - t.o;
        return h.falling(0) && t.small() && t.white() && double(t.o) - t.l > body + body && t.shortUpper();
    });
}
TQRIND32_API std::int16_t black_hanging_man(void)
{
    return pattern([](const History& h) {
        const Bar& t = h.at(0);
        const double body = double(t.o) - t.c;
        return h.rising(0) && t.small() && t.black() && double(t.c) - t.l > body + body && t.shortUpper();
    });
}

// ---- Two bars ---------------------------------------------------------------------------------

TQRIND32_API std::int16_t bearish_star(void)
{
    return pattern([](const History& h) {
        const Bar &t = h.at(0), &p = h.at(1);
        return p.longWhite() && t.small() && t.bottom() > p.c;
    });
}
TQRIND32_API std::int16_t bullish_star(void)
{
    return pattern([](const History& h) {
        const Bar &t = h.at(0), &p = h.at(1);
        return p.longBlack() && t.small() && t.top() < p.c;
    });
}
TQRIND32_API std::int16_t bearish_engulfing(void)
{
    return pattern([](const History& h) {
        const Bar &t = h.at(0), &p = h.at(1);
        return h.rising(1) && p.realWhite() && t.realBlack() && t.o > p.c && p.o > t.c &&
               (double(p.c) - p.o) / (double(t.o) - t.c) <= 0.7;
    });
}
TQRIND32_API std::int16_t bullish_engulfing(void)
{
    return pattern([](const History& h) {
        const Bar &t = h.at(0), &p = h.at(1);
        return h.falling(1) && p.realBlack() && t.realWhite() && p.c > t.o && t.c > p.o &&
               (double(p.o) - p.c) / (double(t.c) - t.o) <= 0.7;
    });
}
TQRIND32_API std::int16_t bullish_harami(void)
{
    return pattern([](const History& h) {
        const Bar &t = h.at(0), &p = h.at(1);
        return h.falling(1) && p.longBlack() && t.smallWhite() && p.o > t.c && t.o > p.c &&
               (double(t.c) - t.o) / (double(p.o) - p.c) < 0.7;
    });
}
TQRIND32_API std::int16_t bearish_harami(void)
{
    return pattern([](const History& h) {
        const Bar &t = h.at(0), &p = h.at(1);
        return h.rising(1) && p.longWhite() && t.smallBlack() && t.c > p.o && p.c > t.o &&
               (double(t.o) - t.c) / (double(p.c) - p.o) < 0.7;
    });
}
TQRIND32_API std::int16_t bullish_harami_cross(void)
{
    return pattern([](const History& h) {
        const Bar &t = h.at(0), &p = h.at(1);
        return h.falling(1) && p.longBlack() && t.dojiBody() && t.h < p.h && t.l > p.l;
    });
}
TQRIND32_API std::int16_t bearish_harami_cross(void)
{
    return pattern([](const History& h) {
        const Bar &t = h.at(0), &p = h.at(1);
        return h.rising(1) && p.longWhite() && t.dojiBody() && t.h < p.h && t.l > p.l;
    });
}
TQRIND32_API std::int16_t inverted_hammer(void)
{
    return pattern([](const History& h) {
        return h.falling(1) && h.at(1).realBlack() && invertedShape(h.at(0));
    });
}
TQRIND32_API std::int16_t shooting_star(void)
{
    return pattern([](const History& h) {
        const Bar &t = h.at(0), &p = h.at(1);
        return h.rising(1) && p.realWhite() && invertedShape(t) && t.bottom() > p.c;
    });
}
TQRIND32_API std::int16_t piercing_line(void)
{
    return pattern([](const History& h) {
        const Bar &t = h.at(0), &p = h.at(1);
        return h.falling(1) && p.longBlack() && t.realWhite() && t.o < p.l &&
               t.c > (double(p.c) + p.o) * 0.5;
    });
}
TQRIND32_API std::int16_t dark_cloud_cover(void)
{
    return pattern([](const History& h) {
        const Bar &t = h.at(0), &p = h.at(1);
        return h.rising(1) && p.longWhite() && t.realBlack() && t.o > p.h &&
               t.c < (double(p.c) + p.o) * 0.5;
    });
}
TQRIND32_API std::int16_t bearish_doji_star(void)
{
    return pattern([](const History& h) {
        const Bar &t = h.at(0), &p = h.at(1);
        return h.rising(1) && p.longWhite() && t.dojiBody() && t.bottom() > p.c && !t.longUpper() &&
               !t.longLower();
    });
}
TQRIND32_API std::int16_t bullish_doji_star(void)
{
    return pattern([](const History& h) {
        const Bar &t = h.at(0), &p = h.at(1);
        return h.falling(1) && p.longBlack() && t.dojiBody() && t.top() < p.c && !t.longUpper() &&
               !t.longLower();
    });
}

// ---- Three bars -------------------------------------------------------------------------------

TQRIND32_API std::int16_t morning_star(void)
{
    return pattern([](const History& h) {
        const Bar &t = h.at(0), &m = h.at(1), &f = h.at(2);
        return h.falling(2) && f.longBlack() && m.top() < f.c && t.realWhite();
    });
}
TQRIND32_API std::int16_t evening_star(void)
{
    return pattern([](const History& h) {
        const Bar &t = h.at(0), &m = h.at(1), &f = h.at(2);
        return h.rising(2) && f.longWhite() && m.bottom() > f.c && t.realBlack();
    });
}
TQRIND32_API std::int16_t morning_doji_star(void)
{
    return pattern([](const History& h) {
        const Bar &t = h.at(0), &m = h.at(1), &f = h.at(2);
        return h.falling(2) && f.longBlack() && m.dojiBody() && m.top() < f.c && t.realWhite();
    });
}
TQRIND32_API std::int16_t evening_doji_star(void)
{
    return pattern([](const History& h) {
        const Bar &t = h.at(0), &m = h.at(1), &f = h.at(2);
        return h.rising(2) && f.longWhite() && m.dojiBody() && m.bottom() > f.c && t.realBlack();
    });
}
TQRIND32_API std::int16_t abandoned_baby_bottom(void)
{
    return pattern([](const History& h) {
        const Bar &t = h.at(0), &m = h.at(1), &f = h.at(2);
        return h.falling(2) && f.longBlack() && m.dojiBody() && m.h < f.l && t.realWhite() && t.l > m.h;
    });
}
TQRIND32_API std::int16_t abandoned_baby_top(void)
{
    return pattern([](const History& h) {
        const Bar &t = h.at(0), &m = h.at(1), &f = h.at(2);
        return h.rising(2) && f.longWhite() && m.dojiBody() && m.l > f.h && t.realBlack() && t.h < m.l;
    });
}

} // extern "C"
