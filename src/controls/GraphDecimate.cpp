#include "controls/GraphDecimate.h"

#include <algorithm>
#ifdef __SSE2__
#include <emmintrin.h>
#endif
#include <limits>

namespace corv::graph {

#ifdef __SSE2__
namespace {

// All bits set in the lanes of v that are drawn: finite (a NaN compares false) and not the null
// value.
inline __m128 drawnMask(__m128 v, __m128 nul)
{
    const __m128 magnitude = _mm_andnot_ps(_mm_set1_ps(-0.0f), v);
    const __m128 finite = _mm_cmplt_ps(magnitude, _mm_set1_ps(std::numeric_limits<float>::infinity()));
    return _mm_andnot_ps(_mm_cmpeq_ps(v, nul), finite);
}

} // namespace
#endif

bool minMaxNonNull(const float* data, int n, float nullValue, float& mn, float& mx)
{
    // The largest finite float stands for "none yet"; missing values are replaced by neutral
    // elements.
    constexpr float none = std::numeric_limits<float>::max();
    float lo = none, hi = -none;
    int i = 0;
#ifdef __SSE2__
    const __m128 nul = _mm_set1_ps(nullValue), big = _mm_set1_ps(none), small = _mm_set1_ps(-none);
    // Four independent accumulators keep the min/max dependency chains short.
    __m128 lo0 = big, lo1 = big, lo2 = big, lo3 = big, hi0 = small, hi1 = small, hi2 = small, hi3 = small;
    auto step = [&](__m128& vlo, __m128& vhi, const float* at) {
        const __m128 v = _mm_loadu_ps(at);
        const __m128 drawn = drawnMask(v, nul);
        vlo = _mm_min_ps(vlo, _mm_or_ps(_mm_and_ps(drawn, v), _mm_andnot_ps(drawn, big)));
        vhi = _mm_max_ps(vhi, _mm_or_ps(_mm_and_ps(drawn, v), _mm_andnot_ps(drawn, small)));
    };
    for (; i + 16 <= n; i += 16) {
        step(lo0, hi0, data + i);
        step(lo1, hi1, data + i + 4);
        step(lo2, hi2, data + i + 8);
        step(lo3, hi3, data + i + 12);
    }
    for (; i + 4 <= n; i += 4)
        step(lo0, hi0, data + i);
    const __m128 vlo = _mm_min_ps(_mm_min_ps(lo0, lo1), _mm_min_ps(lo2, lo3));
    const __m128 vhi = _mm_max_ps(_mm_max_ps(hi0, hi1), _mm_max_ps(hi2, hi3));
    alignas(16) float a[4], b[4];
    _mm_store_ps(a, vlo);
    _mm_store_ps(b, vhi);
    for (int k = 0; k < 4; ++k) {
        lo = std::min(lo, a[k]);
        hi = std::max(hi, b[k]);
    }
#endif
    for (; i < n; ++i) {
        const float v = data[i];
        if (isMissing(v, nullValue))
            continue;
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    mn = lo;
    mx = hi;
    return lo <= hi;
}

void BlockSummary::build(const float* data, int n, float nullValue)
{
    const int blocks = (n + kBlock - 1) / kBlock;
    min.assign(size_t(blocks), 0);
    max.assign(size_t(blocks), 0);
    int b = 0;
#ifdef __SSE2__
    // Whole blocks straight from vector registers: 16 loads, then one horizontal reduction.
    constexpr float none = std::numeric_limits<float>::max();
    const __m128 nul = _mm_set1_ps(nullValue), big = _mm_set1_ps(none), small = _mm_set1_ps(-none);
    for (; (b + 1) * kBlock <= n; ++b) {
        const float* d = data + size_t(b) * kBlock;
        __m128 lo0 = big, lo1 = big, hi0 = small, hi1 = small;
        for (int k = 0; k < kBlock; k += 8) {
            const __m128 v0 = _mm_loadu_ps(d + k), v1 = _mm_loadu_ps(d + k + 4);
            const __m128 d0 = drawnMask(v0, nul), d1 = drawnMask(v1, nul);
            lo0 = _mm_min_ps(lo0, _mm_or_ps(_mm_and_ps(d0, v0), _mm_andnot_ps(d0, big)));
            hi0 = _mm_max_ps(hi0, _mm_or_ps(_mm_and_ps(d0, v0), _mm_andnot_ps(d0, small)));
            lo1 = _mm_min_ps(lo1, _mm_or_ps(_mm_and_ps(d1, v1), _mm_andnot_ps(d1, big)));
            hi1 = _mm_max_ps(hi1, _mm_or_ps(_mm_and_ps(d1, v1), _mm_andnot_ps(d1, small)));
        }
        __m128 lo = _mm_min_ps(lo0, lo1), hi = _mm_max_ps(hi0, hi1);
        lo = _mm_min_ps(lo, _mm_shuffle_ps(lo, lo, 0x4E));
        lo = _mm_min_ps(lo, _mm_shuffle_ps(lo, lo, 0xB1));
        hi = _mm_max_ps(hi, _mm_shuffle_ps(hi, hi, 0x4E));
        hi = _mm_max_ps(hi, _mm_shuffle_ps(hi, hi, 0xB1));
        min[size_t(b)] = _mm_cvtss_f32(lo);
        max[size_t(b)] = _mm_cvtss_f32(hi);
    }
#endif
    for (; b < blocks; ++b) {
        const int s = b * kBlock;
        minMaxNonNull(data + s, std::min(kBlock, n - s), nullValue, min[size_t(b)], max[size_t(b)]);
    }
}

void BlockSummary::update(const float* data, int n, float nullValue, int first, int count)
{
    const int blocks = (n + kBlock - 1) / kBlock;
    if (int(min.size()) != blocks || int(max.size()) != blocks) {
        build(data, n, nullValue);
        return;
    }
    first = std::max(0, first);
    const int last = std::min(n, first + std::max(0, count)) - 1;
    for (int b = first / kBlock; b <= last / kBlock && first <= last; ++b) {
        const int s = b * kBlock;
        minMaxNonNull(data + s, std::min(kBlock, n - s), nullValue, min[size_t(b)], max[size_t(b)]);
    }
}

void aggregateColumns(const float* data, const std::vector<int>& bounds, float nullValue,
                      std::vector<ColumnStats>& out, const BlockSummary* summary)
{
    const int B = BlockSummary::kBlock;
    const size_t columns = bounds.size() > 0 ? bounds.size() - 1 : 0;
    out.assign(columns, ColumnStats{});
    for (size_t c = 0; c < columns; ++c) {
        const int b = bounds[c], e = bounds[c + 1];
        if (e <= b)
            continue;
        ColumnStats& st = out[c];
        bool any;
        const int fb = (b + B - 1) / B, lb = e / B;  // whole blocks fb .. lb - 1
        if (summary && lb - fb >= 2 && size_t(lb) <= summary->min.size()) {
            float lo, hi, l2, h2;
            bool a1 = minMaxNonNull(data + b, fb * B - b, nullValue, lo, hi);
            bool a2 = minMaxNonNull(data + lb * B, e - lb * B, nullValue, l2, h2);
            if (a2) {
                lo = a1 ? std::min(lo, l2) : l2;
                hi = a1 ? std::max(hi, h2) : h2;
                a1 = true;
            }
            for (int k = fb; k < lb; ++k) {
                const float kl = summary->min[size_t(k)], kh = summary->max[size_t(k)];
                if (kl > kh)
                    continue;
                lo = a1 ? std::min(lo, kl) : kl;
                hi = a1 ? std::max(hi, kh) : kh;
                a1 = true;
            }
            st.min = lo;
            st.max = hi;
            any = a1;
        } else {
            any = minMaxNonNull(data + b, e - b, nullValue, st.min, st.max);
        }
        if (!any)
            continue;
        int i = b;
        while (isMissing(data[i], nullValue))
            ++i;
        st.first = data[i];
        st.firstPoint = i;
        int j = e - 1;
        while (isMissing(data[j], nullValue))
            --j;
        st.last = data[j];
        st.lastPoint = j;
    }
}

} // namespace corv::graph
