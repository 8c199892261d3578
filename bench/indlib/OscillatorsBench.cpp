// Speed of the oscillators, moving extremes, change statistics, candlestick and price patterns
// and breakout signals over 10,000,000 random-walk bars, one core. Reports per_bar.

#include <tqrind32/candles.h>
#include <tqrind32/changestats.h>
#include <tqrind32/movinghighlow.h>
#include <tqrind32/oscillators.h>
#include <tqrind32/breakouts.h>
#include <tqrind32/pricepatterns.h>

#include "BenchSupport.h"

#include <algorithm>

namespace {

using namespace indlib_bench;

struct Ohlcv
{
    std::vector<float> open, high, low, close, volume;
};

const Ohlcv& bars()
{
    static const Ohlcv b = [] {
        Ohlcv r;
        std::mt19937 rng(1234);
        std::normal_distribution<float> step(0.0f, 0.5f);
        std::uniform_real_distribution<float> wick(0.0f, 0.4f);
        std::uniform_real_distribution<float> vol(1000.0f, 100000.0f);
        float x = 100.0f;
        for (std::vector<float>* v : {&r.open, &r.high, &r.low, &r.close, &r.volume}) v->resize(kBars);
        for (std::size_t i = 0; i < kBars; ++i) {
            const float o = x;
            x = std::max(1.0f, x + step(rng));
            r.open[i] = o;
            r.close[i] = x;
            r.high[i] = std::max(o, x) + wick(rng);
            r.low[i] = std::min(o, x) - wick(rng);
            r.volume[i] = vol(rng);
        }
        return r;
    }();
    return b;
}

#define KERNEL(name, fn, ...)                                                                      \
    void BM_##name(benchmark::State& state)                                                        \
    {                                                                                              \
        const Ohlcv& b = bars();                                                                   \
        runKernel(state, kBars, fn, [&](Operands& p) { p __VA_ARGS__; },                           \
                  OutputRegistration::EveryCall);                                                  \
    }                                                                                              \
    BENCHMARK(BM_##name)->Unit(benchmark::kMillisecond)

KERNEL(RelativeStrengthIndex14, relative_strength_index, .column(b.close).number(14));
KERNEL(MovingHigh20, moving_high, .column(b.close).number(20));
KERNEL(MovingLow20, moving_low, .column(b.close).number(20));
KERNEL(MovingRange20, moving_range, .column(b.high).column(b.low).number(20));
KERNEL(StochasticK14, stochastic_k, .column(b.high).column(b.low).column(b.close).number(14));
KERNEL(WilliamsPercentR14, williams_percent_r, .column(b.high).column(b.low).column(b.close).number(14));
KERNEL(CommodityChannelIndex20, commodity_channel_index,
       .column(b.high).column(b.low).column(b.close).number(20).number(0.015f));
KERNEL(DirectionalMovement, directional_movement_index,
       .column(b.high).column(b.low).column(b.close).number(1.0f / 14));
KERNEL(MoneyFlowIndex14, money_flow_index,
       .column(b.open).column(b.high).column(b.low).column(b.close).column(b.volume).number(14));
KERNEL(RelativeMomentumIndex, relative_momentum_index, .column(b.close).number(3).number(14));
KERNEL(NetChange5, net_change, .column(b.close).number(5));
KERNEL(IncreaseSum20, increase_sum, .column(b.close).number(20).number(1));
KERNEL(IncreaseMaximum20, increase_maximum, .column(b.close).number(20).number(1));
KERNEL(LongWhiteDay, long_white_day_candle, .column(b.open).column(b.high).column(b.low).column(b.close));
KERNEL(BullishEngulfing, bullish_engulfing, .column(b.open).column(b.high).column(b.low).column(b.close));
KERNEL(MorningStar, morning_star, .column(b.open).column(b.high).column(b.low).column(b.close));
KERNEL(MatHold, mat_hold, .column(b.open).column(b.high).column(b.low).column(b.close));
KERNEL(TopPivotChannel, top_pivot_point_channel, .column(b.close));
KERNEL(HeadAndShouldersTop, head_and_shoulders_top, .column(b.close));
KERNEL(InsideDay, inside_day, .column(b.high).column(b.low));
KERNEL(ClosePatternBuy10, close_pattern_buy, .column(b.high).column(b.low).column(b.close).number(10));
KERNEL(BullishTrailingReverse, bullish_trailing_reverse, .column(b.high).column(b.low).column(b.close).number(5));
KERNEL(BreakoutAboveLevel, breakout_above, .column(b.close).number(100));
KERNEL(MovingHighBreakout20, moving_high_breakout, .column(b.close).number(20));
KERNEL(SimpleMovavgCrossover, simple_movavg_crossover_above, .column(b.close).number(10).number(30));
KERNEL(StochasticKdCrossover, stochastic_kd_crossover_above,
       .column(b.high).column(b.low).column(b.close).number(14).number(14).number(3));

} // namespace
