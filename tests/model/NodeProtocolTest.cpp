// Node protocol: identities, pass counters, memos on diamonds and cycles, family-tree modes,
// unanswered operations.

#include "GraphTestSupport.h"

#include <limits>

using namespace corv;
using namespace corv::test;

namespace {

class NodeProtocolTest : public GraphTest {
protected:
    static int16_t refresh(const std::shared_ptr<Node>& n, int32_t id, int16_t circ = 0)
    {
        return n->Refresh(0, 0, id, circ, rt::Variant(), -1, -1);
    }
};

} // namespace

TEST_F(NodeProtocolTest, IdentitiesComeFromOneCounterAndAreNeverReused)
{
    // A fresh program state: the first object constructed is number 1.
    EXPECT_EQ(ObjectModule::globals().UniqueIdCount, 0);
    auto first = std::make_shared<OutputObject>();
    EXPECT_EQ(first->uniqueid, 1);
    auto dates = std::make_shared<DateColumnObject>();
    auto col = std::make_shared<ColumnObject>();
    auto dc = std::make_shared<datacluster>();
    auto n = std::make_shared<GraphNode>(ObjType::kIndicator, "I", false);
    EXPECT_EQ(dates->uniqueid, 2);
    EXPECT_EQ(col->uniqueid, 3);
    EXPECT_EQ(dc->uniqueid, 4);
    EXPECT_EQ(n->uniqueid, 5);
    EXPECT_EQ(ObjectModule::globals().UniqueIdCount, 5);

    // A restored object is a new object with a new identity.
    n->dc = std::make_shared<datacluster>();
    const auto saved = saveInPass(n);
    const auto back = restoreInPass<GraphNode>(saved);
    EXPECT_GT(back->uniqueid, n->dc->uniqueid);
    EXPECT_NE(back->uniqueid, n->uniqueid);
    EXPECT_NE(back->dc->uniqueid, n->dc->uniqueid);
}

TEST_F(NodeProtocolTest, CountersOverflowBeforeAnyNodeIsVisited)
{
    auto& g = ObjectModule::globals();
    struct Case {
        const char* name;
        int32_t* counter;
        int32_t (*next)();
    };
    const Case cases[] = {
        {"NewUniqueId", &g.UniqueIdCount, ObjectModule::NewUniqueId},
        {"NewRefreshId", &g.RefreshIdCount, ObjectModule::NewRefreshId},
        {"NewCircularRefreshId", &g.CircularRefreshIdCount, ObjectModule::NewCircularRefreshId},
        {"NewUnsetupCircularRefreshId", &g.UnsetupCircularRefreshIdCount, ObjectModule::NewUnsetupCircularRefreshId},
        {"NewFamilyTreeSearchId", &g.FamilyTreeSearchIdCount, ObjectModule::NewFamilyTreeSearchId},
        {"NewRefreshNameId", &g.RefreshNameIdCount, ObjectModule::NewRefreshNameId},
        {"NewPropagateNameChangeId", &g.PropagateNameChangeIdCount, ObjectModule::NewPropagateNameChangeId},
        {"NewFreeMemoryId", &g.FreeMemoryIdCount, ObjectModule::NewFreeMemoryId},
        {"NewProcessOrdersId", &g.ProcessOrdersIdCount, ObjectModule::NewProcessOrdersId},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        *c.counter = std::numeric_limits<int32_t>::max() - 1;
        EXPECT_EQ(c.next(), std::numeric_limits<int32_t>::max());
        EXPECT_EQ(errorOf([&] { c.next(); }), 6);
        EXPECT_EQ(*c.counter, std::numeric_limits<int32_t>::max());
    }
    // The file-collection walk's counter lives with the shared helpers.
    QORTEX1::globals().FileCollectIDCount = std::numeric_limits<int32_t>::max();
    EXPECT_EQ(errorOf([] { ObjectModule::NewFileCollectId(); }), 6);

    // Construction of an object fails the same way: no identity is handed out twice.
    g.UniqueIdCount = std::numeric_limits<int32_t>::max();
    EXPECT_EQ(errorOf([] { std::make_shared<OutputObject>(); }), 6);
    EXPECT_EQ(errorOf([] { std::make_shared<DateColumnObject>(); }), 6);
}

TEST_F(NodeProtocolTest, DiamondIsRefreshedOncePerWalk)
{
    // prices feeds b and c; both feed d.
    auto prices = gnode(ObjType::kMergedInstrument, "Prices");
    prices->changed = true;
    auto b = gnode(ObjType::kIndicator, "B");
    auto c = gnode(ObjType::kIndicator, "C");
    auto d = gnode(ObjType::kIndicator, "D");
    feed(b, prices);
    feed(c, prices);
    feed(d, b);
    feed(d, c);

    const int32_t id = ObjectModule::NewRefreshId();
    EXPECT_EQ(refresh(d, id), -1);
    EXPECT_EQ(prices->refreshes, 1);
    EXPECT_EQ(b->refreshes, 1);
    EXPECT_EQ(c->refreshes, 1);
    // A second visit in the same walk answers the first visit's answer.
    EXPECT_EQ(refresh(b, id), -1);
    EXPECT_EQ(b->refreshes, 1);
    // The next walk does the work again; the circular memo is separate from the normal one.
    EXPECT_EQ(refresh(d, ObjectModule::NewRefreshId()), -1);
    EXPECT_EQ(prices->refreshes, 2);
    refresh(d, id, -1);
    EXPECT_EQ(prices->refreshes, 3);
    EXPECT_EQ(d->LastNormalRefreshId, id + 1);
}

