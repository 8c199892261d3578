// Structure, look-ups, unique names and positions, editing of inputs and outputs.

#include "ModelTestSupport.h"

#include "model/detail/UniqueKey.h"

using namespace corv;
using namespace corv::test;

namespace {

class ClusterTest : public ModelTest {
protected:
    // An unconnected reference whose display name is `name`.
    static std::shared_ptr<OutputObject> ref(const QString& name)
    {
        auto r = std::make_shared<OutputObject>();
        r->NullColumnName = name;
        r->ColumnName = name;
        return r;
    }

    std::shared_ptr<datacluster> dc = std::make_shared<datacluster>();

    QStringList inputKeys() const
    {
        QStringList out;
        for (int i = 1; i <= dc->NumberInputs(); ++i)
            out << dc->InputColumnObjs.keyAt(i);
        return out;
    }
    QStringList outputKeys() const
    {
        QStringList out;
        const auto outs = dc->OutputColumns();
        for (int i = 1; i <= outs->count(); ++i)
            out << outs->keyAt(i);
        return out;
    }
    // Checks that the three input collections stay parallel.
    void expectParallel() const
    {
        ASSERT_EQ(dc->InputUsedFlag.count(), dc->NumberInputs());
        ASSERT_EQ(dc->InputSourceOutObjs.count(), dc->NumberInputs());
        for (int i = 1; i <= dc->NumberInputs(); ++i)
            EXPECT_EQ(dc->InputUsedFlag.keyAt(i), dc->InputColumnObjs.keyAt(i));
    }
};

} // namespace

TEST_F(ClusterTest, NewCluster)
{
    const int32_t before = ObjectModule::globals().UniqueIdCount;
    auto c = std::make_shared<datacluster>();
    EXPECT_EQ(c->uniqueid, before + 1);
    EXPECT_EQ(c->NumberInputs(), 0);
    EXPECT_EQ(c->numberoutputs(), 0);
    EXPECT_EQ(c->NumberRows(), 0);
    EXPECT_EQ(c->frequency, 6.0);
    EXPECT_EQ(c->FirstDate, -1);
    EXPECT_EQ(c->lastdate, 2958101);
    EXPECT_EQ(c->Object_Type, 130);
    EXPECT_EQ(c->IndexColumn(), nullptr);
    EXPECT_EQ(c->OutputColumn(V(1)), nullptr);
}

TEST_F(ClusterTest, SetupGivesTheDateColumn)
{
    dc->Setup(-1, 0, -1);
    EXPECT_EQ(dc->frequency, 6.0);
    EXPECT_EQ(dc->ORModeFlag, -1);
    const auto dates = dc->IndexColumn();
    ASSERT_NE(dates, nullptr);
    EXPECT_EQ(dates->name, "Date");
    EXPECT_EQ(dates->uniquename, "@#$Date@#$");
    EXPECT_EQ(dates->SaveDataValues, -1);
    dc->Setup(0, 6.0, 0);
    EXPECT_EQ(dc->IndexColumn(), dates); // a column named "Date" is kept
}

TEST_F(ClusterTest, UniqueInputNames)
{
    dc->Setup(0, 6, 0);
    EXPECT_EQ(dc->AddInput(ref("x"), "Close", 0, 0), "Close");
    EXPECT_EQ(dc->AddInput(ref("x"), "Close", 0, 0), "Close #2");
    EXPECT_EQ(dc->AddInput(ref("x"), "close", 0, 0), "close #3");
    EXPECT_EQ(dc->AddInput(ref("x"), "Close #2", 0, 0), "Close #2 #2");
    EXPECT_EQ(inputKeys(), (QStringList{"Close", "Close #2", "close #3", "Close #2 #2"}));
    EXPECT_EQ(dc->InputName(2), "Close"); // the name stays unless asked otherwise
    // The references are keyed by their own names, made unique independently.
    EXPECT_EQ(dc->InputSourceOutObjs.keyAt(1), "x");
    EXPECT_EQ(dc->InputSourceOutObjs.keyAt(2), "x #2");
    EXPECT_EQ(dc->InputSourceOutObjs.item(2)->uniquename, "x #2");
    // With the unique-name flag the column shows its unique name.
    EXPECT_EQ(dc->AddInput(ref("x"), "Close", -1, 0), "Close #4"); // close #3 takes #3
    EXPECT_EQ(dc->InputName(5), "Close #4");
    // Empty column name: the reference's name.
    EXPECT_EQ(dc->AddInput(ref("Volume"), "", 0, 0), "Volume");
    expectParallel();
    EXPECT_EQ(dc->NeedsRefreshing, -1);
}

