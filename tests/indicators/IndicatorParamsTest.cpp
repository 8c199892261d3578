#include "IndicatorTestSupport.h"
#include "TestSupport.h"

#include "core/AppContext.h"
#include "core/err/Error.h"
#include "core/helpers/Globals.h"
#include "indicators/IndicatorObject.h"
#include "model/ColumnObject.h"

#include <gtest/gtest.h>

using namespace corv;
using namespace corv::test;

namespace {

rt::Variant num(double v) { return rt::Variant::fromDouble(v); }
rt::Variant text(const char* t) { return rt::Variant::fromString(QString::fromUtf8(t)); }

QStringList inputNames(IndicatorObject& ind)
{
    QStringList out;
    for (int16_t k = 1; k <= ind.data().NumberInputs(); ++k)
        out << ind.data().InputSource(rt::Variant::fromInteger(k))->name();
    return out;
}

QStringList inputColumnNames(IndicatorObject& ind)
{
    QStringList out;
    for (int16_t k = 1; k <= ind.data().NumberInputs(); ++k)
        out << ind.data().InputColumn(rt::Variant::fromInteger(k))->name;
    return out;
}

class IndicatorParams : public IndicatorTest {};

} // namespace

TEST_F(IndicatorParams, ValuesAndTheDummyInput)
{
    auto ind = makeIndicator(QStringLiteral("Avg"), {20, 42});
    auto list = valueList({num(14), text("2.5"), num(99)});
    ind->SetParamSpace(list, extracol);
    EXPECT_EQ(ind->params[1], 14.0f);
    EXPECT_EQ(ind->params[2], 2.5f);
    EXPECT_EQ(list.count(), 1); // the item behind the indicator's own stays
    EXPECT_TRUE(ind->ForceRefresh);
    EXPECT_EQ(ind->indextracol, extracol);
    EXPECT_EQ(inputNames(*ind), QStringList{"extracol"});
    // Each call replaces the dummy input by a fresh one.
    auto again = valueList({});
    ind->SetParamSpace(again, extracol);
    EXPECT_EQ(ind->data().NumberInputs(), 1);
    EXPECT_EQ(ind->params[1], 14.0f);

    // An empty item keeps the value; a text that is no number is an error.
    auto keep = valueList({rt::Variant(), num(3)});
    ind->ForceRefresh = false;
    ind->SetParamSpace(keep, extracol);
    EXPECT_EQ(ind->params[1], 14.0f);
    EXPECT_EQ(ind->params[2], 3.0f);
    EXPECT_TRUE(ind->ForceRefresh);
    auto bad = valueList({text("abc")});
    EXPECT_THROW(ind->SetParamSpace(bad, extracol), err::RuntimeError);
}

TEST_F(IndicatorParams, ValueListWalksTheTreeDepthFirst)
{
    auto inner = makeIndicator(QStringLiteral("Inner"), {100, 20, 20});
    auto outer = makeIndicator(QStringLiteral("Outer"), {100, 42});
    // Wire: inner's first parameter reads the prices, outer's first reads inner.
    auto wire = valueList({item(refTo(prices)), num(5), num(6)});
    inner->SetParamSpace(wire, extracol);
    EXPECT_EQ(inner->params[1], kSeriesMarker);
    EXPECT_EQ(inner->paramcols[1], 1);
    auto wireOuter = valueList({item(refTo(inner)), num(0.5)});
    outer->SetParamSpace(wireOuter, extracol);
    EXPECT_EQ(outer->params[1], kSeriesMarker);
    EXPECT_EQ(outer->GetNumberOfSetableParameters(), 4); // inner's three, outer's own one

    // One list: inner's items first (prices, 7, 8), then outer's own.
    auto list = valueList({rt::Variant(), num(7), num(8), num(0.25)});
    outer->SetParamSpace(list, extracol);
    EXPECT_TRUE(list.isEmpty());
    EXPECT_EQ(inner->params[2], 7.0f);
    EXPECT_EQ(inner->params[3], 8.0f);
    EXPECT_EQ(outer->params[2], 0.25f);
    EXPECT_EQ(outer->params[1], kSeriesMarker); // keeps its input
    EXPECT_EQ(outer->data().NumberInputs(), 1);

    // An indicator that counts as a plain series takes one item, as in wizard mode.
    inner->IgnoreSetParamSpace = true;
    EXPECT_EQ(outer->GetNumberOfSetableParameters(), 2);
    inner->IgnoreSetParamSpace = false;
    auto wizard = valueList({num(3), num(1)});
    outer->SetParamSpace(wizard, extracol, true);
    EXPECT_EQ(outer->params[1], 3.0f); // the series parameter lost its input
    EXPECT_EQ(outer->paramcols[1], 0);
    EXPECT_EQ(inner->params[2], 7.0f);
    EXPECT_EQ(inputNames(*outer), QStringList{"extracol"});
}

