#include "data/FileObject.h"

#include "core/helpers/Globals.h"
#include "core/rt/VArray.h"
#include "model/ColumnObject.h"
#include "model/DateColumnObject.h"
#include "model/ObjectModule.h"

#include "DataTestFixture.h"

#include <gtest/gtest.h>

using namespace corv;

namespace {

class FileObjectTest : public test::DataFormatTest {
protected:
    // Counts the corrections written and the local history files saved.
    int writtenCorrections = 0;
    void SetUp() override
    {
        fileObjectServices().writeCorrections = [this](FileObject&) { ++writtenCorrections; };
    }
};

QStringList outputNames(FileObject& f)
{
    QStringList names;
    for (int32_t i = 1; i <= f.cluster()->numberoutputs(); ++i)
        names << f.cluster()->OutputColumn(rt::Variant::fromLong(i))->name;
    return names;
}

TEST_F(FileObjectTest, FreshObjectTakesTheNextIdentityAndIsEmpty)
{
    const int32_t before = ObjectModule::globals().UniqueIdCount;
    FileObject f;
    EXPECT_EQ(f.Object_Type, 140);
    EXPECT_EQ(f.uniqueid, before + 1);
    EXPECT_EQ(f.NullFileObject(), 0);
    EXPECT_EQ(f.cluster()->NumberRows(), 0);
}

TEST_F(FileObjectTest, SavedFormHoldsTenElements)
{
    FileObject f;
    rt::Variant v = f.propertyarray();
    const rt::VArray& a = v.array();
    ASSERT_EQ(a.lbound(), 0);
    ASSERT_EQ(a.ubound(), 9);
    EXPECT_TRUE(a.item(0).isEmpty());
    EXPECT_EQ(a.item(1).type(), rt::VarType::Long);
    EXPECT_EQ(a.item(1).toLong(), -123456789);
    EXPECT_EQ(a.item(2).type(), rt::VarType::Integer);
    EXPECT_EQ(a.item(2).toLong(), 140);
    EXPECT_EQ(a.item(3).type(), rt::VarType::Double);
    EXPECT_EQ(a.item(3).toDouble(), 1.02);
    for (int i : {4, 6, 7, 8}) {
        EXPECT_EQ(a.item(i).type(), rt::VarType::String) << i;
        EXPECT_EQ(a.item(i).toString(), QString()) << i;
    }
    for (int i : {5, 9}) {
        EXPECT_EQ(a.item(i).type(), rt::VarType::Integer) << i;
        EXPECT_EQ(a.item(i).toLong(), 0) << i;
    }

    f.Symbol = QStringLiteral("IBM");
    f.Category = 2;
    f.name = QStringLiteral("Intl Business Machines");
    f.Path = QStringLiteral("/data/");
    f.FileName = QStringLiteral("IBM.tqr");
    f.FileType = 4;
    v = f.propertyarray();
    EXPECT_EQ(v.array().item(4).toString(), QStringLiteral("IBM"));
    EXPECT_EQ(v.array().item(5).toLong(), 2);
    EXPECT_EQ(v.array().item(6).toString(), QStringLiteral("Intl Business Machines"));
    EXPECT_EQ(v.array().item(7).toString(), QStringLiteral("/data/"));
    EXPECT_EQ(v.array().item(8).toString(), QStringLiteral("IBM.tqr"));
    EXPECT_EQ(v.array().item(9).toLong(), 4);
}

TEST_F(FileObjectTest, AnswersOnlyItsOperations)
{
    FileObject f;
    EXPECT_EQ(f.OBJ_FamilyTreeSearch(1, f.uniqueid, 1, {}), -1);
    EXPECT_EQ(f.OBJ_FamilyTreeSearch(2, f.uniqueid, 2, {}), 0);
    EXPECT_EQ(f.OBJ_FamilyTreeSearch(1, f.uniqueid + 1, 3, {}), 0);
    f.OBJ_RefreshNames(1);
    f.OBJ_PropagateNameChange(QStringLiteral("a"), QStringLiteral("b"), 1, 1);
    auto raises438 = [](auto&& call) {
        try {
            call();
        } catch (const err::RuntimeError& e) {
            return e.number() == 438;
        }
        return false;
    };
    EXPECT_TRUE(raises438([&] { f.OBJ_FileCollect(1); }));
    EXPECT_TRUE(raises438([&] { f.OBJ_TimeZoneChange(0, 1); }));
    EXPECT_TRUE(raises438([&] { f.OBJ_Unsetup_RefreshCircular(1); }));
    EXPECT_TRUE(raises438([&] { f.setPropertyarray(f.propertyarray()); }));
}

TEST_F(FileObjectTest, FreeMemoryEmptiesOnlyUnusedFileSeries)
{
    struct Row {
        const char* name;
        int16_t fileType;
        int16_t fileflag;
        int32_t refreshCount;
        bool emptied;
    };
    const Row rows[] = {
        {"file series, flag set", 4, -1, 0, true},
        {"flag clear", 4, 0, 0, false},
        {"still refreshed", 4, -1, 1, false},
        {"QuoteCom", 13, -1, 0, false},
        {"eSignal", 17, -1, 0, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        writtenCorrections = 0;
        FileObject f;
        f.FileType = row.fileType;
        f.Refresh_Count = row.refreshCount;
        f.setFrequency(6);
        f.setupCluster();
        f.cluster()->AddOutput(QStringLiteral("Close"));
        f.cluster()->setNumberRows(3);
        f.LastDateTime = 5;
        f.CorrectionFileRead = true;
        f.OBJ_FreeMemory(row.fileflag, 0, 1);
        EXPECT_EQ(f.cluster()->NumberRows(), row.emptied ? 0 : 3);
        EXPECT_EQ(f.LastDateTime, row.emptied ? 0 : 5);
        EXPECT_EQ(f.CorrectionFileRead, !row.emptied);
        EXPECT_EQ(writtenCorrections, row.emptied ? 1 : 0);
        f.cluster()->setNumberRows(0); // no corrections at destruction
    }
}

TEST_F(FileObjectTest, FreeMemoryOfAnEmptySeriesResetsButWritesNothing)
{
    FileObject f;
    f.FileType = 1;
    f.LastDateTime = 7;
    f.CorrectionFileRead = true;
    f.OBJ_FreeMemory(-1, 0, 1);
    EXPECT_EQ(f.LastDateTime, 0);
    EXPECT_FALSE(f.CorrectionFileRead);
    EXPECT_EQ(writtenCorrections, 0);
    ASSERT_EQ(f.CorrectionDate.size(), 1u);
    EXPECT_TRUE(f.CorrectionDate[0]->isEmpty());
}

TEST_F(FileObjectTest, DestructionWritesCorrectionsOfASeriesWithRows)
{
    {
        FileObject empty;
        empty.FileType = 16;
    }
    EXPECT_EQ(writtenCorrections, 0);
    QORTEX1::globals().RealTimeServerName = QStringLiteral("Dexarch");
    {
        FileObject hub;
        hub.FileType = 16;
        hub.setupCluster();
        hub.cluster()->AddOutput(QStringLiteral("Close"));
        hub.cluster()->setNumberRows(2);
    }
    EXPECT_EQ(writtenCorrections, 1);
}

TEST_F(FileObjectTest, SetupNullMakesAPlaceholder)
{
    FileObject f;
    f.SetupNull(QStringLiteral("XYZ"), 3, QString(), QStringLiteral("/p/"), QStringLiteral("x.tqr"), 4);
    EXPECT_EQ(f.Symbol, QStringLiteral("XYZ"));
    EXPECT_EQ(f.Category, 3);
    EXPECT_EQ(f.name, QString());
    EXPECT_EQ(f.Path, QString());
    EXPECT_EQ(f.FileType, 0);
    EXPECT_EQ(f.frequency, 6.0);
    EXPECT_EQ(f.frequencybase, 6);
    EXPECT_EQ(f.NullFileObject(), -1);

    FileObject g;
    g.SetupNull(QStringLiteral("XYZ"), 3, QStringLiteral("Name"), QStringLiteral("/p/"), QStringLiteral("x.tqr"), 4);
    EXPECT_EQ(g.Path, QStringLiteral("/p/"));
    EXPECT_EQ(g.FileName, QStringLiteral("x.tqr"));
    EXPECT_EQ(g.FileType, 4);
}

TEST_F(FileObjectTest, NewInstrumentRecordOfADailySeries)
{
    FileObject f;
    f.Symbol = QStringLiteral("T");
    f.name = QStringLiteral("Desc");
    f.FileName = QStringLiteral("t.csv");
    f.setFrequency(6);
    const rt::Variant v = f.make_newinstrument_from_file();
    const rt::VArray& a = v.array();
    ASSERT_EQ(a.lbound(), 1);
    ASSERT_EQ(a.ubound(), 5);
    EXPECT_EQ(a.item(1).toString(), QStringLiteral("T"));
    EXPECT_EQ(a.item(2).toString(), QStringLiteral("Desc"));
    EXPECT_EQ(a.item(3).toString(), QStringLiteral("t.csv"));
    EXPECT_EQ(a.item(4).type(), rt::VarType::Integer);
    EXPECT_EQ(a.item(4).toLong(), 0);
    EXPECT_EQ(a.item(5).toDouble(), 6.0);
}

// ---- Column selection ----------------------------------------------------------------------------

TEST_F(FileObjectTest, ColumnBitsMakeOutputsInTheFixedOrder)
{
    struct Row {
        const char* name;
        int16_t bits;
        int16_t bitsAfter;
        QStringList outputs;
        std::array<int32_t, 6> cols; // open, high, low, close, volume, open interest
        int32_t timeColumn;
        int32_t numberColumns;
    };
    const Row rows[] = {
        {"zero stands for 61", 0, 61, {"Open", "High", "Low", "Close"}, {1, 2, 3, 4, 0, 0}, 0, 5},
        {"125 adds volume", 125, 125, {"Open", "High", "Low", "Close", "Volume"}, {1, 2, 3, 4, 5, 0}, 0, 6},
        {"both close bits, time", 0x003 | 0x020 | 0x200 | 0x040, 0x263, {"Close", "Volume"}, {0, 0, 0, 1, 2, 0}, 2, 4},
        {"adjusted close and distribution", 0x101 | 0x400, 0x501, {"Adjusted Close", "Distribution"},
         {0, 0, 0, 0, 0, 0}, 0, 3},
        {"time alone", 0x002, 0x002, {}, {0, 0, 0, 0, 0, 0}, 2, 2},
        {"open interest", 0x0A1, 0x0A1, {"Close", "OpenInt"}, {0, 0, 0, 1, 0, 2}, 0, 3},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        FileObject f;
        f.setFrequency(6);
        f.setupCluster();
        int16_t bits = row.bits;
        f.zzz_processcolumnbits(bits);
        EXPECT_EQ(bits, row.bitsAfter);
        EXPECT_EQ(outputNames(f), row.outputs);
        EXPECT_EQ(f.opencol, row.cols[0]);
        EXPECT_EQ(f.highcol, row.cols[1]);
        EXPECT_EQ(f.lowcol, row.cols[2]);
        EXPECT_EQ(f.CloseCol, row.cols[3]);
        EXPECT_EQ(f.VolumeCol, row.cols[4]);
        EXPECT_EQ(f.OpenIntCol, row.cols[5]);
        EXPECT_EQ(f.date_column, 1);
        EXPECT_EQ(f.time_column, row.timeColumn);
        EXPECT_EQ(f.number_columns, row.numberColumns);
    }
}

TEST_F(FileObjectTest, ColumnNamesTextForTheFeedHub)
{
    FileObject f;
    f.setupCluster();
    EXPECT_EQ(f.zzz_get_column_names(0), QStringLiteral("Date/Time"));
    int16_t bits = 125;
    f.zzz_processcolumnbits(bits);
    const QString all = QStringLiteral("Date/Time,Open,High,Low,Close,Volume");
    EXPECT_EQ(f.zzz_get_column_names(0), all);
    EXPECT_EQ(f.zzz_get_column_names(3), QStringLiteral("Date/Time,Open,High,Low"));
    for (int32_t m : {5, 9, -1})
        EXPECT_EQ(f.zzz_get_column_names(m), all) << m;
}

TEST_F(FileObjectTest, ColumnNamesMakeOutputsExceptDatesAndTimes)
{
    FileObject f;
    f.setupCluster();
    rt::KeyedList<QString> names;
    for (const char* n : {"Date", "Time", "Open", "Close"})
        names.add(QString::fromLatin1(n));
    f.zzz_processcolumnnames(names);
    EXPECT_EQ(outputNames(f), (QStringList{"Open", "Close"}));
    EXPECT_EQ(f.number_columns, 4);
    EXPECT_EQ(f.CloseCol, 0);

    FileObject g;
    g.setupCluster();
    rt::KeyedList<QString> others;
    for (const char* n : {"Date/Time", "Trade Date", "Last Update", "Timestamp", "Bid"})
        others.add(QString::fromLatin1(n));
    g.zzz_processcolumnnames(others);
    EXPECT_EQ(outputNames(g), QStringList{"Bid"});
    EXPECT_EQ(g.number_columns, 5);
}

} // namespace

#include "core/settings/DirectoryList.h"
#include "data/InstType.h"

namespace {

TEST_F(FileObjectTest, CatalogueCreatesADataSourceByTheDirectorysFileType)
{
    auto& dirs = FileModule::directoryGlobals();
    dirs.DirPath.add(QStringLiteral("/data/csv"));
    dirs.DirCategory.add(2);
    dirs.DirFileType.add(5);
    const int32_t index = InstType::zzz_getinfopackage(QStringLiteral("ibm"), QStringLiteral("IBM"),
                                                       QStringLiteral("Intl Business Machines"), 1, 0, 6, 2, false);
    InstallFileObjectFactory();
    auto node = InstType::instfileobj(index, 6, false, false, false, 0);
    auto f = std::dynamic_pointer_cast<FileObject>(node);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->FileType, 5);
    EXPECT_EQ(f->Path, QStringLiteral("/data/csv/"));
    EXPECT_EQ(f->FileName, QStringLiteral("ibm.csv"));
    EXPECT_EQ(f->Symbol, QStringLiteral("IBM"));
    EXPECT_EQ(f->instarrayindex, index);
    EXPECT_EQ(InstType::record(index).columnbits, 61);
    EXPECT_EQ(outputNames(*f), (QStringList{"Open", "High", "Low", "Close"}));
    // The catalogue shares one data source per entry and frequency.
    EXPECT_EQ(InstType::instfileobj(index, 6, false, false, false, 0), node);
}

} // namespace
