// Output reference: display names, null test, holder counters, alias mapping, forwarding of the
// walks and the end of a reference.

#include "GraphTestSupport.h"

#include "core/rt/Missing.h"

using namespace corv;
using namespace corv::test;

namespace {

class OutputObjectTest : public GraphTest {
protected:
    static int16_t refresh(OutputObject& r, int32_t id, const rt::Variant& alias = {})
    {
        return r.Refresh(0, 0, id, 0, alias, -1, -1);
    }
};

// Records the catalogue releases.
class CatalogueSpy : public InstrumentCacheRelease {
public:
    void InstFileObjRelease(int32_t index, double frequency, int32_t uniqueid) override
    {
        calls.push_back({index, frequency, uniqueid});
    }
    struct Call {
        int32_t index;
        double frequency;
        int32_t uniqueid;
    };
    std::vector<Call> calls;
};

} // namespace

TEST_F(OutputObjectTest, DisplayNames)
{
    auto ibm = gnode(ObjType::kMergedInstrument, "IBM");
    struct Case {
        int16_t general;
        QString rename; // "-" keeps the column's name
        QString sourceName;
        QString expected;
    };
    const Case cases[] = {
        {-1, "-", "IBM", "Close"},     {0, "-", "IBM", "IBM Close"},    {0, "My Close", "IBM", "My Close"},
        {0, "-", "", "Close"},         {-1, "", "IBM", "<id>"},         {0, "", "IBM", "<id>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "general " << c.general << ", rename \"" << c.rename.toStdString()
                                          << "\", source \"" << c.sourceName.toStdString() << '"');
        ibm->name = c.sourceName;
        auto r = refTo(ibm, 1, c.general);
        if (c.rename != "-")
            r->ColumnName = c.rename;
        const QString expected = c.expected == "<id>" ? QString::number(r->uniqueid) : c.expected;
        EXPECT_EQ(r->name(), expected);
        EXPECT_EQ(r->GeneralName().toString(), r->ColumnName);
    }
    // A reference without a column name and without a rename shows its identity.
    OutputObject empty;
    EXPECT_EQ(empty.name(), QString::number(empty.uniqueid));
}

TEST_F(OutputObjectTest, NullTest)
{
    auto src = gnode(ObjType::kIndicator, "Ind");
    auto r = refTo(src);
    EXPECT_EQ(r->IsNull(), -1); // a column with no rows
    src->dc->setNumberRows(3);
    r->col->Fill(kMissingFloat);
    EXPECT_EQ(r->IsNull(), -1);
    r->col->setRow(3, 0.0f);
    EXPECT_EQ(r->IsNull(), 0);
    // Only the rows the source has count.
    src->dc->IndexColumn()->setNumberRows(2);
    EXPECT_EQ(r->IsNull(), -1);
    OutputObject none;
    EXPECT_EQ(none.IsNull(), -1);
}

TEST_F(OutputObjectTest, CountsFollowSetUpAndEnd)
{
    auto src = gnode(ObjType::kIndicator, "Ind");
    {
        auto dep = refTo(src, 1, 0, -1);
        auto chart = refTo(src, 1, 0, 0);
        auto other = refTo(src, 1, 0, -999);
        EXPECT_EQ(src->Dependency_Count, 1);
        EXPECT_EQ(src->Graph_Count, 1);

        // Two references refreshed in one walk: the source works once, each counts once.
        const int32_t id = ObjectModule::NewRefreshId();
        refresh(*dep, id);
        refresh(*chart, id);
        refresh(*dep, ObjectModule::NewRefreshId());
        EXPECT_EQ(src->refreshes, 2);
        EXPECT_EQ(src->Refresh_Count, 2);
        EXPECT_EQ(dep->RefreshCountFlag(), -1);
        // A memory release gives back exactly the counts held.
        dep->OBJ_FreeMemory(0, 0, ObjectModule::NewFreeMemoryId());
        dep->OBJ_FreeMemory(0, 0, ObjectModule::NewFreeMemoryId());
        EXPECT_EQ(src->Refresh_Count, 1);
        EXPECT_EQ(src->freeCalls.size(), 2u);
        src->freeCalls.clear();
    }
    // The last holders ended: the counters are back at 0 and the source released its memory
    // once per reference that left it without holders (the -999 one counts nowhere).
    EXPECT_EQ(src->Dependency_Count, 0);
    EXPECT_EQ(src->Graph_Count, 0);
    EXPECT_EQ(src->Refresh_Count, 0);
    ASSERT_FALSE(src->freeCalls.empty());
    for (const auto& call : src->freeCalls)
        EXPECT_EQ(call, (std::pair<int16_t, int16_t>{-1, 0}));
}

