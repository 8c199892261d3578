// Setting an indicator node up from a catalogue entry or a library routine, its display name,
// and cutting a custom indicator's inner indicators loose from the extra column.

#include "IndicatorNodeTestSupport.h"

#include "indicators/SaveObject.h"
#include "model/OutputObjectUtils.h"

namespace corv::test {
namespace {

class IndicatorSetupTest : public IndicatorNodeTest {
protected:
    IndicatorSetupTest()
    {
        closes = prices();
        closes->answerMode3 = true;
        extracol = closes->ref(1, closes);
    }
    static rt::Collection values(std::initializer_list<rt::Variant> items)
    {
        rt::Collection c;
        for (const auto& v : items)
            c.add(v);
        return c;
    }
    static rt::Variant series(const std::shared_ptr<OutputObject>& r) { return rt::Variant::fromObject(r); }
    // Names of the cluster's input columns, "|"-joined.
    static QString inputNames(IndicatorObject& ind)
    {
        QStringList out;
        for (int16_t k = 1; k <= ind.data().NumberInputs(); ++k)
            out << ind.data().InputColumnObjs.item(k)->name;
        return out.join('|');
    }
    void setup(IndicatorObject& ind, int16_t entry, const rt::Collection& vals, std::vector<QString> texts,
               int16_t dummy = 0, const std::shared_ptr<datacluster>& pages = nullptr)
    {
        texts.insert(texts.begin(), QString());
        ind.Setup(entry, vals, texts, 6.0, dummy, extracol, pages);
    }
    std::shared_ptr<SourceNode> closes;
    std::shared_ptr<OutputObject> extracol;
};

TEST_F(IndicatorSetupTest, ValueParametersLeaveOnlyTheDummyInput)
{
    catalogue({1});
    parameters(1, {0, 0, 0});
    IndicatorObject ind;
    setup(ind, 1, values({V(14), rt::Variant::fromString(""), rt::Variant::fromDouble(2.5)}), {"a", "b", "c"});
    EXPECT_EQ(ind.params, (std::vector<float>{0, 14, kNoValueMarker, 2.5f}));
    EXPECT_EQ(ind.paramcols, (std::vector<int16_t>{0, 0, 0, 0}));
    EXPECT_EQ(inputNames(ind), "extracol");
    EXPECT_EQ(ind.data().ORModeFlag, 0);
    EXPECT_EQ(ind.name, "I1(14,-3.3E+38,2.5)");
    EXPECT_EQ(ind.data().OutputColumn(V(1))->name, ind.name);
    ASSERT_TRUE(ind.indextracol);
    EXPECT_EQ(ind.indextracol->Source, closes);
}

TEST_F(IndicatorSetupTest, ASeriesParameterIsAnInputNamedAfterItsText)
{
    catalogue({1});
    parameters(1, {0, 0});
    for (int16_t dummy : {0, -1}) {
        SCOPED_TRACE(dummy);
        IndicatorObject ind;
        setup(ind, 1, values({series(closes->ref(1, closes)), V(14)}), {"Close", "Periods"}, dummy);
        EXPECT_EQ(inputNames(ind), dummy ? "Close|extracol" : "Close");
        EXPECT_EQ(ind.params[1], kSeriesMarker);
        EXPECT_EQ(ind.paramcols[1], 1);
        EXPECT_EQ(ind.name, "I1(" + ind.data().InputSource(V(1))->name() + ",14)");
    }
}

TEST_F(IndicatorSetupTest, StrategyParametersTakeTheirOutputsInOrder)
{
    struct Row {
        const char* name;
        int16_t code;
        std::vector<int> items;
        bool extra;
    };
    const Row rows[] = {{"20400", 20400, {2, 3, 6, 9, 11, 14}, true},
                        {"20100", 20100, {8, 9, 13, 14}, false},
                        {"20000", 20000, {9, 14}, true},
                        {"unlisted strategy code", 20050, {9, 14}, false}};
    QStringList outs;
    for (int k = 1; k <= 14; ++k)
        outs << QStringLiteral("O%1").arg(k);
    auto strategy = node<SourceNode>("S", std::vector<double>{40000}, std::vector<std::vector<float>>(14, {1.0f}), outs);
    auto list = std::make_shared<CollectionObject>();
    for (int k = 1; k <= 14; ++k)
        list->items.add(series(strategy->ref(k, strategy)));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        catalogue({1});
        parameters(1, {row.code});
        IndicatorObject ind;
        setup(ind, 1, values({rt::Variant::fromObject(list)}), {"Sys"});
        QStringList want;
        for (size_t k = 0; k < row.items.size(); ++k)
            want << "Sys";
        if (row.extra)
            want << "extra";
        EXPECT_EQ(inputNames(ind), want.join('|'));
        for (size_t k = 0; k < row.items.size(); ++k)
            EXPECT_EQ(ind.data().InputSource(V(int(k + 1)))->col, strategy->output(row.items[k]));
        if (row.extra) {
            EXPECT_EQ(ind.data().InputSource(V(int(row.items.size() + 1)))->col, strategy->output(5));
        }
        EXPECT_EQ(ind.paramcols[1], int16_t(row.items.size()));
        EXPECT_EQ(ind.data().ORModeFlag, -1);
    }
}

TEST_F(IndicatorSetupTest, ChartPageStatisticsJoinTheChartPageCluster)
{
    catalogue({6100, 1});
    parameters(1, {0});
    parameters(2, {0});
    auto pages = std::make_shared<datacluster>();
    auto stat = node<IndicatorObject>();
    setup(*stat, 1, values({series(closes->ref(1, closes))}), {"Close"}, 0, pages);
    EXPECT_EQ(stat->data().ORModeFlag, -1);
    EXPECT_NE(stat->data().ChartPageClusterFlag, 0);
    EXPECT_EQ(stat->data().chartpagecluster, pages);
    EXPECT_EQ(pages->CPClusters.count(), 1);

    auto plain = node<IndicatorObject>();
    setup(*plain, 2, values({series(closes->ref(1, closes))}), {"Close"}, 0, pages);
    EXPECT_EQ(plain->data().ChartPageClusterFlag, 0);
    EXPECT_EQ(pages->CPClusters.count(), 1);
    EXPECT_TRUE(boxes->calls.empty());
}

TEST_F(IndicatorSetupTest, ALibraryRoutineKeepsItsDescriptionAndNamesItsFile)
{
    catalogue({10000});
    IndicatorObject ind;
    ind.SetupDLL("ind.dll", "calc", 1, 3, 3, {0, 2, 1, 2}, {0, 0, 0, 1}, {"", "x", "n", "out"}, {0, 100, 0, 0});
    setup(ind, 1, values({series(closes->ref(1, closes)), V(5), rt::Variant()}), {"Close", "n", "out"});
    EXPECT_EQ(ind.DLLFileName, "ind.dll");
    EXPECT_EQ(ind.LocalParamCodes, (std::vector<int32_t>{0, 100, 0, 0}));
    EXPECT_EQ(ind.DLLOutputParameterNumber, 3);
    EXPECT_EQ(ind.data().ORModeFlag, 0);
    EXPECT_EQ(ind.name, "I1(ind.dll,calc," + ind.data().InputSource(V(1))->name() + ",5)");

    IndicatorObject none;
    none.SetupDLL("ind.dll", "calc", 0, 0, 0, {}, {}, {}, {});
    setup(none, 1, values({}), {});
    EXPECT_EQ(none.params.size(), 2u);
    EXPECT_EQ(none.DLLParameterName.size(), 2u);
    EXPECT_EQ(inputNames(none), "extracol");
    EXPECT_EQ(none.name, "I1(ind.dll,calc)");
}

TEST_F(IndicatorSetupTest, ASecondSetupReplacesTheInputsAndRenamesTheOutput)
{
    catalogue({1});
    parameters(1, {0, 0});
    IndicatorObject ind;
    setup(ind, 1, values({series(closes->ref(1, closes)), V(14)}), {"Close", "n"});
    setup(ind, 1, values({V(3), V(20)}), {"a", "n"});
    EXPECT_EQ(inputNames(ind), "extracol");
    EXPECT_EQ(ind.data().numberoutputs(), 1);
    EXPECT_EQ(ind.data().OutputColumn(V(1))->name, "I1(3,20)");
}

TEST_F(IndicatorSetupTest, NamesFollowTheListSeparatorAndShowMissingValuesAndDates)
{
    catalogue({1, 2});
    parameters(1, {1, 0, 0});
    IndicatorObject ind;
    setup(ind, 1, values({rt::Variant::fromDouble(40000), rt::Variant::fromSingle(kMissingFloat), V(2)}),
          {"d", "m", "n"});
    EXPECT_EQ(ind.name, "I1(7/6/2009,*,2)");
    QORTEX1::globals().ListSeparator = ";";
    ind.zzz_setname();
    EXPECT_EQ(ind.name, "I1(7/6/2009;*;2)");

    IndicatorObject bare;
    setup(bare, 2, values({}), {});
    EXPECT_EQ(bare.name, "I2");
}

TEST_F(IndicatorSetupTest, ACustomIndicatorNamesItsTemplateAndExposedParameters)
{
    catalogue({1});
    auto custom = node<IndicatorObject>();
    custom->SaveObjFlag = true;
    custom->SaveObj = std::make_shared<SaveObject>();
    custom->SaveObj->name = "Tpl";
    custom->data().AddOutput("old");
    custom->zzz_setname();
    EXPECT_EQ(custom->name, "Tpl");
    EXPECT_EQ(custom->data().OutputColumn(V(1))->name, "Tpl");

    auto inner = node<IndicatorObject>();
    inner->indicator = 1;
    inner->sizeParameters(2);
    inner->params[1] = kSeriesMarker;
    inner->params[2] = 14;
    feed(*inner, closes);
    custom->SaveIndPtr = {{inner}, {inner}};
    custom->SaveParamNum = {{1}, {2}};
    custom->SaveColNum = {{1}, {0}};
    custom->zzz_setname();
    EXPECT_EQ(custom->name, "Tpl(" + inner->data().InputSource(V(1))->name() + ",14)");
}

TEST_F(IndicatorSetupTest, CustomSourcesAreCutUntilAnotherCustomIndicator)
{
    auto plain = node<IndicatorObject>();
    feed(*plain, closes);
    auto nested = node<IndicatorObject>();
    nested->SaveObjFlag = true;
    feed(*nested, closes);
    auto custom = node<IndicatorObject>();
    custom->SaveObjFlag = true;
    feed(*custom, closes); // its own dummy input
    custom->SaveIndPtr = {{plain, nested}};
    custom->SaveColNum = {{1, 1}};
    EXPECT_FALSE(custom->SetCustomSourceToNothing());
    EXPECT_FALSE(plain->data().InputSource(V(1))->SourceFlag);
    EXPECT_EQ(plain->data().InputSource(V(1))->Source, nullptr);
    EXPECT_TRUE(nested->data().InputSource(V(1))->SourceFlag);
    EXPECT_TRUE(custom->data().InputSource(V(1))->SourceFlag);

    // "Me" stands for the node itself, detached although it is a custom indicator.
    custom->SaveIndPtr = {{nullptr}};
    custom->SaveColNum = {{1}};
    EXPECT_TRUE(custom->SetCustomSourceToNothing());
    EXPECT_FALSE(custom->data().InputSource(V(1))->SourceFlag);
}

} // namespace
} // namespace corv::test
