// Data cluster: set-up, period boundaries of compressed bars, the compressed sets made on first
// request and the compression pass into time, tick, volume and range bars.

#include "ModelTestSupport.h"

#include "core/helpers/Frequency.h"
#include "core/rt/DateTime.h"

#include <array>
#include <bit>
#include <random>

using namespace corv;
using namespace corv::test;

namespace {

const float M = kMissingFloat;
const double kMinute1 = QORTEX1::FrequencyNew_Create(14, 1);
const double kMinute5 = QORTEX1::FrequencyNew_Create(14, 5);
const double kTickByTick = 27.0;

double at(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    return rt::DateSerial(y, mo, d) + rt::TimeSerial(h, mi, s);
}

// The end of an intraday period as the pass computes it: the midnight plus the time of day.
double periodEnd(int y, int mo, int d, int h, int mi)
{
    return rt::DateSerial(y, mo, d) + double(h * 3600 + mi * 60) / 86400.0;
}

// n one-minute dates from h:mi on.
std::vector<double> minutes(int y, int mo, int d, int h, int mi, int n)
{
    std::vector<double> out;
    for (int k = 0; k < n; ++k)
        out.push_back(at(y, mo, d, h, mi) + k / 1440.0);
    return out;
}

// n values from `from` on by steps of one, or all equal to `from` (step 0); the value at
// `missingAt` (0-based) missing.
std::vector<float> ramp(int n, float from, int missingAt = -1, float step = 1)
{
    std::vector<float> out;
    for (int k = 0; k < n; ++k)
        out.push_back(k == missingAt ? M : from + step * float(k));
    return out;
}

class CompressionTest : public ModelTest {
protected:
    // A data source at `frequency` with named columns and the given rows.
    static std::shared_ptr<datacluster> source(double frequency, const QStringList& names,
                                               const std::vector<double>& dates,
                                               const std::vector<std::vector<float>>& columns)
    {
        auto dc = std::make_shared<datacluster>();
        dc->Setup(0, frequency, 0);
        for (const auto& n : names)
            dc->AddOutput(n);
        dc->setNumberRows(int32_t(dates.size()));
        std::copy(dates.begin(), dates.end(), dc->IndexColumn()->values().begin());
        for (size_t j = 0; j < columns.size(); ++j)
            std::copy(columns[j].begin(), columns[j].end(), dc->OutputColumn(V(int(j + 1)))->values().begin());
        return dc;
    }

    static std::vector<double> datesAt(datacluster& dc, double f)
    {
        const auto v = dc.IndexColumnFreq(f)->values();
        return {v.begin(), v.end()};
    }
    static std::vector<float> columnAt(datacluster& dc, double f, int i)
    {
        return valuesOf(*dc.OutputColumnFreq(f, V(i)));
    }
    static std::vector<int32_t> listOf(const rt::Collection& c)
    {
        std::vector<int32_t> out;
        for (const auto& v : c)
            out.push_back(v.toLong());
        return out;
    }
    static QStringList namesAt(datacluster& dc, double f)
    {
        QStringList out;
        for (int32_t i = 1; i <= dc.NumberOutputsFreq(f); ++i)
            out << dc.OutputColumnFreq(f, V(i))->uniquename;
        return out;
    }

    // Makes the set of f and fills it.
    static void compress(datacluster& dc, double f)
    {
        ASSERT_TRUE(dc.IndexColumnFreq(f));
        dc.RefreshCompression(-1);
    }
};

} // namespace

// ---- Set-up -------------------------------------------------------------------------------

TEST_F(CompressionTest, SetupKeepsOrRenewsTheDateColumn)
{
    datacluster dc;
    dc.Setup(-1, kMinute5, 0);
    auto dates = dc.IndexColumn();
    EXPECT_EQ(dates->DataType, 5); // intraday
    EXPECT_EQ(dates->frequency, kMinute5);
    dates->setNumberRows(3);
    dc.Setup(0, kMinute5, -1);
    EXPECT_EQ(dc.IndexColumn(), dates);
    EXPECT_EQ(dates->NumberRows(), 3);
    EXPECT_EQ(dates->SaveDataValues, -1);
    // A date column of another name is replaced by a new, empty one.
    dates->name = "date";
    dc.Setup(0, kMinute5, 0);
    EXPECT_NE(dc.IndexColumn(), dates);
    EXPECT_EQ(dc.IndexColumn()->NumberRows(), 0);
    EXPECT_EQ(dc.IndexColumn()->name, "Date");
    // Set-up detaches the cluster from a chart-page cluster.
    dc.ChartPageClusterFlag = -1;
    dc.chartpagecluster = std::make_shared<datacluster>();
    dc.Setup(0, 6, 0);
    EXPECT_EQ(dc.ChartPageClusterFlag, 0);
    EXPECT_EQ(dc.chartpagecluster, nullptr);
    EXPECT_EQ(dc.IndexColumn()->DataType, 0);
}

// ---- Period boundaries ----------------------------------------------------------------------

