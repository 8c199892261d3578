#include "core/AppContext.h"
#include "core/err/Error.h"
#include "core/helpers/Globals.h"
#include "core/platform/Folders.h"
#include "core/ui/MessageBox.h"
#include "indicators/CatalogueFiles.h"
#include "indicators/IndicatorCatalogue.h"
#include "indicators/ParamTypes.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <random>

namespace corv::QORTEX1 {
namespace {

// A catalogue of one indicator (rows 0 and 1): "AB" / "A", help 9, code 9, category 10, type 0,
// style 4, same subgraph, two parameters: a series (row 60, code 190) and "P" (row 14, code 20,
// default 14).
IndicatorTable twoRowTable()
{
    IndicatorTable t;
    t.resize(1);
    t.ind[1] = QStringLiteral("AB");
    t.indabbr[1] = QStringLiteral("A");
    t.ind_help_number[1] = 9;
    t.ind_dll_number[1] = 9;
    t.ind_category[1] = 10;
    t.ind_style[1] = 4;
    t.ind_samegraph[1] = 1;
    t.number_param[1] = 2;
    t.param_typenum[1][1] = 60;
    t.param_code[1][1] = 190;
    t.param_typenum[1][2] = 14;
    t.param_code[1][2] = 20;
    t.param_text[1][2] = QStringLiteral("P");
    t.param_default[1][2] = 14.0f;
    return t;
}

QByteArray twoRowBytes()
{
    QByteArray zeros11x2(11 * 4, '\0'); // positions 3..13 of a 2-byte column, rows 0 and 1
    QByteArray b = QByteArray::fromHex("0100"                 // N = 1
                                       "0000" "02004142"      // ind: "", "AB"
                                       "0000" "010041"        // indabbr: "", "A"
                                       "00000900"             // ind_help_number
                                       "00000900"             // ind_dll_number
                                       "00000a00"             // ind_category
                                       "00000000"             // ind_type
                                       "00000400"             // ind_style
                                       "00000100"             // ind_samegraph
                                       "00000200"             // number_param
                                       "00000000" "00003c00" "00000e00"); // param_typenum 0..2
    b += zeros11x2;
    b += QByteArray::fromHex("00000000" "0000be00" "00001400"); // param_code 0..2
    b += zeros11x2;
    b += QByteArray::fromHex("00000000" "00000000" "0000010050"); // param_text 0..2
    b += zeros11x2;
    b += QByteArray(2 * 4 * 2, '\0');               // param_default positions 0, 1
    b += QByteArray::fromHex("0000000000006041");   // position 2: 0, 14.0
    b += QByteArray(11 * 2 * 4, '\0');
    return b;
}

CategoryTable twoCategories()
{
    CategoryTable c;
    c.append(10, QStringLiteral("MA"), true, 1, true);
    c.append(20, QStringLiteral("X"), false, 2, true);
    return c;
}

QByteArray twoCategoryBytes()
{
    return QByteArray::fromHex("0200"                         // M = 2
                               "03000a000000" "030014000000"  // codes (Long)
                               "080002004d41" "0800010058"    // names
                               "0b00ffff" "0b000000"          // visible
                               "02000100" "02000200"          // default order (Integer)
                               "0b00ffff" "0b00ffff");        // default visible
}

TEST(CatalogueFiles, IndicatorFileGoldenBytes)
{
    EXPECT_EQ(writeIndicatorFile(twoRowTable()).toHex(), twoRowBytes().toHex());
    EXPECT_EQ(readIndicatorFile(twoRowBytes(), QStringLiteral("indlst.bin")), twoRowTable());
}

TEST(CatalogueFiles, CategoryFileGoldenBytes)
{
    EXPECT_EQ(writeCategoryFile(twoCategories()).toHex(), twoCategoryBytes().toHex());
    const CategoryTable c = readCategoryFile(twoCategoryBytes(), QStringLiteral("indgrp.bin"));
    ASSERT_EQ(c.number_categories, 2);
    EXPECT_EQ(c.group2_index[2].toLong(), 20);
    EXPECT_EQ(c.group2_text[1].toString(), QStringLiteral("MA"));
    EXPECT_FALSE(c.group2_visible[2].toBool());
    EXPECT_EQ(c.group2_default_order[2].toLong(), 2);
    EXPECT_TRUE(c.group2_default_visible[2].toBool());
    EXPECT_EQ(writeCategoryFile(c), twoCategoryBytes());
}

TEST(CatalogueFiles, EmptyCatalogueHoldsRowZero)
{
    const QByteArray bytes = writeIndicatorFile([] {
        IndicatorTable t;
        t.resize(0);
        return t;
    }());
    EXPECT_EQ(bytes.size(), 2 + 158);
    const IndicatorTable t = readIndicatorFile(bytes, QStringLiteral("indlst.bin"));
    EXPECT_EQ(t.number_indicators, 0);
    EXPECT_EQ(t.ind.size(), 1u);
    EXPECT_EQ(t.param_code.size(), 1u);
}

TEST(CatalogueFiles, DamagedFilesNameTheFile)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        bool categories;
        const char* message;
    };
    QByteArray negative = twoRowBytes();
    negative[0] = char(0xff);
    negative[1] = char(0xff);
    QByteArray huge = twoRowBytes();
    huge[0] = char(0xff);
    huge[1] = char(0x7f);
    QByteArray tooManyParams = twoRowBytes();
    tooManyParams[39] = 14; // number_param of row 1
    QByteArray wrongKind = twoCategoryBytes();
    wrongKind[2] = 8; // a code stored as text
    const Case cases[] = {
        {"empty", QByteArray(), false, "The indicator catalogue file \"indlst.bin\" is damaged: "},
        {"negative count", negative, false,
         "The indicator catalogue file \"indlst.bin\" is damaged: the number of indicators is -1."},
        {"count beyond the file", huge, false,
         "The indicator catalogue file \"indlst.bin\" is damaged: it is too short for 32767 indicators."},
        {"truncated", twoRowBytes().left(200), false, "The indicator catalogue file \"indlst.bin\" is damaged: "},
        {"too many parameters", tooManyParams, false,
         "The indicator catalogue file \"indlst.bin\" is damaged: indicator 1 has 14 parameters."},
        {"category count beyond the file", QByteArray::fromHex("ff7f"), true,
         "The indicator catalogue file \"indgrp.bin\" is damaged: it is too short for 32767 categories."},
        {"category of the wrong kind", wrongKind, true,
         "The indicator catalogue file \"indgrp.bin\" is damaged: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            if (c.categories)
                readCategoryFile(c.bytes, QStringLiteral("indgrp.bin"));
            else
                readIndicatorFile(c.bytes, QStringLiteral("indlst.bin"));
            ADD_FAILURE() << "no error";
        } catch (const err::RuntimeError& e) {
            EXPECT_EQ(e.number(), 321);
            EXPECT_TRUE(e.description().startsWith(QString::fromLatin1(c.message))) << e.description().toStdString();
        }
    }
}

