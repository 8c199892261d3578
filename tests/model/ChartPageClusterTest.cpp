// Chart-page clusters: pages joining and leaving, their inputs and outputs at their positions,
// the changed flags, and the registration and date matching of freshly set-up pages.

#include "ModelTestSupport.h"

#include <functional>

namespace corv::test {
namespace {

class ChartPageClusterTest : public ModelTest {
protected:
    // A page: a statistic node fed by its own instrument series (whose node answers the
    // merged-instrument search with its identity).
    std::shared_ptr<SumNode> page(const QString& ticker, std::vector<double> dates = {1, 2, 3},
                                  std::vector<float> values = {1, 2, 3})
    {
        auto src = node<SourceNode>(ticker, dates, std::vector<std::vector<float>>{values});
        src->answerMode3 = true;
        sources.push_back(src);
        auto p = node<SumNode>(ticker + " Rank");
        connect(p, src, 1, "Close");
        return p;
    }
    // Joins and registers the page's one input and one output, as a restored page does.
    void join(const std::shared_ptr<SumNode>& p)
    {
        p->dc->Setup_ChartPageCluster(cp);
        cp->ChartPageCluster_AddInput(p->dc->uniqueid, p->dc->InputSourceOutObjs.item(1), p->dc->InputColumnObjs.item(1),
                                      1);
        cp->ChartPageCluster_AddOutput(p->output(1), 6.0);
    }
    std::vector<std::shared_ptr<SumNode>> threePages()
    {
        std::vector<std::shared_ptr<SumNode>> pages{page("IBM"), page("MSFT"), page("SUN")};
        for (const auto& p : pages)
            join(p);
        return pages;
    }
    static std::shared_ptr<ColumnObject> in(const std::shared_ptr<SumNode>& p) { return p->dc->InputColumnObjs.item(1); }
    std::vector<datacluster*> members() const
    {
        std::vector<datacluster*> out;
        for (int32_t k = 1; k <= cp->CPClusters.count(); ++k)
            out.push_back(cp->CPClusters.item(k).lock().get());
        return out;
    }
    template <class T>
    static std::vector<T> listed(const rt::KeyedList<T>& list)
    {
        std::vector<T> out;
        for (int32_t k = 1; k <= list.count(); ++k)
            out.push_back(list.item(k));
        return out;
    }
    std::vector<std::shared_ptr<ColumnObject>> inputs() const { return listed(cp->InputColumnObjs); }
    std::vector<std::shared_ptr<ColumnObject>> outputs() const
    {
        const auto o = cp->OutputColumns();
        return o ? listed(*o) : std::vector<std::shared_ptr<ColumnObject>>{};
    }
    std::vector<int32_t> ids() const { return listed(cp->CPChartPageUniqueIds); }
    void clearFlags()
    {
        cp->NeedsRefreshing = 0;
        Qortex2::globals().GlobalChartPageClusterChangedFlag = false;
    }
    bool flagsSet() const
    {
        const bool page = cp->NeedsRefreshing != 0;
        EXPECT_EQ(page, Qortex2::globals().GlobalChartPageClusterChangedFlag);
        return page;
    }

