#include "core/AppContext.h"
#include "core/helpers/Globals.h"
#include "core/platform/Folders.h"
#include "core/ui/MessageBox.h"
#include "indicators/IndicatorCatalogue.h"
#include "programs/catc/CatalogueSource.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLibrary>
#include <QTemporaryDir>

namespace corv::catc {
namespace {

bool exportedByLibrary(const QString& name)
{
    static QLibrary lib(QStringLiteral(CORV_TQRIND32));
    return lib.load() && lib.resolve(name.toLatin1().constData()) != nullptr;
}

// A copy of the small source of tests/indicators/data/catalogue that a case may change.
class SmallSource {
public:
    SmallSource()
    {
        QDirIterator it(test::dataPath("catalogue"), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString from = it.next();
            const QString to = dir.path() + from.mid(test::dataPath("catalogue").size());
            QDir().mkpath(QFileInfo(to).path());
            QFile::copy(from, to);
        }
    }
    void append(const char* file, const QString& text) { put(file, test::readAll(path(file)) + text.toLatin1()); }
    void replace(const char* file, const QString& from, const QString& to)
    {
        QString s = QString::fromLatin1(test::readAll(path(file)));
        ASSERT_TRUE(s.contains(from)) << from.toStdString();
        put(file, s.replace(from, to).toLatin1());
    }
    QString path(const char* file) const { return dir.path() + "/" + file; }
    void put(const char* file, const QByteArray& bytes) { ASSERT_TRUE(test::writeAll(path(file), bytes)); }

