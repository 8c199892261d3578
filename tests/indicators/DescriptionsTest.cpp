#include "IndicatorTestSupport.h"
#include "TestSupport.h"

#include "core/AppContext.h"
#include "core/helpers/Globals.h"
#include "indicators/IndicatorObject.h"
#include "indicators/OptimalParams.h"
#include "indicators/ParamSpace.h"
#include "indicators/ParamTypes.h"
#include "indicators/SaveObject.h"

#include <gtest/gtest.h>

using namespace corv;
using namespace corv::test;

namespace {

// Catalogue rows: 1 "AVG" (Period, Level), 2 "B" (D1, D2), 3 "LIB" (a user library),
// 4 "EMPTY" (no parameters), 5 "TS" (two series parameters without captions).
void installCatalogue()
{
    auto& g = QORTEX1::globals();
    QORTEX1::Load_Parameter_Types();
    g.indabbr = {QString(), "AVG", "B", "LIB", "EMPTY", "TS"};
    g.ind_dll_number = {0, 1, 2, 10001, 3, 4};
    g.param_text.assign(6, {});
    g.param_typenum.assign(6, {});
    g.param_text[1][1] = "Period";
    g.param_text[1][2] = "Level";
    g.param_text[2][1] = "D1";
    g.param_text[2][2] = "D2";
    g.param_typenum[5][1] = int16_t(QORTEX1::paramTypeRow(20400));
    g.param_typenum[5][2] = int16_t(QORTEX1::paramTypeRow(100));
    g.ListSeparator = ",";
}

struct Description {
    QString text;
    rt::Collection captions;
    rt::Collection codes;
    rt::Collection values;
};

Description describe(IndicatorObject& ind, int16_t spaces = 0, bool wizard = false)
{
    Description d;
    ind.GetParamSpace2(d.text, d.captions, d.codes, d.values, spaces, wizard);
    return d;
}

QStringList texts(const rt::Collection& c)
{
    QStringList out;
    for (int32_t k = 1; k <= c.count(); ++k) {
        const rt::Variant& v = c.item(k);
        out << (v.isObject() ? QStringLiteral("<object>") : v.toString());
    }
    return out;
}

class Descriptions : public IndicatorTest {
protected:
    void SetUp() override { installCatalogue(); }

    std::shared_ptr<IndicatorObject> catalogue(int16_t number, std::initializer_list<int32_t> codes, std::initializer_list<rt::Variant> values)
    {
        auto ind = makeIndicator(QStringLiteral("I%1").arg(number), codes);
        ind->indicator = number;
        auto list = valueList(values);
        ind->SetParamSpace(list, extracol);
        return ind;
    }
};

} // namespace

TEST_F(Descriptions, CatalogueIndicators)
{
    auto b = catalogue(2, {100, 20}, {item(refTo(prices)), rt::Variant::fromDouble(14)});
    auto a = catalogue(1, {100, 42}, {item(refTo(b)), rt::Variant::fromDouble(2)});
    // Nested: B's parameters in place of A's series parameter.
    Description d = describe(*a);
    EXPECT_EQ(d.text, "AVG(B(D1,D2),Level)");
    EXPECT_EQ(texts(d.captions), (QStringList{"D1", "D2", "Level"}));
    EXPECT_EQ(texts(d.codes), (QStringList{"100", "20", "42"}));
    ASSERT_EQ(d.values.count(), 3);
    EXPECT_TRUE(d.values.item(1).isObject()); // B's input reference itself
    EXPECT_EQ(d.values.item(1).objectAs<OutputObject>(), b->data().InputSource(rt::Variant::fromInteger(1)));
    EXPECT_EQ(d.values.item(2).type(), rt::VarType::Single);
    EXPECT_EQ(d.values.item(2).toSingle(), 14.0f);
    // Search spaces follow the current values.
    d = describe(*a, -1);
    EXPECT_EQ(texts(d.values), (QStringList{"<object>", "1 to 14", "0.1 to 5"}));
    auto list = valueList({rt::Variant(), rt::Variant::fromDouble(30), rt::Variant::fromDouble(8)});
    a->SetParamSpace(list, extracol);
    EXPECT_EQ(texts(describe(*a, -1).values), (QStringList{"<object>", "1 to 30", "0.1 to 8"}));

    // In the wizard and behind IgnoreSetParamSpace nothing is expanded.
    d = describe(*a, 0, true);
    EXPECT_EQ(d.text, "AVG(Period,Level)");
    EXPECT_EQ(d.values.item(1).objectAs<OutputObject>(), a->data().InputSource(rt::Variant::fromInteger(1)));
    b->IgnoreSetParamSpace = true;
    EXPECT_EQ(describe(*a).text, "AVG(Period,Level)");

    auto empty = makeIndicator(QStringLiteral("E"), {});
    empty->indicator = 4;
    d = describe(*empty);
    EXPECT_EQ(d.text, "EMPTY");
    EXPECT_TRUE(d.values.isEmpty());
}

