#pragma once
// M3 market data server access of TqrInd32: a thin layer over the server's two client libraries
// (M3ACCESS.dll for the connection, symbols and subscriptions, M3HIST.dll for history), loaded on
// the first TQR_M3OpenServer. Where they are not available on this platform the server refuses
// the connection (TQR_M3OpenServer returns 0) and every other call answers "nothing".
//
// True is -1. Slots are the host's real-time item numbers 0..999. Dates are days since
// 1899-12-30. TQR_M3GetData reads the bars of a slot's symbol newest first into the library's
// history buffer and returns their number (0 when disconnected or when the server has no new data
// for the symbol); TQR_M3SetData then copies all but the newest bar into the host's columns
// (oldest in row 0, dates less `dateOffset` and rounded to 0.2 s), and TQR_M3SetDataRow hands
// out the bars left one at a time, oldest first, returning how many remain.
// TQR_M3GetNextSymbol fills a symbol buffer of 20 and a description buffer of 31 characters.

#include <cstdint>

#include <tqrind32/api.h>

extern "C" {

// Progress routine of TQR_M3GetData: the percentage done, 0 to 100.
typedef void (*TqrM3Progress)(std::int32_t percent);

TQRIND32_API std::int32_t TQR_M3OpenServer(void);
TQRIND32_API std::int32_t TQR_M3GetNextSymbol(char* symbol, char* description,
                                              std::int32_t securityType, std::int32_t first);
TQRIND32_API std::int32_t TQR_M3AddSymbol(std::int32_t slot, const char* symbol,
                                          std::int32_t* recordByte);
TQRIND32_API std::int32_t TQR_M3RemoveSymbol(std::int32_t slot);
TQRIND32_API std::int32_t TQR_M3GetData(std::int32_t slot, double startDate, double endDate,
                                        std::int32_t barMinutes, TqrM3Progress progress);
TQRIND32_API void TQR_M3SetData(double* dates, float* open, float* high, float* low, float* close,
                                float* volume, double dateOffset);
TQRIND32_API std::int32_t TQR_M3SetDataRow(double* date, float* open, float* high, float* low,
                                           float* close, float* volume);

} // extern "C"
