#include "data/TqrSeriesFile.h"

#include "core/helpers/Frequency.h"
#include "core/helpers/Progress.h"
#include "core/rt/Missing.h"
#include "data/FileObject.h"
#include "model/ColumnObject.h"
#include "model/DateColumnObject.h"

#include "DataTestFixture.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include "DataTestBytes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

using namespace corv;
using test::put;
using test::putText;
using namespace corv::data;

namespace {

// ---- Files written from the layout, byte by byte -------------------------------------------

struct FileSpec {
    const char* format = "TQR FORMAT";
    float release = 3;
    const char* ticker = "IBM";
    const char* name = "Intl Business Machines";
    std::vector<const char*> columns{"Date", "Open", "High", "Low", "Close", "Volume"};
    double firstRequested = 45000;
};

QByteArray header(const FileSpec& s)
{
    QByteArray out;
    putText(out, s.format, 10);
    put(out, s.release);
    putText(out, s.ticker, 10);
    putText(out, s.name, 40);
    put(out, std::int16_t(s.columns.size()));
    for (const char* c : s.columns)
        putText(out, c, 40);
    if (s.release == 3)
        put(out, s.firstRequested);
    return out;
}

// Row r of a test series: date 40000 + r (+ a quarter day), values r * 10 + column.
QByteArray rows(const FileSpec& s, int count)
{
    QByteArray out;
    const int values = int(s.columns.size()) - 1;
    for (int r = 0; r < count; ++r) {
        if (s.release == 1)
            put(out, float(40000 + r));
        else
            put(out, 40000.25 + r);
        for (int k = 1; k <= values; ++k)
            put(out, float(r * 10 + k));
    }
    return out;
}

class TqrTest : public test::DataFormatTest {
protected:
    QTemporaryDir dir;

    QString write(const QString& fileName, const QByteArray& bytes)
    {
        QFile f(dir.filePath(fileName));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return dir.path() + QLatin1Char('/');
    }

    // A data source set up from the file's own header.
    std::shared_ptr<FileObject> setUp(const QString& base, bool* ok = nullptr)
    {
        auto f = std::make_shared<FileObject>();
        int16_t bits = 0;
        const bool good = f->SetupTQRbinary(dir.path() + QLatin1Char('/'), base, QStringLiteral("T"),
                                            QStringLiteral("Desc"), 2, bits);
        if (ok)
            *ok = good;
        return f;
    }
};

TEST_F(TqrTest, HeaderAcceptsReleasesOneToThreeAndAnyCaseOfTheIdentity)
{
    struct Row {
        const char* name;
        const char* format;
        float release;
        bool accepted;
    };
    const Row cases[] = {
        {"release 1", "TQR FORMAT", 1, true}, {"release 2", "TQR FORMAT", 2, true},
        {"release 3", "TQR FORMAT", 3, true}, {"lower case", "tqr format", 3, true},
        {"mixed case", "Tqr Format", 2, true}, {"release 2.5", "TQR FORMAT", 2.5f, false},
        {"release 4", "TQR FORMAT", 4, false}, {"other identity", "TQR FORMA ", 3, false},
    };
    for (const Row& c : cases) {
        SCOPED_TRACE(c.name);
        FileSpec s;
        s.format = c.format;
        s.release = c.release;
        write(QStringLiteral("IBM.Daily.tqr"), header(s) + rows(s, 2));
        bool ok = false;
        auto f = setUp(QStringLiteral("IBM.Daily"), &ok);
        EXPECT_EQ(ok, c.accepted);
        if (c.accepted) {
            EXPECT_EQ(f->Symbol, QStringLiteral("IBM"));
            EXPECT_EQ(f->name, QStringLiteral("Intl Business Machines"));
            EXPECT_EQ(f->number_columns, 6);
            EXPECT_EQ(f->date_column, 1);
            EXPECT_EQ(f->cluster()->numberoutputs(), 5);
            EXPECT_EQ(f->cluster()->OutputColumn(rt::Variant::fromLong(4))->name, QStringLiteral("Close"));
        }
    }
}

TEST_F(TqrTest, FrequencyFromTheFileName)
{
    struct Row {
        const char* name;
        int columns;
        double freq;
        bool ok;
    };
    const Row cases[] = {
        {"IBM.5 min allsessions.tqr", 6, QORTEX1::FrequencyNew_Create(14, 5), true},
        {"ES.0_25 range.tqr", 6, QORTEX1::FrequencyNew_Create(24, 0.25), true},
        {"X.2 hour.tqr", 6, QORTEX1::FrequencyNew_Create(7, 2), true},
        {"X.Hour.tqr", 6, 7, true},
        {"X.1 tick.tqr", 3, 27, true},
        {"X.1 tick.tqr", 5, QORTEX1::FrequencyNew_Create(27, 1), true},
        {"X.30 sec.tqr", 6, QORTEX1::FrequencyNew_Create(21, 30), true},
        {"X.500 vol.tqr", 6, QORTEX1::FrequencyNew_Create(22, 500), true},
        {"BRK.B.Daily.tqr", 6, 6, true},
        {"X.Week.tqr", 6, 5, true},
        {"X.Date - Tick.tqr", 6, 1, true},
        {"X.Error.tqr", 6, 0, true},
        {"X.Weekly.tqr", 6, -9, true},
        {"X.tqr", 6, -9, true},
        {"X.daily.tqr", 6, -9, true},
        {"X.min.tqr", 6, -9, false},
        {"X.five min.tqr", 6, -9, false},
    };
    for (const Row& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " / " + std::to_string(c.columns));
        bool ok = true;
        const double f = TqrSeriesFile::frequencyFromFileName(QString::fromLatin1(c.name), c.columns, -9, ok);
        EXPECT_EQ(ok, c.ok);
        if (c.ok) {
            EXPECT_EQ(f, c.freq);
        }
    }
}

