// The shared MetaStock directories of other projects, against the decodes those projects assert.
#include "data/MetaStockFiles.h"

#include "core/AppContext.h"
#include "core/helpers/Frequency.h"
#include "core/platform/FileSys.h"
#include "core/rt/DateTime.h"

#include "TestSupport.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

using namespace corv;
using namespace corv::data;

namespace {

class MetaStockRealFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = test::sharedPath("realdata/metastock");
        if (!QDir(root).exists())
            GTEST_SKIP() << "no shared real data at " << root.toStdString();
    }
    ScopedAppContext ctx{ScopedAppContext::KeepFolders};
    QString root;
};

std::vector<QStringList> csvRows(const QString& path)
{
    std::vector<QStringList> rows;
    const QList<QByteArray> lines = test::readAll(path).split('\n');
    for (qsizetype i = 1; i < lines.size(); ++i)
        if (!lines[i].trimmed().isEmpty())
            rows.push_back(QString::fromLatin1(lines[i].trimmed()).split(QLatin1Char(',')));
    return rows;
}

const MetaStockEntry* entryOf(const std::vector<MetaStockEntry>& entries, const QString& symbolOrFile)
{
    // An xmaster symbol keeps what follows its NUL, as a blank and the rest: match its first word.
    for (const MetaStockEntry& e : entries)
        if (e.ticker.section(QLatin1Char(' '), 0, 0) == symbolOrFile || e.FileName == symbolOrFile)
            return &e;
    return nullptr;
}

MetaStockSeries readEntry(const QString& folder, const MetaStockEntry& e, std::int16_t bits = 0)
{
    const QString path = platform::FileSys::findCaseInsensitive(folder + "/" + e.FileName);
    return MetaStockFiles::readData(test::readAll(path), bits ? bits : e.columnbits);
}

QString text5(float v) { return QString::asprintf("%.5f", double(v)); }

// The bars of an expected decode (symbol,date,time,open,high,low,close,volume,openint) against
// our reading of each symbol's data file. An open stored as 0 is filled from the close before it.
void expectBars(const QString& folder, const std::vector<MetaStockEntry>& entries, const QString& expectedCsv,
                std::int16_t bits = 0)
{
    std::map<QString, int> nextRow;
    std::map<QString, MetaStockSeries> series;
    for (const QStringList& row : csvRows(expectedCsv)) {
        SCOPED_TRACE(row.join(',').toStdString());
        ASSERT_EQ(row.size(), 9);
        const MetaStockEntry* e = entryOf(entries, row[0]);
        ASSERT_NE(e, nullptr);
        if (!series.count(row[0]))
            series[row[0]] = readEntry(folder, *e, bits);
        const MetaStockSeries& s = series[row[0]];
        const int r = nextRow[row[0]]++;
        ASSERT_LT(r, s.rows());
        const QDateTime expected = QDateTime::fromString(row[1] + "T" + row[2], Qt::ISODate);
        EXPECT_EQ(rt::toQDateTime(s.dates[std::size_t(r)]).toString(Qt::ISODate), expected.toString(Qt::ISODate));
        const MetaStockColumns& c = s.columns;
        auto at = [&](std::int32_t col) { return s.outputs[std::size_t(col - 1)][std::size_t(r)]; };
        if (c.opencol > 0) {
            const float filled = row[3].toDouble() == 0 ? (r > 0 ? s.outputs[std::size_t(c.CloseCol - 1)][std::size_t(r - 1)]
                                                                 : at(c.CloseCol))
                                                        : row[3].toFloat();
            EXPECT_EQ(text5(at(c.opencol)), text5(filled));
        }
        EXPECT_EQ(text5(at(c.highcol)), row[4]);
        EXPECT_EQ(text5(at(c.lowcol)), row[5]);
        EXPECT_EQ(text5(at(c.CloseCol)), row[6]);
        EXPECT_EQ(QString::asprintf("%.0f", double(at(c.VolumeCol))), row[7]);
        if (c.OpenIntCol > 0) {
            EXPECT_EQ(QString::asprintf("%.0f", double(at(c.OpenIntCol))), row[8]);
        }
    }
    for (const auto& [symbol, s] : series)
        EXPECT_EQ(nextRow[symbol], s.rows()) << symbol.toStdString();
}

// Ordered dates and high at or above low in every series of a folder; answers the bars read.
long expectPlausible(const QString& folder, const std::vector<MetaStockEntry>& entries)
{
    long bars = 0;
    for (const MetaStockEntry& e : entries) {
        SCOPED_TRACE(e.FileName.toStdString());
        const MetaStockSeries s = readEntry(folder, e);
        EXPECT_TRUE(s.complete);
        bars += s.rows();
        for (int i = 1; i < s.rows(); ++i)
            EXPECT_GE(s.dates[std::size_t(i)], s.dates[std::size_t(i - 1)]);
        if (s.columns.highcol > 0 && s.columns.lowcol > 0) {
            for (int i = 0; i < s.rows(); ++i)
                EXPECT_GE(s.outputs[std::size_t(s.columns.highcol - 1)][std::size_t(i)],
                          s.outputs[std::size_t(s.columns.lowcol - 1)][std::size_t(i)]);
        }
    }
    return bars;
}

bool run(const QString& program, const QStringList& args, const QString& dir)
{
    QProcess p;
    p.setWorkingDirectory(dir);
    p.start(program, args);
    return p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

} // namespace