TEST_F(NodeProtocolTest, CycleThroughAStrategyAnswersFromThePreviousWalk)
{
    // strategy -> indicator -> strategy (the indicator reads the strategy's output).
    auto strategy = gnode(ObjType::kTradingStrategy, "Trading Strategy");
    auto indicator = gnode(ObjType::kIndicator, "Ind");
    strategy->output(1);
    feed(indicator, strategy);
    feed(strategy, indicator);

    strategy->LastNormalRefreshResult = 0;
    const int32_t id = ObjectModule::NewRefreshId();
    indicator->changed = true;
    EXPECT_EQ(refresh(strategy, id), -1);
    EXPECT_EQ(strategy->refreshes, 1);
    EXPECT_EQ(indicator->refreshes, 1);

    // The strategy answers an id not greater than the one it saw from its memo (an outer walk
    // resumed after an inner one); the indicator only an equal id.
    const int32_t inner = ObjectModule::NewRefreshId();
    refresh(strategy, inner);
    EXPECT_EQ(strategy->refreshes, 2);
    refresh(strategy, id);
    EXPECT_EQ(strategy->refreshes, 2);
    refresh(indicator, id);
    EXPECT_EQ(indicator->refreshes, 3);

    // Break the cycle so that the nodes can go.
    strategy->TerminateCircular();
}

TEST_F(NodeProtocolTest, MemoRules)
{
    int32_t last = 0;
    EXPECT_FALSE(ObjectModule::RepeatVisit(last, 5));
    EXPECT_TRUE(ObjectModule::RepeatVisit(last, 5));
    EXPECT_FALSE(ObjectModule::RepeatVisit(last, 4));
    EXPECT_EQ(last, 4);
    EXPECT_TRUE(ObjectModule::RepeatVisit(last, 3, ObjectModule::MemoRule::NotGreater));
    EXPECT_TRUE(ObjectModule::RepeatVisit(last, 4, ObjectModule::MemoRule::NotGreater));
    EXPECT_FALSE(ObjectModule::RepeatVisit(last, 9, ObjectModule::MemoRule::NotGreater));

    // A visit coming back while the node's own visit runs is a repeat; the family-tree result
    // reads 0 meanwhile.
    int32_t id = 0;
    int32_t result = 7;
    int32_t seenInside = -1;
    const int32_t answer = ObjectModule::MemoVisit<int32_t>(
        id, result, 3, ObjectModule::MemoRule::SameId,
        [&] {
            seenInside = ObjectModule::MemoVisit<int32_t>(id, result, 3, ObjectModule::MemoRule::SameId, [] { return 9; });
            return -1;
        },
        true);
    EXPECT_EQ(seenInside, 0);
    EXPECT_EQ(answer, -1);
    EXPECT_EQ(result, -1);
}

TEST_F(NodeProtocolTest, FamilyTreeSearchModes)
{
    auto merged = gnode(ObjType::kMergedInstrument, "IBM");
    auto other = gnode(ObjType::kMergedInstrument, "MSFT");
    auto ind = gnode(ObjType::kIndicator, "Ind");
    auto top = gnode(ObjType::kPrediction, "Pred");
    ind->dc->AddInput(refTo(merged, 1, -1), QString(), 0, 0); // the page's own instrument
    ind->dc->AddInput(refTo(other, 1, 0), QString(), 0, 0);
    feed(top, ind);

    // Mode 1 on the target itself answers -1 without visiting its inputs.
    EXPECT_EQ(ind->OBJ_FamilyTreeSearch(1, ind->uniqueid, ObjectModule::NewFamilyTreeSearchId(), {}), -1);
    EXPECT_EQ(merged->familyVisits, 0);
    EXPECT_EQ(top->OBJ_FamilyTreeSearch(1, other->uniqueid, ObjectModule::NewFamilyTreeSearchId(), {}), -1);
    EXPECT_EQ(top->OBJ_FamilyTreeSearch(1, 99999, ObjectModule::NewFamilyTreeSearchId(), {}), 0);
    // Mode 3: the general-name reference onto a merged instrument answers its identity without
    // visiting it.
    const int before = merged->familyVisits;
    EXPECT_EQ(top->OBJ_FamilyTreeSearch(3, -1, ObjectModule::NewFamilyTreeSearchId(), {}), merged->uniqueid);
    EXPECT_EQ(merged->familyVisits, before);
    // Without a general-name reference the search goes into the instrument, where nothing answers.
    auto plain = gnode(ObjType::kIndicator, "Plain");
    feed(plain, other);
    const int otherBefore = other->familyVisits;
    EXPECT_EQ(plain->OBJ_FamilyTreeSearch(3, -1, ObjectModule::NewFamilyTreeSearchId(), {}), 0);
    EXPECT_EQ(other->familyVisits, otherBefore + 1);
    // A cluster without inputs answers 0; mode 2 finds a page cluster.
    auto lone = std::make_shared<datacluster>();
    EXPECT_EQ(lone->OBJ_FamilyTreeSearch(1, 5, ObjectModule::NewFamilyTreeSearchId(), {}), 0);
    EXPECT_EQ(top->OBJ_FamilyTreeSearch(2, -1, ObjectModule::NewFamilyTreeSearchId(), {}), 0);
    ind->dc->ChartPageClusterFlag = -1;
    EXPECT_EQ(top->OBJ_FamilyTreeSearch(2, -1, ObjectModule::NewFamilyTreeSearchId(), {}), -1);
    ind->dc->ChartPageClusterFlag = 0;
}

