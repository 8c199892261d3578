#include "data/FileObject.h"

#include "core/helpers/Frequency.h"
#include "core/helpers/Globals.h"
#include "core/rt/DateTime.h"
#include "core/ui/MessageBox.h"
#include "data/RealTimeTables.h"
#include "model/ColumnObject.h"

#include "DataTestFixture.h"
#include "RecordingFeedServer.h"

#include <gtest/gtest.h>

#include <deque>

using namespace corv;

namespace {

// A feed hub whose answers come from a script: the intervals it serves in turn, then its table's
// labels (column 1, the date, included). It records every call.
class ScriptedHub : public KVXFeedLibrary {
public:
    QStringList calls;
    std::deque<float> served;
    std::vector<QByteArray> labels;
    int32_t columnsOverride = -1;

    float KVXREQUESTFREQ2(const QString& ticker, float interval, double startdate, float lastInterval) override
    {
        calls << QStringLiteral("REQUESTFREQ2 %1 %2 %3 %4").arg(ticker).arg(interval).arg(startdate).arg(lastInterval);
        const float r = served.empty() ? -1 : served.front();
        if (!served.empty())
            served.pop_front();
        return r;
    }
    int32_t KVXGETNUMCOLS2(const QString& ticker, float useInterval) override
    {
        calls << QStringLiteral("GETNUMCOLS2 %1 %2").arg(ticker).arg(useInterval);
        return columnsOverride >= 0 ? columnsOverride : int32_t(labels.size());
    }
    int32_t KVXGETLABEL2(const QString&, float, int32_t column, QByteArray& label) override
    {
        EXPECT_EQ(label, QByteArray(20, ' '));
        const QByteArray text = size_t(column) <= labels.size() ? labels[size_t(column - 1)] : QByteArray("X");
        label.replace(0, std::min<qsizetype>(text.size(), label.size()), text.left(label.size()));
        return 1;
    }
};

class FeedHubSetupTest : public test::DataFormatTest {
protected:
    std::shared_ptr<ui::ScriptedMessageBox> box = ui::ScriptedMessageBox::install();
    std::shared_ptr<ScriptedHub> hub = std::make_shared<ScriptedHub>();
    std::shared_ptr<test::RecordingFeedServer> server = std::make_shared<test::RecordingFeedServer>();
    int serverLoads = 0;

