// Registration frame of the indicator library: parameter slots, slot map, scratch column, value
// matrix, output combining and working memory.

#include "indlib/frame/Frame.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace corv::indlib {

FrameState& frame()
{
    static FrameState state;
    return state;
}

void resetSlotMap()
{
    auto& map = frame().SlotMap;
    for (int k = 0; k < kSlotCount; ++k) map[k] = static_cast<std::int16_t>(k);
}

namespace {

template <class T>
Column<T> typedSlot(int slot)
{
    if (slot < 0 || slot >= kSlotCount) return {};
    const Slot& s = frame().ParameterSlotTable[slot];
    if (s.first == nullptr || s.last == nullptr || s.last < s.first) return {};
    const std::ptrdiff_t bytes = s.last - s.first;
    return {reinterpret_cast<T*>(s.first), bytes / static_cast<std::ptrdiff_t>(sizeof(T)) + 1};
}

void releaseScratch()
{
    std::free(frame().scratchBlock);
    frame().scratchBlock = nullptr;
}

} // namespace

FloatColumn slotColumn(int slot) { return typedSlot<float>(slot); }
DoubleColumn slotDates(int slot) { return typedSlot<double>(slot); }

bool readNumber(int k, float& value)
{
    const FloatColumn c = operand(k);
    if (c.empty()) return false;
    value = c[0];
    return true;
}

bool readPeriod(int k, int& period)
{
    float v;
    if (!readNumber(k, v)) return false;
    period = toPeriod(v);
    return period >= 1;
}

bool readCount(int k, int& count)
{
    float v;
    if (!readNumber(k, v)) return false;
    count = toPeriod(v);
    return count >= 0;
}

void setMapEntryToScratch(int k)
{
    const int scratch = frame().ScratchSlot;
    setMapEntry(k, scratch == k ? k : mapEntry(scratch));
}

bool scratchAvailable()
{
    return !slotColumn(mapEntry(frame().ScratchSlot)).empty();
}

} // namespace corv::indlib

using namespace corv::indlib;

