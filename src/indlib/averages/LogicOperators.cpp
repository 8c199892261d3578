// Per-row logical operators, comparisons and conditional selections over wrapping operands (a
// one-element constant serves every row). A row with a missing operand is written missing;
// flags go through the flag store, selections through the value store.

#include "indlib/frame/Frame.h"
#include "indlib/frame/Windows.h"

#include <tqrind32/logic.h>

using namespace corv::indlib;

namespace {

// Truth of an operand: integer part, low 16 bits as a signed number, not 0.
inline bool truth(float v) { return toPeriod(v) != 0; }

template <int K, class Test>
IndicatorStatus flagOp(Test test)
{
    return forwardPerRow<K>([&](auto store, float* row, const float* v) {
        store.flag(row, test(v) ? std::int16_t(1) : std::int16_t(0));
    });
}

IndicatorStatus negateOp() { return flagOp<1>([](const float* v) { return !truth(v[0]); }); }
IndicatorStatus and2Op() { return flagOp<2>([](const float* v) { return truth(v[0]) && truth(v[1]); }); }
IndicatorStatus or2Op() { return flagOp<2>([](const float* v) { return truth(v[0]) || truth(v[1]); }); }

// Chain of a two-operand operator over operands 1..count: op(1, 2) into the output, then
// op(output, k) in place for k = 3, 4. The entries changed are set back afterwards.
IndicatorStatus chain(IndicatorStatus (*op)(), int count)
{
    const int e1 = mapEntry(1), e2 = mapEntry(2);
    op();
    for (int k = 3; k <= count; ++k) {
        setMapEntry(1, mapEntry(0));
        setMapEntry(2, mapEntry(k));
        op();
    }
    setMapEntry(1, e1);
    setMapEntry(2, e2);
    return kStatusDone;
}

// The matching and/or, then negate in place.
IndicatorStatus negated(IndicatorStatus (*op)())
{
    const int e1 = mapEntry(1);
    op();
    setMapEntry(1, mapEntry(0));
    negateOp();
    setMapEntry(1, e1);
    return kStatusDone;
}

IndicatorStatus and3Op() { return chain(and2Op, 3); }
IndicatorStatus and4Op() { return chain(and2Op, 4); }
IndicatorStatus or3Op() { return chain(or2Op, 3); }
IndicatorStatus or4Op() { return chain(or2Op, 4); }

template <int K>
IndicatorStatus xorOp()
{
    return flagOp<K>([](const float* v) {
        int n = 0;
        for (int k = 0; k < K; ++k) n += truth(v[k]);
        return (n & 1) != 0;
    });
}

} // namespace

extern "C" {

TQRIND32_API std::int16_t negate(void) { return negateOp(); }
TQRIND32_API std::int16_t and2(void) { return and2Op(); }
TQRIND32_API std::int16_t and3(void) { return and3Op(); }
TQRIND32_API std::int16_t and4(void) { return and4Op(); }
TQRIND32_API std::int16_t or2(void) { return or2Op(); }
TQRIND32_API std::int16_t or3(void) { return or3Op(); }
TQRIND32_API std::int16_t or4(void) { return or4Op(); }
TQRIND32_API std::int16_t xor2(void) { return xorOp<2>(); }
TQRIND32_API std::int16_t xor3(void) { return xorOp<3>(); }
TQRIND32_API std::int16_t xor4(void) { return xorOp<4>(); }
TQRIND32_API std::int16_t nand2(void) { return negated(and2Op); }
TQRIND32_API std::int16_t nand3(void) { return negated(and3Op); }
TQRIND32_API std::int16_t nand4(void) { return negated(and4Op); }
TQRIND32_API std::int16_t nor2(void) { return negated(or2Op); }
TQRIND32_API std::int16_t nor3(void) { return negated(or3Op); }
TQRIND32_API std::int16_t nor4(void) { return negated(or4Op); }

TQRIND32_API std::int16_t less_than(void) { return flagOp<2>([](const float* v) { return v[0] < v[1]; }); }
TQRIND32_API std::int16_t less_than_equal(void) { return flagOp<2>([](const float* v) { return v[0] <= v[1]; }); }
TQRIND32_API std::int16_t greater_than(void) { return flagOp<2>([](const float* v) { return v[0] > v[1]; }); }
TQRIND32_API std::int16_t greater_than_equal(void) { return flagOp<2>([](const float* v) { return v[0] >= v[1]; }); }
TQRIND32_API std::int16_t equal(void) { return flagOp<2>([](const float* v) { return v[0] == v[1]; }); }
TQRIND32_API std::int16_t not_equal(void) { return flagOp<2>([](const float* v) { return v[0] != v[1]; }); }
TQRIND32_API std::int16_t dual_less_than(void)
{
    return flagOp<3>([](const float* v) { return v[0] < v[1] && v[1] < v[2]; });
}
TQRIND32_API std::int16_t dual_less_than_equal(void)
{
    return flagOp<3>([](const float* v) { return v[0] <= v[1] && v[1] <= v[2]; });
}
TQRIND32_API std::int16_t dual_greater_than(void)
{
    return flagOp<3>([](const float* v) { return v[0] > v[1] && v[1] > v[2]; });
}
TQRIND32_API std::int16_t dual_greater_than_equal(void)
{
    return flagOp<3>([](const float* v) { return v[0] >= v[1] && v[1] >= v[2]; });
}
TQRIND32_API std::int16_t dual_equal(void)
{
    return flagOp<3>([](const float* v) { return v[0] == v[1] && v[1] == v[2]; });
}

// Selections: only the condition(s) and the chosen value decide whether the row is missing.
TQRIND32_API std::int16_t if_then_else(void)
{
    const FloatColumn out = output(), c = operand(1), a = operand(2), b = operand(3);
    if (out.empty() || c.empty() || a.empty() || b.empty()) return kStatusInvalid;
    return withStore([&](auto store) {
        WrapReader rc(c), ra(a), rb(b);
        for (std::ptrdiff_t i = 0; i < out.n; ++i) {
            const float cond = rc.next(), va = ra.next(), vb = rb.next();
            const float chosen = isMissing(cond) ? kMissing : (truth(cond) ? va : vb);
            if (isMissing(chosen)) out[i] = kMissing;
            else store.value(&out[i], chosen);
        }
        return kStatusDone;
    });
}

TQRIND32_API std::int16_t if_then_elseif_then_else(void)
{
    const FloatColumn out = output(), c1 = operand(1), v1 = operand(2), c2 = operand(3), v2 = operand(4),
                      v3 = operand(5);
    if (out.empty() || c1.empty() || v1.empty() || c2.empty() || v2.empty() || v3.empty()) return kStatusInvalid;
    return withStore([&](auto store) {
        WrapReader r1(c1), r2(v1), r3(c2), r4(v2), r5(v3);
        for (std::ptrdiff_t i = 0; i < out.n; ++i) {
            const float a = r1.next(), b = r2.next(), c = r3.next(), d = r4.next(), e = r5.next();
            float chosen;
            if (isMissing(a) || isMissing(c)) chosen = kMissing;
            else if (truth(a)) chosen = b;
            else if (truth(c)) chosen = d;
            else chosen = e;
            if (isMissing(chosen)) out[i] = kMissing;
            else store.value(&out[i], chosen);
        }
        return kStatusDone;
    });
}

} // extern "C"
