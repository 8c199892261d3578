#include "data/FileObject.h"
#include "data/TradeStationFiles.h"

#include "core/err/Error.h"
#include "core/err/HandlerEntry.h"
#include "core/err/ProcFrame.h"
#include "core/helpers/Frequency.h"
#include "core/platform/Registry.h"
#include "core/rt/DateTime.h"
#include "core/rt/Missing.h"
#include "core/ui/MessageBox.h"
#include "model/ColumnObject.h"
#include "model/DateColumnObject.h"

#include "DataTestBytes.h"
#include "DataTestFixture.h"

#include <gtest/gtest.h>

#include <cstdio>

using namespace corv;
using data::OmegaBuffers;
using rt::DateSerial;

namespace {

struct Bar {
    double date;
    float open, high, low, close, volume, openInt;
};

// A file-access object over a list of bars; it records its calls and can fail at a given one.
class ScriptedAccess : public data::TradeStationFileAccess {
public:
    std::vector<Bar> bars;
    bool opens = true;
    double first = 0, last = 0;
    QStringList calls;
    int failAt = -1;       // number of the call (from 0) that raises
    int32_t overshoot = 0; // records claimed beyond those placed (a faulty access object)
    size_t next = 0;

    bool OpenDataFile(const QString& Path, const QString& Symbol, float max_years, double& startdate,
                      double& EndDate) override
    {
        record(QStringLiteral("Open %1 %2 %3").arg(Path, Symbol).arg(max_years));
        startdate = first;
        EndDate = last;
        return opens;
    }
    int32_t ReadData(OmegaBuffers& b, int32_t numrecords) override
    {
        record(QStringLiteral("Read %1").arg(numrecords));
        const int32_t n = int32_t(std::min<size_t>(size_t(numrecords), bars.size() - next));
        for (int32_t i = 1; i <= n; ++i) {
            const Bar& bar = bars[next++];
            b.dates[size_t(i)] = bar.date;
            b.open[size_t(i)] = bar.open;
            b.high[size_t(i)] = bar.high;
            b.low[size_t(i)] = bar.low;
            b.close[size_t(i)] = bar.close;
            b.volume[size_t(i)] = bar.volume;
            b.openInt[size_t(i)] = bar.openInt;
        }
        return n + (n > 0 ? overshoot : 0);
    }
    void CloseDataFile() override { record(QStringLiteral("Close")); }

private:
    void record(const QString& call)
    {
        CORV_PROC("ScriptedAccess", "call");
        calls << call;
        if (calls.size() - 1 == failAt)
            err::raise(53, QStringLiteral("File not found"));
    }
};

class TradeStationTest : public test::DataFormatTest {
protected:
    std::shared_ptr<ui::ScriptedMessageBox> box = ui::ScriptedMessageBox::install();
    std::shared_ptr<ScriptedAccess> access = std::make_shared<ScriptedAccess>();
    std::shared_ptr<test::RecordingProgressView> progress = std::make_shared<test::RecordingProgressView>();

