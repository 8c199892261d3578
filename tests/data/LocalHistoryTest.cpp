#include "data/FileObject.h"

#include "core/AppContext.h"
#include "core/helpers/Frequency.h"
#include "core/helpers/Globals.h"
#include "core/platform/FileSys.h"
#include "core/platform/Folders.h"
#include "core/rt/Clock.h"
#include "core/rt/DateTime.h"
#include "core/ui/MessageBox.h"
#include "data/TqrSeriesFile.h"
#include "model/ColumnObject.h"
#include "model/DateColumnObject.h"

#include <QDir>
#include <QFile>

#include "DataTestBytes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

using namespace corv;
using test::put;
using test::putText;

namespace {

// A local history file written from the layout: Date, Close, Volume.
QByteArray historyFile(float release, double firstRequested, const std::vector<double>& dates)
{
    QByteArray out;
    putText(out, "TQR FORMAT", 10);
    put(out, release);
    putText(out, "ES", 10);
    putText(out, "ES", 40);
    put(out, std::int16_t(3));
    for (const char* c : {"Date", "Close", "Volume"})
        putText(out, c, 40);
    if (release == 3)
        put(out, firstRequested);
    float v = 1;
    for (double d : dates) {
        put(out, d);
        put(out, v);
        put(out, v * 100);
        v += 1;
    }
    return out;
}

class ConnectedServer : public RTServer {
public:
    bool connected = true;
    bool ServerConnected() override { return connected; }
};

class LocalHistoryTest : public ::testing::Test {
protected:
    ScopedAppContext ctx; // temporary program folder
    std::shared_ptr<ConnectedServer> server = std::make_shared<ConnectedServer>();

    void SetUp() override
    {
        rt::installFakeClock(rt::DateSerial(2026, 6, 15));
        fileObjectServices().rtServer = server;
        QDir(platform::Folders::AppPath()).mkpath(QStringLiteral("Servers/Data"));
    }