    QTemporaryDir dir;
};

TEST(CatalogueCompiler, ValueBeforeSeriesIsAWarning)
{
    SmallSource src;
    src.append("operands.tsv", "bollinger_band_high\tS F S\n"); // a made-up operand order
    src.append("indicators/010-averages.tsv", "2\t402\t0\t4\t1\t=\tBB\tBands\tseries ; bb_mult=2 ; series\n");
    Diagnostics diag;
    compileCatalogue(src.dir.path(), exportedByLibrary, diag);
    EXPECT_TRUE(diag.errors.isEmpty()) << diag.errors.join('\n').toStdString();
    EXPECT_TRUE(diag.warnings.join('\n').contains("010-averages.tsv:3: value parameter 2 comes before a series"))
        << diag.warnings.join('\n').toStdString();
}

TEST(CatalogueCompiler, TwoRowSourceGivesTheGoldenFile)
{
    SmallSource src;
    Diagnostics diag;
    const Compiled c = compileCatalogue(src.dir.path(), exportedByLibrary, diag);
    ASSERT_TRUE(diag.errors.isEmpty()) << diag.errors.join('\n').toStdString();
    // Hand-computed bytes: rows 0 and 1, columns whole, parameter columns position by position.
    QByteArray expected = QByteArray::fromHex("0100" "0000" "02004142" "0000" "010041"
                                              "00000900" "00000900" "00000a00" "00000000" "00000400"
                                              "00000100" "00000200"
                                              "00000000" "00003c00" "00000e00");
    expected += QByteArray(44, '\0');
    expected += QByteArray::fromHex("00000000" "0000be00" "00001400");
    expected += QByteArray(44, '\0');
    expected += QByteArray::fromHex("00000000" "00000000" "0000010050");
    expected += QByteArray(44, '\0');
    expected += QByteArray(16, '\0') + QByteArray::fromHex("0000000000006041") + QByteArray(88, '\0');
    EXPECT_EQ(QORTEX1::writeIndicatorFile(c.indicators).toHex(), expected.toHex());
    ASSERT_EQ(c.categories.number_categories, 9);
    EXPECT_EQ(c.categories.group2_text[4].toString(), QStringLiteral("Day Values"));
    EXPECT_FALSE(c.categories.group2_default_visible[4].toBool());
    EXPECT_EQ(c.categories.group2_default_order[9].toLong(), 9);
    ASSERT_EQ(diag.warnings.size(), 1); // the codes without a row
    EXPECT_TRUE(diag.warnings[0].contains("963 function codes have no row")) << diag.warnings[0].toStdString();
}

// Each check of the compiler fires on a source broken in its way.
TEST(CatalogueCompiler, EveryCheckRejectsItsFault)
{
    struct Mutation {
        const char* name;
        const char* file;
        QString from; // empty: append `to`
        QString to;
        const char* error;
    };
    const char* rows = "indicators/010-averages.tsv";
    const Mutation mutations[] = {
        {"unknown code", rows, "1\t9\t", "1\t3517\t", "function code 3517 selects no computation"},
        {"duplicate code", rows, {}, "2\t9\t0\t4\t1\t=\tB\tBC\tseries ; sma_period=14\n", "function code 9 is used twice"},
        {"duplicate index", rows, {}, "1\t1\t0\t4\t1\t=\tE\tEMA\tseries ; ema_period=14\n", "index 1 is used twice"},
        {"index gap", rows, {}, "3\t1\t0\t4\t1\t=\tE\tEMA\tseries ; ema_period=14\n", "index 3 breaks the sequence"},
        {"slot mismatch", rows, "series ; sma_period|P=14", "series ; bb_mult=2", "do not match the operands of simple_movavg"},
        {"too few slots", rows, "series ; sma_period|P=14", "series", "do not match the operands"},
        {"no operand list", rows, {}, "2\t4\t0\t4\t1\t=\tL\tLWMA\tseries ; sma_period=14\n", "no operand list for linwgt_movavg"},
        {"unknown role", rows, "sma_period|P", "period|P", "role \"period\" is not in roles.tsv"},
        {"bad type row", "roles.tsv", "sma_period\t14", "sma_period\t99", "type row 99 is not 1 to 98"},
        {"code of another row", "roles.tsv", "sma_period\t14\t20", "sma_period\t14\t22", "code 22 does not belong"},
        {"series code for a value", "roles.tsv", "bb_mult\t28\t42\tF", "bb_mult\t28\t42\tS", "kind S does not fit code 42"},
        {"invalid default", rows, "P=14", "P=0", "default 0 of parameter 2 is not valid for code 20"},
        {"fractional period", rows, "P=14", "P=2.5", "default 2.5 of parameter 2 is not valid"},
        {"too many parameters", rows, "series ; sma_period|P=14",
         "series ; series ; series ; series ; series ; series ; series ; series ; series ; series ; series ; series ; series ; sma_period=1",
         "14 parameters (at most 13)"},
        {"style six", rows, "0\t4\t1\t=", "0\t6\t1\t=", "style 6 is not 1 to 5 or 7"},
        {"type three", rows, "1\t9\t0\t", "1\t9\t3\t", "type 3 is not 0, 1 or 2"},
        {"unknown category", "indicators/999-none.tsv", {}, "2\t1\t0\t4\t1\t=\tE\tEMA\tseries ; ema_period=14\n",
         "category 999 is not in categories.tsv"},
        {"duplicate name", rows, {}, "2\t1\t0\t4\t1\t=\tE\tAB\tseries ; ema_period=14\n", "name \"AB\" is used twice"},
        {"not ASCII", rows, "AB", QStringLiteral("A") + QChar(0xe9), "not plain ASCII"},
        {"missing category 500", "categories.tsv", "500\t9\t1\tUser Defined\n", "", "category 500 is missing"},
        {"reserved category name", "categories.tsv", "Averages", "(All Indicators)", "reserved"},
        {"duplicate category code", "categories.tsv", "175\t2", "10\t2", "category code 10 is used twice"},
        {"factory code too high", "categories.tsv", "10\t1\t1", "1000\t1\t1", "category code 1000 is not 1 to 999"},
        {"time default out of range", rows, {}, "2\t5900\t1\t7\t0\t=\tT=\tTime Equal\tseries ; time=1.5\n",
         "default 1.5 of parameter 2 is not valid for code 1"},
        {"time at the wrong position", rows, {}, "2\t5900\t1\t7\t0\t=\tT=\tTime Equal\ttime=0.5 ; series\n",
         "code 5900 takes times of day from parameter 2"},
        {"trading statistic without strategy", rows, {}, "2\t3050\t0\t4\t0\t=\tTS\tStat\tseries\n",
         "a trading statistic takes the strategy (20600) first"},
        {"chart page function outside its category", rows, {}, "2\t6100\t0\t4\t0\t=\tCP\tRank\tseries\n",
         "chart-page rows belong to \"Chart Page Calculations\""},
        {"A > B outside Relational", rows, {}, "2\t5302\t1\t7\t0\t=\tA>B\tA > B\tseries ; series\n",
         "\"A > B\" belongs to the category \"Relational\""},
        {"levels without a value row", "indicators/260-levels.tsv", {}, "2\t3031\t1\t7\t0\t=\tB\tBars\tseries\n",
         "category 260 holds no value indicator"},
        {"exits without a flag row", "indicators/270-exits.tsv", {}, "2\t3012\t0\t4\t0\t=\tP\tPos\tseries\n",
         "category 270 holds no true/false indicator"},
        {"lead without its number", rows, {}, "2\t3\t2\t4\t1\t=\tLead\tLead\tseries\n",
         "code 3 takes exactly a series and a number"},
        {"quick code without its number at 2", rows, {}, "2\t3027\t0\t4\t1\t=\tT\tTrail\tseries\n",
         "code 3027 takes its number as parameter 2"},
        {"random bounds reversed", rows, {}, "2\t5833\t0\t4\t0\t=\tR\tRandom\tbb_mult=2 ; bb_mult=1\n",
         "default 2 of parameter 1 does not suit the other defaults of code 5833 (the parameter check makes it -1)"},
        {"linked periods out of order", rows, {},
         "2\t5600\t0\t4\t0\t=\tL\tLinked\tseries ; series ; sma_period=20 ; sma_period=10\n",
         "default 20 of parameter 3 does not suit the other defaults of code 5600 (the parameter check makes it 10)"},
        {"real default not above zero", rows, "series ; sma_period|P=14", "series ; bb_mult=0",
         "default 0 of parameter 2 is not valid for code 42"},
        {"EMA fraction rounding to zero", rows, "series ; sma_period|P=14", "series ; ema_period=0.4",
         "default 0.4 of parameter 2 is not valid for code 50"},
    };
    for (const Mutation& m : mutations) {
        SCOPED_TRACE(m.name);
        SmallSource src;
        if (m.from.isEmpty())
            src.append(m.file, m.to);
        else
            src.replace(m.file, m.from, m.to);
        Diagnostics diag;
        compileCatalogue(src.dir.path(), exportedByLibrary, diag);
        EXPECT_TRUE(diag.errors.join('\n').contains(QString::fromLatin1(m.error)))
            << "errors: " << diag.errors.join('\n').toStdString();
    }
    struct Extra {
        const char* name;
        QString line;
        const char* error;
    };
    const Extra extras[] = {
        {"caption with a semicolon", "2\t1\t0\t4\t1\t=\tE\tEMA\tseries ; ema_period|a;b=14\n", "caption \"a;b\" holds ';' or '|'"},
        {"worksheet row with parameters", "2\t10004\t0\t4\t0\t=\tXL\tExcel\tseries\n", "rows from 10000 on take no parameters"},
        {"node function with two series", "2\t4750\t0\t4\t0\t=\tDOW\tDay of Week\tseries ; series\n",
         "a node or chart-page function takes exactly one series"},
        {"library without the export", "2\t1\t0\t4\t1\t=\tE\tEMA\tseries ; ema_period=14\n", nullptr},
    };
    for (const Extra& e : extras) {
        SCOPED_TRACE(e.name);
        SmallSource src;
        src.append(rows, e.line);
        Diagnostics diag;
        if (!e.error) { // the library check: a library that lacks the export
            compileCatalogue(src.dir.path(), [](const QString& n) { return n != "exponential_movavg"; }, diag);
            EXPECT_TRUE(diag.errors.join('\n').contains("the library does not export exponential_movavg"))
                << diag.errors.join('\n').toStdString();
            continue;
        }
        compileCatalogue(src.dir.path(), exportedByLibrary, diag);
        EXPECT_TRUE(diag.errors.join('\n').contains(QString::fromLatin1(e.error))) << diag.errors.join('\n').toStdString();
    }
}

// Indicator numbers are 16-bit: one row more than 32767 is refused.
TEST(CatalogueCompiler, RowsBeyondTheIndicatorNumbersAreRefused)
{
    SmallSource src;
    QString lines;
    for (int idx = 2; idx <= 32768; ++idx)
        lines += QStringLiteral("%1\t9\t0\t4\t1\t=\tA%1\tRow %1\tseries ; sma_period=14\n").arg(idx);
    src.append("indicators/010-averages.tsv", lines);
    Diagnostics diag;
    compileCatalogue(src.dir.path(), exportedByLibrary, diag);
    EXPECT_TRUE(diag.errors.contains("indicators: 32768 indicators (at most 32767)"));
    EXPECT_FALSE(diag.errors.join('\n').contains("breaks the sequence"));
}

// Defaults the program's own value test accepts pass the compiler too, also where a plain
// "whole number in range" rule would refuse them.
TEST(CatalogueCompiler, DefaultsTheProgramAcceptsPass)
{
    const char* rows = "indicators/010-averages.tsv";
    const struct {
        const char* name;
        int code;
        const char* params;
    } cases[] = {
        {"EMA fraction rounds to a whole number", 1, "series ; ema_period=2.5"},
        {"time of day", 5900, "series ; time=0.3958333"},
        {"linked periods in order", 5600, "series ; series ; sma_period=10 ; sma_period=20"},
        {"random bounds in order", 5833, "bb_mult=1 ; bb_mult=2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SmallSource src;
        src.append(rows, QStringLiteral("2\t%1\t0\t4\t0\t=\tX\tCase\t%2\n").arg(c.code).arg(c.params));
        Diagnostics diag;
        compileCatalogue(src.dir.path(), exportedByLibrary, diag);
        EXPECT_FALSE(diag.errors.join('\n').contains("default")) << diag.errors.join('\n').toStdString();
    }
}

// The delivered source compiles without errors, and the program's own loader reads back exactly
// the tables the compiler built.
TEST(CatalogueCompiler, DeliveredSourceRoundTripsThroughTheLoader)
{
    Diagnostics diag;
    const Compiled c = compileCatalogue(QStringLiteral(CORV_CATALOGUE_SOURCE), exportedByLibrary, diag);
    ASSERT_TRUE(diag.errors.isEmpty()) << diag.errors.join('\n').toStdString();
    ASSERT_GT(c.indicators.number_indicators, 0);

    ScopedAppContext ctx;
    ui::ScriptedMessageBox::install();
    QDir().mkpath(platform::Folders::AppPath());
    const QString app = platform::Folders::AppPath();
    ASSERT_TRUE(test::writeAll(app + "/indlst.bin", QORTEX1::writeIndicatorFile(c.indicators)));
    ASSERT_TRUE(test::writeAll(app + "/indgrp.bin", QORTEX1::writeCategoryFile(c.categories)));
    QORTEX1::Load_Ind_Info();
    EXPECT_TRUE(QORTEX1::loadedIndicators() == c.indicators);
    EXPECT_EQ(QORTEX1::writeCategoryFile(QORTEX1::loadedCategories()), QORTEX1::writeCategoryFile(c.categories));
    const QORTEX1::Globals& s = QORTEX1::globals();
    const int sma = QORTEX1::ind_getnumber(9);
    ASSERT_GT(sma, 0);
    EXPECT_EQ(s.ind[size_t(sma)], QStringLiteral("Simple Moving Average"));
    EXPECT_EQ(s.indabbr[size_t(sma)], QStringLiteral("SMA"));

    // One row for every function code; the worksheet row at index 791; "A > B" in "Relational".
    EXPECT_EQ(s.number_indicators, 964);
    EXPECT_EQ(s.ind_dll_number[791], 10004);
    const int gt = QORTEX1::ind_getnumber(5302);
    ASSERT_GT(gt, 0);
    EXPECT_EQ(s.ind[size_t(gt)], QStringLiteral("A > B"));
    EXPECT_EQ(s.indabbr[size_t(gt)], QStringLiteral("A>B"));
    int relational = 0;
    for (int k = 1; k <= s.number_categories; ++k)
        if (s.group2_text[size_t(k)].toString() == QStringLiteral("Relational"))
            relational = s.group2_index[size_t(k)].toLong();
    EXPECT_EQ(s.ind_category[size_t(gt)], relational);
}

} // namespace
} // namespace corv::catc
