// Column matching (union and common dates) and the circular refresh.

#include "IndlibTestSupport.h"

#include <gtest/gtest.h>

using namespace corv::indlib::test;

namespace {

struct Series
{
    std::vector<double> dates;
    std::vector<float> values;
};

// Registers inputs as the host does and runs the alignment; returns the row count and fills the
// axis and the aligned columns (cut to the row count).
struct Aligned
{
    std::int32_t rows = 0;
    std::vector<double> axis;
    std::vector<std::vector<float>> cols;
};

Aligned align(std::vector<Series> in, bool unionMode, std::vector<std::int32_t> excluded, std::vector<std::int32_t> fill,
              std::size_t capacity = 20, double first = 0, double last = 1e6, bool restrict = false,
              bool wholeDays = false, std::int32_t candidate = 0)
{
    const std::int32_t a = std::int32_t(in.size());
    Aligned r;
    r.axis.assign(capacity, -1);
    r.cols.assign(in.size(), std::vector<float>(capacity, -1.0f));
    for (std::int32_t i = 0; i < a; ++i) {
        registerColumn(i + 1, in[i].values);
        registerColumn(a + i + 1, r.cols[i]);
        registerDates(2 * a + i + 1, in[i].dates);
    }
    registerDates(0, r.axis);
    r.rows = unionMode ? or_match_columns2(a, first, last, restrict, excluded.data(), fill.data(), wholeDays)
                       : and_match_columns2(a, first, last, restrict, candidate, excluded.data(), fill.data(), wholeDays);
    if (r.rows >= 0) {
        r.axis.resize(r.rows);
        for (auto& c : r.cols) c.resize(r.rows);
    }
    return r;
}

const Series kA{{1, 2, 4}, {10, 20, 40}};
const Series kB{{2, 3}, {200, 300}};

} // namespace

TEST(IndlibColumnMatch, UnionOfDates)
{
    auto r = align({kA, kB}, true, {0, 0}, {0, 0});
    ASSERT_EQ(r.rows, 4);
    EXPECT_EQ(r.axis, (std::vector<double>{1, 2, 3, 4}));
    EXPECT_TRUE(sameColumn(r.cols[0], {10, 20, M, 40}));
    EXPECT_TRUE(sameColumn(r.cols[1], {M, 200, 300, M}));

    r = align({kA, kB}, true, {0, 0}, {1, 1});
    EXPECT_TRUE(sameColumn(r.cols[0], {10, 20, 20, 40}));
    EXPECT_TRUE(sameColumn(r.cols[1], {M, 200, 300, 300}));
}

TEST(IndlibColumnMatch, UnionFillBeforeAnyRowStands)
{
    // The fill input passes its first row before the first date: the first aligned row repeats
    // that row's value, later rows the value of the last row that stands.
    const Series fill{{1, 3}, {100, 300}};
    auto r = align({kA, fill}, true, {0, 0}, {0, 1}, 20, 2);
    ASSERT_EQ(r.rows, 3);
    EXPECT_EQ(r.axis, (std::vector<double>{2, 3, 4}));
    EXPECT_TRUE(sameColumn(r.cols[1], {100, 300, 300}));
    // A row without any value does not stand: the next one still takes the passed row's value.
    const Series gap{{1, 2, 3}, {M, M, 30}};
    r = align({gap, fill}, true, {0, 0}, {0, 1}, 20, 2);
    ASSERT_EQ(r.rows, 1);
    EXPECT_EQ(r.axis, (std::vector<double>{3}));
    EXPECT_TRUE(sameColumn(r.cols[1], {300}));
    r = align({Series{{1, 2, 4}, {M, M, 40}}, fill}, true, {0, 0}, {0, 1}, 20, 2);
    ASSERT_EQ(r.rows, 2);
    EXPECT_TRUE(sameColumn(r.cols[1], {300, 300}));
    // Without the fill flag the input has nothing to repeat.
    r = align({kA, fill}, true, {0, 0}, {0, 0}, 20, 2);
    EXPECT_TRUE(sameColumn(r.cols[1], {M, 300, M}));
}