TEST_F(Descriptions, LibraryAndStrategyParameters)
{
    auto lib = makeIndicator(QStringLiteral("L"), {20, 20, 42});
    lib->indicator = 3;
    lib->DLLFileName = "user.so";
    lib->DLLProcedureName = "Calc";
    lib->DLLParameterUse = {0, 0, 1, 3};
    lib->DLLParameterName = {QString(), "Len", "Out", "When"};
    Description d = describe(*lib);
    EXPECT_EQ(d.text, "LIB(user.so,Calc,Len,When)");
    EXPECT_EQ(texts(d.captions), (QStringList{"Len", "When"}));

    // A 20400 strategy parameter takes 7 inputs; the next series parameter reads input 8.
    auto ts = catalogue(5, {20400, 100}, {strategyOutputs(makeStrategy()), item(refTo(prices))});
    ASSERT_EQ(ts->data().NumberInputs(), 8);
    d = describe(*ts);
    EXPECT_EQ(d.text, "TS(Trading Strategy,Time Series)");
    ASSERT_EQ(d.values.count(), 2);
    auto strategyOutputs = d.values.item(1).objectAs<CollectionObject>();
    ASSERT_TRUE(strategyOutputs);
    EXPECT_EQ(strategyOutputs->count(), 22);
    EXPECT_EQ(strategyOutputs->items.item(1).objectAs<OutputObject>()->ColumnName,
              ts->data().InputSource(rt::Variant::fromInteger(1))->name());
    EXPECT_EQ(d.values.item(2).objectAs<OutputObject>(), ts->data().InputSource(rt::Variant::fromInteger(8)));
}

TEST_F(Descriptions, CustomIndicatorByItsTemplate)
{
    auto a = catalogue(1, {20, 42}, {rt::Variant::fromDouble(10), rt::Variant::fromDouble(3)});
    auto b = catalogue(1, {22, 42}, {rt::Variant::fromDouble(12), rt::Variant::fromDouble(1)});
    auto custom = std::make_shared<IndicatorObject>();
    custom->SaveObjFlag = true;
    custom->SaveObj = std::make_shared<SaveObject>();
    custom->SaveObj->name = "Mine";
    custom->SaveObj->Setup(4);
    custom->SaveObj->SetParams(1, 1, "Length", 20, rt::Variant::fromDouble(10), QString());
    custom->SaveObj->SetParams(2, 2, "Band", 42, rt::Variant::fromDouble(3), "0.5 to 6");
    custom->SaveObj->SetParams(3, 1, "Length again", 22, rt::Variant::fromDouble(12), QString());
    custom->SaveObj->SetParams(4, 0, QString(), 42, rt::Variant::fromDouble(1), QString());
    custom->SaveIndPtr = {{a, b}, {a}};
    custom->SaveParamNum = {{1, 1}, {2}};
    custom->SaveColNum = {{0, 0}, {0}};
    Description d = describe(*custom, -1);
    EXPECT_EQ(d.text, "Mine(Length,Band)");
    EXPECT_EQ(texts(d.captions), (QStringList{"Length", "Band"}));
    EXPECT_EQ(d.codes.item(1).toLong(), QORTEX1::zzz_more_restrictive(22, 20));
    EXPECT_EQ(texts(d.values), (QStringList{QORTEX1::ind_get_paramspace(int16_t(d.codes.item(1).toLong()), 10.0f), "0.5 to 6"}));
    // GetCustomSpace describes the node by its catalogue entry, ignoring the template.
    Description c;
    a->GetCustomSpace(c.text, c.captions, c.codes, c.values, 0);
    EXPECT_EQ(c.text, "AVG(Period,Level)");
    custom->SaveIndPtr.clear();
    EXPECT_EQ(describe(*custom).text, "Mine");
}

