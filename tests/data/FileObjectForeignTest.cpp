#include "data/FileObject.h"

#include "core/rt/DateTime.h"
#include "core/settings/MetastockSettings.h"
#include "data/MbfConvert.h"
#include "model/ColumnObject.h"
#include "model/DateColumnObject.h"

#include "DataTestFixture.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace corv;
using rt::DateSerial;

namespace {

void putInt(QByteArray& out, qint64 v, int bytes)
{
    for (int k = 0; k < bytes; ++k)
        out.append(char(v >> (8 * k)));
}

void putMbf(QByteArray& out, double v)
{
    std::uint32_t bits = 0;
    data::ieeeToMbf(float(v), bits);
    putInt(out, bits, 4);
}

class ForeignTest : public test::DataFormatTest {
protected:
    QTemporaryDir dir;
    QString folder() const { return dir.path() + QLatin1Char('/'); }
    void write(const QString& name, const QByteArray& bytes)
    {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    float value(FileObject& f, int32_t output, int32_t row)
    {
        return f.cluster()->OutputColumn(rt::Variant::fromLong(output))->row(row);
    }
};

// A MetaStock data file of daily records: date, open, high, low, close, volume.
QByteArray metaStockFile(int days)
{
    QByteArray out;
    putInt(out, 1000, 2);
    putInt(out, days + 1, 2);
    out.append(QByteArray(20, '\0'));
    for (int d = 1; d <= days; ++d) {
        putMbf(out, 1020100 + d); // 2002-01-dd
        for (double v : {10.0 + d, 12.0 + d, 9.0 + d, 11.0 + d, 100.0 * d})
            putMbf(out, v);
    }
    return out;
}

TEST_F(ForeignTest, MetaStockSecurityReadsItsDataFile)
{
    write(QStringLiteral("F1.DAT"), metaStockFile(20));
    for (bool library : {false, true}) {
        SCOPED_TRACE(library ? "library setting (falls back to the data file)" : "data file");
        Metastock::settingsGlobals().NewMetaStock = library;
        FileObject f;
        int16_t bits = 125;
        ASSERT_TRUE(f.SetupMetaStock(QStringLiteral(" ABC "), QStringLiteral(" Abc Corp "), folder(),
                                     QStringLiteral("F1.DAT"), 2, bits));
        EXPECT_EQ(f.Symbol, QStringLiteral("ABC"));
        EXPECT_EQ(f.name, QStringLiteral("Abc Corp"));
        EXPECT_EQ(f.FileType, 3);
        EXPECT_EQ(f.frequency, 6);
        EXPECT_EQ(f.cluster()->numberoutputs(), 5);
        f.zz_Read_MetaStock_Columns();
        ASSERT_EQ(f.cluster()->NumberRows(), 20);
        EXPECT_EQ(f.cluster()->IndexColumn()->row(3), DateSerial(2002, 1, 3));
        EXPECT_EQ(value(f, 4, 3), 14.0f);
        EXPECT_EQ(value(f, 5, 20), 2000.0f);
    }
}

TEST_F(ForeignTest, MetaStockWithoutAFrequencyIsNotSetUp)
{
    QByteArray empty;
    putInt(empty, 0, 2);
    putInt(empty, 0, 2);
    empty.append(QByteArray(20, '\0'));
    write(QStringLiteral("F2.DAT"), empty);
    FileObject f;
    int16_t bits = 125;
    EXPECT_FALSE(
        f.SetupMetaStock(QStringLiteral("X"), QStringLiteral("X"), folder(), QStringLiteral("F2.DAT"), 2, bits));
    EXPECT_EQ(f.cluster()->numberoutputs(), 0);
    // Without column bits the file is not examined: daily, Open to Close.
    FileObject g;
    int16_t none = 0;
    EXPECT_TRUE(g.SetupMetaStock(QStringLiteral("X"), QStringLiteral("X"), folder(), QStringLiteral("F2.DAT"), 2, none));
    EXPECT_EQ(none, 61);
    EXPECT_EQ(g.frequency, 6);
}

TEST_F(ForeignTest, CsiInstrumentReadsMasterAndDataFile)
{
    QByteArray master(64, ' ');
    master.replace(4, 6, "CORN  ");
    master[24] = 'W';
    master.replace(29, 2, "-3");
    master[39] = 'N';
    master[51] = '0';
    write(QStringLiteral("QMASTER"), master);
    QByteArray dt2(4, '\0');
    putInt(dt2, 3, 4);
    dt2.append(QByteArray(60, '\0'));
    for (qint64 date : {20050105, 20050112}) {
        QByteArray rec(68, '\0');
        QByteArray f;
        putInt(f, date, 4);
        rec.replace(0, 4, f);
        const int offsets[] = {8, 12, 16, 20, 44, 48};
        const qint64 values[] = {12400, 12600, 12100, 12316, 900, 40};
        for (int k = 0; k < 6; ++k) {
            QByteArray v;
            putInt(v, values[k], 4);
            rec.replace(offsets[k], 4, v);
        }
        dt2 += rec;
    }
    write(QStringLiteral("F001.DT2"), dt2);

    FileObject f;
    int16_t bits = 0;
    ASSERT_TRUE(f.SetupCSI(QStringLiteral("C "), QStringLiteral("Corn"), folder(), QStringLiteral("F001.DT2"), 0, bits));
    EXPECT_EQ(f.FileType, 12);
    EXPECT_EQ(f.frequency, 5);
    EXPECT_EQ(f.csi_putcall, 0);
    EXPECT_EQ(f.csi_conversionfactor, -3);
    EXPECT_EQ(bits, 61);
    f.zz_Read_CSI_Columns();
    ASSERT_EQ(f.cluster()->NumberRows(), 2);
    EXPECT_EQ(f.cluster()->IndexColumn()->row(2), DateSerial(2005, 1, 12));
    EXPECT_EQ(value(f, 4, 2), 123.5f);

    // A record past the master file's end: not found, but the columns are still made.
    FileObject g;
    int16_t bits2 = 0;
    EXPECT_FALSE(g.SetupCSI(QStringLiteral("C"), QStringLiteral("Corn"), folder(), QStringLiteral("F002.DT2"), 0, bits2));
    EXPECT_EQ(g.frequency, 0);
    EXPECT_EQ(g.cluster()->numberoutputs(), 4);
}

} // namespace
