// Candlestick measures, day classifications, marubozu, spinning top and the doji family.

#include "indlib/candles/CandleTemplate.h"

#include <tqrind32/candles.h>

using namespace corv::indlib;
using namespace corv::indlib::candles;

namespace {

constexpr int kNone = 0;
constexpr int kTemplate = 11;

template <class F>
std::int16_t value(F f)
{
    return runCandles<true>(kNone, [&](const History& h) { return f(h.at(0)); });
}

template <class F>
std::int16_t flag(int warmUp, F f)
{
    return flagCandles(warmUp, [&](const History& h) { return f(h.at(0)); });
}

bool marubozuBody(const Bar& b) { return b.body() > 0.03 * b.range(); }

} // namespace

extern "C" {

TQRIND32_API std::int16_t upper_shadow_length(void) { return value([](const Bar& b) { return b.upper(); }); }
TQRIND32_API std::int16_t lower_shadow_length(void) { return value([](const Bar& b) { return b.lower(); }); }
TQRIND32_API std::int16_t body_length(void) { return value([](const Bar& b) { return b.body(); }); }

TQRIND32_API std::int16_t candle_body_gap_up(void)
{
    return flagCandles(1, [](const History& h) { return h.at(0).bottom() > h.at(1).top(); });
}
TQRIND32_API std::int16_t candle_body_gap_down(void)
{
    return flagCandles(1, [](const History& h) { return h.at(0).top() < h.at(1).bottom(); });
}

TQRIND32_API std::int16_t candle_long_upper_shadow(void) { return flag(kTemplate, [](const Bar& b) { return b.longUpper(); }); }
TQRIND32_API std::int16_t candle_long_lower_shadow(void) { return flag(kTemplate, [](const Bar& b) { return b.longLower(); }); }
TQRIND32_API std::int16_t candle_no_upper_shadow(void) { return flag(kNone, [](const Bar& b) { return b.shortUpper(); }); }
TQRIND32_API std::int16_t candle_no_lower_shadow(void) { return flag(kNone, [](const Bar& b) { return b.shortLower(); }); }

TQRIND32_API std::int16_t long_day_candle(void) { return flag(kTemplate, [](const Bar& b) { return b.longBody() && b.realBody(); }); }
TQRIND32_API std::int16_t short_day_candle(void) { return flag(kTemplate, [](const Bar& b) { return b.smallBody() && b.realBody(); }); }
TQRIND32_API std::int16_t real_day_candle(void) { return flag(kTemplate, [](const Bar& b) { return b.realBody(); }); }
TQRIND32_API std::int16_t black_day_candle(void) { return flag(kTemplate, [](const Bar& b) { return b.realBlack(); }); }
TQRIND32_API std::int16_t white_day_candle(void) { return flag(kTemplate, [](const Bar& b) { return b.realWhite(); }); }
TQRIND32_API std::int16_t long_white_day_candle(void) { return flag(kTemplate, [](const Bar& b) { return b.longWhite(); }); }
TQRIND32_API std::int16_t long_black_day_candle(void) { return flag(kTemplate, [](const Bar& b) { return b.longBlack(); }); }
TQRIND32_API std::int16_t short_white_day_candle(void) { return flag(kTemplate, [](const Bar& b) { return b.smallWhite(); }); }
TQRIND32_API std::int16_t short_black_day_candle(void) { return flag(kTemplate, [](const Bar& b) { return b.smallBlack(); }); }

TQRIND32_API std::int16_t white_marubozu_candle(void)
{
    return flag(kNone, [](const Bar& b) { return b.white() && marubozuBody(b) && b.shortUpper() && b.shortLower(); });
}
TQRIND32_API std::int16_t black_marubozu_candle(void)
{
    return flag(kNone, [](const Bar& b) { return b.black() && marubozuBody(b) && b.shortUpper() && b.shortLower(); });
}
TQRIND32_API std::int16_t white_closing_marubozu_candle(void)
{
    return flag(kNone, [](const Bar& b) { return b.white() && marubozuBody(b) && b.shortUpper(); });
}
TQRIND32_API std::int16_t black_closing_marubozu_candle(void)
{
    return flag(kNone, [](const Bar& b) { return b.black() && marubozuBody(b) && b.shortLower(); });
}
TQRIND32_API std::int16_t white_opening_marubozu_candle(void)
{
    return flag(kNone, [](const Bar& b) { return b.white() && marubozuBody(b) && b.shortLower(); });
}
TQRIND32_API std::int16_t black_opening_marubozu_candle(void)
{
    return flag(kNone, [](const Bar& b) { return b.black() && marubozuBody(b) && b.shortUpper(); });
}

TQRIND32_API std::int16_t spinning_top(void)
{
    return flag(kTemplate, [](const Bar& b) {
        return b.small() && b.upper() > b.body() && b.lower() > b.body();
    });
}
TQRIND32_API std::int16_t doji_candle(void) { return flag(kNone, [](const Bar& b) { return b.dojiBody(); }); }
TQRIND32_API std::int16_t long_legged_doji(void)
{
    return flag(kTemplate, [](const Bar& b) {
        const double m = (double(b.l) + b.h) * double(0.5f);
        const double band = double(0.25f) * b.range();
        return b.longUpper() && b.longLower() && m - band < b.c && b.c < m + band && b.dojiBody();
    });
}
TQRIND32_API std::int16_t gravestone_doji(void)
{
    return flag(kTemplate, [](const Bar& b) { return b.dojiBody() && near(b.c, b.l, b.avgBody); });
}
TQRIND32_API std::int16_t dragonfly_doji(void)
{
    return flag(kTemplate, [](const Bar& b) { return b.dojiBody() && near(b.c, b.h, b.avgBody); });
}
TQRIND32_API std::int16_t four_price_doji(void)
{
    return flag(kTemplate, [](const Bar& b) {
        return near(b.h, b.l, b.avgBody) && near(b.o, b.h, b.avgBody) && near(b.c, b.h, b.avgBody) &&
               near(b.c, b.l, b.avgBody) && near(b.o, b.l, b.avgBody);
    });
}

} // extern "C"