    std::shared_ptr<FileObject> series(double freq, const QString& symbol = QStringLiteral("ES"))
    {
        auto f = std::make_shared<FileObject>();
        f->FileType = FileTypes::kQuoteCom;
        f->Symbol = symbol;
        f->setFrequency(freq);
        f->setupCluster();
        f->cluster()->AddOutput(QStringLiteral("Close"));
        f->cluster()->AddOutput(QStringLiteral("Volume"));
        f->number_columns = 2;
        return f;
    }
    void writeFile(FileObject& f, const QByteArray& bytes)
    {
        QFile file(f.GetLocalFileName());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    static double at(int y, int m, int d, int hh = 0, int mm = 0)
    {
        return rt::DateSerial(y, m, d) + (hh * 60 + mm) / 1440.0;
    }
};

TEST_F(LocalHistoryTest, FileNames)
{
    struct Row {
        const char* name;
        const char* symbol;
        double freq;
        bool afterHours;
        const char* file;
    };
    const Row rows[] = {
        {"5 minutes", "ES/Z5", QORTEX1::FrequencyNew_Create(14, 5), false, "ES.bsZ5.5 min.tqr"},
        {"all sessions", "ES/Z5", QORTEX1::FrequencyNew_Create(14, 5), true, "ES.bsZ5.5 min allsessions.tqr"},
        {"range", "ES", QORTEX1::FrequencyNew_Create(24, 0.25), false, "ES.0_25 range.tqr"},
        {"daily", "IBM", 6, false, "IBM.Daily.tqr"},
        {"no text", "X", 23, false, "X..tqr"},
        {"legacy seconds", "X", 16, false, "X.20 sec.tqr"},
        {"marks", "A\\B:C*D?E\"F<G>H|I", 6, false, "A.slB.coC.asD.quE.dcF.ltG.gtH.brI.Daily.tqr"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto f = series(row.freq, QString::fromLatin1(row.symbol));
        f->AfterHoursFlag = row.afterHours;
        EXPECT_EQ(f->GetLocalFileName(),
                  platform::Folders::AppPath() + QStringLiteral("/Servers/Data/") + QString::fromLatin1(row.file));
    }
}

TEST_F(LocalHistoryTest, CoverageOfTheFirstRowWhileConnected)
{
    const double day = rt::DateSerial(2024, 3, 4);
    struct Row {
        const char* name;
        float release;
        double firstRequested;
        double firstRow;
        bool connected;
        double start;
        int32_t rows;
    };
    const Row cases[] = {
        {"9:31 on the day", 2, 0, at(2024, 3, 4, 9, 31), true, day, 3},
        {"9:32 on the day", 2, 0, at(2024, 3, 4, 9, 32), true, day, 0},
        {"9:32 not connected", 2, 0, at(2024, 3, 4, 9, 32), false, day, 3},
        {"starts after the request", 2, 0, at(2024, 3, 5, 9, 0), true, day, 0},
        {"first requested later", 3, day + 1, at(2024, 3, 5, 9, 0), true, day, 0},
        {"first requested earlier", 3, day - 1, at(2024, 3, 5, 9, 0), true, day, 3},
    };
    for (const Row& c : cases) {
        SCOPED_TRACE(c.name);
        server->connected = c.connected;
        auto f = series(QORTEX1::FrequencyNew_Create(14, 1));
        writeFile(*f, historyFile(c.release, c.firstRequested, {0, c.firstRow, c.firstRow + 0.01, c.firstRow + 0.02}));
        f->NumberFileRows = 9;
        f->ReadDataFile(c.start);
        EXPECT_EQ(f->NumberFileRows, c.rows);
        EXPECT_EQ(f->cluster()->NumberRows(), c.rows);
        EXPECT_EQ(f->FirstRequestedDate, c.firstRequested);
    }
}

TEST_F(LocalHistoryTest, ReadBackRoundsShiftsAndDropsALoneFineRow)
{
    server->connected = false;
    fileObjectServices().UserTimeZoneDiff = 1.0 / 24;
    const double t = at(2024, 3, 4, 10, 0) + 0.07 / 86400; // 0.07 s past the bar
    auto f = series(QORTEX1::FrequencyNew_Create(14, 1));
    writeFile(*f, historyFile(3, 0, {t}));
    f->ReadDataFile(0);
    ASSERT_EQ(f->cluster()->NumberRows(), 1);
    EXPECT_NEAR(f->cluster()->IndexColumn()->row(1), at(2024, 3, 4, 11, 0), 1e-9);
    EXPECT_EQ(f->cluster()->OutputColumn(rt::Variant::fromLong(2))->row(1), 100.0f);

    auto daily = series(6);
    writeFile(*daily, historyFile(3, 0, {at(2024, 3, 4)}));
    daily->ReadDataFile(0);
    EXPECT_EQ(daily->cluster()->IndexColumn()->row(1), at(2024, 3, 4));

    auto tenSeconds = series(QORTEX1::FrequencyNew_Create(21, 10));
    writeFile(*tenSeconds, historyFile(3, 0, {t}));
    tenSeconds->ReadDataFile(0);
    EXPECT_EQ(tenSeconds->cluster()->NumberRows(), 0);
    EXPECT_EQ(tenSeconds->NumberFileRows, 0);

    // Release 1 and a missing file change nothing.
    auto old = series(6, QStringLiteral("OLD"));
    writeFile(*old, historyFile(1, 0, {}));
    old->NumberFileRows = 4;
    old->ReadDataFile(0);
    EXPECT_EQ(old->NumberFileRows, 4);
    auto none = series(6, QStringLiteral("NONE"));
    none->NumberFileRows = 4;
    none->ReadDataFile(0);
    EXPECT_EQ(none->NumberFileRows, 4);
}

TEST_F(LocalHistoryTest, WritingSavesNewRowsUncorrectedAndInServerTime)
{
    fileObjectServices().UserTimeZoneDiff = 0.25;
    auto f = series(QORTEX1::FrequencyNew_Create(14, 5), QStringLiteral("ES/Z5"));
    f->FirstRequestedDate = 45000;
    auto& dc = *f->cluster();
    dc.setNumberRows(2);
    dc.IndexColumn()->setRow(1, 45000.5);
    dc.IndexColumn()->setRow(2, 45000.75);
    dc.OutputColumn(rt::Variant::fromLong(1))->setRow(1, 10);
    dc.OutputColumn(rt::Variant::fromLong(1))->setRow(2, 99); // corrected from 11
    dc.OutputColumn(rt::Variant::fromLong(2))->setRow(1, 5);
    dc.OutputColumn(rt::Variant::fromLong(2))->setRow(2, 6);
    f->CorrectionDate.resize(3);
    f->CorrectionOldValue.resize(3);
    f->CorrectionDate[1] = std::make_shared<rt::Collection>();
    f->CorrectionOldValue[1] = std::make_shared<rt::Collection>();
    f->CorrectionDate[1]->add(rt::Variant::fromDouble(45000.75 + 0.000001));
    f->CorrectionOldValue[1]->add(rt::Variant::fromSingle(11));
    f->NumberFileRows = 2;
    f->WriteDataFile(); // no new rows: nothing written
    EXPECT_FALSE(QFile::exists(f->GetLocalFileName()));
    f->NumberFileRows = 0;
    f->WriteDataFile();

    QFile file(f->GetLocalFileName());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray expected;
    putText(expected, "TQR FORMAT", 10);
    put(expected, 3.0f);
    putText(expected, "ES/Z5", 10);
    putText(expected, "ES/Z5", 40);
    put(expected, std::int16_t(3));
    for (const char* c : {"Date", "Close", "Volume"})
        putText(expected, c, 40);
    put(expected, 45000.0);
    put(expected, 45000.25);
    put(expected, 10.0f);
    put(expected, 5.0f);
    put(expected, 45000.5);
    put(expected, 11.0f);
    put(expected, 6.0f);
    EXPECT_EQ(file.readAll(), expected);
    EXPECT_EQ(dc.OutputColumn(rt::Variant::fromLong(1))->row(2), 11.0f); // the series holds it uncorrected
    EXPECT_EQ(f->NumberFileRows, 0);
}

TEST_F(LocalHistoryTest, ReadOnlyFileShowsTheMessageAndKeepsItsContent)
{
    auto box = ui::ScriptedMessageBox::install();
    QORTEX1::globals().RealTimeServer = 2;
    auto f = series(6);
    writeFile(*f, QByteArray("old"));
    ASSERT_TRUE(platform::FileSys::setReadOnly(f->GetLocalFileName(), true));
    f->cluster()->setNumberRows(1);
    f->WriteDataFile();
    ASSERT_EQ(box->calls.size(), 1u);
    const QString path = f->GetLocalFileName();
    EXPECT_EQ(box->calls[0].prompt,
              QStringLiteral("Corvane Trader was unable to update the file ") + path +
                  QStringLiteral(".  Thus Corvane Trader is unable to save any data downloaded from QuoteCom for ") +
                  path +
                  QStringLiteral(".  Please make sure that this file's properties are not set to Read Only so that "
                                 "future updates may occur."));
    EXPECT_EQ(box->calls[0].title, QStringLiteral("Corvane Trader"));
    EXPECT_EQ(box->calls[0].buttons, ui::vbOKOnly);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("old"));
    platform::FileSys::setReadOnly(path, false);
    f->cluster()->setNumberRows(0);
}

TEST_F(LocalHistoryTest, MissingFoldersAreMadeOnTheFirstSave)
{
    QDir(platform::Folders::AppPath() + QStringLiteral("/Servers")).removeRecursively();
    auto f = series(6);
    f->cluster()->setNumberRows(1);
    f->cluster()->IndexColumn()->setRow(1, 45000);
    f->WriteDataFile();
    EXPECT_TRUE(QFile::exists(f->GetLocalFileName()));
}

// Truncations and random byte changes of a history file: the reading ends with what the file
// holds, never a crash and never more rows than its bytes can hold.
TEST_F(LocalHistoryTest, MutatedFiles)
{
    server->connected = false;
    std::vector<double> dates;
    for (int i = 0; i < 40; ++i)
        dates.push_back(45000 + i * 0.01);
    const QByteArray good = historyFile(3, 0, dates);
    std::mt19937 rng(5104);
    for (int round = 0; round < 3000; ++round) {
        QByteArray bytes = good;
        if (round % 3 == 0) {
            bytes.truncate(int(rng() % (good.size() + 1)));
        } else {
            const int changes = 1 + int(rng() % 8);
            for (int k = 0; k < changes; ++k)
                bytes[int(rng() % (round % 3 == 1 ? 120 : bytes.size()))] = char(rng());
        }
        auto f = series(QORTEX1::FrequencyNew_Create(14, 1));
        writeFile(*f, bytes);
        f->ReadDataFile(0);
        ASSERT_LE(qint64(f->cluster()->NumberRows()), qint64(bytes.size()) / 8) << round;
        ASSERT_EQ(f->NumberFileRows, f->cluster()->NumberRows()) << round;
        f->cluster()->setNumberRows(0);
    }
}

} // namespace
