#pragma once
// TqrInd32: trading-position indicators, price targets and trailing levels, extremes since a
// trade event, the trading statistics indicator and the prediction score.
//
// The computations read a strategy's fill columns (a non-missing row is a fill at that price)
// and signal columns (a row equal to 1 is an activation) through the parameter slots.

#include <cstdint>

#include <tqrind32/api.h>

extern "C" {

// Trading-position indicators (operands: event columns, then N; see each computation).
TQRIND32_API std::int16_t position(void);
TQRIND32_API std::int16_t entry_price(void);
TQRIND32_API std::int16_t exit_price(void);
TQRIND32_API std::int16_t bars_active(void);
TQRIND32_API std::int16_t bars_filled(void);
TQRIND32_API std::int16_t bars_since_entry_activated(void);
TQRIND32_API std::int16_t bars_since_entry_filled(void);
TQRIND32_API std::int16_t bars_since_exit_activated(void);
TQRIND32_API std::int16_t bars_since_exit_filled(void);
TQRIND32_API std::int16_t value_when_entry_activated(void);
TQRIND32_API std::int16_t value_when_entry_filled(void);
TQRIND32_API std::int16_t value_when_exit_activated(void);
TQRIND32_API std::int16_t value_when_exit_filled(void);
TQRIND32_API std::int16_t bars_since_activated_equal(void);
TQRIND32_API std::int16_t bars_since_activated_equalgreater(void);
TQRIND32_API std::int16_t bars_since_filled_equal(void);
TQRIND32_API std::int16_t bars_since_filled_equalgreater(void);

// Price targets, trailing levels, inactivity and extremes since a trade event.
TQRIND32_API std::int16_t price_change_target_points(void);
TQRIND32_API std::int16_t price_change_target_percent(void);
TQRIND32_API std::int16_t price_change_targetvalue_points(void);
TQRIND32_API std::int16_t price_change_targetvalue_percent(void);
TQRIND32_API std::int16_t price_floor_points(void);
TQRIND32_API std::int16_t price_floor_percent(void);
TQRIND32_API std::int16_t trailing_price_points(void);
TQRIND32_API std::int16_t trailing_price_percent(void);
TQRIND32_API std::int16_t entry_price_point_activation(void);
TQRIND32_API std::int16_t entry_price_percent_activation(void);
TQRIND32_API std::int16_t price_inactivity_points(void);
TQRIND32_API std::int16_t price_inactivity_percent(void);
TQRIND32_API std::int16_t maxvalue_since_entry_activated(void);
TQRIND32_API std::int16_t maxvalue_since_entry_filled(void);
TQRIND32_API std::int16_t maxvalue_since_exit_activated(void);
TQRIND32_API std::int16_t maxvalue_since_exit_filled(void);
TQRIND32_API std::int16_t minvalue_since_entry_activated(void);
TQRIND32_API std::int16_t minvalue_since_entry_filled(void);
TQRIND32_API std::int16_t minvalue_since_exit_activated(void);
TQRIND32_API std::int16_t minvalue_since_exit_filled(void);

// Trading statistics: operands 1 close, 2 high, 3 low, 4-7 long entry, long exit, short entry,
// short exit fills; code 3050..3190 selects the statistic. Always returns 0.
TQRIND32_API std::int16_t trading_stats_indicator(std::int32_t code, float pointValue,
                                                  float fixedSharesFlag, float fixedShares,
                                                  float fixedDollarFlag, float fixedDollar,
                                                  float entryCommissionTradeDollar,
                                                  float entryCommissionTradePercent,
                                                  float entryCommissionShareDollar,
                                                  float exitCommissionTradeDollar,
                                                  float exitCommissionTradePercent,
                                                  float exitCommissionShareDollar,
                                                  float marginPerContract, float marginPerShare,
                                                  float accountBalance, float roundLotTrading);

// Scores a prediction series as threshold trades; the sum of the trades' percent returns, or
// -99999 when no trade was opened.
TQRIND32_API double prediction_profit(std::int32_t n, const double* baseline,
                                      const double* prediction, const double* price,
                                      const double* fill, std::int32_t* trades,
                                      std::int32_t longEnabled, float longEntryLevel,
                                      float longExitLevel, std::int32_t shortEnabled,
                                      float shortEntryLevel, float shortExitLevel,
                                      std::int32_t subtractBaseline);

} // extern "C"
