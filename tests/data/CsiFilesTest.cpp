#include "data/CsiFiles.h"

#include "data/MbfConvert.h"

#include "core/AppContext.h"
#include "core/rt/DateTime.h"

#include "TestSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <random>

using namespace corv;
using namespace corv::data;
using rt::DateSerial;

namespace {

class CsiFilesTest : public ::testing::Test {
protected:
    ScopedAppContext ctx{ScopedAppContext::KeepFolders};
};

void putInt(QByteArray& out, qint64 v, int bytes)
{
    for (int k = 0; k < bytes; ++k)
        out.append(char(v >> (8 * k)));
}

void putMbf(QByteArray& out, double v)
{
    std::uint32_t bits = 0;
    ieeeToMbf(float(v), bits);
    putInt(out, bits, 4);
}

CsiInstrument instrument(int factor, bool putcall = false)
{
    CsiInstrument i;
    i.found = true;
    i.csi_conversionfactor = std::int16_t(factor);
    i.csi_putcall = putcall;
    i.frequency = 6;
    return i;
}

struct DtaBar {
    double date;
    int open, high, low, close;
    int volume = 0, oi = 0;
    std::uint8_t a = 0, b = 0;
};

QByteArray dtaFile(const std::vector<DtaBar>& bars, double count, char highnums = '0')
{
    QByteArray out(4, '\0');
    putMbf(out, count);
    out.append(QByteArray(8, '\0'));
    putMbf(out, 1.0);
    out.append(QByteArray(4, '\0'));
    out.append(highnums);
    out.append(QByteArray(7, '\0'));
    for (const DtaBar& b : bars) {
        putMbf(out, b.date);
        out.append('\0');
        putInt(out, b.open, 2);
        putInt(out, b.high, 2);
        putInt(out, b.low, 2);
        putInt(out, b.close, 2);
        out.append(QByteArray(4, '\0'));
        putInt(out, b.volume, 3);
        putInt(out, b.oi, 3);
        out.append(QByteArray(6, '\0'));
        out.append(char(b.a)).append('\0').append(char(b.b));
    }
    return out;
}

QByteArray dt2File(const std::vector<std::vector<qint64>>& records, qint64 count)
{
    QByteArray out(4, '\0');
    putInt(out, count, 4);
    out.append(QByteArray(60, '\0'));
    for (const auto& r : records) { // date, open, high, low, close, volume, oi
        QByteArray rec(68, '\0');
        QByteArray f;
        putInt(f, r[0], 4);
        rec.replace(0, 4, f);
        const int offsets[] = {8, 12, 16, 20, 44, 48};
        for (int k = 0; k < 6; ++k) {
            QByteArray v;
            putInt(v, r[std::size_t(k + 1)], 4);
            rec.replace(offsets[k], 4, v);
        }
        out += rec;
    }
    return out;
}

QByteArray masterRecord(char period, const char* factor, char putcall)
{
    QByteArray r(64, ' ');
    r.replace(4, 6, "CORN  ");
    r[24] = period;
    r.replace(29, 2, factor);
    r[39] = putcall;
    r[51] = '0';
    return r;
}

} // namespace