TEST_F(ClusterTest, UniqueNameCandidatesAreSixteenBit)
{
    // A collection in which every candidate is taken: the counter overflows after " #32767".
    struct Taken {
        mutable QString last;
        bool contains(const QString& key) const
        {
            last = key;
            return true;
        }
    } taken;
    try {
        modeldetail::uniqueKey(taken, "Close");
        ADD_FAILURE();
    } catch (const err::RuntimeError& e) {
        EXPECT_EQ(e.number(), 6);
    }
    EXPECT_EQ(taken.last, "Close #32767");
}

TEST_F(ClusterTest, InputPositions)
{
    dc->Setup(0, 6, 0);
    dc->AddInput(ref("a"), "A", 0, 0);
    dc->AddInput(ref("b"), "B", 0, 0);
    dc->setInputRefreshFlag(V(1), 0);
    dc->AddInput(ref("c"), "C", 0, 1); // first
    dc->AddInput(ref("d"), "D", 0, 7); // beyond the end: appended
    EXPECT_EQ(inputKeys(), (QStringList{"C", "A", "B", "D"}));
    EXPECT_EQ(dc->InputSourceOutObjs.keyAt(1), "c");
    EXPECT_EQ(dc->InputUsedFlag.item(1), -1);
    EXPECT_EQ(dc->InputUsedFlag.item(2), 0); // A keeps its cleared flag
    EXPECT_EQ(dc->GetInputPosition("B"), 3);
    EXPECT_EQ(dc->GetInputPosition("b"), 0);
    expectParallel();
    // A position below 1 is a failure.
    EXPECT_THROW(dc->zzzz_AddUniqueInput(std::make_shared<ColumnObject>(), 0), err::RuntimeError);
}

TEST_F(ClusterTest, LookUps)
{
    auto src = node<SourceNode>("Prices", std::vector<double>{1, 2}, std::vector<std::vector<float>>{{1, 2}});
    dc->Setup(0, 6, 0);
    dc->AddInput(src->ref(1, src), "Close", 0, 0);
    dc->AddInput(ref("Other"), "Open", 0, 0);

    EXPECT_EQ(dc->InputSource(V("close")), dc->InputSourceOutObjs.item(1));
    EXPECT_EQ(dc->InputColumn(V("close")), dc->InputColumnObjs.item(1));
    EXPECT_EQ(dc->InputColumn(V("")), nullptr);
    EXPECT_THROW(dc->InputColumn(V("nope")), err::RuntimeError);
    EXPECT_THROW(dc->InputColumn(V(3)), err::RuntimeError);
    // Exact-match scans: "close" matches nothing.
    EXPECT_TRUE(dc->InputSourceType(V("close")).isEmpty());
    EXPECT_EQ(dc->IsInputColumnNull(V("close")), 0);
    EXPECT_TRUE(dc->InputDependencyCount(V("close")).isEmpty());
    EXPECT_EQ(dc->InputSourceType(V("Close")), rt::Variant::fromInteger(140));
    EXPECT_EQ(dc->InputDependencyCount(V("Close")), rt::Variant::fromLong(1));
    EXPECT_EQ(dc->GraphDependencyCount(V("Close")), rt::Variant::fromLong(0));
    EXPECT_TRUE(dc->InputDependencyCount(V(1)).isEmpty()); // positions not accepted
    EXPECT_EQ(dc->IsInputColumnNull(V(2)), -1);             // no column
    EXPECT_EQ(dc->IsInputColumnNull(V(1)), 0);

    EXPECT_EQ(dc->InputSource(V(3)), nullptr);
    EXPECT_EQ(dc->InputName(3), "");
    EXPECT_THROW(dc->InputSources(V(3)), err::RuntimeError);
    EXPECT_THROW(dc->InputUniqueName(3), err::RuntimeError);
    EXPECT_THROW(dc->InputSource(V(0)), err::RuntimeError);
    EXPECT_EQ(dc->InputSources(V("prices close")), dc->InputSourceOutObjs.item(1));

    dc->AddOutput("Result");
    EXPECT_EQ(dc->OutputColumn(V("RESULT")), dc->OutputColumns()->item(1));
    EXPECT_EQ(dc->OutputColumn(V(2)), nullptr);
    EXPECT_EQ(dc->OutputColumn(V("none")), nullptr);

    // Dropping the input lowers the source's dependency count.
    dc->RemoveInput(V("Close"));
    EXPECT_EQ(src->Dependency_Count, 0);
}

