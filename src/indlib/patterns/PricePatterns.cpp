// Price patterns: pivots and pivot channels, head and shoulders, key, hook and island reversals,
// inside and outside bars, gaps, the modified clover method, the close pattern and the trailing
// reversals. Every pattern compares a bar with the previous valid bars: a row with a missing
// operand is written missing and skipped.

#include "indlib/frame/Frame.h"
#include "indlib/oscillators/MovingHighLow.h"

#include <tqrind32/pricepatterns.h>

#include <algorithm>
#include <array>
#include <optional>

namespace corv::indlib {
namespace {

using Bar = std::array<float, 3>;  // operand values of one row (unused positions stay 0)

// Forward walk over operands 1..M and the output (no wrapping). rule(cur, prev1, prev2, count)
// runs on every valid row (count = its number among the valid rows, from 1) and returns the value
// to store, or nothing for a missing row. The remembered rows change only on valid rows.
template <int M, class Rule>
IndicatorStatus patternWalk(Rule&& rule)
{
    const FloatColumn out = output();
    FloatColumn cols[M];
    std::ptrdiff_t rows = out.n;
    for (int k = 0; k < M; ++k) {
        cols[k] = operand(k + 1);
        rows = std::min(rows, cols[k].n);
    }
    if (out.empty() || rows <= 0) return kStatusDone;
    return withStore([&](auto store) {
        Bar p1{}, p2{};
        long count = 0;
        for (std::ptrdiff_t i = 0; i < rows; ++i) {
            Bar cur{};
            bool valid = true;
            for (int k = 0; k < M; ++k) {
                cur[k] = cols[k][i];
                valid = valid && isPresent(cur[k]);
            }
            if (!valid) {
                out[i] = kMissing;
                continue;
            }
            ++count;
            const std::optional<float> r = rule(cur, p1, p2, count);
            if (r)
                store.value(&out[i], *r);
            else
                out[i] = kMissing;
            p2 = p1;
            p1 = cur;
        }
        return kStatusDone;
    });
}

std::optional<float> flag(bool b) { return b ? 1.0f : 0.0f; }

// Two-bar patterns on high (0) and low (1), evaluated from the second valid row on.
template <class Test>
IndicatorStatus twoBar(Test test)
{
    return patternWalk<2>([&](const Bar& c, const Bar& p, const Bar&, long n) -> std::optional<float> {
        if (n < 2) return std::nullopt;
        return flag(test(c[0], c[1], p[0], p[1]));
    });
}

// Key reversals on high, low and close.
template <class Test>
IndicatorStatus threeOperandTwoBar(Test test)
{
    return patternWalk<3>([&](const Bar& c, const Bar& p, const Bar&, long n) -> std::optional<float> {
        if (n < 2) return std::nullopt;
        return flag(test(c, p));
    });
}

bool topPivot(float x2, float x1, float x) { return x2 < x1 && x1 > x; }
bool bottomPivot(float x2, float x1, float x) { return x2 > x1 && x1 < x; }

template <bool kTop>
IndicatorStatus pivotFlag()
{
    return patternWalk<1>([](const Bar& c, const Bar& p1, const Bar& p2, long n) -> std::optional<float> {
        if (n < 3) return std::nullopt;
        return flag(kTop ? topPivot(p2[0], p1[0], c[0]) : bottomPivot(p2[0], p1[0], c[0]));
    });
}

template <bool kTop>
IndicatorStatus pivotChannel()
{
    float level = 0.0f;
    bool found = false;
    return patternWalk<1>([&](const Bar& c, const Bar& p1, const Bar& p2, long n) -> std::optional<float> {
        if (n < 3) return std::nullopt;
        if (kTop ? topPivot(p2[0], p1[0], c[0]) : bottomPivot(p2[0], p1[0], c[0])) {
            level = p1[0];
            found = true;
        }
        if (!found) return std::nullopt;
        return level;
    });
}

template <bool kTop>
IndicatorStatus headAndShoulders()
{
    float pv1 = 0, pv2 = 0, pv3 = 0;  // newest, middle, oldest pivot
    int pivots = 0;
    return patternWalk<1>([&](const Bar& c, const Bar& p1, const Bar& p2, long n) -> std::optional<float> {
        if (n < 3) return std::nullopt;
        if (!(kTop ? topPivot(p2[0], p1[0], c[0]) : bottomPivot(p2[0], p1[0], c[0]))) return 0.0f;
        pv3 = pv2;
        pv2 = pv1;
        pv1 = p1[0];
        if (++pivots < 3) return 0.0f;
        pivots = 2;
        return flag(kTop ? (pv2 > pv3 && pv2 > pv1) : (pv2 < pv3 && pv2 < pv1));
    });
}

template <bool kBuy>
IndicatorStatus cloverMethod()
{
    float level = 0.0f;
    bool found = false;
    return patternWalk<3>([&](const Bar& c, const Bar& p, const Bar&, long n) -> std::optional<float> {
        if (n < 2) return std::nullopt;
        const float h = c[0], l = c[1], cl = c[2];
        if (kBuy && h > p[0] && l > p[1]) {
            level = h;
            found = true;
        }
        if (!kBuy && h < p[0] && l < p[1]) {
            level = l;
            found = true;
        }
        if (!found) return std::nullopt;
        return flag(kBuy ? cl > level : cl < level);
    });
}

template <bool kBuy>
IndicatorStatus closePattern()
{
    setMapEntry(3, mapEntry(4));
    if (const IndicatorStatus s = movingRangeMid(); s != kStatusDone) return s;
    setMapEntry(3, 3);

    const FloatColumn out = output();
    const FloatColumn extreme = operand(kBuy ? 1 : 2);  // high for the buy side, low for the sell
    const FloatColumn close = operand(3);
    if (out.empty() || extreme.empty() || close.empty()) return kStatusDone;
    const std::ptrdiff_t rows = commonRows(out, extreme, close);
    return withStore([&](auto store) {
        bool first = true;
        float prev = 0.0f;
        for (std::ptrdiff_t i = 0; i < rows; ++i) {
            const float x = extreme[i], c = close[i], m = out[i];
            if (isMissing(x) || isMissing(c) || isMissing(m)) {
                out[i] = kMissing;
                continue;
            }
            if (first) {
                out[i] = kMissing;
                first = false;
            } else {
                const bool f = kBuy ? (x > prev && c > m) : (x < prev && c < m);
                store.value(&out[i], f ? 1.0f : 0.0f);
            }
            prev = x;
        }
        return kStatusDone;
    });
}

template <bool kBearish>
IndicatorStatus trailingReverse()
{
    float p;
    if (!readNumber(4, p) || isMissing(p) || p < 0.0f || p > 100.0f) return kStatusInvalid;
    const double pct = p;
    const double hundredth = 0.01f;
    float th = 0, tl = 0;
    int dir = 0;  // 0 undecided, 1 up, -1 down
    return patternWalk<3>([&](const Bar& c, const Bar&, const Bar&, long n) -> std::optional<float> {
        const float h = c[0], l = c[1], cl = c[2];
        if (n == 1) {
            th = h;
            tl = l;
            return std::nullopt;
        }
        th = std::max(th, h);
        tl = std::min(tl, l);
        float result = 0.0f;
        bool riseTest = dir != 1;
        if (dir != -1) {
            if (double(cl) < double(th) - double(th) * pct * hundredth) {
                if (kBearish && dir == 1) result = 1.0f;
                dir = -1;
                tl = l;
                riseTest = true;
            }
        }
        if (riseTest && double(cl) > (pct * hundredth + 1.0) * double(tl)) {
            if (!kBearish && dir == -1) result = 1.0f;
            dir = 1;
            th = h;
        }
        return result;
    });
}

} // namespace
} // namespace corv::indlib

