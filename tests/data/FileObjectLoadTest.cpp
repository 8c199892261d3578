#include "data/FileObject.h"

#include "core/helpers/Frequency.h"
#include "core/helpers/Globals.h"
#include "model/ColumnObject.h"
#include "model/DateColumnObject.h"

#include "DataTestFixture.h"
#include "RecordingFeedServer.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace corv;

namespace {

// A feed hub that records its calls and serves what the test sets.
class FakeHub : public KVXFeedLibrary {
public:
    QStringList calls;
    float answer = -1;
    int32_t rows = 0;
    float KVXREQUESTFREQ2(const QString& ticker, float interval, double startdate, float lastInterval) override
    {
        calls << QStringLiteral("REQUESTFREQ2 %1 %2 %3 %4").arg(ticker).arg(interval).arg(startdate).arg(lastInterval);
        return answer;
    }
    int32_t KVXGETNUMROWS2(const QString& ticker, float interval, float useInterval) override
    {
        calls << QStringLiteral("GETNUMROWS2 %1 %2 %3").arg(ticker).arg(interval).arg(useInterval);
        return rows;
    }
};

class LoadTest : public test::DataFormatTest {
protected:
    QTemporaryDir dir;
    int reads = 0;       // corrections applied after a read
    int lastBarReads = 0;
    int historyReads = 0;
    std::shared_ptr<FakeHub> hub = std::make_shared<FakeHub>();
    std::shared_ptr<test::RecordingFeedServer> server = std::make_shared<test::RecordingFeedServer>();

    void SetUp() override
    {
        auto& s = fileObjectServices();
        s.readCorrections = [this](FileObject&, bool lastrow) { ++(lastrow ? lastBarReads : reads); };
        s.readRealTimeColumns = [this](FileObject&, double, double, int32_t) { ++historyReads; };
        s.kvxFeed = hub;
        s.rtServer = server;
        QORTEX1::globals().RealTimeServer_EndofDayFlag = 1;
    }

    // A text series file of `bars` daily bars with one Close column.
    std::shared_ptr<FileObject> textSeries(int bars)
    {
        QFile f(dir.filePath(QStringLiteral("S.csv")));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("h1\r\nh2\r\nh3\r\n");
        for (int i = 0; i < bars; ++i)
            f.write(QByteArray::number(40000 + i) + ",1.5\r\n");
        f.close();
        auto fo = std::make_shared<FileObject>();
        int16_t bits = 0x21;
        fo->SetupTQRASCII(dir.path() + QLatin1Char('/'), QStringLiteral("S"), QStringLiteral("S"),
                          QStringLiteral("Series"), 2, bits);
        return fo;
    }