TEST_F(IndicatorParams, SeriesParameterItems)
{
    auto ind = makeIndicator(QStringLiteral("Ind"), {100, 20});
    auto wire = valueList({item(refTo(prices)), num(4)});
    ind->SetParamSpace(wire, extracol);
    ASSERT_EQ(ind->data().NumberInputs(), 1);
    EXPECT_EQ(ind->data().InputColumn(rt::Variant::fromInteger(1))->name, "Prices Prices"); // source and column name

    // An empty item steps over the input and leaves ForceRefresh alone.
    ind->ForceRefresh = false;
    int16_t numcolumns = 0;
    auto empty = valueList({rt::Variant()});
    ind->SetParam(1, numcolumns, empty, extracol, false);
    EXPECT_EQ(numcolumns, 1);
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_FALSE(ind->ForceRefresh);

    // An empty value list still advances past the series.
    numcolumns = 0;
    auto none = valueList({});
    ind->SetParam(1, numcolumns, none, extracol, false);
    EXPECT_EQ(numcolumns, 1);

    // Another series replaces the input in place, named after the reference.
    auto other = makeIndicator(QStringLiteral("Other"), {});
    other->Object_Type = ObjType::kMergedInstrument;
    numcolumns = 0;
    auto replace = valueList({item(refTo(other))});
    ind->SetParam(1, numcolumns, replace, extracol, false);
    EXPECT_EQ(ind->data().InputSource(rt::Variant::fromInteger(1))->Source, other);

    // The empty text: no input, the no-value marker and one column.
    numcolumns = 0;
    auto blank = valueList({text("")});
    ind->SetParam(1, numcolumns, blank, extracol, false);
    EXPECT_EQ(numcolumns, 0);
    EXPECT_EQ(ind->params[1], kNoValueMarker);
    EXPECT_EQ(ind->paramcols[1], 1);
    EXPECT_EQ(ind->data().NumberInputs(), 0);
}

TEST_F(IndicatorParams, TradingStrategyLayouts)
{
    struct Row {
        int32_t code;
        int16_t positions;
        int16_t paramcols;
        QStringList columns;
    };
    const Row rows[] = {
        {20000, 3, 2, {"S9", "S14", "extra"}},
        {20100, 4, 4, {"S8", "S9", "S13", "S14"}},
        {20200, 5, 4, {"S6", "S9", "S11", "S14", "extra"}},
        {20300, 4, 4, {"S5", "S9", "S10", "S14"}},
        {20400, 7, 6, {"S2", "S3", "S6", "S9", "S11", "S14", "extra"}},
        {20500, 6, 5, {"S", "S6", "S9", "S11", "S14", "extra"}},
        {20600, 8, 7, {"S", "S2", "S3", "S6", "S9", "S11", "S14", "extra"}},
    };
    auto strategy = makeStrategy();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.code);
        EXPECT_EQ(seriesColumnsOf(row.code), row.positions);
        auto ind = makeIndicator(QStringLiteral("T"), {row.code, 20});
        auto add = valueList({strategyOutputs(strategy), num(3)});
        ind->SetParamSpace(add, extracol);
        EXPECT_EQ(ind->params[1], kSeriesMarker);
        EXPECT_EQ(ind->paramcols[1], row.paramcols);
        ASSERT_EQ(ind->data().NumberInputs(), row.positions);
        // Input columns are named after the references (source and column), but "extra".
        QStringList named;
        for (const QString& c : row.columns)
            named << (c == "extra" ? c : "S " + c);
        EXPECT_EQ(inputColumnNames(*ind), named);
        EXPECT_EQ(ind->data().InputSource(rt::Variant::fromInteger(1))->ColumnName, row.columns[0]);
        EXPECT_EQ(ind->GetNumberOfSetableParameters(), 2);

        // Replacing with a single reference of the strategy fetches its outputs.
        int16_t numcolumns = 0;
        auto replace = valueList({item(refTo(strategy, 1))});
        ind->SetParam(1, numcolumns, replace, extracol, false);
        EXPECT_EQ(numcolumns, row.positions);
        EXPECT_EQ(ind->paramcols[1], row.paramcols);
        // The fetched outputs carry general names: their column names alone.
        EXPECT_EQ(inputColumnNames(*ind), row.columns);
        // The first input of the cluster takes the name of the strategy's own output.
        EXPECT_EQ(ind->data().InputSource(rt::Variant::fromInteger(1))->ColumnName, "S");

        // An empty item steps over every position.
        numcolumns = 0;
        auto skip = valueList({rt::Variant()});
        ind->SetParam(1, numcolumns, skip, extracol, false);
        EXPECT_EQ(numcolumns, row.positions);
    }
}