TEST(IndlibColumnMatch, UnionOfLongInputs)
{
    // Long enough for stretches of rows without row checks: a daily input with a missing value,
    // a fill input on even days that ends early, and a third input that starts late.
    Series a, b, c;
    for (int d = 1; d <= 300; ++d) {
        a.dates.push_back(d);
        a.values.push_back(d == 151 ? M : float(d));
        if (d % 2 == 0 && d <= 200) {
            b.dates.push_back(d);
            b.values.push_back(float(1000 + d));
        }
        if (d >= 250) {
            c.dates.push_back(d + 0.5);
            c.values.push_back(float(-d));
        }
    }
    auto r = align({a, b, c}, true, {0, 0, 0}, {0, 1, 0}, 400);
    // Every day but the one where only the missing value stands, and the half days of c.
    std::vector<double> axis;
    std::vector<float> wantA, wantB, wantC;
    float heldB = M;
    for (int d = 1; d <= 300; ++d) {
        const bool onB = d % 2 == 0 && d <= 200;
        if (onB)
            heldB = float(1000 + d);
        if (d != 151) {
            axis.push_back(d);
            wantA.push_back(float(d));
            wantB.push_back(heldB);
            wantC.push_back(M);
        }
        if (d >= 250) {
            axis.push_back(d + 0.5);
            wantA.push_back(M);
            wantB.push_back(heldB);
            wantC.push_back(float(-d));
        }
    }
    ASSERT_EQ(r.rows, std::int32_t(axis.size()));
    EXPECT_EQ(r.axis, axis);
    EXPECT_TRUE(sameColumn(r.cols[0], wantA));
    EXPECT_TRUE(sameColumn(r.cols[1], wantB));
    EXPECT_TRUE(sameColumn(r.cols[2], wantC));
    // The same inputs with too few rows: asked for more at the last registered row.
    EXPECT_EQ(align({a, b, c}, true, {0, 0, 0}, {0, 1, 0}, 100).rows, -1);
}

TEST(IndlibColumnMatch, UnionDropsDatesWithoutAnyValue)
{
    Series a{{1, 2, 5}, {1, 2, M}};
    Series b{{1, 5}, {3, M}};
    auto r = align({a, b}, true, {0, 0}, {0, 0});
    ASSERT_EQ(r.rows, 2);
    EXPECT_EQ(r.axis, (std::vector<double>{1, 2}));
}

TEST(IndlibColumnMatch, ExcludedInputTakesNoPart)
{
    Series c{{0.5, 7}, {1, 2}};
    auto r = align({kA, c}, true, {0, 1}, {0, 0});
    ASSERT_EQ(r.rows, 3);
    EXPECT_EQ(r.axis, (std::vector<double>{1, 2, 4}));
    EXPECT_TRUE(sameColumn(r.cols[1], {M, M, M}));
    r = align({kA, kB, c}, false, {0, 0, 1}, {0, 0, 0});
    ASSERT_EQ(r.rows, 1);
    EXPECT_TRUE(sameColumn(r.cols[2], {M}));
}

TEST(IndlibColumnMatch, CommonDates)
{
    auto r = align({kA, kB}, false, {0, 0}, {0, 0});
    ASSERT_EQ(r.rows, 1);
    EXPECT_EQ(r.axis, (std::vector<double>{2}));
    EXPECT_TRUE(sameColumn(r.cols[0], {20}));
    EXPECT_TRUE(sameColumn(r.cols[1], {200}));
}

