// X-axis marks: frequency x span shown x control width -> the marks and their texts.

#include "chart/XAxisLabels.h"

#include "controls/FakeGraphControl.h"
#include "core/AppContext.h"
#include "core/rt/DateTime.h"
#include "core/rt/Missing.h"
#include "../support/TestSupport.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

using namespace corv;

namespace {

constexpr double kDaily = 6, kWeekly = 5, kMonthly = 4, kHourly = 8;

double day(int y, int m, int d) { return rt::DateSerial(y, m, d); }
double at(int y, int m, int d, int h, int mi, int s = 0) { return rt::DateSerial(y, m, d) + rt::TimeSerial(h, mi, s); }

// Marks as "position, G (grid line) or T (tick), text", separated by blanks.
QString describe(const std::vector<XAxisMark>& marks)
{
    QStringList out;
    for (const XAxisMark& m : marks)
        out << QString::number(m.position) + (m.type == kXMarkGridLine ? "G" : "T") + m.text;
    return out.join(' ');
}

XAxisView viewOf(const std::vector<double>& dates, double frequency, float width)
{
    XAxisView v;
    v.points = int(dates.size());
    v.numberRows = int(dates.size());
    v.frequency = frequency;
    v.widthPixels = width;
    v.dates = dates;
    return v;
}

std::vector<double> weeklyFridays(int count)
{
    std::vector<double> d;
    for (int i = 0; i < count; ++i)
        d.push_back(day(2020, 1, 3) + 7 * i);
    return d;
}

// Two trading days of hourly bars, 10:00 to 15:00.
std::vector<double> twoHourlyDays()
{
    std::vector<double> d;
    for (int dd : {2, 3})
        for (int h = 10; h <= 15; ++h)
            d.push_back(at(2020, 3, dd, h, 0));
    return d;
}

struct Row {
    const char* name;
    std::vector<double> dates;
    double frequency;
    float width;
    QString marks;
    QString title;
};

class XAxisLabelsTest : public ::testing::Test {
protected:
    ScopedAppContext ctx{ScopedAppContext::KeepFolders};
};

TEST_F(XAxisLabelsTest, FullPassTable)
{
    const QString monday = "Monday, March 02, 2020||";
    const std::vector<Row> rows = {
        {"daily over three years: years on grid lines, other months as ticks",
         {day(2019, 11, 1), day(2019, 12, 2), day(2020, 1, 2), day(2020, 2, 3), day(2021, 1, 4), day(2021, 6, 1),
          day(2022, 1, 3)},
         kDaily, 800, "1.5T 2.5G|h2020 3.5T 4.5G|h2021 5.5T 6.5G|h2022", "||"},
        {"daily over 400 days: month grid lines, no extra line at the year",
         {day(2020, 1, 30), day(2020, 1, 31), day(2020, 2, 3), day(2020, 3, 2), day(2021, 1, 4), day(2021, 2, 1),
          day(2021, 3, 1)},
         kDaily, 800, "2.5G|hFeb 3.5G|hMar 4.5G|hJan 5.5G|hFeb 6.5G|hMar", "2020||"},
        {"monthly bars: ticks on the bar and a grid line at the year",
         {day(2020, 10, 30), day(2020, 11, 30), day(2020, 12, 31), day(2021, 1, 29), day(2021, 2, 26)},
         kMonthly, 800, "2T|hNov 3T|hDec 4T|hJan 3.5G 5T|hFeb", "2020||"},
        // The rows counted since the last time mark start at 0 in a new window, so the boundary at
        // row 3 takes the text of row 2.
        {"weekly bars over 100 days, texts thinned to every third bar",
         weeklyFridays(15), kWeekly, 200,
         "2T 3T 4T 5T|hJan 31 6T 5.5G 7T 8T|hFeb 21 9T 10T 9.5G 11T|hMar 13 12T 13T 14T|hApr 3 13.5G 15T",
         "2020||"},
        {"two hourly days on a wide control: every text",
         twoHourlyDays(), kHourly, 440,
         "0.5G|hMar 2 0.5G 2G|h11 3G|h12 4G|h13 5G|h14 6G|h15 6.5G|hMar 3 8G|h11 9G|h12 10G|h13 11G|h14 12G|h15",
         "2020||"},
        {"two hourly days on a narrow control: a day boundary drops the time text before it",
         twoHourlyDays(), kHourly, 220,
         "0.5G|hMar 2 0.5G 2G|h11 3T 4G|h13 5T 6G 6.5G|hMar 3 8G|h11 9T 10G|h13 11T 12G|h15", "2020||"},
        {"under one minute: ten-second marks",
         {at(2020, 3, 2, 10, 0, 5), at(2020, 3, 2, 10, 0, 15), at(2020, 3, 2, 10, 0, 25), at(2020, 3, 2, 10, 0, 35),
          at(2020, 3, 2, 10, 0, 45), at(2020, 3, 2, 10, 0, 55)},
         kHourly, 200, "1G|h10:00:05 2G|h10:00:15 3G|h10:00:25 4G|h10:00:35 5G|h10:00:45 6G|h10:00:55", monday},
        {"just over one minute: thirty-second marks",
         {at(2020, 3, 2, 10, 0, 0), at(2020, 3, 2, 10, 0, 15), at(2020, 3, 2, 10, 0, 30), at(2020, 3, 2, 10, 0, 45),
          at(2020, 3, 2, 10, 1, 0), at(2020, 3, 2, 10, 1, 15), at(2020, 3, 2, 10, 1, 30)},
         kHourly, 240, "1G|h10:00:00 3G|h10:00:30 5G|h10:01:00 7G|h10:01:30", monday},
        {"old two-minute code under an hour: ten-minute marks",
         {at(2020, 3, 2, 10, 0), at(2020, 3, 2, 10, 5), at(2020, 3, 2, 10, 10), at(2020, 3, 2, 10, 15),
          at(2020, 3, 2, 10, 20), at(2020, 3, 2, 10, 25)},
         13, 800, "1G|h10:00 3G|h10:10 5G|h10:20", monday},
        {"two-minute bars in the current form under an hour: five-minute marks",
         {at(2020, 3, 2, 10, 0), at(2020, 3, 2, 10, 5), at(2020, 3, 2, 10, 10), at(2020, 3, 2, 10, 15),
          at(2020, 3, 2, 10, 20), at(2020, 3, 2, 10, 25)},
         14 - 2e-12, 800, "1G|h10:00 2G|h10:05 3G|h10:10 4G|h10:15 5G|h10:20 6G|h10:25", monday},
        {"first and last dates equal: a time mark on every row",
         {at(2020, 3, 2, 10, 0), at(2020, 3, 2, 10, 0), at(2020, 3, 2, 10, 0)},
         kHourly, 400, "1G|h10:00:00 2G|h10:00:00 3G|h10:00:00", monday},
        {"missing dates at the ends are left out of the span",
         {kMissingDate, at(2020, 3, 2, 10, 0), at(2020, 3, 2, 10, 50), kMissingDate},
         kHourly, 400, "2G|h10:00 3G|h10:50", monday},
        {"a control without width writes every text",
         weeklyFridays(6), kWeekly, 0, "2T|hJan 10 3T|hJan 17 4T|hJan 24 5T|hJan 31 6T|hFeb 7 5.5G", "2020||"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        XAxisLabels x;
        x.remake(viewOf(row.dates, row.frequency, row.width), false);
        EXPECT_TRUE(x.lastPassWrote());
        EXPECT_EQ(describe(x.marks()), row.marks);
        EXPECT_EQ(x.bottomTitle(), row.title);
    }
}

TEST_F(XAxisLabelsTest, FlagsStepAndSpacingFollowTheSpan)
{
    // Three days of 6.5 trading hours: the overnight gaps come out, 19.5 hours remain.
    std::vector<double> d;
    for (int dd : {2, 3, 4})
        for (int q = 0; q <= 13; ++q)
            d.push_back(at(2020, 3, dd, 9, 30) + q * rt::TimeSerial(0, 30, 0));
    XAxisLabels x;
    x.remake(viewOf(d, kHourly, 410), false);
    const XAxisInfo& i = x.info();
    EXPECT_EQ(i.TimeStep, 3600);
    EXPECT_EQ(i.TimeFormat, "h");
    EXPECT_TRUE(i.ShowTimeLabels && i.DayLines && i.WeekLines && i.MonthLines);
    EXPECT_FALSE(i.SingleDayView);
    EXPECT_EQ(i.DateTextSpacing, 4);  // 41 rows / (410 / 40 pixels), halves to even
    EXPECT_EQ(i.TimeTextSpacing, 4);
    // Each new day a grid line before its first bar.
    int dayLines = 0;
    for (const XAxisMark& m : x.marks())
        dayLines += m.position == 14.5 || m.position == 28.5;
    EXPECT_EQ(dayLines, 2);
}

TEST_F(XAxisLabelsTest, ShownRows)
{
    const std::vector<double> d = {day(2019, 1, 2), day(2019, 6, 3), day(2020, 1, 2), day(2020, 6, 1)};
    struct Case {
        const char* name;
        bool hasData;
        bool zoom;
        int scroll, inZoom, rows;
        bool inProgress;
        bool wrote;
        QString marks;
    } cases[] = {
        {"no data sources", false, false, 0, 0, 4, false, false, ""},
        {"every row past the data", true, false, 0, 0, 0, false, false, ""},
        {"the bar in progress is not shown without its flag", true, false, 0, 0, 2, false, true, "1.5G|hJun"},
        {"the bar in progress is shown with its flag", true, false, 0, 0, 2, true, true, "1.5G|hJun 2.5G|hJan"},
        {"a zoomed view compares its first row with the row before", true, true, 3, 2, 4, false, true,
         "2.5G|hJan 3.5G|hJun"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        XAxisView v = viewOf(d, kDaily, 0);
        v.hasDataSources = c.hasData;
        v.zoomMode = c.zoom;
        v.horzScrollPos = c.scroll;
        v.pointsInZoom = c.inZoom;
        v.numberRows = c.rows;
        v.lastBarInProgress = c.inProgress;
        XAxisLabels x;
        x.remake(v, false);
        EXPECT_EQ(x.lastPassWrote(), c.wrote);
        EXPECT_EQ(describe(x.marks()), c.marks);
    }
}

TEST_F(XAxisLabelsTest, AnAppendedRowIsMarkedAsIfThePassHadGoneOn)
{
    std::vector<double> d = twoHourlyDays();
    XAxisLabels x;
    x.remake(viewOf(d, kHourly, 440), true);  // no full pass yet: runs as one
    ASSERT_EQ(x.marks().size(), 13u);
    EXPECT_EQ(x.bottomTitle(), "2020||");

    FakeGraphControl g;
    x.writeTo(g);
    d.push_back(at(2020, 3, 3, 16, 0));
    x.remake(viewOf(d, kHourly, 440), true);
    ASSERT_EQ(x.marks().size(), 14u);
    EXPECT_EQ(describe({x.marks().back()}), "13G|h16");
    EXPECT_EQ(x.bottomTitle(), "||");
    x.writeTo(g);
    ASSERT_EQ(g.model().VertLineAnnotation.size(), 14);
    for (int i = 0; i < 14; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(g.VertLineAnnotation(i), x.marks()[size_t(i)].position);
        EXPECT_EQ(g.VertLineAnnotationType(i), x.marks()[size_t(i)].type);
        EXPECT_EQ(g.VertLineAnnotationText(i), x.marks()[size_t(i)].text);
    }
    EXPECT_EQ(g.MultiBottomTitles(0), "||");

    // An appended row out of view (zoomed on the first rows) writes nothing.
    XAxisView early = viewOf(d, kHourly, 440);
    early.zoomMode = true;
    early.horzScrollPos = 1;
    early.pointsInZoom = 5;
    x.remake(early, true);
    EXPECT_FALSE(x.lastPassWrote());
    EXPECT_EQ(x.marks().size(), 14u);
}

TEST_F(XAxisLabelsTest, AFullPassReplacesEveryMarkOfTheControl)
{
    FakeGraphControl g;
    for (int i = 0; i < 50; ++i) {
        g.setVertLineAnnotation(i, i);
        g.setVertLineAnnotationType(i, kXMarkTick);
        g.setVertLineAnnotationText(i, "old");
    }
    const std::vector<double> d = weeklyFridays(6);
    XAxisLabels x;
    x.remake(viewOf(d, kWeekly, 0), false);
    x.writeTo(g);
    EXPECT_EQ(g.model().VertLineAnnotation.size(), 6);
    EXPECT_EQ(g.model().VertLineAnnotationType.size(), 6);
    EXPECT_EQ(g.model().VertLineAnnotationText.size(), 6);
    EXPECT_EQ(g.VertLineAnnotationText(5), "");
    EXPECT_EQ(g.VertLineAnnotation(5), 5.5);
    EXPECT_EQ(g.MultiBottomTitles(0), "2020||");
}

TEST_F(XAxisLabelsTest, MoreThanSixteenBitsOfMarksIsAnOverflow)
{
    const std::vector<double> same(32769, at(2020, 3, 2, 10, 0));
    XAxisLabels x;
    EXPECT_EQ(test::errorOf([&] { x.remake(viewOf(same, kHourly, 400), false); }), 6);
    const std::vector<double> fits(32768, at(2020, 3, 2, 10, 0));
    XAxisLabels y;
    EXPECT_EQ(test::errorOf([&] { y.remake(viewOf(fits, kHourly, 400), false); }), 0);
    EXPECT_EQ(y.marks().size(), 32768u);
}

} // namespace
