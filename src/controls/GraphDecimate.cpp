#include "controls/GraphDecimate.h"

#include <algorithm>
#include <limits>

namespace corv::graph {

bool minMaxNonNull(const float* data, int n, float nullValue, float& mn, float& mx)
{
    constexpr float inf = std::numeric_limits<float>::infinity();
    // Branch-free so the compiler turns it into vector code: nulls become neutral elements.
    float lo = inf, hi = -inf;
    for (int i = 0; i < n; ++i) {
        const float v = data[i];
        const bool ok = v != nullValue;
        lo = std::min(lo, ok ? v : inf);
        hi = std::max(hi, ok ? v : -inf);
    }
    mn = lo;
    mx = hi;
    return lo <= hi;
}

void aggregateColumns(const float* data, const std::vector<int>& bounds, float nullValue,
                      std::vector<ColumnStats>& out)
{
    const size_t columns = bounds.size() > 0 ? bounds.size() - 1 : 0;
    out.assign(columns, ColumnStats{});
    for (size_t c = 0; c < columns; ++c) {
        const int b = bounds[c], e = bounds[c + 1];
        if (e <= b)
            continue;
        ColumnStats& st = out[c];
        if (!minMaxNonNull(data + b, e - b, nullValue, st.min, st.max))
            continue;
        int i = b;
        while (data[i] == nullValue)
            ++i;
        st.first = data[i];
        st.firstPoint = i;
        int j = e - 1;
        while (data[j] == nullValue)
            --j;
        st.last = data[j];
        st.lastPoint = j;
    }
}

} // namespace corv::graph
