// The texts of the Modify Parameter dialog with their codes, the row texts the wizard keeps
// and the column and start-row checks.

#include "indicators/DLLParamRules.h"

#include <gtest/gtest.h>

namespace corv::DLLParamRules {
namespace {

TEST(DLLParamRulesTest, TextsStandForTheirCodes)
{
    const struct {
        const char* text;
        int16_t code;
    } declarations[] = {{"ByVal Integer (int)", 7},   {"ByVal Long (long)", 5},   {"ByVal Single (float)", 3},
                        {"ByVal Double (double)", 1}, {"ByRef Integer (int *)", 8}, {"ByRef Long (long *)", 6},
                        {"ByRef Single (float *)", 4}, {"ByRef Double (double *)", 2}, {"ByRef Double", 0},
                        {"", 0}};
    for (const auto& row : declarations) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(declarationCode(row.text), row.code);
    }
    EXPECT_EQ(rangeCode("Real Number"), 90);
    EXPECT_EQ(rangeCode("0.0 <= Percentage <= 100.0"), 11);
    EXPECT_EQ(rangeCode("Time"), 1);
    EXPECT_EQ(rangeCode("real number"), 0);

    const struct {
        const char* name;
        int use;
        const char* valueType;
        int32_t code;
    } valueTypes[] = {
        {"series", kInput, "Time Series", 100},
        {"number", kInput, "Numeric Value(Integer >= 1)", 18},
        {"either", kInput, "Time Series or Numeric Value(0.0 <= Percentage <= 100.0)", 111},
        {"unknown range", kInput, "Numeric Value(Integer >= 7)", 0},
        {"number first", kInput, "Numeric Value(Integer) or Time Series", 0},
        {"date", kDate, "", 9500},
        {"output", kOutput, "Time Series", 0},
        {"number of values", kNumberOfValues, "", 0},
        {"ignored", kIgnore, "", 0},
    };
    for (const auto& row : valueTypes) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(valueTypeCode(row.use, row.valueType), row.code);
    }
}

TEST(DLLParamRulesTest, RowTexts)
{
    EXPECT_EQ(valueTypeText(true, false, "Integer"), "Time Series");
    EXPECT_EQ(valueTypeText(false, true, "Integer"), "Numeric Value(Integer)");
    EXPECT_EQ(valueTypeText(true, true, "Real Number > 0.0"), "Time Series or Numeric Value(Real Number > 0.0)");
    EXPECT_EQ(valueTypeText(false, false, "Integer"), "");
    EXPECT_EQ(useRowText(kInput, "Close"), "Input(Close)");
    EXPECT_EQ(useRowText(kNumberOfValues, "Close"), "# of Bars");
    EXPECT_EQ(useRowText(kIgnore, ""), "Ignore");
    EXPECT_EQ(innerText("Input(Close)"), "Close");
    EXPECT_EQ(innerText("Time Series or Numeric Value(1 <= Integer <= 3)"), "1 <= Integer <= 3");
    EXPECT_EQ(innerText("Input()"), "");
    EXPECT_EQ(innerText("Input"), "Inpu"); // no "(": all but the last character
    EXPECT_EQ(columnText("  iv "), "IV");
}

TEST(DLLParamRulesTest, ColumnsAndStartRows)
{
    for (const char* good : {"A", "iv", " a ", "Z", "AA", "IU", "ia"}) {
        SCOPED_TRACE(good);
        EXPECT_TRUE(columnNameValid(good));
    }
    for (const char* bad : {"IW", "IZ", "A1", "5", "", " ", "AAA", "\tA"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(columnNameValid(bad));
    }
    for (const char* good : {"1", "65536", "2.5", " 7 ", "+3"}) {
        SCOPED_TRACE(good);
        EXPECT_TRUE(startRowValid(good));
    }
    for (const char* bad : {"0", "-3", "65537", "65536.5", "row", "", "0.5"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(startRowValid(bad));
    }
}

} // namespace
} // namespace corv::DLLParamRules
