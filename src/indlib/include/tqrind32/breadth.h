#pragma once
// TqrInd32: market breadth indicators, spread and futures ratios, and their smoothed variants.

#include <cstdint>

#include <tqrind32/api.h>

#define TQRIND32_SMOOTHED6(prefix)                                                                 \
    TQRIND32_API std::int16_t prefix##_exp_movavg(void);                                           \
    TQRIND32_API std::int16_t prefix##_exp_movavg_diff(void);                                      \
    TQRIND32_API std::int16_t prefix##_simple_movavg(void);                                        \
    TQRIND32_API std::int16_t prefix##_simple_movavg_diff(void);                                   \
    TQRIND32_API std::int16_t prefix##_volwgt_movavg(void);                                        \
    TQRIND32_API std::int16_t prefix##_volwgt_movavg_diff(void);

extern "C" {

// Spread and futures ratios: a / b (three names, one computation) and (a x d) / (b x c).
TQRIND32_API std::int16_t spread_ratio(void);
TQRIND32_API std::int16_t futures_ratio1(void);
TQRIND32_API std::int16_t market_ratio1(void);
TQRIND32_API std::int16_t futures_ratio2(void);
TQRIND32_SMOOTHED6(futures_ratio1)
TQRIND32_SMOOTHED6(market_ratio1)
TQRIND32_SMOOTHED6(futures_ratio2)

// Market breadth: 1 advances, 2 declines, 3 advancing volume, 4 declining volume (and the like).
TQRIND32_API std::int16_t arms_trading_index(void);
TQRIND32_API std::int16_t market_thrust(void);
TQRIND32_API std::int16_t market_thrust_oscillator(void);
TQRIND32_API std::int16_t market_ratio2(void);
TQRIND32_API std::int16_t market_ratio3(void);
TQRIND32_API std::int16_t market_ratio4(void);
TQRIND32_API std::int16_t absolute_breadth_index(void);
TQRIND32_API std::int16_t advance_decline_line_indicator(void);
TQRIND32_API std::int16_t bolton_tremblay_indicator(void);
TQRIND32_API std::int16_t cumulative_volume_index(void);
TQRIND32_API std::int16_t advance_decline_line(void);
TQRIND32_API std::int16_t high_low_logic_index(void);
TQRIND32_API std::int16_t plurality_index(void);
TQRIND32_SMOOTHED6(arms_trading_index)
TQRIND32_SMOOTHED6(market_thrust)
TQRIND32_SMOOTHED6(market_thrust_osc)
TQRIND32_SMOOTHED6(market_ratio2)
TQRIND32_SMOOTHED6(market_ratio3)
TQRIND32_SMOOTHED6(market_ratio4)
TQRIND32_SMOOTHED6(market_spread)

} // extern "C"

#undef TQRIND32_SMOOTHED6
