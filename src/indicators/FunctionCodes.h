#pragma once
// The function-code table: which computation each catalogue function code selects.
//
// One row per code, sorted by code; every code from 3050 to 3190 runs the trading statistics
// with the code as its argument, and 10004 (worksheet indicators) is handed over before any
// computation runs. The indicator node dispatches through this table and the catalogue compiler
// checks the catalogue rows against it, so both read the same data.

#include <cstdint>
#include <span>

namespace corv::QORTEX1 {

enum class FunctionKind : uint8_t {
    Library,      // a computation export of TqrInd32 (no arguments, operands through the slots)
    TradingStats, // trading_stats_indicator(code, 15 trading parameters)
    NodeFunction, // a date or time function of the node itself
    ChartPage,    // a statistic across the chart pages of the node's cluster
    Outside,      // user library, network or model
    ExcelSheet,   // computed by a worksheet
};

struct FunctionCodeRow {
    int16_t code;
    FunctionKind kind;
    const char* computation; // export or member name
    int16_t argument;        // day or month number, model output; 0 when none
};

inline constexpr int16_t kTradingStatsFirst = 3050;
inline constexpr int16_t kTradingStatsLast = 3190;
inline constexpr int16_t kExcelSheetCode = 10004;
inline constexpr const char* kTradingStatsExport = "trading_stats_indicator";

// The listed rows (822), ascending by code.
std::span<const FunctionCodeRow> functionCodeRows();

// The row a code selects: a listed row, the trading statistics (argument = the code) or the
// worksheet row; nullopt-like false when the code selects nothing.
bool lookupFunctionCode(int code, FunctionCodeRow& row);

// Every code that selects something, ascending: the listed rows, 3050..3190 and 10004 (964).
std::span<const int16_t> allFunctionCodes();

} // namespace corv::QORTEX1
