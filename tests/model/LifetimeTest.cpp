// Lifetime of a node graph: closing the references a chart holds frees every node, also round
// the cycle of a circular strategy, also after the graph went through a saved form.

#include "GraphTestSupport.h"

using namespace corv;
using namespace corv::test;

namespace {

class LifetimeTest : public GraphTest {
protected:
    // data source -> indicator -> strategy, and strategy -> signal indicator -> strategy (the
    // strategy's rules read an indicator of its own output). The chart shows the data source and
    // the strategy; only the chart's references hold the graph.
    std::vector<std::shared_ptr<OutputObject>> buildChart(std::vector<std::weak_ptr<Node>>& nodes,
                                                          std::vector<std::weak_ptr<datacluster>>& clusters)
    {
        auto prices = gnode(ObjType::kMergedInstrument, "IBM");
        auto ind = gnode(ObjType::kIndicator, "Average");
        auto strategy = gnode(ObjType::kTradingStrategy, "Trading Strategy");
        auto signal = gnode(ObjType::kIndicator, "Signal");
        feed(ind, prices);
        feed(strategy, ind);
        strategy->output(1);
        feed(signal, strategy);
        feed(strategy, signal);
        strategy->DependencyCountWithCircular = 1;
        for (const auto& n : {prices, ind, strategy, signal}) {
            nodes.push_back(n);
            clusters.push_back(n->dc);
        }
        return {refTo(prices, 1, -1, 0), refTo(strategy, 1, 0, 0)};
    }
    static bool allGone(const std::vector<std::weak_ptr<Node>>& nodes,
                        const std::vector<std::weak_ptr<datacluster>>& clusters)
    {
        for (const auto& n : nodes)
            if (!n.expired())
                return false;
        for (const auto& c : clusters)
            if (!c.expired())
                return false;
        return true;
    }
};

} // namespace

TEST_F(LifetimeTest, ClosingTheChartFreesEveryNode)
{
    std::vector<std::weak_ptr<Node>> nodes;
    std::vector<std::weak_ptr<datacluster>> clusters;
    auto chart = buildChart(nodes, clusters);
    EXPECT_EQ(GraphNode::live, 4);
    // A full refresh walk over the cycle ends.
    for (const auto& r : chart)
        r->Refresh(0, 0, ObjectModule::NewRefreshId(), 0, {}, -1, -1);
    auto strategy = std::dynamic_pointer_cast<GraphNode>(nodes[2].lock());
    EXPECT_EQ(strategy->Dependency_Count, 1);
    EXPECT_EQ(strategy->Graph_Count, 1);
    strategy.reset();

    chart.clear();
    EXPECT_EQ(GraphNode::live, 0);
    EXPECT_TRUE(allGone(nodes, clusters));
}

TEST_F(LifetimeTest, WithoutTheCycleBreakerTheStrategyWouldStay)
{
    // The strategy's own cycle accounts for nothing: its end of life is not detected and the
    // cycle stays until it is broken by hand.
    std::vector<std::weak_ptr<Node>> nodes;
    std::vector<std::weak_ptr<datacluster>> clusters;
    auto chart = buildChart(nodes, clusters);
    auto strategy = std::dynamic_pointer_cast<GraphNode>(nodes[2].lock());
    strategy->DependencyCountWithCircular = 0;
    strategy.reset();
    chart.clear();
    EXPECT_EQ(GraphNode::live, 4); // the cycle holds the strategy and everything it reads
    std::dynamic_pointer_cast<GraphNode>(nodes[2].lock())->TerminateCircular();
    EXPECT_EQ(GraphNode::live, 0);
    EXPECT_TRUE(allGone(nodes, clusters));
}

TEST_F(LifetimeTest, RestoredGraphIsFreedToo)
{
    std::vector<std::weak_ptr<Node>> nodes;
    std::vector<std::weak_ptr<datacluster>> clusters;
    auto chart = buildChart(nodes, clusters);

    ObjectModule::StartObject_Archiving();
    std::vector<rt::Variant> saved(chart.size());
    for (size_t i = 0; i < chart.size(); ++i)
        ObjectModule::ObjectArchive(chart[i], saved[i]);
    ObjectModule::EndObject_Archiving();
    chart.clear();
    ASSERT_EQ(GraphNode::live, 0);

    ObjectModule::StartObject_UnArchiving();
    std::vector<std::shared_ptr<OutputObject>> reopened;
    for (const auto& s : saved)
        reopened.push_back(ObjectModule::UnArchiveAs<OutputObject>(s));
    ObjectModule::EndObject_UnArchiving();
    EXPECT_EQ(GraphNode::live, 4);
    auto strategy = std::dynamic_pointer_cast<GraphNode>(reopened[1]->Source);
    ASSERT_TRUE(strategy);
    // The restore counted every restored reference again; the strategy's owners mark the cycle.
    EXPECT_EQ(strategy->Dependency_Count, 1);
    EXPECT_EQ(strategy->Graph_Count, 1);
    EXPECT_EQ(strategy->DependencyCountWithCircular, 1);
    strategy.reset();
    reopened.clear();
    EXPECT_EQ(GraphNode::live, 0);
}