TEST_F(OutputObjectTest, EndOfTheLastDependantReleasesTheSource)
{
    auto ind = gnode(ObjType::kIndicator, "Ind");
    auto shown = refTo(ind, 1, 0, 0);
    auto dep = refTo(ind, 1, 0, -1);
    dep.reset();
    EXPECT_TRUE(ind->freeCalls.empty()); // a chart still shows it
    shown.reset();
    EXPECT_EQ(ind->freeCalls, (std::vector<std::pair<int16_t, int16_t>>{{-1, 0}}));
    // A -999 reference changes no counter but still releases a source whose counts allow it.
    auto other = refTo(ind, 1, 0, -999);
    other.reset();
    EXPECT_EQ(ind->freeCalls.size(), 2u);
    EXPECT_EQ(ind->Dependency_Count, 0);
    EXPECT_EQ(ind->Graph_Count, 0);
}

TEST_F(OutputObjectTest, EndReleasesCatalogueEntryOrStrategyCycle)
{
    auto spy = std::make_shared<CatalogueSpy>();
    AppContext::current().setService<InstrumentCacheRelease>(spy);

    auto merged = gnode(ObjType::kMergedInstrument, "IBM");
    refTo(merged).reset();
    EXPECT_TRUE(spy->calls.empty()); // instarrayindex 0: memory only
    EXPECT_EQ(merged->freeCalls.size(), 1u);
    merged->instarrayindex = 7;
    auto r = refTo(merged);
    r->NullColumnfrequency = 5;
    r.reset();
    ASSERT_EQ(spy->calls.size(), 1u);
    EXPECT_EQ(spy->calls[0].index, 7);
    EXPECT_EQ(spy->calls[0].frequency, 5);
    EXPECT_EQ(spy->calls[0].uniqueid, merged->uniqueid);

    // A circular strategy: its own cycle accounts for one dependant.
    auto strategy = gnode(ObjType::kTradingStrategy, "Trading Strategy");
    auto cycle = refTo(strategy);
    strategy->DependencyCountWithCircular = 1;
    auto outside = refTo(strategy);
    outside.reset();
    EXPECT_EQ(strategy->terminations, 1);
    EXPECT_EQ(strategy->dc, nullptr);
}

TEST_F(OutputObjectTest, AliasSubstituteIsRefreshedWithoutCounting)
{
    auto original = gnode(ObjType::kTradingStrategy, "Trading Strategy");
    auto copy = gnode(ObjType::kTradingStrategy, "Trading Strategy");
    auto map = std::make_shared<ObjAlias>();
    map->SetObjectAlias(original, copy);
    const auto alias = rt::Variant::fromObject(map);

    auto r = refTo(original);
    refresh(*r, ObjectModule::NewRefreshId(), alias);
    EXPECT_EQ(original->refreshes, 0);
    EXPECT_EQ(copy->refreshes, 1);
    EXPECT_EQ(original->Refresh_Count, 0);
    EXPECT_EQ(copy->Refresh_Count, 0);
    EXPECT_EQ(r->RefreshCountFlag(), 0);
    // Family-tree search and circular refresh go to the substitute too.
    EXPECT_EQ(r->OBJ_FamilyTreeSearch(1, copy->uniqueid, ObjectModule::NewFamilyTreeSearchId(), alias), -1);
    double start = 1;
    r->RefreshCircular(start, 2, 0, alias);
    EXPECT_EQ(copy->circularCalls, 1);
    EXPECT_EQ(original->circularCalls, 0);
    // Without the map the source itself is refreshed and counted.
    refresh(*r, ObjectModule::NewRefreshId());
    EXPECT_EQ(original->refreshes, 1);
    EXPECT_EQ(original->Refresh_Count, 1);
}