// Truncations and random byte changes of all three files: every outcome is a table or the
// damaged-file error, never a crash or a read out of bounds.
TEST(CatalogueFiles, MutatedFilesAreReadOrRejected)
{
    const QByteArray originals[] = {twoRowBytes(), twoCategoryBytes()};
    std::mt19937 rng(19);
    int rejected = 0;
    for (int round = 0; round < 3000; ++round) {
        const bool categories = round % 2;
        QByteArray bytes = originals[categories];
        if (round % 5 == 0) {
            bytes.truncate(int(rng() % uint32_t(bytes.size())));
        } else {
            const int changes = 1 + int(rng() % 4);
            for (int i = 0; i < changes; ++i)
                bytes[int(rng() % uint32_t(bytes.size()))] = char(rng());
        }
        try {
            if (categories)
                readCategoryFile(bytes, QStringLiteral("indopt.bin"));
            else
                readIndicatorFile(bytes, QStringLiteral("indlst.bin"));
        } catch (const err::RuntimeError& e) {
            ASSERT_EQ(e.number(), 321) << e.description().toStdString();
            ++rejected;
        }
    }
    EXPECT_GT(rejected, 300);
}

class CatalogueLoading : public testing::Test {
protected:
    void SetUp() override
    {
        QDir().mkpath(platform::Folders::AppPath());
        put(kIndicatorFile, twoRowBytes());
        put(kFactoryCategoryFile, twoCategoryBytes());
        box = ui::ScriptedMessageBox::install();
    }
    static QString path(const char* name) { return platform::Folders::AppPath() + "/" + name; }
    static void put(const char* name, const QByteArray& bytes) { ASSERT_TRUE(test::writeAll(path(name), bytes)); }
    static QStringList optionNames()
    {
        QStringList out;
        const auto& names = *Qortex2::globals().IndDefaultOptionNames;
        for (int i = 1; i <= names.count(); ++i)
            out << names.item(i).toString();
        return out;
    }

    ScopedAppContext ctx;
    std::shared_ptr<ui::ScriptedMessageBox> box;
};

TEST_F(CatalogueLoading, LoadsTablesAndAppendsOptions)
{
    Load_Ind_Info();
    EXPECT_TRUE(indicatorCatalogueState().catalogueLoaded);
    EXPECT_EQ(globals().number_types, 98);
    EXPECT_EQ(loadedIndicators(), twoRowTable());
    EXPECT_EQ(globals().number_categories, 2);
    EXPECT_EQ(optionNames(), (QStringList{"Move Category Buttons", "Different Colors for Indicators",
                                          "Save/Modify Custom Indicators", "MA", "X"}));
    EXPECT_TRUE(Qortex2::globals().IndDefaultOptionValues->item(2).toBool());
    EXPECT_FALSE(Qortex2::globals().IndDefaultOptionValues->item(5).toBool());
    EXPECT_EQ(ind_getnumber(9), 1);
    EXPECT_EQ(ind_getnumber(10), 0);
    EXPECT_TRUE(box->calls.empty());
}