TEST_F(ClusterTest, RowCountOfPageClusters)
{
    dc->Setup(0, 6, 0);
    dc->AddOutput("Out");
    dc->IndexColumn()->setNumberRows(5);
    dc->OutputColumns()->item(1)->setNumberRows(3);
    EXPECT_EQ(dc->NumberRows(), 5);
    dc->ChartPageClusterFlag = -1;
    EXPECT_EQ(dc->NumberRows(), 3);
    dc->ChartPageClusterFlag = 0;
    dc->setNumberRows(4);
    EXPECT_EQ(dc->IndexColumn()->NumberRows(), 4);
    EXPECT_EQ(dc->OutputColumns()->item(1)->NumberRows(), 4);
}

TEST_F(ClusterTest, Outputs)
{
    dc->Setup(0, 6, -1);
    dc->AddOutput("Line");
    dc->AddOutput("Line");
    dc->InsertOutput("Top", 1);
    EXPECT_EQ(outputKeys(), (QStringList{"Top", "Line", "Line #2"}));
    EXPECT_EQ(dc->OutputColumns()->item(3)->SaveDataValues, -1);
    EXPECT_THROW(dc->InsertOutput("X", 0), err::RuntimeError);

    // Renaming to the same name changes nothing.
    dc->NeedsRefreshing = 0;
    const auto col = dc->OutputColumns()->item(2);
    dc->ChangeOutput(2, "Line");
    EXPECT_EQ(dc->NeedsRefreshing, 0);
    // A new name keeps the column at its position under a new key.
    dc->ChangeOutput(2, "top");
    EXPECT_EQ(outputKeys(), (QStringList{"Top", "top #2", "Line #2"}));
    EXPECT_EQ(dc->OutputColumns()->item(2), col);
    EXPECT_EQ(col->uniquename, "top #2");
    EXPECT_EQ(dc->NeedsRefreshing, -1);
    EXPECT_THROW(dc->ChangeOutput(4, "x"), err::RuntimeError);

    // Keeping the unique name: the key still gets a number when taken.
    auto extra = std::make_shared<ColumnObject>();
    extra->name = "Top";
    extra->uniquename = "Mine";
    dc->zzzz_AddUniqueOutput(extra, dc->frequency, 10, true);
    EXPECT_EQ(dc->OutputColumns()->keyAt(4), "Top #3"); // "top #2" is taken, case ignored
    EXPECT_EQ(extra->uniquename, "Mine");
}

