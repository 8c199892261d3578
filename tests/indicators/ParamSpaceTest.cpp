#include "TestSupport.h"

#include "core/AppContext.h"
#include "core/err/Error.h"
#include "core/rt/Missing.h"
#include "core/rt/Regional.h"
#include "indicators/ParamSpace.h"

#include <gtest/gtest.h>

using namespace corv;

TEST(ParamSpace, DefaultRanges)
{
    ScopedAppContext ctx{ScopedAppContext::KeepFolders};
    struct Row {
        const char* name;
        int16_t code;
        float value;
        const char* expected;
    };
    const Row rows[] = {
        {"integer value as high end", 20, 14.0f, "1 to 14"},
        {"at least 10", 20, 7.0f, "1 to 10"},
        {"capped at 32767", 20, 40000.0f, "1 to 32767"},
        {"ties to even", 20, 12.5f, "1 to 12"},
        {"code 12", 12, 5.0f, "2.0001 to 10"},
        {"code 42 small value", 42, 0.05f, "0.05 to 5"},
        {"code 42 large value", 42, 8.0f, "0.1 to 8"},
        {"code 42 middle value", 42, 1.0f, "0.1 to 5"},
        {"code 54", 54, 30.0f, "0.1 to 30"},
        {"code 52", 52, 1.5f, "0.1 to 2"},
        {"code 10", 10, 1.5f, "0 to 3"},
        {"code 10 zero", 10, 0.0f, "0 to 0"},
        {"code 90 zero", 90, 0.0f, "-100 to 100"},
        {"code 90 negative", 90, -3.0f, "-6 to 6"},
        {"code 93 missing", 93, kMissingFloat, "* to *"},
        {"code 0", 0, 4.0f, "-8 to 8"},
        {"code 120 not reduced", 120, 2.5f, "-5 to 5"},
        {"time", 1, 0.5f, "12:00:00 PM to 12:00:00 PM"},
        {"code 70", 70, 100.0f, "1 to 200"},
        {"code 2", 2, 50.0f, "1 to 8"},
        {"code 89", 89, 3.0f, "10 to 10"},
        {"code 33", 33, 20.0f, "0 to 20"},
        {"code 91", 91, 0.5f, "0.0001 to 0.9999"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(QORTEX1::ind_get_paramspace(row.code, row.value), QString::fromUtf8(row.expected));
    }
}

TEST(ParamSpace, RegionalDecimalAndFixedTexts)
{
    ScopedAppContext ctx{ScopedAppContext::KeepFolders};
    rt::RegionalSettings r = rt::Regional::get();
    r.decimal = QStringLiteral(",");
    r.thousand = QStringLiteral(".");
    rt::Regional::set(r);
    EXPECT_EQ(QORTEX1::ind_get_paramspace(12, 5.0f), "2,0001 to 10");
    EXPECT_EQ(QORTEX1::ind_get_paramspace(90, 0.0f), "-100 to 100");
    EXPECT_EQ(QORTEX1::ind_get_paramspace(10, 1.25f), "0 to 2,5");
}

TEST(ParamSpace, Overflows)
{
    ScopedAppContext ctx{ScopedAppContext::KeepFolders};
    const std::pair<int16_t, float> rows[] = {{70, 16384.0f}, {10, kMissingFloat}, {90, kMissingFloat}, {5, 2.0E38f}};
    for (auto [code, value] : rows) {
        SCOPED_TRACE(code);
        try {
            QORTEX1::ind_get_paramspace(code, value);
            ADD_FAILURE() << "no error";
        } catch (const err::RuntimeError& e) {
            EXPECT_EQ(e.number(), 6);
        }
    }
    EXPECT_EQ(QORTEX1::ind_get_paramspace(70, 16383.0f), "1 to 32766");
}
