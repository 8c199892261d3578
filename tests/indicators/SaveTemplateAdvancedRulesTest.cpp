#include "TestSupport.h"

#include "core/AppContext.h"
#include "core/rt/Missing.h"
#include "indicators/SaveObject.h"
#include "indicators/SaveTemplateAdvancedRules.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace corv;
using namespace corv::SaveTemplateAdvancedRules;

namespace {

ListRow row(const char* label, const char* num, const char* name, const char* def, const char* range, int16_t code,
            int16_t tag)
{
    ListRow r;
    r.label = label;
    r.paramNum = num;
    r.name = name;
    r.typeText = typeText(code);
    r.defaultText = def;
    r.range = range;
    r.code = code;
    r.tag = tag;
    return r;
}

} // namespace

TEST(SaveTemplateAdvancedRules, TypeTexts)
{
    const std::pair<int32_t, const char*> cases[] = {
        {60, "Integer >= 0"}, {64, "Integer >= 1"}, {82, "Integer >= 2"}, {83, "Integer >= 3"}, {87, "Integer >= 8"},
        {89, "Integer >= 10"}, {99, "Integer"}, {19, "1 <= Integer <= 10"}, {90, "Real Number"},
        {91, "0.0 < Real Number < 1.0"}, {92, "Real Number not equal to 0"}, {63, "Real Number > 0.0"},
        {10, "Real Number >= 0.0"}, {11, "0.0 <= Percentage <= 100.0"}, {12, "Real Number > 2.0"},
        {20600, "Trading Strategy"}, {0, "Data Stream or Prediction"}, {9500, "Data Stream or Prediction"},
        {200, "Data Stream or Prediction"}, {1, "Data Stream, Prediction, or Numeric Value"},
        {502, "Data Stream, Prediction, or Numeric Value"},
    };
    for (const auto& [code, text] : cases) {
        SCOPED_TRACE(code);
        EXPECT_EQ(typeText(code), text);
    }
}