TEST_F(CatalogueLoading, StyleSixReadsAsSevenAndFirstCodeWins)
{
    IndicatorTable three;
    three.resize(2);
    for (int i = 1; i <= 2; ++i) {
        three.ind[size_t(i)] = QStringLiteral("R%1").arg(i);
        three.ind_dll_number[size_t(i)] = 9;
    }
    three.ind_style[0] = 6;
    three.ind_style[2] = 6;
    put(kIndicatorFile, writeIndicatorFile(three));
    BinLoad_Indicators();
    const Globals& s = globals();
    EXPECT_EQ(s.ind_style[0], 6);
    EXPECT_EQ(s.ind_style[2], 7);
    EXPECT_EQ(ind_getnumber(9), 1);
}

TEST_F(CatalogueLoading, OptionsAlreadyRestoredAreNotAddedAgain)
{
    auto& g = Qortex2::globals();
    g.IndDefaultOptionNames = std::make_shared<rt::Collection>();
    g.IndDefaultOptionValues = std::make_shared<rt::Collection>();
    for (const char* n : {"Move Category Buttons", "Different Colors for Indicators", "Save/Modify Custom Indicators"}) {
        g.IndDefaultOptionNames->add(rt::Variant::fromString(QString::fromLatin1(n)));
        g.IndDefaultOptionValues->add(rt::Variant::fromInteger(-1));
    }
    BinLoad_Indicators();
    EXPECT_EQ(optionNames().size(), 5);
}

TEST_F(CatalogueLoading, UserCategoriesWinUnlessEmptyOrDamaged)
{
    CategoryTable user;
    user.append(30, QStringLiteral("Mine"), true, 1, true);
    struct Case {
        const char* name;
        QByteArray indopt;
        const char* firstCategory;
        bool reported;
    };
    QByteArray damaged = writeCategoryFile(user);
    damaged.chop(3);
    const Case cases[] = {
        {"user table", writeCategoryFile(user), "Mine", false},
        {"count 0", QByteArray::fromHex("0000"), "MA", false},
        {"damaged", damaged, "MA", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        box->calls.clear();
        put(kUserCategoryFile, c.indopt);
        BinLoad_Indicators();
        EXPECT_EQ(globals().group2_text[1].toString(), QString::fromLatin1(c.firstCategory));
        ASSERT_EQ(box->calls.size(), c.reported ? 1u : 0u);
        if (c.reported) {
            EXPECT_TRUE(box->calls[0].prompt.startsWith(
                "The indicator catalogue file \"indopt.bin\" is damaged: "))
                << box->calls[0].prompt.toStdString();
        }
    }
}

TEST_F(CatalogueLoading, MissingOrDamagedCatalogueFails)
{
    QFile::remove(path(kFactoryCategoryFile));
    EXPECT_EQ(test::errorOf([] { BinLoad_Indicators(); }), 53);
    put(kFactoryCategoryFile, twoCategoryBytes());
    put(kIndicatorFile, twoRowBytes().left(30));
    EXPECT_EQ(test::errorOf([] { BinLoad_Indicators(); }), 321);
    EXPECT_FALSE(indicatorCatalogueState().catalogueLoaded); // nothing changed
}

TEST_F(CatalogueLoading, SaveBeforeAnyLoadWritesAnEmptyTable)
{
    BinSave_Categories();
    EXPECT_EQ(test::readAll(path(kUserCategoryFile)).toHex(), QByteArray("0000"));
}

TEST_F(CatalogueLoading, SaveWritesVisibilityFromTheOptionList)
{
    BinLoad_Indicators();
    auto& values = *Qortex2::globals().IndDefaultOptionValues;
    values.item(4) = rt::Variant::fromInteger(0); // the user hid "MA"
    values.item(5) = rt::Variant::fromBoolean(true);
    BinSave_Categories();
    CategoryTable expected = twoCategories();
    expected.group2_visible[1] = rt::Variant::fromBoolean(false);
    expected.group2_visible[2] = rt::Variant::fromBoolean(true);
    EXPECT_EQ(test::readAll(path(kUserCategoryFile)).toHex(), writeCategoryFile(expected).toHex());

    values.remove(5); // an option list too short for the table
    EXPECT_EQ(test::errorOf([] { BinSave_Categories(); }), 9);
}

} // namespace
} // namespace corv::QORTEX1
