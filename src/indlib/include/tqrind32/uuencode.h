#pragma once
// Text encoding for error reports: writes the file at inputPath to outputPath in the historical
// uuencode line format ("begin 664 <name>", lines of up to 45 bytes, "'" and "end"). The name is
// the part of inputPath after its last backslash. Returns 0 when done (also after a failed
// write), -1 when the output cannot be created, -2 when the input cannot be opened (the output
// is then left empty).

#include <cstdint>

#include <tqrind32/api.h>

extern "C" {

TQRIND32_API std::int32_t uuencode(const char* outputPath, const char* inputPath);

} // extern "C"
