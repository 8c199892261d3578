// Row helpers the host calls directly with arguments: element access, fills, shifts, scans,
// packing of flagged rows, price outputs, fingerprints and the name scrambler.
// Rows are 1-based; the caller guarantees every row addressed exists.

#include "indlib/frame/Frame.h"

#include <cmath>
#include <cstring>

using namespace corv::indlib;

namespace {

template <class T>
void shiftDown(T* column, std::int32_t n, std::int32_t k)
{
    if (column == nullptr || k < 0 || k >= n) return;
    // Elements k+1..n move to 1..n-k, in ascending order.
    for (std::int32_t i = 0; i < n - k; ++i) column[i] = column[i + k];
}

template <class T>
void shiftUp(T* column, std::int32_t n, std::int32_t k)
{
    if (column == nullptr || k < 0 || k >= n) return;
    // Elements 1..n-k move to k+1..n, copied from the end backwards.
    for (std::int32_t i = n - 1; i >= k; --i) column[i] = column[i - k];
}

// The scrambler's constants: modulus and the offsets of odd and even positions.
constexpr std::int32_t kScrambleModulus = 23;
constexpr std::int32_t kScrambleOddOffset = 3;
constexpr std::int32_t kScrambleEvenOffset = 7;

void scramble(const char* text, std::int32_t key, char* output, std::int32_t n, int direction)
{
    if (text == nullptr || output == nullptr) return;
    if (key == -1) {
        // Copied unchanged up to its terminating zero (at most n characters and the zero).
        std::int32_t i = 0;
        for (; i < n && text[i] != '\0'; ++i) output[i] = text[i];
        output[i < 0 ? 0 : i] = '\0';
        return;
    }
    if (n < 0) n = 0;
    for (std::int32_t i = 1; i <= n; ++i) {
        // 32-bit products that wrap, as the key's integer arithmetic requires.
        const std::int32_t u = static_cast<std::int32_t>(static_cast<std::uint32_t>(key) * static_cast<std::uint32_t>(i));
        const std::int32_t w = static_cast<std::int32_t>(static_cast<std::uint32_t>(key) *
                                                         static_cast<std::uint32_t>(n - i + 1));
        const std::int32_t shift = (i % 2 == 1) ? (u % kScrambleModulus) + kScrambleOddOffset
                                                : (w % kScrambleModulus) + kScrambleEvenOffset;
        const auto c = static_cast<std::uint8_t>(text[i - 1]);
        output[i - 1] = static_cast<char>(static_cast<std::uint8_t>(c + direction * shift));
    }
    output[n] = '\0';
}

} // namespace

