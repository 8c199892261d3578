// The instrument catalogue: the instrument table and its joins, the discovery of each kind of data
// directory, the table build, the start-up with and without data and the futures names.
#include "core/AppContext.h"
#include "core/helpers/Frequency.h"
#include "core/helpers/Globals.h"
#include "core/platform/FileSys.h"
#include "core/platform/Folders.h"
#include "core/rt/Clock.h"
#include "core/rt/DateTime.h"
#include "core/rt/VArray.h"
#include "core/settings/DirectoryList.h"
#include "core/startup/StartupState.h"
#include "core/ui/MessageBox.h"
#include "data/CatalogueDirectories.h"
#include "data/DataSourcesForm.h"
#include "data/FileModule.h"
#include "data/FileObject.h"
#include "data/GetFiles.h"
#include "data/InstType.h"
#include "data/HedgeObject.h"
#include "data/MergeObject.h"
#include "data/MetaStockFiles.h"
#include "data/TickerListFile.h"
#include "data/TqrSeriesFile.h"
#include "programs/exampledata/ExampleSeries.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <random>

using namespace corv;

namespace {

class CatalogueTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        boxes = ui::ScriptedMessageBox::install();
        app = platform::Folders::AppPath();
        QDir().mkpath(app);
    }

    // A folder below the temporary root, created.
    QString folder(const QString& name)
    {
        const QString path = ctx.root() + "/" + name;
        QDir().mkpath(path);
        return path;
    }

    static void write(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    // The fixed start of a series file: identity, release, ticker and name.
    static QByteArray tqrHead(const QByteArray& identity, float release, const QByteArray& ticker,
                              const QByteArray& name)
    {
        QByteArray b = identity;
        b.append(reinterpret_cast<const char*>(&release), 4);
        b.append(ticker.leftJustified(10, ' '));
        b.append(name.leftJustified(40, ' '));
        b.append(QByteArray(40, ' '));
        return b;
    }

    void addDir(const QString& path, int16_t cat, int16_t type)
    {
        auto& d = FileModule::directoryGlobals();
        d.DirPath.add(path);
        d.DirCategory.add(cat);
        d.DirFileType.add(type);
    }

    static std::vector<int32_t> indexes(const rt::Collection& list)
    {
        std::vector<int32_t> v;
        for (const auto& x : list)
            v.push_back(x.toLong());
        return v;
    }

    static int32_t lookup(int16_t cat, const QString& ticker)
    {
        const auto& c = InstType::typeinstcol(cat);
        const int32_t* i = c->find(ticker);
        return i ? *i : 0;
    }

    ScopedAppContext ctx;
    std::shared_ptr<ui::ScriptedMessageBox> boxes;
    QString app;
};

// ---- Instrument table ---------------------------------------------------------------------------

TEST_F(CatalogueTest, TableGrowsInStepsOf500AndRecordsWithoutDirectoryRegisterNothing)
{
    auto& g = InstType::catalogue();
    g.Instruments = InstType::typeinstcol(2);
    const int32_t first = InstType::zzz_getinfopackage("f", "AAA", "", 0, 0, 6.0, 2, false);
    EXPECT_EQ(g.instarrayubound, 500);
    EXPECT_EQ(InstType::record(first).description, "AAA");
    EXPECT_EQ(InstType::record(first).pathindex, 0);
    EXPECT_TRUE(InstType::IsUniqueInstTicker("AAA"));
    EXPECT_EQ(InstType::InstCategory(first), -2);
    for (int i = 2; i <= 501; ++i)
        InstType::zzz_getinfopackage("f", "T" + QString::number(i), "", 0, 0, 6.0, 2, false);
    EXPECT_EQ(g.instarrayubound, 1000);
    g.Instruments.reset();
    EXPECT_TRUE(InstType::IsUniqueInstTicker("AAA"));
    InstType::RemoveInst("AAA"); // no current collection: nothing happens
}

TEST_F(CatalogueTest, MembersJoinTheirPrimaryAndSpanItsFrequencyRange)
{
    addDir("/a/", 2, 4);
    addDir("/b/", 2, 13); // a QuoteCom list
    addDir("/c/", 4, 4);
    auto& g = InstType::catalogue();
    g.Instruments = InstType::typeinstcol(2);
    const int32_t p = InstType::zzz_getinfopackage("ibm", "IBM", "IBM Corp", 1, 0, 6.0, 2, false);
    const int32_t same = InstType::zzz_getinfopackage("ibm", "ibm", "again", 1, 0, 6.0, 2, false);
    const int32_t m = InstType::zzz_getinfopackage("x", "Ibm", "Intl Business Machines", 2, 0, 27.0, 2, false);
    g.Instruments = InstType::typeinstcol(4);
    const int32_t other = InstType::zzz_getinfopackage("ibm", "IBM", "", 3, 0, 5.0, 4, false);
    g.Instruments.reset();

    const auto& r = InstType::record(p);
    EXPECT_EQ(r.mergecount, 1);
    EXPECT_EQ(r.mergeindexes, std::vector<int32_t>{m});
    EXPECT_EQ(InstType::record(m).mergedtoindex, p);
    EXPECT_EQ(InstType::record(same).mergedtoindex, 0); // the same file in the same folder
    EXPECT_EQ(r.description, "Intl Business Machines"); // a QuoteCom member names its primary
    EXPECT_EQ(r.minfrequency, 27.0);
    EXPECT_EQ(r.maxfrequency, 6.0);
    EXPECT_EQ(lookup(4, "ibm"), other);
    EXPECT_EQ(InstType::InstCategory(m), 2);
    EXPECT_EQ(InstType::InstCategory(other), 4);

    InstType::record(m).pathindex = -1;
    InstType::UpdateMinMaxFreqs();
    EXPECT_EQ(InstType::record(p).minfrequency, 6.0);
}

TEST_F(CatalogueTest, DialDataRecordsTakeTheirCategoryFromTheFoldersList)
{
    addDir("/dial/", 19, 6);
    const int32_t a = InstType::zzz_getinfopackage("a", "AAA", "", 0, 0, 6.0, 19, false);
    const int32_t b = InstType::zzz_getinfopackage("b", "BBB", "", 0, 0, 6.0, 19, false);
    InstType::record(a).pathindex = InstType::record(b).pathindex = 1;
    auto list = std::make_shared<rt::Collection>();
    list->add(rt::Variant::fromLong(b));
    FileModule::directoryGlobals().DirInst.add(list);
    FileModule::globals().DialDataDownloadCategories.add(int16_t(12));
    EXPECT_EQ(InstType::InstCategory(b), 12);
    EXPECT_EQ(InstType::InstCategory(a), 19);
}

