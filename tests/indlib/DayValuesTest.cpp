// Time-of-day filters and day values over intraday date columns.

#include "IndlibTestSupport.h"

#include <tqrind32/dayvalues.h>

namespace corv::indlib::test {
namespace {

using Fn = std::int16_t (*)();

double at(int day, int h, int m, int s = 0)
{
    return 45000.0 + day + (h * 3600.0 + m * 60.0 + s) / 86400.0;
}

std::int16_t runDates(Fn fn, std::vector<double>& dates, std::vector<float>& out,
                      std::vector<float> numbers, std::vector<float>* values = nullptr,
                      std::vector<float>* values2 = nullptr)
{
    static std::deque<float> consts;
    consts.clear();
    registerDates(1, dates);
    std::int32_t slot = 1;
    if (values) registerColumn(++slot, *values);
    if (values2) registerColumn(++slot, *values2);
    for (float v : numbers) {
        consts.push_back(v);
        registerSlot(++slot, &consts.back(), &consts.back());
    }
    registerColumn(0, out);
    return fn();
}

TEST(TimeOfDay, FiltersMarkBarsByTimeOfDay)
{
    std::vector<double> dates{at(0, 9, 0), at(0, 12, 0), at(0, 12, 0, 1), at(1, 16, 0),
                              at(1, 16, 1), 3.4E38};
    std::vector<float> out(dates.size(), -1.0f);
    ASSERT_EQ(runDates(time_equal, dates, out, {0.5f}), 0);
    EXPECT_TRUE(sameColumn(out, {0, 1, 0, 0, 0, M}));
    ASSERT_EQ(runDates(time_greater_equal, dates, out, {0.5f}), 0);
    EXPECT_TRUE(sameColumn(out, {0, 1, 1, 1, 1, M}));
    ASSERT_EQ(runDates(time_less_equal, dates, out, {0.5f}), 0);
    EXPECT_TRUE(sameColumn(out, {1, 1, 0, 0, 0, M}));
    ASSERT_EQ(runDates(time_greater_equal_less_equal, dates, out, {0.375f, 0.6666667f}), 0);
    EXPECT_TRUE(sameColumn(out, {1, 1, 1, 1, 0, M}));
    // A range across midnight is not recognised.
    ASSERT_EQ(runDates(time_greater_equal_less_equal, dates, out, {0.9f, 0.1f}), 0);
    EXPECT_TRUE(sameColumn(out, {0, 0, 0, 0, 0, M}));

    std::vector<float> untouched(dates.size(), -1.0f);
    EXPECT_EQ(runDates(time_equal, dates, untouched, {M}), 1);
    EXPECT_EQ(runDates(time_greater_equal_less_equal, dates, untouched, {0.2f, M}), 1);
    EXPECT_TRUE(sameColumn(untouched, std::vector<float>(dates.size(), -1.0f)));
}

// Three days of four 5-minute bars each.
struct Days
{
    std::vector<double> dates;
    std::vector<float> v;
    Days()
    {
        for (int d = 0; d < 3; ++d)
            for (int k = 0; k < 4; ++k) dates.push_back(at(d, 9, 30 + 5 * k));
        v = {10, 12, 11, 9, 20, 25, 18, 21, 30, 31, 29, 35};
    }
};

TEST(DayValues, OpenHighLowCloseVolume)
{
    Days s;
    std::vector<float> out(12, -1.0f);
    struct Case
    {
        Fn fn;
        float n;
        std::vector<float> want;
    } cases[] = {
        {day_open, 0, {10, 10, 10, 10, 20, 20, 20, 20, 30, 30, 30, 30}},
        {day_open, 1, {M, M, M, M, 10, 10, 10, 10, 20, 20, 20, 20}},
        {day_high, 0, {10, 12, 12, 12, 20, 25, 25, 25, 30, 31, 31, 35}},
        {day_high, 1, {M, M, M, M, 12, 12, 12, 12, 25, 25, 25, 25}},
        {day_low, 2, {M, M, M, M, M, M, M, M, 9, 9, 9, 9}},
        {day_low, 0, {10, 10, 10, 9, 20, 20, 18, 18, 30, 30, 29, 29}},
        {day_close, 1, {M, M, M, M, 9, 9, 9, 9, 21, 21, 21, 21}},
        {day_close, 0, {M, M, M, M, 9, 9, 9, 9, 21, 21, 21, 21}},
        {day_volume, 1, {M, M, M, M, 42, 42, 42, 42, 84, 84, 84, 84}},
        {day_volume, 0, {10, 22, 33, 42, 20, 45, 63, 84, 30, 61, 90, 125}},
        {day_open, -1, std::vector<float>(12, M)},
        {day_open, 3, std::vector<float>(12, M)},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(runDates(c.fn, s.dates, out, {c.n}, &s.v), 0);
        EXPECT_TRUE(sameColumn(out, c.want)) << "n " << c.n;
    }
}

TEST(DayValues, MissingValuesAndLeadingBarsWithoutDates)
{
    std::vector<double> dates{3.4E38, 3.4E38, at(0, 10, 0), at(0, 10, 5), at(0, 10, 10),
                              at(1, 10, 0)};
    std::vector<float> vol{7, 7, 100, M, 50, 1};
    std::vector<float> out(6, -1.0f);
    ASSERT_EQ(runDates(day_volume, dates, out, {1}, &vol), 0);
    EXPECT_TRUE(sameColumn(out, {M, M, M, M, M, 150}));
    ASSERT_EQ(runDates(day_volume, dates, out, {0}, &vol), 0);
    EXPECT_TRUE(sameColumn(out, {M, M, 100, M, 150, 1}));
    ASSERT_EQ(runDates(day_open, dates, out, {0}, &vol), 0);
    EXPECT_TRUE(sameColumn(out, {M, M, 100, 100, 100, 1}));
    // A missing day offset counts as 0.
    ASSERT_EQ(runDates(day_open, dates, out, {M}, &vol), 0);
    EXPECT_TRUE(sameColumn(out, {M, M, 100, 100, 100, 1}));
}

TEST(DayValues, RangeIsHighestHighMinusLowestLow)
{
    Days s;
    std::vector<float> lows = s.v;
    for (auto& l : lows) l -= 3;
    lows[1] = 5;
    std::vector<float> out(12, -1.0f);
    ASSERT_EQ(runDates(day_range, s.dates, out, {1}, &s.v, &lows), 0);
    EXPECT_TRUE(sameColumn(out, {M, M, M, M, 7, 7, 7, 7, 10, 10, 10, 10}));
}

} // namespace
} // namespace corv::indlib::test
