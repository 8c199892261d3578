#include "data/FileObject.h"

#include "core/rt/DateTime.h"
#include "core/settings/MetastockSettings.h"
#include "model/ColumnObject.h"
#include "model/DateColumnObject.h"

#include "DataTestBytes.h"
#include "DataTestFixture.h"
#include "ScriptedMetaStockLibrary.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace corv;
using rt::DateSerial;
using test::PriceRec;

namespace {

PriceRec rec(std::int32_t ldate, float close, float volume = 0, float open = 1, std::int32_t lTime = 0)
{
    PriceRec r;
    r.ldate = ldate;
    r.lTime = lTime;
    r.fOpen = open;
    r.fHigh = close + 1;
    r.fLow = close - 1;
    r.fClose = close;
    r.fVolume = volume;
    r.fOpenInt = 0;
    return r;
}

class MetaStockLibraryPathTest : public test::DataFormatTest {
protected:
    std::shared_ptr<test::ScriptedLibrary> lib = std::make_shared<test::ScriptedLibrary>();
    std::shared_ptr<test::RecordingProgressView> progress = std::make_shared<test::RecordingProgressView>();
    QTemporaryDir dir;

    MetaStockLibraryPathTest()
    {
        Metastock::settingsGlobals().NewMetaStock = true;
        Metastock::installLibrary(lib);
        lib->securities = {{QByteArray("OTHER"), 3}, {QByteArray("ABC\0", 4), 12}};
        lib->openAnswers = {0, 0};
        programProgress().addView(progress);
    }
    // A security "ABC" listed by the library as handle 12, daily, with the given column bits.
    std::shared_ptr<FileObject> security(int16_t bits = 125)
    {
        auto f = std::make_shared<FileObject>();
        EXPECT_TRUE(f->SetupMetaStock(QStringLiteral("ABC"), QStringLiteral("Abc Corp"), dir.path() + QLatin1Char('/'),
                                      QStringLiteral("12_6"), 2, bits));
        return f;
    }
    static float value(FileObject& f, int32_t output, int32_t row)
    {
        return f.cluster()->OutputColumn(rt::Variant::fromLong(output))->row(row);
    }
    static std::vector<double> dates(FileObject& f)
    {
        std::vector<double> out;
        for (int32_t r = 1; r <= f.cluster()->NumberRows(); ++r)
            out.push_back(f.cluster()->IndexColumn()->row(r));
        return out;
    }
};

TEST_F(MetaStockLibraryPathTest, RecordsInDateOrderRoundedToFourDecimals)
{
    lib->records = {rec(20020102, 1.23456f, 0, 0), rec(20020103, 10.00004f), rec(20020101, 5), rec(20020103, 7),
                    rec(0, 8), rec(2147483647, 9), rec(20020104, 6, 0, 0)};
    auto f = security();
    EXPECT_EQ(f->FileName, QStringLiteral("12"));
    EXPECT_EQ(f->frequency, 6);
    f->zz_Read_MetaStock_Columns();
    EXPECT_EQ(dates(*f), (std::vector<double>{DateSerial(2002, 1, 2), DateSerial(2002, 1, 3), DateSerial(2002, 1, 3),
                                              DateSerial(2002, 1, 4)}));
    EXPECT_EQ(value(*f, 4, 1), 1.2346f);
    EXPECT_EQ(value(*f, 2, 1), 2.2346f);
    EXPECT_EQ(value(*f, 4, 2), 10.0f);
    EXPECT_EQ(value(*f, 1, 1), 1.2346f); // open 0: the row's own close
    EXPECT_EQ(value(*f, 1, 4), 7.0f);    // later: the close before
    EXPECT_EQ(lib->calls, (QStringList{"Lock 12 16", "Seek 12", "Unlock 12"}));
    EXPECT_EQ(lib->closes, 1);
    EXPECT_EQ(progress->events, (QStringList{"show Reading Abc Corp into memory", "100", "hide"}));
}

TEST_F(MetaStockLibraryPathTest, TimesOfIntradayRecords)
{
    lib->records = {rec(20020102, 5, 0, 1, 930500), rec(20020102, 6, 0, 1, 931000)};
    int16_t bits = 127; // date, time, open to volume
    auto f = security(bits);
    f->zz_Read_MetaStock_Columns();
    ASSERT_EQ(f->cluster()->NumberRows(), 2);
    EXPECT_DOUBLE_EQ(f->cluster()->IndexColumn()->row(1), DateSerial(2002, 1, 2) + (9 * 3600 + 30 * 60) / 86400.0);
    EXPECT_DOUBLE_EQ(f->cluster()->IndexColumn()->row(2), DateSerial(2002, 1, 2) + (9 * 3600 + 31 * 60) / 86400.0);
}

TEST_F(MetaStockLibraryPathTest, LargeCountsReadUpTo65500Records)
{
    for (int i = 0; i < 70000; ++i)
        lib->records.push_back(rec(20020102, float(i % 1000) + 1, 100));
    lib->recordCount = std::int16_t(-4536); // 61000 as the library's 16-bit answer
    auto f = security();
    f->zz_Read_MetaStock_Columns();
    EXPECT_EQ(f->cluster()->NumberRows(), 65500);
    EXPECT_EQ(progress->events.mid(0, 3), (QStringList{"show Reading Abc Corp into memory", "1", "2"}));
}

TEST_F(MetaStockLibraryPathTest, ZeroVolumeBarsBeforeVolumeReadTheSecurityTwice)
{
    lib->records = {rec(20020101, 5, 0),     rec(20020102, 5, 0), rec(20020103, 32767, 0),
                    rec(20020104, 6, 10),    rec(20020107, 6, 0), rec(20020108, 7, 0)};
    auto f = security();
    f->zz_Read_MetaStock_Columns();
    // Second pass: the repeat of the first bar, the bar closing at 32767 and the repeat of the
    // volume bar go; the zero-volume bar with a new close stays.
    EXPECT_EQ(dates(*f), (std::vector<double>{DateSerial(2002, 1, 1), DateSerial(2002, 1, 4), DateSerial(2002, 1, 8)}));
    EXPECT_EQ(lib->calls.count(QStringLiteral("Seek 12")), 2);
    EXPECT_EQ(lib->closes, 2);

    // Volume on the first accepted bar: one pass.
    lib->records = {rec(20020101, 5, 10), rec(20020102, 5, 0), rec(20020103, 6, 0)};
    lib->openAnswers = {0};
    lib->calls.clear();
    auto g = security();
    g->zz_Read_MetaStock_Columns();
    EXPECT_EQ(dates(*g), (std::vector<double>{DateSerial(2002, 1, 1), DateSerial(2002, 1, 3)}));
    EXPECT_EQ(lib->calls.count(QStringLiteral("Seek 12")), 1);
}

TEST_F(MetaStockLibraryPathTest, SecuritiesThatCannotBeReadKeepTheirRows)
{
    // A data file of the same name is there: the library path never falls back to it.
    QFile file(dir.filePath(QStringLiteral("12")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(200, '\x01'));
    file.close();
    struct Row {
        const char* name;
        QByteArray symbol;
        std::deque<std::int32_t> locks;
        QStringList calls;
    };
    const Row rows[] = {
        {"symbol not in the directory", "XYZ", {}, {}},
        {"lock refused twice", "ABC", {3, 3}, {"Lock 12 16", "Unlock 12", "Lock 12 16", "Unlock 12"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        lib->securities = {{row.symbol, 12}};
        lib->lockAnswers = row.locks;
        lib->records = {rec(20020102, 5)};
        lib->openAnswers = {0};
        lib->calls.clear();
        auto f = security();
        f->zz_Read_MetaStock_Columns();
        EXPECT_EQ(f->cluster()->NumberRows(), 0);
        EXPECT_EQ(lib->calls, row.calls);
    }
    // A lock that succeeds on the second try reads the security.
    lib->securities = {{"ABC", 12}};
    lib->lockAnswers = {3, 0};
    lib->openAnswers = {0};
    auto f = security();
    f->zz_Read_MetaStock_Columns();
    EXPECT_EQ(f->cluster()->NumberRows(), 1);
}

TEST_F(MetaStockLibraryPathTest, FailedReadEndsWithTheRowsSoFar)
{
    lib->records = {rec(20020101, 5), rec(20020102, 6), rec(20020103, 7)};
    lib->failAt = 2;
    auto f = security();
    f->zz_Read_MetaStock_Columns();
    EXPECT_EQ(f->cluster()->NumberRows(), 2);
}

} // namespace
