// Further candlestick patterns of one to five bars: belt holds, meeting lines, kickings, homing
// pigeon, matching low, separating lines, neck and thrusting lines; the three-bar patterns
// (tri-stars, crows, soldiers, inside and outside patterns, tasuki gaps and the rest); the four-
// and five-bar patterns (three-line strikes, breakaways, ladder bottom, methods, mat hold).
//
// Bars are numbered from the oldest (1) to today; the trend is tested at bar 1, against the
// valid bar before it.

#include "indlib/candles/CandleTemplate.h"

#include <tqrind32/candles.h>

using namespace corv::indlib;
using namespace corv::indlib::candles;

namespace {

constexpr int kWarmUp = 11;

enum Trend { kNone, kFalling, kRising };

// K bars: rule(b) gets the bars b[1] (oldest) .. b[K] (today); b[0] is unused.
template <int K, class Rule>
std::int16_t bars(Trend trend, Rule rule)
{
    return flagCandles(kWarmUp, [&](const History& h) {
        if (trend == kFalling && !h.falling(K - 1)) return false;
        if (trend == kRising && !h.rising(K - 1)) return false;
        const Bar* b[K + 1];
        b[0] = nullptr;
        for (int k = 1; k <= K; ++k) b[k] = &h.at(K - k);
        return rule(b);
    });
}

// x < y < z
bool between(double x, double y, double z) { return x < y && y < z; }

bool shortShadows(const Bar& b) { return b.shortUpper() && b.shortLower(); }

} // namespace

