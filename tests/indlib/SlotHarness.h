#pragma once
// Registers columns and constants in the parameter slots of TqrInd32 the way the host does
// (operands 1..n in order, the output in slot 0 last) and calls a computation: a list form of
// the registration helpers in IndlibTestSupport.h.

#include "IndlibTestSupport.h"

#include <tqrind32/tqrind32.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <deque>
#include <limits>
#include <random>
#include <utility>
#include <variant>
#include <vector>

namespace slotharness {

using corv::indlib::test::M;  // the missing value

inline bool missing(float v) { return corv::indlib::test::miss(v); }

// An operand: a column (by reference, it must outlive the call) or a one-element constant.
struct Op
{
    std::vector<float>* column = nullptr;
    float constant = 0.0f;

    Op(std::vector<float>& c) : column(&c) {}  // NOLINT: implicit on purpose
    Op(float v) : constant(v) {}                // NOLINT
    Op(double v) : constant(static_cast<float>(v)) {}  // NOLINT
    Op(int v) : constant(static_cast<float>(v)) {}     // NOLINT
};

using corv::indlib::test::registerSlot;

// Registers ops as slots 1..n and out as slot 0, then runs fn. Constants live until the call
// returns.
inline std::int16_t call(std::int16_t (*fn)(), std::vector<float>& out, std::vector<Op> ops)
{
    corv::indlib::test::Call c;
    for (const Op& op : ops) {
        if (op.column) c.column(*op.column);
        else c.number(op.constant);
    }
    return c.run(out, fn);
}

// Output column of n rows pre-filled with a marker that no computation writes.
inline std::vector<float> outColumn(std::size_t n, float fill = -12345.0f)
{
    return std::vector<float>(n, fill);
}

// The output of fn over ops in a fresh column of n rows; the call must return status.
inline std::vector<float> computed(std::int16_t (*fn)(), std::vector<Op> ops, std::size_t n,
                                   std::int16_t status = 0)
{
    std::vector<float> out = outColumn(n);
    EXPECT_EQ(call(fn, out, std::move(ops)), status);
    return out;
}

// The output of fn over a series (operand 1) followed by further operands, as many rows as the
// series has.
inline std::vector<float> computedOver(std::int16_t (*fn)(), std::vector<float> series,
                                       std::vector<Op> params, std::int16_t status = 0)
{
    std::vector<Op> ops{series};
    ops.insert(ops.end(), params.begin(), params.end());
    return computed(fn, std::move(ops), series.size(), status);
}

// A strategy's four fill columns (long entry, long exit, short entry, short exit), all missing.
struct FillColumns
{
    std::vector<float> le, lx, se, sx;
    explicit FillColumns(std::size_t n) : le(n, M), lx(n, M), se(n, M), sx(n, M) {}
};

// Random walk with roughly `missingShare` of the rows missing.
inline std::vector<float> randomWalk(std::size_t n, unsigned seed, double missingShare = 0.0,
                                     float start = 100.0f)
{
    std::mt19937 rng(seed);
    std::normal_distribution<float> step(0.0f, 1.0f);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    std::vector<float> v(n);
    float x = start;
    for (std::size_t i = 0; i < n; ++i) {
        x += step(rng);
        v[i] = (missingShare > 0.0 && u(rng) < missingShare) ? M : x;
    }
    return v;
}

// Compares two columns: missing rows must match, values within a relative tolerance.
inline bool sameColumn(const std::vector<float>& a, const std::vector<float>& b, double relTol,
                       std::size_t* badRow = nullptr)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const bool ma = missing(a[i]), mb = missing(b[i]);
        bool ok = ma == mb;
        if (ok && !ma) {
            const double d = std::fabs(double(a[i]) - double(b[i]));
            ok = d <= relTol * std::max(1.0, std::max(std::fabs(double(a[i])), std::fabs(double(b[i]))));
        }
        if (!ok) {
            if (badRow) *badRow = i;
            return false;
        }
    }
    return true;
}

} // namespace slotharness