TEST_F(CsiFilesTest, PriceConversions)
{
    struct Row {
        const char* name;
        float got;
        float expected;
    };
    const Row rows[] = {
        {"high bits", CsiFiles::zzz_convert_csi_data(0x1234, 0x01, 0x02, 0, true, instrument(0)), 594484.0f},
        {"without high bits", CsiFiles::zzz_convert_csi_data(0x1234, 0x01, 0x02, 0, false, instrument(0)), 4660.0f},
        {"open group", CsiFiles::zzz_convert_csi_data(1, 0x40, 0x80, 6, true, instrument(0)), float(9 * 65536 + 1)},
        {"unsigned low bits", CsiFiles::zzz_convert_csi_data(-1, 0, 0, 0, false, instrument(0)), 65535.0f},
        {"volume", CsiFiles::zzz_convert_csi_data2(-1, 0x01), 131071.0f},
        {"put/call 31250", CsiFiles::zzz_convert_csi_data(31250, 0, 0, 0, false, instrument(2, true)), 1250000.0f},
        {"put/call 12500", CsiFiles::zzz_convert_csi_data(12500, 0, 0, 0, false, instrument(0, true)), 25000.0f},
        {"put/call 2500", CsiFiles::zzz_convert_csi_data(2500, 0, 0, 0, false, instrument(0, true)), 2500.0f},
        {"decimals", CsiFiles::zzz_convert_csi_data(12345, 0, 0, 0, false, instrument(2)), 123.45f},
        {"factor 6 whole in .DTA", CsiFiles::zzz_convert_csi_data(12345, 0, 0, 0, false, instrument(6)), 12345.0f},
        {"factor 6 divides in .DT2", CsiFiles::zzz_convert_csi_number(12345678.0f, instrument(6)), 12.345678f},
        {"eighths", CsiFiles::zzz_convert_csi_data(1234, 0, 0, 0, false, instrument(-1)), 123.5f},
        {"sixteenths", CsiFiles::zzz_convert_csi_data(12308, 0, 0, 0, false, instrument(-2)), 123.5f},
        {"thirty-seconds", CsiFiles::zzz_convert_csi_number(12316.0f, instrument(-3)), 123.5f},
        {"sixty-fourths", CsiFiles::zzz_convert_csi_number(10232.0f, instrument(-4)), 102.5f},
        {"whole fraction", CsiFiles::zzz_convert_csi_number(12300.0f, instrument(-3)), 123.0f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.got, row.expected);
    }
    EXPECT_EQ(test::errorOf([] { CsiFiles::zzz_convert_csi_number(4000000.0f, instrument(-3)); }), 6);
}

TEST_F(CsiFilesTest, MasterRecords)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    EXPECT_EQ(test::errorOf([&] { CsiFiles::readMaster(dir.path(), "F001.DTA"); }), 53);
    QByteArray dat = masterRecord('D', " 2", 'N') + masterRecord('w', "-3", 'C') + masterRecord('M', "  ", ' ');
    ASSERT_TRUE(test::writeAll(dir.path() + "/qmaster.dat", dat));
    struct Row {
        const char* name;
        const char* file;
        bool found;
        double frequency;
        int factor;
        bool putcall;
    };
    const Row rows[] = {
        {"daily", "F001.DTA", true, 6, 2, false},
        {"lower-case w is daily", "F002.DT2", true, 6, -3, true},
        {"monthly, blank factor", "F003.DTA", true, 4, 0, true},
        {"record 0", "F000.DTA", false, 0, 0, false},
        {"past the end", "F004.DTA", false, 0, 0, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const CsiInstrument i = CsiFiles::readMaster(dir.path(), row.file);
        EXPECT_EQ(i.found, row.found);
        EXPECT_EQ(i.frequency, row.frequency);
        EXPECT_EQ(i.csi_conversionfactor, row.factor);
        EXPECT_EQ(i.csi_putcall, row.putcall);
    }
    // "qmaster" wins over "qmaster.dat".
    ASSERT_TRUE(test::writeAll(dir.path() + "/QMASTER", masterRecord('W', " 0", 'N')));
    EXPECT_EQ(CsiFiles::readMaster(dir.path(), "F001.DTA").frequency, 5.0);
    // Record 513 lies at offset 32768.
    QByteArray big;
    for (int i = 0; i < 513; ++i)
        big += masterRecord(i == 512 ? 'M' : 'D', " 0", 'N');
    ASSERT_TRUE(test::writeAll(dir.path() + "/QMASTER", big));
    EXPECT_EQ(CsiFiles::readMaster(dir.path(), "F513.DTA").frequency, 4.0);
}

