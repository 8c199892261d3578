// Column matching for the host's data clusters: input columns with dates of their own are laid
// out on one date axis, either the union of their dates or the dates they share, and the newest
// rows of an input are copied onto an aligned axis during real-time refreshes.
//
// Slots for the matching exports (through the slot map), with a inputs:
//   0        the aligned date axis being built (Doubles)
//   i        input i's values (Singles)            a + i   input i's aligned column
//   2a + i   input i's dates (Doubles)

#include "indlib/frame/Frame.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <new>
#include <vector>

namespace corv::indlib {

namespace {

constexpr double kDateTolerance = 1E-7;

// One input of a matching, with its current row and its current date as the walk compares it.
struct Lane
{
    const double* dates = nullptr;
    const float* values = nullptr;
    float* dest = nullptr;
    std::ptrdiff_t rows = 0;  // rows readable in step (values and dates)
    std::ptrdiff_t pos = 0;   // current source row
    double cur = kMissingDouble;  // date of the current row (whole day when asked)
    bool excluded = false;
    bool fill = false;
    bool active = false;
    bool delivered = false;   // has moved past at least one row
    bool exhausted = false;   // a fill input asked to move past its last row
};

struct Layout
{
    double* axis = nullptr;
    std::vector<Lane> lanes;
    std::ptrdiff_t capacity = 0;  // rows every written column can take
};

template <bool WholeDays>
double laneDate(const Lane& l)
{
    const double d = l.dates[l.pos];
    return WholeDays ? std::trunc(d) : d;
}

// Reads the registration; false when the slots do not describe `a` inputs.
bool readLayout(Layout& l, std::int32_t a, const std::int32_t* excluded, const std::int32_t* fill)
{
    if (a < 1 || 3 * static_cast<std::int64_t>(a) >= kSlotCount) return false;
    const DoubleColumn axis = operandDates(0);
    if (axis.empty()) return false;
    l.axis = axis.first;
    l.capacity = axis.n;
    l.lanes.resize(static_cast<std::size_t>(a));
    for (std::int32_t i = 0; i < a; ++i) {
        Lane& in = l.lanes[static_cast<std::size_t>(i)];
        const FloatColumn values = operand(i + 1);
        const FloatColumn dest = operand(a + i + 1);
        const DoubleColumn dates = operandDates(2 * a + i + 1);
        in.excluded = excluded != nullptr && excluded[i] != 0;
        in.fill = fill != nullptr && fill[i] != 0;
        if (dest.empty()) return false;
        in.dest = dest.first;
        l.capacity = std::min(l.capacity, dest.n);
        in.rows = (values.empty() || dates.empty()) ? 0 : std::min(values.n, dates.n);
        in.values = values.first;
        in.dates = dates.first;
        in.active = !in.excluded && in.rows > 0;
    }
    return true;
}

bool sameDate(double a, double b) { return std::fabs(a - b) <= kDateTolerance; }

// One input of the union walk, with what the walk needs of it in reach.
struct UnionLane
{
    const double* dates = nullptr;
    const float* values = nullptr;
    float* dest = nullptr;
    std::ptrdiff_t rows = 0;      // 0 for an input that takes no part
    std::ptrdiff_t pos = 0;
    double cur = kMissingDouble;  // date of the current row; the missing date past the last row
    // What a fill input writes on a date it has no row of: the missing value before it has
    // delivered a row, then its most recently passed row's value, and once a row stands, its
    // value in the last row that stands (the destination's previous row).
    float held = kMissing;
    float written = kMissing;     // value written in the current output row
    bool fill = false;
};

struct UnionLimits
{
    double beforeFirst;
    double afterLast;
    bool restrictToLast;
    double* axis;
    std::ptrdiff_t capacity;
};

// What a stretch of the union walk ended with.
enum class Round { Next, Done, Full };

// Rounds of the union walk, at most `rounds`: the row of the earliest current date, then every
// input on that date passes its row. Unchecked rounds need every input to have at least
// `rounds` rows after its current one, so that no row check is needed.
// Inputs without a fill input that stand on the same dates (days) row after row (the inputs of one
// instrument's bars and the nodes computed on them) for at least this many rows, each with a
// value in the first input, are written as one block per input: the same rows as the rounds
// write, one by one, would.
constexpr std::ptrdiff_t kMinBlock = 16;
constexpr int kMaxBlockLanes = 64;

// The length of the block at the inputs' current rows: at most `most` rows on which every input
// stands on the first input's date, which is written (within the limits) and on which the first
// input has a value.
template <bool WholeDays>
std::ptrdiff_t blockRows(const UnionLane* lanes, int count, std::ptrdiff_t most, const UnionLimits& lim)
{
    const auto date = [](double d) { return WholeDays ? std::trunc(d) : d; };
    const double* first = lanes[0].dates + lanes[0].pos;
    const float* values = lanes[0].values + lanes[0].pos;
    const double* others[kMaxBlockLanes];
    for (int i = 1; i < count; ++i) others[i] = lanes[i].dates + lanes[i].pos;
    std::ptrdiff_t n = 0;
    for (; n < most; ++n) {
        const double e = date(first[n]);
        if (!(e < kMissingDouble) || e < lim.beforeFirst || (lim.restrictToLast && e > lim.afterLast) ||
            !isPresent(values[n]))
            break;
        bool same = true;
        for (int i = 1; i < count; ++i) same &= date(others[i][n]) == e;
        if (!same)
            break;
    }
    return n;
}

template <bool WholeDays, bool Checked, int N>
Round unionRounds(UnionLane* lanes, int count, std::ptrdiff_t rounds, std::ptrdiff_t& row, const UnionLimits& lim)
{
    if constexpr (N > 0) count = N;
    bool blocks = !Checked && count <= kMaxBlockLanes;
    for (int i = 0; i < count && blocks; ++i) blocks = !lanes[i].fill;
    std::ptrdiff_t quiet = 0; // rounds before the next look for a block
    for (; rounds > 0; --rounds) {
        if (blocks && quiet > 0) {
            --quiet;
        } else if (blocks && rounds >= kMinBlock) {
            // Rows stay below the registered ones, so no round of the block fills the columns.
            const std::ptrdiff_t n = blockRows<WholeDays>(lanes, count, std::min(rounds, lim.capacity - 1 - row), lim);
            // A stretch too short for a block is not looked at again row by row.
            quiet = n < kMinBlock ? n : 0;
            if (n >= kMinBlock) {
                const double* dates = lanes[0].dates + lanes[0].pos;
                if constexpr (WholeDays)
                    std::transform(dates, dates + n, lim.axis + row, [](double d) { return std::trunc(d); });
                else
                    std::copy_n(dates, n, lim.axis + row);
                for (int i = 0; i < count; ++i) {
                    UnionLane& u = lanes[i];
                    std::copy_n(u.values + u.pos, n, u.dest + row);
                    u.written = u.values[u.pos + n - 1];
                    u.pos += n;
                    u.cur = WholeDays ? std::trunc(u.dates[u.pos]) : u.dates[u.pos];
                }
                row += n;
                rounds -= n - 1;
                continue;
            }
        }
        // Every input on one date (the common case of inputs of one instrument's bars): that
        // date is the earliest, and every input passes its row.
        if constexpr (!Checked) {
            const double e = lanes[0].cur;
            bool together = e < kMissingDouble && !(lim.restrictToLast && e > lim.afterLast);
            for (int i = 1; i < count; ++i) together &= lanes[i].cur == e;
            if (together) {
                const bool written = !(e < lim.beforeFirst);
                if (written) lim.axis[row] = e;
                bool stands = false;
                for (int i = 0; i < count; ++i) {
                    UnionLane& u = lanes[i];
                    const float v = u.values[u.pos];
                    stands |= isPresent(v);
                    if (u.fill && row == 0) u.held = v;
                    if (written) u.dest[row] = v;
                    u.written = v;
                    const double d = u.dates[++u.pos];
                    u.cur = WholeDays ? std::trunc(d) : d;
                }
                if (written && stands) {
                    for (int i = 0; i < count; ++i) lanes[i].held = lanes[i].fill ? lanes[i].written : lanes[i].held;
                    if (++row >= lim.capacity) return Round::Full;
                }
                continue;
            }
        }
        double e = kMissingDouble;
        for (int i = 0; i < count; ++i) e = lanes[i].cur < e ? lanes[i].cur : e;
        if (!(e < kMissingDouble)) return Round::Done;
        if (lim.restrictToLast && e > lim.afterLast) return Round::Done;
        const bool written = !(e < lim.beforeFirst);
        if (written) lim.axis[row] = e;
        bool stands = false;
        for (int i = 0; i < count; ++i) {
            UnionLane& u = lanes[i];
            float v = u.held;
            if (sameDate(u.cur, e)) {
                v = u.values[u.pos];
                stands |= isPresent(v);
                // Passing the current row.
                if (u.fill && row == 0) u.held = v;
                ++u.pos;
                const double d = (Checked && u.pos >= u.rows) ? kMissingDouble : u.dates[u.pos];
                u.cur = WholeDays ? std::trunc(d) : d;
            }
            if (written) u.dest[row] = v;
            u.written = v;
        }
        if (written && stands) {
            for (int i = 0; i < count; ++i) lanes[i].held = lanes[i].fill ? lanes[i].written : lanes[i].held;
            if (++row >= lim.capacity) return Round::Full;  // a column is full: the host grows it
        }
    }
    return Round::Next;
}

// The same rounds for two inputs, with their state held in registers and written back when
// the stretch ends. Without a fill input (Fill false) nothing is held: an input off the date
// writes the missing value.
template <bool WholeDays, bool Checked, bool Fill>
Round unionRoundsTwo(UnionLane* lanes, std::ptrdiff_t rounds, std::ptrdiff_t& rowOut, const UnionLimits& lim)
{
    UnionLane& a = lanes[0];
    UnionLane& b = lanes[1];
    const double* const da = a.dates;
    const double* const db = b.dates;
    const float* const va = a.values;
    const float* const vb = b.values;
    float* const oa = a.dest;
    float* const ob = b.dest;
    const std::ptrdiff_t ra = a.rows;
    const std::ptrdiff_t rb = b.rows;
    const bool fa = Fill && a.fill;
    const bool fb = Fill && b.fill;
    double* const axis = lim.axis;
    const std::ptrdiff_t capacity = lim.capacity;
    const double beforeFirst = lim.beforeFirst;
    const double afterLast = lim.afterLast;
    const bool restrictToLast = lim.restrictToLast;
    std::ptrdiff_t pa = a.pos;
    std::ptrdiff_t pb = b.pos;
    double ca = a.cur;
    double cb = b.cur;
    float ha = a.held;
    float hb = b.held;
    float wa = a.written;
    float wb = b.written;
    std::ptrdiff_t row = rowOut;
    const auto date = [](double d) { return WholeDays ? std::trunc(d) : d; };
    Round result = Round::Next;
    for (; rounds > 0; --rounds) {
        if constexpr (!Checked) {
            const double e = ca;
            if (e < kMissingDouble && !(restrictToLast && e > afterLast) && cb == e) {
                const bool written = !(e < beforeFirst);
                if (written) axis[row] = e;
                const float xa = va[pa];
                const float xb = vb[pb];
                const bool stands = isPresent(xa) || isPresent(xb);
                if constexpr (Fill) {
                    if (fa && row == 0) ha = xa;
                    if (fb && row == 0) hb = xb;
                }
                if (written) {
                    oa[row] = xa;
                    ob[row] = xb;
                }
                wa = xa;
                wb = xb;
                ca = date(da[++pa]);
                cb = date(db[++pb]);
                if (written && stands) {
                    if constexpr (Fill) {
                        ha = fa ? wa : ha;
                        hb = fb ? wb : hb;
                    }
                    if (++row >= capacity) {
                        result = Round::Full;
                        break;
                    }
                }
                continue;
            }
        }
        double e = kMissingDouble;
        e = ca < e ? ca : e;
        e = cb < e ? cb : e;
        if (!(e < kMissingDouble) || (restrictToLast && e > afterLast)) {
            result = Round::Done;
            break;
        }
        const bool written = !(e < beforeFirst);
        if (written) axis[row] = e;
        bool stands = false;
        float xa = ha;
        if (sameDate(ca, e)) {
            xa = va[pa];
            stands |= isPresent(xa);
            if (Fill && fa && row == 0) ha = xa;
            ++pa;
            ca = date((Checked && pa >= ra) ? kMissingDouble : da[pa]);
        }
        if (written) oa[row] = xa;
        wa = xa;
        float xb = hb;
        if (sameDate(cb, e)) {
            xb = vb[pb];
            stands |= isPresent(xb);
            if (Fill && fb && row == 0) hb = xb;
            ++pb;
            cb = date((Checked && pb >= rb) ? kMissingDouble : db[pb]);
        }
        if (written) ob[row] = xb;
        wb = xb;
        if (written && stands) {
            if constexpr (Fill) {
                ha = fa ? wa : ha;
                hb = fb ? wb : hb;
            }
            if (++row >= capacity) {
                result = Round::Full;  // a column is full: the host grows it
                break;
            }
        }
    }
    a.pos = pa;
    b.pos = pb;
    a.cur = ca;
    b.cur = cb;
    a.held = ha;
    b.held = hb;
    a.written = wa;
    b.written = wb;
    rowOut = row;
    return result;
}

// Union walk over N inputs (N = 0: all of the layout's). The inputs are copied into a local
// array, so that the compiler keeps their state in registers while it writes the output rows;
// while every input has rows to spare, the rounds run in stretches without row checks.
template <bool WholeDays, int N>
std::int32_t unionWalk(const Layout& lay, double firstDate, double lastDate, bool restrictToLast)
{
    constexpr int kMax = N > 0 ? N : 1;
    std::array<UnionLane, kMax> fixed;
    std::vector<UnionLane> dynamic(N > 0 ? 0 : lay.lanes.size());
    UnionLane* lanes = N > 0 ? fixed.data() : dynamic.data();
    const int count = N > 0 ? N : static_cast<int>(lay.lanes.size());
    bool allTakePart = true;
    bool anyFill = false;
    for (int i = 0; i < count; ++i) {
        const Lane& in = lay.lanes[static_cast<std::size_t>(i)];
        UnionLane& u = lanes[i];
        u.dest = in.dest;
        u.fill = in.fill && !in.excluded;
        u.dates = in.dates;
        u.values = in.values;
        u.rows = in.active ? in.rows : 0;
        // An input that takes no part stands on the missing date, which never is the earliest.
        u.cur = in.active ? (WholeDays ? std::trunc(in.dates[0]) : in.dates[0]) : kMissingDouble;
        allTakePart &= in.active;
        anyFill |= u.fill;
    }
    const UnionLimits lim{firstDate - kDateTolerance, lastDate + kDateTolerance, restrictToLast, lay.axis,
                          lay.capacity};
    std::ptrdiff_t row = 0;
    Round r = Round::Next;
    while (allTakePart && r == Round::Next) {
        // Each round moves an input by one row at most.
        std::ptrdiff_t spare = lim.capacity;
        for (int i = 0; i < count; ++i) spare = std::min(spare, lanes[i].rows - 1 - lanes[i].pos);
        if (spare < 64) break;
        if constexpr (N == 2)
            r = anyFill ? unionRoundsTwo<WholeDays, false, true>(lanes, spare, row, lim)
                        : unionRoundsTwo<WholeDays, false, false>(lanes, spare, row, lim);
        else
            r = unionRounds<WholeDays, false, N>(lanes, count, spare, row, lim);
    }
    constexpr std::ptrdiff_t kAll = std::numeric_limits<std::ptrdiff_t>::max();
    while (r == Round::Next) {
        if constexpr (N == 2)
            r = anyFill ? unionRoundsTwo<WholeDays, true, true>(lanes, kAll, row, lim)
                        : unionRoundsTwo<WholeDays, true, false>(lanes, kAll, row, lim);
        else
            r = unionRounds<WholeDays, true, N>(lanes, count, kAll, row, lim);
    }
    return r == Round::Full ? -1 : static_cast<std::int32_t>(row);
}

std::int32_t unionAlign(std::int32_t a, double firstDate, double lastDate, std::int32_t restrictToLast,
                        const std::int32_t* excluded, const std::int32_t* fill, std::int32_t wholeDays)
{
    Layout l;
    if (!readLayout(l, a, excluded, fill)) return 0;
    const bool restrict = restrictToLast != 0;
    if (wholeDays != 0) {
        switch (a) {
        case 1: return unionWalk<true, 1>(l, firstDate, lastDate, restrict);
        case 2: return unionWalk<true, 2>(l, firstDate, lastDate, restrict);
        case 3: return unionWalk<true, 3>(l, firstDate, lastDate, restrict);
        default: return unionWalk<true, 0>(l, firstDate, lastDate, restrict);
        }
    }
    switch (a) {
    case 1: return unionWalk<false, 1>(l, firstDate, lastDate, restrict);
    case 2: return unionWalk<false, 2>(l, firstDate, lastDate, restrict);
    case 3: return unionWalk<false, 3>(l, firstDate, lastDate, restrict);
    default: return unionWalk<false, 0>(l, firstDate, lastDate, restrict);
    }
}

// A lane moves on one row; a fill input that runs out keeps standing on its last row (false).
template <bool WholeDays>
bool advance(Lane& in)
{
    if (in.pos + 1 < in.rows) {
        ++in.pos;
        in.delivered = true;
        in.cur = laneDate<WholeDays>(in);
        return true;
    }
    if (in.fill) {
        in.exhausted = true;
        return false;
    }
    in.active = false;
    return true;
}

// One input of the common-date walk when every input that takes part decides dates.
struct MergeLane
{
    const double* dates = nullptr;
    const float* values = nullptr;
    float* dest = nullptr;
    std::ptrdiff_t last = 0;  // last readable row
    std::ptrdiff_t pos = 0;
    double cur = 0;           // date of the current row (whole day when asked)
};

// Moves a lane on one row; false when it stood on its last row (it then stops taking part).
template <bool WholeDays>
inline bool stepOn(MergeLane& m)
{
    if (m.pos >= m.last) return false;
    ++m.pos;
    const double d = m.dates[m.pos];
    m.cur = WholeDays ? std::trunc(d) : d;
    return true;
}

// Where the rounds of a common-date walk whose inputs all decide dates may write: the date
// limits and the registered rows.
struct MergeLimits
{
    double beforeFirst;
    double afterLast;
    bool restrictToLast;
    double* axis;
    std::ptrdiff_t capacity;
};

// Rounds of the common-date walk when every input that takes part decides dates (no fill
// input). Each round is the general walk's round: missing values are passed, the candidate is
// the latest current date, every input catches up with it, and the row is written when every
// input stands on it (within the tolerance); then the inputs on the candidate move on. Without
// fill inputs a round always moves some input on and no input waits on its last row, so the
// walk ends exactly when an input has to move past its last row, and needs none of the
// general walk's bookkeeping. Returns the number of rows written.
template <bool WholeDays>
std::ptrdiff_t mergeRounds(MergeLane* lanes, int count, const MergeLimits& lim)
{
    std::ptrdiff_t written = 0;
    for (;;) {
        for (int i = 0; i < count; ++i) {
            MergeLane& m = lanes[i];
            while (isMissing(m.values[m.pos]))
                if (!stepOn<WholeDays>(m)) return written;
        }
        double c = -kMissingDouble;
        for (int i = 0; i < count; ++i) c = c < lanes[i].cur ? lanes[i].cur : c;
        if (lim.restrictToLast && c > lim.afterLast) return written;
        const double low = c - kDateTolerance;
        const double high = c + kDateTolerance;
        bool after = false;
        for (int i = 0; i < count; ++i) {
            MergeLane& m = lanes[i];
            while (m.cur < low)
                if (!stepOn<WholeDays>(m)) return written;
            after |= m.cur > high;
        }
        if (!after && !(c < lim.beforeFirst)) {
            if (written >= lim.capacity) return written;
            lim.axis[written] = c;
            for (int i = 0; i < count; ++i) lanes[i].dest[written] = lanes[i].values[lanes[i].pos];
            ++written;
            bool out = false;
            for (int i = 0; i < count; ++i) out |= !stepOn<WholeDays>(lanes[i]);
            if (out) return written;
        } else {
            bool out = false;
            for (int i = 0; i < count; ++i)
                if (!(lanes[i].cur > high)) out |= !stepOn<WholeDays>(lanes[i]);
            if (out) return written;
        }
    }
}

// The same rounds for two inputs, with their rows and dates held in registers.
template <bool WholeDays>
std::ptrdiff_t mergeRoundsTwo(const MergeLane& a, const MergeLane& b, const MergeLimits& lim)
{
    const double* const da = a.dates;
    const double* const db = b.dates;
    const float* const va = a.values;
    const float* const vb = b.values;
    float* const oa = a.dest;
    float* const ob = b.dest;
    const std::ptrdiff_t la = a.last;
    const std::ptrdiff_t lb = b.last;
    double* const axis = lim.axis;
    const std::ptrdiff_t capacity = lim.capacity;
    const double beforeFirst = lim.beforeFirst;
    const double afterLast = lim.afterLast;
    const bool restrictToLast = lim.restrictToLast;
    const auto date = [](const double* d, std::ptrdiff_t p) { return WholeDays ? std::trunc(d[p]) : d[p]; };
    std::ptrdiff_t pa = a.pos;
    std::ptrdiff_t pb = b.pos;
    double ca = a.cur;
    double cb = b.cur;
    // Rounds in which both inputs stand on one date c with values and rows after them, c not
    // before the first date (nor below the least candidate) nor after the stop: such a round
    // writes c and moves both on, with nothing to catch up.
    const double floorDate = beforeFirst > -kMissingDouble ? beforeFirst : -kMissingDouble;
    const double stopAfter = lim.restrictToLast ? lim.afterLast : std::numeric_limits<double>::infinity();
    std::ptrdiff_t written = 0;
    for (;;) {
        // Rows every lane and the output can take in such rounds.
        std::ptrdiff_t plain = std::min({capacity - written, la - pa, lb - pb});
        while (plain > 0 && ca == cb && !(ca < floorDate) && !(ca > stopAfter)) {
            const float xa = va[pa];
            const float xb = vb[pb];
            if (isMissing(xa) || isMissing(xb)) break;
            axis[written] = ca;
            oa[written] = xa;
            ob[written] = xb;
            ++written;
            --plain;
            ca = date(da, ++pa);
            cb = date(db, ++pb);
        }
        while (isMissing(va[pa])) {
            if (pa >= la) return written;
            ca = date(da, ++pa);
        }
        while (isMissing(vb[pb])) {
            if (pb >= lb) return written;
            cb = date(db, ++pb);
        }
        double c = -kMissingDouble;
        c = c < ca ? ca : c;
        c = c < cb ? cb : c;
        if (restrictToLast && c > afterLast) return written;
        const double low = c - kDateTolerance;
        const double high = c + kDateTolerance;
        while (ca < low) {
            if (pa >= la) return written;
            ca = date(da, ++pa);
        }
        while (cb < low) {
            if (pb >= lb) return written;
            cb = date(db, ++pb);
        }
        const bool onA = !(ca > high);
        const bool onB = !(cb > high);
        if (onA && onB && !(c < beforeFirst)) {
            if (written >= capacity) return written;
            axis[written] = c;
            oa[written] = va[pa];
            ob[written] = vb[pb];
            ++written;
            if (pa >= la || pb >= lb) return written;
            ca = date(da, ++pa);
            cb = date(db, ++pb);
        } else {
            if ((onA && pa >= la) || (onB && pb >= lb)) return written;
            if (onA) ca = date(da, ++pa);
            if (onB) cb = date(db, ++pb);
        }
    }
}

// Common-date walk when no input that takes part is a fill input. Excluded inputs take no
// part: their columns get the missing value in every written row.
template <bool WholeDays>
std::int32_t commonMerge(const Layout& lay, double firstDate, double lastDate, bool restrictToLast)
{
    std::vector<MergeLane> lanes;
    lanes.reserve(lay.lanes.size());
    for (const Lane& in : lay.lanes) {
        if (in.excluded) continue;
        MergeLane m;
        m.dates = in.dates;
        m.values = in.values;
        m.dest = in.dest;
        m.last = in.rows - 1;
        m.cur = WholeDays ? std::trunc(in.dates[0]) : in.dates[0];
        lanes.push_back(m);
    }
    const MergeLimits lim{firstDate - kDateTolerance, lastDate + kDateTolerance, restrictToLast, lay.axis,
                          lay.capacity};
    const std::ptrdiff_t written = lanes.size() == 2
                                       ? mergeRoundsTwo<WholeDays>(lanes[0], lanes[1], lim)
                                       : mergeRounds<WholeDays>(lanes.data(), static_cast<int>(lanes.size()), lim);
    for (const Lane& in : lay.lanes)
        if (in.excluded) std::fill(in.dest, in.dest + written, kMissing);
    return static_cast<std::int32_t>(written);
}

// Common-date walk over N inputs (N = 0: all of the layout's), as the union walk.
template <bool WholeDays, int N>
std::int32_t commonWalk(Layout& lay, double firstDate, double lastDate, bool restrictToLast, bool candidate,
                        std::size_t k)
{
    constexpr int kMax = N > 0 ? N : 1;
    std::array<Lane, kMax> fixed;
    Lane* lanes = lay.lanes.data();
    const int count = N > 0 ? N : static_cast<int>(lay.lanes.size());
    if constexpr (N > 0) {
        std::copy_n(lay.lanes.begin(), N, fixed.begin());
        lanes = fixed.data();
    }
    for (int i = 0; i < count; ++i)
        if (lanes[i].active) lanes[i].cur = laneDate<WholeDays>(lanes[i]);
    const double beforeFirst = firstDate - kDateTolerance;
    const double afterLast = lastDate + kDateTolerance;
    double* const axis = lay.axis;
    const std::ptrdiff_t capacity = lay.capacity;

    // Whether some input decides dates (else the first round ends the alignment).
    bool deciding = false;
    for (int i = 0; i < count; ++i) deciding |= lanes[i].active && !(candidate && lanes[i].fill);

    std::ptrdiff_t written = 0;
    for (;;) {
        // Rounds in which every input stands on one date with a value and has rows after it:
        // that date is the candidate, nothing catches up or steps back, and every input moves
        // on by one row, after the date's row is written.
        while (deciding) {
            double c = -kMissingDouble;
            for (int i = 0; i < count; ++i)
                if (!lanes[i].excluded && !(candidate && lanes[i].fill)) c = c < lanes[i].cur ? lanes[i].cur : c;
            bool plain = true;
            for (int i = 0; i < count; ++i) {
                const Lane& in = lanes[i];
                if (in.excluded) continue;
                plain &= in.cur == c && isPresent(in.values[in.pos]) && in.pos + 1 < in.rows && !in.exhausted;
            }
            if (!plain || (restrictToLast && c > afterLast)) break;
            if (!(c < beforeFirst)) {
                if (written >= capacity) return static_cast<std::int32_t>(written);
                axis[written] = c;
                for (int i = 0; i < count; ++i) {
                    Lane& in = lanes[i];
                    in.dest[written] = in.excluded ? kMissing : in.values[in.pos];
                }
                ++written;
            }
            for (int i = 0; i < count; ++i) {
                Lane& in = lanes[i];
                if (in.excluded) continue;
                ++in.pos;
                in.delivered = true;
                in.cur = laneDate<WholeDays>(in);
            }
        }
        bool progressed = false;
        // a. Step over missing values; a non-fill input that runs out ends the alignment.
        for (int i = 0; i < count; ++i) {
            Lane& in = lanes[i];
            if (!in.active) continue;
            while (in.active && isMissing(in.values[in.pos])) {
                const std::ptrdiff_t before = in.pos;
                if (!advance<WholeDays>(in)) break;
                progressed |= in.pos != before;
            }
            if (!in.active) return static_cast<std::int32_t>(written);
        }
        double c = -kMissingDouble;
        bool haveCandidate = false;
        for (int i = 0; i < count; ++i) {
            const Lane& in = lanes[i];
            if (!in.active || (candidate && in.fill)) continue;
            c = c < in.cur ? in.cur : c;
            haveCandidate = true;
        }
        if (!haveCandidate) break;
        // b.
        if (restrictToLast && c > afterLast) break;
        // c. Catch up with the candidate; fill inputs stand on their last row at or before it.
        const double low = c - kDateTolerance;
        const double high = c + kDateTolerance;
        bool lost = false;
        bool after = false;
        for (int i = 0; i < count; ++i) {
            Lane& in = lanes[i];
            if (!in.active) continue;
            while (in.cur < low) {
                const std::ptrdiff_t before = in.pos;
                if (!advance<WholeDays>(in) || !in.active) break;
                progressed |= in.pos != before;
            }
            if (!in.active) {
                lost = true;
                continue;
            }
            if (in.fill && in.delivered && in.pos > 0 && in.cur > high) {
                --in.pos;
                in.cur = laneDate<WholeDays>(in);
            }
            after |= in.cur > high;
        }
        // d.
        if (!lost && !after && !(c < beforeFirst)) {
            if (written >= capacity) break;  // never write past the registered rows
            axis[written] = c;
            for (int i = 0; i < count; ++i) {
                Lane& in = lanes[i];
                in.dest[written] = in.excluded ? kMissing : in.values[in.pos];
            }
            ++written;
            progressed = true;
            for (int i = 0; i < count; ++i)
                if (lanes[i].active) advance<WholeDays>(lanes[i]);
        } else {
            for (int i = 0; i < count; ++i) {
                Lane& in = lanes[i];
                if (!in.active || in.cur > high) continue;
                const std::ptrdiff_t before = in.pos;
                advance<WholeDays>(in);
                progressed |= in.pos != before || !in.active;
            }
        }
        // e.
        std::size_t active = 0;
        // Only fill inputs standing on their last rows remain: nothing can change any more.
        bool open = false;
        for (int i = 0; i < count; ++i) {
            active += lanes[i].active ? 1 : 0;
            open |= lanes[i].active && !lanes[i].exhausted;
        }
        if (active != k) break;
        if (!progressed || !open) break;
    }
    return static_cast<std::int32_t>(written);
}

std::int32_t commonAlign(std::int32_t a, double firstDate, double lastDate, std::int32_t restrictToLast,
                         std::int32_t candidate, const std::int32_t* excluded, const std::int32_t* fill,
                         std::int32_t wholeDays)
{
    Layout l;
    if (!readLayout(l, a, excluded, fill)) return 0;
    std::size_t k = 0;
    for (const Lane& in : l.lanes)
        if (!in.excluded) ++k;
    // An input that is not excluded but has no rows ends the alignment before it starts.
    for (const Lane& in : l.lanes)
        if (!in.excluded && !in.active) return 0;
    if (k == 0) return 0;
    const bool restrict = restrictToLast != 0;
    const bool byDecidingInputs = candidate != 0;
    // Without fill inputs every input that takes part decides dates: the plain walk.
    bool anyFill = false;
    for (const Lane& in : l.lanes) anyFill |= in.fill && !in.excluded;
    if (!anyFill) return wholeDays != 0 ? commonMerge<true>(l, firstDate, lastDate, restrict)
                                        : commonMerge<false>(l, firstDate, lastDate, restrict);
    if (wholeDays != 0) {
        switch (a) {
        case 1: return commonWalk<true, 1>(l, firstDate, lastDate, restrict, byDecidingInputs, k);
        case 2: return commonWalk<true, 2>(l, firstDate, lastDate, restrict, byDecidingInputs, k);
        case 3: return commonWalk<true, 3>(l, firstDate, lastDate, restrict, byDecidingInputs, k);
        default: return commonWalk<true, 0>(l, firstDate, lastDate, restrict, byDecidingInputs, k);
        }
    }
    switch (a) {
    case 1: return commonWalk<false, 1>(l, firstDate, lastDate, restrict, byDecidingInputs, k);
    case 2: return commonWalk<false, 2>(l, firstDate, lastDate, restrict, byDecidingInputs, k);
    case 3: return commonWalk<false, 3>(l, firstDate, lastDate, restrict, byDecidingInputs, k);
    default: return commonWalk<false, 0>(l, firstDate, lastDate, restrict, byDecidingInputs, k);
    }
}
template <class F>
std::int32_t guarded(F f)
{
    try {
        return f();
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

} // namespace

} // namespace corv::indlib

using namespace corv::indlib;

extern "C" {

TQRIND32_API std::int32_t or_match_columns2(std::int32_t inputs, double firstDate, double lastDate,
                                            std::int32_t restrictToLast, const std::int32_t* excluded,
                                            const std::int32_t* fill, std::int32_t wholeDays)
{
    return guarded([&] { return unionAlign(inputs, firstDate, lastDate, restrictToLast, excluded, fill, wholeDays); });
}

TQRIND32_API std::int32_t and_match_columns2(std::int32_t inputs, double firstDate, double lastDate,
                                             std::int32_t restrictToLast, std::int32_t candidate,
                                             const std::int32_t* excluded, const std::int32_t* fill,
                                             std::int32_t wholeDays)
{
    return guarded([&] {
        return commonAlign(inputs, firstDate, lastDate, restrictToLast, candidate, excluded, fill, wholeDays);
    });
}

TQRIND32_API std::int32_t or_match_columns(std::int32_t inputs, double firstDate, double lastDate,
                                           std::int32_t restrictToLast, const std::int32_t* excluded,
                                           const std::int32_t* fill)
{
    return or_match_columns2(inputs, firstDate, lastDate, restrictToLast, excluded, fill, 0);
}

TQRIND32_API std::int32_t and_match_columns(std::int32_t inputs, double firstDate, double lastDate,
                                            std::int32_t restrictToLast, std::int32_t candidate,
                                            const std::int32_t* excluded, const std::int32_t* fill)
{
    return and_match_columns2(inputs, firstDate, lastDate, restrictToLast, candidate, excluded, fill, 0);
}

TQRIND32_API void refresh_circular_loop(std::int32_t sourceStart, std::int32_t targetStart,
                                        const double* sourceDates, const double* targetDates,
                                        float* targetValues, const float* sourceValues,
                                        std::int32_t sourceLast, std::int32_t targetLast, double beginDate,
                                        double endDate, std::int32_t* sourceRowAtBegin,
                                        std::int32_t* targetRowAtBegin)
{
    if (sourceLast < 1 || sourceDates == nullptr || targetDates == nullptr || targetValues == nullptr ||
        sourceValues == nullptr)
        return;
    std::int32_t t = targetStart < 1 ? 1 : targetStart;
    double lastSeen = beginDate;
    for (std::int32_t r = sourceStart < 1 ? 1 : sourceStart; r <= sourceLast; ++r) {
        const double f = sourceDates[r - 1];
        lastSeen = f;
        if (f < beginDate) continue;
        if (f == beginDate && sourceRowAtBegin != nullptr) *sourceRowAtBegin = r;
        while (t <= targetLast) {
            const double g = targetDates[t - 1];
            if (g == f) {
                if (g == beginDate && targetRowAtBegin != nullptr) *targetRowAtBegin = t;
                targetValues[t - 1] = sourceValues[r - 1];
                ++t;
                break;
            }
            if (g > f) break;  // the source value has no place on the target axis
            if (!(g < beginDate)) targetValues[t - 1] = kMissing;
            ++t;
        }
        if (!(f < endDate)) return;
    }
    if (lastSeen < endDate)
        for (; t <= targetLast; ++t) targetValues[t - 1] = kMissing;
}

} // extern "C"
