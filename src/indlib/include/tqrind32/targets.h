#pragma once
// TqrInd32: optimal target outputs. For each row, the best move that a window of the series
// offers from a base value, as a change, a percent change, a buy/sell/hold code or a buy/sell
// code, looking ahead from the row (close), from the next value (open) or back to the row.
// Operands: 1 series, 2 window length N (at least 2 ahead, at least 1 back).

#include <cstdint>

#include <tqrind32/api.h>

extern "C" {

TQRIND32_API std::int16_t optimal_closechange_output(void);
TQRIND32_API std::int16_t optimal_closepercentchange_output(void);
TQRIND32_API std::int16_t optimal_closebuysellhold_output(void);
TQRIND32_API std::int16_t optimal_closebuysell_output(void);
TQRIND32_API std::int16_t optimal_openchange_output(void);
TQRIND32_API std::int16_t optimal_openpercentchange_output(void);
TQRIND32_API std::int16_t optimal_openbuysellhold_output(void);
TQRIND32_API std::int16_t optimal_openbuysell_output(void);
TQRIND32_API std::int16_t optimal_change(void);
TQRIND32_API std::int16_t optimal_percentchange(void);
TQRIND32_API std::int16_t optimal_buysellhold(void);
TQRIND32_API std::int16_t optimal_buysell(void);

} // extern "C"
