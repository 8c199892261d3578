// Bad input for the trading, statistics, regression, logic, target, volume and breadth
// computations: operands of mismatched lengths, one-element constants where columns are expected,
// missing and extreme values, out-of-range parameters. Every call must return a status (0, 1 or 2)
// and stay inside the registered rows (run under the address sanitizer in CI).

#include "SlotHarness.h"

#include <tqrind32/breadth.h>
#include <tqrind32/logic.h>
#include <tqrind32/statistics.h>
#include <tqrind32/targets.h>
#include <tqrind32/trading.h>
#include <tqrind32/volume.h>

#include <gtest/gtest.h>

#include <limits>
#include <random>

using namespace slotharness;

namespace {

using Fn = std::int16_t (*)();

struct Export
{
    const char* name;
    Fn fn;
    int operands;
};

#define E(fn, k) Export{#fn, fn, k}

const std::vector<Export>& exportsUnderTest()
{
    static const std::vector<Export> list = {
        E(position, 5), E(entry_price, 5), E(exit_price, 3), E(bars_active, 5), E(bars_filled, 5),
        E(bars_since_entry_activated, 5), E(bars_since_entry_filled, 5), E(bars_since_exit_activated, 5),
        E(bars_since_exit_filled, 5), E(value_when_entry_activated, 6), E(value_when_entry_filled, 6),
        E(value_when_exit_activated, 6), E(value_when_exit_filled, 6), E(bars_since_activated_equal, 5),
        E(bars_since_activated_equalgreater, 5), E(bars_since_filled_equal, 5), E(bars_since_filled_equalgreater, 5),
        E(price_change_target_points, 6), E(price_change_target_percent, 6), E(price_change_targetvalue_points, 6),
        E(price_change_targetvalue_percent, 6), E(price_floor_points, 5), E(price_floor_percent, 5),
        E(trailing_price_points, 7), E(trailing_price_percent, 7), E(entry_price_point_activation, 7),
        E(entry_price_percent_activation, 7), E(price_inactivity_points, 8), E(price_inactivity_percent, 8),
        E(maxvalue_since_entry_activated, 6), E(maxvalue_since_entry_filled, 6), E(maxvalue_since_exit_activated, 6),
        E(maxvalue_since_exit_filled, 6), E(minvalue_since_entry_activated, 6), E(minvalue_since_entry_filled, 6),
        E(minvalue_since_exit_activated, 6), E(minvalue_since_exit_filled, 6),
        E(variance, 2), E(standard_deviation, 2), E(mean_absolute_deviation, 2), E(skewness, 2), E(kurtosis, 2),
        E(standard_normal, 2), E(inverse_standard_normal, 3), E(tqr_random, 2),
        E(linear_regression1_slope, 2), E(linear_regression1_r, 2), E(linear_regression1_r2, 2),
        E(linear_regression1_standard_error, 2), E(linear_regression1_predicted_change, 3),
        E(linear_regression1_predicted_value, 3), E(linear_regression2_r, 3), E(linear_regression2_r2, 3),
        E(linear_regression2_slope, 3), E(linear_regression2_standard_error, 3), E(linear_regression2_x_intercept, 3),
        E(linear_regression2_y_intercept, 3),
        E(negate, 1), E(and4, 4), E(or3, 3), E(xor4, 4), E(nand4, 4), E(nor2, 2), E(dual_equal, 3),
        E(if_then_else, 3), E(if_then_elseif_then_else, 5),
        E(optimal_closechange_output, 2), E(optimal_openpercentchange_output, 2), E(optimal_closebuysellhold_output, 2),
        E(optimal_openbuysell_output, 2), E(optimal_change, 2), E(optimal_percentchange, 2), E(optimal_buysellhold, 2),
        E(optimal_buysell, 2),
        E(accum_dist_raw, 3), E(arms_ease_of_movement_raw, 3), E(volume_accumulation3_raw, 5), E(obv_cumulative, 2),
        E(obv_sum, 3), E(vol_accum1_exp_movavg, 5), E(vol_accum3_exp_movavg_diff, 7), E(neg_vol_index_simple_movavg_diff, 4),
        E(pos_vol_index_volwgt_movavg, 3), E(vol_pricetrend_volwgt_movavg_diff, 4), E(accum_dist_volwgt_movavg_diff, 6),
        E(resistance_to_advances, 3), E(resistance_to_declines, 3),
        E(spread_ratio, 2), E(futures_ratio2, 4), E(futures_ratio2_volwgt_movavg_diff, 7), E(market_ratio1_volwgt_movavg_diff, 5),
        E(arms_trading_index_simple_movavg_diff, 6), E(market_thrust_osc_volwgt_movavg, 6), E(market_spread_exp_movavg_diff, 4),
        E(advance_decline_line_indicator, 3), E(bolton_tremblay_indicator, 3), E(plurality_index, 2),
        E(high_low_logic_index, 3),
    };
    return list;
}

#undef E

TEST(TradingStatisticsRobustness, MismatchedAndBadOperands)
{
    std::mt19937 rng(17);
    const float pool[] = {M,   0.0f, 1.0f,  2.0f,   3.0f,     -1.0f, 0.5f, 70000.0f, 40000.0f, 1e30f, -3.4e38f,
                          M,   1.0f, 10.0f, 100.0f, 101.0f,   99.0f, 1.0f, 4.0f,     -7.0f,    M,     1e-30f,
                          std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()};
    std::uniform_int_distribution<std::size_t> pick(0, std::size(pool) - 1);
    const std::size_t lengths[] = {1, 2, 3, 5, 13, 40};
    std::uniform_int_distribution<std::size_t> pickLen(0, std::size(lengths) - 1);
    for (const Export& e : exportsUnderTest()) {
        for (int trial = 0; trial < 60; ++trial) {
            std::vector<std::vector<float>> cols(e.operands + 1);
            std::vector<Op> ops;
            for (int k = 0; k < e.operands + 1; ++k) {
                cols[k].resize(lengths[pickLen(rng)]);
                for (float& v : cols[k]) v = pool[pick(rng)];
                ops.push_back(cols[k]);
            }
            std::vector<float> out = outColumn(lengths[pickLen(rng)]);
            const std::int16_t s = call(e.fn, out, ops);
            EXPECT_TRUE(s == 0 || s == 1 || s == 2) << e.name << " status " << s;
        }
    }
}

TEST(TradingStatisticsRobustness, TradingStatsArguments)
{
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> u(-2.0f, 200.0f);
    for (int trial = 0; trial < 200; ++trial) {
        std::vector<std::vector<float>> cols(7);
        std::vector<Op> ops;
        for (auto& c : cols) {
            c.resize(1 + trial % 17);
            for (float& v : c) v = (rng() % 3 == 0) ? M : u(rng);
            ops.push_back(c);
        }
        std::vector<float> out = outColumn(1 + trial % 11);
        auto noop = []() -> std::int16_t { return 0; };
        call(noop, out, ops);
        const float a = (trial % 5 == 0) ? 0.0f : u(rng);
        EXPECT_EQ(trading_stats_indicator(3050 + trial % 150, a, float(trial % 2), u(rng), float(trial % 3 == 0), u(rng),
                                          u(rng), u(rng), u(rng), u(rng), u(rng), u(rng), trial % 4 ? 0.0f : u(rng),
                                          u(rng), u(rng) * 1000, float(trial % 7) - 1),
                  0);
    }
    std::int32_t trades = 0;
    std::vector<double> z(3, 0.0);
    EXPECT_EQ(prediction_profit(-4, z.data(), z.data(), z.data(), z.data(), &trades, 1, 0, 0, 1, 0, 0, 1), -99999.0);
    EXPECT_EQ(prediction_profit(1, z.data(), z.data(), z.data(), z.data(), &trades, 1, -1, -2, 1, 1, 2, 1), -99999.0);
}

} // namespace
