// A chart series handed to the TradeStation bridge: which rows, in which form, and the names the
// chart reports missing once.

#include "ChartFileTestSupport.h"

#include "adapters/link/TradeStationLink.h"
#include "core/rt/Clock.h"
#include "core/rt/DateTime.h"
#include "core/rt/Missing.h"
#include "model/ColumnObject.h"
#include "model/DateColumnObject.h"
#include "realtime/RealTime.h"

#include <QObject>

#include <cmath>

using namespace corv;
using namespace corv::test;
using adapters::ExportRow;

namespace {

// A clock whose timer moves on by ten seconds at every read, through midnight.
class SteppingClock : public rt::Clock {
public:
    double now() const override { return 45000; }
    double timer() const override { return seconds = std::fmod(seconds + 10, 86400.0); }
    mutable double seconds = 86370;
};

} // namespace

// The feed window of the feed hub: each request for data appends one bar to the series.
class FeedWindow : public QObject {
    Q_OBJECT
public:
    std::function<void()> onGetData;
    int requests = 0;
    Q_INVOKABLE void GetData()
    {
        ++requests;
        if (onGetData)
            onGetData();
    }
};

namespace {

class SeriesHandOffTest : public ChartDocumentTest {
protected:
    SeriesHandOffTest()
    {
        host->tradeStation5 = true;
        file = source("ES");
        page = std::make_shared<datacluster>();
        page->Setup(-1, 6.0, 0);
        page->AddInput(refTo(file, 4), QString(), 0, 0);
        g.DataClusters.add(page);
        g.Files.add(file);
        g.GraphSeriesHost::data = page;
        g.frequency = 6;
    }

    // The display name of the chart's only series.
    QString seriesName() const { return page->InputSource(rt::Variant::fromLong(1))->name(); }

    // n bars from `start`, `step` days apart, with values 1, 2, 3 ...
    void fill(int32_t n, double start, double step)
    {
        file->data()->setNumberRows(n);
        double* dates = file->data()->IndexColumn()->RowPointer(1);
        auto values = file->data()->OutputColumn(rt::Variant::fromLong(4))->values();
        for (int32_t i = 0; i < n; ++i) {
            dates[i] = start + i * step;
            values[size_t(i)] = float(i + 1);
        }
    }
    std::span<float> values() { return file->data()->OutputColumn(rt::Variant::fromLong(4))->values(); }
    static std::vector<ExportRow>& handed() { return adapters::tradeStationLink().exportRows; }

    Graph_Window g;
    std::shared_ptr<FileObject> file;
    std::shared_ptr<datacluster> page;
};

TEST_F(SeriesHandOffTest, DailySeriesHandsOverItsLast5000RowsWithoutTrailingMissingValues)
{
    fill(7000, rt::DateSerial(2001, 3, 14), 1);
    for (int32_t k = 6998; k <= 7000; ++k)
        values()[size_t(k - 1)] = kMissingFloat;
    values()[6000] = kMissingFloat; // inside the range: handed over as it is
    ASSERT_TRUE(g.DLLExport(seriesName().toLower(), 0));
    ASSERT_EQ(handed().size(), 5000u);
    const double first = rt::DateSerial(2001, 3, 14) + 1997;
    EXPECT_EQ(handed().front(),
              (ExportRow{(rt::Year(first) - 1900) * 10000 + rt::Month(first) * 100 + rt::Day(first), -1, 1998}));
    EXPECT_EQ(handed()[6000 - 1997].value, kMissingFloat);
    EXPECT_EQ(handed().back().value, 6997);
    EXPECT_EQ(handed().back().time, -1);
}

TEST_F(SeriesHandOffTest, IntradayBarsCarryTheirTimeAndTradeStationsDate)
{
    g.frequency = 9.999999999995;
    const double day = rt::DateSerial(2005, 6, 1);
    fill(2, day + rt::TimeSerial(9, 35, 40), rt::TimeSerial(6, 25, 0));
    ASSERT_TRUE(g.DLLExport(seriesName(), 0));
    EXPECT_EQ(handed(), (std::vector<ExportRow>{{1050601, 935, 1}, {1050601, 1600, 2}}));
    // A date of the last century.
    handed().clear();
    g.frequency = 6;
    fill(1, rt::DateSerial(1999, 12, 31), 1);
    ASSERT_TRUE(g.DLLExport(seriesName(), 0));
    EXPECT_EQ(handed(), (std::vector<ExportRow>{{991231, -1, 1}}));
}

TEST_F(SeriesHandOffTest, EmptySeriesHandsOverOneRowOfZeros)
{
    ASSERT_TRUE(g.DLLExport(seriesName(), 0));
    EXPECT_EQ(handed(), (std::vector<ExportRow>{{0, 0, 0}}));
}

TEST_F(SeriesHandOffTest, MissingNameIsReportedOnceUntilFoundAgain)
{
    fill(3, 40000, 1);
    EXPECT_FALSE(g.DLLExport("Nothing", 0));
    EXPECT_TRUE(g.DLLExport("NOTHING", 0));
    EXPECT_EQ(g.ExportNamesNotFound, QStringList({"NOTHING"}));
    EXPECT_TRUE(handed().empty());
    // The name comes and goes: found once, a later miss is reported again.
    g.ExportNamesNotFound.append(seriesName().toUpper());
    EXPECT_TRUE(g.DLLExport(seriesName(), 0));
    EXPECT_EQ(g.ExportNamesNotFound, QStringList({"NOTHING"}));
}

TEST_F(SeriesHandOffTest, OlderLinkOnlyLooksTheSeriesUp)
{
    host->tradeStation5 = false;
    fill(3, 40000, 1);
    EXPECT_TRUE(g.DLLExport(seriesName(), 0));
    EXPECT_FALSE(g.DLLExport("Nothing", 0));
    EXPECT_TRUE(handed().empty());
}

TEST_F(SeriesHandOffTest, FeedHubIsGivenTimeForTheRequestedBar)
{
    auto clock = std::make_shared<SteppingClock>();
    AppContext::current().setService<rt::Clock>(clock);
    QORTEX1::globals().RealTimeServer = 6;
    FeedWindow feed;
    QORTEX1::globals().RTLink = &feed;
    fill(2, 40000, 1);
    // The requested bar arrives with the third request.
    feed.onGetData = [&] {
        if (feed.requests == 3)
            fill(3, 40000, 1);
    };
    const long drains = RealTime::items().processBufferCalls;
    ASSERT_TRUE(g.DLLExport(seriesName(), 40002));
    EXPECT_EQ(feed.requests, 3);
    EXPECT_EQ(handed().size(), 3u);
    // Each request is followed by a drain of the quote buffer.
    EXPECT_EQ(RealTime::items().processBufferCalls, drains + 3);
    // A bar that never comes: the wait ends after a minute with the rows as they stand.
    feed.onGetData = nullptr;
    feed.requests = 0;
    handed().clear();
    ASSERT_TRUE(g.DLLExport(seriesName(), 40010));
    EXPECT_EQ(feed.requests, 5);
    EXPECT_EQ(handed().size(), 3u);
    QORTEX1::globals().RTLink = nullptr;
}

} // namespace

#include "SeriesHandOffTest.moc"