TEST_F(IndicatorParams, CustomIndicatorSharesGroupValues)
{
    // A custom indicator over two inner nodes: group 1 sets parameter 2 of both; group 2 sets
    // parameter 1 of the first (a series parameter of the inner tree).
    auto a = makeIndicator(QStringLiteral("A"), {100, 20});
    auto b = makeIndicator(QStringLiteral("B"), {20, 20});
    auto wire = valueList({item(refTo(prices)), num(1)});
    a->SetParamSpace(wire, extracol);
    auto custom = std::make_shared<IndicatorObject>();
    custom->SaveObjFlag = true;
    custom->SaveIndPtr = {{a, b}, {a}};
    custom->SaveParamNum = {{2, 2}, {1}};
    custom->SaveColNum = {{0, 0}, {1}};
    EXPECT_EQ(custom->GetNumberOfSetableParameters(), 2);
    auto list = valueList({num(12), rt::Variant()});
    custom->SetParamSpace(list, extracol);
    EXPECT_TRUE(list.isEmpty());
    EXPECT_EQ(a->params[2], 12.0f);
    EXPECT_EQ(b->params[2], 12.0f);
    EXPECT_TRUE(custom->ExtraColsSet);
    EXPECT_EQ(custom->indextracol, extracol);
    // The extra column reaches the custom node itself through its hand-down (it has no series
    // parameter of its own here), not as the dummy input of plain indicators.
    EXPECT_EQ(inputNames(*custom), QStringList{"extracol"});

    // B's first parameter becomes a series: its column is recorded.
    custom->SaveIndPtr = {{b}};
    custom->SaveParamNum = {{1}};
    custom->SaveColNum = {{0}};
    auto series = valueList({item(refTo(prices))});
    custom->SetParamSpace(series, extracol);
    EXPECT_EQ(b->params[1], kSeriesMarker);
    EXPECT_EQ(custom->SaveColNum[0][0], 1);
    // And back to a value: the column is given up.
    auto value = valueList({num(4)});
    custom->SetParamSpace(value, extracol);
    EXPECT_EQ(b->params[1], 4.0f);
    EXPECT_EQ(custom->SaveColNum[0][0], 0);
}

TEST_F(IndicatorParams, ParameterRelations)
{
    auto& codes = QORTEX1::globals().ind_dll_number;
    codes.assign(10, 0);
    struct Row {
        const char* name;
        int16_t function;
        std::array<float, 5> before;
        std::array<float, 5> after;
    };
    const Row rows[] = {
        {"fft", 5600, {1, 2, 9, 4, 0}, {1, 2, 4, 4, 0}},
        {"pca lag", 5516, {1, 2, 9, 4, 0}, {1, 4, 5, 4, 0}},
        {"pca filter", 5526, {1, 2, 3, 9, 4}, {1, 4, 3, 5, 4}},
        {"wavelet value", 5701, {1, 3, 9, 0, 0}, {1, 3, 8, 0, 0}},
        {"wavelet sorted", 5712, {1, 3, 9, 0, 0}, {1, 3, 7, 0, 0}},
        {"random", 5833, {5, -3, 0, 0, 0}, {-3, 3, 0, 0, 0}},
        {"random zero", 5833, {5, 0, 0, 0, 0}, {-1, 1, 0, 0, 0}},
        {"other code", 4999, {1, 2, 9, 4, 0}, {1, 2, 9, 4, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        codes[3] = row.function;
        auto ind = makeIndicator(QStringLiteral("V"), {20, 20, 20, 20, 20});
        ind->indicator = 3;
        for (size_t k = 0; k < 5; ++k)
            ind->params[k + 1] = row.before[k];
        ind->zzz_param_verify();
        for (size_t k = 0; k < 5; ++k)
            EXPECT_EQ(ind->params[k + 1], row.after[k]) << k + 1;
    }
}

TEST_F(IndicatorParams, LibraryParameterDeclarations)
{
    auto ind = makeIndicator(QStringLiteral("Lib"), {100, 20, 20});
    ind->DLLFileName = QStringLiteral("user.so");
    ind->DLLParameterUse = {0, 0, 1, 3};
    ind->DLLParameterTypes = {0, 4, 104, 3};
    ind->DLLParameterName = {QString(), "in", "out", "when"};
    EXPECT_EQ(ind->GetDLLParameterUse(2), 1);
    EXPECT_EQ(ind->GetDLLParameterTypes(2), 104);
    EXPECT_EQ(ind->GetDLLParameterName(3), "when");
    EXPECT_EQ(ind->GetDLLParameterUse(4), -1);
    EXPECT_EQ(ind->GetDLLParameterName(4), QString());
    EXPECT_EQ(ind->GetNumberOfSetableParameters(), 2); // the output is not set
    auto list = valueList({item(refTo(prices)), num(5)});
    ind->SetParamSpace(list, extracol);
    EXPECT_EQ(ind->params[1], kSeriesMarker);
    EXPECT_EQ(ind->params[2], 0.0f);
    EXPECT_EQ(ind->params[3], 5.0f);
}