// ---- The program's own series files --------------------------------------------------------------

TEST_F(CatalogueTest, MasterIndexGivesARangeOrAProbeListAndHidesTheSeriesFiles)
{
    const QString dir = folder("kvx");
    write(dir + "/MASTER.KVX", "1\r\nibm\r\nIBM\r\nIBM Corp\r\n61\r\nmsft\r\nMSFT\r\n\r\n253\r\nibm2\r\nibm\r\nagain\r\n61\r\n");
    write(dir + "/ZZZ.Daily.tqr", tqrHead("TQR FORMAT", 3, "ZZZ", "Not read"));
    for (int i = 0; i < 1000; ++i)
        InstType::zzz_getinfopackage("", "X" + QString::number(i), "", 0, 0, 6, 2, false);
    addDir("/1/", 2, 4);
    addDir("/2/", 2, 4);
    addDir("/3/", 2, 4);
    addDir(dir + "/", 2, 4);
    auto& g = InstType::catalogue();
    g.Instruments = InstType::typeinstcol(2);
    const auto list = GetFiles::GetTQRFiles(dir + "/", 4, 2);
    g.Instruments.reset();
    EXPECT_EQ(indexes(*list), (std::vector<int32_t>{-1001, -1003}));
    EXPECT_GE(g.instarrayubound, 16000);
    EXPECT_EQ(InstType::record(1001).FileName, "ibm");
    EXPECT_EQ(InstType::record(1002).description, ""); // an index keeps an empty name
    EXPECT_EQ(InstType::record(1002).columnbits, 253);
    EXPECT_EQ(InstType::record(1003).mergedtoindex, 1001);
    EXPECT_EQ(lookup(2, "IBM"), 1001);

    const auto probe = GetFiles::GetTQRFiles(dir + "/", 0, 2);
    EXPECT_EQ(indexes(*probe), (std::vector<int32_t>{1004, 1005, 1006}));
    EXPECT_EQ(InstType::record(1004).pathindex, 0);
}

TEST_F(CatalogueTest, MasterIndexOfAnotherVersionOrWithoutEntriesGivesNothing)
{
    const struct {
        const char* name;
        QByteArray bytes;
        int entries;
    } rows[] = {
        {"version 2", "2\r\nibm\r\nIBM\r\nIBM\r\n61\r\n", 0},
        {"version only", "1\r\n", 0},
        {"cut short", "1\nibm\nIBM\nIBM\n61\nmsft\nMSFT\n", 1},
        {"bits not a number", "1\nibm\nIBM\nIBM\nx61\nmsft\nMSFT\nM\n61\n", 1},
        {"name leaving the folder", "1\n../ibm\nIBM\nIBM\n61\n", 0},
        {"LF line ends", "1\nibm\nIBM\nIBM\n61\n", 1},
    };
    const QString dir = folder("kvx");
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        write(dir + "/master.kvx", row.bytes);
        const auto list = GetFiles::GetTQRFiles(dir, 0, 2);
        EXPECT_EQ(list->count(), row.entries);
    }
}

TEST_F(CatalogueTest, SeriesFilesGiveTickerNameAndTheFrequencyOfTheirName)
{
    const QString dir = folder("tqr");
    write(dir + "/IBM.5 min.tqr", tqrHead("TQR FORMAT", 1, " IBM ", " IBM Corp "));
    write(dir + "/ES.0_25 range allsessions.tqr", tqrHead("tqr format", 2, "ES", "E-mini"));
    write(dir + "/X.min.tqr", tqrHead("TQR FORMAT", 3, "X", "no number"));
    write(dir + "/V4.Daily.tqr", tqrHead("TQR FORMAT", 4, "V4", "release 4"));
    write(dir + "/short.tqr", "TQR FOR");
    write(dir + "/notes.txt", tqrHead("TQR FORMAT", 3, "TXT", "not a series file"));
    const auto list = GetFiles::GetTQRFiles(dir + "/", 0, 2);
    ASSERT_EQ(list->count(), 2);
    const auto& es = InstType::record(list->item(1).toLong());
    const auto& ibm = InstType::record(list->item(2).toLong());
    EXPECT_EQ(es.Symbol, "ES");
    EXPECT_EQ(es.FileName, "ES.0_25 range allsessions");
    EXPECT_EQ(es.frequency, QORTEX1::FrequencyNew_Create(24, 0.25));
    EXPECT_EQ(ibm.Symbol, "IBM");
    EXPECT_EQ(ibm.description, "IBM Corp");
    EXPECT_EQ(ibm.frequency, 6.0); // release 1 files are daily whatever their name says
    EXPECT_EQ(ibm.columnbits, 0);
}