    TradeStationTest()
    {
        fileObjectServices().omegaFiles = access;
        programProgress().addView(progress);
    }
    // A TradeStation series with date, open, high, low, close, volume and open interest.
    std::shared_ptr<FileObject> series(int16_t bits = 253)
    {
        auto f = std::make_shared<FileObject>();
        f->SetupOmega(QStringLiteral("IBM"), QStringLiteral("Intl Business"), 2, QStringLiteral("C:\\Omega\\Data\\"),
                      bits);
        return f;
    }
    static float value(FileObject& f, int32_t output, int32_t row)
    {
        return f.cluster()->OutputColumn(rt::Variant::fromLong(output))->row(row);
    }
    // Bars on consecutive days from 2001-01-01 with distinct prices.
    static std::vector<Bar> days(int n)
    {
        std::vector<Bar> out;
        for (int i = 0; i < n; ++i) {
            const float p = 10.0f + float(i);
            out.push_back({DateSerial(2001, 1, 1) + i, p + 0.5f, p + 1, p - 1, p, 100.0f + float(i), 7.0f});
        }
        return out;
    }
};

TEST_F(TradeStationTest, SetUpAsADailySeries)
{
    auto f = series();
    EXPECT_EQ(f->FileType, 2);
    EXPECT_EQ(f->FileName, QStringLiteral("IBM"));
    EXPECT_EQ(f->Path, QStringLiteral("C:\\Omega\\Data\\"));
    EXPECT_EQ(f->frequency, 6);
    EXPECT_EQ(f->frequencybase, 6);
    EXPECT_EQ(f->cluster()->numberoutputs(), 6);
    EXPECT_EQ(f->CloseCol, 4);
    EXPECT_EQ(f->OpenIntCol, 6);
}

TEST_F(TradeStationTest, RecordsAreKeptFilledAndCleanedUp)
{
    access->bars = days(5);
    access->bars[1].close = 0;             // no row
    access->bars[3].close = 3.402823E+37f; // no row
    access->bars[0].open = 0;              // its own close
    access->bars[2].open = 0;              // the close of the row before
    access->first = DateSerial(2001, 1, 1);
    access->last = DateSerial(2001, 1, 5);
    auto f = series();
    EXPECT_TRUE(f->zz_Read_OMEGA_Columns());
    EXPECT_EQ(access->calls, (QStringList{"Open C:\\Omega\\Data\\ IBM 100", "Read 500", "Read 200", "Close"}));
    ASSERT_EQ(f->cluster()->NumberRows(), 3);
    EXPECT_EQ(f->cluster()->IndexColumn()->row(2), DateSerial(2001, 1, 3));
    EXPECT_EQ(value(*f, 4, 3), 14.0f);
    // Three rows: every optional column keeps its values only with three usable rows.
    EXPECT_EQ(value(*f, 1, 1), kMissingFloat); // two of three opens equal their close
    EXPECT_EQ(value(*f, 2, 2), 13.0f);
    EXPECT_EQ(value(*f, 5, 3), 104.0f);
    EXPECT_EQ(value(*f, 6, 1), 7.0f);
    EXPECT_EQ(progress->events, (QStringList{"show Reading Intl Business into memory", "100", "hide"}));
    EXPECT_TRUE(box->calls.empty());
}

TEST_F(TradeStationTest, SparseOptionalColumnsBecomeMissing)
{
    struct Row {
        const char* name;
        int bars;
        std::function<void(std::vector<Bar>&)> change;
        std::vector<int32_t> missing; // outputs entirely missing
    };
    const Row rows[] = {
        {"every column usable", 10, [](std::vector<Bar>&) {}, {}},
        {"two rows", 2, [](std::vector<Bar>&) {}, {1, 2, 3, 5, 6}},
        {"highs and lows at the close but on two rows", 10,
         [](std::vector<Bar>& b) {
             for (size_t i = 2; i < b.size(); ++i)
                 b[i].high = b[i].low = b[i].close;
         },
         {2, 3}},
        {"no volume", 10,
         [](std::vector<Bar>& b) {
             for (Bar& bar : b)
                 bar.volume = 0;
         },
         {5}},
        {"opens filled from the previous close stay", 10,
         [](std::vector<Bar>& b) {
             for (Bar& bar : b)
                 bar.open = 0;
         },
         {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        access->bars = days(row.bars);
        row.change(access->bars);
        access->next = 0;
        auto f = series();
        ASSERT_TRUE(f->zz_Read_OMEGA_Columns());
        ASSERT_EQ(f->cluster()->NumberRows(), row.bars);
        for (int32_t out = 1; out <= 6; ++out) {
            const bool missing = std::find(row.missing.begin(), row.missing.end(), out) != row.missing.end();
            for (int32_t r = 1; r <= row.bars; ++r)
                EXPECT_EQ(value(*f, out, r) == kMissingFloat, missing) << "output " << out << " row " << r;
        }
    }
}

TEST_F(TradeStationTest, LongFilesGrowTheRowsAndEndExact)
{
    for (int n : {0, 1999, 2000, 2001, 5000}) {
        SCOPED_TRACE(n);
        access->bars = days(n);
        access->next = 0;
        access->calls.clear();
        auto f = series();
        ASSERT_TRUE(f->zz_Read_OMEGA_Columns());
        ASSERT_EQ(f->cluster()->NumberRows(), n);
        if (n > 0) {
            EXPECT_EQ(f->cluster()->IndexColumn()->row(n), DateSerial(2001, 1, 1) + n - 1);
            EXPECT_EQ(value(*f, 4, n), 10.0f + float(n - 1));
        }
        EXPECT_EQ(access->calls.back(), QStringLiteral("Close"));
    }
}

TEST_F(TradeStationTest, DataThatCannotBeOpenedLeaveTheSeries)
{
    access->bars = days(4);
    auto f = series();
    ASSERT_TRUE(f->zz_Read_OMEGA_Columns());
    access->opens = false;
    access->calls.clear();
    progress->events.clear();
    EXPECT_FALSE(f->zz_Read_OMEGA_Columns());
    EXPECT_EQ(f->cluster()->NumberRows(), 4);
    EXPECT_EQ(access->calls.size(), 1);
    EXPECT_EQ(progress->events, (QStringList{"show Reading Intl Business into memory", "100", "hide"}));
    EXPECT_TRUE(box->calls.empty());
}

TEST_F(TradeStationTest, FailedCallsAreToldWithTheStepInProgress)
{
    const QString head = QStringLiteral("Error in the class module 'fileobject' (file) in the procedure "
                                        "'zz_Read_OMEGA_Columns' executing the command '");
    struct Row {
        const char* name;
        int failAt;
        QString step;
        int32_t rows;
    };
    const Row rows[] = {
        {"open", 0, "Omega.OpenDataFile", 0},
        {"first chunk", 1, "1st omega32.ReadData", 0},
        {"later chunk", 2, "2nd omega32.ReadData w/ row=500", 500},
        {"close", 4, "Omega.CloseDataFile", 600},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        access->bars = days(600);
        access->next = 0;
        access->calls.clear();
        access->failAt = row.failAt;
        box->calls.clear();
        progress->events.clear();
        auto f = series();
        EXPECT_FALSE(f->zz_Read_OMEGA_Columns());
        ASSERT_EQ(box->calls.size(), 1u);
        EXPECT_EQ(box->calls[0].prompt, head + row.step +
                                            QStringLiteral("'.\r\rRuntime Error #53-> 'File not found' was "
                                                           "encountered in 'ScriptedAccess.call"));
        EXPECT_EQ(box->calls[0].buttons, ui::vbOKOnly);
        EXPECT_EQ(box->calls[0].title, QString());
        EXPECT_EQ(access->calls.size(), row.failAt + 1); // nothing more is asked
        EXPECT_EQ(f->cluster()->NumberRows(), row.rows);
        EXPECT_EQ(progress->events, (QStringList{"show Reading Intl Business into memory", "hide"}));
    }
}

TEST_F(TradeStationTest, WithoutAnInstallationTheOpenFails)
{
    fileObjectServices().omegaFiles.reset();
    auto f = series();
    EXPECT_FALSE(f->zz_Read_OMEGA_Columns());
    ASSERT_EQ(box->calls.size(), 1u);
    EXPECT_EQ(box->calls[0].prompt,
              QStringLiteral("Error in the class module 'fileobject' (file) in the procedure 'zz_Read_OMEGA_Columns' "
                             "executing the command 'Omega.OpenDataFile'.\r\rRuntime Error #91-> 'No TradeStation "
                             "installation was found' was encountered in 'OmegaObject.OpenDataFile"));
}

TEST_F(TradeStationTest, AccessObjectClaimingMoreThanItPlacedIsHeldToTheBuffers)
{
    access->bars = days(30);
    access->overshoot = 1000000;
    auto f = series();
    EXPECT_TRUE(f->zz_Read_OMEGA_Columns());
    EXPECT_LE(f->cluster()->NumberRows(), 500);
}

// ---- TradeStation 2000i -------------------------------------------------------------------------

class ScriptedServer2000 : public data::Omega2000Server {
public:
    std::vector<Bar> bars;
    int32_t status = 0;
    QStringList requests;

protected:
    int32_t request(const QString& text, bool, OmegaBuffers& b, int32_t& count) override
    {
        requests << text;
        b.resize(int32_t(bars.size()));
        for (size_t i = 0; i < bars.size(); ++i) {
            const Bar& bar = bars[i];
            b.dates[i + 1] = bar.date;
            b.open[i + 1] = bar.open;
            b.high[i + 1] = bar.high;
            b.low[i + 1] = bar.low;
            b.close[i + 1] = bar.close;
            b.volume[i + 1] = bar.volume;
            b.openInt[i + 1] = bar.openInt;
        }
        count = int32_t(bars.size());
        return status;
    }
};

TEST_F(TradeStationTest, Server2000RequestsTicksOrDailyBars)
{
    auto server = std::make_shared<ScriptedServer2000>();
    fileObjectServices().omega2000 = server;
    struct Row {
        const char* name;
        double freq;
        QString request;
        int32_t status;
        std::vector<int32_t> missing;
    };
    const Row rows[] = {
        {"daily", 6,
         "REQUEST 0,CHART(BARCHART,1,DAILY,201) FROM SYMBOL_DATA WHERE 31=\"ES\" AND 276 =\"01/01/1901\" AND 228 "
         "=\"01/01/2030\"",
         0, {}},
        {"ticks", QORTEX1::FrequencyNew_Create(27, 1),
         "REQUEST 0,CHART(TICKCHART,1,201) FROM SYMBOL_DATA WHERE 31=\"ES\" AND 276 =\"01/01/1901\" AND 228 "
         "=\"01/01/2030\"",
         0, {1, 2, 3}},
        {"refused", 6, "", 5, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        server->bars = days(6);
        server->bars[2].close = 0;
        server->status = row.status;
        server->requests.clear();
        box->calls.clear();
        FileObject f;
        int16_t bits = 125;
        f.SetupOmega2000(QStringLiteral("ES"), QStringLiteral("E-mini"), 0, QString(), bits, row.freq);
        EXPECT_TRUE(f.zz_Read_OMEGA2000_Columns());
        ASSERT_EQ(f.cluster()->NumberRows(), 5);
        EXPECT_EQ(f.cluster()->IndexColumn()->row(3), DateSerial(2001, 1, 4));
        EXPECT_EQ(value(f, 4, 3), 13.0f);
        EXPECT_EQ(value(f, 5, 3), 103.0f);
        for (int32_t out : {1, 2, 3}) {
            const bool missing = std::find(row.missing.begin(), row.missing.end(), out) != row.missing.end();
            EXPECT_EQ(value(f, out, 1) == kMissingFloat, missing) << out;
        }
        ASSERT_EQ(server->requests.size(), 1);
        if (row.status == 0) {
            EXPECT_EQ(server->requests[0], row.request);
            EXPECT_TRUE(box->calls.empty());
        } else {
            ASSERT_EQ(box->calls.size(), 1u);
            EXPECT_EQ(box->calls[0].prompt,
                      QStringLiteral("Symbol Data Request ") + server->requests[0] +
                          QStringLiteral(" failed with status=5"));
        }
    }
    // Without a server nothing is delivered and the read still ends.
    fileObjectServices().omega2000.reset();
    FileObject none;
    int16_t bits = 125;
    none.SetupOmega2000(QStringLiteral("ES"), QString(), 0, QString(), bits, 6);
    EXPECT_TRUE(none.zz_Read_OMEGA2000_Columns());
    EXPECT_EQ(none.cluster()->NumberRows(), 0);
}

// ---- The file-access object over the TradeStation library ---------------------------------------

class ScriptedLibrary : public data::Kvxomg32Library {
public:
    data::LibraryCall init = data::LibraryCall::Ok, version = data::LibraryCall::Ok;
    std::vector<std::pair<QByteArray, QByteArray>> headers; // symbol field, description field
    std::vector<data::OmegaBar> bars;
    data::OmegaDataInfo info;
    int16_t rangeResult = 0;
    QStringList calls;
    size_t position = 0, chunkStart = 0;

    data::LibraryCall KVXORDM_Initialize() override { return init; }
    data::LibraryCall KVXORDM_GetVersion() override { return version; }
    int16_t KVXORDM_OpenHeaderFile(const QByteArray& dir, data::OmegaContext&) override
    {
        calls << QStringLiteral("OpenHeaderFile ") + QString::fromLatin1(dir);
        return int16_t(headers.size());
    }
    void KVXORDM_ReadHeader(data::OmegaContext&, int32_t index, data::OmegaHeader& h) override
    {
        h.szSymbol = headers[size_t(index)].first;
        h.szDesc = headers[size_t(index)].second;
        h.Category = int16_t(index + 40);
    }
    void KVXORDM_CloseHeaderFile(data::OmegaContext&) override { calls << QStringLiteral("CloseHeaderFile"); }
    int16_t KVXORDM_GetDateRange(const QByteArray&, const QByteArray&, data::OmegaDataInfo& out) override
    {
        out = info;
        return rangeResult;
    }
    void KVXORDM_OpenDataFile(const QByteArray&, const QByteArray&, const data::OmegaDate& first,
                              const data::OmegaDate& last, data::OmegaContext&) override
    {
        calls << QStringLiteral("OpenDataFile %1-%2-%3 %4-%5-%6")
                     .arg(first.Year)
                     .arg(first.Month)
                     .arg(first.Day)
                     .arg(last.Year)
                     .arg(last.Month)
                     .arg(last.Day);
        position = 0;
    }
    int16_t KVXORDM_ReadData2(data::OmegaContext&, int32_t& count, int32_t most) override
    {
        calls << QStringLiteral("ReadData2 %1").arg(most);
        chunkStart = position;
        count = int32_t(std::min(bars.size() - position, size_t(most)));
        position += size_t(count);
        return int16_t(count);
    }
    void KVXORDM_RetrieveData(int32_t index, data::OmegaBar& bar) override { bar = bars[chunkStart + size_t(index)]; }
    void KVXORDM_CloseDataFile(data::OmegaContext&) override { calls << QStringLiteral("CloseDataFile"); }
};

class StderrMessageBox : public ui::MessageBoxService {
public:
    int msgBox(const QString& prompt, int, const QString&) override
    {
        std::fprintf(stderr, "%s\n", prompt.toLatin1().constData());
        return ui::vbOK;
    }
};

class OmegaObjectTest : public test::DataFormatTest {
protected:
    std::shared_ptr<ui::ScriptedMessageBox> box = ui::ScriptedMessageBox::install();
    std::shared_ptr<ScriptedLibrary> lib = std::make_shared<ScriptedLibrary>();
    data::OmegaObject omega{lib};
    OmegaObjectTest()
    {
        lib->info.bDataAvailable = 1;
        lib->info.FirstDate = {1, 1, 1990};
        lib->info.lastdate = {6, 15, 2001};
    }
};

TEST_F(OmegaObjectTest, YearsBelowTwentyAreThisCentury)
{
    const std::pair<int32_t, int> rows[] = {{5, 2005}, {19, 2019}, {25, 2025}, {98, 1998}, {1998, 1998}};
    for (const auto& [year, expected] : rows) {
        SCOPED_TRACE(year);
        data::OmegaDate d{3, 4, year};
        EXPECT_EQ(data::omegaDate(d), DateSerial(expected, 3, 4));
    }
}

TEST_F(OmegaObjectTest, OpenDataFileLimitsTheYears)
{
    double first = 0, last = 0;
    ASSERT_TRUE(omega.OpenDataFile(QStringLiteral("C:\\D\\"), QStringLiteral("IBM"), 2.5f, first, last));
    EXPECT_EQ(first, DateSerial(1990, 1, 1));
    EXPECT_EQ(last, DateSerial(2001, 6, 15));
    EXPECT_EQ(lib->calls.back(), QStringLiteral("OpenDataFile 1998-6-15 2001-6-15"));
    ASSERT_TRUE(omega.OpenDataFile(QStringLiteral("C:\\D"), QStringLiteral("IBM"), 100, first, last));
    EXPECT_EQ(lib->calls.back(), QStringLiteral("OpenDataFile 1990-1-1 2001-6-15"));
    lib->info.bDataAvailable = 0;
    EXPECT_FALSE(omega.OpenDataFile(QStringLiteral("C:\\D"), QStringLiteral("IBM"), 100, first, last));
    EXPECT_EQ(first, 0);
    lib->info.bDataAvailable = 1;
    lib->rangeResult = 3;
    EXPECT_EQ(omega.GetDateRange(QStringLiteral("C:\\D"), QStringLiteral("IBM"), first, last), 0);
}

TEST_F(OmegaObjectTest, ReadDataDeliversChunksOfAHundred)
{
    for (int i = 0; i < 600; ++i)
        lib->bars.push_back({{1, 1 + i, 99}, 1, 2, 0.5f, float(i), 1000 + i, 3, 0, 0});
    double first = 0, last = 0;
    ASSERT_TRUE(omega.OpenDataFile(QStringLiteral("C:\\D"), QStringLiteral("IBM"), 100, first, last));
    OmegaBuffers b;
    b.resize(500);
    lib->calls.clear();
    EXPECT_EQ(omega.ReadData(b, 250), 250);
    EXPECT_EQ(lib->calls, (QStringList{"ReadData2 100", "ReadData2 100", "ReadData2 50"}));
    EXPECT_EQ(b.close[250], 249.0f);
    EXPECT_EQ(b.volume[1], 1000.0f);
    EXPECT_EQ(b.dates[2], DateSerial(1999, 1, 2));
    EXPECT_EQ(omega.ReadData(b, 500), 350);
    EXPECT_EQ(b.close[1], 250.0f);
    EXPECT_EQ(omega.ReadData(b, 500), 0);
    // Never beyond the caller's buffers.
    OmegaBuffers small;
    small.resize(10);
    omega.OpenDataFile(QStringLiteral("C:\\D"), QStringLiteral("IBM"), 100, first, last);
    EXPECT_EQ(omega.ReadData(small, 500), 10);
}

TEST_F(OmegaObjectTest, HeadersAndThePriceFieldProbe)
{
    lib->headers = {{QByteArray("ABCDEFGHIJKLMNOP"), QByteArray("First\0junk", 10)}, {QByteArray("XY\0"), "Second"}};
    ASSERT_EQ(omega.OpenHeaderFile(QStringLiteral("C:\\Data\\\\")), 2);
    EXPECT_EQ(lib->calls.front(), QStringLiteral("OpenHeaderFile C:\\Data\\"));
    struct Row {
        const char* name;
        int16_t available;
        std::vector<data::OmegaBar> bars;
        std::array<bool, 6> flags; // open, high, low, close, volume, open interest
    };
    const Row rows[] = {
        {"no data: every flag", 0, {}, {true, true, true, true, true, true}},
        {"open at the close", 1, {{{1, 2, 2001}, 5, 6, 4, 5, 0, 0, 0, 0}}, {false, true, true, true, false, false}},
        {"close 0", 1, {{{1, 2, 2001}, 0, 0, 0, 0, 10, 2, 0, 0}}, {false, false, false, false, true, true}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        lib->info.bDataAvailable = row.available;
        lib->bars = row.bars;
        QStringList symbols, names;
        std::vector<int16_t> categories;
        std::array<bool, 6> f{};
        omega.ReadHeaders(QStringLiteral("C:\\Data\\"), symbols, names, categories, f[0], f[1], f[2], f[3], f[4],
                          f[5]);
        EXPECT_EQ(f, row.flags);
        ASSERT_EQ(symbols.size(), 3);
        EXPECT_EQ(symbols[1], QStringLiteral("ABCDEFGHIJKLMNOP"));
        EXPECT_EQ(symbols[2], QStringLiteral("XY"));
        EXPECT_EQ(names[1], QStringLiteral("First"));
        EXPECT_EQ(categories[2], 41);
    }
}

TEST_F(OmegaObjectTest, UnusableLibraryIsToldEachTime)
{
    lib->init = data::LibraryCall::FileMissing;
    for (int attempt = 1; attempt <= 2; ++attempt) {
        EXPECT_EQ(omega.OpenHeaderFile(QStringLiteral("C:\\Data")), 0);
        ASSERT_EQ(box->calls.size(), size_t(attempt));
        EXPECT_EQ(box->calls.back().prompt,
                  QStringLiteral("Your copy of the Omega Research product is not recent enough to allow data import. "
                                 "You should get an upgrade to be able to import data files."));
        EXPECT_EQ(box->calls.back().buttons, ui::vbCritical);
    }
    EXPECT_FALSE(omega.OmegaValid);
    lib->init = data::LibraryCall::Ok;
    lib->version = data::LibraryCall::FileMissing;
    omega.Omega32Prog = QStringLiteral("C:/Omega");
    // The program ends at once after telling the user; the child writes the prompt it was shown.
    EXPECT_EXIT(
        {
            AppContext::current().setService<ui::MessageBoxService>(std::make_shared<StderrMessageBox>());
            omega.OpenHeaderFile(QStringLiteral("C:\\Data"));
        },
        ::testing::ExitedWithCode(err::kEndExitCode),
        "Unable to run Ridez Ezurudizud Import module: file fmgr32.dll is absent in C:/Omega directory\\.\n$");
    lib->version = data::LibraryCall::Ok;
    EXPECT_EQ(omega.OpenHeaderFile(QStringLiteral("C:\\Data")), 0);
    EXPECT_TRUE(omega.OmegaValid);
}

TEST(OmegaAppPath, RegistryNamesTheProgramFolder)
{
    ScopedAppContext ctx;
    using platform::Registry;
    EXPECT_EQ(data::Omg32CD::GetOmegaAppPath(), QString());
    const QString base = QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\");
    platform::RegKey key = 0;
    ASSERT_EQ(Registry::RegCreateKeyEx(Registry::HKEY_LOCAL_MACHINE, base + QStringLiteral("ro32.exe"), &key), 0);
    Registry::setString(key, QStringLiteral("Other"), QStringLiteral("x"));
    Registry::RegCloseKey(key);
    ASSERT_EQ(Registry::RegCreateKeyEx(Registry::HKEY_LOCAL_MACHINE, base + QStringLiteral("sc32.exe"), &key), 0);
    Registry::setString(key, QStringLiteral("Path"), QStringLiteral("C:\\Omega\\Program\\"));
    Registry::RegCloseKey(key);
    EXPECT_EQ(data::Omg32CD::GetOmegaAppPath(), QStringLiteral("C:\\Omega\\Program\\"));
}

} // namespace