TEST_F(MetaStockRealFilesTest, EquisFolderWithExtendedNamesAndMwdFiles)
{
    const QString folder = root + "/atem_equis_b";
    const std::vector<MetaStockEntry> entries = MetaStockFiles::listDirectory(folder);
    const std::vector<QStringList> expected = csvRows(root + "/expected/atem_equis_b.symbols.csv");
    ASSERT_EQ(entries.size(), expected.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(expected[i].join(',').toStdString());
        const MetaStockEntry& e = entries[i];
        // The xmaster symbol field turns its NUL characters into blanks and keeps the bytes after
        // them ("AZM.L", NUL, "Y ORD" reads "AZM.L Y ORD"); the symbol proper is its first word.
        EXPECT_EQ(e.ticker.section(QLatin1Char(' '), 0, 0), expected[i][0]);
        if (expected[i][9] != "X") {
            EXPECT_EQ(e.ticker, expected[i][0]);
        }
        EXPECT_EQ(expected[i][9] == "E" ? e.longName : e.description, expected[i][1]);
        EXPECT_EQ(e.FileName, expected[i][6]);
        EXPECT_EQ(e.freq, 6.0);
        EXPECT_EQ(e.columnbits, 253);
    }
    expectBars(folder, entries, root + "/expected/atem_equis_b.bars.csv");
}

TEST_F(MetaStockRealFilesTest, DamagedXmasterAndDisagreeingEmaster)
{
    const QString folder = root + "/atem_bbfinance";
    const std::vector<MetaStockEntry> entries = MetaStockFiles::listDirectory(folder);
    const std::vector<QStringList> expected = csvRows(root + "/expected/atem_bbfinance.symbols_master_only.csv");
    ASSERT_EQ(entries.size(), expected.size()) << "the damaged xmaster adds nothing";
    for (const QStringList& row : expected) {
        SCOPED_TRACE(row.join(',').toStdString());
        const MetaStockEntry* e = entryOf(entries, row[6]);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->ticker, row[0]);
        EXPECT_EQ(e->description, row[1]) << "names come from master, whatever emaster says";
    }
    expectBars(folder, entries, root + "/expected/atem_bbfinance.bars.csv");
}

TEST_F(MetaStockRealFilesTest, IntradayFolderWithMasterOnly)
{
    const QString folder = root + "/atem_stooq";
    const std::vector<MetaStockEntry> entries = MetaStockFiles::listDirectory(folder);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].ticker, "2HR.DE");
    EXPECT_EQ(entries[0].freq, 27.0);
    // Seven fields of an intraday security fit no row of the listing's table: it gives 253.
    EXPECT_EQ(entries[0].columnbits, 253);
    // Read with the columns the file holds: date, time, Open, High, Low, Close, Volume.
    expectBars(folder, entries, root + "/expected/atem_stooq.bars.csv", 0x7F);
}

TEST_F(MetaStockRealFilesTest, MixedCaseIndexFiles)
{
    const QString folder = root + "/okomarov_daily";
    const std::vector<MetaStockEntry> entries = MetaStockFiles::listDirectory(folder);
    EXPECT_EQ(entries.size(), 462u);
    EXPECT_GT(expectPlausible(folder, entries), 40000);
    float start = 0;
    const MetaStockEntry& first = entries.front();
    EXPECT_EQ(MetaStockFiles::zzz_determine_Metastock_Frequency(
                  test::readAll(platform::FileSys::findCaseInsensitive(folder + "/" + first.FileName)), first.columnbits,
                  start),
              6.0);
}

TEST_F(MetaStockRealFilesTest, LargeIntradayFileUnpacked)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    for (const char* name : {"MASTER", "EMASTER", "F1.DAT.xz"})
        ASSERT_TRUE(QFile::copy(root + "/okomarov_intraday/" + name, tmp.path() + "/" + name));
    if (!run("xz", {"-d", "F1.DAT.xz"}, tmp.path()))
        GTEST_SKIP() << "xz could not unpack the file";
    const std::vector<MetaStockEntry> entries = MetaStockFiles::listDirectory(tmp.path());
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].columnbits, 255);
    // 64,885 records; the zero-volume rule drops the few zero-volume bars that repeat the bar
    // before them.
    const long bars = expectPlausible(tmp.path(), entries);
    EXPECT_LE(bars, 64885);
    EXPECT_GE(bars, 64800);
    float start = 0;
    EXPECT_EQ(MetaStockFiles::zzz_determine_Metastock_Frequency(test::readAll(tmp.path() + "/F1.DAT"), 255, start),
              QORTEX1::FrequencyNew_Create(14, 1));
}

TEST_F(MetaStockRealFilesTest, ArchiveOfManySeries)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    if (!run("tar", {"xJf", root + "/atem_equis_a.tar.xz"}, tmp.path()))
        GTEST_SKIP() << "tar could not unpack the archive";
    QString folder = tmp.path();
    const QStringList dirs = QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    if (!platform::FileSys::isFile(folder + "/MASTER") && dirs.size() == 1)
        folder += "/" + dirs.front();
    const std::vector<MetaStockEntry> entries = MetaStockFiles::listDirectory(folder);
    // 2,846 securities, of which 13 .MWD files hold a header and no record: no field count, so
    // the listing leaves them out.
    EXPECT_EQ(entries.size(), 2833u);
    EXPECT_GT(expectPlausible(folder, entries), 10000);
    // F12.DAT stores volumes with fractions.
    const MetaStockEntry* f12 = entryOf(entries, "F12.DAT");
    ASSERT_NE(f12, nullptr);
    const MetaStockSeries s = readEntry(folder, *f12);
    const std::vector<QStringList> volumes = csvRows(root + "/expected/atem_equis_a.F12_float_volume.csv");
    ASSERT_EQ(std::size_t(s.rows()), volumes.size());
    for (std::size_t i = 0; i < volumes.size(); ++i)
        EXPECT_EQ(text5(s.outputs[std::size_t(s.columns.VolumeCol - 1)][i]), volumes[i][1]);
}
