#include "data/MetaStockFiles.h"

#include "data/MbfConvert.h"

#include "core/AppContext.h"
#include "core/helpers/Frequency.h"
#include "core/rt/Clock.h"
#include "core/rt/DateTime.h"

#include "TestSupport.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using namespace corv;
using namespace corv::data;
using rt::DateSerial;
using rt::TimeSerial;

namespace {

class MetaStockFilesTest : public ::testing::Test {
protected:
    ScopedAppContext ctx{ScopedAppContext::KeepFolders};
};

void putMbf(QByteArray& out, double v)
{
    std::uint32_t bits = 0;
    if (!ieeeToMbf(float(v), bits))
        ADD_FAILURE() << "no MBF form for " << v;
    for (int k = 0; k < 4; ++k)
        out.append(char(bits >> (8 * k)));
}

// A data file of records of `fields` fields each; header counts as given.
QByteArray dataFile(int fields, const std::vector<std::vector<double>>& records, int totalRecords = -2,
                    int maxRecords = 1000)
{
    QByteArray out;
    const int total = totalRecords == -2 ? int(records.size()) + 1 : totalRecords;
    out.append(char(maxRecords & 0xFF)).append(char(maxRecords >> 8 & 0xFF));
    out.append(char(total & 0xFF)).append(char(total >> 8 & 0xFF));
    out.append(QByteArray(4 * (fields - 1), '\0'));
    for (const auto& r : records)
        for (int k = 0; k < fields; ++k)
            putMbf(out, k < int(r.size()) ? r[std::size_t(k)] : 0.0);
    return out;
}

// Column bits 125: date, Open, High, Low, Close, Volume (six fields).
constexpr std::int16_t kDaily = 125;

std::vector<double> bar(double date, double close, double volume = 0)
{
    return {date, close, close + 1, close - 1, close, volume};
}

} // namespace

