#include "data/FileObject.h"

#include "core/helpers/Frequency.h"
#include "core/helpers/Globals.h"
#include "data/RealTimeTables.h"
#include "model/ColumnObject.h"
#include "model/DateColumnObject.h"

#include "DataTestFixture.h"

#include <QObject>

#include <gtest/gtest.h>

using namespace corv;

namespace {

class FakeChart : public QObject, public GraphLink {
public:
    bool loaded = true;
    QStringList calls;
    bool GraphLoaded() override { return loaded; }
    void UpdateFullBar(const QString& ticker, double lastDate, double ServerTime, bool recalculate,
                       int32_t newDataFlag) override
    {
        calls << QStringLiteral("%1 %2 %3 %4 %5")
                     .arg(ticker)
                     .arg(lastDate, 0, 'f', 6)
                     .arg(ServerTime)
                     .arg(recalculate)
                     .arg(newDataFlag);
    }
};

class Connected : public RTServer {
public:
    bool connected = true;
    bool ServerConnected() override { return connected; }
};

class BarChecksTest : public test::DataFormatTest {
protected:
    std::shared_ptr<Connected> server = std::make_shared<Connected>();
    FakeChart chartA, chartB;

    void SetUp() override
    {
        fileObjectServices().rtServer = server;
        QORTEX1::globals().RealTimeServer = 2;
        QORTEX1::globals().AllowTickbyTick = true;
    }

