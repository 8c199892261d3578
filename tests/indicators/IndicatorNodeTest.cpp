// The indicator node's walks: pass memos, when a refresh evaluates, freeing, time-zone shifts,
// searches, names, the input-frequency check and leaving a chart-page cluster.

#include "IndicatorNodeTestSupport.h"

#include "model/NodeDuplication.h"

#include <cmath>

namespace corv::test {
namespace {

TEST_F(IndicatorNodeTest, ANewNodeTakesTheNextIdentityAndHasNoClusterYet)
{
    const int32_t before = ObjectModule::globals().UniqueIdCount;
    IndicatorObject ind;
    EXPECT_EQ(ind.Object_Type, 100);
    EXPECT_EQ(ind.uniqueid, before + 1);
    EXPECT_EQ(ind.cluster(), nullptr);
}

TEST_F(IndicatorNodeTest, OnePassEvaluatesOnceAndEmptiesTheInputCopies)
{
    auto src = prices();
    auto ind = node<CountingIndicator>();
    feed(*ind, src);
    EXPECT_EQ(refresh(*ind, 1), -1);
    EXPECT_EQ(refresh(*ind, 1), -1); // a second consumer in the same pass
    EXPECT_EQ(ind->evaluations, 1);
    EXPECT_EQ(src->refreshes, 1);
    EXPECT_EQ(ind->data().InputColumnObjs.item(1)->NumberRows(), 0);
    EXPECT_EQ(ind->data().NumberRows(), 3);

    // The same id in a circular refresh is another pass; the evaluation itself is never circular.
    EXPECT_EQ(refresh(*ind, 1, -1), -1);
    EXPECT_EQ(ind->evaluations, 2);
    EXPECT_EQ(ind->circularEvaluations, 0);
}

TEST_F(IndicatorNodeTest, OnlyAChangeOrAForcedRefreshEvaluates)
{
    auto src = prices();
    auto ind = node<CountingIndicator>();
    feed(*ind, src);
    ASSERT_EQ(refresh(*ind, 1), -1);
    src->changed = false;
    EXPECT_EQ(refresh(*ind, 2), 0);
    EXPECT_EQ(ind->evaluations, 1);
    EXPECT_EQ(refresh(*ind, 2), 0); // the memo keeps the False answer

    ind->ForceRefresh = true;
    EXPECT_EQ(refresh(*ind, 3), -1);
    EXPECT_EQ(ind->evaluations, 2);
    EXPECT_FALSE(ind->ForceRefresh);

    // Without inputs only the forced refresh evaluates.
    auto lone = node<CountingIndicator>();
    EXPECT_EQ(refresh(*lone, 4), 0);
    lone->ForceRefresh = true;
    EXPECT_EQ(refresh(*lone, 5), -1);
    EXPECT_EQ(lone->evaluations, 1);
}

TEST_F(IndicatorNodeTest, APageTakesTheAnswerOfItsChartPageClusterInTheSamePass)
{
    auto ind = node<CountingIndicator>();
    auto pages = std::make_shared<datacluster>();
    pages->LastNormalRefreshId = 7;
    pages->LastNormalRefreshResult = -1;
    ind->data().ChartPageClusterFlag = -1;
    ind->data().chartpagecluster = pages;
    ind->ForceRefresh = true;

    EXPECT_EQ(refresh(*ind, 7), -1);
    EXPECT_EQ(refresh(*ind, 7), -1);
    EXPECT_EQ(ind->evaluations, 0);
    EXPECT_TRUE(ind->ForceRefresh);
    EXPECT_EQ(ind->LastNormalRefreshResult, -1);

    // Another pass of the chart-page cluster: the node refreshes and consumes the flag.
    EXPECT_EQ(refresh(*ind, 8), -1);
    EXPECT_EQ(ind->evaluations, 1);
    EXPECT_FALSE(ind->ForceRefresh);
}

TEST_F(IndicatorNodeTest, WholeRangeCategoriesClearTheSingleDayFlag)
{
    struct Row {
        const char* name;
        int16_t category;
        bool kept;
    };
    const Row rows[] = {{"calendar", 181, false}, {"chart page", 250, false}, {"category 260", 260, false},
                        {"category 270", 270, false}, {"category 280", 280, false}, {"moving averages", 1, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        catalogue({1}, {row.category});
        auto ind = node<CountingIndicator>();
        ind->indicator = 1;
        ind->CalculateBySingleDayFlag = true;
        EXPECT_EQ(refresh(*ind, 1), 0); // cleared even without an evaluation
        EXPECT_EQ(ind->CalculateBySingleDayFlag, row.kept);
    }
}

TEST_F(IndicatorNodeTest, ACircularWalkRecomputesOnEveryVisitButNotAtItsStart)
{
    auto src = prices();
    auto ind = node<CountingIndicator>();
    feed(*ind, src);
    ASSERT_EQ(refresh(*ind, 1, -1), -1);
    double start = 40000;
    ind->RefreshCircular(start, 40002, ind->uniqueid, rt::Variant());
    EXPECT_EQ(ind->circularEvaluations, 0);
    ind->RefreshCircular(start, 40002, src->uniqueid, rt::Variant());
    ind->RefreshCircular(start, 40002, src->uniqueid, rt::Variant());
    EXPECT_EQ(ind->circularEvaluations, 2);
}

TEST_F(IndicatorNodeTest, FileCollectionAndCircularUnsetupIgnoreOlderPasses)
{
    auto src = prices();
    auto ind = node<CountingIndicator>();
    feed(*ind, src);
    for (int32_t id : {5, 3, 5, 6})
        ind->OBJ_FileCollect(id);
    EXPECT_EQ(src->fileCollects, 2);
    EXPECT_EQ(ind->LastFileCollectIDCount, 6);

    for (int32_t id : {4, 2, 4})
        ind->OBJ_Unsetup_RefreshCircular(id);
    EXPECT_EQ(ind->LastUnsetupRefreshCicularId, 4);
}

TEST_F(IndicatorNodeTest, FreeingDropsOutputRowsOnlyWhenNoReferenceHoldsThem)
{
    auto src = prices();
    auto ind = node<CountingIndicator>();
    feed(*ind, src);
    ASSERT_EQ(refresh(*ind, 1), -1);

    ind->Refresh_Count = 1;
    ind->OBJ_FreeMemory(0, 0, 1);
    EXPECT_EQ(ind->data().NumberRows(), 3);
    EXPECT_EQ(src->freeMemoryCalls, 0);

    ind->Refresh_Count = 0;
    ind->OBJ_FreeMemory(0, -1, 2);
    EXPECT_EQ(ind->data().NumberRows(), 0);
    ind->OBJ_FreeMemory(0, -1, 2); // no memo: every visit works
    EXPECT_EQ(src->freeMemoryCalls, 2);
}

TEST_F(IndicatorNodeTest, TimeOfDayParametersShiftAndWrap)
{
    struct Row {
        const char* name;
        int16_t code;
        float p2, p3;
        double diff;
        float want2, want3;
        int16_t answer;
    };
    const Row rows[] = {
        {"past midnight", 5901, 0.95f, 0.5f, 0.1, 0.05f, 0.5f, -1},
        {"before midnight", 5901, 0.05f, 0.5f, -0.1, 0.95f, 0.5f, -1},
        {"no difference", 5900, 0.25f, 0.5f, 0.0, 0.25f, 0.5f, -1},
        {"range shifts both", 5903, 0.9f, 0.2f, 0.2, 0.1f, 0.4f, -1},
        {"other code", 5904, 0.9f, 0.2f, 0.2, 0.9f, 0.2f, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        catalogue({row.code});
        auto ind = node<CountingIndicator>();
        ind->indicator = 1;
        ind->sizeParameters(3);
        ind->params[2] = row.p2;
        ind->params[3] = row.p3;
        EXPECT_EQ(ind->OBJ_TimeZoneChange(row.diff, 1), row.answer);
        EXPECT_NEAR(ind->params[2], row.want2, 1e-6);
        EXPECT_NEAR(ind->params[3], row.want3, 1e-6);
        EXPECT_EQ(ind->OBJ_TimeZoneChange(row.diff, 1), 0); // a repeated visit
        EXPECT_NEAR(ind->params[2], row.want2, 1e-6);
    }
}

TEST_F(IndicatorNodeTest, ATimeZoneAnswerComesBackFromUpstream)
{
    catalogue({5900, 1});
    auto upstream = node<CountingIndicator>();
    upstream->indicator = 1;
    upstream->sizeParameters(2);
    upstream->data().AddOutput("Up");
    auto ind = node<CountingIndicator>();
    ind->indicator = 2;
    auto r = std::make_shared<OutputObject>();
    r->Setup(upstream, upstream->data().OutputColumn(V(1)), upstream->data().IndexColumn(), int16_t(0), int16_t(-1));
    ind->data().AddInput(r, QString(), 0, 0);
    EXPECT_EQ(ind->OBJ_TimeZoneChange(0.5, 3), -1);
    EXPECT_NEAR(upstream->params[2], 0.5f, 1e-6);
}

TEST_F(IndicatorNodeTest, FamilyTreeSearchAnswersFromItsMemo)
{
    auto src = prices();
    auto ind = node<CountingIndicator>();
    feed(*ind, src);
    EXPECT_EQ(ind->OBJ_FamilyTreeSearch(1, ind->uniqueid, 1, rt::Variant()), -1);
    EXPECT_EQ(ind->OBJ_FamilyTreeSearch(1, src->uniqueid, 2, rt::Variant()), -1);
    EXPECT_EQ(ind->OBJ_FamilyTreeSearch(1, 999999, 2, rt::Variant()), -1); // repeated pass id
    EXPECT_EQ(ind->OBJ_FamilyTreeSearch(1, 999999, 3, rt::Variant()), 0);
}

TEST_F(IndicatorNodeTest, InputsFromTheNodeBehindInputOneTakeItsDisplayName)
{
    catalogue({1});
    auto bars = node<SourceNode>("IBM", std::vector<double>{40000}, std::vector<std::vector<float>>{{1}, {2}, {3}},
                                 QStringList{"High", "Low", "Close"});
    auto other = prices();
    auto ind = node<CountingIndicator>();
    ind->indicator = 1;
    ind->sizeParameters(3);
    ind->LocalParamCodes[1] = 20000;
    ind->params[1] = kSeriesMarker;
    ind->params[2] = 14;
    ind->params[3] = kSeriesMarker;
    ind->data().AddOutput("old");
    feed(*ind, bars, 1);
    feed(*ind, bars, 2);
    feed(*ind, other, 1);
    ind->OBJ_RefreshNames(1);
    auto& dc = ind->data();
    const QString first = dc.InputSource(V(1))->name();
    EXPECT_EQ(dc.InputSource(V(2))->ColumnName, first);
    EXPECT_NE(dc.InputSource(V(3))->ColumnName, first);
    // The strategy-like parameter names its source once; the next series names the other source.
    const QString want = "I1(" + first + ",14," + dc.InputSource(V(3))->name() + ")";
    EXPECT_EQ(ind->name, want);
    EXPECT_EQ(dc.OutputColumn(V(1))->name, want);

    ind->params[2] = 20;
    ind->OBJ_RefreshNames(1); // repeated pass: nothing changes
    EXPECT_EQ(dc.OutputColumn(V(1))->name, want);
}

TEST_F(IndicatorNodeTest, InputFrequencyBringsTheClusterDownToItsFinestInput)
{
    struct Row {
        const char* name;
        std::vector<double> inputs;
        double global;
        double want;
    };
    const Row rows[] = {{"weekly inputs", {5, 5}, 0, 5},   {"quarterly input", {3}, 0, 4},
                        {"one finer input", {5, 7}, 0, 6}, {"same frequency", {6}, 0, 6},
                        {"global frequency set", {5}, 6, 6}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QORTEX1::globals().NewIndicatorfrequency = row.global;
        auto ind = node<CountingIndicator>();
        ind->data().AddOutput("Out");
        for (double f : row.inputs) {
            auto src = prices();
            src->output(1)->frequency = f;
            feed(*ind, src);
        }
        ind->CheckInputFrequency();
        EXPECT_EQ(ind->data().frequency, row.want);
    }
}

TEST_F(IndicatorNodeTest, AFreedPageLeavesItsChartPageCluster)
{
    auto pages = std::make_shared<datacluster>();
    auto keep = node<CountingIndicator>();
    auto ind = node<CountingIndicator>();
    for (auto* n : {keep.get(), ind.get()}) {
        n->data().ChartPageClusterFlag = -1;
        n->data().chartpagecluster = pages;
        pages->CPClusters.add(n->cluster());
        pages->CPChartPageUniqueIds.add(n->uniqueid);
    }
    const int32_t keptId = keep->uniqueid;
    ind.reset();
    ASSERT_EQ(pages->CPClusters.count(), 1);
    EXPECT_EQ(pages->CPClusters.item(1).lock(), keep->cluster());
    EXPECT_EQ(pages->CPChartPageUniqueIds.item(1), keptId);

    // A node outside any chart-page cluster touches none.
    auto plain = node<CountingIndicator>();
    plain->data();
    plain.reset();
    EXPECT_EQ(pages->CPClusters.count(), 1);
}

TEST_F(IndicatorNodeTest, TheComparisonAndTheInputGatheringReadTheNode)
{
    catalogue({10000});
    auto make = [](const QString& routine) {
        auto ind = std::make_shared<IndicatorObject>();
        ind->indicator = 1;
        ind->sizeParameters(2);
        ind->params[2] = 14;
        ind->DLLProcedureName = routine;
        ind->DLLFileName = "C:\\lib\\ind.dll";
        return ind;
    };
    auto a = make("calc");
    auto b = make("calc");
    b->DLLFileName = "D:\\other\\IND.DLL";
    EXPECT_TRUE(ObjectModule::MatchIndicators(a, b));
    EXPECT_FALSE(ObjectModule::MatchIndicators(a, make("other")));

    // A custom indicator lists the inputs of its inner indicators.
    auto src = prices();
    auto inner = node<CountingIndicator>();
    feed(*inner, src);
    auto custom = node<CountingIndicator>();
    custom->SaveObjFlag = true;
    custom->SaveIndPtr = {{inner}};
    custom->SaveColNum = {{1}};
    const auto inputs = OutputObjMod::GetInputObjects(custom, 0);
    ASSERT_EQ(inputs.count(), 1);
    EXPECT_EQ(inputs.item(1), inner->data().InputSource(V(1)));
}

} // namespace
} // namespace corv::test
