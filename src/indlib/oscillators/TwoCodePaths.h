// Compiles the kernels of the header that INDLIB_KERNELS names twice: in namespace baseline for
// the baseline instruction set (KERNEL_FUSED 0) and in namespace fused with AVX2 and fused
// multiply-add (KERNEL_FUSED 1); see FixedDivisor.h. The kernel file picks a path at run time
// with fusedPathAvailable(); both paths give the same results.
//
// Include once per kernel file, after defining INDLIB_KERNELS; no include guard on purpose.

#ifndef INDLIB_KERNELS
#error "define INDLIB_KERNELS as the kernel header to compile"
#endif

namespace baseline {
#define KERNEL_FUSED 0
#include INDLIB_KERNELS
#undef KERNEL_FUSED
} // namespace baseline

#pragma GCC push_options
#pragma GCC target("avx2,fma")
namespace fused {
#define KERNEL_FUSED 1
#include INDLIB_KERNELS
#undef KERNEL_FUSED
} // namespace fused
#pragma GCC pop_options

#undef INDLIB_KERNELS

#ifndef INDLIB_FUSED_PATH_AVAILABLE
#define INDLIB_FUSED_PATH_AVAILABLE
// Whether this processor runs the fused path.
inline bool fusedPathAvailable()
{
    static const bool has = __builtin_cpu_supports("fma") && __builtin_cpu_supports("avx2");
    return has;
}
#endif