TEST_F(CatalogueTest, FrequencyWordsOfSeriesFileNames)
{
    const struct {
        const char* name;
        double freq;
        bool ok;
    } rows[] = {
        {"IBM.Daily.tqr", 6, true},
        {"IBM.Daily allsessions.tqr", 6, true},
        {"ES.5 min allsessions.tqr", QORTEX1::FrequencyNew_Create(14, 5), true},
        {"ES.0_25 range.tqr", QORTEX1::FrequencyNew_Create(24, 0.25), true},
        {"CL.Date - Tick.tqr", 1, true},
        {"CL.Tick.tqr", 27, true},
        {"X.2 hour.tqr", QORTEX1::FrequencyNew_Create(7, 2), true},
        {"X.hour.tqr", 6, true}, // no row: daily
        {"X.min.tqr", 6, false},
        {"IBM.30 min.tqr", QORTEX1::FrequencyNew_Create(14, 30), true},
        {"IBM.tqr", 6, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        bool ok = true;
        const double f = GetFiles::tqrFileFrequency(row.name, ok);
        EXPECT_EQ(ok, row.ok);
        if (row.ok) {
            EXPECT_EQ(f, row.freq);
        }
    }
}

// ---- Text and CSI directories ----------------------------------------------------------------------

TEST_F(CatalogueTest, CsiMasterRecordsNameTheirDataFiles)
{
    const QString dir = folder("csi");
    auto record = [](const char* name, char period, const char* delivery, const char* commodity, char kind,
                     const char* stock, char use) {
        QByteArray r(64, ' ');
        auto put = [&](int at, const char* text) { std::memcpy(r.data() + at, text, std::strlen(text)); };
        put(4, name);
        r[24] = period;
        put(25, delivery);
        put(36, commodity);
        r[38] = kind;
        put(45, stock);
        r[51] = use;
        return r;
    };
    QByteArray master = record("Crude Oil", 'D', "0003", "CL", 'C', "", '0');
    master[9] = '\0'; // NUL bytes in the name read as blanks
    master += record("Unused", 'D', "", "", ' ', "UNU", '1');
    master += record("Acme Intraday", 'i', "", "", ' ', "ACM", '0');
    master += record("No file", 'D', "", "", ' ', "NOF", '0');
    master += record("After end", 'D', "", "", ' ', "AFT", '0');
    master.replace(4 * 64, 4, "9999");
    write(dir + "/QMASTER", master);
    for (const char* f : {"F001.DTA", "F002.DTA", "F003.DT2", "F003.DTA", "F005.DTA"})
        write(dir + "/" + f, "x");
    QString path = dir;
    const auto list = GetFiles::GetCSIFiles(path, 0, 0);
    EXPECT_EQ(path, dir + "/");
    ASSERT_EQ(list->count(), 2);
    const auto& cl = InstType::record(list->item(1).toLong());
    const auto& acm = InstType::record(list->item(2).toLong());
    EXPECT_EQ(cl.Symbol, "CL 0003");
    EXPECT_EQ(cl.description, "Crude Oil");
    EXPECT_EQ(cl.FileName, "F001.DTA");
    EXPECT_EQ(cl.columnbits, 253);
    EXPECT_EQ(acm.FileName, "F003.DT2");
    EXPECT_EQ(acm.frequency, 27.0);
}

TEST_F(CatalogueTest, TextDirectoriesListCsvTxtPrnAscInThatOrder)
{
    const QString dir = folder("text");
    QByteArray body = "Date,Open,High,Low,Close,Volume\r\n";
    for (int d = 1; d <= 20; ++d)
        body += "2024-01-" + QByteArray::number(d).rightJustified(2, '0') + ",1,2,0.5,1.5,100\r\n";
    for (const char* f : {"b.txt", "a.csv", "c.asc", "d.prn"})
        write(dir + "/" + f, body);
    const auto list = GetFiles::GetASCIIFiles(dir + "/", 0, 2);
    QStringList names;
    for (int32_t i : indexes(*list))
        names << InstType::record(i).FileName;
    EXPECT_EQ(names, (QStringList{"a.csv", "b.txt", "d.prn", "c.asc"}));
}

// ---- Building the table -------------------------------------------------------------------------------

TEST_F(CatalogueTest, DefaultFoldersAreAppendedWithTextAndSeriesFileTypes)
{
    QDir().mkpath(app + "/data/stock");
    QDir().mkpath(app + "/data/MUTUAL");
    FileModule::SetCorvaneTraderDirectories();
    const auto& d = FileModule::directoryGlobals();
    ASSERT_EQ(d.DirPath.count(), 6);
    EXPECT_EQ(d.DirPath.item(1), app + "/data/");
    EXPECT_EQ(d.DirFileType.item(1), 1);
    EXPECT_EQ(d.DirFileType.item(2), 4);
    EXPECT_EQ(d.DirCategory.item(1), -1);
    EXPECT_EQ(d.DirPath.item(3), app + "/data/stock/");
    EXPECT_EQ(d.DirCategory.item(3), 2);
    EXPECT_EQ(d.DirCategory.item(5), 6);
}

TEST_F(CatalogueTest, DiscoveryPassDropsRepeatedAndEmptyEntriesAndJoinsATickerOfTwoFolders)
{
    const QString a = folder("A"), b = folder("B"), empty = folder("Empty");
    write(a + "/ZALD.Daily.tqr", tqrHead("TQR FORMAT", 3, "ZALD", "Aldermoor"));
    write(b + "/zald.5 min.tqr", tqrHead("TQR FORMAT", 3, "zald", "Aldermoor intraday"));
    write(b + "/ZBRW.Daily.tqr", tqrHead("TQR FORMAT", 3, "ZBRW", "Brightwater"));
    addDir(a + "/", 2, 4);
    addDir(empty + "/", 2, 4);
    addDir(a + "/", 2, 4);      // repeated: removed before discovery
    addDir(a.toLower() + "/", 2, 0); // another file type: stays until it yields nothing
    addDir(b + "/", 2, 4);
    QStringList captions;
    FileModule::caption().onCaption = [&](const QString& t) { captions << t; };
    FileModule::SetPathInstruments();
    const auto& d = FileModule::directoryGlobals();
    ASSERT_EQ(d.DirPath.count(), 2);
    EXPECT_EQ(d.DirPath.item(2), b + "/");
    EXPECT_EQ(d.DirInst.count(), 2);
    EXPECT_EQ(captions.front(), "Mapping " + (a + "/").toLower());
    EXPECT_EQ(captions.back(), "");
    const int32_t p = lookup(2, "ZALD");
    ASSERT_GT(p, 0);
    const auto& r = InstType::record(p);
    ASSERT_EQ(r.mergecount, 1);
    EXPECT_EQ(InstType::record(r.mergeindexes[0]).pathindex, 2); // renumbered to its folder's place
    EXPECT_EQ(r.minfrequency, QORTEX1::FrequencyNew_Create(14, 5));
    EXPECT_EQ(r.maxfrequency, 6.0);
    EXPECT_EQ(InstType::record(lookup(2, "ZBRW")).pathindex, 2);
    EXPECT_EQ(InstType::catalogue().Instruments, nullptr);
}

TEST_F(CatalogueTest, MappingPassUnmapsWithdrawnRecordsWithProgressAndMapsRanges)
{
    addDir("/x/", 2, 4);
    for (int i = 1; i <= 120; ++i) {
        const int32_t n = InstType::zzz_getinfopackage("", "W" + QString::number(i), "", 0, 0, 6, 2, false);
        InstType::typeinstcol(2)->add(n, "W" + QString::number(i));
        InstType::record(n).pathindex = -1;
    }
    const int32_t k = InstType::zzz_getinfopackage("", "KEEP", "", 0, 0, 6, 2, false);
    auto range = std::make_shared<rt::Collection>();
    range->add(rt::Variant::fromLong(-k));
    range->add(rt::Variant::fromLong(-k));
    FileModule::directoryGlobals().DirInst.add(range);
    std::vector<int> percents;
    FileModule::caption().onPercent = [&](const QString&, int v) { percents.push_back(v); };
    FileModule::MakeInstruments();
    EXPECT_EQ(percents, (std::vector<int>{0, 42, 83, 100, -1}));
    EXPECT_EQ(InstType::typeinstcol(2)->count(), 1);
    EXPECT_EQ(lookup(2, "keep"), k);
    EXPECT_EQ(InstType::record(k).pathindex, 1);
    percents.clear();
    FileModule::MakeInstruments();
    EXPECT_TRUE(percents.empty());
    EXPECT_EQ(InstType::typeinstcol(2)->count(), 1);
}

// ---- Start-up ----------------------------------------------------------------------------------------------

TEST_F(CatalogueTest, FirstStartFindsTheExampleInstruments)
{
    QString failed;
    ASSERT_EQ(exampledata::writeAll(app, failed), 13) << failed.toStdString();
    QORTEX1::startupGlobals().ini_read_flag = false; // a first run
    FileModule::SetDefaultFiles();
    EXPECT_TRUE(boxes->calls.empty());
    const auto& d = FileModule::directoryGlobals();
    ASSERT_EQ(d.DirPath.count(), 4); // the series-file entries of stock, INDEX, EXCHRATE and Future
    EXPECT_EQ(InstType::typeinstcol(2)->count(), 10);
    EXPECT_EQ(InstType::typeinstcol(4)->count(), 1);
    EXPECT_EQ(InstType::typeinstcol(0)->count(), 1);
    EXPECT_EQ(InstType::typeinstcol(15)->count(), 1); // the example currency pair
    const auto& kw = InstType::record(lookup(0, "ZKW"));
    EXPECT_EQ(kw.frequency, QORTEX1::FrequencyNew_Create(14, 1));
    EXPECT_EQ(kw.description, "Kestrel Grain Example Future");

    // The discovered record's data source reads the generated bars, and the cache hands the
    // same node to a second request.
    const int32_t zald = lookup(2, "ZALD");
    const auto node = InstType::zzz_getfileobj(zald, 6.0, false, {}, 0);
    auto* f = dynamic_cast<FileObject*>(node.get());
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Symbol, "ZALD");
    const auto merged = InstType::instfileobj(zald, 6.0, false, false, false, 0);
    ASSERT_NE(dynamic_cast<MergeObject*>(merged.get()), nullptr);
    EXPECT_EQ(InstType::instfileobj(zald, 6.0, false, false, false, 0), merged);
    EXPECT_EQ(InstType::InstFileObjUniqueId(zald), merged->uniqueid);
}

