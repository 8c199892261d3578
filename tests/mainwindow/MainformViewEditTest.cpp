// The View, Drawing and Edit commands through the real menu items, toolbars and pop-up items.
#include "FrameTestSupport.h"

#include "../support/TestSupport.h"

#include "chart/GraphSeriesObject.h"
#include "chart/HideData_Form.h"
#include "controls/GraphControl.h"
#include "core/ui/Cursor.h"
#include "dialogs/HelpMod.h"
#include "orders/AlertFormNew.h"

#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

namespace corv::test {
namespace {

// Records the chart calls of these commands with the pointer and the alerts window's state at
// the time of the call.
class ViewCalls : public RecordingChartCalls {
public:
    QString state() const
    {
        const AlertFormNew* w = AlertFormNew::current();
        return QStringLiteral(" [pointer %1%2]")
            .arg(ui::mousePointer())
            .arg(w && w->isVisible() ? QStringLiteral(" alerts") : QString());
    }
    void note(const QString& what) { calls << what + state(); }
    void Panel_Resize(Graph_Window& g) override { note("Panel_Resize " + nameOf(g)); }
    void setGraphFlagJustSet(Graph_Window& g, bool) override { note("setGraphFlagJustSet " + nameOf(g)); }
    void Repaint(Graph_Window& g) override { note("Repaint " + nameOf(g)); }
    void zzz_Setup_DataView(Graph_Window& g) override { note("zzz_Setup_DataView " + nameOf(g)); }
    void zzz_Update_SnapShotView(Graph_Window& g) override { note("zzz_Update_SnapShotView " + nameOf(g)); }
    void zzz_Update_HistoricalView(Graph_Window& g) override { note("zzz_Update_HistoricalView " + nameOf(g)); }
    void zzz_Update_PortfolioView(Graph_Window& g, const QString& t) override
    {
        note("zzz_Update_PortfolioView " + nameOf(g) + " '" + t + "'");
    }
    bool zzz_Graph_UpdateData(Graph_Window& g, bool, bool, const QString&, const QString&, bool) override
    {
        note("zzz_Graph_UpdateData " + nameOf(g) + (g.PortfolioFlag ? " all pages" : ""));
        return true;
    }
    void FullScreen(Graph_Window& g) override { note("FullScreen " + nameOf(g)); }
    void EditCut(Graph_Window& g) override { note("EditCut " + nameOf(g)); }
    void EditCopy(Graph_Window& g) override { note("EditCopy " + nameOf(g)); }
    void EditPaste(Graph_Window& g) override { note("EditPaste " + nameOf(g)); }
    void EditDelete(Graph_Window& g) override { note("EditDelete " + nameOf(g)); }
    void EditModify(Graph_Window& g, bool chartFlag) override
    {
        note(QStringLiteral("EditModify %1 %2").arg(nameOf(g)).arg(chartFlag));
    }
    void EditRename(Graph_Window& g, bool chartFlag) override
    {
        note(QStringLiteral("EditRename %1 %2").arg(nameOf(g)).arg(chartFlag));
    }
};

class ViewEditTest : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        calls = std::make_shared<ViewCalls>();
        chart = calls;
        ctx.context().setService<ChartCalls>(calls);
        load();
        a = openChart("A");
        b = openChart("B");
        activate(a);
        calls->calls.clear();
    }
    void activate(Graph_Window* g)
    {
        main->mdiArea->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(g->parentWidget()));
        main->menu_update();
    }
    AlertFormNew* alerts() const { return AlertFormNew::current(); }
    int16_t mode() const { return QORTEX1::globals().Cursor_Mode; }
    int topic() const { return HelpMod::globals().lastTutorTopic; }

    std::shared_ptr<ViewCalls> calls;
    Graph_Window* a = nullptr;
    Graph_Window* b = nullptr;
};

// --- view switches