extern "C" {

// ---- One and two bars -------------------------------------------------------------------------

TQRIND32_API std::int16_t bullish_belt_hold(void)
{
    return bars<1>(kFalling, [](const Bar* const* b) { return b[1]->realWhite() && b[1]->shortLower(); });
}
TQRIND32_API std::int16_t bearish_belt_hold(void)
{
    return bars<1>(kRising, [](const Bar* const* b) { return b[1]->realBlack() && b[1]->shortUpper(); });
}
TQRIND32_API std::int16_t bullish_meeting_lines(void)
{
    return bars<2>(kFalling, [](const Bar* const* b) {
        return b[1]->longBlack() && b[2]->longWhite() && near(b[2]->c, b[1]->c, b[2]->avgBody);
    });
}
TQRIND32_API std::int16_t bearish_meeting_lines(void)
{
    return bars<2>(kRising, [](const Bar* const* b) {
        return b[1]->longWhite() && b[2]->longBlack() && near(b[2]->c, b[1]->c, b[2]->avgBody);
    });
}
TQRIND32_API std::int16_t bullish_kicking(void)
{
    return bars<2>(kNone, [](const Bar* const* b) {
        return b[1]->realBlack() && shortShadows(*b[1]) && b[2]->realWhite() && shortShadows(*b[2]) &&
               b[2]->o > b[1]->o;
    });
}
TQRIND32_API std::int16_t bearish_kicking(void)
{
    return bars<2>(kNone, [](const Bar* const* b) {
        return b[1]->realWhite() && shortShadows(*b[1]) && b[2]->realBlack() && shortShadows(*b[2]) &&
               b[2]->o < b[1]->o;
    });
}
TQRIND32_API std::int16_t homing_pigeon(void)
{
    return bars<2>(kFalling, [](const Bar* const* b) {
        return b[1]->longBlack() && b[2]->smallBlack() && b[2]->h < b[1]->o && b[2]->l > b[1]->c;
    });
}
TQRIND32_API std::int16_t matching_low(void)
{
    return bars<2>(kFalling, [](const Bar* const* b) {
        return b[1]->longBlack() && b[2]->realBlack() && near(b[2]->c, b[1]->c, b[2]->avgBody);
    });
}
TQRIND32_API std::int16_t bullish_seperating_lines(void)
{
    return bars<2>(kRising, [](const Bar* const* b) {
        return b[1]->realBlack() && b[2]->realWhite() && b[2]->shortLower() &&
               near(b[2]->o, b[1]->o, b[2]->avgBody);
    });
}
TQRIND32_API std::int16_t bearish_seperating_lines(void)
{
    return bars<2>(kFalling, [](const Bar* const* b) {
        return b[1]->realWhite() && b[2]->realBlack() && b[2]->shortUpper() &&
               near(b[2]->o, b[1]->o, b[2]->avgBody);
    });
}
TQRIND32_API std::int16_t on_neck(void)
{
    return bars<2>(kFalling, [](const Bar* const* b) {
        return b[1]->longBlack() && b[2]->realWhite() && b[2]->o < b[1]->l &&
               near(b[2]->c, b[1]->l, b[2]->avgBody);
    });
}
TQRIND32_API std::int16_t in_neck(void)
{
    return bars<2>(kFalling, [](const Bar* const* b) {
        return b[1]->realBlack() && b[2]->realWhite() && b[2]->o < b[1]->l &&
               near(b[2]->c, b[1]->c, b[2]->avgBody);
    });
}
TQRIND32_API std::int16_t thrusting(void)
{
    return bars<2>(kFalling, [](const Bar* const* b) {
        const Bar &b1 = *b[1], &b2 = *b[2];
        const double third = 0.33333334f;
        return b1.realBlack() && b2.realWhite() && b2.o < b1.l &&
               double(b2.o) + (double(b2.c) - b2.o) * third < b1.l && b2.c > b1.c &&
               b2.c < (double(b1.o) + b1.c) * 0.5;
    });
}

// ---- Three bars -------------------------------------------------------------------------------

TQRIND32_API std::int16_t bearish_tri_star(void)
{
    return bars<3>(kRising, [](const Bar* const* b) {
        return b[1]->dojiBody() && b[2]->dojiBody() && b[2]->bottom() > b[1]->top() &&
               b[3]->dojiBody() && b[3]->top() < b[2]->bottom();
    });
}
TQRIND32_API std::int16_t bullish_tri_star(void)
{
    return bars<3>(kFalling, [](const Bar* const* b) {
        return b[1]->dojiBody() && b[2]->dojiBody() && b[2]->top() < b[1]->bottom() &&
               b[3]->dojiBody() && b[3]->bottom() > b[2]->top();
    });
}
TQRIND32_API std::int16_t upside_gap_two_crows(void)
{
    return bars<3>(kRising, [](const Bar* const* b) {
        const Bar &b1 = *b[1], &b2 = *b[2], &b3 = *b[3];
        return b1.longWhite() && b2.realBlack() && b2.c > b1.c && b3.realBlack() && b3.o > b2.o &&
               b3.c < b2.c && b3.c > b1.c;
    });
}
TQRIND32_API std::int16_t two_crows(void)
{
    return bars<3>(kRising, [](const Bar* const* b) {
        const Bar &b1 = *b[1], &b2 = *b[2], &b3 = *b[3];
        return b1.longWhite() && b2.realBlack() && b2.c > b1.c && b3.realBlack() &&
               between(b2.c, b3.o, b2.o) && between(b1.o, b3.c, b1.c);
    });
}
TQRIND32_API std::int16_t unique_three_river_bottom(void)
{
    return bars<3>(kFalling, [](const Bar* const* b) {
        const Bar &b1 = *b[1], &b2 = *b[2], &b3 = *b[3];
        return b1.longBlack() && b2.smallBlack() && b2.withLower() && b2.c > b1.c && b2.o < b1.o &&
               b2.l < b1.l && b3.smallWhite() && b3.c < b2.c && b3.o > b2.l;
    });
}
TQRIND32_API std::int16_t three_white_soldiers(void)
{
    return bars<3>(kFalling, [](const Bar* const* b) {
        const Bar &b1 = *b[1], &b2 = *b[2], &b3 = *b[3];
        return b1.longWhite() && b2.longWhite() && b2.c > b1.c && between(b1.o, b2.o, b1.c) &&
               b3.longWhite() && b3.c > b2.c && between(b2.o, b3.o, b2.c);
    });
}
TQRIND32_API std::int16_t advance_block(void)
{
    return bars<3>(kRising, [](const Bar* const* b) {
        const Bar &b1 = *b[1], &b2 = *b[2], &b3 = *b[3];
        return b1.realWhite() && b2.realWhite() && b2.longUpper() && b2.c > b1.c &&
               between(b1.o, b2.o, b1.c) && b3.realWhite() && b3.longUpper() && b3.c > b2.c &&
               between(b2.o, b3.o, b2.c);
    });
}
TQRIND32_API std::int16_t deliberation(void)
{
    return bars<3>(kRising, [](const Bar* const* b) {
        const Bar &b1 = *b[1], &b2 = *b[2], &b3 = *b[3];
        return b1.longWhite() && b2.longWhite() && b3.realWhite() && b3.o > b2.c &&
               b3.upper() > b3.body() && b3.lower() > b3.body();
    });
}
TQRIND32_API std::int16_t three_black_crows(void)
{
    return bars<3>(kRising, [](const Bar* const* b) {
        const Bar &b1 = *b[1], &b2 = *b[2], &b3 = *b[3];
        auto crow = [](const Bar& x) { return x.longBlack() && !x.longLower(); };
        return crow(b1) && crow(b2) && b2.c < b1.c && between(b1.c, b2.o, b1.o) && crow(b3) &&
               b3.c < b2.c && between(b2.c, b3.o, b2.o);
    });
}
TQRIND32_API std::int16_t identical_three_crows(void)
{
    return bars<3>(kRising, [](const Bar* const* b) {
        const Bar &b1 = *b[1], &b2 = *b[2], &b3 = *b[3];
        return b1.longBlack() && b2.longBlack() && near(b2.o, b1.c, b2.avgBody) && b3.longBlack() &&
               near(b3.o, b2.c, b3.avgBody);
    });
}
TQRIND32_API std::int16_t three_inside_up(void)
{
    return bars<3>(kFalling, [](const Bar* const* b) {
        const Bar &b1 = *b[1], &b2 = *b[2], &b3 = *b[3];
        return b1.longBlack() && b2.smallWhite() && b2.c < b1.o && b2.o > b1.c &&
               b2.body() / b1.body() < 0.7 && b3.realWhite() && b3.c > b2.c;
    });
}
TQRIND32_API std::int16_t three_inside_down(void)
{
    return bars<3>(kRising, [](const Bar* const* b) {
        const Bar &b1 = *b[1], &b2 = *b[2], &b3 = *b[3];
        return b1.longWhite() && b2.smallBlack() && b2.c > b1.o && b2.o < b1.c &&
               b2.body() / b1.body() < 0.7 && b3.realBlack() && b3.c < b2.c;
    });
}
TQRIND32_API std::int16_t three_outside_up(void)
{
    return bars<3>(kFalling, [](const Bar* const* b) {
        const Bar &b1 = *b[1], &b2 = *b[2], &b3 = *b[3];
        return b1.realBlack() && b2.realWhite() && b2.o < b1.c && b2.c > b1.o &&
               b1.body() / b2.body() <= 0.7 && b3.realWhite() && b3.c > b2.c;
    });
}
TQRIND32_API std::int16_t three_outside_down(void)
{
    return bars<3>(kRising, [](const Bar* const* b) {
        const Bar &b1 = *b[1], &b2 = *b[2], &b3 = *b[3];
        return b1.realWhite() && b2.realBlack() && b2.o > b1.c && b2.c < b1.o &&
               b1.body() / b2.body() <= 0.7 && b3.realBlack() && b3.c < b2.c;
    });
}
TQRIND32_API std::int16_t three_stars_in_the_south(void)
{
    return bars<3>(kFalling, [](const Bar* const* b) {
        const Bar &b1 = *b[1], &b2 = *b[2], &b3 = *b[3];
        return b1.longBlack() && b1.longLower() && b2.realBlack() && b2.body() < 0.3 * b1.body() &&
               b2.lower() < 0.3 * b1.lower() && b2.l > b1.l && b3.smallBlack() && shortShadows(b3) &&
               b3.o < b2.h && b3.c > b2.l;
    });
}
TQRIND32_API std::int16_t stick_sandwich(void)
{
    return bars<3>(kFalling, [](const Bar* const* b) {
        const Bar &b1 = *b[1], &b2 = *b[2], &b3 = *b[3];
        return b1.realBlack() && b2.realWhite() && b2.l > b1.c && b3.realBlack() &&
               near(b3.c, b1.c, b3.avgBody);
    });
}
TQRIND32_API std::int16_t upside_tasuki_gap(void)
{
    return bars<3>(kRising, [](const Bar* const* b) {
        const Bar &b1 = *b[1], &b2 = *b[2], &b3 = *b[3];
        return b1.realWhite() && b2.realWhite() && b2.o > b1.c && b3.realBlack() &&
               between(b2.o, b3.o, b2.c) && between(b1.c, b3.c, b2.o);
    });
}
TQRIND32_API std::int16_t downside_tasuki_gap(void)
{
    return bars<3>(kFalling, [](const Bar* const* b) {
        const Bar &b1 = *b[1], &b2 = *b[2], &b3 = *b[3];
        return b1.realBlack() && b2.realBlack() && b2.o < b1.c && b3.realWhite() &&
               between(b2.c, b3.o, b2.o) && between(b2.o, b3.c, b1.c);
    });
}
TQRIND32_API std::int16_t bullish_side_by_side_white_lines(void)
{
    return bars<3>(kRising, [](const Bar* const* b) {
        const Bar &b1 = *b[1], &b2 = *b[2], &b3 = *b[3];
        return b1.realWhite() && b2.realWhite() && b2.o > b1.c && b3.realWhite() &&
               near(b3.o, b2.o, b3.avgBody, 0.1);
    });
}
TQRIND32_API std::int16_t bearish_side_by_side_white_lines(void)
{
    return bars<3>(kFalling, [](const Bar* const* b) {
        const Bar &b1 = *b[1], &b2 = *b[2], &b3 = *b[3];
        return b1.realBlack() && b2.realWhite() && b2.c < b1.c && b3.realWhite() &&
               near(b3.o, b2.o, b3.avgBody, 0.1);
    });
}
TQRIND32_API std::int16_t upside_gap_three_methods(void)
{
    return bars<3>(kRising, [](const Bar* const* b) {
        const Bar &b1 = *b[1], &b2 = *b[2], &b3 = *b[3];
        return b1.longWhite() && b2.longWhite() && b2.o > b1.c && b3.realBlack() &&
               between(b2.o, b3.o, b2.c) && between(b1.o, b3.c, b1.c);
    });
}
TQRIND32_API std::int16_t downside_gap_three_methods(void)
{
    return bars<3>(kFalling, [](const Bar* const* b) {
        const Bar &b1 = *b[1], &b2 = *b[2], &b3 = *b[3];
        return b1.longBlack() && b2.longBlack() && b2.o < b1.c && b3.realWhite() &&
               between(b2.c, b3.o, b2.o) && between(b1.c, b3.c, b1.o);
    });
}

// ---- Four bars --------------------------------------------------------------------------------

TQRIND32_API std::int16_t concealing_baby_swallow(void)
{
    return bars<4>(kFalling, [](const Bar* const* b) {
        const Bar &b1 = *b[1], &b2 = *b[2], &b3 = *b[3], &b4 = *b[4];
        return b1.realBlack() && shortShadows(b1) && b2.realBlack() && shortShadows(b2) &&
               b3.realBlack() && b3.o < b2.c && b3.h > b2.c && b4.realBlack() && b4.o > b3.h &&
               b4.c < b3.l;
    });
}
TQRIND32_API std::int16_t bullish_three_line_strike(void)
{
    return bars<4>(kRising, [](const Bar* const* b) {
        const Bar &b1 = *b[1], &b2 = *b[2], &b3 = *b[3], &b4 = *b[4];
        return b1.realWhite() && b2.realWhite() && b2.h > b1.h && b3.realWhite() && b3.h > b2.h &&
               b4.longBlack() && b4.o > b3.h && b4.c < b1.o;
    });
}
TQRIND32_API std::int16_t bearish_three_line_strike(void)
{
    return bars<4>(kFalling, [](const Bar* const* b) {
        const Bar &b1 = *b[1], &b2 = *b[2], &b3 = *b[3], &b4 = *b[4];
        return b1.realBlack() && b2.realBlack() && b2.l < b1.l && b3.realBlack() && b3.l < b2.l &&
               b4.longWhite() && b4.o < b3.l && b4.c > b1.o;
    });
}

// ---- Five bars --------------------------------------------------------------------------------

TQRIND32_API std::int16_t bullish_breakaway(void)
{
    return bars<5>(kFalling, [](const Bar* const* b) {
        const Bar &b1 = *b[1], &b2 = *b[2], &b3 = *b[3], &b4 = *b[4], &b5 = *b[5];
        return b1.longBlack() && b2.realBlack() && b2.o < b1.c && b3.c < b2.c && b4.realBlack() &&
               b4.c < b3.c && b5.longWhite() && between(b2.o, b5.c, b1.c);
    });
}
TQRIND32_API std::int16_t bearish_breakaway(void)
{
    return bars<5>(kRising, [](const Bar* const* b) {
        const Bar &b1 = *b[1], &b2 = *b[2], &b3 = *b[3], &b4 = *b[4], &b5 = *b[5];
        return b1.longWhite() && b2.realWhite() && b2.o > b1.c && b3.c > b2.c && b4.realWhite() &&
               b4.c > b3.c && b5.longBlack() && between(b1.c, b5.c, b2.o);
    });
}
TQRIND32_API std::int16_t ladder_bottom(void)
{
    return bars<5>(kFalling, [](const Bar* const* b) {
        const Bar &b1 = *b[1], &b2 = *b[2], &b3 = *b[3], &b4 = *b[4], &b5 = *b[5];
        return b1.longBlack() && b2.longBlack() && b2.c < b1.c && b2.o < b1.o && b3.longBlack() &&
               b3.c < b2.c && b3.o < b2.o && b4.realBlack() && b4.withUpper() && b5.realWhite() &&
               b5.o > b4.o;
    });
}
TQRIND32_API std::int16_t rising_three_methods(void)
{
    return bars<5>(kRising, [](const Bar* const* b) {
        const Bar &b1 = *b[1], &b2 = *b[2], &b3 = *b[3], &b4 = *b[4], &b5 = *b[5];
        return b1.longWhite() && b2.smallBlack() && b2.h < b1.h && b3.small() && b3.h < b2.h &&
               b3.l < b2.l && b4.smallBlack() && b4.h < b3.h && b4.l < b3.l && b4.l > b1.l &&
               b5.realWhite() && b5.o > b4.c && b5.c > b1.c;
    });
}
TQRIND32_API std::int16_t falling_three_methods(void)
{
    return bars<5>(kFalling, [](const Bar* const* b) {
        const Bar &b1 = *b[1], &b2 = *b[2], &b3 = *b[3], &b4 = *b[4], &b5 = *b[5];
        return b1.longBlack() && b2.smallWhite() && b2.l > b1.l && b3.small() && b3.h > b2.h &&
               b3.l > b2.l && b4.smallWhite() && b4.h > b3.h && b4.l > b3.l && b4.h < b1.h &&
               b5.realBlack() && b5.o < b4.c && b5.c < b1.c;
    });
}
TQRIND32_API std::int16_t mat_hold(void)
{
    return bars<5>(kRising, [](const Bar* const* b) {
        const Bar &b1 = *b[1], &b2 = *b[2], &b3 = *b[3], &b4 = *b[4], &b5 = *b[5];
        return b1.longWhite() && b2.realBlack() && b2.c > b1.c && b3.h < b2.h && b3.l < b2.l &&
               b4.realBlack() && b4.h < b3.h && b4.l < b3.l && b4.l > b1.l && b5.realWhite() &&
               b5.h > b2.h;
    });
}

} // extern "C"