TEST_F(CatalogueTest, AMemberJoiningAHandedOutInstrumentReachesItsNodes)
{
    const QString a = folder("A"), b = folder("B");
    const std::vector<double> daily = {45000, 45001, 45002};
    const std::vector<float> close = {1, 2, 3};
    // Two files of one name and one date are one file to a merged instrument: the member has
    // finer bars.
    for (const QString& file : {a + "/ZALD.Daily.tqr", b + "/ZALD.5 min.tqr"})
        ASSERT_TRUE(data::TqrSeriesFile::writeFile(file, "ZALD", "Aldermoor", {"Date", "Close"}, 0, daily,
                                                   {std::span<const float>(close)}));
    addDir(a + "/", 2, 4);
    addDir(b + "/", 2, 4);
    auto& g = InstType::catalogue();
    g.Instruments = InstType::typeinstcol(2);
    const int32_t p = InstType::zzz_getinfopackage("ZALD.Daily", "ZALD", "", 1, 0, 6.0, 2, false);
    const auto node = InstType::instfileobj(p, 6.0, false, false, false, 0);
    auto* m = dynamic_cast<MergeObject*>(node.get());
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->GetNumberFiles(), 1);
    InstType::zzz_getinfopackage("ZALD.5 min", "ZALD", "", 2, 0, QORTEX1::FrequencyNew_Create(14, 5), 2, false);
    g.Instruments.reset();
    EXPECT_EQ(m->GetNumberFiles(), 2);
}

TEST_F(CatalogueTest, CacheHandsOutOneNodePerFrequencyAndSessionFromTheFittingSources)
{
    const QString a = folder("A"), b = folder("B"), c = folder("C");
    const std::vector<double> dates = {45000, 45001, 45002};
    const std::vector<float> close = {1, 2, 3};
    auto series = [&](const QString& path) {
        ASSERT_TRUE(data::TqrSeriesFile::writeFile(path, "ZALD", "Aldermoor", {"Date", "Close"}, 0, dates,
                                                   {std::span<const float>(close)}));
    };
    series(a + "/ZALD.Daily.tqr");
    series(b + "/ZALD.5 min.tqr");
    series(c + "/ZALD.Daily.tqr");
    addDir(a + "/", 2, 4);
    addDir(b + "/", 2, 4);
    addDir(c + "/", 2, 4);
    FileModule::SetPathInstruments();
    const int32_t p = lookup(2, "ZALD");
    ASSERT_EQ(InstType::record(p).mergecount, 2);
    const int32_t withdrawn = InstType::record(p).mergeindexes[1];
    InstType::record(withdrawn).pathindex = -1; // the second daily file no longer counts
    const double min5 = QORTEX1::FrequencyNew_Create(14, 5);
    auto filesOf = [](const std::shared_ptr<Node>& n) {
        auto* m = dynamic_cast<MergeObject*>(n.get());
        return m ? m->GetNumberFiles() : -1;
    };

    const auto daily = InstType::instfileobj(p, 6.0, false, false, false, 0);
    EXPECT_EQ(InstType::instfileobj(p, 6.0, false, false, false, 0), daily);
    EXPECT_EQ(filesOf(daily), 1); // the 5-minute file is not equivalent to daily bars
    const auto fine = InstType::instfileobj(p, min5, false, false, false, 0);
    EXPECT_NE(fine, daily);
    EXPECT_EQ(filesOf(fine), 1); // the daily file is coarser than asked
    const auto both = InstType::instfileobj(p, min5, false, false, true, 0);
    EXPECT_EQ(both, fine); // filed under the same key
    const auto afterHours = InstType::instfileobj(p, 6.0, true, false, false, 0);
    EXPECT_NE(afterHours, daily);
    EXPECT_TRUE(InstType::record(p).mergeobjcol->contains("6AH"));
    EXPECT_EQ(daily->instarrayindex, p);

    const auto loose = InstType::instfileobj(p, 5.0, false, true, false, 0);
    EXPECT_FALSE(InstType::record(p).mergeobjcol->contains("5")); // asked not to be filed

    InstType::InstFileObjRelease(p, 0, -12345);
    EXPECT_EQ(InstType::record(p).mergeobjcol->count(), 3);
    for (const auto& n : {daily, fine, afterHours})
        InstType::InstFileObjRelease(p, 0, n->uniqueid);
    EXPECT_TRUE(InstType::IsEmptyInstFileObj(p));
    EXPECT_EQ(InstType::InstFileObjUniqueId(p), 0);
}