TEST_F(ViewEditTest, ViewSwitchesTurnTheirFlagOnAndOff)
{
    const struct {
        const char* name;
        const char* item;
        int16_t Graph_Window::*flag;
        QStringList on;
        int topic;
    } rows[] = {
        {"chart", "Chart_ChartView_MenuItem", &Graph_Window::GraphFlag,
         {"setGraphFlagJustSet A [pointer 11]", "Panel_Resize A [pointer 11]", "Repaint A [pointer 11]"}, 197},
        {"snapshot", "Chart_SnapshotView_MenuItem", &Graph_Window::SnapShotFlag,
         {"zzz_Update_SnapShotView A [pointer 11]", "Panel_Resize A [pointer 11]"}, 198},
        {"historical", "Chart_HistoricalView_MenuItem", &Graph_Window::HistoricalFlag,
         {"zzz_Update_HistoricalView A [pointer 11]", "Panel_Resize A [pointer 11]"}, 199},
        {"portfolio", "Chart_PortfolioView_MenuItem", &Graph_Window::PortfolioFlag,
         {"zzz_Graph_UpdateData A all pages [pointer 11]", "zzz_Setup_DataView A [pointer 11]",
          "zzz_Update_PortfolioView A '' [pointer 11]", "Panel_Resize A [pointer 11]"},
         200},
    };
    main->Help_InteractiveTutor->setChecked(true);
    a->GraphFlag = 0;
    main->menu_update();
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        a->ChangesMade = false;
        calls->calls.clear();
        item(r.item)->trigger();
        EXPECT_NE(a->*r.flag, 0);
        EXPECT_TRUE(item(r.item)->isChecked());
        EXPECT_TRUE(a->ChangesMade);
        EXPECT_EQ(calls->calls, r.on);
        EXPECT_EQ(topic(), r.topic);
        EXPECT_EQ(ui::mousePointer(), 0);

        // Off again: laid out, the main window picks the tutor topic; the chart stays changed.
        calls->calls.clear();
        a->ChangesMade = false;
        item(r.item)->trigger();
        EXPECT_EQ(a->*r.flag, 0);
        EXPECT_FALSE(item(r.item)->isChecked());
        EXPECT_TRUE(a->ChangesMade);
        EXPECT_EQ(calls->calls, QStringList({"Panel_Resize A [pointer 11]"}));
        EXPECT_EQ(topic(), 11);
    }
    EXPECT_EQ(b->GraphFlag, -1) << "the other chart keeps its views";
}

TEST_F(ViewEditTest, ViewCheckMarksFollowTheActiveChart)
{
    item("Chart_SnapshotView_MenuItem")->trigger();
    item("Chart_ChartView_MenuItem")->trigger();
    EXPECT_EQ(a->GraphFlag, 0) << "no view left is allowed";
    activate(b);
    EXPECT_TRUE(item("Chart_ChartView_MenuItem")->isChecked());
    EXPECT_FALSE(item("Chart_SnapshotView_MenuItem")->isChecked());
    activate(a);
    EXPECT_FALSE(item("Chart_ChartView_MenuItem")->isChecked());
    EXPECT_TRUE(item("Chart_SnapshotView_MenuItem")->isChecked());
    main->Help_InteractiveTutor->setChecked(false);
    HelpMod::globals().lastTutorTopic = 0;
    for (int i = 0; i < 2; ++i)
        item("Chart_SnapshotView_MenuItem")->trigger();
    EXPECT_EQ(topic(), 0) << "with the tutor off no topic is shown";
}

TEST_F(ViewEditTest, AlertsWindowIsShownRestoredAndHidden)
{
    main->Help_InteractiveTutor->setChecked(true);
    alerts()->showMinimized();
    alerts()->hide();
    item("Chart_AlertWindow_MenuItem")->trigger();
    EXPECT_TRUE(main->Chart_AlertWindow_MenuItem->isChecked());
    EXPECT_TRUE(alerts()->isVisible());
    EXPECT_FALSE(alerts()->isMinimized());
    EXPECT_EQ(topic(), 208);
    EXPECT_EQ(ui::mousePointer(), 0);
    item("Chart_AlertWindow_MenuItem")->trigger();
    EXPECT_FALSE(alerts()->isVisible());
    EXPECT_FALSE(main->Chart_AlertWindow_MenuItem->isChecked());
    EXPECT_EQ(topic(), 11);
    EXPECT_NE(AlertFormNew::current(), nullptr) << "hidden, not unloaded";
    // With the tutor off the window shows no topic.
    main->Help_InteractiveTutor->setChecked(false);
    HelpMod::globals().lastTutorTopic = 0;
    item("Chart_AlertWindow_MenuItem")->trigger();
    EXPECT_TRUE(alerts()->isVisible());
    EXPECT_EQ(topic(), 0);
}