TEST(IndlibColumnMatch, CommonDatesWithALongerBarInput)
{
    // Daily input and a weekly input with the fill flag. With the candidate flag the weekly input
    // takes no part in choosing dates: each day takes the last weekly value at or before it.
    Series daily{{1, 2, 3, 8, 9}, {1, 2, 3, 8, 9}};
    Series weekly{{1, 8}, {100, 800}};
    auto r = align({daily, weekly}, false, {0, 0}, {0, 1}, 20, 0, 1e6, false, false, 1);
    ASSERT_EQ(r.rows, 5);
    EXPECT_TRUE(sameColumn(r.cols[1], {100, 100, 100, 800, 800}));
    // Without it the weekly dates take part: days 2 and 3 are passed over.
    r = align({daily, weekly}, false, {0, 0}, {0, 1});
    ASSERT_EQ(r.rows, 3);
    EXPECT_EQ(r.axis, (std::vector<double>{1, 8, 9}));
    EXPECT_TRUE(sameColumn(r.cols[1], {100, 800, 800}));
}

TEST(IndlibColumnMatch, WholeDays)
{
    Series a{{5 + 14.5 / 24}, {1}};
    Series b{{5.0}, {2}};
    auto r = align({a, b}, false, {0, 0}, {0, 0}, 20, 0, 1e6, false, true);
    ASSERT_EQ(r.rows, 1);
    EXPECT_EQ(r.axis[0], 5.0);
    r = align({a, b}, true, {0, 0}, {0, 0}, 20, 0, 1e6, false, true);
    ASSERT_EQ(r.rows, 1);
    EXPECT_TRUE(sameColumn(r.cols[0], {1}));
    EXPECT_TRUE(sameColumn(r.cols[1], {2}));
}

TEST(IndlibColumnMatch, FirstAndLastDates)
{
    auto r = align({kA, kB}, true, {0, 0}, {0, 0}, 20, 2, 3, true);
    EXPECT_EQ(r.axis, (std::vector<double>{2, 3}));
    r = align({kA, kB}, true, {0, 0}, {0, 0}, 20, 2, 3, false);
    EXPECT_EQ(r.axis, (std::vector<double>{2, 3, 4}));  // without the restrict flag the last date does not stop it
    r = align({kA, kB}, false, {0, 0}, {0, 0}, 20, 3, 1e6, false);
    EXPECT_EQ(r.rows, 0);
}

TEST(IndlibColumnMatch, FullDestinationAsksForMoreRows)
{
    EXPECT_EQ(align({kA, kB}, true, {0, 0}, {0, 0}, 2).rows, -1);
    EXPECT_EQ(align({kA, kB}, true, {0, 0}, {0, 0}, 5).rows, 4);
    // The common-date alignment never writes past the registered rows either.
    Series a{{1, 2, 3}, {1, 2, 3}};
    EXPECT_EQ(align({a, a}, false, {0, 0}, {0, 0}, 2).rows, 2);
}

TEST(IndlibColumnMatch, BadRegistrations)
{
    std::vector<std::int32_t> flags(3, 0);
    EXPECT_EQ(or_match_columns2(0, 0, 1, 0, flags.data(), flags.data(), 0), 0);
    EXPECT_EQ(and_match_columns2(2000, 0, 1, 0, 0, flags.data(), flags.data(), 0), 0);
    // Only fill inputs: the alignment ends instead of looping.
    Series a{{1, 2}, {1, 2}};
    auto r = align({a, a}, false, {0, 0}, {1, 1});
    EXPECT_EQ(r.rows, 2);
}

