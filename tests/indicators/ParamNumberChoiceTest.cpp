#include "TestSupport.h"

#include "core/AppContext.h"
#include "indicators/ParamMapRules.h"

#include <gtest/gtest.h>

using namespace corv;
using namespace corv::ParamMapRules;

namespace {

std::vector<MapRow> rows()
{
    return {
        {"Avg Period", "1", "Period", "Integer >= 1", "14", "-5 to 14", 99},
        {"Avg Input", "2", "Input", "Data Stream or Prediction", "", "", 100},
        {"Band Input", "2", "Input", "Data Stream, Prediction, or Numeric Value", "", "", 120},
        {"Band Width", "1", "Period", "Integer >= 2", "14", "2 to 9", 44},
        {"Lag", "Hidden", "", "Integer >= 1", "3", "", 20},
        {"Series", "Hidden", "", "Data Stream or Prediction", "", "", 100},
        {"Ratio", "4", "Ratio", "Real Number > 0.0", "0.5", "0.5 to 2.5", 42},
    };
}

QString defaultMessage4(const QString& type)
{
    return "This parameter can not be mapped to 4 because the default value is not valid for this parameter.  In order "
           "to map this parameter to the selected parameter number the default value must be in the domain: " +
           type;
}

} // namespace

TEST(ParamNumberChoice, AdoptsTheGroupOrKeepsWhatIsShown)
{
    ScopedAppContext ctx;
    const auto all = rows();
    struct Row {
        const char* name;
        size_t sel;
        QString N;
        bool defaultChecked;
        QString shownName, shownDefault;
        QString message;
        QString name_ = {}, default_ = {};
        bool setRange = false, clearRange = false;
        RangeEnds range = {};
        std::vector<QString> list = {};
    };
    const Row cases[] = {
        // The group's own range "-5 to 14" does not suit code 20: the strictest member's range.
        {"range of the strictest member", 4, "1", true, "", "3", "", "Period", "14", true, false, {"2", "9"},
         {"Lag", "Avg Period", "Band Width"}},
        {"a group without a range empties the boxes", 5, "2", false, "", "", "", "Input", "", false, true, {},
         {"Series", "Avg Input", "Band Input"}},
        {"a number nobody has keeps what was typed", 4, "7", true, "Mine", "5", "", "Mine", "5", false, false, {},
         {"Lag"}},
        {"a number nobody has without a name takes the row's", 4, "7", true, "", "5", "", "Lag", "3", false, false, {},
         {"Lag"}},
        {"own number: the group again", 0, "1", true, "x", "1", "", "Period", "14", true, false, {"-5", "14"},
         {"Avg Period", "Band Width"}},
        {"default not valid with the check", 4, "4", true, "", "", defaultMessage4("Integer >= 1")},
        // The group's range does not suit code 20 and the fallback (the row's own) has none.
        {"the same default without the check", 4, "4", false, "", "", "", "Ratio", "0.5", true, false, {},
         {"Lag", "Ratio"}},
    };
    for (const Row& c : cases) {
        SCOPED_TRACE(c.name);
        const NumberChoice got = chooseNumber(all, c.sel, c.N, c.defaultChecked, c.shownName, c.shownDefault);
        EXPECT_EQ(got.message, c.message);
        if (!c.message.isEmpty())
            continue;
        EXPECT_EQ(got.name, c.name_);
        EXPECT_EQ(got.defaultText, c.default_);
        EXPECT_EQ(got.setRange, c.setRange);
        EXPECT_EQ(got.clearRange, c.clearRange);
        EXPECT_EQ(got.range.low, c.range.low);
        EXPECT_EQ(got.range.high, c.range.high);
        EXPECT_EQ(got.list, c.list);
    }
}

TEST(ParamNumberChoice, NumericGroupDefaultRefusedForADataSeries)
{
    ScopedAppContext ctx;
    std::vector<MapRow> all = {
        {"Input", "Hidden", "", "Data Stream or Prediction", "", "", 100},
        {"Mixed", "1", "Mixed", "Data Stream, Prediction, or Numeric Value", "5", "", 120},
    };
    const NumberChoice got = chooseNumber(all, 0, "1", false, "", "");
    EXPECT_EQ(got.message,
              "This parameter can not be mapped to 1 because the default value is not valid for this parameter.  In order "
              "to map this parameter to the selected parameter number the default value must be in the domain: Data "
              "Stream or Prediction");
}

TEST(ParamNumberChoice, ValueCheckedAgainstEveryMember)
{
    ScopedAppContext ctx;
    const auto all = rows();
    EXPECT_EQ(valueRefusal(all, "1", "1"),
              "The value that you selected does not satisfy the parameter Band Width(Integer >= 2), which is mapped to "
              "this parameter number.");
    EXPECT_EQ(valueRefusal(all, "1", "2"), QString());
    EXPECT_EQ(valueRefusal(all, "9", "-1"), QString());
}