TEST_F(CsiFilesTest, DtaLayout)
{
    const std::vector<DtaBar> bars = {
        {1050105, 0, 110, 90, 100, 0xFFFF, 5, 0, 0}, {50106, 0, 111, 91, 101, 7, 6},
        {123456789, 1, 1, 1, 1},                     {980107, 99, 112, 92, 0},
        {980108, 100, 120, 80, 0x1234, 1, 2, 0x01, 0x02},
    };
    CsiSeries s = CsiFiles::readData(dtaFile(bars, 5), "F001.DTA", 253, instrument(0));
    ASSERT_EQ(s.rows(), 3) << "a date that forms no date and a close of 0 are skipped";
    EXPECT_EQ(s.dates[0], DateSerial(2005, 1, 5));
    EXPECT_EQ(s.dates[1], DateSerial(2005, 1, 6));
    EXPECT_EQ(s.dates[2], DateSerial(1998, 1, 8));
    EXPECT_EQ(s.outputs[0][0], 100.0f) << "open 0 on the first row takes its own close";
    EXPECT_EQ(s.outputs[0][1], 100.0f) << "a later open 0 takes the previous close";
    EXPECT_EQ(s.outputs[4][0], 65535.0f);
    EXPECT_EQ(s.outputs[3][2], 4660.0f);
    s = CsiFiles::readData(dtaFile(bars, 5, '1'), "F001.DTA", 253, instrument(0));
    EXPECT_EQ(s.outputs[3][2], 594484.0f);
    // A record count of 0 reads up to 30000 records.
    s = CsiFiles::readData(dtaFile(bars, 0), "F001.DTA", 253, instrument(0));
    EXPECT_EQ(s.rows(), 3);
    // A count below the records in the file stops early.
    s = CsiFiles::readData(dtaFile(bars, 1), "F001.DTA", 253, instrument(0));
    EXPECT_EQ(s.rows(), 1);
    // A stored date of 0 reads as the text "0": year 2000, month 0, day 0, that is 1999-11-30.
    s = CsiFiles::readData(dtaFile({{0, 1, 1, 1, 1}}, 1), "F001.DTA", 253, instrument(0));
    ASSERT_EQ(s.rows(), 1);
    EXPECT_EQ(s.dates[0], DateSerial(1999, 11, 30));
    // A header value without an IEEE form leaves the series empty.
    QByteArray bad = dtaFile(bars, 5);
    bad[7] = 0x01;
    bad[4] = 0x01; // exponent 1 with a low bit set
    s = CsiFiles::readData(bad, "F001.DTA", 253, instrument(0));
    EXPECT_FALSE(s.headerConverted);
    EXPECT_EQ(s.rows(), 0);
}

TEST_F(CsiFilesTest, Dt2Layout)
{
    const std::vector<std::vector<qint64>> recs = {
        {20050105, 0, 12500, 12000, 12300, 1000, 50},
        {20050106, 12400, 12600, 12100, 0, 1000, 50},
        {20050107, 12400, 12600, 12100, 12316, 900, 40},
    };
    CsiSeries s = CsiFiles::readData(dt2File(recs, 3), "f001.dt2", 253, instrument(-3));
    ASSERT_EQ(s.rows(), 2);
    EXPECT_EQ(s.dates[0], DateSerial(2005, 1, 5));
    EXPECT_EQ(s.dates[1], DateSerial(2005, 1, 7));
    EXPECT_EQ(s.outputs[3][1], 123.5f);
    EXPECT_EQ(s.outputs[0][0], s.outputs[3][0]);
    EXPECT_EQ(s.outputs[4][1], 900.0f);
    EXPECT_EQ(s.outputs[5][1], 40.0f);
    s = CsiFiles::readData(dt2File(recs, 0), "F001.DT2", 61, instrument(0));
    EXPECT_EQ(s.rows(), 2);
    EXPECT_EQ(s.outputs.size(), 4u);
}

TEST_F(CsiFilesTest, MutatedFiles)
{
    std::vector<DtaBar> bars;
    std::vector<std::vector<qint64>> recs;
    for (int i = 0; i < 30; ++i) {
        bars.push_back({1050105.0 + i, 100 + i, 120, 80, 110, 5, 6, std::uint8_t(i), std::uint8_t(3 * i)});
        recs.push_back({20050105 + i, 100, 120, 80, 110, 5, 6});
    }
    const QByteArray dta = dtaFile(bars, 30, '1'), dt2 = dt2File(recs, 30);
    std::mt19937 rng(5115);
    for (int k = 0; k < 3000; ++k) {
        const bool two = k % 2;
        QByteArray bytes = two ? dt2 : dta;
        if (k < 300)
            bytes.truncate(qsizetype(rng() % std::uint32_t(bytes.size())));
        else
            for (int c = 0; c < 6; ++c)
                bytes[qsizetype(rng() % std::uint32_t(bytes.size()))] = char(rng());
        SCOPED_TRACE(k);
        CsiSeries s;
        const long error = test::errorOf(
            [&] { s = CsiFiles::readData(bytes, two ? "F001.DT2" : "F001.DTA", 253, instrument(k % 7 - 3)); });
        ASSERT_TRUE(error == 0 || error == 6) << error;
        ASSERT_LE(s.rows(), 30);
    }
}
