#include "TestSupport.h"

#include "core/AppContext.h"
#include "core/ui/MessageBox.h"
#include "indicators/ParamValidation.h"

#include <gtest/gtest.h>

using namespace corv;

namespace {

const char* const kInt1 = "Invalid parameter value.  Parameter value must be an integer value greater than or equal to 1.";
const char* const kInt1To10 =
    "Invalid parameter value.  Parameter value must be an integer value greater than or equal to 1 and less than or equal to 10.";

struct Row {
    const char* name;
    const char* text;
    int16_t code;
    const char* message; // nullptr: valid
};

} // namespace

TEST(ParamValidation, TestsAndMessages)
{
    const Row rows[] = {
        {"code 2 bound 10", "11", 2, kInt1To10},
        {"code 19 bound 10", "11", 19, kInt1To10},
        {"code 2 in range", "10", 2, nullptr},
        {"code 13", "4", 13, "Invalid parameter value.  Parameter value must be an integer value greater than or equal to 1 and less than or equal to 3."},
        {"code 17", "9", 17, "Invalid parameter value.  Parameter value must be an integer value greater than or equal to 1 and less than or equal to 8."},
        {"whole 3.0", "3.0", 20, nullptr},
        {"not whole 3.5", "3.5", 20, kInt1},
        {"whole after float rounding", "3.00000001", 20, nullptr},
        {"zero for n >= 1", "0", 20, kInt1},
        {"word", "abc", 20, kInt1},
        {"beyond 16 bits", "40000", 20, kInt1},
        {"beyond 16 bits any sign", "40000", 31, "Invalid parameter value.  Parameter value must be an integer value."},
        {"beyond 16 bits code 99", "-40000", 99, "Invalid parameter value.  Parameter value must be an integer value."},
        {"negative whole any sign", "-7", 71, nullptr},
        {"code 50 rounds 2.5", "2.5", 50, nullptr},
        {"code 50 rounds 0.4", "0.4", 50, kInt1},
        {"code 44 bound 2", "1", 44, "Invalid parameter value.  Parameter value must be an integer value greater than or equal to 2."},
        {"code 89 bound 10", "9", 89, "Invalid parameter value.  Parameter value must be an integer value greater than or equal to 10."},
        {"code 98 zero", "0", 98, nullptr},
        {"code 98 negative", "-1", 98, "Invalid parameter value.  Parameter value must be an integer value greater than or equal to 0."},
        {"midnight", "12:00:00 AM", 1, nullptr},
        {"last second", "11:59:59 PM", 1, nullptr},
        {"time with a date", "1/2/2020 10:00:00 AM", 1, "Invalid parameter value.  Parameter value must be a time value between 12:00:00 AM and 11:59:59 PM."},
        {"code 10 zero", "0", 10, nullptr},
        {"code 10 negative", "-0.5", 10, "Invalid parameter value.  Parameter value must be a real value greater than or equal to 0.0."},
        {"code 11 top", "100", 11, nullptr},
        {"code 11 zero", "0", 11, nullptr},
        {"code 11 above", "100.5", 11, "Invalid parameter value.  Parameter value must be a real value greater than or equal to 0.0 and less than or equal to 100.0."},
        {"code 11 below", "-1", 11, "Invalid parameter value.  Parameter value must be a real value greater than or equal to 0.0 and less than or equal to 100.0."},
        {"code 12 at 2", "2", 12, "Invalid parameter value.  Parameter value must be a real value greater than 2.0."},
        {"code 42 zero", "0", 42, "Invalid parameter value.  Parameter value must be a real value greater than 0.0."},
        {"code 90 word", "abc", 90, "Invalid parameter value.  Parameter value must be a real numeric value."},
        {"code 90 negative", "-5", 90, nullptr},
        {"code 91 one", "1", 91, "Invalid parameter value.  Parameter value must be a real value greater than 0.0 and less than 1.0."},
        {"code 91 half", "0.5", 91, nullptr},
        {"code 92 zero", "0", 92, "Invalid parameter value.  Parameter value must be a real value not equal to 0.0."},
        {"code 93 anything", "", 93, nullptr},
        {"code 0 word", "word", 0, nullptr},
        {"code 120 not reduced", "abc", 120, nullptr},
        {"negative code", "abc", -3, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ScopedAppContext ctx{ScopedAppContext::KeepFolders};
        auto boxes = ui::ScriptedMessageBox::install();
        const QString text = QString::fromUtf8(row.text);
        EXPECT_EQ(QORTEX1::valid_param_value(text, row.code, false), row.message == nullptr);
        EXPECT_TRUE(boxes->calls.empty());
        EXPECT_EQ(QORTEX1::valid_param_value(text, row.code, true), row.message == nullptr);
        if (row.message == nullptr) {
            EXPECT_TRUE(boxes->calls.empty());
        } else {
            ASSERT_EQ(boxes->calls.size(), 1u);
            EXPECT_EQ(boxes->calls[0].prompt, QString::fromUtf8(row.message));
            EXPECT_EQ(boxes->calls[0].buttons, ui::vbOKOnly);
        }
    }
}