TEST_F(TqrTest, ReleaseOneIsDailyWhateverTheName)
{
    FileSpec s;
    s.release = 1;
    write(QStringLiteral("X.5 min.tqr"), header(s) + rows(s, 3));
    auto f = setUp(QStringLiteral("X.5 min"));
    EXPECT_EQ(f->frequency, 6);
    f->zz_Read_TQR_Columns();
    ASSERT_EQ(f->cluster()->NumberRows(), 3);
    EXPECT_EQ(f->cluster()->IndexColumn()->row(2), 40001.0);
    EXPECT_EQ(f->cluster()->OutputColumn(rt::Variant::fromLong(5))->row(3), 25.0f);
}

TEST_F(TqrTest, RowsLoadExactlyAsStoredWithProgress)
{
    auto view = std::make_shared<test::RecordingProgressView>();
    programProgress().addView(view);
    FileSpec s;
    QByteArray bytes = header(s) + rows(s, 500);
    // A missing value and a date of 0 are stored as they are.
    std::memcpy(bytes.data() + header(s).size() + 7 * 28 + 8 + 4, &kMissingFloat, 4);
    const double zero = 0;
    std::memcpy(bytes.data() + header(s).size() + 8 * 28, &zero, 8);
    write(QStringLiteral("IBM.5 min.tqr"), bytes + QByteArray("\x01\x02\x03", 3)); // partial last row
    auto f = setUp(QStringLiteral("IBM.5 min"));
    f->zz_Read_TQR_Columns();
    auto& dc = *f->cluster();
    ASSERT_EQ(dc.NumberRows(), 500);
    EXPECT_EQ(f->FirstRequestedDate, 45000);
    EXPECT_EQ(dc.IndexColumn()->row(1), 40000.25);
    EXPECT_EQ(dc.IndexColumn()->row(9), 0.0);
    EXPECT_TRUE(isMissing(dc.OutputColumn(rt::Variant::fromLong(2))->row(8)));
    EXPECT_EQ(dc.OutputColumn(rt::Variant::fromLong(1))->row(500), 4991.0f);
    const qint64 total = bytes.size() + 3;
    auto pct = [&](int r) {
        return QString::number(int(std::nearbyint(double(header(s).size() + 28 * r) * 100 / double(total))));
    };
    // The header's name replaced the description given at set-up.
    ASSERT_EQ(pct(500), QStringLiteral("100"));
    EXPECT_EQ(view->events,
              (QStringList{"show Reading Intl Business Machines into memory", pct(250), "100", "hide"}));
}

TEST_F(TqrTest, EmptyBodyAndRejectedFilesKeepOrClearRows)
{
    FileSpec s;
    write(QStringLiteral("A.Daily.tqr"), header(s) + rows(s, 4));
    auto f = setUp(QStringLiteral("A.Daily"));
    f->zz_Read_TQR_Columns();
    ASSERT_EQ(f->cluster()->NumberRows(), 4);

    // A wrong release leaves the rows as they were; a missing file too.
    FileSpec bad = s;
    bad.release = 4;
    write(QStringLiteral("A.Daily.tqr"), header(bad) + rows(s, 2));
    f->zz_Read_TQR_Columns();
    EXPECT_EQ(f->cluster()->NumberRows(), 4);
    QFile::remove(dir.filePath(QStringLiteral("A.Daily.tqr")));
    f->zz_Read_TQR_Columns();
    EXPECT_EQ(f->cluster()->NumberRows(), 4);
    EXPECT_FALSE(programProgress().shown());

    // A file that ends after its header holds no rows.
    write(QStringLiteral("A.Daily.tqr"), header(s));
    f->zz_Read_TQR_Columns();
    EXPECT_EQ(f->cluster()->NumberRows(), 0);
}

