// Column matching for the host's data clusters: input columns with dates of their own are laid
// out on one date axis, either the union of their dates or the dates they share, and the newest
// rows of an input are copied onto an aligned axis during real-time refreshes.
//
// Slots for the matching exports (through the slot map), with a inputs:
//   0        the aligned date axis being built (Doubles)
//   i        input i's values (Singles)            a + i   input i's aligned column
//   2a + i   input i's dates (Doubles)

#include "indlib/frame/Frame.h"

#include <cmath>
#include <new>
#include <vector>

namespace corv::indlib {

namespace {

constexpr double kDateTolerance = 1E-7;

struct Input
{
    FloatColumn values;
    DoubleColumn dates;
    FloatColumn dest;
    std::ptrdiff_t rows = 0;  // rows readable in step (values and dates)
    std::ptrdiff_t pos = 0;   // current source row
    bool excluded = false;
    bool fill = false;
    bool active = false;
    bool delivered = false;   // has moved past at least one row
    bool exhausted = false;   // a fill input asked to move past its last row
};

struct Layout
{
    DoubleColumn axis;
    std::vector<Input> inputs;
    std::ptrdiff_t capacity = 0;  // rows every written column can take
    bool wholeDays = false;

    double date(const Input& in) const
    {
        const double d = in.dates[in.pos];
        return wholeDays ? std::trunc(d) : d;
    }
    float value(const Input& in) const { return in.values[in.pos]; }
};

// Reads the registration; false when the slots do not describe `a` inputs.
bool readLayout(Layout& l, std::int32_t a, const std::int32_t* excluded, const std::int32_t* fill,
                bool wholeDays)
{
    if (a < 1 || 3 * static_cast<std::int64_t>(a) >= kSlotCount) return false;
    l.axis = operandDates(0);
    if (l.axis.empty()) return false;
    l.capacity = l.axis.n;
    l.wholeDays = wholeDays;
    l.inputs.resize(static_cast<std::size_t>(a));
    for (std::int32_t i = 0; i < a; ++i) {
        Input& in = l.inputs[static_cast<std::size_t>(i)];
        in.values = operand(i + 1);
        in.dest = operand(a + i + 1);
        in.dates = operandDates(2 * a + i + 1);
        in.excluded = excluded != nullptr && excluded[i] != 0;
        in.fill = fill != nullptr && fill[i] != 0;
        if (in.dest.empty()) return false;
        l.capacity = std::min(l.capacity, in.dest.n);
        in.rows = (in.values.empty() || in.dates.empty()) ? 0 : std::min(in.values.n, in.dates.n);
        in.active = !in.excluded && in.rows > 0;
    }
    return true;
}

bool sameDate(double a, double b) { return std::fabs(a - b) <= kDateTolerance; }

std::int32_t unionAlign(std::int32_t a, double firstDate, double lastDate, std::int32_t restrictToLast,
                        const std::int32_t* excluded, const std::int32_t* fill, std::int32_t wholeDays)
{
    Layout l;
    if (!readLayout(l, a, excluded, fill, wholeDays != 0)) return 0;
    std::ptrdiff_t row = 0;
    for (;;) {
        double e = kMissingDouble;
        bool any = false;
        for (const Input& in : l.inputs)
            if (in.active) {
                any = true;
                e = std::min(e, l.date(in));
            }
        if (!any || !(e < kMissingDouble)) break;
        if (restrictToLast != 0 && e > lastDate + kDateTolerance) break;
        if (!(e < firstDate - kDateTolerance)) {
            l.axis[row] = e;
            bool stands = false;
            for (Input& in : l.inputs) {
                float v = kMissing;
                if (in.excluded) {
                    v = kMissing;
                } else if (in.active && sameDate(l.date(in), e)) {
                    v = l.value(in);
                    stands |= isPresent(v);
                } else if (in.fill && in.delivered && row > 0) {
                    v = in.dest[row - 1];
                }
                in.dest[row] = v;
            }
            if (stands && ++row >= l.capacity) return -1;  // a column is full: the host grows it
        }
        for (Input& in : l.inputs) {
            if (!in.active || !sameDate(l.date(in), e)) continue;
            ++in.pos;
            in.delivered = true;
            if (in.pos >= in.rows) in.active = false;
        }
    }
    return static_cast<std::int32_t>(row);
}

std::int32_t commonAlign(std::int32_t a, double firstDate, double lastDate, std::int32_t restrictToLast,
                         std::int32_t candidate, const std::int32_t* excluded, const std::int32_t* fill,
                         std::int32_t wholeDays)
{
    Layout l;
    if (!readLayout(l, a, excluded, fill, wholeDays != 0)) return 0;
    std::size_t k = 0;
    for (const Input& in : l.inputs)
        if (!in.excluded) ++k;
    // An input that is not excluded but has no rows ends the alignment before it starts.
    for (const Input& in : l.inputs)
        if (!in.excluded && !in.active) return 0;
    if (k == 0) return 0;

    // A fill input that runs out keeps standing on its last row.
    auto advance = [](Input& in) {
        if (in.pos + 1 < in.rows) {
            ++in.pos;
            in.delivered = true;
            return true;
        }
        if (in.fill) {
            in.exhausted = true;
            return false;
        }
        in.active = false;
        return true;
    };

    std::ptrdiff_t written = 0;
    for (;;) {
        bool progressed = false;
        // a. Step over missing values; a non-fill input that runs out ends the alignment.
        for (Input& in : l.inputs) {
            if (!in.active) continue;
            while (in.active && isMissing(l.value(in))) {
                const std::ptrdiff_t before = in.pos;
                if (!advance(in)) break;
                progressed |= in.pos != before;
            }
            if (!in.active) return static_cast<std::int32_t>(written);
        }
        double c = -kMissingDouble;
        bool haveCandidate = false;
        for (const Input& in : l.inputs) {
            if (!in.active || (candidate != 0 && in.fill)) continue;
            c = std::max(c, l.date(in));
            haveCandidate = true;
        }
        if (!haveCandidate) break;
        // b.
        if (restrictToLast != 0 && c > lastDate + kDateTolerance) break;
        // c. Catch up with the candidate; fill inputs stand on their last row at or before it.
        bool lost = false;
        for (Input& in : l.inputs) {
            if (!in.active) continue;
            while (l.date(in) < c - kDateTolerance) {
                const std::ptrdiff_t before = in.pos;
                if (!advance(in) || !in.active) break;
                progressed |= in.pos != before;
            }
            if (!in.active) {
                lost = true;
                continue;
            }
            if (in.fill && in.delivered && in.pos > 0 && l.date(in) > c + kDateTolerance) --in.pos;
        }
        bool after = false;
        for (const Input& in : l.inputs)
            if (in.active && l.date(in) > c + kDateTolerance) after = true;
        // d.
        if (!lost && !after && !(c < firstDate - kDateTolerance)) {
            if (written >= l.capacity) break;  // never write past the registered rows
            l.axis[written] = c;
            for (Input& in : l.inputs) in.dest[written] = in.excluded ? kMissing : l.value(in);
            ++written;
            progressed = true;
            for (Input& in : l.inputs)
                if (in.active) advance(in);
        } else {
            for (Input& in : l.inputs) {
                if (!in.active || l.date(in) > c + kDateTolerance) continue;
                const std::ptrdiff_t before = in.pos;
                advance(in);
                progressed |= in.pos != before || !in.active;
            }
        }
        // e.
        std::size_t active = 0;
        for (const Input& in : l.inputs)
            if (in.active) ++active;
        if (active != k) break;
        // Only fill inputs standing on their last rows remain: nothing can change any more.
        bool open = false;
        for (const Input& in : l.inputs)
            if (in.active && !in.exhausted) open = true;
        if (!progressed || !open) break;
    }
    return static_cast<std::int32_t>(written);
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
