#pragma once
// The computation frame shared by every kernel of TqrInd32.
//
// How a computation export is written (see averages/MovingAverages.cpp for examples):
//
//   extern "C" TQRIND32_API std::int16_t my_indicator(void)
//   {
//       using namespace corv::indlib;
//       FloatColumn out = output();              // operand 0 through the slot map
//       FloatColumn in = operand(1);             // operand k = the slot named by map entry k
//       int n;
//       if (out.empty() || in.empty() || !readPeriod(2, n)) return kStatusInvalid;
//       return withStore([&](auto store) {       // store.value(row, v) / store.flag(row, f) obey
//           ...                                  // OutputCombineCode; missing rows are written
//           return kStatusDone;                  // directly: *row = kMissing
//       });
//   }
//
// Reusable pieces:
//   frame/Missing.h           kMissing, isMissing(), isPresent(), kMissingDouble: the only place
//                             where the 3.4E38 markers are spelled out
//   frame/Frame.h (here)      slot table and slot map, operand(k) / output() / operandDates(k),
//                             readNumber / readPeriod (16-bit period rule) / readCount, the two
//                             output stores and withStore(), fillMissing(), composite steps
//                             (CompositeOperands, intoScratch, combining), commonRows()
//   frame/Windows.h           forwardPerRow<K> (per-row operators with wrapping operands),
//                             WrapReader, backwardValidWindow / backwardCountedWindow (window of
//                             the N most recent present values), MonotonicQueue (window extremes
//                             in O(1) per row), workBuffer<T> (library-owned working memory),
//                             backwardWindowBlocks (that window run block by block: blocks
//                             without missing values through the kernel's own plain loop)
//   averages/WindowSums.h     running sum and sum of squares over that window, two rows at a time
//   averages/LinearWeights.h  running linearly weighted sums over that window (weighted average,
//                             slope on ranks)
//   averages/MovingAverages.h the averages as steps for composites (simpleMovavg, movingSum,
//                             exponentialMovavg, volwgtMovavg, adaptiveMovavg, lagColumn, ...)
//   averages/Arithmetic.h     per-row operators as steps (subtractOp, divideOp, multiply2Op, ...)
//   averages/AverageVariants.h smoothedVariant(raw, n, Smoothing::...) for the _cumulative, _sum,
//                             _exp_movavg, _simple_movavg, _volwgt_movavg and _..._diff exports
//
// Composites: keep a CompositeOperands for the call, name operands by their position on entry
// (ops.op(j), ops.scratch()), lay out each step with ops.set({out, series, param, ...}), wrap a
// merging step in combining(code, step); the destructor puts the caller's map back.
//
// Kernels must be exception free (they run behind a C interface) and must never read outside
// the registered rows: use the column lengths given by operand().

#include "indlib/frame/Missing.h"

#include <tqrind32/tqrind32.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <initializer_list>

namespace corv::indlib {

// ---- Statuses ---------------------------------------------------------------------------------
using IndicatorStatus = std::int16_t;
inline constexpr IndicatorStatus kStatusDone = 0;
inline constexpr IndicatorStatus kStatusInvalid = 1;   // parameter missing or out of range
inline constexpr IndicatorStatus kStatusNoMemory = 2;  // working memory not available

// ---- Registration state -----------------------------------------------------------------------
inline constexpr int kSlotCount = 4000;
inline constexpr std::int16_t kScratchSlotNumber = 3999;

struct Slot
{
    char* first = nullptr;  // byte address of the first element
    char* last = nullptr;   // byte address of the last element (inclusive)
};

struct ValueMatrix
{
    float* block = nullptr;  // allocation: one spare element, the table, one spare element
    float* base = nullptr;   // element 0 (block + 1)
    std::int32_t width = 0;  // columns + 1
    std::int32_t rows = 0;   // rows + 2
};

struct FrameState
{
    Slot ParameterSlotTable[kSlotCount];
    std::int16_t SlotMap[kSlotCount] = {};  // all 0 at load, identity after a registration
    std::int16_t ScratchSlot = 0;
    std::int16_t OutputCombineCode = 0;
    float* scratchBlock = nullptr;  // scratch column with one spare element on either side
    ValueMatrix matrix;
};

// The one global registration state of the library.
FrameState& frame();

// ---- Columns ----------------------------------------------------------------------------------
template <class T>
struct Column
{
    T* first = nullptr;
    std::ptrdiff_t n = 0;  // number of elements; 0 when the slot is not usable

