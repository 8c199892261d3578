// The chart window's load and events through the real window in an MDI area.

#include "ChartWindowTestSupport.h"

#include "core/program/ScriptedErrorDialog.h"

namespace corv::test {
namespace {

using ChartWindowLoad = ChartWindowTest;

QStringList entries(QComboBox* box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

TEST_F(ChartWindowLoad, LoadSequenceNamesRegistersRefreshesAndPlaces)
{
    TestChart* c = openChart({{"A", "a"}, {"B", "b"}});
    EXPECT_EQ(c->GraphName, "Stock Chart #1.cht");
    EXPECT_EQ(c->windowTitle(), "Stock Chart #1.cht");
    EXPECT_TRUE(c->GraphLoaded);
    EXPECT_FALSE(GraphWindowTestAccess(*c).loading());
    // Registered once on every page's data source.
    QObject* link = GraphWindowTestAccess(*c).link();
    EXPECT_EQ(instrument(*c, 1).links[link], 1);
    EXPECT_EQ(instrument(*c, 2).links[link], 1);
    EXPECT_EQ(c->calls, QStringList({"zzz_Graph_Update 1 0 1 1 ''", "zzz_Process_Orders 0 0", "zzz_Process_Alerts 0"}));
    EXPECT_EQ(c->pesgraph1, c->Pego1);
    EXPECT_TRUE(c->Pego1->isVisible());
    // The first chart opens maximised, arranged, and marks the workspace changed.
    EXPECT_TRUE(c->parentWidget()->windowState() & Qt::WindowMaximized);
    EXPECT_TRUE(frame->calls.contains("GraphArrange"));
    EXPECT_TRUE(frame->calls.contains("CurrentWorkspaceChangesMade 1"));
    EXPECT_TRUE(frame->calls.contains("menu_update"));
    EXPECT_FALSE(frame->calls.contains("RealTimeServer_Load")); // a feed window is loaded
}

TEST_F(ChartWindowLoad, FurtherChartsOpenNormalAndSavedPlacementWins)
{
    openChart({{"A", "a"}});
    TestChart* second = openChart({{"B", "b"}});
    EXPECT_FALSE(second->parentWidget()->windowState() & Qt::WindowMaximized);
    TestChart* third = makeChart({{"C", "c"}});
    third->InitialLeft = 150;
    third->InitialTop = 300;
    third->InitialWidth = 6000;
    third->InitialHeight = 4500;
    third->InitialWindowState = 0;
    frame->calls.clear();
    show(third);
    QCoreApplication::processEvents();
    EXPECT_EQ(third->parentWidget()->geometry(), QRect(10, 20, 400, 300));
    EXPECT_FALSE(frame->calls.contains("GraphArrange"));
    EXPECT_TRUE(frame->calls.contains("CurrentWorkspaceChangesMade 1"));
}

TEST_F(ChartWindowLoad, DefaultNamesTakeTheFirstFreeNumber)
{
    TestChart* one = openChart({{"A", "a"}});
    TestChart* two = openChart({{"B", "b"}});
    EXPECT_EQ(two->GraphName, "Stock Chart #2.cht");
    ASSERT_TRUE(closeChart(one));
    TestChart* three = openChart({{"C", "c"}});
    EXPECT_EQ(three->GraphName, "Stock Chart #1.cht");
    // An opened chart keeps its name and is registered by its opener.
    TestChart* named = makeChart({{"D", "d"}});
    named->GraphName = "Mine.cht";
    show(named);
    EXPECT_EQ(named->windowTitle(), "Mine.cht");
    EXPECT_TRUE(instrument(*named, 1).links.empty());
}

TEST_F(ChartWindowLoad, TemplateApplicationNamesButNeitherRegistersNorShowsTheGraph)
{
    chartOpening().TemplateApplicationFlag = true;
    TestChart* c = openChart({{"A", "a"}});
    chartOpening().TemplateApplicationFlag = false;
    EXPECT_EQ(c->GraphName, "Stock Chart #1.cht");
    EXPECT_TRUE(instrument(*c, 1).links.empty());
    EXPECT_FALSE(c->Pego1->isVisible());
}

TEST_F(ChartWindowLoad, FrequencyBoxEntriesAndSelection)
{
    struct Row {
        const char* name;
        double freq;
        double maxData;
        bool tick;
        QString selected;
        QString barText;
        bool textShown;
        int count;
    };
    const Row rows[] = {
        {"daily", 6, 6, true, "Daily Bars", "1", false, 9},
        {"weekly data", 5, 5, true, "Weekly Bars", "1", false, 8},
        {"five minutes", QORTEX1::FrequencyNew_Create(14, 5), 0, true, "Minute Bars", "5", true, 9},
        {"ticks without tick data", QORTEX1::FrequencyNew_Create(27, 100), 0, false, "", "", true, 5},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QORTEX1::globals().AllowTickbyTick = row.tick;
        TestChart* c = makeChart({{"A", "a"}}, row.freq);
        GraphWindowTestAccess(*c).maxDataFrequency() = row.maxData;
        show(c);
        EXPECT_EQ(c->Frequency_Combo->count(), row.count);
        EXPECT_EQ(c->Frequency_Combo->currentText(), row.selected);
        EXPECT_EQ(c->Frequency_Text->text(), row.barText);
        EXPECT_EQ(c->Frequency_Text->isVisible(), row.textShown);
        EXPECT_TRUE(c->Frequency_Combo->isVisible());
        // Selecting the chart's own frequency at load changed nothing.
        EXPECT_FALSE(c->calls.contains("Getpropertyarray"));
    }
    QORTEX1::globals().AllowTickbyTick = true;
    TestChart* weekly = makeChart({{"W", "w"}}, 5);
    GraphWindowTestAccess(*weekly).maxDataFrequency() = 5;
    show(weekly);
    EXPECT_FALSE(entries(weekly->Frequency_Combo).contains("Daily Bars"));
    EXPECT_TRUE(entries(weekly->Frequency_Combo).contains("Minute Bars"));
}

TEST_F(ChartWindowLoad, RetrainCausesRunTheCheckAndAreLowered)
{
    auto& q = QORTEX1::globals();
    q.LessDataRetrainFlag = true;
    q.RealTimeServer = 7;
    q.RTLinkLoaded = false;
    TestChart* c = openChart({{"A", "a"}});
    EXPECT_TRUE(c->calls.contains("zzz_retrain_rebacktest"));
    EXPECT_FALSE(q.LessDataRetrainFlag);
    EXPECT_FALSE(c->LoadAllChartPagesFlag); // raised for the first refresh only
    EXPECT_TRUE(frame->calls.contains("RealTimeServer_Load"));
}

TEST_F(ChartWindowLoad, CtrlAltERaisesAUserBugReport)
{
    auto dialog = err::ScriptedErrorDialog::install();
    TestChart* c = openChart({{"A", "a"}});
    QTest::keyClick(c->Combo1, Qt::Key_E, Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
    EXPECT_TRUE(dialog->calls.empty());
    QTest::keyClick(c->Combo1, Qt::Key_E, Qt::ControlModifier | Qt::AltModifier);
    ASSERT_EQ(dialog->calls.size(), 1u);
    EXPECT_EQ(dialog->calls[0].facts.number, 18);
    EXPECT_EQ(dialog->calls[0].facts.description, "User generated Bug Report");
}

TEST_F(ChartWindowLoad, ActivationRepaintsAndFocusesTheGraphOfTheActiveChart)
{
    TestChart* c = openChart({{"A", "a"}});
    frame->active = c;
    QORTEX1::globals().Cursor_Mode = 2;
    c->Combo1->setFocus();
    frame->calls.clear();
    c->Form_Activate();
    EXPECT_TRUE(c->Pego1->hasFocus());
    EXPECT_EQ(frame->calls, QStringList({"menu_update"}));
    QORTEX1::globals().Cursor_Mode = 1;
    c->Form_Deactivate();
    EXPECT_TRUE(c->calls.contains("UnselectAll 1"));
}

} // namespace
} // namespace corv::test