using namespace corv::indlib;

extern "C" {

TQRIND32_API std::int16_t top_pivot_point_flag(void) { return pivotFlag<true>(); }
TQRIND32_API std::int16_t bottom_pivot_point_flag(void) { return pivotFlag<false>(); }
TQRIND32_API std::int16_t top_pivot_point_channel(void) { return pivotChannel<true>(); }
TQRIND32_API std::int16_t bottom_pivot_point_channel(void) { return pivotChannel<false>(); }
TQRIND32_API std::int16_t head_and_shoulders_top(void) { return headAndShoulders<true>(); }
TQRIND32_API std::int16_t head_and_shoulders_bottom(void) { return headAndShoulders<false>(); }

TQRIND32_API std::int16_t outside_day(void)
{
    return twoBar([](float h, float l, float ph, float pl) { return h > ph && l < pl; });
}
TQRIND32_API std::int16_t bearish_hook_reversal(void) { return outside_day(); }
TQRIND32_API std::int16_t bullish_hook_reversal(void)
{
    return twoBar([](float h, float l, float ph, float pl) { return h < ph && l > pl; });
}
TQRIND32_API std::int16_t inside_day(void)
{
    return twoBar([](float h, float l, float ph, float pl) { return h <= ph && l >= pl; });
}
TQRIND32_API std::int16_t key_high_flag(void)
{
    return twoBar([](float h, float l, float ph, float pl) { return h > ph && l > pl; });
}
TQRIND32_API std::int16_t key_low_flag(void)
{
    return twoBar([](float h, float l, float ph, float pl) { return h < ph && l < pl; });
}
TQRIND32_API std::int16_t runaway_gap_up(void)
{
    return twoBar([](float, float l, float ph, float) { return l > ph; });
}
TQRIND32_API std::int16_t runaway_gap_down(void)
{
    return twoBar([](float h, float, float, float pl) { return h < pl; });
}

TQRIND32_API std::int16_t bullish_island_reversal(void)
{
    return patternWalk<2>([](const Bar& c, const Bar& p1, const Bar& p2, long n) -> std::optional<float> {
        if (n < 3) return std::nullopt;
        return flag(p2[1] > p1[0] && p1[0] < c[1]);
    });
}
TQRIND32_API std::int16_t bearish_island_reversal(void)
{
    return patternWalk<2>([](const Bar& c, const Bar& p1, const Bar& p2, long n) -> std::optional<float> {
        if (n < 3) return std::nullopt;
        return flag(p2[0] < p1[1] && p1[1] > c[0]);
    });
}

TQRIND32_API std::int16_t bullish_key_reversal_flag(void)
{
    return threeOperandTwoBar([](const Bar& c, const Bar& p) { return c[0] > p[0] && c[1] < p[1] && c[2] > p[2]; });
}
TQRIND32_API std::int16_t bearish_key_reversal_flag(void)
{
    return threeOperandTwoBar([](const Bar& c, const Bar& p) { return c[0] > p[0] && c[1] < p[1] && c[2] < p[2]; });
}

TQRIND32_API std::int16_t modified_clover_method_buy(void) { return cloverMethod<true>(); }
TQRIND32_API std::int16_t modified_clover_method_sell(void) { return cloverMethod<false>(); }
TQRIND32_API std::int16_t close_pattern_buy(void) { return closePattern<true>(); }
TQRIND32_API std::int16_t close_pattern_sell(void) { return closePattern<false>(); }
TQRIND32_API std::int16_t bearish_trailing_reverse(void) { return trailingReverse<true>(); }
TQRIND32_API std::int16_t bullish_trailing_reverse(void) { return trailingReverse<false>(); }

} // extern "C"
