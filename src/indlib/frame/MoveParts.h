#pragma once
// The rising and falling parts of a move, max(d, 0) and min(d, 0), and a value kept only under a
// condition, without a data-dependent branch (rows of random data would mispredict half of them).

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace corv::indlib {

inline double positivePart(double d)
{
#if defined(__SSE2__)
    return _mm_cvtsd_f64(_mm_max_sd(_mm_set_sd(d), _mm_setzero_pd()));
#else
    return d > 0.0 ? d : 0.0;
#endif
}

inline double negativePart(double d)
{
#if defined(__SSE2__)
    return _mm_cvtsd_f64(_mm_min_sd(_mm_set_sd(d), _mm_setzero_pd()));
#else
    return d < 0.0 ? d : 0.0;
#endif
}

// v when keep, else +0: the value's bits masked with all ones or all zeros.
inline double keptIf(bool keep, double v)
{
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    bits &= -static_cast<std::uint64_t>(keep);
    double r;
    std::memcpy(&r, &bits, sizeof r);
    return r;
}

} // namespace corv::indlib