    std::shared_ptr<datacluster> cp = std::make_shared<datacluster>();
    std::vector<std::shared_ptr<SourceNode>> sources;
};

TEST_F(ChartPageClusterTest, PagesStandInPageOrderWithTheirOwnColumns)
{
    const auto p = threePages();
    EXPECT_EQ(members(), (std::vector<datacluster*>{p[0]->dc.get(), p[1]->dc.get(), p[2]->dc.get()}));
    EXPECT_EQ(ids(), (std::vector<int32_t>{sources[0]->uniqueid, sources[1]->uniqueid, sources[2]->uniqueid}));
    EXPECT_EQ(inputs(), (std::vector{in(p[0]), in(p[1]), in(p[2])}));
    EXPECT_EQ(cp->InputSourceOutObjs.item(2), p[1]->dc->InputSourceOutObjs.item(1));
    EXPECT_EQ(outputs(), (std::vector{p[0]->output(1), p[1]->output(1), p[2]->output(1)}));
    // Inputs take the chart-page cluster's unique names; outputs keep their own.
    EXPECT_EQ(in(p[1])->uniquename, cp->InputColumnObjs.keyAt(2));
    EXPECT_EQ(p[1]->output(1)->uniquename, "MSFT Rank");
    EXPECT_EQ(cp->CPCluster, -1);
    EXPECT_EQ(cp->ChartPageClusterFlag, 0);
    for (const auto& x : p) {
        EXPECT_EQ(x->dc->chartpagecluster, cp);
        EXPECT_EQ(x->dc->IndexColumn(), cp->IndexColumn());
    }
    EXPECT_TRUE(Qortex2::globals().GlobalChartPageClusterChangedFlag);
    EXPECT_TRUE(boxes->calls.empty());
}

TEST_F(ChartPageClusterTest, InputsAreInsertedAtThePagePositionAndRemovedByIdentity)
{
    auto p = threePages();
    // Changing page 2's input inserts the new column before input 2 and removes the old one.
    const auto old = in(p[1]);
    p[1]->dc->ChangeInput(sources[1]->ref(1, sources[1]), 1, "Close", 0);
    EXPECT_NE(in(p[1]), old);
    EXPECT_EQ(inputs(), (std::vector{in(p[0]), in(p[1]), in(p[2])}));

    // Page 2 registering with one input present appends; with three, inserts before input 2.
    auto extra = std::make_shared<ColumnObject>();
    extra->name = "Extra";
    const auto ref = sources[1]->ref(1, sources[1]);
    cp->ChartPageCluster_RemoveInput(in(p[1])->uniqueid, 0);
    cp->ChartPageCluster_RemoveInput(in(p[2])->uniqueid, 0);
    cp->ChartPageCluster_AddInput(p[1]->dc->uniqueid, ref, extra, 9);
    EXPECT_EQ(inputs(), (std::vector{in(p[0]), extra}));
    cp->ChartPageCluster_AddInput(p[2]->dc->uniqueid, ref, in(p[2]), 1);
    auto extra2 = std::make_shared<ColumnObject>();
    cp->ChartPageCluster_AddInput(p[1]->dc->uniqueid, ref, extra2, 1);
    EXPECT_EQ(inputs(), (std::vector{in(p[0]), extra2, extra, in(p[2])}));
    EXPECT_EQ(cp->InputUsedFlag.count(), 4);
    EXPECT_EQ(cp->InputSourceOutObjs.count(), 4);

    // Removing all of page 2's inputs removes the one input at position 2.
    cp->ChartPageCluster_RemoveAllInputs(p[1]->dc->uniqueid);
    EXPECT_EQ(inputs(), (std::vector{in(p[0]), extra, in(p[2])}));
    cp->ChartPageCluster_RemoveInput(extra->uniqueid, 0);
    cp->ChartPageCluster_RemoveInput(in(p[2])->uniqueid, 0);
    cp->ChartPageCluster_RemoveAllInputs(p[1]->dc->uniqueid); // fewer than 2 inputs: none
    EXPECT_EQ(inputs(), (std::vector{in(p[0])}));
}

TEST_F(ChartPageClusterTest, APageThatJoinsAgainMovesToTheEnd)
{
    auto p = threePages();
    cp->ChartPageCluster_AddCluster(p[1]->dc);
    EXPECT_EQ(members(), (std::vector<datacluster*>{p[0]->dc.get(), p[2]->dc.get(), p[1]->dc.get()}));
    EXPECT_EQ(ids(), (std::vector<int32_t>{sources[0]->uniqueid, sources[2]->uniqueid, sources[1]->uniqueid}));
    EXPECT_EQ(inputs(), (std::vector{in(p[0]), in(p[2])}));
    EXPECT_EQ(outputs(), (std::vector{p[0]->output(1), p[2]->output(1)}));
}

TEST_F(ChartPageClusterTest, ANewPageOfTheSameInstrumentReplacesTheOldOne)
{
    auto p = threePages();
    auto again = node<SumNode>("MSFT Rank");
    connect(again, sources[1], 1, "Close");
    join(again);
    EXPECT_EQ(members(), (std::vector<datacluster*>{p[0]->dc.get(), p[2]->dc.get(), again->dc.get()}));
    EXPECT_EQ(ids(), (std::vector<int32_t>{sources[0]->uniqueid, sources[2]->uniqueid, sources[1]->uniqueid}));
    EXPECT_EQ(inputs(), (std::vector{in(p[0]), in(p[2]), in(again)}));
    EXPECT_EQ(outputs(), (std::vector{p[0]->output(1), p[2]->output(1), again->output(1)}));
}

TEST_F(ChartPageClusterTest, PagesWithoutAnInstrumentStandSideBySideAfterAMessage)
{
    auto a = node<SumNode>("A");
    auto b = node<SumNode>("B");
    cp->ChartPageCluster_AddCluster(a->dc);
    cp->ChartPageCluster_AddCluster(b->dc);
    EXPECT_EQ(ids(), (std::vector<int32_t>{0, 0}));
    EXPECT_EQ(members().size(), 2u);
    EXPECT_EQ(prompts(), QStringList(2, "ChartPageCluster AddCluster - Unexpected zero unique id"));
    EXPECT_EQ(boxes->calls.front().buttons, ui::vbOKOnly);
}

TEST_F(ChartPageClusterTest, ChangingAnOutputAppendsOrReplacesAtThePagePosition)
{
    auto p = threePages();
    auto replacement = std::make_shared<ColumnObject>();
    replacement->name = "New";
    cp->ChartPageCluster_ChangeOutput(p[2]->dc->uniqueid, replacement);
    EXPECT_EQ(outputs(), (std::vector{p[0]->output(1), p[1]->output(1), replacement}));

    cp->OutputColumns()->remove(3);
    cp->ChartPageCluster_ChangeOutput(p[2]->dc->uniqueid, p[2]->output(1)); // two outputs: appended
    EXPECT_EQ(outputs(), (std::vector{p[0]->output(1), p[1]->output(1), p[2]->output(1)}));
}

TEST_F(ChartPageClusterTest, RemovingAPageTakesItsInputAndOutputWhereThereAreAny)
{
    auto p = threePages();
    cp->ChartPageCluster_RemoveCluster(p[0]->dc->uniqueid);
    EXPECT_EQ(members(), (std::vector<datacluster*>{p[1]->dc.get(), p[2]->dc.get()}));
    EXPECT_EQ(inputs(), (std::vector{in(p[1]), in(p[2])}));
    EXPECT_EQ(outputs(), (std::vector{p[1]->output(1), p[2]->output(1)}));
    // Page 3 (now 2) without an input or output at its position: only the member and its id go.
    cp->ChartPageCluster_RemoveInput(in(p[2])->uniqueid, 0);
    cp->OutputColumns()->remove(2);
    cp->ChartPageCluster_RemoveCluster(p[2]->dc->uniqueid);
    EXPECT_EQ(members(), (std::vector<datacluster*>{p[1]->dc.get()}));
    EXPECT_EQ(ids(), (std::vector<int32_t>{sources[1]->uniqueid}));
    EXPECT_EQ(inputs(), (std::vector{in(p[1])}));
    EXPECT_EQ(outputs(), (std::vector{p[1]->output(1)}));
}

TEST_F(ChartPageClusterTest, ChangedFlagsAlsoForUnknownPagesExceptOutputChangesAndRemovals)
{
    threePages();
    const auto col = std::make_shared<ColumnObject>();
    const auto ref = sources[0]->ref(1, sources[0]);
    struct Case {
        const char* name;
        std::function<void()> op;
        bool sets;
    };
    const Case cases[] = {
        {"add input", [&] { cp->ChartPageCluster_AddInput(-5, ref, col, 1); }, true},
        {"remove input", [&] { cp->ChartPageCluster_RemoveInput(-5, -5); }, true},
        {"remove all inputs", [&] { cp->ChartPageCluster_RemoveAllInputs(-5); }, true},
        {"add output", [&] { cp->ChartPageCluster_AddOutput(col, 6.0); }, true},
        {"change output", [&] { cp->ChartPageCluster_ChangeOutput(-5, col); }, false},
        {"remove cluster", [&] { cp->ChartPageCluster_RemoveCluster(-5); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clearFlags();
        c.op();
        EXPECT_EQ(flagsSet(), c.sets);
    }
    EXPECT_EQ(cp->NumberInputs(), 3);
    EXPECT_EQ(members().size(), 3u);
}

TEST_F(ChartPageClusterTest, FreshPagesAreRegisteredAndMatchedOnTheUnionOfTheirDates)
{
    // Set up afresh: the input comes before the join, the output by name after it; neither
    // reaches the chart-page cluster until it refreshes.
    std::vector<std::shared_ptr<SumNode>> p;
    p.push_back(page("IBM", {1, 2, 4}, {10, 20, 40}));
    p.push_back(page("MSFT", {2, 3}, {200, 300}));
    for (auto& x : p) {
        x->dc->OutputColumns()->remove(1);
        x->dc->Setup_ChartPageCluster(cp);
        x->dc->AddOutput("Rank");
    }
    EXPECT_EQ(cp->NumberInputs(), 0);
    EXPECT_EQ(cp->numberoutputs(), 0);

    EXPECT_EQ(p[1]->dc->Refresh(0, 0, 1, 0, 0, {}, -1, -1, 0), -1);
    EXPECT_EQ(inputs(), (std::vector{in(p[0]), in(p[1])}));
    EXPECT_EQ(outputs(), (std::vector{p[0]->output(1), p[1]->output(1)}));
    EXPECT_EQ(valuesOf(*in(p[0])), (std::vector<float>{10, 20, kMissingFloat, 40}));
    EXPECT_EQ(valuesOf(*in(p[1])), (std::vector<float>{kMissingFloat, 200, 300, kMissingFloat}));
    EXPECT_EQ(p[0]->dc->NumberRows(), 4);
    EXPECT_EQ(p[1]->output(1)->NumberRows(), 4);
    EXPECT_EQ(p[0]->dc->IndexColumn()->NumberRows(), 4);
    // The pass is remembered: the other page's refresh answers without a second matching.
    EXPECT_EQ(cp->LastNormalRefreshId, 1);
    EXPECT_EQ(p[0]->dc->Refresh(0, 0, 1, 0, 0, {}, -1, -1, 0), -1);
    EXPECT_EQ(sources[0]->refreshes, 1);

    // A page that joined again has its columns taken at its new place.
    cp->ChartPageCluster_RemoveCluster(p[0]->dc->uniqueid);
    cp->ChartPageCluster_AddCluster(p[0]->dc);
    EXPECT_EQ(p[0]->dc->Refresh(0, 0, 2, 0, 0, {}, -1, -1, 0), -1);
    EXPECT_EQ(inputs(), (std::vector{in(p[1]), in(p[0])}));
    EXPECT_EQ(outputs(), (std::vector{p[1]->output(1), p[0]->output(1)}));
}

} // namespace
} // namespace corv::test
