#include "data/TextRowParser.h"

#include "core/AppContext.h"
#include "core/rt/DateTime.h"
#include "core/rt/Regional.h"
#include "core/rt/Missing.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

using namespace corv;
using namespace corv::ASCII;
using rt::DateSerial;
using rt::TimeSerial;

namespace {

class TextRowParserTest : public ::testing::Test {
protected:
    ScopedAppContext ctx{ScopedAppContext::KeepFolders};
};

constexpr float M = kMissingFloat;

TextColumns columns(int outputs, int rows, double frequency = 6)
{
    TextColumns c;
    c.frequency = frequency;
    c.outputs.resize(std::size_t(outputs));
    c.setRows(rows);
    return c;
}

} // namespace

TEST_F(TextRowParserTest, CleaningTable)
{
    struct Row {
        const char* name;
        const char* in;
        const char* out;
    };
    const Row rows[] = {
        {"blanks and separators", "  1/2/2002 ,  a   b ; c ;;, ", "1/2/2002,a b;c"},
        {"one quoted line", "\"1/2/2002,10\"", "1/2/2002,10"},
        {"further quotes keep the outer ones", "\"a\",\"b\"", "\"a\",\"b\""},
        {"empty quoted field", "a,\"\",b", "a,,b"},
        {"doubled quote inside", "\"say \"\"hi\"\"\",1", "\"say hi\",1"},
        {"three quotes leave one", "a\"\"\"b", "a\"b"},
        {"tab stays at the start", "\tx", "\tx"},
        {"tab beside comma", "a\t,\tb", "a,b"},
        {"blank beside tab", "a \t b", "a\tb"},
        {"trailing tab and semicolon", "a;b\t;", "a;b"},
        {"long blank run", "a                                                                 b", "a b"},
        {"nothing to do", "2020-01-02,1,2,3", "2020-01-02,1,2,3"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QString text = QString::fromLatin1(row.in);
        EXPECT_EQ(zzz_ASCII_RowText_Clean(text), QString::fromLatin1(row.out));
        EXPECT_EQ(text, QString::fromLatin1(row.out));
    }
}

TEST_F(TextRowParserTest, SplittingIntoFields)
{
    struct Row {
        const char* name;
        const char* text;
        int max;
        int count;
        std::vector<const char*> fields;
    };
    const Row rows[] = {
        {"empty text", "", 3, -1, {"", "", ""}},
        {"empty middle field", "a,,b", 5, 3, {"a", "", "b", "", ""}},
        {"trailing delimiter opens no field", "a,b,", 3, 2, {"a", "b", ""}},
        {"bound", "a,b,c,d", 2, 2, {"a", "b"}},
        {"quoted field with commas", "x,\"1,234\",y", 3, 3, {"x", "1,234", "y"}},
        {"text after the closing quote is lost", "\"a,b\"x,z", 4, 3, {"a,b", "", "z", ""}},
        {"unpartnered quote", "\"ab,c", 2, 2, {"ab", "c"}},
        {"single quote field", "a,\",b", 3, 3, {"a", "", "b"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<QString> labels;
        EXPECT_EQ(zzz_ASCII_Row_Parse_Text(QString::fromLatin1(row.text), labels, row.max, u","), row.count);
        ASSERT_EQ(labels.size(), row.fields.size());
        for (std::size_t k = 0; k < labels.size(); ++k)
            EXPECT_EQ(labels[k], QString::fromLatin1(row.fields[k])) << k;
    }
    EXPECT_EQ(zzz_ASCII_Column_Parse(2, u"a,\"b\",c", u","), QStringLiteral("b"));
    EXPECT_EQ(zzz_ASCII_Column_Parse(4, u"a,b,c", u","), QString());
    EXPECT_EQ(zzz_ASCII_Column_Parse(1, u"", u","), QString());
}

TEST_F(TextRowParserTest, ValueFields)
{
    struct Row {
        const char* name;
        const char* line;
        int us;
        float value;
        bool bar;
    };
    const Row rows[] = {
        {"percent", "1/2/2002,12.5%", 0, 12.5f, true},
        {"written zero", "1/2/2002,0", 0, 0.0f, true},
        {"written zero with decimals", "1/2/2002,0.00", 0, 0.0f, true},
        {"empty", "1/2/2002,,5", 0, M, true},
        {"word", "1/2/2002,n/a,5", 0, M, true},
        {"minus zero", "1/2/2002,-0,5", 0, M, true},
        {"US reading of 12abc", "1/2/2002,12abc", -1, 12.0f, true},
        {"regional reading of 12abc", "1/2/2002,12abc", 0, M, false},
        {"US reading stops at the comma", "1/2/2002;1,234.5", -1, 1.0f, true},
        {"regional reading with thousands", "1/2/2002;1,234.5", 0, 1234.5f, true},
        {"ampersand", "1/2/2002,&7", 0, 7.0f, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TextColumns c = columns(2, 3);
        const QString delim = QString::fromLatin1(row.line).contains(QLatin1Char(';')) ? ";" : ",";
        EXPECT_EQ(ASCII_Row_Parse_Cols(c, 2, QString::fromLatin1(row.line), 1, delim, 1, 0, row.us, 0, 0, 0, 0, false),
                  row.bar);
        EXPECT_EQ(c.outputs[0][0], row.value);
        EXPECT_EQ(c.dates[0], DateSerial(2002, 1, 2));
    }
    EXPECT_EQ(test::errorOf([] {
                  TextColumns c = columns(1, 1);
                  ASCII_Row_Parse_Cols(c, 1, u"1/2/2002,1e39", 1, u",", 1, 0, -1, 0, 0, 0, 0, false);
              }),
              6);
}

TEST_F(TextRowParserTest, DatesTimesAndRejectedLines)
{
    struct Row {
        const char* name;
        const char* line;
        double frequency;
        int time_column;
        bool bar;
        double date;
    };
    const double d = DateSerial(2002, 1, 2);
    const Row rows[] = {
        {"daily ignores the time", "1/2/2002,09:30,5", 6, 2, true, d},
        {"intraday adds the time", "1/2/2002,09:30,5", 14 - 5e-12, 2, true, d + TimeSerial(9, 30, 0)},
        {"intraday digit time", "1/2/2002,0930,5", 14 - 5e-12, 2, true, d + TimeSerial(9, 30, 0)},
        {"intraday milliseconds", "1/2/2002,09:30:00.123,5", 14 - 5e-12, 2, true, d + TimeSerial(9, 30, 0)},
        {"intraday empty time", "1/2/2002,,5", 14 - 5e-12, 2, false, d},
        {"empty line", "", 6, 0, false, 0},
        {"empty date", ",5", 6, 0, false, 0},
        {"unreadable date", "soon,5", 6, 0, false, 0},
        {"date zero", "12/30/1899,5", 6, 0, false, 0},
        {"time of day only", "10:30,5", 6, 0, true, TimeSerial(10, 30, 0)},
        {"all values missing", "1/2/2002,,x", 6, 0, false, d},
        {"time after the values is not read", "1/2/2002,5,junk", 14 - 5e-12, 3, true, d},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TextColumns c = columns(row.time_column == 3 ? 1 : 2, 2, row.frequency);
        EXPECT_EQ(ASCII_Row_Parse_Cols(c, c.numberoutputs(), QString::fromLatin1(row.line), 1, u",", 1,
                                       row.time_column, 0, 0, 0, 0, 0, false),
                  row.bar);
        if (row.date != 0) {
            EXPECT_NEAR(c.dates[0], row.date, 1e-9);
        }
    }
    TextColumns c = columns(3, 1);
    EXPECT_TRUE(ASCII_Row_Parse_Cols(c, 3, u"1/2/2002,1", 1, u",", 1, 0, 0, 0, 0, 0, 0, false));
    EXPECT_EQ(c.outputs[1][0], M) << "columns the line does not reach";
    EXPECT_EQ(c.outputs[2][0], M);
    EXPECT_EQ(test::errorOf([&] { ASCII_Row_Parse_Cols(c, 3, u"1/2/2002,1", 2, u",", 1, 0, 0, 0, 0, 0, 0, false); }), 9);
}

TEST_F(TextRowParserTest, OpeningPriceFillIn)
{
    // Columns: Open, High, Low, Close.
    TextColumns c = columns(4, 4);
    auto parse = [&](const char* line, int row) {
        return ASCII_Row_Parse_Cols(c, 4, QString::fromLatin1(line), row, u",", 1, 0, 0, 4, 1, 2, 3, false);
    };
    ASSERT_TRUE(parse("1/2/2002,,12,9,10", 1));
    EXPECT_EQ(c.outputs[0][0], 10.0f) << "row 1 takes its own close";
    ASSERT_TRUE(parse("1/3/2002,0,15,13,14", 2));
    EXPECT_EQ(c.outputs[0][1], 13.0f) << "previous close 10, held up to the low";
    ASSERT_TRUE(parse("1/4/2002,,13,11,12", 3));
    EXPECT_EQ(c.outputs[0][2], 13.0f) << "previous close 14, held down to the high";
    ASSERT_TRUE(parse("1/5/2002,,,,", 4) == false);
    TextColumns noOpen = columns(2, 1);
    ASSERT_TRUE(ASCII_Row_Parse_Cols(noOpen, 2, u"1/2/2002,,5", 1, u",", 1, 0, 0, 2, 0, 0, 0, false));
    EXPECT_EQ(noOpen.outputs[0][0], M);
}

TEST_F(TextRowParserTest, DecimalCommaRegionalSetting)
{
    rt::RegionalSettings rs;
    rs.decimal = ",";
    rs.thousand = ".";
    rs.list = ";";
    rs.shortDate = "dd.MM.yyyy";
    rs.dateSeparator = ".";
    rs.iDate = 1;
    rt::Regional::set(rs);
    TextColumns c = columns(2, 1);
    ASSERT_TRUE(ASCII_Row_Parse_Cols(c, 2, u"02.01.2020;126,35;1.234,5", 1, u";", 1, 0, 0, 0, 0, 0, 0, false));
    EXPECT_EQ(c.dates[0], DateSerial(2020, 1, 2));
    EXPECT_EQ(c.outputs[0][0], 126.35f);
    EXPECT_EQ(c.outputs[1][0], 1234.5f);
}