TEST_F(ClusterTest, ChangeRemoveAndRenameInputs)
{
    dc->Setup(0, 6, 0);
    dc->AddInput(ref("Close"), "Close", 0, 0);
    dc->AddInput(ref("Open"), "Open", 0, 0);
    const auto old = dc->InputColumnObjs.item(1);

    dc->setInputRefreshFlag(V(1), 0);
    dc->ChangeInput(ref("Close"), 1, "", 0);
    EXPECT_EQ(dc->NumberInputs(), 2);
    EXPECT_NE(dc->InputColumnObjs.item(1), old);
    EXPECT_EQ(dc->InputUniqueName(1), "Close #2");
    EXPECT_EQ(dc->InputUsedFlag.item(1), -1);
    expectParallel();
    EXPECT_THROW(dc->ChangeInput(ref("x"), 3, "", 0), err::RuntimeError);

    // Text selectors match exactly; a miss removes nothing but marks the cluster.
    dc->NeedsRefreshing = 0;
    dc->RemoveInput(V("close #2"));
    EXPECT_EQ(dc->NumberInputs(), 2);
    EXPECT_EQ(dc->NeedsRefreshing, -1);
    dc->RemoveInput(V("Close #2"));
    EXPECT_EQ(inputKeys(), QStringList{"Open"});
    expectParallel();
    EXPECT_THROW(dc->RemoveInput(V(5)), err::RuntimeError);

    // Renaming: a new unique name, the flag set, the reference re-keyed from its name.
    dc->setInputRefreshFlag(V("Open"), 0);
    dc->InputSourceOutObjs.item(1)->ColumnName = "Opening";
    dc->zzz_RenameInput(1, "Start #4", -1);
    EXPECT_EQ(dc->InputName(1), "Start");
    EXPECT_EQ(dc->InputUniqueName(1), "Start");
    EXPECT_EQ(dc->InputUsedFlag.item(1), -1);
    EXPECT_EQ(dc->InputSourceOutObjs.keyAt(1), "Opening");
    expectParallel();

    dc->RemoveAllInputs();
    EXPECT_EQ(dc->NumberInputs(), 0);
    expectParallel();
}

TEST_F(ClusterTest, UsedFlags)
{
    dc->Setup(0, 6, 0);
    dc->AddInput(ref("a"), "A", 0, 0);
    dc->AddInput(ref("b"), "B", 0, 0);
    dc->NeedsRefreshing = 0;
    dc->setInputRefreshFlag(V("B"), -1); // already set
    EXPECT_EQ(dc->NeedsRefreshing, 0);
    dc->setInputRefreshFlag(V("B"), 0);
    EXPECT_EQ(dc->NeedsRefreshing, -1);
    EXPECT_EQ(dc->InputRefreshFlag(V("B")), 0);
    EXPECT_EQ(dc->InputRefreshFlag(V(2)), 0);
    EXPECT_EQ(dc->InputRefreshFlag(V("b")), 0); // exact: no match reads 0
    EXPECT_EQ(dc->InputRefreshFlag(V(1)), -1);
    EXPECT_EQ(dc->InputUsedFlag.keyAt(2), "B");
    dc->setInputRefreshFlag(V(5), 0); // beyond the inputs: nothing
    EXPECT_THROW(dc->InputRefreshFlag(V(5)), err::RuntimeError);
    expectParallel();
}

TEST_F(ClusterTest, UniqueObjectNumbers)
{
    auto ts1 = node<SumNode>("Trading Strategy", int16_t(180));
    auto ts2 = node<SumNode>("Trading Strategy #2", int16_t(180));
    auto ind = node<SumNode>("Trading Strategy", int16_t(100));
    dc->Setup(0, 6, 0);
    EXPECT_EQ(dc->GetUniqueObjectNumber(180, "Trading Strategy"), 1);
    dc->AddInput(ts2->ref(1, ts2), "Trading Strategy #2", 0, 0);
    EXPECT_EQ(dc->GetUniqueObjectNumber(180, "Trading Strategy"), 1);
    dc->AddInput(ts1->ref(1, ts1), "Trading Strategy", 0, 0);
    dc->AddInput(ind->ref(1, ind), "Trading Strategy", 0, 0); // another type: not counted
    EXPECT_EQ(dc->GetUniqueObjectNumber(180, "Trading Strategy"), 3);
    EXPECT_EQ(dc->GetUniqueObjectNumber(180, "Trading Strategy #7"), 3);
    EXPECT_EQ(dc->GetUniqueObjectNumber(180, "trading strategy"), 1); // root names compare exactly
}