TEST(SaveTemplateAdvancedRules, ChecksOfOK)
{
    ScopedAppContext ctx;
    QTemporaryDir dir;
    ASSERT_TRUE(test::writeAll(dir.filePath("topics.hlp"), "x"));
    const QString help = dir.filePath("topics.hlp");
    struct Row {
        const char* name;
        OptionsState s;
        QString message;
    };
    const QString e = QString::fromUtf8("ab\u00e9\u00e8");
    const Row rows[] = {
        {"nothing ticked", {false, "kept", false, "", ""}, ""},
        {"empty password", {true, "", true, "missing.hlp", "x"},
         "You must enter the Password of the indicator to be saved/modified before continuing."},
        {"missing help file", {false, "", true, dir.filePath("missing.hlp"), "12"},
         "You must enter a valid HelpFile for the indicator to be saved/modified before continuing."},
        {"empty help file", {false, "", true, "", "12"},
         "You must enter a valid HelpFile for the indicator to be saved/modified before continuing."},
        {"topic not numeric", {false, "", true, help, "12a"},
         "You must enter a valid HelpFile Topic for the indicator to be saved/modified before continuing."},
        {"topic beyond 16 bits", {false, "", true, help, "40000"},
         "You must enter a valid HelpFile Topic for the indicator to be saved/modified before continuing."},
        {"accented letters: the first is named", {true, e, false, "", ""},
         QString::fromUtf8("'\u00e9' is not a valid password character.")},
        {"code 128 is accepted", {true, QString::fromUtf8("a\u20ac"), true, help, "12"}, ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(checkOK(r.s), r.message);
    }
}

TEST(SaveTemplateAdvancedRules, GapsInNumbersClose)
{
    std::vector<QString> nums = {"1", "3", "3", "Hidden", "5"};
    closeGaps(nums);
    EXPECT_EQ(nums, (std::vector<QString>{"1", "2", "2", "Hidden", "3"}));
    std::vector<QString> late = {"4", "Hidden", "6", "4"};
    closeGaps(late);
    EXPECT_EQ(late, (std::vector<QString>{"1", "Hidden", "2", "1"}));
    EXPECT_EQ(sortableNumber("12"), "00000000000012");
    EXPECT_EQ(sortableNumber("Hidden"), "Hidden");
    EXPECT_EQ(plainNumber("00000000000012"), "12");
}

TEST(SaveTemplateAdvancedRules, RowsWrittenByTheirTags)
{
    ScopedAppContext ctx;
    SaveObject record;
    record.Password = "old";
    // Listed in another order than the parameters: each row goes to its own index.
    const std::vector<ListRow> rows = {
        row("Width", "5", "W", "*", "1 to 3", 44, 3),
        row("Period", "1", "P", "14", "1 to 14", 20, 1),
        row("Level", "Hidden", "", "0.5", "", 90, 2),
        row("At", "3", "T", "12:00:00 PM", "", 1, 4),
    };
    OptionsState s{false, "typed", true, "topics.hlp", "12.5"};
    writeRecord(record, s, rows);
    EXPECT_EQ(record.Password, "");
    EXPECT_EQ(record.HelpFile, "topics.hlp");
    EXPECT_EQ(record.helpid, 12);
    ASSERT_EQ(record.NumberOfParams, 4);
    struct Want {
        int16_t num;
        QString name;
        QString space;
    };
    const Want want[] = {{1, "P", "1 to 14"}, {0, "", ""}, {3, "W", "1 to 3"}, {2, "T", ""}};
    for (int16_t i = 1; i <= 4; ++i) {
        SCOPED_TRACE(i);
        int16_t num = 0, code = 0;
        QString name;
        rt::Variant value;
        record.GetParam(i, num, name, code, value);
        EXPECT_EQ(num, want[i - 1].num);
        EXPECT_EQ(name, want[i - 1].name);
        EXPECT_EQ(record.GetParamSpace(i), want[i - 1].space);
    }
    int16_t num = 0, code = 0;
    QString name;
    rt::Variant value;
    record.GetParam(3, num, name, code, value);
    EXPECT_EQ(value.toDouble(), kMissingDate);
    EXPECT_EQ(defaultText(code, value), "*");
    record.GetParam(4, num, name, code, value);
    EXPECT_DOUBLE_EQ(value.toDouble(), 0.5);
    EXPECT_EQ(defaultText(1, value), "12:00:00 PM");
    EXPECT_EQ(defaultText(9500, rt::Variant::fromString("x")), "Date");
    EXPECT_EQ(defaultText(20, rt::Variant::fromDouble(14)), "14");
}

TEST(SaveTemplateAdvancedRules, DisplayPropertiesTakenIntoTheRows)
{
    std::vector<ListRow> rows = {
        row("Period", "1", "P", "14", "1 to 14", 20, 1),
        row("Width", "2", "W", "2", "2 to 9", 44, 2),
        row("Smooth", "2", "W", "2", "2 to 9", 44, 3),
    };
    MapResult renamed{false, "3", true, "2", "Wide", true, "2", "8"};
    EXPECT_FALSE(applyMapResult(rows, 1, renamed));
    for (size_t k : {size_t(1), size_t(2)}) {
        EXPECT_EQ(rows[k].name, "Wide");
        EXPECT_EQ(rows[k].defaultText, "3");
        EXPECT_EQ(rows[k].range, "2 to 8");
    }
    MapResult hidden{true, "4", false, "2", "Wide", false, "", ""};
    EXPECT_TRUE(applyMapResult(rows, 2, hidden));
    EXPECT_EQ(rows[2].paramNum, "Hidden");
    EXPECT_EQ(rows[2].name, "");
    EXPECT_EQ(rows[2].defaultText, "4");
    EXPECT_EQ(rows[2].range, "");
    // Hidden again with another default is a change; joining number 1 without a default and range.
    EXPECT_TRUE(applyMapResult(rows, 2, {true, "5", false, "", "", false, "", ""}));
    EXPECT_FALSE(applyMapResult(rows, 2, {true, "5", false, "", "", false, "", ""}));
    EXPECT_TRUE(applyMapResult(rows, 1, {false, "9", false, "1", "Both", false, "", ""}));
    EXPECT_EQ(rows[0].name, "Both");
    EXPECT_EQ(rows[0].defaultText, "");
    EXPECT_EQ(rows[0].range, "");
    EXPECT_EQ(rows[1].paramNum, "1");
}