// --- cursor modes

TEST_F(ViewEditTest, CrossHairTwiceWithTheTutorOn)
{
    main->Help_InteractiveTutor->setChecked(true);
    item("Chart_CrossHair_MenuItem")->trigger();
    EXPECT_EQ(mode(), 2);
    EXPECT_EQ(topic(), 230);
    EXPECT_TRUE(main->Chart_TrackingMode_MenuItem->isChecked());
    EXPECT_TRUE(main->button(main->View_Toolbar, 2)->isChecked());
    EXPECT_EQ(ui::mousePointer(), 0);
    item("Chart_CrossHair_MenuItem")->trigger();
    EXPECT_EQ(mode(), 1);
    EXPECT_EQ(topic(), 11);
    EXPECT_TRUE(main->Chart_SelectionMode_MenuItem->isChecked());
    EXPECT_TRUE(main->button(main->View_Toolbar, 1)->isChecked());
    // The View toolbar's button 2 shows the same topic.
    HelpMod::globals().lastTutorTopic = 0;
    main->button(main->View_Toolbar, 2)->trigger();
    EXPECT_EQ(topic(), 230);
}

TEST_F(ViewEditTest, CursorCommandsDuringASwitchChangeNothing)
{
    main->Help_InteractiveTutor->setChecked(true);
    main->CursorSetupFlag = true;
    main->Chart_TrackingMode_MenuItem_Click();
    main->Chart_ZoomIn_MenuItem_Click();
    main->Chart_CrossHair_MenuItem_Click();
    main->CursorSetupFlag = false;
    EXPECT_EQ(mode(), 1);
    EXPECT_FALSE(main->Chart_CrossHair_MenuItem->isChecked());
    EXPECT_TRUE(calls->calls.isEmpty());
    EXPECT_EQ(topic(), 11) << "the cross-hair command updated the tutor only";
}

TEST_F(ViewEditTest, ZoomOutFromTrackingEndsInTracking)
{
    chart->selection(a).zooms = 3;
    main->Chart_TrackingMode_MenuItem_Click();
    EXPECT_EQ(mode(), 2);
    main->menu_update();
    item("Chart_ZoomOut_MenuItem")->trigger();
    EXPECT_EQ(chart->selection(a).zooms, 2);
    EXPECT_EQ(mode(), 2);
    // Zoom In twice: back without zooming.
    item("Chart_ZoomIn_MenuItem")->trigger();
    EXPECT_EQ(mode(), 3);
    item("PopUp_ZoomIn_MenuItem")->trigger();
    EXPECT_EQ(mode(), 2);
    EXPECT_EQ(chart->selection(a).zooms, 2);
    main->Chart_SelectionMode_MenuItem_Click();
    EXPECT_EQ(mode(), 1);
    EXPECT_EQ(ui::mousePointer(), 0);
}

// --- drawing tools

