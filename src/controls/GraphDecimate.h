#pragma once
// Column aggregation of long series: the points that fall on one pixel column are reduced to
// their first, last, lowest and highest values, so a repaint touches each shown point once and
// draws at most one mark per column.

#include <cmath>
#include <vector>

namespace corv::graph {

// A value that is not drawn: the null value, and any value that is not a finite number (an
// indicator's division by zero, a damaged file), which counts as missing everywhere.
inline bool isMissing(float v, float nullValue)
{
    return v == nullValue || !std::isfinite(v);
}

struct ColumnStats {
    float first = 0, last = 0, min = 0, max = 0;
    int firstPoint = -1, lastPoint = -1;  // points (from 0) of first and last; -1 when none
    bool any() const { return firstPoint >= 0; }
};

// Lowest and highest value of data[0..n) that is not missing; false when none.
bool minMaxNonNull(const float* data, int n, float nullValue, float& mn, float& mx);

// Lowest and highest value that is not missing of each block of kBlock points of a series, so that wide
// columns need not visit every point again on each repaint.
struct BlockSummary {
    static constexpr int kBlock = 64;
    std::vector<float> min, max;  // per block; a block with nothing drawn has min > max
    void build(const float* data, int n, float nullValue);
    // The blocks that hold points first .. first + count - 1 again, after those points changed
    // (the whole summary when its size does not match the data).
    void update(const float* data, int n, float nullValue, int first, int count);
};

// Splits points of data at the given point boundaries: column c covers points bounds[c] ..
// bounds[c + 1] - 1 (absolute point numbers, from 0, non-decreasing). With a summary of the same
// data, whole blocks inside a column are taken from it.
void aggregateColumns(const float* data, const std::vector<int>& bounds, float nullValue,
                      std::vector<ColumnStats>& out, const BlockSummary* summary = nullptr);

} // namespace corv::graph
