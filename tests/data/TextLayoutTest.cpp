#include "data/TextLayout.h"

#include "core/AppContext.h"
#include "core/helpers/Frequency.h"
#include "core/rt/Clock.h"
#include "core/rt/DateTime.h"
#include "core/rt/Regional.h"

#include "DataTestFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace corv;
using namespace corv::ASCII;
using rt::DateSerial;
using rt::TimeSerial;

namespace {

using TextLayoutTest = test::DataFormatTest;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

QStringList lines(std::initializer_list<const char*> l)
{
    QStringList out;
    for (const char* s : l)
        out.append(QString::fromLatin1(s));
    return out;
}

// n daily rows (weekdays) after a label row.
QStringList dailyFile(int n, const char* label = "Date,Open,High,Low,Close")
{
    QStringList out{QString::fromLatin1(label)};
    double d = DateSerial(2020, 1, 6);
    for (int i = 0; i < n; ++i) {
        out.append(rt::formatWindowsDate(d, "yyyy-MM-dd") + ",1,2,0.5,1.5");
        d += rt::Weekday(d) == 6 ? 3 : 1;
    }
    return out;
}

} // namespace

TEST_F(TextLayoutTest, DelimiterCounting)
{
    struct Row {
        const char* name;
        const char* text;
        const char* delim;
        int count;
    };
    const Row rows[] = {
        {"plain", "a,b,c", ",", 2},
        {"trailing delimiter not counted", "a,b,", ",", 1},
        {"quoted comma", "a,\"b,c\",d", ",", 2},
        {"quoted first field", "\"x,y\",z", ",", 1},
        {"unpartnered quote", "a,\"b,c", ",", 2},
        {"none", "abc", ",", 0},
        {"empty", "", ",", 0},
        {"only a delimiter", ",", ",", 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(zzz_ASCII_Delimeter_Occurences(QString::fromLatin1(row.text), QString::fromLatin1(row.delim)),
                  row.count);
    }
    EXPECT_EQ(zzz_ASCII_Delimeter_Occurences(QString(100001, QLatin1Char(',')), ","), 0);
    EXPECT_EQ(zzz_ASCII_Delimeter_Occurences(QString(99999, QLatin1Char(',')) + "a", ","), 99999);
}

TEST_F(TextLayoutTest, DelimiterChoiceAndNumberForm)
{
    TextLayout l;
    // Four rows are never enough; five are.
    EXPECT_FALSE(ASCII_Setup(l, dailyFile(3), "X.TXT", ","));
    ASSERT_TRUE(ASCII_Setup(l, dailyFile(4), "X.TXT", ","));
    EXPECT_EQ(l.delimeter, ",");
    EXPECT_EQ(l.ForceUSNumberFormat, 0) << "the list separator wins first";
    ASSERT_TRUE(ASCII_Setup(l, dailyFile(10), "X.TXT", ";"));
    EXPECT_EQ(l.delimeter, ",");
    EXPECT_EQ(l.ForceUSNumberFormat, -1) << "the comma as fourth candidate";
    EXPECT_EQ(l.number_columns, 5);
    EXPECT_EQ(l.date_column, 1);
    EXPECT_EQ(l.time_column, 0);
    EXPECT_EQ(l.label_row, 1);
    EXPECT_EQ(l.first_data_row, 2);
    EXPECT_EQ(l.Symbol, "X");
    EXPECT_EQ(l.name, "X.TXT");
    EXPECT_EQ(l.frequency, 6.0);
    EXPECT_EQ(l.startdate, float(DateSerial(2020, 1, 6)));
    EXPECT_EQ(l.column_labels.size(), 2048u);
    EXPECT_EQ(l.column_labels[4], "Close");
}

TEST_F(TextLayoutTest, TitlesLabelsAndNames)
{
    struct Row {
        const char* name;
        QStringList rows;
        const char* file;
        bool ok;
        const char* symbol;
        const char* title;
        int label_row;
        int date_column;
        int time_column;
    };
    QStringList twoTitles = dailyFile(8, " date ,Time,Price");
    for (int i = 1; i < twoTitles.size(); ++i)
        twoTitles[i] = twoTitles[i].section(',', 0, 0) + ",10:00,5";
    twoTitles.prepend("Acme Corp");
    twoTitles.prepend("ACME");
    QStringList oneTitle = dailyFile(8);
    oneTitle.prepend("Acme daily prices");
    QStringList late = dailyFile(8);
    for (int i = 0; i < 10; ++i)
        late.prepend("junk,junk,junk,junk,junk");
    QStringList row10 = dailyFile(8);
    for (int i = 0; i < 9; ++i)
        row10.prepend("junk,junk,junk,junk,junk");
    const Row rows[] = {
        {"two title rows", twoTitles, "A.B.TXT", true, "ACME", "Acme Corp", 3, 1, 2},
        {"one title row", oneTitle, "ABC.TXT", true, "ABC", "Acme daily prices", 2, 1, 0},
        {"no dot in the name", dailyFile(8), "PRICES", true, "PRICES", "PRICES", 1, 1, 0},
        {"date label on row 10", row10, "X.TXT", true, "X", "X.TXT", 10, 1, 0},
        {"date label on row 11", late, "X.TXT", false, "X", "X.TXT", 11, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TextLayout l;
        EXPECT_EQ(ASCII_Setup(l, row.rows, row.file, ","), row.ok);
        EXPECT_EQ(l.Symbol, QString::fromLatin1(row.symbol));
        EXPECT_EQ(l.name, QString::fromLatin1(row.title));
        EXPECT_EQ(l.label_row, row.label_row);
        EXPECT_EQ(l.date_column, row.date_column);
        EXPECT_EQ(l.time_column, row.time_column);
    }
    TextLayout l;
    ASSERT_TRUE(ASCII_Setup(l, lines({"Date,,Close", "1/2/2002,1,2", "1/3/2002,1,2", "1/4/2002,1,2", "1/7/2002,1,2"}),
                            "X", ","));
    EXPECT_EQ(l.column_labels[1], "Column #2");
    EXPECT_FALSE(ASCII_Setup(l, lines({"Date", "1/2/2002", "1/3/2002", "1/4/2002", "1/7/2002"}), "X", ","))
        << "a single column finds no delimiter";
}

TEST_F(TextLayoutTest, SixDigitDateOrder)
{
    TextLayout l;
    // Month-first order: 010598, 010698 lie one day apart read regionally, 31 days year-first.
    QStringList mdy = lines({"Date,Close", "010598,1", "010698,1", "010798,1", "010898,1", "010998,1"});
    ASSERT_TRUE(ASCII_Setup(l, mdy, "X", ","));
    EXPECT_FALSE(l.YYMMDDflag);
    EXPECT_EQ(l.frequency, 6.0);
    // Year-first texts of consecutive days.
    QStringList ymd = lines({"Date,Close", "980105,1", "980106,1", "980107,1", "980108,1", "980109,1"});
    ASSERT_TRUE(ASCII_Setup(l, ymd, "X", ","));
    EXPECT_TRUE(l.YYMMDDflag);
    EXPECT_EQ(l.frequency, 6.0);
    // Day-first regional order: the regional readings of 010598, 010698 are 31 days apart too; tie.
    rt::RegionalSettings rs;
    rs.shortDate = "dd/MM/yyyy";
    rs.iDate = 1;
    rt::Regional::set(rs);
    ASSERT_TRUE(ASCII_Setup(l, lines({"Date,Close", "010598,1", "010698,1", "010798,1", "010898,1", "010998,1"}), "X",
                            ","));
    EXPECT_TRUE(l.YYMMDDflag);
}

TEST_F(TextLayoutTest, FrequencyEstimate)
{
    auto run = [](const std::vector<double>& dates, const std::vector<double>& times = {}) {
        return zzz_determine_column_frequency(std::int32_t(dates.size()), dates, times);
    };
    const double d0 = DateSerial(2020, 1, 6); // a Monday
    std::vector<double> weekdays, weekly, monthly, minutes5, hourly, descending, within;
    for (int i = 0, d = 0; i < 50; ++i) {
        weekdays.push_back(d0 + d);
        d += (i % 5 == 4) ? 3 : 1;
        weekly.push_back(d0 + 7 * i);
        monthly.push_back(DateSerial(2020, 1 + i, 31));
        minutes5.push_back(d0 + TimeSerial(9, 0, 0) + i * 300 / 86400.0);
        hourly.push_back(d0 + i / 8 + TimeSerial(9 + i % 8, 0, 0));
        descending.push_back(d0 - i / 8);
        within.push_back(d0);
    }
    std::vector<double> descTimes;
    for (int i = 0; i < 50; ++i)
        descTimes.push_back(TimeSerial(16, 0, 0) - (i % 8) * 3600 / 86400.0);
    EXPECT_EQ(run(weekdays), 6.0);
    EXPECT_EQ(run(weekly), 5.0);
    EXPECT_EQ(run(monthly), 4.0);
    EXPECT_EQ(run(minutes5), QORTEX1::FrequencyNew_Create(14, 5));
    EXPECT_EQ(run(hourly), QORTEX1::FrequencyNew_Create(14, 60)) << "60-minute bars, not code 7";
    EXPECT_EQ(run(descending, descTimes), 6.0) << "negative time steps count nowhere";
    EXPECT_EQ(run({d0}), 6.0) << "a single row is daily";
    EXPECT_EQ(run({}), 0.0);
    EXPECT_EQ(run({d0, kNaN, kNaN}), 0.0);
    // Identical dates: step 0 seconds goes to counter 27 (n-tick base).
    EXPECT_EQ(run(within), 27.0);
    // 50 rows (49 steps): a counter needs at least 10 steps to win; two-day steps count as "other".
    auto mixed = [&](int fiveMinuteSteps) {
        std::vector<double> v;
        double d = d0;
        for (int i = 0; i < 49 - fiveMinuteSteps; ++i, d += 2)
            v.push_back(d);
        v.push_back(d);
        for (int i = 0; i < fiveMinuteSteps; ++i)
            v.push_back(d + (i + 1) * 300 / 86400.0);
        return v;
    };
    EXPECT_EQ(run(mixed(10)), QORTEX1::FrequencyNew_Create(14, 5));
    EXPECT_EQ(run(mixed(9)), 1.0) << "the other-day counter stays the winner";
}
