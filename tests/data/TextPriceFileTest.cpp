#include "data/TextPriceFile.h"

#include "core/AppContext.h"
#include "core/err/Error.h"
#include "core/helpers/Frequency.h"
#include "core/rt/Clock.h"
#include "core/rt/DateTime.h"
#include "core/rt/Regional.h"
#include "core/rt/Missing.h"

#include "TestSupport.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "DataTestFixture.h"

#include <gtest/gtest.h>

#include <random>

using namespace corv;
using namespace corv::data;
using rt::DateSerial;
using rt::TimeSerial;

namespace {

using TextPriceFileTest = test::DataFormatTest;

constexpr float M = kMissingFloat;

// Sample, layout and bars of the bytes of a file named `name`.
bool readBytes(const QByteArray& bytes, const QString& name, TextPriceSeries& series, const QString& list = ",")
{
    QBuffer info;
    info.setData(bytes);
    info.open(QIODevice::ReadOnly);
    if (!TextPriceFile::readInfo(info, name, list, series))
        return false;
    QBuffer all;
    all.setData(bytes);
    all.open(QIODevice::ReadOnly);
    TextPriceFile::readColumns(all, series);
    return true;
}

} // namespace

TEST_F(TextPriceFileTest, DailyFileWithTitleAndDescendingDates)
{
    const QByteArray bytes = "ACME Corporation\r\n"
                             "Date,Open,Hi,L,Close,Vol,OI\r\n"
                             "01/11/2002,10.5,11,10,10.75,1200,7\r\n"
                             "01/10/2002,10.5,11,10,10.75,1200,7\r\n"
                             "01/09/2002,10.5,11,10,10.75,1200,7\r\n"
                             "01/08/2002,10.5,11,10,10.75,1200,7\r\n"
                             "01/07/2002,,10.8,10.1,10.4,1100,7\r\n"
                             "01/04/2002,10.2,10.6,10,10.3,0,7\r\n"
                             "01/03/2002,10,10.4,9.9,10.1,900,6\r\n"
                             "01/02/2002,9.8,10.2,9.7,10,800,6\r\n"
                             "end of data\r\n";
    TextPriceSeries s;
    ASSERT_TRUE(readBytes(bytes, "ACME.CSV", s));
    EXPECT_EQ(s.layout.name, "ACME Corporation");
    EXPECT_EQ(s.layout.Symbol, "ACME");
    EXPECT_EQ(s.outputNames, QStringList({"Open", "Hi", "Low", "Close", "Volume", "OpenInt"}));
    EXPECT_EQ(s.opencol, 1);
    EXPECT_EQ(s.highcol, 0);
    EXPECT_EQ(s.lowcol, 3);
    EXPECT_EQ(s.CloseCol, 4);
    ASSERT_EQ(s.data.rows(), 8);
    const double expectedDates[] = {DateSerial(2002, 1, 2), DateSerial(2002, 1, 3), DateSerial(2002, 1, 4),
                                    DateSerial(2002, 1, 7), DateSerial(2002, 1, 8)};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(s.data.dates[std::size_t(i)], expectedDates[i]) << i;
    // Values stay on their bars after the turn-round; the empty open of 01/07 took the close of
    // the bar read before it (01/08, the file being descending).
    EXPECT_EQ(s.data.outputs[3][0], 10.0f);
    EXPECT_EQ(s.data.outputs[0][3], 10.75f);
    EXPECT_EQ(s.data.outputs[4][2], 0.0f);
}

