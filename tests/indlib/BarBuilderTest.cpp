// Real-time bar builder: time, volume, range and tick bars built from batches of ticks.

#include <tqrind32/barbuilder.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

constexpr double kMissingD = 3.4E38;  // the host's Double missing marker
constexpr float kMissingF = 3.4E38f;

// One series as the host keeps it: a bar row, a date column, output columns and the flags.
struct Series
{
    int columns = 5;       // bar columns in use (5, or 16 with tick-by-tick columns)
    int capacity = 50;
    double frequency = 6;  // daily code 6, sub-minute threshold 14
    double barLength = 1.0 / 288;
    int base = 8;
    double barSize = 0;
    int server = 1;
    int tickByTick = 0;
    double tz = 0;

    std::vector<double> barRows = std::vector<double>(2 * 17, 0.0);  // two series, row length 17
    std::vector<double> dates = std::vector<double>(50, 0.0);
    std::vector<std::vector<float>> cols = std::vector<std::vector<float>>(16, std::vector<float>(50, 0.0f));
    std::vector<float*> colPtrs;
    std::int32_t rowCount = 0;
    std::int32_t newTick = 0, newData = 0, refresh = 0, tradeSeen = 1, inProgress = 0, lastRow = 0;

    std::vector<double> t, v, vol, type;

    double* bar() { return barRows.data() + 17; }  // series row 2
    void add(double time, double value, double volume, double tickType = 0)
    {
        t.push_back(time);
        v.push_back(value);
        vol.push_back(volume);
        type.push_back(tickType);
    }
    std::int32_t estimate(int start = 1, int end = -1)
    {
        if (end < 0) end = static_cast<int>(t.size());
        return AddRealTimeDataPointC2_NumRowsNeeded(t.data(), v.data(), vol.data(), type.data(), start,
                                                    end, barLength, base, barSize, 22, 24, 27, 0, 1);
    }
    std::int32_t run(int start = 1, int end = -1)
    {
        if (end < 0) end = static_cast<int>(t.size());
        colPtrs.clear();
        for (auto& c : cols) colPtrs.push_back(c.data());
        const std::int32_t r = AddRealTimeDataPointC2(
            t.data(), v.data(), vol.data(), type.data(), start, end, barRows.data(), 2, 17,
            frequency, barLength, base, barSize, dates.data(), colPtrs.data(), columns, &rowCount,
            capacity, server, tickByTick, &newTick, &newData, &refresh, &tradeSeen, &inProgress,
            &lastRow, tz, 14, 4, 6, 22, 24, 27, 0, 2, 4, 2, 7, 5, 7, 8, 6, columns, 1);
        t.clear();
        v.clear();
        vol.clear();
        type.clear();
        return r;
    }
    float out(int column, int row) const { return cols[column - 1][row - 1]; }
};

constexpr double kDay = 46000.0;
double at(int h, int m, int s) { return kDay + (h * 3600 + m * 60 + s) / 86400.0; }

TEST(DateTimeCleanup, RoundsToTheNearestFifthOfASecond)
{
    const double sec = 1.0 / 86400;
    const double base = 45000 + 3600 * sec;
    EXPECT_NEAR(date_time_cleanup(base + 0.09 * sec), base, 1e-9);
    EXPECT_NEAR(date_time_cleanup(base + 0.11 * sec), base + 0.2 * sec, 1e-9);
    EXPECT_EQ(date_time_cleanup(45000.0), 45000.0);
}

TEST(BarBuilder, InvalidTicksAndUnmaintainedQuotesChangeOnlyTheTickFlag)
{
    Series s;
    s.add(at(10, 0, 0), kMissingD, 5);   // missing value
    s.add(0.0, 10, 5);                   // no date-time
    s.add(at(10, 0, 1), 10, 5, 2);       // bid while tick-by-tick columns are off
    s.add(at(10, 0, 1), 10, 5, 9);       // other type
    EXPECT_EQ(s.run(), 1);
    EXPECT_EQ(s.newTick, 0);
    EXPECT_EQ(s.rowCount, 0);
    EXPECT_EQ(s.bar()[0], 0.0);
    EXPECT_EQ(s.bar()[7], 0.0);
}