TEST_F(OutputObjectTest, ForwardingRules)
{
    auto merged = gnode(ObjType::kMergedInstrument, "IBM");
    auto hedge = gnode(ObjType::kSyntheticInstrument, "Spread");
    auto ind = gnode(ObjType::kIndicator, "Ind");
    ind->shiftsTime = true;

    // Time zones reach computing sources only.
    EXPECT_EQ(refTo(merged)->OBJ_TimeZoneChange(1, 1), 0);
    EXPECT_EQ(refTo(hedge)->OBJ_TimeZoneChange(1, 2), 0);
    EXPECT_EQ(merged->timeZoneShifts + hedge->timeZoneShifts, 0);
    EXPECT_EQ(refTo(ind)->OBJ_TimeZoneChange(1, 3), -1);

    // File collection: forwarded once per id; a merged instrument learns whether it is another
    // instrument's data (the complement of the general-name flag).
    auto general = refTo(merged, 1, -1);
    auto plain = refTo(merged, 1, 0);
    general->OBJ_FileCollect(4);
    general->OBJ_FileCollect(4);
    general->OBJ_FileCollect(3);
    plain->OBJ_FileCollect(4);
    EXPECT_EQ(merged->otherInstrumentFlags, (std::vector<int16_t>{0, -1}));

    // A reference without a source answers false / 0 and does nothing.
    OutputObject none;
    EXPECT_EQ(none.Refresh(0, 0, 1, 0, {}, -1, -1), 0);
    EXPECT_EQ(none.OBJ_FamilyTreeSearch(1, 1, 1, {}), 0);
    EXPECT_EQ(none.OBJ_TimeZoneChange(1, 1), 0);
    none.OBJ_FreeMemory(-1, -1, 1);
    none.OBJ_RefreshNames(1);
}

TEST_F(OutputObjectTest, NameRefreshAndPropagation)
{
    auto ind = gnode(ObjType::kIndicator, "Ind");
    auto follows = refTo(ind);
    auto renamed = refTo(ind);
    renamed->ColumnName = "Mine";
    ind->output(1)->name = "Average";
    follows->OBJ_RefreshNames(1);
    renamed->OBJ_RefreshNames(1);
    EXPECT_EQ(follows->ColumnName, "Average");
    EXPECT_EQ(follows->NullColumnName, "Average");
    EXPECT_EQ(renamed->ColumnName, "Mine");
    EXPECT_EQ(renamed->NullColumnName, "Average");
    EXPECT_EQ(ind->nameRefreshes, 1);

    // A renamed reference onto a strategy renames the strategy.
    auto strategy = gnode(ObjType::kTradingStrategy, "Trading Strategy");
    strategy->output(1)->name = "Trading Strategy";
    auto onto = refTo(strategy);
    onto->ColumnName = "Breakout";
    onto->OBJ_RefreshNames(2);
    EXPECT_EQ(strategy->name, "Breakout");
    // A strategy renumbered keeps references that differ only by the number suffix in step.
    strategy->name = "Breakout #2";
    onto->NullColumnName = "Other";
    onto->OBJ_RefreshNames(3);
    EXPECT_EQ(onto->ColumnName, "Breakout #2");

    // Propagation: the reference onto the renamed node and column takes the new name; a
    // strategy also receives the walk.
    onto->ColumnName = "Old";
    onto->OBJ_PropagateNameChange("New", "Old", strategy->uniqueid, 1);
    EXPECT_EQ(onto->ColumnName, "New");
    EXPECT_EQ(strategy->propagations, 1);
    follows->OBJ_PropagateNameChange("X", "Average", 99999, 2);
    EXPECT_EQ(follows->ColumnName, "Average");
    EXPECT_EQ(ind->propagations, 1);
}
