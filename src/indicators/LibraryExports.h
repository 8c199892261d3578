#pragma once
// The computation exports of TqrInd32, found by name in the loaded library.

#include <cstdint>

namespace corv::QORTEX1 {

using LibraryComputation = int16_t (*)();

// The export of that name, or null when the library has none. Looked up in TqrInd32 itself, so
// that names it shares with the C library (remainder) reach the computation.
LibraryComputation libraryComputation(const char* name);

} // namespace corv::QORTEX1