TEST_F(TqrTest, DateAndTimeColumnsMakeNoOutputsAndSurplusValuesAreDropped)
{
    FileSpec s;
    s.columns = {"date", "TIME", "Open", "Close"};
    write(QStringLiteral("T.Daily.tqr"), header(s) + rows(s, 2));
    auto f = setUp(QStringLiteral("T.Daily"));
    EXPECT_EQ(f->time_column, 2);
    ASSERT_EQ(f->cluster()->numberoutputs(), 2);
    f->zz_Read_TQR_Columns();
    // Value i goes to output i: the stored "TIME" value lands in Open, the last value is dropped.
    EXPECT_EQ(f->cluster()->OutputColumn(rt::Variant::fromLong(1))->row(2), 11.0f);
    EXPECT_EQ(f->cluster()->OutputColumn(rt::Variant::fromLong(2))->row(2), 12.0f);

    // Column bits choose the outputs without opening the file.
    auto g = std::make_shared<FileObject>();
    int16_t bits = 0x121 | 0x400;
    EXPECT_TRUE(g->SetupTQRbinary(dir.path() + QLatin1Char('/'), QStringLiteral("T.Daily"), QStringLiteral("T"),
                                  QStringLiteral("D"), 2, bits));
    EXPECT_EQ(g->cluster()->numberoutputs(), 1);
    g->zz_Read_TQR_Columns();
    EXPECT_EQ(g->cluster()->OutputColumn(rt::Variant::fromLong(1))->row(1), 1.0f);
}

TEST_F(TqrTest, GrowthFollowsTheAllocationRule)
{
    EXPECT_EQ(TqrSeriesFile::allocationFor(1), 2000);
    EXPECT_EQ(TqrSeriesFile::allocationFor(1999), 2000);
    EXPECT_EQ(TqrSeriesFile::allocationFor(2000), 3000);
    EXPECT_EQ(TqrSeriesFile::allocationFor(2999), 3000);
    EXPECT_EQ(TqrSeriesFile::allocationFor(3000), 4500);
    EXPECT_EQ(TqrSeriesFile::allocationFor(4500), 6750);
}

TEST_F(TqrTest, WriterProducesTheReleaseThreeLayout)
{
    FileSpec s;
    s.columns = {"Date", "Close", "Volume"};
    const std::vector<double> dates{40000.25, 40001.25};
    const std::vector<float> close{1, 21}, volume{2};
    const QString path = dir.filePath(QStringLiteral("W.Daily.tqr"));
    ASSERT_TRUE(TqrSeriesFile::writeFile(path, QStringLiteral("IBM"), QStringLiteral("Intl Business Machines"),
                                         {"Date", "Close", "Volume"}, 45000, dates, {close, volume}));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray expected = header(s) + rows(s, 1);
    put(expected, 40001.25);
    put(expected, 21.0f);
    put(expected, kMissingFloat);
    EXPECT_EQ(f.readAll(), expected);
}

// A header naming the most columns allowed, with one row: the columns hold that row; one more
// column is refused.
TEST_F(TqrTest, WidestHeaderCostsOnlyItsRows)
{
    FileSpec s;
    s.columns.assign(TqrSeriesFile::kMaxColumns, "C");
    s.columns[0] = "Date";
    write(QStringLiteral("W.Daily.tqr"), header(s) + rows(s, 1));
    auto f = setUp(QStringLiteral("W.Daily"));
    const int32_t last = TqrSeriesFile::kMaxColumns - 1;
    ASSERT_EQ(f->cluster()->numberoutputs(), last);
    f->zz_Read_TQR_Columns();
    ASSERT_EQ(f->cluster()->NumberRows(), 1);
    EXPECT_EQ(f->cluster()->OutputColumn(rt::Variant::fromLong(last))->row(1), float(last));
    EXPECT_EQ(f->cluster()->OutputColumn(rt::Variant::fromLong(last))->NumberRows(), 1);

    s.columns.push_back("C");
    write(QStringLiteral("W.Daily.tqr"), header(s) + rows(s, 1));
    bool ok = true;
    setUp(QStringLiteral("W.Daily"), &ok);
    EXPECT_FALSE(ok);
}

// Truncations and random byte changes of a valid file: every reading ends with a result or a
// rejected header, never a crash, and never more rows than the file can hold.
TEST_F(TqrTest, MutatedFiles)
{
    FileSpec s;
    const QByteArray good = header(s) + rows(s, 40);
    std::mt19937 rng(20261217);
    const QString base = QStringLiteral("M.5 min");
    for (int round = 0; round < 3000; ++round) {
        QByteArray bytes = good;
        const int kind = round % 3;
        if (kind == 0) {
            bytes.truncate(int(rng() % (good.size() + 1)));
        } else {
            const int changes = 1 + int(rng() % 8);
            for (int k = 0; k < changes; ++k) {
                // Most changes hit the header, where the counts are.
                const int at = int(rng() % (kind == 1 ? 120 : bytes.size()));
                bytes[at] = char(rng());
            }
        }
        write(base + QStringLiteral(".tqr"), bytes);
        bool ok = false;
        auto f = setUp(base, &ok);
        if (!ok)
            continue;
        f->zz_Read_TQR_Columns();
        ASSERT_LE(qint64(f->cluster()->NumberRows()), qint64(bytes.size()) / 4) << round;
        ASSERT_GE(f->cluster()->NumberRows(), 0);
    }
}

} // namespace