TEST_F(ViewEditTest, DrawingToolsSetTheirCodeAndDrawingMode)
{
    const char* tools[] = {"Drawing_TrendLine_MenuItem", "Drawing_TrendChannelLines_MenuItem",
                           "Drawing_FibonacciRetracement_MenuItem", "Drawing_FibonacciProjection_MenuItem",
                           "Drawing_FibonacciTime_MenuItem", "Drawing_Line_MenuItem",
                           "Drawing_HorizontalLine_MenuItem", "Drawing_VerticalLine_MenuItem",
                           "Drawing_Rectangle_MenuItem", "Drawing_Ellipse_MenuItem", "Drawing_Text_MenuItem"};
    const struct {
        const char* item;
        int32_t code;
        const char* checked; // the one tool item checked afterwards
    } rows[] = {
        {"Drawing_TrendLine_MenuItem", 3, "Drawing_TrendLine_MenuItem"},
        {"Drawing_TrendChannelLines_MenuItem", 15, "Drawing_TrendChannelLines_MenuItem"},
        {"Drawing_FibonacciRetracement_MenuItem", 11, "Drawing_FibonacciRetracement_MenuItem"},
        {"Drawing_FibonacciProjection_MenuItem", 12, "Drawing_FibonacciProjection_MenuItem"},
        {"Drawing_FibonacciTime_MenuItem", 13, nullptr},
        {"Drawing_Rectangle_MenuItem", 7, "Drawing_Rectangle_MenuItem"},
        {"Drawing_Line_MenuItem", 1, "Drawing_Line_MenuItem"},
        {"Drawing_HorizontalLine_MenuItem", 5, "Drawing_HorizontalLine_MenuItem"},
        {"Drawing_VerticalLine_MenuItem", 6, "Drawing_VerticalLine_MenuItem"},
        {"Drawing_Ellipse_MenuItem", 8, "Drawing_Ellipse_MenuItem"},
        {"Drawing_Text_MenuItem", 10, "Drawing_Text_MenuItem"},
    };
    main->Chart_TrackingMode_MenuItem_Click();
    for (const auto& r : rows) {
        SCOPED_TRACE(r.item);
        item(r.item)->trigger();
        EXPECT_EQ(QORTEX1::globals().DrawingStyle, r.code);
        EXPECT_EQ(mode(), 11);
        for (const char* t : tools)
            EXPECT_EQ(item(t)->isChecked(), r.checked && qstrcmp(t, r.checked) == 0) << t;
        for (QAction* check : {main->Chart_SelectionMode_MenuItem, main->Chart_TrackingMode_MenuItem,
                               main->Chart_CrossHair_MenuItem})
            EXPECT_FALSE(check->isChecked());
    }
    EXPECT_EQ(QORTEX1::globals().OldCursor_Mode, 11);
    // A drawing of code 9 checks the Ellipse item.
    QORTEX1::globals().DrawingStyle = 9;
    main->menu_update();
    EXPECT_TRUE(item("Drawing_Ellipse_MenuItem")->isChecked());
}

TEST_F(ViewEditTest, RemainInDrawingMode)
{
    QAction* remain = main->Drawing_RemainInDrawingMode_MenuItem;
    item("Drawing_Line_MenuItem")->trigger();
    remain->trigger();
    EXPECT_TRUE(remain->isChecked());
    EXPECT_EQ(mode(), 11) << "checking it leaves the mode alone";
    EXPECT_EQ(QORTEX1::globals().DrawingStyle, 1);
    remain->trigger();
    EXPECT_FALSE(remain->isChecked());
    EXPECT_EQ(mode(), 1) << "unchecked while drawing: selection at once";
    main->Chart_TrackingMode_MenuItem_Click();
    remain->trigger();
    remain->trigger();
    EXPECT_EQ(mode(), 2) << "outside drawing mode only the check mark changes";
}

// --- data window, full screen, hide/unhide, selector bar

TEST_F(ViewEditTest, DataWindowSwitch)
{
    main->Help_InteractiveTutor->setChecked(false);
    QAction* dataWindow = item("Chart_DataWindow_MenuItem");
    dataWindow->trigger();
    EXPECT_TRUE(dataWindow->isChecked());
    EXPECT_TRUE(QORTEX1::globals().DataWindow_Mode);
    EXPECT_EQ(mode(), 1);
    EXPECT_EQ(chart->calls, QStringList({"Setup_Cursor_Mode A", "Setup_Cursor_Mode B", "Set_Cursor A"}));
    chart->calls.clear();
    dataWindow->trigger();
    EXPECT_FALSE(dataWindow->isChecked());
    EXPECT_FALSE(QORTEX1::globals().DataWindow_Mode);
    EXPECT_TRUE(chart->calls.isEmpty());
}

