#include "core/AppContext.h"
#include "core/rt/BinaryIO.h"
#include "mainwindow/WorkspaceFile.h"
#include "TestSupport.h"

#include <QBuffer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace corv;
using namespace corv::WorkspaceFile;

namespace {

Workspace threeCharts()
{
    Workspace ws;
    ws.lastarrange = 3;
    ws.charts = {{"/charts/Gold.cht", 0, 0, 7200, 4800, 0},
                 {"/charts/Acme & Co.cht", 300.5f, 450, 6000, 3000, 2},
                 {"", 600, 900, 5000, 2500, 1}};
    return ws;
}

Cells readBytes(const QByteArray& bytes)
{
    QBuffer b;
    b.setData(bytes);
    b.open(QIODevice::ReadOnly);
    return readCells(b);
}

} // namespace

TEST(WorkspaceFileTest, HeadIsByteForByteAndAnEmptyWorkspaceTakes34Bytes)
{
    Workspace ws;
    ws.lastarrange = 2;
    const QByteArray bytes = encode(ws);
    EXPECT_EQ(bytes.size(), 34);
    EXPECT_EQ(bytes.toHex(' '), QByteArray("05 00 00 00 03 00 eb 32 a4 f8 02 00 0a 00 05 00 9a 99 99 99 99 99 f1 3f "
                                           "03 00 00 00 00 00 02 00 02 00"));
    // With charts: N = 6 C + 5 and 32 bytes per chart plus its name.
    const QByteArray three = encode(threeCharts());
    EXPECT_EQ(three.size(), 34 + 32 * 3 + 16 + 21);
    EXPECT_EQ(three.left(4).toHex(), QByteArray("17000000"));
    EXPECT_EQ(three.mid(24, 6).toHex(), QByteArray("030003000000")); // C = 3
}

TEST(WorkspaceFileTest, ThreeChartsWithTheirPlacesComeBackInOrder)
{
    const Cells c = readBytes(encode(threeCharts()));
    EXPECT_TRUE(c.damage.isEmpty());
    EXPECT_EQ(c.declared, 23);
    const Restore r = restore(c.cells);
    ASSERT_EQ(r.head, Head::Valid);
    EXPECT_TRUE(r.hasArrange);
    EXPECT_EQ(r.lastarrange, 3);
    ASSERT_EQ(r.charts.size(), 3u);
    EXPECT_EQ(r.charts[0].file, "/charts/Gold.cht");
    EXPECT_EQ(r.charts[1].file, "/charts/Acme & Co.cht");
    EXPECT_EQ(r.charts[1].top, 300.f); // whole twips, halves to even
    EXPECT_EQ(r.charts[1].left, 450.f);
    EXPECT_EQ(r.charts[1].windowState, 2);
    EXPECT_EQ(r.charts[2].file, "");
    EXPECT_EQ(r.charts[2].width, 5000.f);
    EXPECT_EQ(r.charts[2].windowState, 1);
    EXPECT_TRUE(r.unreadable.isEmpty());
}

TEST(WorkspaceFileTest, VersionOneHasNoArrangementAndBadHeadsAreNamed)
{
    rt::VArray v1 = rt::VArray::propertyArray(10);
    v1.set(1, rt::Variant::fromLong(kMarker));
    v1.set(2, rt::Variant::fromInteger(10));
    v1.set(3, rt::Variant::fromDouble(1));
    v1.set(4, rt::Variant::fromLong(1));
    v1.set(5, rt::Variant::fromString("C:\\old\\a.cht"));
    for (int i = 6; i <= 10; ++i)
        v1.set(i, rt::Variant::fromSingle(float(i)));
    Restore r = restore(v1);
    ASSERT_EQ(r.head, Head::Valid);
    EXPECT_FALSE(r.hasArrange);
    ASSERT_EQ(r.charts.size(), 1u);
    EXPECT_EQ(r.charts[0].file, "C:\\old\\a.cht");
    EXPECT_EQ(r.charts[0].windowState, 10);

    struct Row {
        const char* name;
        int element;
        rt::Variant value;
        Head head;
    } rows[] = {{"marker", 1, rt::Variant::fromLong(5), Head::BadMarker},
                {"class", 2, rt::Variant::fromInteger(11), Head::BadClass},
                {"version", 3, rt::Variant::fromDouble(1.2), Head::BadVersion},
                {"class as text", 2, rt::Variant::fromString("x"), Head::BadClass}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        rt::VArray a = v1;
        a.set(row.element, row.value);
        EXPECT_EQ(restore(a).head, row.head);
    }
    rt::VArray a = v1;
    a.set(3, rt::Variant::fromDouble(1.2));
    EXPECT_EQ(restore(a).versionText, "1.2");
}

TEST(WorkspaceFileTest, ADamagedFileKeepsTheWholeRecordsAndNamesTheRest)
{
    const QByteArray whole = encode(threeCharts());
    // Cut inside the second chart's geometry: the first is whole, the second is named.
    const qsizetype cut = 34 + 32 + 16 + 2 + 2 + 21 + 6;
    const Cells c = readBytes(whole.left(cut));
    EXPECT_FALSE(c.damage.isEmpty());
    const Restore r = restore(c.cells);
    ASSERT_EQ(r.charts.size(), 1u);
    EXPECT_EQ(r.charts[0].file, "/charts/Gold.cht");
    EXPECT_EQ(r.unreadable, QStringList({"/charts/Acme & Co.cht", "chart 3"}));

    // A count far beyond the cells present is read as far as there are cells.
    QByteArray big = whole;
    big[24 + 2] = char(0x40); // C = 64
    const Restore r2 = restore(readBytes(big).cells);
    EXPECT_EQ(r2.charts.size(), 3u);
    EXPECT_EQ(r2.unreadable, QStringList({"charts 4 to 64"}));

    // A negative count is refused.
    QByteArray negative = whole;
    negative[3] = char(0x80);
    EXPECT_NE(corv::test::errorOf([&] { readBytes(negative); }), 0);
}

TEST(WorkspaceFileTest, StoredPathsAreFoundWhereTheyWereOrBesideTheWorkspace)
{
    QTemporaryDir dir;
    ASSERT_TRUE(corv::test::writeAll(dir.filePath("Gold.cht"), "x"));
    const QString ws = dir.filePath("My.wrk");
    EXPECT_EQ(findChart(dir.filePath("Gold.cht"), ws), dir.filePath("Gold.cht"));
    EXPECT_EQ(findChart("C:\\Program Files\\Corvane\\charts\\Gold.cht", ws), dir.filePath("Gold.cht"));
    EXPECT_EQ(findChart("/elsewhere/Gold.cht", ws), dir.filePath("Gold.cht"));
    EXPECT_EQ(findChart("C:\\charts\\Missing.cht", ws), "");
    EXPECT_EQ(findChart("", ws), "");
}
