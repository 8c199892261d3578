#include "data/AiqReaderLibrary.h"
#include "data/FileObject.h"

#include "core/AppContext.h"
#include "core/platform/Ansi.h"
#include "core/rt/Clock.h"
#include "core/rt/DateTime.h"
#include "core/rt/Missing.h"
#include "model/ColumnObject.h"
#include "model/DateColumnObject.h"

#include "DataTestBytes.h"

#include <gtest/gtest.h>

#include <map>

using namespace corv;
using rt::DateSerial;

namespace {

struct Record {
    float open, high, low, close;
    int32_t volume, openInterest;
};

QString dateText(double d)
{
    return QStringLiteral("%1/%2/%3")
        .arg(rt::Month(d), 2, 10, QLatin1Char('0'))
        .arg(rt::Day(d), 2, 10, QLatin1Char('0'))
        .arg(rt::Year(d) % 100, 2, 10, QLatin1Char('0'));
}

// An AIQ store of one ticker: records by date text, days that answer error 100, and the walk
// over weekdays. It records its calls.
class ScriptedStore : public data::AiqReaderLibrary {
public:
    QStringList calls;
    QByteArray ticker = "IBM", cls = "Stock", first = "01/02/98", last = "01/30/98";
    std::map<QByteArray, Record> records;
    std::vector<QByteArray> holidays; // days answered with error 100
    bool endless = false;             // a faulty store that finds a record for every day
    int32_t lastError = 0;

    int32_t InstallAIQ() override { return log("Install"); }
    int32_t UninstallAIQ() override { return log("Uninstall"); }
    int32_t SetMMDDYYFormat(int32_t flag) override { return log(QStringLiteral("SetMMDDYYFormat %1").arg(flag)); }
    int32_t SetIni(const QByteArray& ini) override { return log("SetIni " + ini), 1; }
    int32_t ReadFromTicker(const QByteArray& t) override { return log("ReadFromTicker " + t), t == ticker; }
    int32_t GetTickerType(QByteArray& b) override { return fill(b, cls); }
    int32_t GetTickerFirstDataFormattedDate(QByteArray& b) override { return fill(b, first); }
    int32_t GetTickerLastUpdatedFormattedDate(QByteArray& b) override { return fill(b, last); }
    int32_t GetTickerPriceDataFormattedDate(const QByteArray& t, const QByteArray& date, float& o, float& h, float& l,
                                            float& c, int32_t& v, int32_t& oi) override
    {
        EXPECT_EQ(t, ticker);
        const auto it = records.find(date);
        if (endless || it != records.end()) {
            const Record r = endless ? Record{1, 2, 0.5f, 1.5f, 10, 0} : it->second;
            o = r.open, h = r.high, l = r.low, c = r.close, v = r.volume, oi = r.openInterest;
            lastError = 0;
            return 1;
        }
        lastError = std::find(holidays.begin(), holidays.end(), date) != holidays.end() ? 100 : 7;
        return 0;
    }
    int32_t GetNextBusinessFormattedDate(QByteArray& b) override
    {
        EXPECT_EQ(b.size(), 100);
        const QByteArray t = b.left(8);
        double d = DateSerial(2000 + t.mid(6, 2).toInt() - (t.mid(6, 2).toInt() >= 30 ? 100 : 0), t.left(2).toInt(),
                              t.mid(3, 2).toInt());
        do
            d += 1;
        while (rt::Weekday(d) == 1 || rt::Weekday(d) == 7);
        return fill(b, rt::ansi::encode(dateText(d)));
    }
    int32_t GetLastAIQError(QByteArray&) override { return lastError; }

    // Records on every weekday from `from` to `to` with prices from 10 on.
    void weekdays(double from, double to)
    {
        float p = 10;
        for (double d = from; d <= to; d += 1)
            if (rt::Weekday(d) != 1 && rt::Weekday(d) != 7) {
                records[rt::ansi::encode(dateText(d))] = {p, p + 1, p - 1, p + 0.5f, 1234, 55};
                p += 1;
            }
    }

private:
    int32_t log(const QString& call)
    {
        calls << call;
        return 1;
    }
    static int32_t fill(QByteArray& buffer, const QByteArray& text)
    {
        buffer.replace(0, text.size() + 1, text + '\0');
        return 1;
    }
};

class AiqSeriesTest : public ::testing::Test {
protected:
    AiqSeriesTest()
    {
        rt::installFakeClock(DateSerial(2026, 6, 15));
        fileObjectServices().aiq = store;
        programProgress().addView(progress);
    }
    ScopedAppContext ctx; // the settings file of the store is written in a temporary Windows folder
    std::shared_ptr<ScriptedStore> store = std::make_shared<ScriptedStore>();
    std::shared_ptr<test::RecordingProgressView> progress = std::make_shared<test::RecordingProgressView>();