TEST_F(ViewEditTest, FullScreenHidesTheAlertsWindowForItsViewOnly)
{
    main->Chart_AlertWindow_MenuItem_Click();
    main->Help_InteractiveTutor->setChecked(true);
    const int unloads = HelpMod::globals().tutorUnloads;
    item("Chart_FullScreen_MenuItem")->trigger();
    EXPECT_EQ(calls->calls, QStringList({"FullScreen A [pointer 11]"}));
    EXPECT_TRUE(alerts()->isVisible());
    EXPECT_EQ(HelpMod::globals().tutorUnloads, unloads + 1);
    EXPECT_EQ(topic(), 11) << "the tutor is back";
    EXPECT_EQ(ui::mousePointer(), 0);

    // In tracking mode the tracking cursor is placed again afterwards.
    main->Chart_AlertWindow_MenuItem_Click();
    main->Chart_TrackingMode_MenuItem_Click();
    calls->calls.clear();
    main->Chart_FullScreen_MenuItem_Click();
    EXPECT_EQ(calls->calls, QStringList({"FullScreen A [pointer 11]", "Set_Cursor A"}));

    // While the view is open (its item checked) nothing opens.
    calls->calls.clear();
    main->Chart_FullScreen_MenuItem->setChecked(true);
    main->Chart_FullScreen_MenuItem_Click();
    EXPECT_TRUE(calls->calls.isEmpty());
    EXPECT_EQ(ui::mousePointer(), 0);
}

TEST_F(ViewEditTest, FullScreenItemIsCheckedWhileTheMaximisedViewIsOpen)
{
    // The chart's own full-screen view, on its graph control.
    ctx.context().setService<ChartCalls>(std::make_shared<ChartCalls>());
    a->pesgraph1 = a->Pego1;
    main->Help_InteractiveTutor->setChecked(true);
    HelpMod::globals().lastTutorTopic = 0;
    QAction* full = item("Chart_FullScreen_MenuItem");
    int views = 0;
    bool checkedWhileOpen = false;
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* view = dynamic_cast<GraphControl*>(w); view && view != a->Pego1 && view->isVisible()) {
                ++views;
                checkedWhileOpen = full->isChecked();
                // A second click while the view is open opens nothing more.
                main->Chart_FullScreen_MenuItem_Click();
                view->close();
            }
    });
    full->trigger();
    EXPECT_EQ(views, 1);
    EXPECT_TRUE(checkedWhileOpen);
    EXPECT_FALSE(full->isChecked());
    EXPECT_EQ(topic(), 11) << "the tutor is back once the view has closed";
    EXPECT_EQ(ui::mousePointer(), 0);
}

TEST_F(ViewEditTest, SelectorBarBelongsToEachChart)
{
    QAction* bar = item("Chart_SelectorBar_MenuItem");
    EXPECT_TRUE(bar->isChecked());
    bar->trigger();
    EXPECT_FALSE(a->TickerSelectorBar);
    EXPECT_TRUE(a->ChangesMade);
    EXPECT_FALSE(bar->isChecked());
    EXPECT_EQ(calls->calls, QStringList({"Panel_Resize A [pointer 11]"}));
    activate(b);
    EXPECT_TRUE(b->TickerSelectorBar);
    EXPECT_TRUE(bar->isChecked());
    activate(a);
    EXPECT_FALSE(bar->isChecked());
}