TEST(BarBuilder, FiveMinuteBarsAreLabelledByTheirEnd)
{
    Series s;
    s.add(at(10, 4, 59), 10, 1);
    EXPECT_EQ(s.run(), 1);
    EXPECT_NEAR(s.bar()[0], at(10, 5, 0), 1e-9);
    EXPECT_EQ(s.newTick, -1);
    EXPECT_EQ(s.tradeSeen, 0);
    EXPECT_EQ(s.rowCount, 0);  // nothing stored yet

    s.add(at(10, 5, 0), 11, 2);  // exactly on the boundary: next interval, stores the first bar
    s.add(at(10, 6, 0), 9, 3);
    EXPECT_EQ(s.estimate(), 0 + 1);
    EXPECT_EQ(s.run(), 1);
    EXPECT_EQ(s.rowCount, 1);
    EXPECT_NEAR(s.dates[0], at(10, 5, 0), 1e-9);
    EXPECT_EQ(s.out(1, 1), 10.0f);
    EXPECT_EQ(s.out(5, 1), 1.0f);
    EXPECT_NEAR(s.bar()[0], at(10, 10, 0), 1e-9);
    EXPECT_EQ(s.bar()[1], 11.0);  // open
    EXPECT_EQ(s.bar()[2], 11.0);  // high
    EXPECT_EQ(s.bar()[3], 9.0);   // low
    EXPECT_EQ(s.bar()[4], 9.0);   // close
    EXPECT_EQ(s.bar()[5], 5.0);   // volume
    EXPECT_EQ(s.newData, -1);
    EXPECT_EQ(s.inProgress, -1);
}

TEST(BarBuilder, TradeInTheLastStoredBarUpdatesItInPlaceAndEarlierTradesAreIgnored)
{
    Series s;
    s.rowCount = 1;
    s.dates[0] = at(10, 5, 0);
    for (int c = 1; c <= 4; ++c) s.cols[c - 1][0] = 10;
    s.cols[4][0] = 100;
    s.bar()[0] = at(10, 10, 0);
    s.bar()[1] = 20;
    s.add(at(10, 3, 0), 12, 7);  // bar end 10:05 = last stored row
    s.add(at(9, 50, 0), 99, 7);  // earlier bar: ignored
    EXPECT_EQ(s.run(), 1);
    EXPECT_EQ(s.out(2, 1), 12.0f);
    EXPECT_EQ(s.out(3, 1), 10.0f);
    EXPECT_EQ(s.out(4, 1), 12.0f);
    EXPECT_EQ(s.out(5, 1), 107.0f);
    EXPECT_EQ(s.lastRow, 0);
    EXPECT_EQ(s.newData, -1);
    EXPECT_NEAR(s.bar()[0], at(10, 10, 0), 1e-9);  // bar in progress unchanged
    EXPECT_EQ(s.bar()[1], 20.0);
}

TEST(BarBuilder, TickBarsCompleteOnTheThirdTrade)
{
    Series s;
    s.barLength = 0;
    s.base = 27;
    s.barSize = 3;
    s.frequency = 27 - 3 / 1e12;
    s.tickByTick = 1;
    s.columns = 16;
    for (int i = 0; i < 7; ++i) s.add(at(10, 0, i), 10 + i, 1);
    EXPECT_EQ(s.estimate(), 7 / 3 + 1);
    EXPECT_EQ(s.run(), 1);
    EXPECT_EQ(s.rowCount, 2);
    EXPECT_EQ(s.out(1, 1), 10.0f);
    EXPECT_EQ(s.out(4, 1), 12.0f);
    EXPECT_EQ(s.out(6, 1), 3.0f);  // ticks
    EXPECT_EQ(s.out(7, 1), kMissingF);  // no quotes: bid..last columns missing
    EXPECT_EQ(s.out(16, 1), kMissingF);
    EXPECT_EQ(s.out(1, 2), 13.0f);
    EXPECT_EQ(s.refresh, -1);
    EXPECT_EQ(s.inProgress, 0);
    EXPECT_EQ(s.bar()[0] != 0.0, true);  // seventh trade opened a bar
    EXPECT_EQ(s.bar()[6], 1.0);
}

TEST(BarBuilder, TickBarsCompleteWithoutTickByTickColumns)
{
    Series s;
    s.barLength = 0;
    s.base = 27;
    s.barSize = 2;
    for (int i = 0; i < 4; ++i) s.add(at(10, 0, i), 10 + i, 1);
    EXPECT_EQ(s.run(), 1);
    EXPECT_EQ(s.rowCount, 2);
}

