#include "data/FileObject.h"

#include "core/helpers/Globals.h"
#include "core/helpers/Progress.h"
#include "core/rt/Missing.h"
#include "model/ColumnObject.h"
#include "model/DateColumnObject.h"

#include "DataTestFixture.h"

#include <QFile>
#include <QTemporaryDir>

#include "DataTestBytes.h"

#include <gtest/gtest.h>

using namespace corv;

namespace {

class TextFilesTest : public test::DataFormatTest {
protected:
    QTemporaryDir dir;
    std::shared_ptr<test::RecordingProgressView> view = std::make_shared<test::RecordingProgressView>();

    void SetUp() override { programProgress().addView(view); }

    QString folder() const { return dir.path() + QLatin1Char('/'); }
    void write(const QString& name, const QByteArray& bytes)
    {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    std::shared_ptr<FileObject> series(int16_t bits, const QString& desc = QStringLiteral("Series"))
    {
        auto f = std::make_shared<FileObject>();
        EXPECT_TRUE(f->SetupTQRASCII(folder(), QStringLiteral("S"), QStringLiteral("S"), desc, 2, bits));
        return f;
    }
    float value(FileObject& f, int32_t output, int32_t row)
    {
        return f.cluster()->OutputColumn(rt::Variant::fromLong(output))->row(row);
    }
};

// ---- Text series file ----------------------------------------------------------------------------

TEST_F(TextFilesTest, TextSeriesLinesBecomeBars)
{
    write(QStringLiteral("S.csv"), "free\r\nheader\r\nlines\r\n"
                                   "36526,10.5,11,10,10.75\r\n"
                                   "36526.5,1,2,3,3.4E+38\r"
                                   "36527,,2,3,4,99,98\r\n");
    auto f = series(61);
    f->CloseCol = 9;
    f->zz_Read_TQRASCII_Columns();
    auto& dc = *f->cluster();
    ASSERT_EQ(dc.NumberRows(), 3);
    EXPECT_EQ(dc.IndexColumn()->row(1), 36526.0);
    EXPECT_EQ(dc.IndexColumn()->row(2), 36526.5);
    EXPECT_EQ(value(*f, 1, 1), 10.5f);
    EXPECT_EQ(value(*f, 4, 1), 10.75f);
    EXPECT_TRUE(isMissing(value(*f, 4, 2)));
    EXPECT_EQ(value(*f, 1, 3), 0.0f); // an empty field is 0, not missing
    EXPECT_EQ(value(*f, 4, 3), 4.0f); // extra fields are ignored
    EXPECT_EQ(f->CloseCol, 4);
    EXPECT_EQ(f->opencol, 1);
    EXPECT_EQ(view->events, (QStringList{"show Reading Series into memory", "100", "hide"}));
}

TEST_F(TextFilesTest, TextSeriesIgnoresTheRegionalDecimalComma)
{
    QORTEX1::globals().ListSeparator = QStringLiteral(";");
    write(QStringLiteral("S.csv"), "a\r\nb\r\nc\r\n36526,1.25\r\n");
    auto f = series(0x21);
    f->zz_Read_TQRASCII_Columns();
    EXPECT_EQ(value(*f, 1, 1), 1.25f);
}

TEST_F(TextFilesTest, TextSeriesEdges)
{
    // Three lines: no bars; an empty description gives two blanks in the caption.
    write(QStringLiteral("S.csv"), "a\r\nb\r\nc\r\n");
    auto f = series(0x21, QString());
    f->zz_Read_TQRASCII_Columns();
    EXPECT_EQ(f->cluster()->NumberRows(), 0);
    EXPECT_EQ(view->events.first(), QStringLiteral("show Reading  into memory"));

    // 2500 bars: past the first allocation.
    QByteArray big = "a\r\nb\r\nc\r\n";
    for (int i = 0; i < 2500; ++i)
        big += QByteArray::number(30000 + i) + "," + QByteArray::number(i) + "\r\n";
    write(QStringLiteral("S.csv"), big);
    f->zz_Read_TQRASCII_Columns();
    ASSERT_EQ(f->cluster()->NumberRows(), 2500);
    EXPECT_EQ(value(*f, 1, 2500), 2499.0f);

    // A missing file keeps the rows, quietly.
    QFile::remove(dir.filePath(QStringLiteral("S.csv")));
    f->zz_Read_TQRASCII_Columns();
    EXPECT_EQ(f->cluster()->NumberRows(), 2500);
    EXPECT_FALSE(programProgress().shown());
}

TEST_F(TextFilesTest, MalformedTextSeriesRaisesAndKeepsTheRows)
{
    write(QStringLiteral("S.csv"), "a\r\nb\r\nc\r\n36526,1,2\r\n");
    auto f = series(0x21 | 0x40);
    f->zz_Read_TQRASCII_Columns();
    ASSERT_EQ(f->cluster()->NumberRows(), 1);
    struct Row {
        const char* name;
        QByteArray bytes;
        long error;
    };
    const Row rows[] = {
        {"short line", "a\r\nb\r\nc\r\n36527,1\r\n", 5},
        {"blank last line", "a\r\nb\r\nc\r\n36527,1,2\r\n\r\n", 5},
        {"two header lines", "a\r\nb\r\n", 62},
        {"value beyond a single", "a\r\nb\r\nc\r\n36527,1E39,2\r\n", 6},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        write(QStringLiteral("S.csv"), row.bytes);
        try {
            f->zz_Read_TQRASCII_Columns();
            ADD_FAILURE() << "no error";
        } catch (const err::RuntimeError& e) {
            EXPECT_EQ(e.number(), row.error);
        }
        EXPECT_EQ(f->cluster()->NumberRows(), 1);
        EXPECT_EQ(value(*f, 2, 1), 2.0f);
        EXPECT_FALSE(programProgress().shown());
    }
}

// ---- Plain text data files -----------------------------------------------------------------------

TEST_F(TextFilesTest, PlainTextSetUpNamesTheOutputs)
{
    QByteArray text = "Date,Open,Hi,L,Close,Vol,OI\n";
    for (int d = 1; d <= 20; ++d)
        text += "2024-01-" + QByteArray::number(d).rightJustified(2, '0') + ",1,2,0.5,1.5,100,7\n";
    write(QStringLiteral("plain.csv"), text);
    FileObject f;
    ASSERT_TRUE(f.SetupASCII(folder(), QStringLiteral("plain.csv"), 2));
    EXPECT_EQ(f.FileType, 1);
    EXPECT_EQ(f.frequency, 6);
    EXPECT_EQ(f.date_column, 1);
    QStringList names;
    for (int32_t i = 1; i <= f.cluster()->numberoutputs(); ++i)
        names << f.cluster()->OutputColumn(rt::Variant::fromLong(i))->name;
    EXPECT_EQ(names, (QStringList{"Open", "Hi", "Low", "Close", "Volume", "OpenInt"}));

    f.zz_Read_ASCII_Columns();
    EXPECT_EQ(f.cluster()->NumberRows(), 20);
    EXPECT_EQ(f.opencol, 1);
    EXPECT_EQ(f.highcol, 0);
    EXPECT_EQ(f.lowcol, 3);
    EXPECT_EQ(f.CloseCol, 4);
    EXPECT_EQ(f.VolumeCol, 0);
    EXPECT_EQ(value(f, 6, 20), 7.0f);
    EXPECT_EQ(view->events.first(), QStringLiteral("show Reading ") + f.name + QStringLiteral(" into memory"));
    EXPECT_EQ(view->events.last(), QStringLiteral("hide"));
}

TEST_F(TextFilesTest, PlainTextDescendingFileLoadsAscending)
{
    QByteArray text = "Date,Close\r\n";
    for (int d = 20; d >= 1; --d)
        text += "2024-01-" + QByteArray::number(d).rightJustified(2, '0') + "," + QByteArray::number(d) + "\r\n";
    text += "end of file\r\n";
    write(QStringLiteral("desc.txt"), text);
    FileObject f;
    ASSERT_TRUE(f.SetupASCII(folder(), QStringLiteral("desc.txt"), 2));
    f.zz_Read_ASCII_Columns();
    ASSERT_EQ(f.cluster()->NumberRows(), 20);
    EXPECT_LT(f.cluster()->IndexColumn()->row(1), f.cluster()->IndexColumn()->row(20));
    EXPECT_EQ(value(f, 1, 1), 1.0f);
    EXPECT_EQ(value(f, 1, 20), 20.0f);
}

TEST_F(TextFilesTest, PlainTextRefusalsAndMissingFiles)
{
    // A form feed in the sample makes the set-up fail; a missing file too.
    write(QStringLiteral("ff.csv"), "Date,Close\n2024-01-01,1\n\f\n2024-01-02,2\n2024-01-03,3\n2024-01-04,4\n");
    FileObject f;
    EXPECT_FALSE(f.SetupASCII(folder(), QStringLiteral("ff.csv"), 2));
    EXPECT_EQ(f.FileType, 0);
    FileObject g;
    EXPECT_FALSE(g.SetupASCII(folder(), QStringLiteral("none.csv"), 2));
}

} // namespace