extern "C" {

TQRIND32_API float RowVal_Single(const float* column, std::int32_t row) { return column[row - 1]; }
TQRIND32_API double RowVal_Double(const double* column, std::int32_t row) { return column[row - 1]; }
TQRIND32_API void SetRowVal_Single(float* column, std::int32_t row, float value) { column[row - 1] = value; }
TQRIND32_API void SetRowVal_Double(double* column, std::int32_t row, double value) { column[row - 1] = value; }

TQRIND32_API void RowFill_Single(float* address, std::int32_t n, float value)
{
    for (std::int32_t i = 0; i < n; ++i) address[i] = value;
}

TQRIND32_API void RowShiftDown_Single(float* column, std::int32_t n, std::int32_t k) { shiftDown(column, n, k); }
TQRIND32_API void RowShiftDown_Double(double* column, std::int32_t n, std::int32_t k) { shiftDown(column, n, k); }
TQRIND32_API void RowShiftUp_Single(float* column, std::int32_t n, std::int32_t k) { shiftUp(column, n, k); }
TQRIND32_API void RowShiftUp_Double(double* column, std::int32_t n, std::int32_t k) { shiftUp(column, n, k); }

TQRIND32_API void RowCopy_Single(const float* source, std::int32_t n, float* destination)
{
    if (n > 0) std::memmove(destination, source, static_cast<std::size_t>(n) * sizeof(float));
}

TQRIND32_API void RowCopyShift_Single(const float* source, std::int32_t k, std::int32_t n, float* destination)
{
    if (n > 0) std::memmove(destination, source + k, static_cast<std::size_t>(n) * sizeof(float));
}

TQRIND32_API void RowClip_Double(double* array, std::int32_t n, double upper, double lower)
{
    for (std::int32_t i = 0; i < n; ++i) {
        if (array[i] > upper)
            array[i] = upper;
        else if (array[i] < lower)
            array[i] = lower;
    }
}

TQRIND32_API void RowFlagInit_Single(std::int32_t* flags, std::int32_t first, std::int32_t last, std::int32_t value)
{
    for (std::int32_t r = first; r <= last; ++r) flags[r - 1] = value;
}

TQRIND32_API void RowMinMax_Single(const float* column, std::int32_t first, std::int32_t last, float* min, float* max)
{
    float lo = *min, hi = *max;
    for (std::int32_t r = first; r <= last; ++r) {
        const float v = column[r - 1];
        if (isMissing(v)) continue;
        if (v > hi) hi = v;
        if (v < lo) lo = v;
    }
    *min = lo;
    *max = hi;
}

TQRIND32_API void RowTradeSignalMinMax_Single(const float* signal, const float* price, std::int32_t first,
                                              std::int32_t last, float amount, float multiplier, float fraction,
                                              float* min, float* max)
{
    for (std::int32_t r = first; r <= last; ++r) {
        const float s = signal[r - 1];
        const float p = price[r - 1];
        if (s != 1.0f || isMissing(p)) continue;
        const double proportional = std::fabs(double(p)) * fraction;
        const double offset = double(multiplier) * (proportional >= amount ? double(amount) : proportional);
        if (p + offset > *max) *max = static_cast<float>(p + offset);
        if (p - offset < *min) *min = static_cast<float>(p - offset);
    }
}

TQRIND32_API void RowFlag_Single(const float* column, std::int32_t* flags, std::int32_t first, std::int32_t last,
                                 std::int32_t* count)
{
    for (std::int32_t r = first; r <= last; ++r) {
        const float v = column[r - 1];
        if ((isMissing(v) || v < -3.4E38f) && flags[r - 1] != 0) {
            flags[r - 1] = 0;
            --*count;
        }
    }
}

TQRIND32_API std::int32_t RowFirstNotAsterix_Single(const float* column, std::int32_t from, std::int32_t to)
{
    for (std::int32_t r = from; r <= to; ++r)
        if (isPresent(column[r - 1])) return r;
    return 0;
}

TQRIND32_API std::int32_t RowFirstEqualX_Single(const float* column, std::int32_t from, std::int32_t to, float x)
{
    for (std::int32_t r = from; r <= to; ++r) {
        const float v = column[r - 1];
        if (isPresent(v) && v == x) return r;
    }
    return 0;
}

TQRIND32_API std::int32_t Row_NumberTrueCols(const float* const* columns, const std::int32_t* flags,
                                             std::int32_t start, std::int32_t count, std::int32_t row,
                                             std::int32_t required)
{
    if (count <= 0) return 0;
    std::int32_t flagged = 0, trueCount = 0;
    for (std::int32_t e = start; e < start + count; ++e) {
        if (flags[e - 1] == 0) continue;
        ++flagged;
        const float v = columns[e - 1][row - 1];
        if (isPresent(v) && v != 0.0f) ++trueCount;
    }
    if (required >= flagged) return trueCount == flagged ? -1 : 0;
    return trueCount >= required ? -1 : 0;
}

TQRIND32_API void SetGraphRow(const float* source, float* destination, std::int32_t n, std::uint32_t nullBits)
{
    const float gap = floatFromBits(nullBits);
    for (std::int32_t i = 0; i < n; ++i) destination[i] = isMissing(source[i]) ? gap : source[i];
}

TQRIND32_API void FillInputArray(const float* column, double* packed, const std::int32_t* flags, std::int32_t n,
                                 std::int32_t)
{
    std::int32_t k = 0;
    for (std::int32_t i = 0; i < n; ++i)
        if (flags[i] != 0) packed[k++] = column[i];
}

TQRIND32_API void FillOutputArray(float* column, const double* packed, const std::int32_t* flags, std::int32_t n,
                                  std::int32_t offset)
{
    std::int32_t k = 0;
    for (std::int32_t i = 0; i < n; ++i) {
        if (flags[i] == 0) continue;
        const double v = packed[k++];
        if (v > -3.4E38 && v < 3.4E38) column[offset + i] = static_cast<float>(v);
    }
}

TQRIND32_API void FillPriceOutputs(const float* close, const float* high, const float* low, const float* open,
                                   std::int32_t first, std::int32_t last, float* closeOut, float* highOut,
                                   float* lowOut, float* openOut)
{
    if (first > last || close == nullptr) return;
    if (high != nullptr && low != nullptr && open != nullptr) {
        for (std::int32_t r = first; r <= last; ++r) {
            closeOut[r - 1] = close[r - 1];
            highOut[r - 1] = high[r - 1];
            lowOut[r - 1] = low[r - 1];
            openOut[r - 1] = open[r - 1];
        }
        return;
    }
    closeOut[first - 1] = highOut[first - 1] = lowOut[first - 1] = openOut[first - 1] = kMissing;
    float prev = close[first - 1];
    for (std::int32_t r = first + 1; r <= last; ++r) {
        const float c = close[r - 1];
        const float h = high != nullptr ? high[r - 1] : (prev > c ? prev : c);
        const float l = low != nullptr ? low[r - 1] : (prev < c ? prev : c);
        float o;
        if (open != nullptr) {
            o = open[r - 1];
        } else {
            o = prev;
            if (o < l) o = l;
            if (o > h) o = h;
        }
        closeOut[r - 1] = c;
        highOut[r - 1] = h;
        lowOut[r - 1] = l;
        openOut[r - 1] = o;
        prev = c;
    }
}

TQRIND32_API void CheckSumXOR(std::int32_t* accumulator, const std::int32_t* value) { *accumulator ^= *value; }

TQRIND32_API void kicking_upside_pigeon(const char* text, std::int32_t key, char* output, std::int32_t n)
{
    scramble(text, key, output, n, +1);
}

TQRIND32_API void kicking_downside_pigeon(const char* text, std::int32_t key, char* output, std::int32_t n)
{
    scramble(text, key, output, n, -1);
}

} // extern "C"