    // A 5-minute QuoteCom series of two rows with a bar in progress at 10:05.
    std::unique_ptr<FileObject> series(double freq = QORTEX1::FrequencyNew_Create(14, 5))
    {
        auto f = std::make_unique<FileObject>();
        f->SetupRealTime(QStringLiteral("ES"), QString(), 0, freq, false);
        f->cluster()->setNumberRows(2);
        f->cluster()->IndexColumn()->setRow(1, 45000 + 595.0 / 1440);
        f->cluster()->IndexColumn()->setRow(2, 45000 + 600.0 / 1440);
        auto& cells = RealTime::tables().rtfiledata[size_t(f->RTfileuniqueid)];
        cells[0] = 45000 + 605.0 / 1440;
        for (size_t i = 1; i < cells.size(); ++i)
            cells[i] = double(i) + 0.5;
        f->LastBarinProgress = 1;
        f->GraphLinks.add(&chartA);
        f->GraphLinks.add(&chartB);
        return f;
    }
    double cell0(const FileObject& f) { return RealTime::tables().rtfiledata[size_t(f.RTfileuniqueid)][0]; }
    void clearRows(FileObject& f) { f.cluster()->setNumberRows(0); } // nothing to save at the end
};

TEST_F(BarChecksTest, ExpiredBarBecomesARowAndTheChartsAreTold)
{
    auto f = series();
    const double late = 611.0 / 1440;
    f->CheckLastBar(605.0 / 1440 + 1.0 / 1440 * 4); // before the bar's end
    EXPECT_EQ(f->cluster()->NumberRows(), 2);
    f->CheckLastBar(late);
    ASSERT_EQ(f->cluster()->NumberRows(), 3);
    EXPECT_EQ(f->cluster()->IndexColumn()->row(3), 45000 + 605.0 / 1440);
    EXPECT_EQ(f->cluster()->OutputColumn(rt::Variant::fromLong(4))->row(3), 4.5f);
    EXPECT_EQ(cell0(*f), 0);
    EXPECT_EQ(f->LastBarinProgress, 0);
    EXPECT_TRUE(f->NeedToUpdate);

    chartB.loaded = false;
    f->CheckLastBarUpdate(late);
    EXPECT_FALSE(f->NeedToUpdate);
    EXPECT_EQ(f->LastNewDataFlagLastDate, 45000 + 605.0 / 1440);
    ASSERT_EQ(chartA.calls.size(), 1);
    EXPECT_EQ(chartA.calls[0], QStringLiteral("ES %1 %2 0 0").arg(45000 + 605.0 / 1440, 0, 'f', 6).arg(late));
    EXPECT_TRUE(chartB.calls.isEmpty());
    clearRows(*f);
}

TEST_F(BarChecksTest, NothingCloses)
{
    struct Row {
        const char* name;
        bool connected;
        int16_t server;
        double freq;
        double barDate;
        bool flagCleared;
    };
    const double tick = QORTEX1::FrequencyNew_Create(27, 1);
    const double fiveMin = QORTEX1::FrequencyNew_Create(14, 5);
    const Row rows[] = {
        {"disconnected", false, 2, fiveMin, -1, false},
        {"no server chosen", true, 0, fiveMin, -1, false},
        {"n-tick bars", true, 2, tick, -1, false},
        {"no bar in the cell", true, 2, fiveMin, 0, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        server->connected = row.connected;
        auto f = series(row.freq);
        QORTEX1::globals().RealTimeServer = row.server;
        if (row.barDate >= 0)
            RealTime::tables().rtfiledata[size_t(f->RTfileuniqueid)][0] = row.barDate;
        f->CheckLastBar(0.99);
        EXPECT_EQ(f->cluster()->NumberRows(), 2);
        EXPECT_EQ(f->LastBarinProgress, row.flagCleared ? 0 : 1);
        EXPECT_FALSE(f->NeedToUpdate);
        clearRows(*f);
        QORTEX1::globals().RealTimeServer = 2;
    }
}

TEST_F(BarChecksTest, UpdateWaitsForALoadedChart)
{
    auto f = series();
    chartA.loaded = chartB.loaded = false;
    f->NeedToUpdate = true;
    f->CheckLastBarUpdate(0.5);
    EXPECT_TRUE(f->NeedToUpdate);
    EXPECT_TRUE(chartA.calls.isEmpty());
    clearRows(*f);

    // A daily series tells the charts but keeps its last-date memo.
    auto d = series(6);
    chartA.loaded = true;
    d->NeedToUpdate = true;
    d->LastNewDataFlagLastDate = 7;
    d->CheckLastBarUpdate(0.5);
    EXPECT_EQ(d->LastNewDataFlagLastDate, 7);
    EXPECT_EQ(chartA.calls.size(), 1);
    clearRows(*d);
}

TEST_F(BarChecksTest, ShiftTimesMovesIntradayDatesAndThePendingBar)
{
    auto f = series(QORTEX1::FrequencyNew_Create(14, 1));
    f->ShiftTimes(0);
    EXPECT_FALSE(f->UserTimeZoneFlag);
    const double hour = 1.0 / 24;
    const double pending = cell0(*f);
    f->ShiftTimes(hour);
    EXPECT_EQ(f->cluster()->IndexColumn()->row(1), 45000 + 595.0 / 1440 + hour);
    EXPECT_EQ(f->cluster()->IndexColumn()->row(2), 45000 + 600.0 / 1440 + hour);
    EXPECT_EQ(cell0(*f), pending + hour);
    EXPECT_EQ(f->LastNewDataFlagLastDate, 45000 + 600.0 / 1440 + hour);
    EXPECT_TRUE(f->UserTimeZoneFlag);
    EXPECT_EQ(chartA.calls.size(), 1);
    EXPECT_EQ(chartB.calls.size(), 1);
    clearRows(*f);

    // No rows: only the pending bar moves; no chart is called.
    chartA.calls.clear();
    auto empty = series(QORTEX1::FrequencyNew_Create(14, 1));
    clearRows(*empty);
    const double p2 = cell0(*empty);
    empty->ShiftTimes(hour);
    EXPECT_EQ(cell0(*empty), p2 + hour);
    EXPECT_TRUE(empty->UserTimeZoneFlag);
    EXPECT_TRUE(chartA.calls.isEmpty());

    // Daily series are never shifted.
    auto daily = series(6);
    daily->ShiftTimes(hour);
    EXPECT_EQ(daily->cluster()->IndexColumn()->row(1), 45000 + 595.0 / 1440);
    EXPECT_FALSE(daily->UserTimeZoneFlag);
    clearRows(*daily);
}

} // namespace