TEST_F(TextPriceFileTest, IntradayLayouts)
{
    struct Row {
        const char* name;
        QByteArray bytes;
        const char* list;
        double frequency;
        double firstDate;
        float firstClose;
    };
    const double d = DateSerial(2020, 1, 2);
    const Row rows[] = {
        {"separate time column, LF only",
         "Date,Time,Open,High,Low,Close\n2020-01-02,0930,1,2,0.5,1.5\n2020-01-02,0935,1,2,0.5,1.6\n"
         "2020-01-02,0940,1,2,0.5,1.7\n2020-01-02,0945,1,2,0.5,1.8\n2020-01-02,0950,1,2,0.5,1.9\n",
         ",", QORTEX1::FrequencyNew_Create(14, 5), d + TimeSerial(9, 30, 0), 1.5f},
        {"time with milliseconds, tabs",
         "Date\tTime\tClose\n1/2/20\t09:30:00.123\t5\n1/2/20\t09:31:00.456\t6\n1/2/20\t09:32:00.5\t7\n"
         "1/2/20\t09:33:00.000\t8\n1/2/20\t09:34:00.9\t9\n",
         ",", QORTEX1::FrequencyNew_Create(14, 1), d + TimeSerial(9, 30, 0), 5.0f},
        {"date and time in one field, blank-free semicolons",
         "Date;Close\n20200102 093000;1,5\n20200102 093100;1,6\n20200102 093200;1,7\n20200102 093300;1,8\n"
         "20200102 093400;1,9\n",
         ";", QORTEX1::FrequencyNew_Create(14, 1), d + TimeSerial(9, 30, 0), 1.5f},
        {"blank separated", "Date Time Close\n01/02/2020 09:30 5\n01/02/2020 10:30 6\n01/02/2020 11:30 7\n"
                            "01/02/2020 12:30 8\n01/02/2020 13:30 9\n",
         ",", QORTEX1::FrequencyNew_Create(14, 60), d + TimeSerial(9, 30, 0), 5.0f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        if (QLatin1String(row.list) == QLatin1String(";")) {
            rt::RegionalSettings rs;
            rs.decimal = ",";
            rs.thousand = ".";
            rs.list = ";";
            rt::Regional::set(rs);
        } else {
            rt::Regional::set(rt::RegionalSettings{});
        }
        TextPriceSeries s;
        ASSERT_TRUE(readBytes(row.bytes, "X.TXT", s, QString::fromLatin1(row.list)));
        EXPECT_EQ(s.layout.frequency, row.frequency);
        ASSERT_EQ(s.data.rows(), 5);
        EXPECT_NEAR(s.data.dates[0], row.firstDate, 1e-9);
        EXPECT_EQ(s.data.outputs[std::size_t(s.CloseCol - 1)][0], row.firstClose);
    }
}

TEST_F(TextPriceFileTest, RefusedFiles)
{
    struct Row {
        const char* name;
        QByteArray bytes;
    };
    QByteArray lateControl = "Date,Close\n";
    for (int i = 0; i < 60; ++i)
        lateControl += "1/" + QByteArray::number(i % 28 + 1) + "/2002,5\n";
    QByteArray earlyControl = lateControl;
    earlyControl.insert(20, '\x0c');
    lateControl.append("1/2/2003,5\x1b\n");
    const Row rows[] = {
        {"empty", ""},
        {"four lines", "Date,Close\n1/2/2002,1\n1/3/2002,1\n1/4/2002,1\n"},
        {"form feed in the sample", earlyControl},
        {"no date label", "Day,Close\n1/2/2002,1\n1/3/2002,1\n1/4/2002,1\n1/7/2002,1\n"},
        {"no readable dates", "Date,Close\nx,1\ny,1\nz,1\nw,1\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TextPriceSeries s;
        EXPECT_FALSE(readBytes(row.bytes, "X.TXT", s));
    }
    TextPriceSeries s;
    EXPECT_TRUE(readBytes(lateControl, "X.TXT", s)) << "an escape on line 62 does not refuse the file";
    QByteArray zero = "Date,Close\n1/2/2002,1\n1/3/2002,1\n1/4/2002,1\n1/7/2002,1\n1/8/2002,1\n";
    zero.insert(22, '\0');
    EXPECT_TRUE(readBytes(zero, "X.TXT", s)) << "code 0 is no control character here";
}

TEST_F(TextPriceFileTest, OrderGrowthAndRejectedLines)
{
    QByteArray bytes = "Date,Close\n";
    double d = DateSerial(2000, 1, 3);
    for (int i = 0; i < 2600; ++i) {
        bytes += rt::formatWindowsDate(d + i, "M/d/yyyy").toLatin1() + "," + QByteArray::number(i + 1) + "\n";
        if (i == 10)
            bytes += "\n"; // a blank line is dropped
        if (i == 20)
            bytes += "1/1/2000,\n"; // no value: dropped, its row reused
    }
    bytes += "trailer text\n";
    TextPriceSeries s;
    ASSERT_TRUE(readBytes(bytes, "X.TXT", s));
    ASSERT_EQ(s.data.rows(), 2600);
    EXPECT_EQ(s.data.outputs[0][21], 22.0f);
    EXPECT_EQ(s.data.dates[2599], d + 2599);

    QByteArray jumps = "Date,Close\n1/2/2002,1\n1/3/2002,1\n1/4/2002,1\n1/7/2002,1\n1/3/2002,1\n1/8/2002,1\n";
    ASSERT_TRUE(readBytes(jumps, "X.TXT", s));
    EXPECT_EQ(s.data.rows(), 0) << "dates jumping back once leave no bars";
}

// Every file of the shared text exports: files with a "Date" label give ordered bars with high
// at or above low; files the layout rules refuse are named with their reason.
TEST_F(TextPriceFileTest, SharedRealFiles)
{
    const QString root = test::sharedPath("realdata/text");
    if (!QDir(root).exists())
        GTEST_SKIP() << "no shared real data at " << root.toStdString();
    struct Refused {
        const char* file;
        const char* reason;
    };
    const Refused refused[] = {
        {"backtrader/bidask.csv", "label TIMESTAMP, and fewer than five lines' worth of delimiter agreement"},
        {"backtrader/ticksample.csv", "label Datetime is not Date"},
        {"pyalgotrade/30min-bitstampUSD-2.csv", "label \"Date Time\" is not Date"},
        {"pyalgotrade/nt-spy-minute-2011.csv", "no label row"},
        {"pyalgotrade/nt-spy-minute-2011-03.csv", "no label row"},
        {"geniustrader/TX_5min.txt", "no label row"},
        {"geniustrader/alcatel.txt", "no label row"},
        {"histdatacom-tools/DAT_ASCII_EURUSD_M1_201202.csv", "no label row"},
        {"histdatacom-tools/DAT_ASCII_EURUSD_T_201202.csv", "no label row"},
    };
    const QStringList files = QDir(root).entryList({"*"}, QDir::Dirs | QDir::NoDotAndDotDot);
    int checked = 0;
    for (const QString& dir : files) {
        for (const QString& file : QDir(root + "/" + dir).entryList(QDir::Files)) {
            const QString rel = dir + "/" + file;
            SCOPED_TRACE(rel.toStdString());
            const QByteArray bytes = test::readAll(root + "/" + rel);
            TextPriceSeries s;
            const bool ok = readBytes(bytes, file, s);
            bool expectRefused = false;
            for (const Refused& r : refused)
                expectRefused = expectRefused || rel == QLatin1String(r.file);
            EXPECT_EQ(ok, !expectRefused);
            if (!ok)
                continue;
            ++checked;
            ASSERT_GT(s.data.rows(), 0);
            for (int i = 1; i < s.data.rows(); ++i)
                ASSERT_GE(s.data.dates[std::size_t(i)], s.data.dates[std::size_t(i - 1)]) << "row " << i;
            // Its label row names seven columns while its rows hold eight (a time field after the
            // date): every value lands one column to the right, as the rules place fields by position.
            const bool shifted = rel == QLatin1String("backtrader/2006-01-02-volume-min-001.txt");
            if (s.highcol > 0 && s.lowcol > 0 && !shifted) {
                for (int i = 0; i < s.data.rows(); ++i) {
                    const float h = s.data.outputs[std::size_t(s.highcol - 1)][std::size_t(i)];
                    const float l = s.data.outputs[std::size_t(s.lowcol - 1)][std::size_t(i)];
                    if (h != M && l != M) {
                        ASSERT_GE(h, l) << "row " << i;
                    }
                }
            }
            EXPECT_GT(s.layout.startdate, float(DateSerial(1990, 1, 1)));
        }
    }
    EXPECT_GE(checked, 13);
}

TEST_F(TextPriceFileTest, LongLinesAreCutNotHeld)
{
    QByteArray bytes = "first\r\n";
    bytes += QByteArray(3 * kMaxLineBytes + 17, 'x');
    bytes += "\nlast";
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    TextLineReader reader(buffer);
    QString line;
    ASSERT_TRUE(reader.next(line));
    EXPECT_EQ(line, "first");
    ASSERT_TRUE(reader.next(line));
    EXPECT_EQ(line.size(), kMaxLineBytes);
    ASSERT_TRUE(reader.next(line));
    EXPECT_EQ(line, "last");
    EXPECT_FALSE(reader.next(line));
    EXPECT_EQ(reader.position(), bytes.size());
}

// Truncations and random byte changes of a small file: every outcome is a refusal, bars in
// order, or a run-time error with its number; never a crash or a hang.
TEST_F(TextPriceFileTest, MutatedFiles)
{
    const QByteArray base = "Prices of ACME\r\n"
                            "Date,Time,Open,High,Low,Close,Volume\r\n"
                            "2020-01-02,09:30,10.5,11,10,10.75,1200\r\n"
                            "2020-01-02,09:35,10.5,11,10,10.75,1200\r\n"
                            "2020-01-02,09:40,\"10,5\",11,10,10.75,1200\r\n"
                            "2020-01-02,09:45,10.5,11%,10,10.75,1200\r\n"
                            "2020-01-02,09:50,,11,10,10.75,1200\r\n"
                            "2020-01-02,09:55,10.5,11,10,10.75,1200\r\n"
                            "2020-01-02,10:00,10.5,11,10,10.75,1200\r\n";
    std::mt19937 rng(29102);
    const char specials[] = {'\0', '\t', '\n', '\r', ',', ';', '"', ' ', '0', '9', '/', ':', '.', '-', '\x0c', '\xff'};
    int accepted = 0;
    for (int k = 0; k < 3000; ++k) {
        QByteArray bytes = base;
        if (k < int(base.size())) {
            bytes.truncate(k);
        } else {
            const int changes = 1 + int(rng() % 6);
            for (int c = 0; c < changes; ++c) {
                const auto at = qsizetype(rng() % std::uint32_t(bytes.size()));
                bytes[at] = rng() % 2 ? specials[rng() % sizeof(specials)] : char(rng());
            }
        }
        SCOPED_TRACE(k);
        TextPriceSeries s;
        bool ok = false;
        const long error = test::errorOf([&] { ok = readBytes(bytes, "ACME.TXT", s); });
        if (error != 0 || !ok)
            continue;
        ++accepted;
        ASSERT_LE(s.data.rows(), 9);
        for (int i = 1; i < s.data.rows(); ++i)
            ASSERT_GE(s.data.dates[std::size_t(i)], s.data.dates[std::size_t(i - 1)]);
    }
    EXPECT_GT(accepted, 100);
}
