// Closing the chart window: its checks with their texts, the release sequence, and CleanUp.

#include "ChartWindowTestSupport.h"

#include "chart/GraphSeriesObject.h"
#include "dialogs/HelpMod.h"

namespace corv::test {
namespace {

using ChartWindowClose = ChartWindowTest;

TEST_F(ChartWindowClose, ClosingFreesEveryNodeAndUnlinksTheSources)
{
    std::weak_ptr<Node> page, source;
    std::weak_ptr<datacluster> cluster;
    std::weak_ptr<GraphSeriesObject> line;
    std::shared_ptr<GraphSeriesObject> copied; // a series still held elsewhere loses its chart
    std::shared_ptr<TestInstrument> kept; // the catalogue still holds this one
    {
        TestChart* c = openChart({{"A", "a"}, {"B", "b"}});
        auto node = std::make_shared<PlainNode>(ObjType::kIndicator, "I", QStringList{"v"});
        const QString unique = PageInputs::input(c->DataClusters.item(1), node, 1);
        auto s = std::make_shared<GraphSeriesObject>();
        s->uniquename = unique;
        s->graph = c;
        c->series.add(s, unique);
        line = s;
        copied = std::make_shared<GraphSeriesObject>();
        copied->graph = c;
        c->series.add(copied, "copy");
        source = node;
        page = c->Files.item(1);
        kept = std::static_pointer_cast<TestInstrument>(c->Files.item(2));
        cluster = c->DataClusters.item(1);
        ASSERT_EQ(kept->links.size(), 1u);
        ASSERT_TRUE(closeChart(c));
    }
    EXPECT_TRUE(page.expired());
    EXPECT_TRUE(cluster.expired());
    EXPECT_TRUE(source.expired());
    EXPECT_TRUE(line.expired());
    EXPECT_EQ(copied->graph, nullptr);
    EXPECT_TRUE(kept->links.empty());
}

TEST_F(ChartWindowClose, ChecksAskInOrderAndTheFirstRefusalEnds)
{
    struct Row {
        const char* name;
        bool positions;
        int positionsAnswer;
        bool workspace;
        int32_t save;
        bool closes;
        QStringList frameCalls;
    };
    const Row rows[] = {
        {"positions, No", true, ui::vbNo, true, 0, false, {}},
        {"positions, Yes", true, ui::vbYes, true, 0, true, {"WorkSpaceSaveCheck"}},
        {"workspace cancelled", false, 0, false, 0, false, {"WorkSpaceSaveCheck"}},
        {"save cancelled", false, 0, true, ui::vbCancel, false, {"WorkSpaceSaveCheck"}},
        {"no save", false, 0, true, ui::vbNo, true, {"WorkSpaceSaveCheck"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TestChart* c = openChart({{"A", "a"}});
        c->GraphName = "Trend.cht";
        c->saveAnswer = row.save;
        c->ToolTipTimer->setEnabled(true);
        frame->positions = row.positions;
        frame->workspaceAnswer = row.workspace;
        frame->calls.clear();
        boxes->calls.clear();
        if (row.positions)
            boxes->answers = {row.positionsAnswer};
        QPointer<TestChart> alive(c);
        const bool closed = closeChart(c);
        EXPECT_EQ(closed, row.closes);
        EXPECT_EQ(frame->calls.mid(0, row.frameCalls.size()), row.frameCalls);
        const bool reachedSave = !(row.positions && row.positionsAnswer == ui::vbNo) && row.workspace;
        if (alive) {
            EXPECT_EQ(alive->calls.contains("SaveChangesPrompt 3 0"), reachedSave);
        }
        if (alive) {
            EXPECT_FALSE(alive->ToolTipTimer->enabled());
            EXPECT_TRUE(alive->GraphLoaded);
        }
        if (row.positions) {
            ASSERT_EQ(boxes->calls.size(), 1u);
            EXPECT_EQ(boxes->calls[0].prompt,
                      "NOTE: The chart 'Trend.cht' is actively trading and currently has open trading positions "
                      "and/or orders with your brokerage.  If you close the chart now, you will need to reload the "
                      "chart before the positions/orders are closed out or else you will need to manually close out "
                      "the positions/orders with your brokerage.\r\rTo turn off active trading before you close the "
                      "chart, unselect all trading strategies associated with this chart in the 'Active Trading' tab "
                      "in the 'Alerts/Orders Window' before you close the chart.\r\rDo you still wish to close the "
                      "chart 'Trend.cht'?");
            EXPECT_EQ(boxes->calls[0].buttons, ui::vbYesNo | ui::vbDefaultButton2 | ui::vbQuestion);
            EXPECT_EQ(boxes->calls[0].title, "Corvane Trader");
        }
        frame->positions = false;
        frame->workspaceAnswer = true;
        if (alive)
            alive->saveAnswer = 0;
    }
}

TEST_F(ChartWindowClose, AClosingDuringTheLoadIsRefused)
{
    TestChart* c = openChart({{"A", "a"}});
    GraphWindowTestAccess(*c).loading() = true;
    EXPECT_FALSE(closeChart(c));
    EXPECT_TRUE(frame->calls.filter("WorkSpaceSaveCheck").isEmpty());
    GraphWindowTestAccess(*c).loading() = false;
    EXPECT_TRUE(closeChart(c));
}

TEST_F(ChartWindowClose, ReleaseSequenceTalksToTheWindowsAround)
{
    QORTEX1::globals().AlertFormLoaded = true;
    QORTEX1::globals().Cursor_Mode = 3;
    TestChart* c = openChart({{"A", "a"}});
    const int32_t id = c->uniqueid;
    frame->calls.clear();
    ASSERT_TRUE(closeChart(c));
    EXPECT_EQ(frame->calls,
              QStringList({"WorkSpaceSaveCheck", "hideStatusCaption", "clearStatusPanels",
                           QString("Remove_Orders %1 0").arg(id), QString("Remove_ActiveStrategy %1 0").arg(id),
                           QString("Remove_Alerts 0 '' %1 0").arg(id), QString("Clear_Graph_Orders %1").arg(id),
                           "Chart_SelectionMode_MenuItem_Click", "GraphArrange", "menu_update", "Tutorial_Update"}));
    EXPECT_FALSE(QORTEX1::globals().FormUnloadingFlag);
}

TEST_F(ChartWindowClose, WithAnotherChartTheCursorModeStaysAndTheTrackingWindowReturns)
{
    QORTEX1::globals().Cursor_Mode = 2;
    QORTEX1::globals().CloseAllFlag = true;
    frame->alertMenu = true;
    openChart({{"A", "a"}});
    TestChart* c = openChart({{"B", "b"}});
    frame->calls.clear();
    ASSERT_TRUE(closeChart(c));
    EXPECT_FALSE(frame->calls.contains("Chart_SelectionMode_MenuItem_Click"));
    EXPECT_TRUE(frame->calls.contains("ShowTrackingForm"));
    EXPECT_TRUE(frame->calls.contains("showAlertWindow"));
    EXPECT_FALSE(frame->calls.contains("GraphArrange")); // Close All arranges once at its end
}

TEST_F(ChartWindowClose, RecentFilesAndTheExampleTutorial)
{
    struct Row {
        const char* name;
        int32_t initialHeight;
        bool restoreTutor;
        bool recent;
        bool tutorCommand;
    };
    const Row rows[] = {
        {"from its file, tutor was off", 0, false, true, true},
        {"from a workspace, tutor was on", 4500, true, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TestChart* c = makeChart({{"A", "a"}});
        c->GraphName = "Example.cht";
        c->GraphFileName = "/charts/Example.cht";
        c->InitialHeight = row.initialHeight;
        c->InitialWidth = 6000;
        show(c);
        auto& help = HelpMod::globals();
        help.ExampleTutorialTopic = 7;
        help.ExampleTutorialFileName = "/charts/Example.cht";
        help.ExampleTutorialRestoreTutor = row.restoreTutor;
        QORTEX1::globals().recentfile = {};
        frame->calls.clear();
        ASSERT_TRUE(closeChart(c));
        EXPECT_EQ(QORTEX1::globals().recentfile[0] == "/charts/Example.cht", row.recent);
        EXPECT_EQ(help.ExampleTutorialTopic, 0);
        EXPECT_EQ(frame->calls.contains("Help_InteractiveTutor_Click"), row.tutorCommand);
    }
}

TEST_F(ChartWindowClose, CleanUpKeepsWhatAFrequencyChangeReuses)
{
    for (bool frequencyChange : {true, false}) {
        SCOPED_TRACE(frequencyChange ? "frequency change" : "plain");
        TestChart* c = openChart({{"A", "a"}});
        c->GraphZooms.add(std::make_shared<GraphZoomObject>());
        c->GraphSubgraphs.add(std::make_shared<GraphSubgraphObject>());
        auto inst = std::static_pointer_cast<TestInstrument>(c->Files.item(1));
        c->CleanUp(frequencyChange);
        EXPECT_EQ(c->GraphZooms.count(), frequencyChange ? 1 : 0);
        EXPECT_EQ(GraphWindowTestAccess(*c).helpers(), frequencyChange);
        EXPECT_EQ(c->GraphSubgraphs.count(), 0);
        EXPECT_EQ(c->Files.count(), 0);
        EXPECT_EQ(c->DataClusters.count(), 0);
        EXPECT_FALSE(c->GraphSeriesHost::data);
        EXPECT_TRUE(inst->links.empty());
        EXPECT_TRUE(c->GraphLoaded); // the window stays usable
    }
}

} // namespace
} // namespace corv::test