TEST_F(CatalogueTest, BracketedTickersGetSyntheticInstruments)
{
    const QString a = folder("A");
    const std::vector<double> dates = {45000, 45001, 45002};
    const std::vector<float> close = {1, 2, 3};
    ASSERT_TRUE(data::TqrSeriesFile::writeFile(a + "/ZALD.Daily.tqr", "ZALD", "Aldermoor", {"Date", "Close"}, 0, dates,
                                               {std::span<const float>(close)}));
    addDir(a + "/", 2, 4);
    FileModule::SetPathInstruments();
    const int32_t h = InstType::zzz_getinfopackage("", "[2*ZALD]", "", 0, 0, 6.0, 2, false);
    const int32_t half = InstType::zzz_getinfopackage("", "[ZALD", "", 0, 0, 6.0, 2, false);
    const auto node = InstType::instfileobj(h, 6.0, false, false, false, 0);
    EXPECT_NE(dynamic_cast<HedgeObject*>(node.get()), nullptr);
    EXPECT_EQ(InstType::instfileobj(h, 6.0, false, false, false, 0), node);
    EXPECT_EQ(dynamic_cast<HedgeObject*>(InstType::instfileobj(half, 6.0, false, false, false, 0).get()), nullptr);
}

TEST_F(CatalogueTest, FirstRunAppendsTheDefaultsOnceMoreAndTheBuildKeepsEachOnce)
{
    QString failed;
    ASSERT_EQ(exampledata::writeAll(app, failed), 13);
    addDir(app + "/data/stock/", 2, 4);
    QORTEX1::startupGlobals().ini_read_flag = false;
    FileModule::SetDefaultFiles();
    const auto& d = FileModule::directoryGlobals();
    ASSERT_EQ(d.DirPath.count(), 4);
    EXPECT_EQ(d.DirPath.item(1), app + "/data/stock/");
    EXPECT_EQ(InstType::typeinstcol(2)->count(), 10);
}

TEST_F(CatalogueTest, StartWithoutDataWarnsShowsTheDialogAndEnds)
{
    QORTEX1::startupGlobals().ini_read_flag = true;
    QORTEX1::startupGlobals().MSGBOXTITLE = "Corvane Trader";
    int hiddenTabs = -1, hides = 0, ends = 0;
    DataSourcesForm::globals().showModal = [&] { hiddenTabs = DataSourcesForm::globals().HiddenTabs; };
    FileModule::globals().hideSplash = [&] { ++hides; };
    FileModule::globals().endProgram = [&] { ++ends; };
    boxes->answers = {ui::vbOK};
    FileModule::SetDefaultFiles();
    ASSERT_EQ(boxes->calls.size(), 1u);
    EXPECT_EQ(boxes->calls[0].prompt, "Corvane Trader did not find any data files in '" + app.toUpper() +
                                          "\\DATA\\...'.  You must define the data directories to be used before "
                                          "Corvane Trader can run.");
    EXPECT_EQ(boxes->calls[0].buttons, ui::vbOKOnly | ui::vbExclamation);
    EXPECT_EQ(boxes->calls[0].title, "Corvane Trader");
    EXPECT_EQ(hiddenTabs, 4);
    EXPECT_EQ(hides, 1);
    EXPECT_EQ(ends, 1);
}

TEST_F(CatalogueTest, StartWithTheFeedHubAndNoListGoesOnSilently)
{
    QORTEX1::startupGlobals().ini_read_flag = true;
    QORTEX1::globals().RealTimeServer = 6;
    int ends = 0;
    FileModule::globals().endProgram = [&] { ++ends; };
    QDir().mkpath(app + "/data/stock"); // not added on a later run with the feed hub
    FileModule::SetDefaultFiles();
    EXPECT_TRUE(boxes->calls.empty());
    EXPECT_EQ(ends, 0);
    EXPECT_EQ(FileModule::directoryGlobals().DirPath.count(), 0);
}

TEST_F(CatalogueTest, DialogThatMapsAFolderLetsTheStartGoOn)
{
    QORTEX1::startupGlobals().ini_read_flag = true;
    int ends = 0;
    FileModule::globals().endProgram = [&] { ++ends; };
    DataSourcesForm::globals().showModal = [&] { addDir("/chosen/", 2, 4); };
    boxes->answers = {ui::vbOK};
    FileModule::SetDefaultFiles();
    EXPECT_EQ(boxes->calls.size(), 1u);
    EXPECT_EQ(ends, 0);
}

TEST_F(CatalogueTest, ServerCheckAsksOnceWhenNoServerWasEverChosen)
{
    auto& q = QORTEX1::globals();
    int hiddenTabs = -1;
    DataSourcesForm::globals().showModal = [&] { hiddenTabs = DataSourcesForm::globals().HiddenTabs; };
    q.RealTimeServer = -1;
    boxes->answers = {ui::vbYes};
    FileModule::RealTimeCheck();
    ASSERT_EQ(boxes->calls.size(), 1u);
    EXPECT_EQ(boxes->calls[0].prompt,
              "A data server is not currently setup.  If you choose not to setup the data server at this time, you "
              "will need to manually setup the data server at a later time by selecting the 'Data Sources ...' menu "
              "item from the 'Tools' menu.\n\nWould you like to setup a data server at this time?");
    EXPECT_EQ(boxes->calls[0].buttons, ui::vbYesNo | ui::vbQuestion);
    EXPECT_EQ(hiddenTabs, 5);
    EXPECT_EQ(q.RealTimeServer, 0);
    FileModule::RealTimeCheck(); // chosen now: no question
    q.RealTimeServer = -1;
    addDir("/Servers/QuoteCom/STOCKS.LST", 2, 13); // a QuoteCom list: no question either
    FileModule::RealTimeCheck();
    EXPECT_EQ(boxes->calls.size(), 1u);
    EXPECT_EQ(q.RealTimeServer, 0);
}

