#pragma once
// User-library call bridge of TqrInd32: indicators computed by routines of the user's own shared
// libraries, and the listing of a library's routines for the indicator wizard.
//
// CallDLLArray / CallDLLValue: the host registers the indicator's inputs in slots 1, 2, ... and
// the output in slot 0 (as for any computation), then calls the bridge with the library file, the
// routine name and the declared kinds of the result and of each parameter:
//   0 nothing (result only: a routine without result), 1 double by value, 2 double*, 3 float by
//   value, 4 float*, 5 and 7 32-bit integer by value, 6 and 8 int32*; 100 + k: an output
//   parameter of kind k. Parameter type code 9500 marks a slot that holds the date column
//   (64-bit). Output parameter number 0 takes the output from the result, k from parameter k.
// The array form calls the routine once with whole columns; the value form once per output row.
// A library or routine that cannot be found (or more than 100 parameters) fills the output with
// the missing value. Libraries stay loaded, cached by name, unless unload is non-zero.
//
// GetFunctionNames reads the routine names that a shared library file exports (without loading
// it): the length of the name list in bytes, or -1 when the file is not a valid shared library
// or exports no routine. GetFunctionName then hands the names out one at a time (first != 0: the
// first name; 0: the next; an empty string after the last) into a buffer that must hold the
// longest name. CallDLLFreeHeap releases the list.

#include <cstdint>

#include <tqrind32/api.h>

extern "C" {

TQRIND32_API void CallDLLArray(const char* libraryFile, const char* routineName,
                               std::int32_t resultKind, std::int32_t parameterCount,
                               const std::int32_t* parameterKinds, std::int32_t outputParameter,
                               const std::int32_t* parameterTypes, std::int32_t unload);
TQRIND32_API void CallDLLValue(const char* libraryFile, const char* routineName,
                               std::int32_t resultKind, std::int32_t parameterCount,
                               const std::int32_t* parameterKinds, std::int32_t outputParameter,
                               const std::int32_t* parameterTypes, std::int32_t unload);
TQRIND32_API std::int32_t GetFunctionNames(const char* libraryFile);
TQRIND32_API std::int32_t GetFunctionName(std::int32_t first, char* buffer);
TQRIND32_API void CallDLLFreeHeap(void);

} // extern "C"
