#include "core/AppContext.h"
#include "indicators/ParamTypes.h"

#include <gtest/gtest.h>

namespace corv::QORTEX1 {
namespace {

TEST(ParamTypes, TableRowsAfterLoading)
{
    ScopedAppContext ctx;
    Load_Parameter_Types();
    const ParamTypeTable& t = paramTypeTable();
    EXPECT_EQ(t.number_types, 98);
    struct Row {
        int row;
        int code;
        const char* text;
        const char* text2;
    };
    const Row rows[] = {
        {1, 0, "Indicator", ""},
        {2, 1, "Time", ""},
        {5, 11, "0.0 <= Percentage <= 100.0", ""},
        {12, 18, "Int >= 1", "Lead Periods"},
        {14, 20, "Int >= 1", "Simple MovAvg Size"},
        {18, 28, "Int >= 2", "StndDev/Variance Window Size"},
        {37, 60, "Integer Number >= 0", "# Positions Back"},
        {43, 71, "1 <= Integer <= Max Lag + 1", ""},
        {56, 92, "Real Number != 0", ""},
        {60, 100, "Time Series", ""},
        {65, 600, "Volume", ""},
        {88, 2900, "Total Short Interest", ""},
        {91, 9500, "Date Variable", ""},
        {92, 20000, "Trading Strategy", ""},
        {98, 20600, "Trading Strategy", ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.row);
        EXPECT_EQ(t.type_code[size_t(r.row)], r.code);
        EXPECT_EQ(t.type_text[size_t(r.row)], QString::fromLatin1(r.text));
        EXPECT_EQ(t.type_text2[size_t(r.row)], QString::fromLatin1(r.text2));
        EXPECT_EQ(paramTypeRow(r.code), r.row);
    }
    // Codes ascend through the table, and no code has two rows.
    for (int row = 2; row <= 98; ++row)
        EXPECT_LT(t.type_code[size_t(row - 1)], t.type_code[size_t(row)]) << row;
    EXPECT_EQ(paramTypeRow(502), 0); // composite codes are not rows
}

TEST(ParamTypes, MoreRestrictiveMergesByTheTable)
{
    struct Case {
        int a, b, result;
    };
    const Case cases[] = {
        {60, 42, 18},       {42, 60, 60},     {99, 42, 18},   {42, 99, 99},     {2, 19, 19},
        {19, 2, 19},        {33, 60, 60},     {60, 33, 60},   {502, 2, 102},    {2, 502, 2},
        {502, 520, 120},    {520, 502, 120},  {560, 542, 118}, {542, 560, 160}, {500, 502, 500},
        {502, 500, 500},    {502, 502, 102},  {502, 0, 0},    {0, 502, 0},      {502, 1, 102},
        {1, 502, 1},        {20000, 2, 20000}, {20000, 500, 500}, {9000, 9200, 9200}, {9200, 9000, 9000},
        {5, 20600, 20600},  {13, 14, 13},     {14, 13, 13},   {17, 19, 17},     {19, 17, 17},
        {28, 20, 28},       {20, 28, 28},     {89, 84, 89},   {84, 89, 89},     {91, 42, 91},
        {92, 90, 92},       {99, 92, 18},     {98, 99, 98},   {30, 40, 30},     {85, 84, 85},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.a << ", " << c.b << ")");
        EXPECT_EQ(zzz_more_restrictive(int16_t(c.a), int16_t(c.b)), c.result);
    }
}

} // namespace
} // namespace corv::QORTEX1
