#pragma once
// The rising and falling parts of a move, max(d, 0) and min(d, 0), without a data-dependent
// branch (rows of random data would mispredict half of them).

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

} // namespace corv::indlib