TEST_F(CatalogueTest, DataDateOfFilesServersAndUnknownKinds)
{
    const QString dir = folder("dates");
    write(dir + "/A.CSV", "x");
    const QDateTime when(QDate(2024, 3, 15), QTime(13, 45, 30));
    {
        QFile f(dir + "/A.CSV");
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(when, QFileDevice::FileModificationTime));
    }
    EXPECT_DOUBLE_EQ(FileModule::GetFileDate(dir + "/", "A", "a.csv", 1, 6), rt::fromQDateTime(when));
    EXPECT_EQ(FileModule::GetFileDate(dir + "/", "B", "b.csv", 1, 6), 0.0);
    EXPECT_EQ(FileModule::GetFileDate(dir + "/", "A", "a.csv", 0, 6), 0.0);
    rt::installFakeClock(45000.5);
    EXPECT_EQ(FileModule::GetFileDate("", "ES", "", 16, 27), 45000.5);
    EXPECT_TRUE(boxes->calls.empty());
    EXPECT_EQ(FileModule::GetFileDate("", "ES", "", 18, 6), 0.0);
    ASSERT_EQ(boxes->calls.size(), 1u);
    EXPECT_EQ(boxes->calls[0].prompt, "Unknown filetype in GetFileDate");
}

TEST_F(CatalogueTest, DialogProbesAFolderThenItsListIsAppliedAndADirectoryRemoved)
{
    const QString dir = folder("Stock Quotes");
    write(dir + "/ZALD.Daily.tqr", tqrHead("TQR FORMAT", 3, "ZALD", "Aldermoor"));
    const auto found = DataSourcesForm::ProcessDirectory(dir + "/");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].fileType, 4);
    EXPECT_EQ(found[0].category, 2);
    const int32_t n = found[0].instruments->item(1).toLong();
    EXPECT_EQ(InstType::record(n).pathindex, 0);
    EXPECT_TRUE(InstType::typeinstcol(2)->isEmpty());

    DataSourcesForm::applyDirectories({{dir + "/", 2, 4, found[0].instruments}});
    EXPECT_EQ(lookup(2, "ZALD"), n);
    EXPECT_EQ(InstType::record(n).pathindex, 1);

    DataSourcesForm::zzz_Remove_Dir(1);
    EXPECT_EQ(InstType::record(n).pathindex, -1);
    DataSourcesForm::applyDirectories({});
    EXPECT_EQ(lookup(2, "ZALD"), 0);
}

TEST_F(CatalogueTest, ServerListsExpandTemplatesAndSwitchToNamedColumns)
{
    QORTEX1::globals().RealTimeServer = 7;
    const QString dir = app + "/Servers/eSignal";
    QDir().mkpath(dir);
    write(dir + "/TEST.LST", "IBM,International Business Machines\r\nES{H|M}{3|4},S&P 500\r\n"
                             "XYZ,\"Xyz Corp\" {Bid,Ask|Last},\r\nABC,\r\n");
    addDir((dir + "/TEST.LST").toUpper(), 2, 17);
    auto& g = InstType::catalogue();
    const auto list = GetFiles::GetRealTimeFiles(dir + "/TEST.LST", 1, 2);
    EXPECT_EQ(g.Instruments, nullptr);
    QStringList rows;
    for (int32_t i : indexes(*list)) {
        const auto& r = InstType::record(i);
        rows << r.Symbol + "|" + r.description + "|" + QString::number(r.columnbits) + "|" +
                    (r.ColumnNames ? QString::number(r.ColumnNames->count()) : "-");
    }
    EXPECT_EQ(rows, (QStringList{"IBM|International Business Machines|124|-", "ESH3|S&P 500 (March 2013)|124|-",
                                 "ESM3|S&P 500 (June 2013)|124|-", "ESH4|S&P 500 (March 2004)|124|-",
                                 "ESM4|S&P 500 (June 2004)|124|-", "XYZ|Xyz Corp|0|3", "ABC|ABC|0|3"}));
    const auto& xyz = InstType::record(list->item(6).toLong());
    EXPECT_EQ(xyz.ColumnNames->item(2), "Ask");
    EXPECT_EQ(xyz.ColumnNames, InstType::record(list->item(7).toLong()).ColumnNames);
    EXPECT_EQ(lookup(2, "esh3"), list->item(2).toLong());
    EXPECT_EQ(InstType::record(list->item(1).toLong()).frequency, 27.0);
}

TEST_F(CatalogueTest, MutatedServerListsAndMetaStockMastersGiveEntriesOrNothing)
{
    QORTEX1::globals().RealTimeServer = 7;
    const QString dir = app + "/Servers/eSignal";
    QDir().mkpath(dir);
    const QByteArray lst = "IBM,International Business Machines\r\nES{H|M|U|Z}{3|4},S&P 500\r\n"
                           "XYZ,\"Xyz Corp\" {Bid,Ask|Last},\r\nABC,\r\n\"Q\",\"Quoted\"\r\n";
    // A MetaStock folder of one security (the shared real folder's master and data file, copied
    // to be mutated); without the shared data only the lists are mutated.
    const QString ms = folder("ms");
    const QString real = test::sharedPath("realdata/metastock/atem_stooq");
    const QByteArray master = test::readAll(real + "/MASTER");
    const bool haveMs = !master.isEmpty();
    if (haveMs)
        write(ms + "/F1.DAT", test::readAll(real + "/F1.DAT"));
    write(ms + "/MASTER", master);
    ASSERT_EQ(GetFiles::GetMetaStockFiles(ms, 0, 2)->count(), haveMs ? 1 : 0);
    write(dir + "/TEST.LST", lst);
    ASSERT_EQ(GetFiles::GetRealTimeFiles(dir + "/TEST.LST", 0, 2)->count(), 12);
    std::mt19937 rng(20261218);
    auto mutate = [&](QByteArray bytes) {
        const int kind = int(rng() % 3);
        if (kind == 0)
            bytes.truncate(int(rng() % (bytes.size() + 1)));
        for (int k = 0, n = kind ? 1 + int(rng() % 8) : 0; k < n && !bytes.isEmpty(); ++k)
            bytes[int(rng() % bytes.size())] = "{}|,\"\r\n\xff\x00A"[rng() % 10];
        return bytes;
    };
    for (int round = 0; round < 2000; ++round) {
        if (round % 2 == 0 || !haveMs) {
            write(dir + "/TEST.LST", mutate(lst));
            const auto list = GetFiles::GetRealTimeFiles(dir + "/TEST.LST", 0, 2);
            ASSERT_LE(list->count(), 5 * TickerList::kMaxCombinations);
        } else {
            write(ms + "/MASTER", mutate(master));
            const auto list = GetFiles::GetMetaStockFiles(ms, 0, 2);
            ASSERT_LE(list->count(), 1);
            for (int32_t i : indexes(*list))
                ASSERT_TRUE(platform::FileSys::isSafeName(InstType::record(i).FileName));
        }
    }
}