extern "C" {

TQRIND32_API void Set_Parameter_Pointers2(const std::int32_t* slot, void* first, void* last,
                                          float* firstValue, float* count)
{
    if (slot == nullptr) return;
    const std::int32_t k = *slot;
    char* f = static_cast<char*>(first);
    char* l = static_cast<char*>(last);
    if (k >= 0 && k < kSlotCount) frame().ParameterSlotTable[k] = Slot{f, l};
    if (firstValue != nullptr && f != nullptr) std::memcpy(firstValue, f, sizeof(float));
    if (count != nullptr) *count = (f != nullptr && l != nullptr) ? static_cast<float>((l - f) / 4) : 0.0f;

    if (k == 0) {
        FrameState& st = frame();
        st.ScratchSlot = kScratchSlotNumber;
        releaseScratch();
        st.ParameterSlotTable[kScratchSlotNumber] = Slot{};
        if (f != nullptr && l != nullptr && l >= f) {
            const std::size_t n = static_cast<std::size_t>((l - f) / 4) + 1;
            // One spare element before the first row and one after the last. When this fails the
            // scratch slot stays empty and composites that need it return status 2.
            st.scratchBlock = static_cast<float*>(std::malloc((n + 2) * sizeof(float)));
            if (st.scratchBlock != nullptr) {
                float* col = st.scratchBlock + 1;
                st.ParameterSlotTable[kScratchSlotNumber] =
                    Slot{reinterpret_cast<char*>(col), reinterpret_cast<char*>(col + (n - 1))};
            }
        }
    }
    resetSlotMap();
}

TQRIND32_API void Set_Parameter_Pointers(const std::int16_t* slot, const std::int32_t* firstColumn,
                                         const std::int32_t* lastColumn, const std::int16_t* row)
{
    if (slot == nullptr || firstColumn == nullptr || lastColumn == nullptr || row == nullptr) return;
    FrameState& st = frame();
    const ValueMatrix& m = st.matrix;
    auto registerRow = [&](int k, std::int32_t r) {
        if (k < 0 || k >= kSlotCount) return;
        const bool inside = m.base != nullptr && r >= 0 && r < m.rows && *firstColumn >= 0 &&
                            *lastColumn >= *firstColumn && *lastColumn < m.width;
        if (!inside) {
            // Outside the matrix: the slot is left unusable rather than pointing anywhere.
            st.ParameterSlotTable[k] = Slot{};
            return;
        }
        float* rowBase = m.base + static_cast<std::ptrdiff_t>(r) * m.width;
        st.ParameterSlotTable[k] = Slot{reinterpret_cast<char*>(rowBase + *firstColumn),
                                        reinterpret_cast<char*>(rowBase + *lastColumn)};
    };
    registerRow(*slot, *row);
    if (*slot == 0) registerRow(st.ScratchSlot, m.rows - 1);
    resetSlotMap();
}

TQRIND32_API std::int16_t Make_Matrix(const std::int32_t* columns, const std::int16_t* rows)
{
    if (columns == nullptr || rows == nullptr) return 1;
    const std::int64_t width = static_cast<std::int64_t>(*columns) + 1;
    const std::int64_t rowCount = static_cast<std::int64_t>(*rows) + 2;
    if (width < 1 || rowCount < 1) return 1;
    const std::int64_t elements = width * rowCount + 2;
    if (elements > (std::int64_t{1} << 40) / static_cast<std::int64_t>(sizeof(float))) return 1;
    float* block = static_cast<float*>(std::malloc(static_cast<std::size_t>(elements) * sizeof(float)));
    if (block == nullptr) return 1;
    FrameState& st = frame();
    // A matrix made twice without Kill_Matrix would otherwise be lost: release it here.
    std::free(st.matrix.block);
    st.matrix.block = block;
    st.matrix.base = block + 1;
    st.matrix.width = static_cast<std::int32_t>(width);
    st.matrix.rows = static_cast<std::int32_t>(rowCount);
    st.ScratchSlot = static_cast<std::int16_t>(*rows + 1);
    std::fill(st.matrix.base, st.matrix.base + width * rowCount, kMissing);
    block[0] = 0.0f;
    block[elements - 1] = 0.0f;
    return 0;
}

TQRIND32_API void Kill_Matrix(void)
{
    FrameState& st = frame();
    std::free(st.matrix.block);
    st.matrix = ValueMatrix{};
}

namespace {
float* matrixElement(const std::int32_t* column, const std::int16_t* row)
{
    const ValueMatrix& m = frame().matrix;
    if (m.base == nullptr || column == nullptr || row == nullptr) return nullptr;
    if (*column < 0 || *column >= m.width || *row < 0 || *row >= m.rows) return nullptr;
    return m.base + static_cast<std::ptrdiff_t>(*row) * m.width + *column;
}
} // namespace

TQRIND32_API void Put_Matrix(const std::int32_t* column, const std::int16_t* row, const float* value)
{
    float* e = matrixElement(column, row);
    if (e != nullptr && value != nullptr) std::memcpy(e, value, sizeof(float));
}

TQRIND32_API float Get_Matrix(const std::int32_t* column, const std::int16_t* row)
{
    const float* e = matrixElement(column, row);
    return e != nullptr ? *e : kMissing;
}

TQRIND32_API void* GetHeap(std::size_t bytes)
{
    return std::malloc(bytes == 0 ? 1 : bytes);
}

TQRIND32_API void FreeHeap(void* address)
{
    std::free(address);
}

} // extern "C"

namespace corv::indlib {

void* workBufferBytes(int tag, std::size_t bytes)
{
    struct Buffer
    {
        void* data = nullptr;
        std::size_t size = 0;
    };
    static Buffer buffers[8];
    if (tag < 0 || tag >= 8) return nullptr;
    Buffer& b = buffers[tag];
    if (bytes > b.size) {
        void* grown = std::realloc(b.data, bytes);
        if (grown == nullptr) return nullptr;
        b.data = grown;
        b.size = bytes;
    }
    return b.data != nullptr ? b.data : (b.data = std::malloc(1));
}

} // namespace corv::indlib