TEST_F(MetaStockFilesTest, DateAndTimeNumbers)
{
    EXPECT_EQ(Metastock::CVEquisDate(20020315), DateSerial(2002, 3, 15));
    EXPECT_EQ(Metastock::CVEquisDate(0), 0.0);
    EXPECT_EQ(Metastock::CVEquisDate(20020230), DateSerial(2002, 3, 2));
    struct Row {
        const char* name;
        double got;
        double expected;
    };
    const Row rows[] = {
        {"14:30", Metastock::CVEquisTime(14 * 100000 + 30 * 1000), TimeSerial(14, 30, 0)},
        {"500 ticks to even", Metastock::CVEquisTime(14 * 100000 + 30 * 1000 + 500), TimeSerial(14, 30, 0)},
        {"501 ticks", Metastock::CVEquisTime(14 * 100000 + 30 * 1000 + 501), TimeSerial(14, 30, 1)},
        {"9:30", Metastock::CVEquisTime(9 * 100000 + 30 * 1000), TimeSerial(9, 30, 0)},
        {"old 14:30", Metastock::CVOldEquisTime(143000), TimeSerial(14, 30, 0)},
        {"old 51 ticks", Metastock::CVOldEquisTime(143051), TimeSerial(14, 30, 1)},
        {"old 50 ticks", Metastock::CVOldEquisTime(143050), TimeSerial(14, 30, 0)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_NEAR(row.got, row.expected, 1e-9);
    }
    struct DateRow {
        const char* text;
        double expected;
    };
    const DateRow dates[] = {
        {"991231", DateSerial(1999, 12, 31)}, {"1000103", DateSerial(2000, 1, 3)},
        {"50103", DateSerial(2005, 1, 3)},    {"0", DateSerial(1999, 11, 30)},
        {"123456789", 0},                     {"20050105", DateSerial(2005, 1, 5)},
        {"1050105", DateSerial(2005, 1, 5)},  {"980105", DateSerial(1998, 1, 5)},
        {"20001301", DateSerial(2001, 1, 1)}, {"00990101", 0},
    };
    for (const DateRow& d : dates) {
        SCOPED_TRACE(d.text);
        EXPECT_EQ(MetaStockFiles::zzz_parse_MetaStock_Date(QString::fromLatin1(d.text)), float(d.expected));
        const qint64 n = QString::fromLatin1(d.text).toLongLong();
        if (QString::number(n) == QLatin1String(d.text)) {
            EXPECT_EQ(float(MetaStockFiles::parseMetaStockDateNumber(n)), float(d.expected));
        }
    }
}

TEST_F(MetaStockFilesTest, CenturyWindowAndShift)
{
    // 1925 .. 1929-12-31 stored with two-digit years read as 2025..2029, then moved back at 1930.
    const QByteArray shifted = dataFile(6, {bar(250102, 10), bar(291231, 11), bar(300102, 12), bar(300103, 13)});
    MetaStockSeries s = MetaStockFiles::readData(shifted, kDaily);
    ASSERT_EQ(s.rows(), 4);
    EXPECT_EQ(s.dates[0], DateSerial(1925, 1, 2));
    EXPECT_EQ(s.dates[1], DateSerial(1929, 12, 31));
    EXPECT_EQ(s.dates[2], DateSerial(1930, 1, 2));
    EXPECT_EQ(s.dates[3], DateSerial(1930, 1, 3));
    // Without a 1930 record the later ones are earlier than 2029 and are passed over.
    s = MetaStockFiles::readData(dataFile(6, {bar(250102, 10), bar(291231, 11), bar(310102, 12)}), kDaily);
    ASSERT_EQ(s.rows(), 2);
    EXPECT_EQ(s.dates[1], DateSerial(2029, 12, 31));
    // 103 after 991231 is 2000-01-03; 1000103 stands as written.
    s = MetaStockFiles::readData(dataFile(6, {bar(991231, 10), bar(103, 11), bar(1000104, 12)}), kDaily);
    ASSERT_EQ(s.rows(), 3);
    EXPECT_EQ(s.dates[1], DateSerial(2000, 1, 3));
    EXPECT_EQ(s.dates[2], DateSerial(2000, 1, 4));
    // 29 February moved into 1900 becomes 1 March.
    std::vector<double> leap{DateSerial(2028, 2, 29)};
    EXPECT_EQ(MetaStockFiles::zzz_adjustdates_backoneyear(leap, 1), DateSerial(1928, 2, 29));
    std::vector<double> leap1900{DateSerial(2000, 2, 29) + 0.5};
    EXPECT_EQ(MetaStockFiles::zzz_adjustdates_backoneyear(leap1900, 1), DateSerial(1900, 3, 1));
    EXPECT_EQ(leap1900[0], DateSerial(1900, 3, 1) + 0.5);
}

TEST_F(MetaStockFilesTest, OrderOpenFillAndZeroVolume)
{
    // Date 0 skipped with its fields; an earlier date skipped; the same date accepted; open 0
    // filled from the previous close, or the own close on the first row.
    std::vector<std::vector<double>> recs = {
        {1020102, 0, 12, 9, 10, 0}, {0, 1, 1, 1, 1, 0}, {1020103, 0, 13, 10, 11, 0},
        {1020101, 5, 5, 5, 5, 0},   {1020103, 12, 13, 11, 12, 0},
    };
    MetaStockSeries s = MetaStockFiles::readData(dataFile(6, recs), kDaily);
    ASSERT_EQ(s.rows(), 3);
    EXPECT_EQ(s.outputs[0][0], 10.0f);
    EXPECT_EQ(s.outputs[0][1], 10.0f);
    EXPECT_EQ(s.dates[2], DateSerial(2002, 1, 3));
    EXPECT_TRUE(s.complete);

    // Volume seen first on row 3: the file is read again with the rule in force, which drops
    // zero-volume bars that repeat the previous bar or close at 32767.
    recs = {
        {1020102, 10, 11, 9, 10, 0},    {1020103, 10, 11, 9, 10, 0},     {1020104, 10, 11, 9, 10, 500},
        {1020107, 10, 11, 9, 10, 0},    {1020108, 10, 11, 9, 32767, 0}, {1020109, 10, 12, 9, 11, 0},
    };
    s = MetaStockFiles::readData(dataFile(6, recs), kDaily);
    ASSERT_EQ(s.rows(), 3);
    EXPECT_EQ(s.dates[0], DateSerial(2002, 1, 2));
    EXPECT_EQ(s.dates[1], DateSerial(2002, 1, 4));
    EXPECT_EQ(s.dates[2], DateSerial(2002, 1, 9));
    // Without any volume every bar stays.
    for (auto& r : recs)
        r[5] = 0;
    EXPECT_EQ(MetaStockFiles::readData(dataFile(6, recs), kDaily).rows(), 6);
    // A negative record count starts from 249 rows and grows.
    std::vector<std::vector<double>> many;
    for (int i = 0; i < 400; ++i)
        many.push_back(bar(rt::Year(DateSerial(2001, 1, 1) + i) * 10000 - 19000000
                               + rt::Month(DateSerial(2001, 1, 1) + i) * 100 + rt::Day(DateSerial(2001, 1, 1) + i),
                           10));
    s = MetaStockFiles::readData(dataFile(6, many, -5), kDaily);
    EXPECT_EQ(s.rows(), 400);
    EXPECT_EQ(s.dates[399], DateSerial(2001, 1, 1) + 399);
}

TEST_F(MetaStockFilesTest, IntradayTimeAndFrequency)
{
    std::vector<std::vector<double>> recs;
    for (int i = 0; i < 60; ++i) {
        const int minutes = 9 * 60 + 30 + 5 * i;
        recs.push_back({1020102, double(minutes / 60 * 10000 + minutes % 60 * 100), 1, 2, 0.5, 1.5, 100});
    }
    const std::int16_t bits = 1 | 2 | 4 | 8 | 0x10 | 0x20 | 0x40;
    const QByteArray file = dataFile(7, recs);
    MetaStockSeries s = MetaStockFiles::readData(file, bits);
    ASSERT_EQ(s.rows(), 60);
    EXPECT_NEAR(s.dates[1], DateSerial(2002, 1, 2) + TimeSerial(9, 35, 0), 1e-9);
    float start = 0;
    EXPECT_EQ(MetaStockFiles::zzz_determine_Metastock_Frequency(file, bits, start), QORTEX1::FrequencyNew_Create(14, 5));
    EXPECT_EQ(start, float(DateSerial(2002, 1, 2)));

    struct Row {
        const char* name;
        std::vector<double> dates;
        double frequency;
    };
    std::vector<double> daily, weekly, monthly, dailyThenWeekly, withSkips;
    for (int i = 0; i < 60; ++i) {
        const double d = DateSerial(2001, 1, 1) + i / 5 * 7 + i % 5;
        const auto num = [](double v) { return (rt::Year(v) - 1900) * 10000.0 + rt::Month(v) * 100 + rt::Day(v); };
        daily.push_back(num(d));
        weekly.push_back(num(DateSerial(2001, 1, 5) + 7 * i));
        monthly.push_back(num(DateSerial(2001, 2 + i, 0)));
        dailyThenWeekly.push_back(i < 55 ? num(d) : num(DateSerial(2003, 1, 6) + 7 * i));
        withSkips.push_back(num(DateSerial(2001, 1, 5) + 7 * i));
        if (i % 3 == 0) {
            withSkips.push_back(0.0);
            withSkips.push_back(12345678.0);
        }
    }
    const Row rows[] = {
        {"daily", daily, 6}, {"weekly", weekly, 5}, {"monthly", monthly, 4},
        {"first 55 only", dailyThenWeekly, 6}, {"zero and large dates passed over", withSkips, 5},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<std::vector<double>> r;
        for (double d : row.dates)
            r.push_back(bar(d, 10));
        EXPECT_EQ(MetaStockFiles::zzz_determine_Metastock_Frequency(dataFile(6, r), kDaily, start), row.frequency);
    }
    EXPECT_EQ(MetaStockFiles::zzz_determine_Metastock_Frequency(dataFile(6, {bar(1020102, 1)}, 0, 0), kDaily, start), 0.0)
        << "both header counts empty";
    EXPECT_EQ(MetaStockFiles::zzz_determine_Metastock_Frequency(QByteArray(3, '\0'), kDaily, start), 6.0)
        << "an unreadable file is taken as daily";
}

// Truncations and random byte changes of a data file and of the master files: readers answer
// fewer bars or entries, never crash, and allocate no more rows than the file holds records.
TEST_F(MetaStockFilesTest, MutatedFiles)
{
    std::vector<std::vector<double>> recs;
    for (int i = 0; i < 40; ++i)
        recs.push_back({1020102.0 + i, 93000.0 + 100 * i, 10, 11, 9, 10.5, i % 3 ? 100.0 : 0.0, 7});
    const std::int16_t bits = 255;
    const QByteArray base = dataFile(8, recs);
    std::mt19937 rng(29105);
    for (int k = 0; k < 3000; ++k) {
        QByteArray bytes = base;
        if (k < 400) {
            bytes.truncate(qsizetype(rng() % std::uint32_t(base.size())));
        } else {
            const int changes = 1 + int(rng() % 8);
            for (int c = 0; c < changes; ++c)
                bytes[qsizetype(rng() % std::uint32_t(bytes.size()))] = char(rng());
            if (k % 10 == 0) { // hostile header counts
                bytes[2] = char(0xFF);
                bytes[3] = char(k % 20 ? 0x7F : 0x80);
            }
        }
        SCOPED_TRACE(k);
        const MetaStockSeries s = MetaStockFiles::readData(bytes, bits);
        ASSERT_LE(s.rows(), int(bytes.size() / 32));
        for (int i = 1; i < s.rows(); ++i)
            ASSERT_GE(rt::DatePart(s.dates[std::size_t(i)]), rt::DatePart(s.dates[std::size_t(i - 1)]) - 36525);
        float start = 0;
        const double f = MetaStockFiles::zzz_determine_Metastock_Frequency(bytes, bits, start);
        ASSERT_TRUE(std::isfinite(f));
    }

    // Master files in a folder of their own, each mutated in turn.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QByteArray master(53, '\0');
    master[0] = 3;
    for (int i = 1; i <= 3; ++i) {
        QByteArray r(53, ' ');
        r[0] = char(i);
        r[4] = 8;
        r[33] = 'I';
        master += r;
    }
    QByteArray xmaster(150, '\0');
    for (int i = 0; i < 2; ++i) {
        QByteArray r(150, '\0');
        r.replace(1, 3, "ABC");
        r[62] = 'D';
        r[65] = char(4 + i);
        xmaster += r;
    }
    QByteArray emaster(192 * 3, '\0');
    ASSERT_TRUE(test::writeAll(dir.path() + "/F1.DAT", base));
    ASSERT_TRUE(test::writeAll(dir.path() + "/F5.MWD", base));
    const std::vector<std::pair<QString, QByteArray>> files = {
        {"MASTER", master}, {"XMASTER", xmaster}, {"EMASTER", emaster}};
    for (int k = 0; k < 1500; ++k) {
        SCOPED_TRACE(k);
        for (std::size_t f = 0; f < files.size(); ++f) {
            QByteArray bytes = files[f].second;
            if (std::size_t(k % 3) == f) {
                if (k % 2)
                    bytes.truncate(qsizetype(rng() % std::uint32_t(bytes.size() + 1)));
                else
                    for (int c = 0; c < 4; ++c)
                        bytes[qsizetype(rng() % std::uint32_t(bytes.size()))] = char(rng());
                if (k % 7 == 0 && f == 0) { // a count of 65,535 records (-1 as a signed count)
                    bytes[0] = char(0xFF);
                    bytes[1] = char(0xFF);
                }
            }
            ASSERT_TRUE(test::writeAll(dir.path() + "/" + files[f].first, bytes));
        }
        const std::vector<MetaStockEntry> entries = MetaStockFiles::listDirectory(dir.path());
        ASSERT_LE(entries.size(), 5u);
        for (const MetaStockEntry& e : entries)
            ASSERT_TRUE(e.FileName == "F1.DAT" || e.FileName == "F5.MWD");
    }
}
