#pragma once
// TqrInd32: volume indicators. Ten raw computations, each with eight smoothed variants
// (suffixes _cumulative, _sum, _exp_movavg, _exp_movavg_diff, _simple_movavg,
// _simple_movavg_diff, _volwgt_movavg, _volwgt_movavg_diff after the family prefix), and the
// resistance to advances and to declines.

#include <cstdint>

#include <tqrind32/api.h>

#define TQRIND32_VOLUME_FAMILY(prefix)                                                             \
    TQRIND32_API std::int16_t prefix##cumulative(void);                                            \
    TQRIND32_API std::int16_t prefix##sum(void);                                                   \
    TQRIND32_API std::int16_t prefix##exp_movavg(void);                                            \
    TQRIND32_API std::int16_t prefix##exp_movavg_diff(void);                                       \
    TQRIND32_API std::int16_t prefix##simple_movavg(void);                                         \
    TQRIND32_API std::int16_t prefix##simple_movavg_diff(void);                                    \
    TQRIND32_API std::int16_t prefix##volwgt_movavg(void);                                         \
    TQRIND32_API std::int16_t prefix##volwgt_movavg_diff(void);

extern "C" {

// Raw computations (operands as named; no parameter).
TQRIND32_API std::int16_t accum_dist_raw(void);             // high, low, close
TQRIND32_API std::int16_t arms_ease_of_movement_raw(void);  // high, low, volume
TQRIND32_API std::int16_t negative_volume_index_raw(void);  // price, volume
TQRIND32_API std::int16_t on_balance_volume_raw(void);      // price, volume
TQRIND32_API std::int16_t positive_volume_index_raw(void);  // price, volume
TQRIND32_API std::int16_t volume_accumulation1_raw(void);   // high, low, close, volume
TQRIND32_API std::int16_t volume_accumulation2_raw(void);   // high, low, close, volume
TQRIND32_API std::int16_t volume_accumulation3_raw(void);   // open, high, low, close, volume
TQRIND32_API std::int16_t volume_life_force_raw(void);      // price, volume
TQRIND32_API std::int16_t volume_price_trend_raw(void);     // price, volume

TQRIND32_VOLUME_FAMILY(accum_dist_)
TQRIND32_VOLUME_FAMILY(arms_ease_of_movement_)
TQRIND32_VOLUME_FAMILY(neg_vol_index_)
TQRIND32_VOLUME_FAMILY(obv_)
TQRIND32_VOLUME_FAMILY(pos_vol_index_)
TQRIND32_VOLUME_FAMILY(vol_accum1_)
TQRIND32_VOLUME_FAMILY(vol_accum2_)
TQRIND32_VOLUME_FAMILY(vol_accum3_)
TQRIND32_VOLUME_FAMILY(vol_lifeforce_)
TQRIND32_VOLUME_FAMILY(vol_pricetrend_)

// Operands: 1 price, 2 volume, 3 period P.
TQRIND32_API std::int16_t resistance_to_advances(void);
TQRIND32_API std::int16_t resistance_to_declines(void);

} // extern "C"

#undef TQRIND32_VOLUME_FAMILY