TEST(IndlibColumnMatch, CircularRefresh)
{
    std::vector<double> src{10, 11, 13}, tgt{10, 11, 12, 13};
    std::vector<float> sv{1, 2, 3}, tv{9, 9, 9, 9};
    std::int32_t srcAt = -1, tgtAt = -1;
    refresh_circular_loop(1, 1, src.data(), tgt.data(), tv.data(), sv.data(), 3, 4, 10, 13, &srcAt, &tgtAt);
    EXPECT_TRUE(sameColumn(tv, {1, 2, M, 3}));
    EXPECT_EQ(srcAt, 1);
    EXPECT_EQ(tgtAt, 1);

    // Source ends before the end date: the rest of the target becomes missing.
    std::vector<float> tv2{9, 9, 9, 9};
    refresh_circular_loop(1, 1, src.data(), tgt.data(), tv2.data(), sv.data(), 2, 4, 10, 13, &srcAt, &tgtAt);
    EXPECT_TRUE(sameColumn(tv2, {1, 2, M, M}));
    // No source row: nothing happens when the last row is below 1.
    std::vector<float> tv3{9, 9, 9, 9};
    refresh_circular_loop(1, 1, src.data(), tgt.data(), tv3.data(), sv.data(), 0, 4, 10, 13, &srcAt, &tgtAt);
    EXPECT_EQ(tv3, (std::vector<float>{9, 9, 9, 9}));
    // Start beyond the source's last row: the begin date counts as the last date seen.
    refresh_circular_loop(4, 2, src.data(), tgt.data(), tv3.data(), sv.data(), 3, 4, 10, 13, &srcAt, &tgtAt);
    EXPECT_TRUE(sameColumn(tv3, {9, M, M, M}));
}