TEST_F(Descriptions, OptimisableParameterLists)
{
    auto a = catalogue(1, {20, 42}, {rt::Variant::fromDouble(14), rt::Variant::fromDouble(2)});
    rt::Collection outobjs;
    outobjs.add(item(refTo(a)));
    outobjs.add(item(refTo(a)));
    rt::Collection ranges;
    QORTEX1::zzz_optimalparamfill(1, outobjs, ranges, -1);
    EXPECT_EQ(texts(ranges), (QStringList{"1 to 14", "0.1 to 5"}));
    auto list = valueList({rt::Variant::fromDouble(20), rt::Variant::fromDouble(3)});
    a->SetParamSpace(list, extracol);
    QORTEX1::zzz_optimalparamfill(2, outobjs, ranges, -1);
    EXPECT_EQ(texts(ranges), (QStringList{"1 to 14", "0.1 to 5"})); // the first page decided
    rt::Collection current;
    QORTEX1::zzz_optimalparamfill(1, outobjs, current, 0);
    EXPECT_EQ(texts(current), (QStringList{"20", "3"}));

    // Extraction parses each text with the parameter's code.
    const rt::Collection space = QORTEX1::zzz_optimalparamextract(ranges, 1, refTo(a));
    ASSERT_EQ(space.count(), 2);
    const rt::Collection& first = space.item(1).objectAs<CollectionObject>()->items;
    const rt::Collection& second = space.item(2).objectAs<CollectionObject>()->items;
    EXPECT_EQ(first.item(1).type(), rt::VarType::Long);
    EXPECT_EQ(first.item(2).toLong(), 14);
    EXPECT_EQ(second.item(1).type(), rt::VarType::Single);
    EXPECT_EQ(second.item(1).toSingle(), 0.1f);
    EXPECT_EQ(second.item(2).toSingle(), 5.0f);
    // A list that no longer matches extracts as nothing.
    auto three = catalogue(1, {20, 42, 20}, {});
    three->NumberOfParameters = 3;
    EXPECT_TRUE(QORTEX1::zzz_optimalparamextract(ranges, 1, refTo(three)).isEmpty());
    rt::Collection lists;
    auto holder = std::make_shared<CollectionObject>();
    holder->items = ranges;
    lists.add(rt::Variant::fromObject(holder));
    EXPECT_EQ(QORTEX1::zzz_optimalparamextract2(lists, 1, outobjs).count(), 1);
}

TEST_F(Descriptions, MergingStoredEntries)
{
    const auto stored = [](std::initializer_list<rt::Variant> values) {
        auto c = std::make_shared<CollectionObject>();
        for (const rt::Variant& v : values)
            c->items.add(v);
        return rt::Variant::fromObject(c);
    };
    const auto n = [](double v) { return rt::Variant::fromDouble(v); };
    const auto s = [](const char* t) { return rt::Variant::fromString(QString::fromUtf8(t)); };
    rt::Collection source;
    source.add(stored({n(5), n(10), n(20)}));
    source.add(stored({n(7)}));
    source.add(stored({n(7), n(7)}));
    source.add(stored({s("MovAvg"), n(5), n(20)}));
    source.add(stored({s("MovAvg"), n(9)}));
    source.add(stored({s(""), n(5), n(20)}));
    rt::Collection dest;
    QORTEX1::zzz_optimalparamadd(dest, source);
    EXPECT_EQ(texts(dest), (QStringList{"5 to 20", "7", "7 to 7", "MovAvg [5 to 20]", "MovAvg [9]", "5 to 20"}));
    QORTEX1::zzz_optimalparamadd(dest, source);
    EXPECT_EQ(dest.count(), 6);

    // Series objects: one per page, or one for every page.
    auto p1 = refTo(prices);
    auto p2 = refTo(prices);
    rt::Collection seriesSource;
    seriesSource.add(stored({item(p1)}));
    rt::Collection series;
    QORTEX1::zzz_optimalparamadd(series, seriesSource);
    rt::Collection secondPage;
    secondPage.add(stored({item(p2)}));
    QORTEX1::zzz_optimalparamadd(series, secondPage);
    auto a = catalogue(1, {100}, {item(refTo(prices))});
    a->NumberOfParameters = 1;
    const rt::Collection page2 = QORTEX1::zzz_optimalparamextract(series, 2, refTo(a));
    ASSERT_EQ(page2.count(), 1);
    EXPECT_EQ(page2.item(1).objectAs<CollectionObject>()->items.item(1).objectAs<OutputObject>(), p2);
    rt::Collection single;
    QORTEX1::zzz_optimalparamadd(single, seriesSource);
    const rt::Collection any = QORTEX1::zzz_optimalparamextract(single, 2, refTo(a));
    EXPECT_EQ(any.item(1).objectAs<CollectionObject>()->items.item(1).objectAs<OutputObject>(), p1);
}