TEST(BarBuilder, OverfullVolumeBarCarriesTheRemainderIntoTheNextBar)
{
    Series s;
    s.barLength = 0;
    s.base = 22;
    s.barSize = 100;
    s.frequency = 22 - 100 / 1e12;
    s.tickByTick = 1;
    s.columns = 16;
    s.add(at(10, 0, 0), 10, 80);
    s.add(at(10, 0, 1), 11, 50);
    EXPECT_EQ(s.estimate(), 130 / 100 + 1);
    EXPECT_EQ(s.run(), 1);
    EXPECT_EQ(s.rowCount, 1);
    EXPECT_EQ(s.out(5, 1), 100.0f);
    EXPECT_EQ(s.out(4, 1), 11.0f);
    EXPECT_EQ(s.bar()[1], 11.0);
    EXPECT_EQ(s.bar()[5], 30.0);
    EXPECT_EQ(s.bar()[6], 2.0);  // the opening pass and the remainder each count a tick
}

TEST(BarBuilder, VolumeBarsOfSizeZeroMakeOneBarPerTrade)
{
    Series s;
    s.barLength = 0;
    s.base = 22;
    s.barSize = 0;
    s.add(at(10, 0, 0), 10, 80);
    s.add(at(10, 0, 1), 11, 50);
    EXPECT_EQ(s.estimate(), 2);
    EXPECT_EQ(s.run(), 1);
    EXPECT_EQ(s.rowCount, 2);
    EXPECT_EQ(s.out(5, 2), 50.0f);
}

TEST(BarBuilder, RangeBarsBreakWhenThePriceLeavesTheRange)
{
    Series s;
    s.barLength = 0;
    s.base = 24;
    s.barSize = 1.0;
    s.add(at(10, 0, 0), 10.5, 1);
    s.add(at(10, 0, 1), 9.5, 1);
    s.add(at(10, 0, 2), 10.2, 1);  // inside: updates only
    EXPECT_EQ(s.run(), 1);
    EXPECT_EQ(s.rowCount, 0);
    EXPECT_EQ(s.bar()[4], 10.2);
    s.add(at(10, 0, 3), 10.6, 1);
    EXPECT_EQ(s.run(), 1);
    EXPECT_EQ(s.rowCount, 1);
    EXPECT_EQ(s.out(2, 1), 10.5f);
    EXPECT_EQ(s.out(3, 1), 9.5f);
    EXPECT_EQ(s.bar()[1], 10.6);
    EXPECT_EQ(s.inProgress, -1);
}

TEST(BarBuilder, RangeEstimateCountsFromTheSecondTick)
{
    Series s;
    s.barLength = 0;
    s.base = 24;
    s.barSize = 1.0;
    s.add(at(10, 0, 0), 10.5, 1);
    s.add(at(10, 0, 1), 10.4, 1);
    s.add(at(10, 0, 2), 12.0, 1);  // joins the range of the second tick
    EXPECT_EQ(s.estimate(), 1);
    s.add(at(10, 0, 3), 12.1, 1);  // range 10.4..12.0 is over the size: a new bar
    EXPECT_EQ(s.estimate(), 2);
}

TEST(BarBuilder, RangeEstimateNeedsARangeAboveTheSizeLessTheTolerance)
{
    // 2.000001 - 1E-6 is exactly 2: the estimate's range 0..2 is not above it, so 3 starts no
    // bar there, while the builder's own rule (at least the size less 1E-6) would break.
    Series s;
    s.barLength = 0;
    s.base = 24;
    s.barSize = 2.000001;
    s.add(at(10, 0, 0), 2.0, 1);
    s.add(at(10, 0, 1), 3.0, 1);
    EXPECT_EQ(s.estimate(), 0);
}

