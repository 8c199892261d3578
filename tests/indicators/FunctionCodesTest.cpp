#include "indicators/FunctionCodes.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QSet>
#include <QStringList>

namespace corv::QORTEX1 {
namespace {

QSet<QString> declaredExports()
{
    const QByteArray text = test::readAll(QStringLiteral(CORV_TEST_BINARY_DIR "/tqrind32_exports.txt"));
    QSet<QString> names;
    for (const QString& line : QString::fromLatin1(text).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        names.insert(line.trimmed());
    return names;
}

TEST(FunctionCodes, CountsAndOrder)
{
    const auto rows = functionCodeRows();
    ASSERT_EQ(rows.size(), 822u);
    int library = 0, node = 0, page = 0, outside = 0;
    QSet<QString> exports;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (i > 0) {
            EXPECT_LT(rows[i - 1].code, rows[i].code) << rows[i].code;
        }
        EXPECT_FALSE(rows[i].code >= kTradingStatsFirst && rows[i].code <= kTradingStatsLast) << rows[i].code;
        switch (rows[i].kind) {
        case FunctionKind::Library:
            ++library;
            exports.insert(QString::fromLatin1(rows[i].computation));
            break;
        case FunctionKind::NodeFunction: ++node; break;
        case FunctionKind::ChartPage: ++page; break;
        case FunctionKind::Outside: ++outside; break;
        default: ADD_FAILURE() << rows[i].code;
        }
    }
    EXPECT_EQ(library, 778);
    EXPECT_EQ(exports.size(), 706);
    EXPECT_EQ(node, 26);
    EXPECT_EQ(page, 10);
    EXPECT_EQ(outside, 8);
    EXPECT_EQ(allFunctionCodes().size(), 964u);
}

TEST(FunctionCodes, LookupRows)
{
    struct Case {
        const char* name;
        int code;
        bool found;
        FunctionKind kind;
        const char* computation;
        int argument;
    };
    const Case cases[] = {
        {"first library row", 1, true, FunctionKind::Library, "exponential_movavg", 0},
        {"simple average", 9, true, FunctionKind::Library, "simple_movavg", 0},
        {"stochastic RSI", 1166, true, FunctionKind::Library, "stochastic_RSI", 0},
        {"shared computation", 4057, true, FunctionKind::Library, "market_ratio1_exp_movavg", 0},
        {"first day test", 4751, true, FunctionKind::NodeFunction, "zzzz_day_is_equal_to", 1},
        {"last day test", 4757, true, FunctionKind::NodeFunction, "zzzz_day_is_equal_to", 7},
        {"first month test", 4760, true, FunctionKind::NodeFunction, "zzzz_month_is_equal_to", 1},
        {"last month test", 4771, true, FunctionKind::NodeFunction, "zzzz_month_is_equal_to", 12},
        {"day of month", 4758, true, FunctionKind::NodeFunction, "zzzz_day_of_month", 0},
        {"chart page", 6109, true, FunctionKind::ChartPage, "zzzz_ChartPageZScore", 0},
        {"first statistic", 3050, true, FunctionKind::TradingStats, "trading_stats_indicator", 3050},
        {"last statistic", 3190, true, FunctionKind::TradingStats, "trading_stats_indicator", 3190},
        {"model output 1", 10006, true, FunctionKind::Outside, "TarnwickCalc", 1},
        {"model output 3", 10008, true, FunctionKind::Outside, "TarnwickCalc", 3},
        {"worksheet", 10004, true, FunctionKind::ExcelSheet, "", 0},
        {"before the statistics", 3049, false, FunctionKind::Library, "", 0},
        {"after the statistics", 3191, false, FunctionKind::Library, "", 0},
        {"gap", 3517, false, FunctionKind::Library, "", 0},
        {"zero", 0, false, FunctionKind::Library, "", 0},
        {"negative", -1, false, FunctionKind::Library, "", 0},
        {"above the outside rows", 10009, false, FunctionKind::Library, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FunctionCodeRow row{};
        ASSERT_EQ(lookupFunctionCode(c.code, row), c.found);
        if (!c.found)
            continue;
        EXPECT_EQ(row.code, c.code);
        EXPECT_EQ(row.kind, c.kind);
        EXPECT_STREQ(row.computation, c.computation);
        EXPECT_EQ(row.argument, c.argument);
    }
}

// Every computation the table names is an export of the library, and every export the library
// declares is either dispatched by the table or one of the routines the program calls otherwise.
TEST(FunctionCodes, MatchTheLibraryExportsBothWays)
{
    const QSet<QString> declared = declaredExports();
    ASSERT_GT(declared.size(), 700);
    QSet<QString> dispatched;
    for (const FunctionCodeRow& r : functionCodeRows())
        if (r.kind == FunctionKind::Library || QByteArray(r.computation).startsWith("Call"))
            dispatched.insert(QString::fromLatin1(r.computation));
    dispatched.insert(QString::fromLatin1(kTradingStatsExport));
    for (const QString& name : dispatched)
        EXPECT_TRUE(declared.contains(name)) << name.toStdString() << " is not an export of TqrInd32";

    // Exports that no function code selects: the frame and row helpers, column matching, the
    // user-library, M3, network and bar-builder bridges, and computations kept for older files.
    const QStringList notDispatched = QStringLiteral(
        "AddRealTimeDataPointC AddRealTimeDataPointC2 AddRealTimeDataPointC2_NumRowsNeeded "
        "AddRealTimeDataPointC_NumRowsNeeded CallDLLFreeHeap CheckSumXOR FillInputArray FillOutputArray "
        "FillPriceOutputs FreeHeap GetFunctionName GetFunctionNames GetHeap Get_Matrix Kill_Matrix Make_Matrix "
        "Put_Matrix RowClip_Double RowCopyShift_Single RowCopy_Single RowFill_Single RowFirstEqualX_Single "
        "RowFirstNotAsterix_Single RowFlagInit_Single RowFlag_Single RowMinMax_Single RowShiftDown_Double "
        "RowShiftDown_Single RowShiftUp_Double RowShiftUp_Single RowTradeSignalMinMax_Single RowVal_Double "
        "RowVal_Single Row_NumberTrueCols SetGraphRow SetRowVal_Double SetRowVal_Single Set_Parameter_Pointers "
        "Set_Parameter_Pointers2 TQR_M3AddSymbol TQR_M3GetData TQR_M3GetNextSymbol TQR_M3OpenServer "
        "TQR_M3RemoveSymbol TQR_M3SetData TQR_M3SetDataRow above add_input_dimension add_output_dimension "
        "add_settype_dimension and_match_columns and_match_columns2 below cumulative date_time_cleanup "
        "futures_ratio2_exp_movavg_diff futures_ratio2_simple_movavg initialize_dimensions "
        "kicking_downside_pigeon kicking_upside_pigeon lag1 lag_ratio market_ratio2_exp_movavg "
        "market_ratio2_exp_movavg_diff market_ratio2_simple_movavg market_ratio2_simple_movavg_diff "
        "market_ratio2_volwgt_movavg market_ratio2_volwgt_movavg_diff market_ratio3_exp_movavg "
        "market_ratio3_exp_movavg_diff market_ratio3_simple_movavg market_ratio3_simple_movavg_diff "
        "market_ratio3_volwgt_movavg market_ratio3_volwgt_movavg_diff moving_sum old_divergence optimal_value_5 "
        "or_match_columns or_match_columns2 parabolic prediction_profit range_max_min2 refresh_circular_loop "
        "simple_old_movavg uuencode").split(QLatin1Char(' '));
    for (const QString& name : declared)
        EXPECT_TRUE(dispatched.contains(name) || notDispatched.contains(name))
            << name.toStdString() << " is exported but no function code selects it";
    for (const QString& name : notDispatched)
        EXPECT_TRUE(declared.contains(name) && !dispatched.contains(name)) << name.toStdString();
}

} // namespace
} // namespace corv::QORTEX1
