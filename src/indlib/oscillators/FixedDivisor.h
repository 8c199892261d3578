// Included (without include guard) inside the two code paths of a kernel file: a namespace
// compiled for the baseline instruction set and one compiled with fused multiply-add (see
// TwoCodePaths.h). KERNEL_FUSED selects the path.
//
// FixedDivisor divides by a divisor that stays fixed over a whole pass (a period, P - 1). In the
// fused path it multiplies by the reciprocal and applies one fused multiply-add correction, which
// gives the correctly rounded quotient, bit for bit the same as a / d (for finite quotients away
// from the subnormal range), without occupying the divider on every row.

struct FixedDivisor
{
    double d;
    double r;

    explicit FixedDivisor(double divisor) : d(divisor), r(1.0 / divisor) {}

    double operator()(double a) const
    {
#if KERNEL_FUSED
        const double q = a * r;
        return __builtin_fma(__builtin_fma(-q, d, a), r, q);
#else
        return a / d;
#endif
    }
};
