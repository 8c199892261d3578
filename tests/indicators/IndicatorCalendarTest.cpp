// The date and time functions of the indicator node, reached through the evaluation's dispatch
// by their function codes: weekdays, days and months, the clock, and the days until the expiry
// Friday (the third Friday of the month).

#include "IndicatorNodeTestSupport.h"

#include "core/err/HandlerEntry.h"
#include "core/rt/DateTime.h"
#include "core/rt/Missing.h"

namespace corv::test {
namespace {

constexpr float m = kMissingFloat;

double day(int y, int mo, int d) { return rt::DateSerial(y, mo, d); }
double at(int y, int mo, int d, int h, int mi) { return day(y, mo, d) + rt::TimeSerial(h, mi, 0); }

class IndicatorCalendarTest : public IndicatorNodeTest {
protected:
    // The output of the node of function code `code` over rows dated `dates`.
    std::vector<float> evaluate(int16_t code, const std::vector<double>& dates)
    {
        auto ind = entryNode(code, 0);
        datacluster& dc = ind->data();
        dc.Setup(0, 6.0, 0);
        dc.AddOutput("Cal");
        dc.setNumberRows(int32_t(dates.size()));
        std::copy(dates.begin(), dates.end(), dc.IndexColumn()->values().begin());
        ind->zzz_dll_process(false);
        return valuesOf(*dc.OutputColumn(V(1)));
    }
};

TEST_F(IndicatorCalendarTest, RowByRowFunctionsOfTheDate)
{
    const double fri = day(2001, 3, 16); // a Friday in March
    struct Row {
        const char* name;
        int16_t code;
        std::vector<double> dates;
        std::vector<float> want;
    };
    const Row rows[] = {
        {"day of week", 4750, {fri, fri + 2, kMissingDouble}, {6, 1, m}},
        {"Sunday test", 4751, {fri, fri + 2}, {0, 1}},
        {"Thursday test", 4755, {fri, fri - 1}, {0, 1}},
        {"Friday test", 4756, {fri, fri + 1}, {1, 0}},
        {"Saturday test", 4757, {fri, fri + 1}, {0, 1}},
        {"day of month", 4758, {fri, day(2001, 2, 28) + 0.75}, {16, 28}},
        {"month number", 4759, {fri, day(2001, 12, 31)}, {3, 12}},
        {"January test", 4760, {fri, day(2002, 1, 5)}, {0, 1}},
        {"March test", 4762, {fri, day(2001, 4, 1)}, {1, 0}},
        {"December test", 4771, {fri, day(2001, 12, 1)}, {0, 1}},
        {"time of day", 5910, {at(2001, 3, 16, 9, 30), at(2001, 3, 16, 15, 45), fri, kMissingDouble},
         {float(9.5 / 24), 0.65625f, 0, m}},
        {"hour", 5911, {at(2001, 3, 16, 9, 30), at(2001, 3, 16, 23, 59), fri}, {9, 23, 0}},
        {"minute", 5912, {at(2001, 3, 16, 9, 30), at(2001, 3, 16, 23, 59), fri}, {30, 59, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(evaluate(row.code, row.dates), row.want);
    }
}

TEST_F(IndicatorCalendarTest, EachDayAndMonthTestAnswersForItsOwnNumberOnly)
{
    // 2001-03-16 is a Friday (weekday 6) in March.
    const double fri = day(2001, 3, 16);
    for (int16_t code = 4751; code <= 4757; ++code) {
        SCOPED_TRACE(code);
        EXPECT_EQ(evaluate(code, {fri}), std::vector<float>{code == 4756 ? 1.0f : 0.0f});
    }
    for (int16_t code = 4760; code <= 4771; ++code) {
        SCOPED_TRACE(code);
        EXPECT_EQ(evaluate(code, {fri}), std::vector<float>{code == 4762 ? 1.0f : 0.0f});
    }
}

TEST_F(IndicatorCalendarTest, DaysUntilTheExpiryFriday)
{
    struct Row {
        const char* name;
        std::vector<double> dates;
        std::vector<float> want;
    };
    const Row rows[] = {
        {"on the expiry Friday and the day after", {day(2001, 3, 16), day(2001, 3, 17)}, {0, 34}},
        {"a 15th that is a Friday", {day(2001, 6, 14), day(2001, 6, 15)}, {1, 0}},
        {"February 2002", {day(2002, 2, 14)}, {1}},
        {"a series starting on the first Friday", {day(2001, 3, 2)}, {14}},
        {"intraday bars of one day", {at(2001, 3, 14, 9, 30), at(2001, 3, 14, 15, 45)}, {2, 2}},
        {"monthly bars run on into the next month", {day(2001, 4, 20), day(2001, 5, 17)}, {0, 29}},
        {"dates going back keep the target", {day(2001, 3, 16), day(2001, 3, 9)}, {0, 7}},
        {"missing dates", {kMissingDouble, day(2001, 3, 16), kMissingDouble, day(2001, 3, 17)}, {m, 0, m, 34}},
        {"no date at all", {kMissingDouble, kMissingDouble}, {m, m}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(evaluate(4749, row.dates), row.want);
    }
}

// The central handler of these tests: counts its calls and answers "go on".
int handled = 0;
int answerContinue(const err::ErrorFacts&)
{
    ++handled;
    return err::code(err::Answer::Continue);
}

TEST_F(IndicatorCalendarTest, AFailureIsReportedAndThePassGoesOn)
{
    handled = 0;
    err::setCentralHandler(&answerContinue);
    // A date beyond the last valid day: the weekday cannot be told.
    std::vector<float> out;
    EXPECT_NO_THROW(out = evaluate(4750, {day(2001, 3, 16), 1e9, day(2001, 3, 17)}));
    err::setCentralHandler(nullptr);
    EXPECT_EQ(handled, 1);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0], 6); // rows before the failure keep their values
    EXPECT_TRUE(boxes->calls.empty());
}

TEST_F(IndicatorCalendarTest, NoRowsWritesNothing)
{
    EXPECT_TRUE(evaluate(4750, {}).empty());
}

} // namespace
} // namespace corv::test