namespace {

// Rows kept after the registered rows of the random tests' columns: nothing may be written there.
constexpr std::size_t kGuardRows = 3;

// The common-date rules walked literally, one round at a time, over the rows as registered:
// the reference for the alignment on random inputs. Needs an input that takes part and is not
// a fill input whenever any takes part (as the host guarantees), and dates above 0.
Aligned commonByRounds(const std::vector<Series>& in, const std::vector<std::int32_t>& excluded,
                       const std::vector<std::int32_t>& fill, std::size_t capacity, double first, double last,
                       bool restrict, bool wholeDays, bool candidate)
{
    const double tol = 1E-7;
    const std::size_t n = in.size();
    Aligned r;
    r.axis.assign(capacity + kGuardRows, -1);
    r.cols.assign(n, std::vector<float>(capacity + kGuardRows, -1.0f));
    std::vector<std::ptrdiff_t> rows(n), pos(n, 0);
    std::vector<bool> takesPart(n);
    std::size_t k = 0;
    for (std::size_t i = 0; i < n; ++i) {
        rows[i] = std::ptrdiff_t(std::min(in[i].dates.size(), in[i].values.size()));
        takesPart[i] = excluded[i] == 0;
        if (takesPart[i] && rows[i] == 0) return r;
        k += takesPart[i] ? 1 : 0;
    }
    if (k == 0) return r;
    const auto date = [&](std::size_t i) {
        const double d = in[i].dates[std::size_t(pos[i])];
        return wholeDays ? std::trunc(d) : d;
    };
    const auto value = [&](std::size_t i) { return in[i].values[std::size_t(pos[i])]; };
    // Moves input i on one row; false when a non-fill input runs out (it stops taking part).
    const auto moveOn = [&](std::size_t i) {
        if (pos[i] + 1 < rows[i]) {
            ++pos[i];
            return true;
        }
        if (fill[i] != 0) return true;
        takesPart[i] = false;
        return false;
    };
    std::size_t written = 0;
    for (int round = 0; round < 10000; ++round) {
        double c = 0;
        for (std::size_t i = 0; i < n; ++i) {
            if (!takesPart[i]) continue;
            while (miss(value(i)) && pos[i] + 1 < rows[i]) ++pos[i];
            if (miss(value(i)) && fill[i] == 0) return r.rows = std::int32_t(written), r;
            if (candidate && fill[i] != 0) continue;
            c = std::max(c, date(i));
        }
        if (c == 0 || (restrict && c > last + tol)) break;
        bool good = true;
        for (std::size_t i = 0; i < n; ++i) {
            if (!takesPart[i]) continue;
            while (date(i) < c - tol && pos[i] + 1 < rows[i]) ++pos[i];
            if (date(i) < c - tol && fill[i] == 0) return r.rows = std::int32_t(written), r;
            if (fill[i] != 0 && pos[i] > 0 && date(i) > c + tol) --pos[i];
            good = good && date(i) <= c + tol;
        }
        bool ends = false;
        if (good && !(c < first - tol)) {
            if (written >= capacity) break;
            r.axis[written] = c;
            for (std::size_t i = 0; i < n; ++i) r.cols[i][written] = takesPart[i] ? value(i) : M;
            ++written;
            for (std::size_t i = 0; i < n; ++i)
                if (takesPart[i]) ends |= !moveOn(i);
        } else {
            for (std::size_t i = 0; i < n; ++i)
                if (takesPart[i] && date(i) <= c + tol) ends |= !moveOn(i);
        }
        if (ends) break;
        EXPECT_LT(round, 9999) << "the reference walk does not end";
    }
    r.rows = std::int32_t(written);
    return r;
}

// Registers inputs (an empty column as an unusable slot) and runs the common-date alignment;
// the axis and aligned columns keep every row, so writes past the count or past the registered
// rows show.
Aligned commonAligned(std::vector<Series>& in, std::vector<std::int32_t>& excluded, std::vector<std::int32_t>& fill,
                      std::size_t capacity, double first, double last, bool restrict, bool wholeDays, bool candidate)
{
    const std::int32_t a = std::int32_t(in.size());
    Aligned r;
    r.axis.assign(capacity + kGuardRows, -1);
    r.cols.assign(in.size(), std::vector<float>(capacity + kGuardRows, -1.0f));
    for (std::int32_t i = 0; i < a; ++i) {
        auto& s = in[std::size_t(i)];
        if (s.values.empty())
            registerSlot(i + 1, nullptr, nullptr);
        else
            registerColumn(i + 1, s.values);
        registerSlot(a + i + 1, r.cols[std::size_t(i)].data(), r.cols[std::size_t(i)].data() + (capacity - 1));
        if (s.dates.empty())
            registerSlot(2 * a + i + 1, nullptr, nullptr);
        else
            registerDates(2 * a + i + 1, s.dates);
    }
    registerSlot(0, r.axis.data(), r.axis.data() + (capacity - 1));
    r.rows = and_match_columns2(a, first, last, restrict, candidate ? 1 : 0, excluded.data(), fill.data(),
                                wholeDays ? 1 : 0);
    return r;
}

// Random inputs for the alignments: gaps, repeated dates, dates within and just outside the
// tolerance, dates going back, missing values, fewer dates than values or the reverse, empty
// inputs, excluded and fill inputs, date limits. Some inputs are long enough for the union's
// stretches of rounds without row checks.
struct RandomCase
{
    std::vector<Series> in;
    std::vector<std::int32_t> excluded, fill;
    bool wholeDays = false;
    double first = 0, last = 0;
    bool restrict = false;
};

RandomCase randomCase(std::mt19937& rng)
{
    const auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    const double steps[] = {0, 5E-8, 2E-7, 0.25, 1, 1, 1, 2, 3, -1};
    RandomCase c;
    const std::size_t n = std::size_t(1 + pick(4));
    c.wholeDays = pick(4) == 0;
    c.in.resize(n);
    c.excluded.resize(n);
    c.fill.resize(n);
    const bool longRows = pick(5) == 0;
    double latest = 10;
    for (std::size_t i = 0; i < n; ++i) {
        const int rows = pick(10) == 0 ? pick(2) : longRows ? 60 + pick(100) : 1 + pick(12);
        double d = 10 + pick(4) + (c.wholeDays ? 0.1 * pick(9) : 0);
        for (int r = 0; r < rows; ++r) {
            c.in[i].dates.push_back(d);
            c.in[i].values.push_back(pick(6) == 0 ? M : float(1000 * (i + 1) + std::size_t(r)));
            // Long inputs step forward mostly by whole days, as bars do.
            d += longRows && pick(4) != 0 ? 1 : steps[pick(10)] + (c.wholeDays ? 0.1 * pick(3) : 0);
            d = std::max(d, 1.0);
            latest = std::max(latest, d);
        }
        if (pick(8) == 0 && !c.in[i].dates.empty()) c.in[i].dates.pop_back();
        if (pick(8) == 0 && !c.in[i].values.empty()) c.in[i].values.pop_back();
        c.excluded[i] = pick(6) == 0 ? 1 : 0;
        c.fill[i] = pick(4) == 0 ? 1 : 0;
        // No spare capacity: a read past the rows shows under the address sanitizer.
        c.in[i].dates.shrink_to_fit();
        c.in[i].values.shrink_to_fit();
    }
    c.first = pick(3) == 0 ? 10 + pick(int(latest - 9)) : 0;
    c.last = 10 + pick(int(latest - 9) + 2);
    c.restrict = pick(2) == 0;
    return c;
}

// The library's union of the case into `capacity` registered rows (and guard rows after them).
Aligned libraryUnion(RandomCase& c, std::size_t capacity)
{
    const std::size_t n = c.in.size();
    std::vector<std::int32_t> excluded = c.excluded, fill = c.fill;
    Aligned got;
    got.axis.assign(capacity + kGuardRows, -1);
    got.cols.assign(n, std::vector<float>(capacity + kGuardRows, -1.0f));
    const std::int32_t a = std::int32_t(n);
    for (std::int32_t i = 0; i < a; ++i) {
        auto& s = c.in[std::size_t(i)];
        if (s.values.empty())
            registerSlot(i + 1, nullptr, nullptr);
        else
            registerColumn(i + 1, s.values);
        registerSlot(a + i + 1, got.cols[std::size_t(i)].data(), got.cols[std::size_t(i)].data() + (capacity - 1));
        if (s.dates.empty())
            registerSlot(2 * a + i + 1, nullptr, nullptr);
        else
            registerDates(2 * a + i + 1, s.dates);
    }
    registerSlot(0, got.axis.data(), got.axis.data() + (capacity - 1));
    got.rows = or_match_columns2(a, c.first, c.last, c.restrict, excluded.data(), fill.data(), c.wholeDays);
    return got;
}

} // namespace