    bool empty() const { return n <= 0; }
    T* last() const { return first + n - 1; }
    T& operator[](std::ptrdiff_t i) const { return first[i]; }
};
using FloatColumn = Column<float>;
using DoubleColumn = Column<double>;

// Raw slot access by slot number (out-of-range numbers and unregistered slots give an empty
// column). A slot whose last element lies before its first is not usable either.
FloatColumn slotColumn(int slot);
DoubleColumn slotDates(int slot);

// Slot map. mapEntry(k) is the slot serving as operand k (-1 when k is out of range).
inline int mapEntry(int k)
{
    return (k >= 0 && k < kSlotCount) ? frame().SlotMap[k] : -1;
}
inline void setMapEntry(int k, int slot)
{
    if (k >= 0 && k < kSlotCount) frame().SlotMap[k] = static_cast<std::int16_t>(slot);
}
void resetSlotMap();  // identity: entry k = k

// Operands through the slot map; operand 0 is the output.
inline FloatColumn operand(int k) { return slotColumn(mapEntry(k)); }
inline DoubleColumn operandDates(int k) { return slotDates(mapEntry(k)); }
inline FloatColumn output() { return operand(0); }

// A numeric parameter is the first element of its slot. False when operand k is not registered.
bool readNumber(int k, float& value);

// Period conversion: truncation towards zero to a 64-bit integer, low 16 bits taken as a signed
// number (70000 -> 4464, 40000 -> -25536). A missing or out-of-range float converts to 0.
inline std::int16_t toPeriod(float value)
{
    std::int64_t whole = 0;  // out of range or not a number: 0x8000000000000000, low bits 0
    if (std::fabs(value) < 9.2e18f) whole = static_cast<std::int64_t>(value);
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::uint64_t>(whole) & 0xFFFFu));
}
// Reads operand k as a period; false (status 1 for the caller) when it is below 1 or absent.
bool readPeriod(int k, int& period);
// Reads operand k as a count that may be 0 (lags); false when below 0 or absent.
bool readCount(int k, int& count);

// ---- Output stores ----------------------------------------------------------------------------
// Merges a computed value into a row that already holds `old` under a non-zero combine code.
// Arithmetic in extended precision, rounded to 32 bits on storing; division by zero and a
// missing old value give a missing row.
inline float combineValue(std::int16_t code, float old, float value)
{
    if (isMissing(old)) return kMissing;
    if ((code == 7 && value == 0.0f) || (code == 9 && old == 0.0f)) return kMissing;
    const long double o = old;
    const long double v = value;
    switch (code) {
    case 1: return static_cast<float>(o + v);
    case 2: return static_cast<float>(o - v);
    case 3: return static_cast<float>(v - o);
    case 4: return static_cast<float>(-o - v);
    case 5: return (old != 0.0f && value != 0.0f) ? 1.0f : 0.0f;
    case 6: return (old != 0.0f || value != 0.0f) ? 1.0f : 0.0f;
    case 7: return static_cast<float>(o / v);
    case 8: return static_cast<float>(o * v);
    case 9: return static_cast<float>(v / o);
    default: return old;
    }
}

inline void store_output_value(float* row, float value)
{
    const std::int16_t code = frame().OutputCombineCode;
    *row = code == 0 ? value : combineValue(code, *row, value);
}
inline void store_output_flag(float* row, std::int16_t flag)
{
    const std::int16_t code = frame().OutputCombineCode;
    *row = code == 0 ? static_cast<float>(flag) : combineValue(code, *row, static_cast<float>(flag));
}

