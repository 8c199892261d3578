// Per-row arithmetic and trigonometric operators on one to four operands.
//
// Forward per-row loop with wrapping operands (a one-element constant serves every row). A row
// with a missing operand, or whose operand fails the operator's domain test, is written missing
// directly; other results go through the output store, except the copied ones (max, min) and
// `negative`, which are written directly. Arithmetic is done in extended precision.

#include "indlib/averages/Arithmetic.h"

#include "indlib/frame/Frame.h"
#include "indlib/frame/Windows.h"

#include <cfloat>
#include <cmath>

namespace corv::indlib {

namespace {

using LD = long double;

// Errors of the mathematical routines (domain, singularity, overflow) give 0.0. A result beyond
// the range of a 32-bit float counts as such an overflow.
inline float mathResult(double r)
{
    if (!std::isfinite(r) || std::fabs(r) > double(FLT_MAX)) return 0.0f;
    return static_cast<float>(r);
}

// Integer part of a / b as a signed 16-bit number (low 16 bits of the truncated value).
inline std::int16_t quotient16(LD q)
{
    std::int64_t whole = 0;
    if (std::fabs(q) < 9.2e18L) whole = static_cast<std::int64_t>(q);
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::uint64_t>(whole) & 0xFFFFu));
}

template <class F>
IndicatorStatus unaryValue(F f)
{
    return forwardPerRow<1>([&](auto store, float* row, const float* v) { store.value(row, f(v[0])); });
}

// Unary operator with a domain test: the row is missing where `inside` fails.
template <class In, class F>
IndicatorStatus unaryDomain(In inside, F f)
{
    return forwardPerRow<1>([&](auto store, float* row, const float* v) {
        if (!inside(v[0]))
            *row = kMissing;
        else
            store.value(row, f(v[0]));
    });
}

constexpr float kThird = 1.0f / 3.0f;  // 0.333333343
constexpr double kDeg = 0.01745327777777778;  // 3.14159 / 180
constexpr double kRad = 57.29582790879778;    // 180 / 3.14159

} // namespace

IndicatorStatus maxOf2()
{
    return forwardPerRow<2>([](auto, float* row, const float* v) { *row = v[1] > v[0] ? v[1] : v[0]; });
}
IndicatorStatus minOf2()
{
    return forwardPerRow<2>([](auto, float* row, const float* v) { *row = v[1] < v[0] ? v[1] : v[0]; });
}
IndicatorStatus add2Op()
{
    return forwardPerRow<2>([](auto store, float* row, const float* v) { store.value(row, float(LD(v[0]) + v[1])); });
}
IndicatorStatus multiply2Op()
{
    return forwardPerRow<2>([](auto store, float* row, const float* v) { store.value(row, float(LD(v[0]) * v[1])); });
}
IndicatorStatus subtractOp()
{
    return forwardPerRow<2>([](auto store, float* row, const float* v) { store.value(row, float(LD(v[0]) - v[1])); });
}
IndicatorStatus divideOp()
{
    return forwardPerRow<2>([](auto store, float* row, const float* v) {
        if (v[1] == 0.0f)
            *row = kMissing;
        else
            store.value(row, float(LD(v[0]) / v[1]));
    });
}

// Chain of a two-operand operator over operands 1..count: op(a, b) into the output, then
// op(output, next) in place for each further operand.
IndicatorStatus chain(IndicatorStatus (*op)(), int count)
{
    IndicatorStatus s = op();
    for (int k = 3; k <= count && s == kStatusDone; ++k) {
        setMapEntry(1, 0);
        setMapEntry(2, k);
        s = op();
    }
    return s;
}

} // namespace corv::indlib

using namespace corv::indlib;