class HideUnhideTest : public ViewEditTest {
protected:
    void SetUp() override
    {
        ViewEditTest::SetUp();
        for (auto [name, subgraph] : {std::pair{"Close", 0}, {"Volume", 1}, {"RSI", 2}}) {
            auto s = std::make_shared<GraphSeriesObject>();
            s->graph = a;
            s->LineName = QString::fromLatin1(name);
            s->uniquename = s->LineName;
            s->PESubgraph = int16_t(subgraph);
            s->setIsVisible(-1);
            a->series.add(s, s->uniquename);
        }
    }
    // Runs the command from the Format menu; `drive` works the dialog while it is open.
    void run(const std::function<void(HideData_Form&)>& drive)
    {
        QTimer::singleShot(0, [drive] {
            HideData_Form* f = nullptr;
            if (waitFor([&] { return (f = dynamic_cast<HideData_Form*>(QApplication::activeModalWidget())); }))
                drive(*f);
        });
        item("Format_HideUnhideData_MenuItem")->trigger();
    }
    static QTreeWidgetItem* leaf(HideData_Form& f, int branch, int row)
    {
        return f.TreeView1->topLevelItem(branch)->child(row);
    }
};

TEST_F(HideUnhideTest, OkAppliesTheChoiceAndRefusesAnAllHiddenChart)
{
    main->Chart_AlertWindow_MenuItem_Click();
    bool alertsHidden = false;
    run([&](HideData_Form& f) {
        alertsHidden = !alerts()->isVisible();
        ASSERT_EQ(f.TreeView1->topLevelItemCount(), 3);
        EXPECT_EQ(leaf(f, 1, 0)->text(0), "Volume");
        for (int b = 0; b < 3; ++b)
            leaf(f, b, 0)->setCheckState(0, Qt::Unchecked);
        f.OKButton->click();
        EXPECT_TRUE(f.isVisible()) << "the dialog stays open";
        leaf(f, 0, 0)->setCheckState(0, Qt::Checked);
        f.OKButton->click();
    });
    EXPECT_TRUE(alertsHidden);
    EXPECT_EQ(boxes->prompts(),
              QStringList({"Warning - The chart may not be displayed with all data items hidden."}));
    EXPECT_EQ(boxes->calls[0].buttons, int(ui::vbExclamation));
    EXPECT_NE(a->series.item("Close")->IsVisible(), 0);
    EXPECT_EQ(a->series.item("Volume")->IsVisible(), 0);
    EXPECT_EQ(a->series.item("RSI")->IsVisible(), 0);
    EXPECT_TRUE(a->ChangesMade);
    EXPECT_TRUE(alerts()->isVisible());
    EXPECT_EQ(ui::mousePointer(), 0);
}

TEST_F(HideUnhideTest, CancelLeavesTheChartAlone)
{
    run([](HideData_Form& f) {
        leaf(f, 0, 0)->setCheckState(0, Qt::Unchecked);
        f.CancelButton->click();
    });
    EXPECT_NE(a->series.item("Close")->IsVisible(), 0);
    EXPECT_FALSE(a->ChangesMade);
    EXPECT_FALSE(alerts()->isVisible()) << "not shown when it was hidden before";
    EXPECT_TRUE(boxes->calls.empty());
}

TEST(HideDataRulesTest, ChoicesAndTheirWarnings)
{
    using E = HideDataRules::Entry;
    const struct {
        const char* name;
        std::vector<E> choice;
        QString warning;
    } rows[] = {
        {"nothing at all", {}, "Warning - The chart may not be displayed with all data items hidden."},
        {"all hidden", {{0, false}, {1, false}}, "Warning - The chart may not be displayed with all data items hidden."},
        {"one shown", {{0, false}, {1, true}}, ""},
        {"six subgraphs", {{0, true}, {1, true}, {2, true}, {3, true}, {4, true}, {5, true}, {5, true}}, ""},
        {"seven subgraphs",
         {{0, true}, {1, true}, {2, true}, {3, true}, {4, true}, {5, true}, {6, true}},
         "Warning - No more than six chart sections can be displayed at one time."},
        {"seventh hidden", {{0, true}, {1, true}, {2, true}, {3, true}, {4, true}, {5, true}, {6, false}}, ""},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(HideDataRules::check(r.choice), r.warning);
    }
}

// --- Edit menu