TEST_F(NodeProtocolTest, TimeZoneAndFileCollectionWalks)
{
    auto merged = gnode(ObjType::kMergedInstrument, "IBM");
    auto ind = gnode(ObjType::kIndicator, "Ind");
    ind->shiftsTime = true;
    auto top = gnode(ObjType::kAlert, "Alert");
    feed(ind, merged);
    feed(top, ind);
    feed(top, ind);

    // The indicator is asked twice in one walk and shifts once; the second visit answers false.
    const int32_t tz = 1;
    EXPECT_EQ(top->OBJ_TimeZoneChange(1.0, tz), -1);
    EXPECT_EQ(ind->timeZoneShifts, 1);
    EXPECT_EQ(ind->OBJ_TimeZoneChange(1.0, tz), 0);
    EXPECT_EQ(merged->timeZoneShifts, 0); // references do not pass it to instruments

    // File collection: an id lower than one already seen does nothing.
    const int32_t fc = ObjectModule::NewFileCollectId();
    top->OBJ_FileCollect(fc);
    EXPECT_EQ(merged->fileCollects, 1);
    EXPECT_EQ(merged->otherInstrumentFlags, std::vector<int16_t>{-1});
    top->OBJ_FileCollect(fc);
    ind->OBJ_FileCollect(fc - 1);
    EXPECT_EQ(merged->fileCollects, 1);
}

TEST_F(NodeProtocolTest, UnansweredOperationsRaise438)
{
    Node bare;
    EXPECT_EQ(errorOf([&] { bare.Refresh(0, 0, 1, 0, {}, -1, -1); }), 438);
    EXPECT_EQ(errorOf([&] { bare.OBJ_TimeZoneChange(1, 1); }), 438);
    EXPECT_EQ(errorOf([&] { bare.TerminateCircular(); }), 438);
    EXPECT_EQ(errorOf([&] { bare.propertyarray(); }), 438);
    EXPECT_EQ(errorOf([&] { bare.OBJ_FileCollect(1, -1); }), 438);
    EXPECT_EQ(bare.data(), nullptr);
}

TEST_F(NodeProtocolTest, CircularPassRoundAStrategysCycle)
{
    auto strategy = gnode(ObjType::kTradingStrategy, "Trading Strategy");
    auto prices = gnode(ObjType::kMergedInstrument, "IBM");
    auto ind = gnode(ObjType::kIndicator, "Ind");
    // The indicator reads one of the strategy's own computed outputs (not one of its fixed
    // result columns, which never close a cycle).
    feed(ind, strategy, 5);
    feed(strategy, ind);
    feed(strategy, prices);

    // Set-up: the strategy's cluster marks the inputs that depend on the strategy.
    strategy->dc->Setup_RefreshCircular(strategy->uniqueid, {});
    EXPECT_EQ(strategy->dc->indivflag, (std::vector<int16_t>{-1, 0}));
    // The circular refresh comes back round the cycle to the strategy and ends there.
    const int32_t id = ObjectModule::NewCircularRefreshId();
    refresh(strategy, id, -1);
    EXPECT_EQ(strategy->refreshes, 1);
    EXPECT_EQ(ind->refreshes, 1);
    EXPECT_EQ(strategy->LastNormalRefreshId, 0); // the normal memo is untouched

    // Bar by bar: the cycle is walked once, the strategy ends the recursion, the prices are not
    // asked.
    double begin = 1;
    strategy->dc->RefreshCircular(begin, 2, strategy->uniqueid, {});
    EXPECT_EQ(ind->circularCalls, 1);
    EXPECT_EQ(strategy->circularCalls, 1);
    EXPECT_EQ(prices->circularCalls, 0);

    // The end of the pass reaches every node of the cycle once.
    strategy->dc->OBJ_Unsetup_RefreshCircular(ObjectModule::NewUnsetupCircularRefreshId());
    EXPECT_TRUE(strategy->dc->indivflag.empty());
    EXPECT_EQ(ind->LastUnsetupRefreshCicularId, ObjectModule::globals().UnsetupCircularRefreshIdCount);
    strategy->TerminateCircular();
}