// ---- Futures names ---------------------------------------------------------------------------------------------

TEST(FuturesName, DescribesMonthYearCashPutsAndContinuousContracts)
{
    const struct {
        const char* ticker;
        const char* desc;
        const char* expected;
    } rows[] = {
        {"ESH3", "", "E-mini S&P 500 (March 2013)"},
        {" esh3 ", "", "E-mini S&P 500 (March 2013)"},
        {"ESH3", "S&P", "S&P (March 2013)"},
        {"ESC3", "", "E-mini S&P 500 (March 2013 Put)"},
        {"CLZ", "", "Crude Oil (December)"},
        {"GCY", "", "Gold, 100 oz. (Cash/Spot)"},
        {"GCY3", "", "Gold, 100 oz. (Cash/Spot)"},
        {"ESH4", "", "E-mini S&P 500 (March 2004)"},
        {"ESH9", "", "E-mini S&P 500 (March 2009)"},
        {"ESH0", "", "E-mini S&P 500 (March 2010)"},
        {"ESW3", "", "E-mini S&P 500 ( 2013)"},
        {"ZZH3", "", "ZZ (March 2013)"},
        {"N10H3", "", "NY 10 Bond Index (March 2013)"},
        {"ES3", "", "E (November 2013 Put)"},
        {"es #f", "E-mini S&P 500", "E-mini S&P 500 (Continuous)"},
        {"ES #F=1", "E-mini S&P 500", "E-mini S&P 500 (Continuous Night Only)"},
        {"ES #F=2", "E-mini S&P 500", "E-mini S&P 500 (Continuous Day Only)"},
        {"ES #F", "", " (Continuous)"},
        {"", "anything", ""},
        {"   ", "anything", ""},
        {"KWN5", "", "Wheat (July 2005)"},
        {"MISZ3", "", "Basic Formula Price Fluid Milk (December 2013)"},
        {"SEYU2", "", "3 Month Euro-Yen (September 2012)"},
        {"L6G4", "", "Lean Hogs Index CME (February 2004)"},
        {"N2F3", "", "Natural Gas Access Session (January 2013)"},
        {"-SPH", "", " (November Put)"},
        {"-SP", "", "-SP"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.ticker);
        EXPECT_EQ(FileModule::zzz_FuturesName(row.ticker, row.desc), row.expected);
    }
}

// ---- Category and file-type texts -------------------------------------------------------------------------------

TEST_F(CatalogueTest, UnitWordsFileTypeTextsAndDefaultFolders)
{
    EXPECT_EQ(FileModule::GetCategoryShareText(2, true, true), "Shares");
    EXPECT_EQ(FileModule::GetCategoryShareText(0, false, false), "contract");
    EXPECT_EQ(FileModule::GetCategoryShareText(12, true, false), "units");
    for (int16_t odd : {int16_t(19), int16_t(20), int16_t(100), int16_t(-2), int16_t(-1), int16_t(18)})
        EXPECT_EQ(FileModule::GetCategoryShareText(odd, true, true), "Shares/Contracts") << odd;
    EXPECT_EQ(FileModule::GetCategoryText(13, true, true), "CPC symbol");
    EXPECT_EQ(FileModule::GetCategoryText(16, true, false), "candian stocks");

    EXPECT_EQ(FileModule::GetFileTypeText(4, "/media/cd/data/stock"), "TQR Data");
    FileModule::directoryGlobals().cdrompath = "/MEDIA/CD";
    EXPECT_EQ(FileModule::GetFileTypeText(4, "/media/cd/data/stock"), "CDROM");
    EXPECT_EQ(FileModule::GetFileTypeText(4, "/media/other"), "TQR Data");
    EXPECT_EQ(FileModule::GetFileTypeText(5, "/anywhere"), "CDROM ASCII");
    EXPECT_EQ(FileModule::GetFileTypeText(13, ""), "Data Server");
    EXPECT_EQ(FileModule::GetFileTypeText(16, ""), "");
    EXPECT_EQ(FileModule::GetFileTypeText(0, ""), "");
    EXPECT_EQ(FileModule::GetFileTypeText(17, ""), "eSignal");

    EXPECT_EQ(FileModule::DetermineCategoryPath(17), app + "/data/future_c");
    EXPECT_EQ(FileModule::DetermineCategoryPath(13), app + "/data");
    EXPECT_EQ(FileModule::DetermineCategoryPath(18), app + "/Omega");
    EXPECT_EQ(FileModule::DetermineCategoryPath(19), app + "/");
}

// ---- Category guessing --------------------------------------------------------------------------------------------