extern "C" {

TQRIND32_API std::int16_t max2(void) { return maxOf2(); }
TQRIND32_API std::int16_t min2(void) { return minOf2(); }
TQRIND32_API std::int16_t add2(void) { return add2Op(); }
TQRIND32_API std::int16_t multiply2(void) { return multiply2Op(); }
TQRIND32_API std::int16_t subtract(void) { return subtractOp(); }
TQRIND32_API std::int16_t economic_spread(void) { return subtractOp(); }
TQRIND32_API std::int16_t market_spread(void) { return subtractOp(); }
TQRIND32_API std::int16_t spread_difference(void) { return subtractOp(); }
TQRIND32_API std::int16_t divide(void) { return divideOp(); }

TQRIND32_API std::int16_t avg2(void)
{
    return forwardPerRow<2>([](auto store, float* row, const float* v) { store.value(row, float((LD(v[0]) + v[1]) * 0.5L)); });
}
TQRIND32_API std::int16_t avg3(void)
{
    return forwardPerRow<3>([](auto store, float* row, const float* v) {
        store.value(row, float((LD(v[0]) + v[1] + v[2]) * LD(kThird)));
    });
}
TQRIND32_API std::int16_t avg4(void)
{
    return forwardPerRow<4>([](auto store, float* row, const float* v) {
        store.value(row, float((LD(v[0]) + v[1] + v[2] + v[3]) * 0.25L));
    });
}

TQRIND32_API std::int16_t power(void)
{
    return forwardPerRow<2>([](auto store, float* row, const float* v) {
        store.value(row, mathResult(std::pow(double(v[0]), double(v[1]))));
    });
}

TQRIND32_API std::int16_t quotient(void)
{
    return forwardPerRow<2>([](auto store, float* row, const float* v) {
        if (v[1] == 0.0f)
            *row = kMissing;
        else
            store.value(row, float(quotient16(LD(v[0]) / v[1])));
    });
}

TQRIND32_API std::int16_t tqr_remainder(void)
{
    return forwardPerRow<2>([](auto store, float* row, const float* v) {
        if (v[1] == 0.0f) {
            *row = kMissing;
            return;
        }
        const LD q = LD(v[0]) / v[1];
        store.value(row, float((q - quotient16(q)) * v[1]));
    });
}

TQRIND32_API std::int16_t max3(void) { return chain(maxOf2, 3); }
TQRIND32_API std::int16_t min3(void) { return chain(minOf2, 3); }
TQRIND32_API std::int16_t add3(void) { return chain(add2Op, 3); }
TQRIND32_API std::int16_t multiply3(void) { return chain(multiply2Op, 3); }
TQRIND32_API std::int16_t max4(void) { return chain(maxOf2, 4); }
TQRIND32_API std::int16_t min4(void) { return chain(minOf2, 4); }
TQRIND32_API std::int16_t add4(void) { return chain(add2Op, 4); }
TQRIND32_API std::int16_t multiply4(void) { return chain(multiply2Op, 4); }

TQRIND32_API std::int16_t inverse(void)
{
    return unaryDomain([](float x) { return x != 0.0f; }, [](float x) { return float(1.0L / x); });
}

TQRIND32_API std::int16_t exponential(void)
{
    // A result beyond the float range would count as missing anyway: it is written missing.
    return forwardPerRow<1>([](auto store, float* row, const float* v) {
        const double r = std::exp(double(v[0]));
        if (!(r <= double(kMissingLimit)))
            *row = kMissing;
        else
            store.value(row, float(r));
    });
}

TQRIND32_API std::int16_t natural_logarithm(void)
{
    return unaryDomain([](float x) { return x > 0.0f; }, [](float x) { return float(std::log(double(x))); });
}
TQRIND32_API std::int16_t logarithm(void)
{
    return unaryDomain([](float x) { return x > 0.0f; }, [](float x) { return float(std::log10(double(x))); });
}
TQRIND32_API std::int16_t square_root(void)
{
    return unaryDomain([](float x) { return x >= 0.0f; }, [](float x) { return float(std::sqrt(double(x))); });
}
TQRIND32_API std::int16_t absolute_value(void)
{
    return unaryValue([](float x) { return std::fabs(x); });
}
TQRIND32_API std::int16_t negative(void)
{
    return forwardPerRow<1>([](auto, float* row, const float* v) { *row = -v[0]; });
}

#define TQR_UNARY_MATH(name, expr)                                                                 \
    TQRIND32_API std::int16_t name(void)                                                           \
    {                                                                                              \
        return unaryValue([](float xf) {                                                           \
            const double x = xf;                                                                   \
            return mathResult(expr);                                                               \
        });                                                                                        \
    }

TQR_UNARY_MATH(sin_radians, std::sin(x))
TQR_UNARY_MATH(cos_radians, std::cos(x))
TQR_UNARY_MATH(tan_radians, std::tan(x))
TQR_UNARY_MATH(sinh_radians, std::sinh(x))
TQR_UNARY_MATH(cosh_radians, std::cosh(x))
TQR_UNARY_MATH(tanh_radians, std::tanh(x))
TQR_UNARY_MATH(atan_radians, std::atan(x))
TQR_UNARY_MATH(sin_degrees, std::sin(x * kDeg))
TQR_UNARY_MATH(cos_degrees, std::cos(x * kDeg))
TQR_UNARY_MATH(tan_degrees, std::tan(x * kDeg))
TQR_UNARY_MATH(sinh_degrees, std::sinh(x * kDeg))
TQR_UNARY_MATH(cosh_degrees, std::cosh(x * kDeg))
TQR_UNARY_MATH(tanh_degrees, std::tanh(x * kDeg))
TQR_UNARY_MATH(atan_degrees, std::atan(x) * kRad)
#undef TQR_UNARY_MATH

TQRIND32_API std::int16_t asin_radians(void)
{
    return unaryDomain([](float x) { return x >= -1.0f && x <= 1.0f; }, [](float x) { return float(std::asin(double(x))); });
}
TQRIND32_API std::int16_t acos_radians(void)
{
    return unaryDomain([](float x) { return x >= -1.0f && x <= 1.0f; }, [](float x) { return float(std::acos(double(x))); });
}
TQRIND32_API std::int16_t asin_degrees(void)
{
    return unaryDomain([](float x) { return x >= -1.0f && x <= 1.0f; },
                       [](float x) { return float(std::asin(double(x)) * kRad); });
}
TQRIND32_API std::int16_t acos_degrees(void)
{
    return unaryDomain([](float x) { return x >= -1.0f && x <= 1.0f; },
                       [](float x) { return float(std::acos(double(x)) * kRad); });
}

} // extern "C"