// Store policies for hot loops: withStore() reads OutputCombineCode once and calls the kernel
// with a PlainStore (code 0, the usual case) or a CombiningStore.
struct PlainStore
{
    void value(float* row, float v) const { *row = v; }
    void flag(float* row, std::int16_t f) const { *row = static_cast<float>(f); }
};
struct CombiningStore
{
    std::int16_t code;
    void value(float* row, float v) const { *row = combineValue(code, *row, v); }
    void flag(float* row, std::int16_t f) const
    {
        *row = combineValue(code, *row, static_cast<float>(f));
    }
};
template <class Kernel>
IndicatorStatus withStore(Kernel&& kernel)
{
    const std::int16_t code = frame().OutputCombineCode;
    if (code == 0) return kernel(PlainStore{});
    return kernel(CombiningStore{code});
}

// Writes the missing value into rows [from, to) directly (warm-up rows, rows a rule cannot judge).
inline void fillMissing(float* from, float* to)
{
    std::fill(from, to, kMissing);
}

// ---- Composite steps --------------------------------------------------------------------------
// Points map entry k at the scratch column (entry k := map entry of ScratchSlot, or k itself
// when ScratchSlot equals k).
void setMapEntryToScratch(int k);
// True when the scratch column is registered and usable.
bool scratchAvailable();

// Scratch step: runs `step` with entry 0 pointing at the scratch column, then entry 0 := 0.
// Status 2 when there is no scratch column.
template <class Step>
IndicatorStatus intoScratch(Step&& step)
{
    if (!scratchAvailable()) return kStatusNoMemory;
    setMapEntryToScratch(0);
    const IndicatorStatus s = step();
    setMapEntry(0, 0);
    return s;
}

// Combining pass: runs `step` with OutputCombineCode = code, then back to 0.
template <class Step>
IndicatorStatus combining(std::int16_t code, Step&& step)
{
    frame().OutputCombineCode = code;
    const IndicatorStatus s = step();
    frame().OutputCombineCode = 0;
    return s;
}

// The operands of a composite as it found them. A composite rewrites map entries before each
// step; it names its own operands by their position on entry (op(j)), so steps can be chained and
// composites nested. On destruction the entries are set back to what the caller had.
class CompositeOperands
{
public:
    static constexpr int kEntries = 32;
    CompositeOperands()
    {
        for (int k = 0; k < kEntries; ++k) saved_[k] = frame().SlotMap[k];
    }
    ~CompositeOperands() { restore(); }
    CompositeOperands(const CompositeOperands&) = delete;
    CompositeOperands& operator=(const CompositeOperands&) = delete;

    // Slot number of the composite's operand j (0 = its output).
    int op(int j) const { return (j >= 0 && j < kEntries) ? saved_[j] : -1; }
    // Slot number of the scratch column as seen on entry.
    int scratch() const
    {
        const int s = frame().ScratchSlot;
        return (s >= 0 && s < kEntries) ? saved_[s] : mapEntry(s);
    }
    // Sets entries 0..count-1 to the given slot numbers (the layout the next step reads).
    void set(std::initializer_list<int> slots) const
    {
        int k = 0;
        for (int s : slots) setMapEntry(k++, s);
    }
    void restore() const
    {
        for (int k = 0; k < kEntries; ++k) frame().SlotMap[k] = saved_[k];
    }

private:
    std::int16_t saved_[kEntries];
};

// Restore identity for entries 0..last.
inline void restoreIdentity(int last)
{
    for (int k = 0; k <= last && k < kSlotCount; ++k) frame().SlotMap[k] = static_cast<std::int16_t>(k);
}

// ---- Loop alignment ---------------------------------------------------------------------------
// Backward window loop and forward running loop both cover min(n of every column) rows; the
// backward loop aligns the columns at their last rows, the forward running loop at their first.
template <class... C>
std::ptrdiff_t commonRows(const C&... cols)
{
    return std::min({static_cast<std::ptrdiff_t>(cols.n)...});
}

} // namespace corv::indlib