TEST(BarBuilder, QuotesAndBidAskTradesWithTickByTickColumns)
{
    Series s;
    s.barLength = 1.0 / 86400;  // one-second bars
    s.frequency = 20;
    s.tickByTick = 1;
    s.columns = 16;
    s.add(at(10, 0, 0), 9.9, 3, 2);   // bid
    s.add(at(10, 0, 0), 10.1, 4, 4);  // ask
    s.add(at(10, 0, 0), 9.9, 10);     // bid trade
    s.add(at(10, 0, 0), 10.2, 6);     // ask trade
    s.add(at(10, 0, 0), 10.0, 1);     // between: not counted
    EXPECT_EQ(s.run(), 1);
    const double* e = s.bar();
    EXPECT_EQ(e[7], 9.9);
    EXPECT_EQ(e[9], 3.0);
    EXPECT_EQ(e[8], 10.1);
    EXPECT_EQ(e[10], 4.0);
    EXPECT_EQ(e[11], 1.0);
    EXPECT_EQ(e[13], 10.0);
    EXPECT_EQ(e[15], 10.0);
    EXPECT_EQ(e[12], 1.0);
    EXPECT_EQ(e[14], 6.0);
    EXPECT_EQ(e[6], 3.0);
}

TEST(BarBuilder, ReverseOrderAndTooLittleRoom)
{
    Series s;
    s.barLength = 0;
    s.base = 27;
    s.barSize = 1;
    s.capacity = 1;
    s.add(at(10, 0, 0), 1, 1);
    s.add(at(10, 0, 1), 2, 1);
    s.add(at(10, 0, 2), 3, 1);
    // end to start: the tick at element 3 comes first
    EXPECT_EQ(s.run(3, 1), 0);
    EXPECT_EQ(s.rowCount, 3);
    EXPECT_EQ(s.out(1, 1), 3.0f);
    EXPECT_EQ(s.out(1, 2), 0.0f);  // rows beyond the capacity are not written
}

TEST(BarBuilder, OlderBuilderNeedsOneOfItsServersForQuotes)
{
    std::vector<double> t{at(10, 0, 0)}, v{9.9}, vol{3};
    std::vector<std::int32_t> type{2};
    std::vector<double> rows(17, 0.0), dates(4);
    std::vector<float> c(4);
    std::vector<float*> cols(16, c.data());
    std::int32_t rc = 0, f1 = 0, f2 = 0, f3 = 0, f4 = 0, f5 = 0, f6 = 0;
    auto call = [&](int server) {
        return AddRealTimeDataPointC(t.data(), v.data(), vol.data(), type.data(), 1, 1, rows.data(), 1,
                                     17, 20, 1.0 / 86400, 8, 0, dates.data(), cols.data(), 16, &rc, 4,
                                     server, 1, &f1, &f2, &f3, &f4, &f5, &f6, 0, 14, 4, 6, 22, 24, 27,
                                     0, 2, 4, 2, 7, 5, 7, 8, 6, 16);
    };
    EXPECT_EQ(call(3), 1);
    EXPECT_EQ(rows[7], 0.0);
    EXPECT_EQ(call(7), 1);
    EXPECT_EQ(rows[7], 9.9);
}

TEST(BarBuilder, OutOfRangePositionsAndUnusableRowsAreHarmless)
{
    std::vector<double> t{46000.5, 46000.6}, v{10, 11}, vol{1, 1}, type{0, 2};
    std::vector<double> rows(17, 0.0), dates(4);
    std::vector<float> c(4);
    std::vector<float*> cols(16, c.data());
    std::int32_t rc = 0, f1 = 0, f2 = 0, f3 = 0, f4 = 0, f5 = 0, f6 = 0;
    // Element positions far outside the 17-element row, a huge column count in use.
    EXPECT_EQ(AddRealTimeDataPointC2(t.data(), v.data(), vol.data(), type.data(), 1, 2, rows.data(), 1,
                                     17, 20, 1.0 / 86400, 8, 0, dates.data(), cols.data(), 16, &rc, 4,
                                     1, 1, &f1, &f2, &f3, &f4, &f5, &f6, 0, 14, 4, 6, 22, 24, 27, 0, 2,
                                     4, 2, 7, 900, -5, 70000, 1 << 30, INT32_MAX, 1),
              1);
    EXPECT_EQ(rows[1], 10.0);
    // No usable bar row: nothing is processed.
    EXPECT_EQ(AddRealTimeDataPointC2(t.data(), v.data(), vol.data(), type.data(), 1, 2, rows.data(), 0,
                                     17, 20, 1.0 / 86400, 8, 0, dates.data(), cols.data(), 16, &rc, 4,
                                     1, 1, &f1, &f2, &f3, &f4, &f5, &f6, 0, 14, 4, 6, 22, 24, 27, 0, 2,
                                     4, 2, 7, 5, 7, 8, 6, 16, 1),
              1);
    EXPECT_EQ(rc, 0);
}

} // namespace