TEST(IndlibColumnMatch, CommonDatesOfRandomInputsFollowTheRounds)
{
    // Inputs without a fill input and those with one are walked differently, and both must
    // follow the rounds exactly, also with few registered rows.
    std::mt19937 rng(20261218);
    const auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    int withFill = 0, withoutFill = 0, nonEmpty = 0;
    for (int trial = 0; trial < 20000; ++trial) {
        RandomCase c = randomCase(rng);
        const std::size_t n = c.in.size();
        // As the host does: some input that takes part is not a fill input.
        bool deciding = false;
        for (std::size_t i = 0; i < n; ++i) deciding |= c.excluded[i] == 0 && c.fill[i] == 0;
        if (!deciding)
            for (std::size_t i = 0; i < n; ++i) c.fill[i] = 0;
        const std::size_t capacity = std::size_t(pick(3) == 0 ? 1 + pick(4) : 200);
        const bool candidate = pick(2) == 0;

        const Aligned want = commonByRounds(c.in, c.excluded, c.fill, capacity, c.first, c.last, c.restrict,
                                            c.wholeDays, candidate);
        const Aligned got = commonAligned(c.in, c.excluded, c.fill, capacity, c.first, c.last, c.restrict,
                                          c.wholeDays, candidate);
        bool anyFill = false;
        for (std::size_t i = 0; i < n; ++i) anyFill |= c.excluded[i] == 0 && c.fill[i] != 0;
        (anyFill ? withFill : withoutFill) += 1;
        nonEmpty += want.rows > 0 ? 1 : 0;
        SCOPED_TRACE("trial " + std::to_string(trial));
        ASSERT_EQ(got.rows, want.rows);
        ASSERT_EQ(got.axis, want.axis);
        for (std::size_t i = 0; i < n; ++i) ASSERT_TRUE(sameColumn(got.cols[i], want.cols[i])) << "input " << i;
    }
    // Both walks ran often, and on inputs that had dates in common.
    EXPECT_GT(withFill, 4000);
    EXPECT_GT(withoutFill, 4000);
    EXPECT_GT(nonEmpty, 8000);
}