TEST_F(CompressionTest, PeriodBoundaries)
{
    const double wed = at(2003, 1, 15, 10, 17, 42);
    const double end = 0.999988425925926;
    struct Row {
        const char* name;
        double frequency;
        double date;
        double next;
        double compare;
    };
    const Row rows[] = {
        {"daily", 6, wed, at(2003, 1, 15), at(2003, 1, 15) + end},
        {"tick code", 1, wed, at(2003, 1, 15), at(2003, 1, 15) + end},
        {"weekly from a Wednesday", 5, wed, at(2003, 1, 17), at(2003, 1, 17) + end},
        {"weekly from a Friday", 5, at(2003, 1, 17, 9), at(2003, 1, 17), at(2003, 1, 17) + end},
        {"weekly from a Saturday", 5, at(2003, 1, 18, 9), at(2003, 1, 24), at(2003, 1, 24) + end},
        {"weekly from a Sunday", 5, at(2003, 1, 19), at(2003, 1, 24), at(2003, 1, 24) + end},
        {"monthly ending on a Friday", 4, wed, at(2003, 1, 31), at(2003, 1, 31) + end},
        {"monthly ending on a Saturday", 4, at(2003, 5, 2), at(2003, 5, 30), at(2003, 5, 30) + end},
        {"monthly ending on a Sunday", 4, at(2003, 8, 2), at(2003, 8, 29), at(2003, 8, 29) + end},
        {"monthly in December", 4, at(2003, 12, 2), at(2003, 12, 31), at(2003, 12, 31) + end},
        {"yearly", 2, wed, at(2003, 12, 31), at(2003, 12, 31) + end},
        {"1-hour", QORTEX1::FrequencyNew_Create(7, 1), wed, at(2003, 1, 15, 11), at(2003, 1, 15, 11)},
        {"4-hour", QORTEX1::FrequencyNew_Create(7, 4), wed, at(2003, 1, 15, 12), at(2003, 1, 15, 12)},
        {"1-hour before midnight", QORTEX1::FrequencyNew_Create(7, 1), at(2003, 1, 15, 23, 30), at(2003, 1, 16),
         at(2003, 1, 16)},
        {"5-minute", kMinute5, wed, at(2003, 1, 15, 10, 20), at(2003, 1, 15, 10, 20)},
        {"5-minute on a boundary", kMinute5, at(2003, 1, 15, 10, 20), at(2003, 1, 15, 10, 25),
         at(2003, 1, 15, 10, 25)},
        {"legacy 5-minute code", 12, wed, at(2003, 1, 15, 10, 20), at(2003, 1, 15, 10, 20)},
        {"7-minute at 10:58", QORTEX1::FrequencyNew_Create(14, 7), at(2003, 1, 15, 10, 58), at(2003, 1, 15, 11, 3),
         at(2003, 1, 15, 11, 3)},
        {"7-minute at 11:01", QORTEX1::FrequencyNew_Create(14, 7), at(2003, 1, 15, 11, 1), at(2003, 1, 15, 11, 7),
         at(2003, 1, 15, 11, 7)},
        {"90-minute", QORTEX1::FrequencyNew_Create(14, 90), at(2003, 1, 15, 10, 17), at(2003, 1, 15, 11, 30),
         at(2003, 1, 15, 11, 30)},
        {"15-second", QORTEX1::FrequencyNew_Create(21, 15), wed, at(2003, 1, 15, 10, 17, 45),
         at(2003, 1, 15, 10, 17, 45)},
        {"legacy 15-second code", 17, wed, at(2003, 1, 15, 10, 17, 45), at(2003, 1, 15, 10, 17, 45)},
        {"quarterly: no rule", 3, wed, -5, -6},
        {"code 23: no rule", 23, wed, -5, -6},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        double next = -5, compare = -6;
        datacluster::zzz_next_compress_date(row.frequency, row.date, next, compare);
        EXPECT_EQ(next, row.next);
        EXPECT_EQ(compare, row.compare);
    }
    EXPECT_TRUE(prompts().isEmpty());
}

TEST_F(CompressionTest, EventBarsHaveNoPeriodAndOverflowIsReported)
{
    for (const int base : {22, 24, 27}) {
        SCOPED_TRACE(base);
        double next = -5, compare = -6;
        datacluster::zzz_next_compress_date(QORTEX1::FrequencyNew_Create(base, 10), 45000.5, next, compare);
        EXPECT_EQ(next, -5);
        EXPECT_EQ(compare, -6);
    }
    EXPECT_EQ(prompts(), (QStringList{"Next Compress Date unexpected frequency", "Next Compress Date unexpected frequency",
                                      "Next Compress Date unexpected frequency"}));
    double next = 0, compare = 0;
    EXPECT_EQ(errorOf([&] {
                  datacluster::zzz_next_compress_date(QORTEX1::FrequencyNew_Create(14, 40000), 45000.5, next, compare);
              }),
              6);
}

// ---- Compressed column set-up ---------------------------------------------------------------

