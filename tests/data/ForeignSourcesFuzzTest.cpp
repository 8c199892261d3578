// Hostile answers from the outside sources of data (feed hub, TradeStation file library and
// access object, 2000i server, AIQ store, MetaStock File Library), drawn at random with fixed
// seeds: every read ends with a result or a run-time error, never a crash or a read out of bounds.
#include "data/AiqReaderLibrary.h"
#include "data/FileObject.h"
#include "data/TradeStationFiles.h"

#include "core/err/Error.h"
#include "core/settings/MetastockSettings.h"
#include "core/ui/MessageBox.h"
#include "model/ColumnObject.h"
#include "model/DateColumnObject.h"

#include "DataTestFixture.h"
#include "ScriptedMetaStockLibrary.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>

using namespace corv;

namespace {

class Random {
public:
    explicit Random(unsigned seed) : gen_(seed) {}
    int32_t between(int64_t lo, int64_t hi) { return int32_t(std::uniform_int_distribution<int64_t>(lo, hi)(gen_)); }
    bool chance(int percent) { return between(0, 99) < percent; }
    float value()
    {
        switch (between(0, 7)) {
        case 0: return 0;
        case 1: return std::numeric_limits<float>::quiet_NaN();
        case 2: return std::numeric_limits<float>::infinity();
        case 3: return 3.4E38f;
        case 4: return -float(between(0, 1000000));
        default: return float(between(0, 100000)) / 7;
        }
    }
    double date()
    {
        return chance(10) ? std::numeric_limits<double>::quiet_NaN() : double(between(-700000, 3000000));
    }
    QByteArray bytes(int n)
    {
        QByteArray b;
        for (int i = 0; i < n; ++i)
            b.append(char(between(0, 255)));
        return b;
    }

private:
    std::mt19937 gen_;
};

// Runs one read; a run-time error is a clear answer, anything else fails the test.
template <class F>
void survive(F&& f)
{
    try {
        f();
    } catch (const err::RuntimeError&) {
    }
}

class HostileAccess : public data::TradeStationFileAccess {
public:
    explicit HostileAccess(Random& r) : r_(r) {}
    bool OpenDataFile(const QString&, const QString&, float, double& s, double& e) override
    {
        s = r_.date();
        e = r_.date();
        if (r_.chance(5))
            err::raise(5);
        return !r_.chance(10);
    }
    int32_t ReadData(data::OmegaBuffers& b, int32_t numrecords) override
    {
        if (r_.chance(2))
            err::raise(6);
        if (r_.chance(25))
            return 0;
        const int32_t placed = r_.between(0, std::min<int64_t>(numrecords, int64_t(b.dates.size()) - 1));
        for (int32_t i = 1; i <= placed; ++i) {
            b.dates[size_t(i)] = r_.date();
            for (auto* v : {&b.open, &b.high, &b.low, &b.close, &b.volume, &b.openInt})
                (*v)[size_t(i)] = r_.value();
        }
        return r_.chance(10) ? r_.between(-100, 100000) : placed;
    }
    void CloseDataFile() override {}

private:
    Random& r_;
};

class HostileOmegaLibrary : public data::Kvxomg32Library {
public:
    explicit HostileOmegaLibrary(Random& r) : r_(r) {}
    data::LibraryCall KVXORDM_Initialize() override { return data::LibraryCall::Ok; }
    data::LibraryCall KVXORDM_GetVersion() override { return data::LibraryCall::Ok; }
    int16_t KVXORDM_OpenHeaderFile(const QByteArray&, data::OmegaContext&) override
    {
        return int16_t(r_.between(-5, 50));
    }
    void KVXORDM_ReadHeader(data::OmegaContext&, int32_t, data::OmegaHeader& h) override
    {
        h.szSymbol = r_.bytes(r_.between(0, 40));
        h.szDesc = r_.bytes(r_.between(0, 40));
    }
    void KVXORDM_CloseHeaderFile(data::OmegaContext&) override {}
    int16_t KVXORDM_GetDateRange(const QByteArray&, const QByteArray&, data::OmegaDataInfo& info) override
    {
        info.bDataAvailable = int16_t(r_.between(0, 1));
        info.FirstDate = randomDate();
        info.lastdate = randomDate();
        return int16_t(r_.between(0, 1));
    }
    void KVXORDM_OpenDataFile(const QByteArray&, const QByteArray&, const data::OmegaDate&, const data::OmegaDate&,
                              data::OmegaContext&) override
    {
    }
    int16_t KVXORDM_ReadData2(data::OmegaContext&, int32_t& count, int32_t most) override
    {
        count = r_.chance(20) ? r_.between(-1000, 100000) : r_.between(0, most);
        return int16_t(count);
    }
    void KVXORDM_RetrieveData(int32_t, data::OmegaBar& bar) override
    {
        bar.date = randomDate();
        bar.open = r_.value();
        bar.close = r_.value();
        bar.volume = r_.between(INT32_MIN, INT32_MAX);
    }
    void KVXORDM_CloseDataFile(data::OmegaContext&) override {}

private:
    data::OmegaDate randomDate()
    {
        return r_.chance(80) ? data::OmegaDate{r_.between(1, 12), r_.between(1, 28), r_.between(0, 2030)}
                             : data::OmegaDate{r_.between(INT32_MIN, INT32_MAX), r_.between(INT32_MIN, INT32_MAX),
                                               r_.between(INT32_MIN, INT32_MAX)};
    }
    Random& r_;
};

class HostileStore : public data::NoAiqStores {
public:
    explicit HostileStore(Random& r) : r_(r) {}
    int32_t SetIni(const QByteArray&) override { return 1; }
    int32_t ReadFromTicker(const QByteArray&) override { return 1; }
    int32_t GetTickerType(QByteArray& b) override
    {
        static const char* const classes[] = {"Stock", "Index", "Mutual Fund", "Futures", "?"};
        return write(b, classes[r_.between(0, 4)]);
    }
    int32_t GetTickerFirstDataFormattedDate(QByteArray& b) override { return write(b, dateText()); }
    int32_t GetTickerLastUpdatedFormattedDate(QByteArray& b) override { return write(b, dateText()); }
    int32_t GetTickerPriceDataFormattedDate(const QByteArray&, const QByteArray&, float& o, float& h, float& l,
                                            float& c, int32_t& v, int32_t& oi) override
    {
        o = r_.value(), h = r_.value(), l = r_.value(), c = r_.value();
        v = r_.between(INT32_MIN, INT32_MAX), oi = r_.between(INT32_MIN, INT32_MAX);
        return r_.chance(90);
    }
    int32_t GetNextBusinessFormattedDate(QByteArray& b) override
    {
        if (r_.chance(50))
            b = r_.bytes(r_.between(0, 300));
        else
            write(b, dateText());
        return 0;
    }
    int32_t GetLastAIQError(QByteArray&) override { return r_.chance(70) ? 100 : r_.between(-5, 5000); }

private:
    QByteArray dateText()
    {
        return r_.chance(80) ? QString::asprintf("%02d/%02d/%02d", r_.between(0, 13), r_.between(0, 32), r_.between(0, 99))
                                   .toLatin1()
                             : r_.bytes(r_.between(0, 12));
    }
    static int32_t write(QByteArray& b, const QByteArray& text)
    {
        b.replace(0, text.size() + 1, text + '\0');
        return 1;
    }
    Random& r_;
};

class HostileHub : public KVXFeedLibrary {
public:
    explicit HostileHub(Random& r) : r_(r) {}
    float KVXREQUESTFREQ2(const QString&, float, double, float) override
    {
        static const float answers[] = {-1, 1440, 1, 0, -30, 1e30f, std::numeric_limits<float>::quiet_NaN()};
        return answers[r_.between(0, 6)];
    }
    int32_t KVXGETNUMCOLS2(const QString&, float) override { return r_.between(-10, 3000); }
    int32_t KVXGETLABEL2(const QString&, float, int32_t, QByteArray& label) override
    {
        label = r_.bytes(r_.between(0, 60));
        return 0;
    }

private:
    Random& r_;
};

class ForeignSourcesFuzzTest : public test::DataFormatTest {
protected:
    std::shared_ptr<ui::ScriptedMessageBox> box = ui::ScriptedMessageBox::install();
};

TEST_F(ForeignSourcesFuzzTest, TradeStationReadersSurviveHostileAnswers)
{
    for (unsigned seed = 1; seed <= 600; ++seed) {
        Random r(seed);
        fileObjectServices().omegaFiles = seed % 2 ? std::shared_ptr<data::TradeStationFileAccess>(
                                                         std::make_shared<HostileAccess>(r))
                                                   : std::make_shared<data::OmegaObject>(
                                                         std::make_shared<HostileOmegaLibrary>(r));
        FileObject f;
        int16_t bits = int16_t(r.between(0, 1023));
        f.SetupOmega(QStringLiteral("X"), QStringLiteral("X"), 0, QStringLiteral("C:\\D\\"), bits);
        survive([&] { f.zz_Read_OMEGA_Columns(); });
        EXPECT_GE(f.cluster()->NumberRows(), 0);
        data::OmegaObject omega(std::make_shared<HostileOmegaLibrary>(r));
        survive([&] {
            QStringList symbols, names;
            std::vector<int16_t> cats;
            bool a, b, c, d, e, g;
            if (omega.OpenHeaderFile(QStringLiteral("C:\\D\\")) > 0)
                omega.ReadHeaders(QStringLiteral("C:\\D\\"), symbols, names, cats, a, b, c, d, e, g);
            std::vector<double> dates;
            omega.ReadDate2(QStringLiteral("C:\\D"), QStringLiteral("X"), r.value(), dates, r.between(-5, 500));
        });
    }
}

TEST_F(ForeignSourcesFuzzTest, AiqReaderSurvivesHostileAnswers)
{
    ScopedAppContext temp; // the store's settings file goes to a temporary Windows folder
    for (unsigned seed = 1; seed <= 600; ++seed) {
        Random r(seed);
        fileObjectServices().aiq = std::make_shared<HostileStore>(r);
        FileObject f;
        int16_t bits = int16_t(r.between(0, 2047));
        f.SetupAIQ(QStringLiteral("X"), QStringLiteral("X"), QStringLiteral("/aiq/"), QStringLiteral("X"), 0, bits, 7,
                   false);
        survive([&] { f.zz_Read_AIQ_Columns(); });
        EXPECT_TRUE(f.HistoryReadFlag);
    }
}

TEST_F(ForeignSourcesFuzzTest, MetaStockLibraryPathSurvivesHostileRecords)
{
    Metastock::settingsGlobals().NewMetaStock = true;
    for (unsigned seed = 1; seed <= 600; ++seed) {
        Random r(seed);
        auto lib = std::make_shared<test::ScriptedLibrary>();
        lib->securities = {{QByteArray("X"), 5}};
        lib->openAnswers = {0, 0};
        for (int i = r.between(0, 400); i > 0; --i) {
            test::PriceRec p;
            p.ldate = r.chance(70) ? r.between(19000101, 20301231) : r.between(INT32_MIN, INT32_MAX);
            p.lTime = r.between(INT32_MIN, INT32_MAX);
            p.fOpen = r.value(), p.fHigh = r.value(), p.fLow = r.value(), p.fClose = r.value();
            p.fVolume = r.chance(50) ? 0 : r.value();
            lib->records.push_back(p);
        }
        if (r.chance(30))
            lib->recordCount = int16_t(r.between(-32768, 32767));
        Metastock::installLibrary(lib);
        Metastock::libraryState().MetaStockInitialized = false;
        FileObject f;
        int16_t bits = int16_t(r.between(0, 1023));
        f.SetupMetaStock(QStringLiteral("X"), QStringLiteral("X"), QStringLiteral("/ms/"), QStringLiteral("5_6"), 0,
                         bits);
        survive([&] { f.zz_Read_MetaStock_Columns(); });
        EXPECT_LE(f.cluster()->NumberRows(), 65500);
    }
}

TEST_F(ForeignSourcesFuzzTest, FeedHubSetUpSurvivesHostileAnswers)
{
    for (unsigned seed = 1; seed <= 600; ++seed) {
        Random r(seed);
        fileObjectServices().kvxFeed = std::make_shared<HostileHub>(r);
        FileObject f;
        int16_t bits = 0;
        survive([&] {
            if (f.SetupKVXFeed(QStringLiteral("X"), QStringLiteral("X"), 0, r.chance(50) ? 6 : r.between(-3, 40),
                               0, bits, {})) {
                EXPECT_LE(f.number_columns, 1000);
            }
        });
    }
}

} // namespace
