#pragma once
// The computation exports of TqrInd32, found by name in the loaded library.

#include <cstdint>

namespace corv::QORTEX1 {

using LibraryComputation = int16_t (*)();

// The export of that name, or null when the library has none. Looked up in TqrInd32 itself, so
// that names it shares with the C library (remainder) reach the computation. `name` must be a
// text of static storage (a name of the function-code table or a literal): the answer is kept
// by its address.
LibraryComputation libraryComputation(const char* name);

// Clears the upper halves of the 256-bit vector registers before a call into TqrInd32. The
// library is built for the baseline instruction set; entered while a caller's AVX code has left
// those halves in use (Qt's hashed containers do), each of its SSE instructions waits on them and
// a computation runs about four times slower. Nothing on a processor without AVX.
void clearUpperVectorState();

} // namespace corv::QORTEX1