TEST_F(ViewEditTest, ClipboardCommandsFromEveryEntryPoint)
{
    chart->selection(a).series = 1;
    chart->selection(a).clipboard = 1;
    main->menu_update();
    const struct {
        const char* name;
        std::function<void()> run;
        QString call;
    } rows[] = {
        {"Edit Cut", [this] { item("Edit_Cut_MenuItem")->trigger(); }, "EditCut A [pointer 11]"},
        {"Edit Copy", [this] { item("Edit_Copy_MenuItem")->trigger(); }, "EditCopy A [pointer 11]"},
        {"Edit Paste", [this] { item("Edit_Paste_MenuItem")->trigger(); }, "EditPaste A [pointer 11]"},
        {"Edit Delete", [this] { item("Edit_Delete_MenuItem")->trigger(); }, "EditDelete A [pointer 11]"},
        {"toolbar Cut", [this] { main->button(main->StandardNew_Toolbar, 7)->trigger(); }, "EditCut A [pointer 11]"},
        {"toolbar Copy", [this] { main->button(main->StandardNew_Toolbar, 8)->trigger(); }, "EditCopy A [pointer 11]"},
        {"toolbar Paste", [this] { main->button(main->StandardNew_Toolbar, 9)->trigger(); },
         "EditPaste A [pointer 11]"},
        {"pop-up Delete", [this] { item("PopUp_Delete_MenuItem")->trigger(); }, "EditDelete A [pointer 11]"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        calls->calls.clear();
        ui::setMousePointer(ui::vbCrosshair);
        r.run();
        EXPECT_EQ(calls->calls, QStringList({r.call}));
        EXPECT_EQ(ui::mousePointer(), 0);
    }
    // Drawings alone: only Delete is offered.
    chart->selection(a).series = 0;
    chart->selection(a).drawings = 1;
    chart->selection(a).clipboard = 0;
    main->menu_update();
    calls->calls.clear();
    for (const char* i : {"Edit_Cut_MenuItem", "Edit_Copy_MenuItem", "Edit_Paste_MenuItem", "Edit_Delete_MenuItem"})
        item(i)->trigger();
    EXPECT_EQ(calls->calls, QStringList({"EditDelete A [pointer 11]"}));
}

TEST_F(ViewEditTest, ModifyRenameAndChartPagesRunInTheDialogFrame)
{
    chart->selection(a).series = 1;
    chart->selection(a).type = 100;
    main->menu_update();
    main->Chart_AlertWindow_MenuItem_Click();
    const struct {
        const char* name;
        std::function<void()> run;
        QString call;
    } rows[] = {
        {"Edit Modify", [this] { item("Edit_ModifyData_MenuItem")->trigger(); }, "EditModify A 0 [pointer 11]"},
        {"pop-up Modify", [this] { item("PopUp_Modify_MenuItem")->trigger(); }, "EditModify A 0 [pointer 11]"},
        {"Rename Data", [this] { main->Edit_RenameData_MenuItem_Click(); }, "EditRename A 0 [pointer 11]"},
        {"Rename Chart", [this] { item("Edit_Rename_MenuItem")->trigger(); }, "EditRename A 1 [pointer 11]"},
        {"Format chart pages", [this] { item("Format_AddRemoveChartPages_MenuItem")->trigger(); },
         "EditModify A 1 [pointer 11]"},
        {"Edit chart pages", [this] { main->Edit_Configuration_MenuItem_Click(); }, "EditModify A 1 [pointer 11]"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        calls->calls.clear();
        r.run();
        // The alerts window is hidden during the call and back afterwards.
        EXPECT_EQ(calls->calls, QStringList({r.call}));
        EXPECT_TRUE(alerts()->isVisible());
        EXPECT_EQ(ui::mousePointer(), 0);
    }
    // In tracking mode the tracking cursor follows; without the alerts item checked the window
    // stays hidden.
    main->Chart_AlertWindow_MenuItem_Click();
    main->Chart_TrackingMode_MenuItem_Click();
    calls->calls.clear();
    main->Edit_ModifyData_MenuItem_Click();
    EXPECT_EQ(calls->calls, QStringList({"EditModify A 0 [pointer 11]", "Set_Cursor A"}));
    EXPECT_FALSE(alerts()->isVisible());
}

} // namespace
} // namespace corv::test