namespace {

// The union rules walked literally, one round at a time: the reference for the union on random
// inputs (dates above 0 and below the missing date).
Aligned unionByRounds(const RandomCase& c, std::size_t capacity)
{
    const double tol = 1E-7;
    const std::size_t n = c.in.size();
    Aligned r;
    r.axis.assign(capacity + kGuardRows, -1);
    r.cols.assign(n, std::vector<float>(capacity + kGuardRows, -1.0f));
    std::vector<std::size_t> rows(n), pos(n, 0);
    std::vector<bool> takesPart(n);
    std::vector<float> lastPassed(n, M), kept(n, M), row(n);
    for (std::size_t i = 0; i < n; ++i) {
        rows[i] = std::min(c.in[i].dates.size(), c.in[i].values.size());
        takesPart[i] = c.excluded[i] == 0 && rows[i] > 0;
    }
    const auto date = [&](std::size_t i) {
        const double d = c.in[i].dates[pos[i]];
        return c.wholeDays ? std::trunc(d) : d;
    };
    std::size_t at = 0;
    for (;;) {
        double e = 3.4E38;
        for (std::size_t i = 0; i < n; ++i)
            if (takesPart[i] && date(i) < e) e = date(i);
        if (e == 3.4E38 || (c.restrict && e > c.last + tol)) break;
        const bool written = !(e < c.first - tol);
        if (written) r.axis[at] = e;
        bool data = false;
        for (std::size_t i = 0; i < n; ++i) {
            if (takesPart[i] && std::fabs(date(i) - e) <= tol) {
                row[i] = c.in[i].values[pos[i]];
                data |= !miss(row[i]);
                lastPassed[i] = row[i];
                if (++pos[i] == rows[i]) takesPart[i] = false;
            } else if (c.fill[i] != 0 && c.excluded[i] == 0) {
                // Before any row is kept, the most recently passed row; then the last kept row.
                row[i] = at == 0 ? lastPassed[i] : kept[i];
            } else {
                row[i] = M;
            }
            if (written) r.cols[i][at] = row[i];
        }
        if (written && data) {
            kept = row;
            if (++at >= capacity) {
                r.rows = -1;
                return r;
            }
        }
    }
    r.rows = std::int32_t(at);
    return r;
}

} // namespace

TEST(IndlibColumnMatch, UnionOfRandomInputsFollowsTheRounds)
{
    // Also with exactly as many registered rows as the union needs (it then asks for more), one
    // more, and fewer.
    std::mt19937 rng(18122026);
    const auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    int twoInputs = 0, withFill = 0, full = 0, longInputs = 0;
    for (int trial = 0; trial < 20000; ++trial) {
        RandomCase c = randomCase(rng);
        const std::size_t n = c.in.size();
        std::size_t total = 2;
        for (const Series& s : c.in) total += s.dates.size();
        const std::int32_t rows = unionByRounds(c, total).rows;
        // Also a column that fills up in the middle of a long union.
        const int how = pick(5);
        const std::size_t capacity = how == 0   ? std::size_t(1 + pick(4))
                                     : how == 1 ? std::size_t(std::max(rows, 1))
                                     : how == 2 ? std::size_t(rows + 1)
                                     : how == 3 ? std::size_t(64 + pick(std::max(rows - 64, 1)))
                                                : total;
        const Aligned want = unionByRounds(c, capacity);
        const Aligned got = libraryUnion(c, capacity);

        bool anyFill = false;
        for (std::size_t i = 0; i < n; ++i) anyFill |= c.excluded[i] == 0 && c.fill[i] != 0;
        twoInputs += n == 2 ? 1 : 0;
        withFill += n == 2 && anyFill ? 1 : 0;
        full += want.rows == -1 ? 1 : 0;
        longInputs += n == 2 && c.in[0].dates.size() > 64 && c.in[1].dates.size() > 64 ? 1 : 0;
        SCOPED_TRACE("trial " + std::to_string(trial));
        ASSERT_EQ(got.rows, want.rows);
        ASSERT_EQ(got.axis, want.axis);
        for (std::size_t i = 0; i < n; ++i) ASSERT_TRUE(sameColumn(got.cols[i], want.cols[i])) << "input " << i;
    }
    EXPECT_GT(twoInputs, 4000);
    EXPECT_GT(withFill, 1000);
    EXPECT_GT(full, 4000);
    EXPECT_GT(longInputs, 300);
}