TEST_F(CompressionTest, CompressedColumnsAndTheirCodes)
{
    struct Row {
        const char* name;
        double frequency;
        QStringList own;
        QStringList names;
        std::vector<int32_t> sources;
        std::vector<int32_t> codes;
    };
    const Row rows[] = {
        {"daily prices", 6, {"Open", "High", "Low", "Close", "Volume", "OpenInt"},
         {"Open", "High", "Low", "Close", "Volume", "OpenInt"}, {1, 2, 3, 4, 5, 6}, {2, 3, 4, 1, 5, 1}},
        {"tick-by-tick close and volume", kTickByTick, {"Close", "Volume"},
         {"Open", "High", "Low", "Close", "Volume"}, {1, 1, 1, 1, 2}, {2, 3, 4, 1, 5}},
        {"tick-by-tick with its own open", kTickByTick, {"O", "Close"}, {"O", "High", "Low", "Close"},
         {1, 2, 2, 2}, {2, 3, 4, 1}},
        {"n-tick bars synthesise nothing", QORTEX1::FrequencyNew_Create(27, 5), {"Close"}, {"Close"}, {1}, {1}},
        {"up, down and bid/ask statistics", 6, {"U", "d", "Bid Volume", "bid volume", "Avg Bid Trade Volume"},
         {"U", "d", "Bid Volume", "bid volume #2", "Avg Bid Trade Volume"}, {1, 2, 3, 4, 5}, {5, 5, 5, 1, 7}},
        {"two closes", 6, {"Close", "Close"}, {"Close", "Close #2"}, {1, 2}, {1, 1}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        auto dc = source(row.frequency, row.own, {}, {});
        const double dest = 5;
        EXPECT_EQ(dc->NumberOutputsFreq(dest), 0);
        dc->NeedsRefreshing = 0;
        dc->Make_Column_Compression(dest);
        const QString key = "5";
        EXPECT_EQ(namesAt(*dc, dest), row.names);
        EXPECT_EQ(listOf(*dc->OutputInput.item(key)), row.sources);
        EXPECT_EQ(listOf(*dc->OutputFunc.item(key)), row.codes);
        EXPECT_EQ(dc->NeedsRefreshing, -1);
        const auto first = dc->OutputColumnFreq(dest, V(1));
        EXPECT_EQ(first->frequency, dest);
        EXPECT_EQ(first->SaveDataValues, 0);
        EXPECT_EQ(first->NumberRows(), 0);
        const auto dates = dc->IndexColumnFreq(dest);
        EXPECT_EQ(dates->name, "Date");
        EXPECT_EQ(dates->uniquename, "@#$Date@#$");
        EXPECT_EQ(dc->NumberRowsFreq(dest), 0);
    }
}

TEST_F(CompressionTest, OnlyCoarserDestinationsOfSourcesGetColumns)
{
    // A cluster with inputs that is not a merged instrument: an empty date column, no columns.
    auto ind = source(6, {"Out"}, {}, {});
    ind->AddInput(std::make_shared<OutputObject>(), "In", 0, 0);
    EXPECT_EQ(ind->OutputColumnFreq(5, V(1)), nullptr);
    const auto weekly = ind->IndexColumnFreq(5);
    ASSERT_TRUE(weekly);
    EXPECT_EQ(ind->IndexColumnFreq(5), weekly);
    EXPECT_EQ(ind->NumberOutputsFreq(5), 0);
    // The same cluster of a merged instrument is compressed.
    ind->mergeobjectflag = -1;
    ASSERT_TRUE(ind->OutputColumnFreq(5, V(1)));
    EXPECT_EQ(ind->IndexColumnFreq(5), weekly);

    struct Row {
        const char* name;
        double own;
        double dest;
    };
    const Row untouched[] = {
        {"the own frequency", 6, 6},
        {"a finer destination", 5, 6},
        {"the plain tick code", 1, 6},
    };
    for (const auto& row : untouched) {
        SCOPED_TRACE(row.name);
        auto dc = source(row.own, {"Close"}, {}, {});
        const int32_t sets = dc->OutputFrequency.count();
        const int32_t dates = dc->IndexColumnObj.count();
        dc->Make_Column_Compression(row.dest);
        EXPECT_EQ(dc->OutputFrequency.count(), sets);
        EXPECT_EQ(dc->IndexColumnObj.count(), dates);
    }
    // Finer and tick requests on a daily cluster are served by its own columns.
    auto daily = source(6, {"Close"}, {}, {});
    for (const double f : {1.0, kMinute5, 6.0})
        EXPECT_EQ(daily->OutputColumnFreq(f, V(1)), daily->OutputColumn(V(1)));
    // A tick-by-tick cluster serves daily and 1-minute requests from compressed sets.
    auto ticks = source(kTickByTick, {"Close"}, {}, {});
    EXPECT_NE(ticks->OutputColumnFreq(6, V(1)), ticks->OutputColumn(V(1)));
    EXPECT_NE(ticks->OutputColumnFreq(kMinute1, V(1)), ticks->OutputColumn(V(1)));
    EXPECT_EQ(ticks->OutputFrequency.count(), 3);
}

// ---- Refresh of the compressed sets ---------------------------------------------------------

TEST_F(CompressionTest, SetsAreFilledOnceUnlessForced)
{
    const std::vector<double> days{at(2024, 3, 4), at(2024, 3, 5), at(2024, 3, 11)};
    auto dc = source(6, {"Close"}, days, {{1, 2, 3}});
    // Nothing before the first request, and counting does not create a set.
    EXPECT_EQ(dc->NumberOutputsFreq(5), 0);
    EXPECT_EQ(dc->OutputFrequency.count(), 1);
    ASSERT_TRUE(dc->OutputColumnFreq(5, V(1)));
    EXPECT_EQ(dc->NumberRowsFreq(5), 0);
    dc->RefreshCompression(0);
    EXPECT_EQ(datesAt(*dc, 5), (std::vector<double>{at(2024, 3, 8), at(2024, 3, 15)}));
    EXPECT_EQ(columnAt(*dc, 5, 1), (std::vector<float>{2, 3}));
    // Filled sets are recomputed only when forced.
    dc->OutputColumn(V(1))->setRow(3, 30);
    dc->RefreshCompression(0);
    EXPECT_EQ(columnAt(*dc, 5, 1), (std::vector<float>{2, 3}));
    dc->RefreshCompression(-1);
    EXPECT_EQ(columnAt(*dc, 5, 1), (std::vector<float>{2, 30}));
    // A cluster without rows is left alone, also when forced.
    dc->setNumberRows(0);
    dc->RefreshCompression(-1);
    EXPECT_EQ(dc->NumberRowsFreq(5), 2);
}

// ---- Compression pass: time bars ------------------------------------------------------------

TEST_F(CompressionTest, FiveMinuteBarsWithFillersWithinTheDay)
{
    for (const bool nextMorning : {false, true}) {
        SCOPED_TRACE(nextMorning ? "last row the next morning" : "last row the same day");
        std::vector<double> dates;
        std::vector<std::vector<float>> cols(5);
        auto addRow = [&](double date, float x) {
            dates.push_back(date);
            for (auto [c, v] : {std::pair{0, x}, {1, x + 0.5f}, {2, x - 0.5f}, {3, x + 0.25f}, {4, 10.0f}})
                cols[size_t(c)].push_back(v);
        };
        for (int m = 31; m <= 44; ++m)
            addRow(at(2024, 3, 4, 9, m), float(m));
        const double last = nextMorning ? at(2024, 3, 5, 10, 6) : at(2024, 3, 4, 10, 6);
        addRow(last, 66);
        auto dc = source(kMinute1, {"Open", "High", "Low", "Close", "Volume"}, dates, cols);
        compress(*dc, kMinute5);

        std::vector<double> wantDates{at(2024, 3, 4, 9, 35), at(2024, 3, 4, 9, 40), at(2024, 3, 4, 9, 45)};
        std::vector<std::vector<float>> want{{31, 35, 40}, {34.5f, 39.5f, 44.5f}, {30.5f, 34.5f, 39.5f},
                                             {34.25f, 39.25f, 44.25f}, {40, 50, 50}};
        if (!nextMorning) {
            // Skipped periods within the day: every price the last value of its column in the
            // 09:45 bar (the 09:44 row), no volume.
            const float lastOf[] = {44, 44.5f, 43.5f, 44.25f, 0};
            for (const int m : {50, 55, 60, 65}) {
                wantDates.push_back(at(2024, 3, 4, 9, 0) + m / 1440.0);
                for (size_t c = 0; c < 5; ++c)
                    want[c].push_back(lastOf[c]);
            }
        }
        wantDates.push_back(nextMorning ? at(2024, 3, 5, 10, 10) : at(2024, 3, 4, 10, 10));
        for (auto [c, v] : {std::pair{0, 66.0f}, {1, 66.5f}, {2, 65.5f}, {3, 66.25f}, {4, 10.0f}})
            want[size_t(c)].push_back(v);

        ASSERT_EQ(dc->NumberRowsFreq(kMinute5), int32_t(wantDates.size()));
        const auto got = datesAt(*dc, kMinute5);
        for (size_t r = 0; r < wantDates.size(); ++r)
            EXPECT_NEAR(got[r], wantDates[r], 1e-9) << "bar " << r + 1;
        for (int c = 1; c <= 5; ++c) {
            SCOPED_TRACE(c);
            EXPECT_EQ(columnAt(*dc, kMinute5, c), want[size_t(c - 1)]);
        }
    }
}

TEST_F(CompressionTest, IntradayBarsMatchALiteralWalk)
{
    // Rows about a minute apart with gaps, day changes and dates a fraction of a second off the
    // minute, compressed into minute and hour bars of sizes that divide the hour or not; the bars
    // must be those of a walk that finds the period of every bar's first row by the period rule.
    std::mt19937 random(11);
    std::vector<double> dates;
    std::vector<float> close;
    const double offsets[] = {0, 0.4, -0.4, 0.6, -0.6, 20, 59.6};
    double minute = at(2024, 3, 4, 9, 31) * 1440;
    for (int r = 0; r < 4000; ++r) {
        const unsigned gap = random() % 40;
        minute += gap < 30 ? 1 : gap < 38 ? 1 + random() % 20 : 600 + random() % 900;
        const double offset = random() % 3 == 0 ? offsets[random() % 7] : 0;
        dates.push_back(std::round(minute) / 1440 + offset / 86400);
        close.push_back(float(r));
    }
    for (const double dest : {QORTEX1::FrequencyNew_Create(14, 2), kMinute5, QORTEX1::FrequencyNew_Create(14, 7),
                              QORTEX1::FrequencyNew_Create(14, 13), QORTEX1::FrequencyNew_Create(14, 30),
                              QORTEX1::FrequencyNew_Create(14, 90), QORTEX1::FrequencyNew_Create(7, 1),
                              QORTEX1::FrequencyNew_Create(7, 5)}) {
        double f = dest;
        SCOPED_TRACE(testing::Message() << "base " << QORTEX1::FrequencyNew_GetBaseFrequency(f) << ", size "
                                        << QORTEX1::FrequencyNew_GetBarSize(f));
        const double inc = QORTEX1::FrequencyNew_GetBaseFrequency(f) == 7 ? QORTEX1::FrequencyNew_GetBarSize(f) / 24
                                                                          : QORTEX1::FrequencyNew_GetBarSize(f) / 1440;
        std::vector<double> wantDates;
        std::vector<float> wantClose;
        double next = 0, compare = 0;
        for (size_t r = 0; r <= dates.size(); ++r) {
            const bool end = r == dates.size();
            if (r == 0) {
                datacluster::zzz_next_compress_date(dest, dates[0], next, compare);
                continue;
            }
            if (!end && dates[r] < compare)
                continue;
            wantDates.push_back(next);
            wantClose.push_back(close[r - 1]);
            if (end)
                break;
            while (std::trunc(next) == std::trunc(dates[r])) {
                next += inc;
                if (!(dates[r] > next))
                    break;
                wantDates.push_back(next);
                wantClose.push_back(close[r - 1]);
            }
            datacluster::zzz_next_compress_date(dest, dates[r], next, compare);
        }
        auto dc = source(kMinute1, {"Close"}, dates, {close});
        compress(*dc, dest);
        const auto gotDates = datesAt(*dc, dest);
        ASSERT_EQ(gotDates.size(), wantDates.size());
        for (size_t b = 0; b < wantDates.size(); ++b)
            ASSERT_EQ(gotDates[b], wantDates[b]) << "bar " << b + 1;
        EXPECT_EQ(columnAt(*dc, dest, 1), wantClose);
    }
}

TEST_F(CompressionTest, TimeBarsOfCoarserPeriods)
{
    struct Row {
        const char* name;
        double own;
        double dest;
        std::vector<double> dates;
        std::vector<float> close;
        std::vector<float> volume;
        std::vector<double> wantDates;
        std::vector<float> wantClose;
        std::vector<float> wantVolume;
    };
    const Row rows[] = {
        {"intraday rows to a daily bar dated with the last row", kMinute5,
         6, {at(2024, 3, 4, 9, 35), at(2024, 3, 4, 15, 55), at(2024, 3, 5, 9, 35)}, {1, 2, 3}, {10, 20, 30},
         {at(2024, 3, 4, 15, 55), at(2024, 3, 5, 9, 35)}, {2, 3}, {30, 30}},
        {"daily rows to weekly bars dated Friday", 6, 5,
         {at(2024, 3, 4), at(2024, 3, 7), at(2024, 3, 11), at(2024, 3, 15)}, {1, 2, 3, 4}, {1, 1, 1, 1},
         {at(2024, 3, 8), at(2024, 3, 15)}, {2, 4}, {2, 2}},
        {"daily rows to monthly bars", 6, 4, {at(2024, 1, 2), at(2024, 1, 31), at(2024, 2, 1)}, {1, 2, 3},
         {1, 1, 1}, {at(2024, 1, 31), at(2024, 2, 29)}, {2, 3}, {2, 1}},
        {"daily rows to yearly bars", 6, 2, {at(2023, 6, 1), at(2024, 6, 1)}, {1, 2}, {5, 6},
         {at(2023, 12, 31), at(2024, 12, 31)}, {1, 2}, {5, 6}},
        {"one row", 6, 5, {at(2024, 3, 6)}, {7}, {1}, {at(2024, 3, 8)}, {7}, {1}},
        {"rows of one date share a bar", 6, 5, {at(2024, 3, 6), at(2024, 3, 6)}, {7, 8}, {1, 2},
         {at(2024, 3, 8)}, {8}, {3}},
        {"a column missing in a whole period", 6, 5, {at(2024, 3, 4), at(2024, 3, 5), at(2024, 3, 11)},
         {1, 2, 3}, {M, M, 4}, {at(2024, 3, 8), at(2024, 3, 15)}, {2, 3}, {M, 4}},
        {"7-minute bars: the last period of an hour ends in the next, a new day starts again", kMinute1,
         QORTEX1::FrequencyNew_Create(14, 7),
         {at(2024, 3, 4, 9, 55), at(2024, 3, 4, 9, 58), at(2024, 3, 4, 10, 2), at(2024, 3, 4, 10, 4),
          at(2024, 3, 5, 9, 31)},
         {1, 2, 3, 4, 5}, {1, M, 3, 4, 5},
         {periodEnd(2024, 3, 4, 9, 56), periodEnd(2024, 3, 4, 9, 63), periodEnd(2024, 3, 4, 10, 7),
          periodEnd(2024, 3, 5, 9, 35)},
         {1, 3, 4, 5}, {1, 3, 4, 5}},
        {"hourly bars: a long bar with a missing value, the first row of the next hour", kMinute1,
         QORTEX1::FrequencyNew_Create(7, 1), minutes(2024, 3, 4, 9, 31, 30), ramp(30, 10),
         ramp(30, 1, 17, 0), {periodEnd(2024, 3, 4, 10, 0), periodEnd(2024, 3, 4, 11, 0)}, {38, 39}, {28, 1}},
        {"quarterly has no period rule", 6, 3, {at(2024, 3, 4)}, {1}, {1}, {}, {}, {}},
        {"a finer destination changes nothing", 5, 6, {at(2024, 3, 4)}, {1}, {1}, {}, {}, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        auto dc = source(row.own, {"Close", "Volume"}, row.dates, {row.close, row.volume});
        dc->SetupFrequency(row.dest);
        dc->OutputInput.item(modeldetail::frequencyText(row.dest))->add(V(1));
        dc->OutputFunc.item(modeldetail::frequencyText(row.dest))->add(V(1));
        dc->zzz_AddOutputFreq(row.dest, "Close");
        dc->OutputInput.item(modeldetail::frequencyText(row.dest))->add(V(2));
        dc->OutputFunc.item(modeldetail::frequencyText(row.dest))->add(V(5));
        dc->zzz_AddOutputFreq(row.dest, "Volume");
        dc->IndexColumnObj.add(std::make_shared<DateColumnObject>(), modeldetail::frequencyText(row.dest));
        double dest = row.dest;
        dc->zzz_OutColumns_COMPRESS(dest);
        const auto key = modeldetail::frequencyText(row.dest);
        const auto dates = dc->IndexColumnObj.item(key)->values();
        EXPECT_EQ(std::vector<double>(dates.begin(), dates.end()), row.wantDates);
        EXPECT_EQ(valuesOf(*dc->OutputColumnObjs.item(key)->item(1)), row.wantClose);
        EXPECT_EQ(valuesOf(*dc->OutputColumnObjs.item(key)->item(2)), row.wantVolume);
    }
}

TEST_F(CompressionTest, CombinationCodesOverOneBar)
{
    // Own columns 1 (values) and 2 (no rows); destination columns with every code.
    auto dc = source(6, {"X", "Empty"}, {at(2024, 3, 4), at(2024, 3, 5), at(2024, 3, 6)}, {{4, M, 2}});
    dc->OutputColumn(V(2))->setNumberRows(0);
    const QString key = "5";
    dc->SetupFrequency(5);
    dc->IndexColumnObj.add(std::make_shared<DateColumnObject>(), key);
    for (int code = 1; code <= 8; ++code) {
        for (int src : {1, 2}) {
            dc->OutputInput.item(key)->add(V(src));
            dc->OutputFunc.item(key)->add(V(code));
            dc->zzz_AddOutputFreq(5, "C");
        }
    }
    double dest = 5;
    dc->zzz_OutColumns_COMPRESS(dest);
    const std::vector<float> want{2, 4, 4, 2, 6, 2, 3, 0};
    for (int code = 1; code <= 8; ++code) {
        SCOPED_TRACE(code);
        EXPECT_EQ(dc->OutputColumnObjs.item(key)->item(2 * code - 1)->row(1), want[size_t(code - 1)]);
        EXPECT_EQ(dc->OutputColumnObjs.item(key)->item(2 * code)->row(1), M); // no values in the bar
    }
}

// ---- Compression pass: event bars -----------------------------------------------------------

TEST_F(CompressionTest, TickVolumeAndRangeBars)
{
    struct Row {
        const char* name;
        double dest;
        QStringList names;
        std::vector<std::vector<float>> cols;
        int32_t rowCount;
        std::vector<double> wantDates;
        std::vector<float> wantLast; // the destination column made from the last own column
    };
    const Row rows[] = {
        {"3-tick bars from 10 rows", QORTEX1::FrequencyNew_Create(27, 3), {"Close"},
         {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}}, 10, {4, 7, 10}, {3, 6, 9}},
        {"3-tick bars completed by the last row", QORTEX1::FrequencyNew_Create(27, 3), {"Close"},
         {{1, 2, 3, 4, 5, 6, 7, 8, 9}}, 9, {4, 7, 9}, {3, 6, 9}},
        {"1000-share bars", QORTEX1::FrequencyNew_Create(22, 1000), {"Close", "Volume"},
         {{1, 2, 3, 4}, {400, 400, 300, 200}}, 4, {4}, {1100}},
        {"range bars of high and low", QORTEX1::FrequencyNew_Create(24, 2), {"High", "Low", "Close"},
         {{10, 11, 11, 12.5f, 12}, {9, 9.5f, 10, 11, 11}, {9.5f, 10, 10.5f, 12, 11.5f}}, 5, {3, 5}, {10, 12}},
        {"range bars of a close only", QORTEX1::FrequencyNew_Create(24, 2), {"Close"},
         {{10, 12, 11, 11.5f, 13}}, 5, {5}, {11.5f}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<double> dates;
        for (int r = 1; r <= row.rowCount; ++r)
            dates.push_back(r);
        auto dc = source(kTickByTick, row.names, dates, row.cols);
        compress(*dc, row.dest);
        EXPECT_EQ(datesAt(*dc, row.dest), row.wantDates);
        EXPECT_EQ(columnAt(*dc, row.dest, dc->NumberOutputsFreq(row.dest)), row.wantLast);
    }
}

TEST_F(CompressionTest, EmptySources)
{
    // A source without rows leaves its sets alone; one whose columns are empty writes missing values.
    auto dc = source(6, {"Close"}, {at(2024, 3, 4), at(2024, 3, 11)}, {});
    dc->OutputColumn(V(1))->setNumberRows(0);
    compress(*dc, 5);
    EXPECT_EQ(datesAt(*dc, 5), (std::vector<double>{at(2024, 3, 8), at(2024, 3, 15)}));
    EXPECT_EQ(columnAt(*dc, 5, 1), (std::vector<float>{M, M}));
}

TEST_F(CompressionTest, LongPeriodsWithMissingValues)
{
    // Three sessions of 390 one-minute rows with scattered missing values; the volume is missing
    // all through the second session. Daily and 5-minute bars must hold exactly what a row-by-row
    // walk gives, also without any missing value, which the pass takes without testing each value.
    for (const bool gaps : {true, false}) {
        std::mt19937 random(7);
        std::uniform_real_distribution<float> price(50, 150);
        std::vector<double> dates;
        std::vector<int> dayOf, fiveOf; // the bar of each row: its day, its 5-minute period
        std::vector<std::vector<float>> cols(5);
        for (int day = 0; day < 3; ++day) {
            for (int m = 1; m <= 390; ++m) {
                dates.push_back(at(2024, 3, 4 + day, 9, 30) + m / 1440.0);
                dayOf.push_back(day);
                fiveOf.push_back(day * 1000 + (30 + m) / 5);
                for (size_t c = 0; c < 5; ++c) {
                    const bool missing = gaps && (random() % 10 == 0 || (c == 4 && day == 1));
                    cols[c].push_back(missing ? M : price(random));
                }
            }
        }
        for (const double dest : {6.0, kMinute5}) {
            SCOPED_TRACE(std::string(gaps ? "with missing values, " : "without missing values, ") +
                         (dest == 6.0 ? "daily" : "5-minute"));
            const std::vector<int>& barOf = dest == 6.0 ? dayOf : fiveOf;
            auto dc = source(kMinute1, {"Open", "High", "Low", "Close", "Volume"}, dates, cols);
            compress(*dc, dest);
            int32_t bar = 0;
            for (size_t a = 0; a < dates.size(); ++bar) {
                size_t b = a;
                while (b < dates.size() && barOf[b] == barOf[a])
                    ++b;
                for (size_t c = 0; c < 5; ++c) {
                    float first = 0, last = 0, high = -M, low = M, sum = 0;
                    int n = 0;
                    for (size_t r = a; r < b; ++r) {
                        const float v = cols[c][r];
                        if (v == M)
                            continue;
                        if (n++ == 0)
                            first = v;
                        last = v;
                        sum += v;
                        high = std::max(high, v);
                        low = std::min(low, v);
                    }
                    const float want[] = {first, high, low, last, sum};
                    ASSERT_EQ(dc->OutputColumnFreq(dest, V(int(c + 1)))->row(bar + 1), n ? want[c] : M)
                        << "bar " << bar + 1 << ", column " << c + 1;
                }
                a = b;
            }
            EXPECT_EQ(dc->NumberRowsFreq(dest), bar);
            if (dest == 6.0) {
                EXPECT_EQ(dc->IndexColumnFreq(6)->row(3), dates.back());
            }
        }
    }
}

namespace {

// The compression into time bars taken literally, row by row: the period of a bar's first row,
// the bar written when a row reaches the period's end (and at the end of the rows), empty bars
// for the periods skipped within a day, every value but the missing one into the accumulators.
struct LiteralBars {
    std::vector<double> dates;
    std::vector<std::vector<float>> columns; // per source column and code 1 to 7
};

LiteralBars literalTimeBars(double own, double dest, const std::vector<double>& dates,
                            const std::vector<std::vector<float>>& sources)
{
    struct Acc {
        float sum = 0, first = 0, last = 0, max = -M, min = M;
        int32_t count = 0;
    };
    double f = dest;
    const int32_t base = QORTEX1::FrequencyNew_GetBaseFrequency(f);
    const double size = QORTEX1::FrequencyNew_GetBarSize(f);
    const double inc = base == 7 ? size / 24 : base == 14 ? size / 1440 : 3650000;
    LiteralBars out;
    out.columns.resize(sources.size() * 7);
    std::vector<Acc> acc(sources.size());
    const auto write = [&](bool filler, double date) {
        out.dates.push_back(date);
        for (size_t x = 0; x < sources.size(); ++x) {
            const Acc& a = acc[x];
            for (int code = 1; code <= 7; ++code) {
                float v = M;
                if (a.count > 0 || filler) {
                    const float values[] = {a.last,
                                            filler ? a.last : a.first,
                                            filler ? a.last : a.max,
                                            filler ? a.last : a.min,
                                            filler ? 0.0f : a.sum,
                                            filler ? 0.0f : float(a.count),
                                            filler ? 0.0f : float(double(a.sum) / double(a.count))};
                    v = values[code - 1];
                }
                out.columns[x * 7 + size_t(code - 1)].push_back(v);
            }
        }
    };
    double current = 0, next = 0, compare = 0;
    const size_t total = dates.size();
    for (size_t row = 0;; ++row) {
        const double lastCurrent = current;
        current = row < total ? dates[row] : double(M);
        bool complete = false;
        if (next == 0)
            datacluster::zzz_next_compress_date(dest, current, next, compare);
        else
            complete = current == double(M) || current >= compare;
        if (complete) {
            const bool onLastRow =
                dest <= 6 && own > 6 && next < lastCurrent && std::trunc(next) == std::trunc(lastCurrent);
            write(false, onLastRow ? lastCurrent : next);
            while (current != double(M) && std::trunc(next) == std::trunc(current)) {
                next += inc;
                if (!(current > next))
                    break;
                for (auto& a : acc)
                    a.count = 0;
                write(true, next);
            }
            if (current != double(M))
                datacluster::zzz_next_compress_date(dest, current, next, compare);
            for (auto& a : acc) {
                a.sum = 0;
                a.count = 0;
                a.max = -M;
                a.min = M;
                a.last = 0;
            }
        }
        if (current == double(M))
            break;
        for (size_t x = 0; x < sources.size(); ++x) {
            if (row >= sources[x].size() || sources[x][row] == M)
                continue;
            const float v = sources[x][row];
            Acc& a = acc[x];
            a.last = v;
            a.sum += v;
            if (v > a.max)
                a.max = v;
            if (v < a.min)
                a.min = v;
            if (++a.count == 1)
                a.first = v;
        }
    }
    return out;
}

std::vector<uint32_t> bitsOf(const std::vector<float>& v)
{
    std::vector<uint32_t> out;
    for (const float x : v)
        out.push_back(std::bit_cast<uint32_t>(x));
    return out;
}

} // namespace

TEST_F(CompressionTest, TimeBarsMatchALiteralWalkOverRandomRows)
{
    // Random one-minute and daily rows across a year end: gaps within and between days, rows at
    // a period's end, rows of one time, now and then a row earlier than the one before, missing
    // values from none to many, zeros of either sign, a column shorter than the dates and an
    // empty one; every combination code of every column, for minute, hour, day, week and month
    // bars. The bars, their dates and every value (to the bit) must be the literal walk's.
    std::mt19937 random(2024);
    const double kMinute7 = QORTEX1::FrequencyNew_Create(14, 7), kHour1 = QORTEX1::FrequencyNew_Create(7, 1),
                 kHour2 = QORTEX1::FrequencyNew_Create(7, 2);
    for (int trial = 0; trial < 60; ++trial) {
        const bool daily = trial % 4 == 3;
        const double own = daily ? 6.0 : kMinute1;
        const int n = trial % 10 == 0 ? trial % 3 : int(random() % 4000);
        const double missingRate = std::array{0.0, 0.0, 0.001, 0.05, 0.5}[size_t(trial % 5)];
        std::vector<double> dates;
        double t = daily ? at(2023, 12, 1) : at(2023, 12, 27, 9, 30);
        for (int r = 0; r < n; ++r) {
            const unsigned kind = random() % 100;
            if (daily)
                t += kind < 80 ? 1 : kind < 95 ? 2 + random() % 4 : 0;
            else if (kind < 85)
                t += 1.0 / 1440;
            else if (kind < 93)
                t += double(2 + random() % 30) / 1440;
            else if (kind < 96)
                t += 0.5 + double(random() % 1000) / 1440;
            else if (kind < 98)
                t += double(random() % 3 - 1) / 86400;
            // else: the same time again
            dates.push_back(t);
            if (random() % 500 == 0 && r > 0)
                std::swap(dates[size_t(r)], dates[size_t(r - 1)]);
        }
        std::vector<std::vector<float>> cols(4);
        for (size_t c = 0; c < cols.size(); ++c) {
            const int rows = c == 2 ? n * 2 / 3 : c == 3 ? 0 : n;
            for (int r = 0; r < rows; ++r) {
                const unsigned kind = random() % 1000;
                // Some rows of values no greater than 0, whose highest is often a zero.
                float v = trial % 7 == 5 ? std::array{0.0f, -0.0f, -0.5f, -1.0f}[random() % 4]
                                         : float(int(random() % 2000) - 1000) * 0.125f;
                if (double(random() % 10000) < missingRate * 10000)
                    v = M;
                else if (kind < 20)
                    v = kind % 2 ? 0.0f : -0.0f;
                else if (kind < 22)
                    v = 3.3e38f;
                cols[c].push_back(v);
            }
        }
        for (const double dest : daily ? std::vector<double>{5, 4} : std::vector<double>{kMinute5, kMinute7, kHour1, kHour2, 6, 5}) {
            SCOPED_TRACE(testing::Message() << "trial " << trial << ", " << n << " rows, destination " << dest);
            auto dc = source(own, {"A", "B", "C", "D"}, dates, {cols[0], cols[1], cols[2]});
            dc->OutputColumn(V(3))->setNumberRows(int32_t(cols[2].size()));
            dc->OutputColumn(V(4))->setNumberRows(0);
            const QString key = modeldetail::frequencyText(dest);
            dc->SetupFrequency(dest);
            for (int c = 1; c <= 4; ++c) {
                for (int code = 1; code <= 7; ++code) {
                    dc->OutputInput.item(key)->add(V(c));
                    dc->OutputFunc.item(key)->add(V(code));
                    dc->zzz_AddOutputFreq(dest, "C");
                }
            }
            dc->IndexColumnObj.add(std::make_shared<DateColumnObject>(), key);
            double f = dest;
            dc->zzz_OutColumns_COMPRESS(f);
            const LiteralBars want = literalTimeBars(own, dest, dates, cols);
            const auto got = dc->IndexColumnObj.item(key)->values();
            ASSERT_EQ(std::vector<double>(got.begin(), got.end()), want.dates);
            for (size_t i = 0; i < want.columns.size(); ++i)
                ASSERT_EQ(bitsOf(valuesOf(*dc->OutputColumnObjs.item(key)->item(int32_t(i + 1)))),
                          bitsOf(want.columns[i]))
                    << "column " << i / 7 + 1 << ", code " << i % 7 + 1;
        }
    }
}