    std::shared_ptr<FileObject> series(int16_t bits, int16_t type = 7)
    {
        auto f = std::make_shared<FileObject>();
        f->SetupAIQ(QStringLiteral(" IBM "), QStringLiteral(" Intl Business "), QStringLiteral("C:/AIQ/"),
                    QStringLiteral("IBM"), 2, bits, type, false);
        return f;
    }
    static float value(FileObject& f, int32_t output, int32_t row)
    {
        return f.cluster()->OutputColumn(rt::Variant::fromLong(output))->row(row);
    }
};

TEST_F(AiqSeriesTest, SetUpAsADailySeries)
{
    int16_t bits = 253;
    auto f = series(bits, 6);
    EXPECT_EQ(f->Symbol, QStringLiteral("IBM"));
    EXPECT_EQ(f->name, QStringLiteral("Intl Business"));
    EXPECT_EQ(f->FileType, 6);
    EXPECT_EQ(f->frequency, 6);
    EXPECT_EQ(f->frequencybase, 6);
    EXPECT_EQ(f->cluster()->numberoutputs(), 6);
    EXPECT_TRUE(store->calls.isEmpty());
}

TEST_F(AiqSeriesTest, WalkOfTheBusinessDays)
{
    store->weekdays(DateSerial(1998, 1, 2), DateSerial(1998, 1, 30));
    store->records.erase("01/14/98");
    store->holidays = {"01/14/98"};
    auto f = series(125);
    f->zz_Read_AIQ_Columns();
    ASSERT_EQ(f->cluster()->NumberRows(), 20);
    EXPECT_EQ(f->cluster()->IndexColumn()->row(1), DateSerial(1998, 1, 2));
    EXPECT_EQ(f->cluster()->IndexColumn()->row(8), DateSerial(1998, 1, 13));
    EXPECT_EQ(f->cluster()->IndexColumn()->row(9), DateSerial(1998, 1, 15));
    EXPECT_EQ(f->cluster()->IndexColumn()->row(20), DateSerial(1998, 1, 30));
    EXPECT_EQ(value(*f, 4, 1), 10.5f);
    EXPECT_EQ(value(*f, 5, 1), 123400.0f);
    EXPECT_TRUE(f->HistoryReadFlag);
    EXPECT_EQ(store->calls, (QStringList{"Install", "SetMMDDYYFormat -1", "SetIni KVXRDAIQ", "ReadFromTicker IBM",
                                         "Uninstall"}));
    EXPECT_EQ(progress->events, (QStringList{"show Reading Intl Business into memory", "100", "hide"}));
}

TEST_F(AiqSeriesTest, ValuesByTickerClass)
{
    struct Row {
        const char* name;
        QByteArray cls;
        int16_t bits;
        Record record;
        std::vector<float> expected;
    };
    const Row rows[] = {
        {"stock", "Stock", 125, {1, 2, 0.5f, 1.5f, 1234, 9}, {1, 2, 0.5f, 1.5f, 123400}},
        {"warrant", "Warrant", 125, {1, 2, 0.5f, 1.5f, 1234, 9}, {1, 2, 0.5f, 1.5f, 123400}},
        {"index", "Index", 125, {1, 2, 0.5f, 1.5f, 1234, 9}, {1, 2, 0.5f, 1.5f, 12340}},
        {"index without volume", "Index", 125, {1, 2, 0.5f, 1.5f, 0, 9}, {1, 2, 0.5f, 1.5f, kMissingFloat}},
        {"futures", "Futures", 253, {1, 2, 0.5f, 1.5f, 1234, 9}, {1, 2, 0.5f, 1.5f, 123400, 9}},
        {"mutual fund", "Mutual Fund", 1793, {1, 2, 0.5f, 1.5f, 1234, 9}, {2, 1.5f, 1.234f}},
        {"open 0 takes its own close", "Stock", 125, {0, 2, 0.5f, 1.5f, 1, 0}, {1.5f, 2, 0.5f, 1.5f, 100}},
        {"another class", "stock", 125, {1, 2, 0.5f, 1.5f, 1234, 9}, {0, 0, 0, 0, 0}},
        {"a volume beyond 32 bits scaled", "Stock", 125, {1, 2, 0.5f, 1.5f, 2000000000, 0},
         {1, 2, 0.5f, 1.5f, 2e11f}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        store->cls = row.cls;
        store->first = store->last = "01/05/98";
        store->records = {{"01/05/98", row.record}};
        auto f = series(row.bits);
        f->zz_Read_AIQ_Columns();
        ASSERT_EQ(f->cluster()->NumberRows(), 1);
        ASSERT_EQ(f->cluster()->numberoutputs(), int32_t(row.expected.size()));
        for (size_t i = 0; i < row.expected.size(); ++i)
            EXPECT_FLOAT_EQ(value(*f, int32_t(i + 1), 1), row.expected[i]) << "output " << i + 1;
    }
}

TEST_F(AiqSeriesTest, OpenFilledFromThePreviousClose)
{
    store->first = "01/05/98";
    store->last = "01/06/98";
    store->records = {{"01/05/98", {4, 5, 3, 4.5f, 1, 0}}, {"01/06/98", {0, 6, 4, 5.5f, 1, 0}}};
    auto f = series(125);
    f->zz_Read_AIQ_Columns();
    ASSERT_EQ(f->cluster()->NumberRows(), 2);
    EXPECT_EQ(value(*f, 1, 2), 4.5f);
}

TEST_F(AiqSeriesTest, StoresThatGiveNothing)
{
    struct Row {
        const char* name;
        std::function<void(ScriptedStore&)> change;
    };
    const Row rows[] = {
        {"ticker not held", [](ScriptedStore& s) { s.ticker = "XYZ"; }},
        {"dates in no known form", [](ScriptedStore& s) { s.first = "2/3/1998"; }},
        {"last date before the first", [](ScriptedStore& s) { s.last = "01/01/98"; }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        store = std::make_shared<ScriptedStore>();
        store->weekdays(DateSerial(1998, 1, 2), DateSerial(1998, 1, 30));
        row.change(*store);
        fileObjectServices().aiq = store;
        progress->events.clear();
        auto f = series(125);
        f->zz_Read_AIQ_Columns();
        EXPECT_EQ(f->cluster()->NumberRows(), 0);
        EXPECT_TRUE(f->HistoryReadFlag);
        EXPECT_EQ(store->calls.back(), QStringLiteral("Uninstall"));
        EXPECT_EQ(progress->events.back(), QStringLiteral("hide"));
    }
    // Without the AIQ library nothing is read either.
    fileObjectServices().aiq.reset();
    auto f = series(125);
    f->zz_Read_AIQ_Columns();
    EXPECT_EQ(f->cluster()->NumberRows(), 0);
    EXPECT_TRUE(f->HistoryReadFlag);
}

TEST_F(AiqSeriesTest, StoreThatNeverStopsIsHeldToTheReservedRows)
{
    store->endless = true;
    auto f = series(125);
    f->zz_Read_AIQ_Columns();
    EXPECT_EQ(f->cluster()->NumberRows(), 29);
}

TEST_F(AiqSeriesTest, FileInfoAndTheCenturyOfTwoDigitYears)
{
    struct Row {
        const char* name;
        QByteArray first, last;
        bool installed, answer;
    };
    const Row rows[] = {
        {"1930 to 2029", "01/02/30", "12/31/29", false, true},
        {"2029 to 1930", "12/31/29", "01/02/30", false, false},
        {"one day, installed by the caller", "01/05/98", "01/05/98", true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        store->calls.clear();
        store->first = row.first;
        store->last = row.last;
        auto f = series(125);
        EXPECT_EQ(f->zz_Read_AIQ_File_Info(row.installed), row.answer);
        EXPECT_EQ(store->calls.contains(QStringLiteral("Install")), !row.installed);
        EXPECT_EQ(store->calls.contains(QStringLiteral("Uninstall")), !row.installed);
    }
}

} // namespace