TEST(IndlibColumnMatch, UnionOfManyInputsOnOneInstrumentsDatesFollowsTheRounds)
{
    // Three to seven inputs on the dates of one instrument's bars, as a chart page's prices and
    // the nodes computed on them are: long stretches of rows on the same dates (written in
    // blocks), broken by rows one input lacks, rows without a value in the first input, date
    // limits and columns that fill up.
    std::mt19937 rng(17122026);
    const auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    int full = 0, withFill = 0;
    for (int trial = 0; trial < 4000; ++trial) {
        std::vector<double> dates;
        double d = 10 + 0.25 * pick(4);
        const int length = 70 + pick(300);
        for (int r = 0; r < length; ++r) {
            dates.push_back(d);
            d += pick(10) == 0 ? 0.25 : 1;
        }
        RandomCase c;
        const std::size_t n = std::size_t(3 + pick(5));
        c.wholeDays = pick(2) == 0;
        c.in.resize(n);
        c.excluded.assign(n, 0);
        c.fill.assign(n, 0);
        for (std::size_t i = 0; i < n; ++i) {
            const int gaps = pick(3) == 0 ? pick(4) : 0;
            std::vector<bool> drop(dates.size(), false);
            for (int g = 0; g < gaps; ++g) drop[std::size_t(pick(int(dates.size())))] = true;
            for (std::size_t r = 0; r < dates.size(); ++r) {
                if (drop[r]) continue;
                c.in[i].dates.push_back(dates[r]);
                c.in[i].values.push_back(pick(i == 0 ? 60 : 8) == 0 ? M : float(1000 * (i + 1) + r));
            }
            if (pick(12) == 0) c.excluded[i] = 1;
            if (pick(20) == 0) c.fill[i] = 1;
            c.in[i].dates.shrink_to_fit();
            c.in[i].values.shrink_to_fit();
        }
        c.first = pick(3) == 0 ? dates[std::size_t(pick(int(dates.size())))] : 0;
        c.last = pick(3) == 0 ? dates[std::size_t(pick(int(dates.size())))] : dates.back() + 5;
        c.restrict = pick(2) == 0;
        std::size_t total = 2;
        for (const Series& s : c.in) total += s.dates.size();
        const std::int32_t rows = unionByRounds(c, total).rows;
        const std::size_t capacity = pick(4) == 0 ? std::size_t(std::max(rows, 1)) : pick(3) == 0 ? std::size_t(20 + pick(60)) : total;
        const Aligned want = unionByRounds(c, capacity);
        const Aligned got = libraryUnion(c, capacity);
        full += want.rows == -1 ? 1 : 0;
        withFill += std::count(c.fill.begin(), c.fill.end(), 1) > 0 ? 1 : 0;
        SCOPED_TRACE("trial " + std::to_string(trial));
        ASSERT_EQ(got.rows, want.rows);
        ASSERT_EQ(got.axis, want.axis);
        for (std::size_t i = 0; i < n; ++i) ASSERT_TRUE(sameColumn(got.cols[i], want.cols[i])) << "input " << i;
    }
    EXPECT_GT(full, 400);
    EXPECT_GT(withFill, 400);
}