    FeedHubSetupTest()
    {
        FileObjectServices& s = fileObjectServices();
        s.kvxFeed = hub;
        s.rtServer = server;
        s.RealTimeServer_Load = [this] { ++serverLoads; };
        QORTEX1::globals().RealTimeServer = 6;
        QORTEX1::globals().AllowTickbyTick = true;
    }
    bool setUp(FileObject& f, double freq, int16_t bits = 0, double start = 0,
               const rt::KeyedList<QString>& names = {})
    {
        return f.SetupKVXFeed(QStringLiteral("ES"), QStringLiteral("E-mini"), 0, freq, start, bits, names);
    }
    static QStringList outputs(FileObject& f)
    {
        QStringList out;
        for (int32_t i = 1; i <= f.cluster()->numberoutputs(); ++i)
            out << f.cluster()->OutputColumn(rt::Variant::fromLong(i))->name;
        return out;
    }
};

TEST_F(FeedHubSetupTest, ColumnsComeFromTheFirstSourceThatApplies)
{
    rt::KeyedList<QString> names;
    names.add(QStringLiteral("Date"));
    names.add(QStringLiteral("Close"));
    names.add(QStringLiteral("Volume"));
    struct Row {
        const char* name;
        double freq;
        int16_t server;
        int16_t bits;
        bool withNames;
        QStringList outputs;
        int32_t columns;
        double increment;
    };
    const QStringList bidAsk{"Open", "High", "Low", "Close", "Volume", "Ticks", "Bid", "Ask", "Bid Size", "Ask Size",
                             "# Bid Trades", "# Ask Trades", "Bid Trade Volume", "Ask Trade Volume",
                             "Avg Bid Trade Volume", "Avg Ask Trade Volume"};
    const Row rows[] = {
        {"30 seconds on the hub: bid/ask, bits ignored", 15, 6, 125, true, bidAsk, 16, 1.0 / 2880},
        {"30 seconds on another server: bits", 15, 2, 124, true, {"Open", "High", "Low", "Close", "Volume"}, 6,
         1.0 / 2880},
        {"daily: names", 6, 6, 0, true, {"Close", "Volume"}, 3, 1},
        {"legacy 30 minutes: bits", 8, 6, 61, false, {"Open", "High", "Low", "Close"}, 5, 30.0 / 1440},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QORTEX1::globals().RealTimeServer = row.server;
        FileObject f;
        int16_t bits = row.bits;
        ASSERT_TRUE(setUp(f, row.freq, bits, 0, row.withNames ? names : rt::KeyedList<QString>{}));
        EXPECT_EQ(outputs(f), row.outputs);
        EXPECT_EQ(f.number_columns, row.columns);
        EXPECT_DOUBLE_EQ(f.timeincrement, row.increment);
        EXPECT_EQ(f.FileType, 16);
        EXPECT_EQ(f.Path, QStringLiteral("KVXFeed"));
        EXPECT_EQ(f.FileName, QStringLiteral("ES"));
        EXPECT_EQ(f.name, QStringLiteral("E-mini"));
        EXPECT_EQ(f.Usefreq, 0);
    }
    EXPECT_TRUE(hub->calls.isEmpty());
    EXPECT_TRUE(server->calls.isEmpty());
    EXPECT_TRUE(box->calls.empty());
}

TEST_F(FeedHubSetupTest, HubTableGivesTheOutputs)
{
    hub->served = {1440};
    hub->labels = {"Date", "O", "H", "L", "Last", QByteArray("Vol\0  ", 6)};
    FileObject f;
    ASSERT_TRUE(setUp(f, 6));
    EXPECT_EQ(outputs(f), (QStringList{"Open", "High", "Low", "Last", "Volume"}));
    EXPECT_EQ(f.number_columns, 5);
    EXPECT_EQ(f.Usefreq, 6);
    EXPECT_EQ(f.opencol, 0);
    EXPECT_EQ(f.CloseCol, 0);
    EXPECT_EQ(hub->calls, (QStringList{"REQUESTFREQ2 ES 1440 -1 -1", "GETNUMCOLS2 ES 1440"}));
    EXPECT_TRUE(server->calls.isEmpty());
    EXPECT_EQ(serverLoads, 0);
}

TEST_F(FeedHubSetupTest, LabelsAreTrimmedAndNormalised)
{
    hub->served = {1440};
    hub->labels = {"Date", QByteArray("OPEN INTEREST\0   ", 17), "      ", "  Bid  ", "price",
                   "A label far longer than twenty"};
    FileObject f;
    ASSERT_TRUE(setUp(f, 6));
    EXPECT_EQ(outputs(f), (QStringList{"OpenInt", "", "Bid", "Close", "A label far longer t"}));
}

TEST_F(FeedHubSetupTest, SymbolTheHubDoesNotHoldIsRequestedOnce)
{
    struct Row {
        const char* name;
        std::deque<float> served;
        double start;
        bool loaded;
        bool result;
    };
    const Row rows[] = {
        {"still not held", {-1, -1}, 0, false, false},
        {"held after the request", {-1, 1440}, 40000, true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        hub->calls.clear();
        server->calls.clear();
        serverLoads = 0;
        hub->served = row.served;
        hub->labels = {"Date", "Close"};
        QORTEX1::globals().RTLinkLoaded = row.loaded;
        const int32_t before = RealTime::tables().RTFileUniqueIdCount;
        FileObject f;
        EXPECT_EQ(setUp(f, 6, 0, row.start), row.result);
        const double asked = row.start == 0 ? rt::DateSerial(1990, 1, 1) : row.start;
        EXPECT_EQ(server->calls,
                  QStringList{QStringLiteral("RequestSymbol ES|E-mini|Future|6|%1|Date/Time").arg(asked)});
        EXPECT_EQ(hub->calls.mid(0, 2),
                  (QStringList{"REQUESTFREQ2 ES 1440 -1 -1", "REQUESTFREQ2 ES 1440 -1 -1"}));
        EXPECT_EQ(serverLoads, row.loaded ? 0 : 1);
        EXPECT_EQ(f.FileType, row.result ? 16 : 0);
        EXPECT_EQ(f.RTfileuniqueid, row.result ? before + 1 : 0);
        EXPECT_EQ(RealTime::tables().RTFileUniqueIdCount, row.result ? before + 1 : before);
        EXPECT_EQ(f.cluster()->numberoutputs(), row.result ? 1 : 0);
        EXPECT_EQ(f.Symbol, QStringLiteral("ES"));
        EXPECT_EQ(f.frequency, 6);
        EXPECT_EQ(f.Usefreq, row.result ? 6 : -1);
    }
}

TEST_F(FeedHubSetupTest, HubWithoutValueColumnsAnswersFalse)
{
    for (int32_t columns : {1, 0, -7}) {
        SCOPED_TRACE(columns);
        hub->served = {1440};
        hub->columnsOverride = columns;
        FileObject f;
        EXPECT_FALSE(setUp(f, 6));
        EXPECT_EQ(f.FileType, 0);
        EXPECT_EQ(f.RTfileuniqueid, 0);
        EXPECT_EQ(f.number_columns, 0);
    }
    // A hub that reports a table beyond any sane width gives at most 1000 outputs.
    hub->served = {1440};
    hub->columnsOverride = 2000000000;
    FileObject wide;
    ASSERT_TRUE(setUp(wide, 6));
    EXPECT_EQ(wide.number_columns, 1000);
}

TEST_F(FeedHubSetupTest, RealTimeNumbersAndTableWidth)
{
    RealTime::Tables& t = RealTime::tables();
    const int32_t n = t.RTFileUniqueIdCount;
    int16_t bits = 125;
    FileObject a, b, failed, c;
    setUp(a, 6, bits);
    setUp(b, 15); // bid/ask: 16 columns
    EXPECT_FALSE(setUp(failed, 6));
    setUp(c, 6, bits);
    EXPECT_EQ(a.RTfileuniqueid, n + 1);
    EXPECT_EQ(b.RTfileuniqueid, n + 2);
    EXPECT_EQ(c.RTfileuniqueid, n + 3);
    EXPECT_EQ(t.RTMaxCols, 16);
    ASSERT_EQ(t.rtfiledata.size(), size_t(n + 4));
    EXPECT_EQ(t.rtfiledata[size_t(n + 3)].size(), 16u);
}

TEST_F(FeedHubSetupTest, TickSeriesShowsTheUnexpectedFrequencyMessage)
{
    FileObject f;
    int16_t bits = 125;
    ASSERT_TRUE(setUp(f, QORTEX1::FrequencyNew_Create(1, 1), bits));
    EXPECT_EQ(f.timeincrement, 0);
    EXPECT_EQ(f.FileType, 16);
    ASSERT_EQ(box->calls.size(), 1u);
    EXPECT_EQ(box->calls[0].prompt, QStringLiteral("Unexpected frequency in real time setup"));
    EXPECT_EQ(box->calls[0].buttons, ui::vbOKOnly);
    EXPECT_EQ(box->calls[0].title, QString());
}

} // namespace