TEST(CategoryGuess, OrderOfWordsAndExchangesAtTheStart)
{
    const struct {
        const char* text;
        int16_t cat;
    } rows[] = {
        {"Stock Options", 3}, {"Index Options", 8}, {"indexes", 4}, {"Foreign Exchange", 12},
        {"exchange rates", 15}, {"money market funds", 7}, {"mutual funds", 6}, {"future options", 1},
        {"industry groups", 14}, {"Index Group", 4}, {"spot forex", 9}, {"stock spread", 2},
        {"cme index", 4}, {"nymex", 0}, {"nymex energy", 0}, {"my nymex data", -1}, {"cmex", 0},
        {"ipex", 0}, {"future continuous", 17}, {"NYMEX continuous", 17}, {"breadthalizer continuous", 4},
        {"continuous", -1}, {"futures (continuous)", 17}, {"/x/data/future_c/", 17}, {"Nymex", 0}, {"", -1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(FileModule::DetermineCategory(row.text), row.cat);
    }
}

// ---- Real MetaStock folders ----------------------------------------------------------------------------------------

class CatalogueRealFolders : public CatalogueTest {
protected:
    void SetUp() override
    {
        CatalogueTest::SetUp();
        root = test::sharedPath("realdata/metastock");
        if (!QDir(root).exists())
            GTEST_SKIP() << "no shared real data at " << root.toStdString();
    }

    // Discovers the folder as a MetaStock directory of category 2 and compares the records with
    // the symbols and names its master files hold.
    int discoverAndCompare(const QString& dir)
    {
        const auto expected = data::MetaStockFiles::listDirectory(dir);
        addDir(dir + "/", 2, 3);
        FileModule::SetPathInstruments();
        const auto& d = FileModule::directoryGlobals();
        if (d.DirInst.count() != 1)
            return -1;
        const auto got = indexes(*d.DirInst.item(1));
        EXPECT_EQ(got.size(), expected.size());
        for (size_t i = 0; i < std::min(got.size(), expected.size()); ++i) {
            const auto& r = InstType::record(got[i]);
            EXPECT_EQ(r.Symbol, expected[i].ticker);
            EXPECT_EQ(r.description, expected[i].description.isEmpty() ? expected[i].ticker : expected[i].description);
            EXPECT_EQ(r.FileName, expected[i].FileName);
            EXPECT_EQ(r.pathindex, 1);
        }
        return int(got.size());
    }

    QString root;
};

TEST_F(CatalogueRealFolders, FoldersWithMixedCaseAndDamagedMasterFiles)
{
    EXPECT_EQ(discoverAndCompare(root + "/okomarov_daily"), 462);
    FileModule::directoryGlobals() = {};
    EXPECT_GT(discoverAndCompare(root + "/atem_bbfinance"), 0);
    FileModule::directoryGlobals() = {};
    EXPECT_GT(discoverAndCompare(root + "/atem_equis_b"), 0);
    FileModule::directoryGlobals() = {};
    EXPECT_EQ(discoverAndCompare(root + "/atem_stooq"), 1);
}

TEST_F(CatalogueRealFolders, ArchiveOfManySeries)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    QProcess p;
    p.setWorkingDirectory(tmp.path());
    p.start("tar", {"xJf", root + "/atem_equis_a.tar.xz"});
    if (!p.waitForFinished(120000) || p.exitCode() != 0)
        GTEST_SKIP() << "tar could not unpack the archive";
    QString dir = tmp.path();
    const QStringList dirs = QDir(dir).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    if (!platform::FileSys::isFile(dir + "/MASTER") && dirs.size() == 1)
        dir += "/" + dirs.front();
    // 2,846 series; 13 .MWD files without a record give no field count and are left out.
    EXPECT_EQ(discoverAndCompare(dir), 2833);
}

// ---- Bad input ------------------------------------------------------------------------------------------------------

TEST_F(CatalogueTest, MutatedIndexAndCsiMasterFilesGiveEntriesOrNothing)
{
    const QString dir = folder("mut");
    QByteArray kvx = "1\r\n";
    for (int i = 0; i < 20; ++i)
        kvx += "f" + QByteArray::number(i) + "\r\nT" + QByteArray::number(i) + "\r\nName " + QByteArray::number(i) +
               "\r\n61\r\n";
    QByteArray qm;
    for (int i = 0; i < 10; ++i) {
        QByteArray r(64, ' ');
        r.replace(4, 6, "Name  ");
        r.replace(45, 3, "S" + QByteArray::number(i));
        r[51] = '0';
        qm += r;
        write(dir + "/F" + QByteArray::number(i + 1).rightJustified(3, '0') + ".DTA", "x");
    }
    std::mt19937 rng(20261217);
    for (int round = 0; round < 3000; ++round) {
        const bool index = round % 2 == 0;
        QByteArray bytes = index ? kvx : qm;
        const int kind = int(rng() % 3);
        if (kind == 0) {
            bytes.truncate(int(rng() % (bytes.size() + 1)));
        } else {
            for (int k = 0, n = 1 + int(rng() % 8); k < n && !bytes.isEmpty(); ++k)
                bytes[int(rng() % bytes.size())] = char(rng() % 256);
        }
        if (kind == 2 && index)
            bytes.insert(int(rng() % (bytes.size() + 1)), QByteArray(int(rng() % 9000), char(rng() % 256)));
        QFile::remove(dir + "/master.kvx");
        QFile::remove(dir + "/QMASTER");
        write(dir + (index ? "/master.kvx" : "/QMASTER"), bytes);
        QString path = dir;
        const auto list = index ? GetFiles::GetTQRFiles(dir, 0, 2) : GetFiles::GetCSIFiles(path, 0, 2);
        ASSERT_LE(list->count(), index ? 20 : 10);
        for (int32_t i : indexes(*list))
            ASSERT_TRUE(platform::FileSys::isSafeName(InstType::record(i).FileName));
    }
}

} // namespace

namespace {

TEST_F(CatalogueTest, ServerListLabels)
{
    struct Row {
        const char* name;
        const char* label;
    } rows[] = {
        {"NYSE", " - New York Stock Exchange"},
        {"KBT", " - Kansas City Board of Trade"},
        {"QC", " - QuoteCom"},
        {"CBOT CONTINUOUS", " - Chicago Board of Trade (Continuous)"},
        {"CBOT CONTINUOUS CONTINUOUS", " - Chicago Board of Trade (Continuous) (Continuous)"},
        {"MYLIST CONTINUOUS", " (Continuous)"},
        {"CBOT Continuous", ""},
        {"nyse", ""},
        {"MYLIST", ""},
        {"", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(FileModule::GetLSTLabel(row.name), row.label);
    }
}

TEST_F(CatalogueTest, InstrumentPackageBecomesARecordAndABadPackageIsRefused)
{
    addDir("/a/", 2, 1);
    InstType::catalogue().Instruments = InstType::typeinstcol(2);
    rt::VArray a = rt::VArray::vector(rt::VarType::Variant, 1, 5);
    a.item(1) = rt::Variant::fromString("IBM");
    a.item(2) = rt::Variant::fromString("");
    a.item(3) = rt::Variant::fromString("ibm.csv");
    a.item(4) = rt::Variant::fromInteger(125);
    a.item(5) = rt::Variant::fromDouble(6.0);
    const int32_t i = InstType::zzz_getinfopackage2(rt::Variant::fromArray(a), 1, 2);
    const auto& r = InstType::record(i);
    EXPECT_EQ(r.Symbol, "IBM");
    EXPECT_EQ(r.description, "IBM");
    EXPECT_EQ(r.FileName, "ibm.csv");
    EXPECT_EQ(r.columnbits, 125);
    EXPECT_EQ(r.frequency, 6.0);
    EXPECT_FALSE(r.DataSaved);
    EXPECT_EQ(lookup(2, "ibm"), i);
    EXPECT_THROW(InstType::zzz_getinfopackage2(rt::Variant::fromArray(rt::VArray::vector(rt::VarType::Variant, 1, 4)), 1, 2), err::RuntimeError);
    EXPECT_THROW(InstType::zzz_getinfopackage2(rt::Variant::fromString("x"), 1, 2), err::RuntimeError);
}

} // namespace
