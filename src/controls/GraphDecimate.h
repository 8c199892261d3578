#pragma once
// Column aggregation of long series: the points that fall on one pixel column are reduced to
// their first, last, lowest and highest values, so a repaint touches each shown point once and
// draws at most one mark per column.

#include <vector>

namespace corv::graph {

struct ColumnStats {
    float first = 0, last = 0, min = 0, max = 0;
    int firstPoint = -1, lastPoint = -1;  // points (from 0) of first and last; -1 when none
    bool any() const { return firstPoint >= 0; }
};

// Lowest and highest value of data[0..n) that is not the null value; false when none.
bool minMaxNonNull(const float* data, int n, float nullValue, float& mn, float& mx);

// Lowest and highest non-null value of each block of kBlock points of a series, so that wide
// columns need not visit every point again on each repaint.
struct BlockSummary {
    static constexpr int kBlock = 64;
    std::vector<float> min, max;  // per block; an all-null block has min > max
    void build(const float* data, int n, float nullValue);
};

// Splits points of data at the given point boundaries: column c covers points bounds[c] ..
// bounds[c + 1] - 1 (absolute point numbers, from 0, non-decreasing). With a summary of the same
// data, whole blocks inside a column are taken from it.
void aggregateColumns(const float* data, const std::vector<int>& bounds, float nullValue,
                      std::vector<ColumnStats>& out, const BlockSummary* summary = nullptr);

} // namespace corv::graph
