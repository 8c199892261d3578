#pragma once
// The chart file: a chart's property array on disk (chart files, chart templates and autosave
// copies alike).
//
// Layout: the array's upper bound N as a signed 32-bit integer, then elements 1 to N, each one
// tagged value in the encoding of core/rt/BinaryFormat.h; no header, nothing after the last
// value (a reader ignores anything there). Element 0 of the array is not stored.
//
// The reader checks every count against the bytes that remain before it allocates (see
// rt::BinaryReader) and refuses what no chart array can be: N above kMaxElements (element
// indexes are 16-bit) raises 6, a negative N 458, fewer bytes than N values need 62.

#include "core/rt/VArray.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>

class QIODevice;

namespace corv::ChartFile {

// The most elements a chart array can hold.
inline constexpr int32_t kMaxElements = 32767;

// The file's bytes for a property array (N, then elements 1..N).
QByteArray encode(const rt::VArray& props);
// Writes N and elements 1..N to the device; 61 when the device takes fewer bytes.
void write(QIODevice& device, const rt::VArray& props);

// Reads the upper bound N at the device's position; raises 62 when fewer than 4 bytes remain.
int32_t readUpperBound(QIODevice& device);
// What a caller does around each element read: `before` runs before it (the open pumps the
// message loop there), `after` with the file position just after it (the open's progress).
struct ReadHooks {
    std::function<void()> before;
    std::function<void(qint64 position)> after;
};
// Reads elements 1..n that follow the upper bound into a property array 0..n.
rt::VArray readElements(QIODevice& device, int32_t n, const ReadHooks& hooks = {});
// The whole framing from bytes in memory: N, then N elements (0 gives an empty array 0..0).
rt::VArray decode(const QByteArray& bytes);

} // namespace corv::ChartFile