TEST_F(ClusterTest, OutputReferencePositions)
{
    dc->Setup(0, 6, 0);
    dc->AddOutput("First");
    dc->AddOutput("Second");
    OutputObject r;
    r.NullColumnName = "Second";
    EXPECT_EQ(dc->GetOutObjPosition(r, 6), 2); // no column: matched by name alone
    r.NullColumnName = "Nothing";
    EXPECT_EQ(dc->GetOutObjPosition(r, 6), 0);
    r.col = dc->OutputColumns()->item(1);
    EXPECT_EQ(dc->GetOutObjPosition(r, 0), 1); // by identity
    // A coarser frequency searches the outputs kept for it.
    auto weekly = std::make_shared<ColumnObject>();
    weekly->name = "Nothing";
    dc->zzzz_AddUniqueOutput(weekly, 5, 1, false);
    r.col.reset();
    EXPECT_EQ(dc->GetOutObjPosition(r, 5), 1);
    EXPECT_EQ(dc->GetOutObjPosition(r, 6), 0);
}

TEST_F(ClusterTest, PageClustersRepeatTheEdits)
{
    // The page's merged instrument upstream names the page in the chart-page cluster.
    auto merged = node<SourceNode>("Merged", std::vector<double>{1}, std::vector<std::vector<float>>{{1}});
    merged->Object_Type = 230;
    auto page = node<SumNode>("Page");
    auto viaMerged = merged->ref(1, merged);
    viaMerged->GeneralNameFlag = true;
    page->dc->AddInput(viaMerged, "Merged", 0, 0);
    auto cp = std::make_shared<datacluster>();
    page->dc->Setup_ChartPageCluster(cp);
    EXPECT_TRUE(boxes->calls.empty());
    EXPECT_EQ(cp->CPCluster, -1);
    EXPECT_EQ(page->dc->IndexColumn(), cp->IndexColumn());
    ASSERT_EQ(cp->CPClusters.count(), 1);
    EXPECT_EQ(cp->CPChartPageUniqueIds.item(1), merged->uniqueid);

    auto r = ref("Close");
    page->dc->AddInput(r, "Close", 0, 0);
    EXPECT_EQ(cp->NumberInputs(), 1); // page 1: entered at position 1
    EXPECT_EQ(cp->InputColumnObjs.item(1), page->dc->InputColumnObjs.item(2));
    EXPECT_EQ(cp->InputSourceOutObjs.item(1), r);

    // InsertOutput hands over the very same column object; AddOutput does not touch it.
    const int before = cp->numberoutputs();
    page->dc->InsertOutput("Extra", 1);
    EXPECT_EQ(cp->numberoutputs(), before + 1);
    EXPECT_EQ(cp->OutputColumns()->item(cp->numberoutputs()), page->dc->OutputColumns()->item(1));
    page->dc->AddOutput("Local");
    EXPECT_EQ(cp->numberoutputs(), before + 1);

    // ChangeOutput calls the chart-page cluster also when the name is unchanged.
    cp->NeedsRefreshing = 0;
    page->dc->ChangeOutput(1, "Extra");
    EXPECT_EQ(cp->NeedsRefreshing, -1);
    EXPECT_EQ(cp->OutputColumns()->item(1), page->dc->OutputColumns()->item(1));

    page->dc->RemoveInput(V("Close"));
    EXPECT_EQ(cp->NumberInputs(), 0);
    EXPECT_EQ(page->dc->NumberInputs(), 1);
    cp->NeedsRefreshing = 0;
    page->dc->RemoveAllInputs();
    EXPECT_EQ(cp->NeedsRefreshing, -1);
    EXPECT_TRUE(Qortex2::globals().GlobalChartPageClusterChangedFlag);

    // A page without a merged instrument upstream reports the zero identity.
    auto lone = std::make_shared<datacluster>();
    cp->ChartPageCluster_AddCluster(lone);
    EXPECT_EQ(prompts(), QStringList{"ChartPageCluster AddCluster - Unexpected zero unique id"});
}