    std::shared_ptr<FileObject> serverSeries(int16_t type, double freq)
    {
        auto fo = std::make_shared<FileObject>();
        fo->FileType = type;
        fo->Symbol = QStringLiteral("ES");
        fo->name = QStringLiteral("E-mini");
        fo->setFrequency(freq);
        fo->setupCluster();
        int16_t bits = 125;
        fo->zzz_processcolumnbits(bits);
        return fo;
    }
};

TEST_F(LoadTest, PassMemoAnswersRepeatsOfAWalk)
{
    auto f = textSeries(3);
    EXPECT_EQ(f->Refresh(12, 1, 7, 0, {}, 0, 0), -1);
    EXPECT_EQ(f->cluster()->NumberRows(), 3);
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(f->Refresh(13, 1, 7, 0, {}, 0, 0), -1); // remembered, nothing done
    EXPECT_EQ(f->GraphIDList.count(), 1);
    // A circular walk with the same id number is remembered apart: the values are unchanged and
    // this page has seen them.
    EXPECT_EQ(f->Refresh(12, 1, 7, -1, {}, 0, 0), 0);
    EXPECT_EQ(reads, 1);
}

TEST_F(LoadTest, UnchangedValuesReachEachChartPageOnce)
{
    auto f = textSeries(3);
    ASSERT_EQ(f->Refresh(12, 1, 1, 0, {}, 0, 0), -1);
    EXPECT_EQ(f->GraphIDList.item(1), QStringLiteral("12:1"));
    EXPECT_EQ(f->Refresh(12, 2, 2, 0, {}, 0, 0), -1); // a new page gets them once
    EXPECT_EQ(f->Refresh(12, 2, 3, 0, {}, 0, 0), 0);
    EXPECT_EQ(f->Refresh(12, 1, 4, 0, {}, 0, 0), 0);
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(f->LastNormalRefreshResult, 0);

    // A forced recalculation reloads and resets the pages to the asking one.
    fileObjectServices().ForceRecalculateFlag = true;
    EXPECT_EQ(f->Refresh(12, 2, 5, 0, {}, 0, 0), -1);
    fileObjectServices().ForceRecalculateFlag = false;
    EXPECT_EQ(reads, 2);
    EXPECT_EQ(f->GraphIDList.count(), 1);
    EXPECT_EQ(f->GraphIDList.item(1), QStringLiteral("12:2"));

    // So does a time-zone shift, once.
    f->UserTimeZoneFlag = true;
    EXPECT_EQ(f->Refresh(12, 2, 6, 0, {}, 0, 0), -1);
    EXPECT_FALSE(f->UserTimeZoneFlag);
    EXPECT_EQ(reads, 3);
    EXPECT_EQ(f->Refresh(12, 2, 7, 0, {}, 0, 0), 0);
}

TEST_F(LoadTest, FileDateDecidesOnlyForDialDataAndTheExportDirectory)
{
    double fileDate = 100;
    fileObjectServices().getFileDate = [&](const QString&, const QString&, const QString&, int16_t, double) {
        return fileDate;
    };
    auto f = textSeries(2);
    f->Refresh(1, 1, 1, 0, {}, 0, 0);
    fileDate = 200;
    EXPECT_EQ(f->Refresh(1, 1, 2, 0, {}, 0, 0), 0); // a text series: the file date is not looked up
    EXPECT_EQ(f->LastDateTime, 0);
    f->Category = 18;
    EXPECT_EQ(f->Refresh(1, 1, 3, 0, {}, 0, 0), -1);
    EXPECT_EQ(f->LastDateTime, 200);
    EXPECT_EQ(f->Refresh(1, 1, 4, 0, {}, 0, 0), 0);
    EXPECT_EQ(reads, 2);
}

TEST_F(LoadTest, PlaceholderIsNeverRead)
{
    FileObject f;
    f.SetupNull(QStringLiteral("X"), 0, QStringLiteral("X"), QStringLiteral("/p/"), QStringLiteral("x"), 4);
    EXPECT_EQ(f.Refresh(1, 1, 1, 0, {}, 0, 0), -1);
    EXPECT_EQ(reads, 0);
    EXPECT_EQ(f.CorrectData, 0);
}

TEST_F(LoadTest, FeedHubSeriesWithoutAFirstDateLoadsNothing)
{
    auto f = serverSeries(16, 6);
    EXPECT_EQ(f->Refresh(1, 1, 1, 0, {}, 0, 0), -1);
    EXPECT_TRUE(hub->calls.isEmpty());
    EXPECT_EQ(f->LastNormalRefreshResult, 0); // the remembered result is not changed

    // With a first date it asks the hub first; a hub that cannot serve the series gets a
    // history request, and nothing is loaded.
    EXPECT_EQ(f->Refresh(1, 1, 2, 0, {}, 40000, 0), -1);
    ASSERT_EQ(hub->calls.size(), 2);
    EXPECT_EQ(hub->calls[0], QStringLiteral("REQUESTFREQ2 ES 1440 40000 -1"));
    EXPECT_EQ(server->calls,
              QStringList{"RequestSymbol ES|E-mini|Future|6|40000|Date/Time,Open,High,Low,Close,Volume"});
    EXPECT_EQ(f->Usefreq, -1);
    EXPECT_EQ(historyReads, 0);
    EXPECT_EQ(reads, 1); // the corrections are still applied
}

TEST_F(LoadTest, FeedHubServingTheSeriesLoadsItsRows)
{
    hub->answer = 1440;
    hub->rows = 10;
    auto f = serverSeries(16, 6);
    EXPECT_EQ(f->Refresh(1, 1, 1, 0, {}, 40000, 0), -1);
    EXPECT_EQ(f->Usefreq, 6);
    EXPECT_EQ(hub->calls,
              (QStringList{"REQUESTFREQ2 ES 1440 40000 -1", "GETNUMROWS2 ES 1440 1440"}));
    EXPECT_EQ(server->calls, QStringList{"AddItem ES 6"});
    EXPECT_EQ(historyReads, 1);
}

TEST_F(LoadTest, EndOfDayGateStopsDailyServerSeries)
{
    QORTEX1::globals().RealTimeServer_EndofDayFlag = 0;
    auto f = serverSeries(13, 6);
    EXPECT_EQ(f->Refresh(1, 1, 1, 0, {}, 40000, 0), -1);
    EXPECT_TRUE(server->calls.isEmpty());
    EXPECT_EQ(reads, 0);

    // An intraday series passes the gate: registered, then its history is read.
    auto g = serverSeries(13, QORTEX1::FrequencyNew_Create(14, 5));
    EXPECT_EQ(g->Refresh(1, 1, 2, 0, {}, 40000, 0), -1);
    EXPECT_EQ(server->calls, QStringList{QStringLiteral("AddItem ES %1").arg(g->frequency)});
    EXPECT_EQ(historyReads, 1);
    EXPECT_EQ(reads, 1);
}

TEST_F(LoadTest, TradeStation2000iHasNoEndOfDayGate)
{
    QORTEX1::globals().RealTimeServer_EndofDayFlag = 0;
    auto f = serverSeries(14, 6);
    f->Refresh(1, 1, 1, 0, {}, 40000, 0);
    EXPECT_EQ(server->calls, QStringList{"AddItem ES 6"});
    EXPECT_EQ(historyReads, 1);
}

} // namespace
