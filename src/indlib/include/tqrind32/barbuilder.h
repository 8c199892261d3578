#pragma once
// Real-time bar builder of TqrInd32: turns a batch of ticks into time, volume, range and tick
// bars, writing straight into the host's date column and output columns. The bar in progress of
// each series lives in a row of Doubles owned by the host (element 0 its date-time, 0 when no
// bar is in progress; elements 1.. its column values).
//
// Arguments named "address" in the documentation are pointers; every other argument is passed
// by value. Flags are written as -1 (true) or 0 and never cleared by the builder.
//
// The older pair (integer tick types, adjacent ticks) carries the decorated export names
// _AddRealTimeDataPointC@188 and _AddRealTimeDataPointC_NumRowsNeeded@60 on Windows; ELF
// reserves '@' for symbol versions, so here they are exported under their plain names.

#include <cstdint>

#include <tqrind32/api.h>

extern "C" {

// The date-time rounded to the nearest 0.2 s (1/432000 day); an exact half step goes down.
TQRIND32_API double date_time_cleanup(double dateTime);

// Estimated number of rows that the batch will add (trade ticks only).
TQRIND32_API std::int32_t AddRealTimeDataPointC2_NumRowsNeeded(
    const double* dateTimes, const double* values, const double* volumes, const double* tickTypes,
    std::int32_t startElement, std::int32_t endElement, double barLength, std::int32_t baseCode,
    double barSize, std::int32_t volumeCode, std::int32_t rangeCode, std::int32_t tickCode,
    std::int32_t tradeType, std::int32_t increment);

// Applies the batch; returns 1 when the final row count fits the capacity, else 0 (grow the
// columns to the reported row count, put the old row count back and call again).
TQRIND32_API std::int32_t AddRealTimeDataPointC2(
    const double* dateTimes, const double* values, const double* volumes, const double* tickTypes,
    std::int32_t startElement, std::int32_t endElement, double* barRows, std::int32_t barRowNumber,
    std::int32_t rowLength, double frequency, double barLength, std::int32_t baseCode,
    double barSize, double* dateColumn, float* const* outputColumns, std::int32_t outputCount,
    std::int32_t* rowCount, std::int32_t capacity, std::int32_t server, std::int32_t tickByTick,
    std::int32_t* newTickFlag, std::int32_t* newDataFlag, std::int32_t* refreshFlag,
    std::int32_t* tradeSeen, std::int32_t* barInProgress, std::int32_t* lastRowIndex,
    double timeZoneOffset, std::int32_t subMinuteThreshold, std::int32_t monthlyCode,
    std::int32_t dailyCode, std::int32_t volumeCode, std::int32_t rangeCode,
    std::int32_t tickCode, std::int32_t tradeType, std::int32_t bidType, std::int32_t askType,
    std::int32_t boundaryServer, std::int32_t secondServer, std::int32_t volumePosition,
    std::int32_t bidPosition, std::int32_t askPosition, std::int32_t ticksPosition,
    std::int32_t columnsInUse, std::int32_t increment);

// Older pair: 32-bit integer tick types, adjacent ticks; quotes and tick-by-tick columns also
// require the server to be boundaryServer or secondServer.
TQRIND32_API std::int32_t AddRealTimeDataPointC_NumRowsNeeded(
    const double* dateTimes, const double* values, const double* volumes,
    const std::int32_t* tickTypes, std::int32_t startElement, std::int32_t endElement,
    double barLength, std::int32_t baseCode, double barSize, std::int32_t volumeCode,
    std::int32_t rangeCode, std::int32_t tickCode, std::int32_t tradeType);

TQRIND32_API std::int32_t AddRealTimeDataPointC(
    const double* dateTimes, const double* values, const double* volumes,
    const std::int32_t* tickTypes, std::int32_t startElement, std::int32_t endElement,
    double* barRows, std::int32_t barRowNumber, std::int32_t rowLength, double frequency,
    double barLength, std::int32_t baseCode, double barSize, double* dateColumn,
    float* const* outputColumns, std::int32_t outputCount, std::int32_t* rowCount,
    std::int32_t capacity, std::int32_t server, std::int32_t tickByTick,
    std::int32_t* newTickFlag, std::int32_t* newDataFlag, std::int32_t* refreshFlag,
    std::int32_t* tradeSeen, std::int32_t* barInProgress, std::int32_t* lastRowIndex,
    double timeZoneOffset, std::int32_t subMinuteThreshold, std::int32_t monthlyCode,
    std::int32_t dailyCode, std::int32_t volumeCode, std::int32_t rangeCode,
    std::int32_t tickCode, std::int32_t tradeType, std::int32_t bidType, std::int32_t askType,
    std::int32_t boundaryServer, std::int32_t secondServer, std::int32_t volumePosition,
    std::int32_t bidPosition, std::int32_t askPosition, std::int32_t ticksPosition,
    std::int32_t columnsInUse);

} // extern "C"
