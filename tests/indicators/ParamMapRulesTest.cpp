#include "TestSupport.h"

#include "core/AppContext.h"
#include "core/ui/MessageBox.h"
#include "indicators/ParamMapRules.h"

#include <gtest/gtest.h>

using namespace corv;
using namespace corv::ParamMapRules;

namespace {

std::vector<MapRow> rows()
{
    return {
        {"Avg Period", "1", "Period", "Integer Number >= 1", "14", "1 to 14", 20},
        {"Avg Input", "2", "Input", "Time Series", "", "", 100},
        {"Band Input", "2", "Input", "Data Stream, Prediction, or Numeric Value", "", "", 120},
        {"Band Width", "1", "Period", "Integer Number >= 2", "14", "2 to 14", 44},
        {"Start", "Hidden", "", "Date Variable", "Date", "", 9500},
    };
}

} // namespace

TEST(ParamMapRules, KindsGroupsAndRanges)
{
    EXPECT_EQ(kindOf(20400), CodeKind::TradingStrategy);
    EXPECT_EQ(kindOf(9500), CodeKind::Date);
    EXPECT_EQ(kindOf(0), CodeKind::DataSeries);
    EXPECT_EQ(kindOf(9200), CodeKind::DataSeries);
    EXPECT_EQ(kindOf(1), CodeKind::Numeric);
    EXPECT_EQ(kindOf(502), CodeKind::SeriesOrNumber);
    const auto r = rows();
    EXPECT_EQ(mappingGroup(r, "1"), (std::vector<size_t>{0, 3}));
    EXPECT_EQ(effectiveCode(r, 2, "2"), 100); // the group's data-series code stands in
    EXPECT_EQ(effectiveCode(r, 0, "1"), 20);
    EXPECT_EQ(effectiveCode(r, 2, "3"), 120);
    const RangeEnds a = splitRange("12 to 30");
    EXPECT_EQ(a.low, "12");
    EXPECT_EQ(a.high, "30");
    const RangeEnds b = splitRange("0.5 to 2.5");
    EXPECT_EQ(b.low, "0.5");
    EXPECT_EQ(b.high, "2.5");
}

TEST(ParamMapRules, AcceptChecksInOrder)
{
    ScopedAppContext ctx{ScopedAppContext::KeepFolders};
    auto boxes = ui::ScriptedMessageBox::install();
    const auto r = rows();
    struct Row {
        const char* name;
        size_t sel;
        AcceptState state;
        QString message;
    };
    const Row table[] = {
        {"equals sign even when hidden", 0, {true, "A=B", "", true, "5", "", ""},
         "The selected Parameter Name may not have a '=' in the name."},
        {"no name", 0, {false, "", "1", false, "", "1", "5"},
         "You must enter the Parameter Name that will be displayed to the user to continue."},
        {"no number", 0, {false, "P", "", false, "", "1", "5"}, "You must enter the Parameter Number to continue."},
        {"hidden with empty default", 0, {true, "", "", false, "", "", ""},
         "You can not hide a parameter that has a non-numeric default value."},
        {"hidden date passes the numeric test", 4, {true, "", "", false, "Date", "", ""},
         "You must enter a default value for a hidden parameter."},
        {"hidden without default check", 0, {true, "", "", false, "5", "", ""},
         "You must enter a default value for a hidden parameter."},
        {"checked empty default", 0, {false, "P", "1", true, "", "1", "5"}, "You must enter a default value."},
        {"low end of this row", 0, {false, "P", "1", false, "", "0", "5"},
         "The first optimization range value that you selected does not satisfy the parameter Avg Period(Integer "
         "Number >= 1), which is mapped to this parameter number."},
        {"high end of a group member", 0, {false, "P", "1", false, "", "2", "1"},
         "The second optimization range value that you selected does not satisfy the parameter Band Width(Integer "
         "Number >= 2), which is mapped to this parameter number."},
        {"high end of this row", 0, {false, "P", "1", false, "", "2", "0"},
         "The second optimization range value that you selected does not satisfy the parameter Avg Period(Integer "
         "Number >= 1), which is mapped to this parameter number."},
        {"low end of another member", 0, {false, "P", "1", false, "", "1", "5"},
         "The first optimization range value that you selected does not satisfy the parameter Band Width(Integer "
         "Number >= 2), which is mapped to this parameter number."},
        {"series group never fails", 1, {false, "Input", "2", false, "", "x", "y"}, ""},
        {"accepted", 0, {false, "P", "1", true, "14", "2", "20"}, ""},
    };
    for (const Row& row : table) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(acceptMessage(r, row.sel, row.state), row.message);
    }
    EXPECT_TRUE(boxes->calls.empty()); // the checks show nothing themselves
}

TEST(ParamMapRules, SharingANumber)
{
    const QString p = "You may not select this Parameter Number because it currently maps to ";
    struct Row {
        int32_t code;
        int32_t member;
        QString message;
    };
    const Row rows[] = {
        {20400, 20000, ""},
        {20400, 100, p + "a non-Trading Strategy parameter."},
        {9500, 9500, ""},
        {9500, 20, p + "a non-Date parameter."},
        {100, 502, ""},
        {100, 200, ""},
        {100, 0, p + "a non-Data Series parameter."},
        {0, 20, p + "a non-Data Series parameter."},
        {100, 9500, p + "a non-Data Series parameter."},
        {20, 42, ""},
        {20, 502, ""},
        {20, 100, p + "a Data Series, Trading Strategy, or Date parameter."},
        {20, 9500, p + "a Data Series, Trading Strategy, or Date parameter."},
        {502, 100, ""},
        {502, 20, ""},
        {502, 20100, p + "a Trading Strategy or Date parameter."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(QString("%1 with %2").arg(row.code).arg(row.member).toStdString());
        EXPECT_EQ(compatibilityMessage(row.code, row.member), row.message);
    }
}
