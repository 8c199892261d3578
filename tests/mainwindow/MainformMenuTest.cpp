// The main window's menus, toolbars and pop-up through their real widgets, and the cursor modes.
#include "FrameTestSupport.h"

#include "../dialogs/DialogTestSupport.h"
#include <QFileDialog>

#include "core/settings/RecentFiles.h"
#include "dialogs/HelpMod.h"
#include "model/OutputObjectUtils.h"
#include "wizards/WizChart.h"
#include "wizards/WizObj.h"
#include "core/ui/Cursor.h"

#include <QKeyEvent>
#include <QMenu>
#include <QTest>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

namespace corv::test {
namespace {

class MainformMenuTest : public FrameTest {};

TEST_F(MainformMenuTest, NoChartWindowOpen)
{
    Mainform& m = load();
    EXPECT_EQ(m.windowTitle(), "Corvane Varrick Professional");
    EXPECT_EQ(QORTEX1::startupGlobals().MSGBOXTITLE, "Corvane Varrick Professional");
    for (const char* on : {"File_New", "File_Open", "File_ScanTickerSymbols", "Exit_MenuItem"})
        EXPECT_TRUE(item(on)->isEnabled()) << on;
    for (const char* off : {"File_Close", "File_CloseAll", "File_Save", "File_SaveAs", "File_SaveAsTemplate",
                            "File_SaveWorkspace", "File_Print", "File_Email", "Tools_DataExport_Menuitem"})
        EXPECT_FALSE(item(off)->isEnabled()) << off;
    for (const char* hidden : {"Edit_Menu", "Chart_Menu", "Insert_Menu", "FormatMenu", "DrawingMenu", "Window_Menu",
                               "ADC_Menu", "PopUp_Menu", "ListPopUp_Menu", "Tools_DataDirectory_MenuItem",
                               "Tools_DataDownload_MenuItem"})
        EXPECT_FALSE(item(hidden)->isVisible()) << hidden;
    for (const char* shown : {"File_Menu", "Tools_Menu", "Help_Menu", "Tools_RealTimeServer_MenuItem",
                              "Tools_Program_Options", "File_Email", "Help_Technical_Support_Website"})
        EXPECT_TRUE(item(shown)->isVisible()) << shown;
    const QList<QAction*> standard = m.StandardNew_Toolbar->actions();
    EXPECT_TRUE(standard[0]->isEnabled());
    EXPECT_TRUE(standard[1]->isEnabled());
    for (int i : {3, 5, 7, 8, 9})
        EXPECT_FALSE(m.button(m.StandardNew_Toolbar, i)->isEnabled()) << i;
    for (int i = 1; i <= 4; ++i) {
        EXPECT_FALSE(m.button(m.View_Toolbar, i)->isEnabled()) << i;
        EXPECT_FALSE(m.button(m.View_Toolbar, i)->isChecked()) << i;
    }
    EXPECT_FALSE(m.button(m.Format_Toolbar, 2)->isEnabled());
    EXPECT_FALSE(m.StatusBar1->isVisible());
    EXPECT_EQ(QORTEX1::globals().Cursor_Mode, 1);

    // In drawing mode the Color button is enabled with nothing open.
    QORTEX1::globals().DrawingStyle = 7;
    m.Setup_Cursor_Mode(11);
    EXPECT_TRUE(m.button(m.Format_Toolbar, 2)->isEnabled());
    EXPECT_FALSE(m.button(m.Format_Toolbar, 1)->isEnabled());
}

TEST_F(MainformMenuTest, OneSelectedIndicatorThroughTheWidgets)
{
    Mainform& m = load();
    Graph_Window* g = openChart("A");
    chart->selection(g).series = 1;
    chart->selection(g).type = 100;
    m.menu_update();
    EXPECT_TRUE(item("Edit_Menu")->isVisible());
    EXPECT_TRUE(item("Edit_Cut_MenuItem")->isEnabled());
    EXPECT_TRUE(item("Edit_Copy_MenuItem")->isEnabled());
    EXPECT_TRUE(item("Edit_Delete_MenuItem")->isEnabled());
    EXPECT_FALSE(item("Edit_Paste_MenuItem")->isEnabled());
    EXPECT_EQ(item("Edit_ModifyData_MenuItem")->text(), "&Modify Selected Indicator ...");
    EXPECT_FALSE(item("Edit_RenameData_MenuItem")->isVisible());
    EXPECT_EQ(item("Format_Data_MenuItem")->text(), "&Format Selected Indicator ...");
    EXPECT_EQ(item("PopUp_FormatData_MenuItem")->text(), "&Format Selected Indicator ...");
    EXPECT_TRUE(m.button(m.StandardNew_Toolbar, 7)->isEnabled());
    // The copies of the toolbar follow their menu items.
    EXPECT_EQ(m.button(m.StandardNew_Toolbar, 3)->isEnabled(), item("File_SaveAs")->isEnabled());
    for (const char* shown : {"PopUp_Cut_MenuItem", "PopUp_Copy_MenuItem", "PopUp_Paste_MenuItem",
                              "PopUp_Delete_MenuItem", "PopUp_Modify_MenuItem", "PopUp_FormatData_MenuItem"})
        EXPECT_TRUE(item(shown)->isVisible()) << shown;
    for (const char* hidden : {"PopUp_ZoomIn_MenuItem", "PopUp_HideUnhide_MenuItem", "PopUp_ChartPages_MenuItem",
                               "PopUp_Format_MenuItem", "PopUp_Recalculate_MenuItem", "PopUp_RenameData_MenuItem"})
        EXPECT_FALSE(item(hidden)->isVisible()) << hidden;

    // Deselected with copies waiting: the captions go back, Rename Data stays hidden.
    chart->selection(g).series = 0;
    chart->selection(g).clipboard = 2;
    m.menu_update();
    EXPECT_EQ(item("Edit_ModifyData_MenuItem")->text(), "&Modify ...");
    EXPECT_FALSE(item("Edit_RenameData_MenuItem")->isVisible());
    EXPECT_TRUE(item("Edit_Paste_MenuItem")->isEnabled());
    EXPECT_TRUE(item("PopUp_Paste_MenuItem")->isEnabled());
    EXPECT_FALSE(item("PopUp_Cut_MenuItem")->isEnabled());
    EXPECT_TRUE(item("PopUp_Recalculate_MenuItem")->isVisible());
    // Format Data keeps the caption of the last single selection.
    EXPECT_EQ(item("Format_Data_MenuItem")->text(), "&Format Selected Indicator ...");
}

TEST_F(MainformMenuTest, ClosingTheLastChartForgetsTheWorkspaceAndHidesTheAlertsWindow)
{
    Mainform& m = load();
    Graph_Window* g = openChart("A");
    m.menu_update();
    m.Chart_AlertWindow_MenuItem_Click();
    auto* alerts = qobject_cast<QWidget*>(Qortex2::globals().Alertform.data());
    ASSERT_NE(alerts, nullptr);
    EXPECT_TRUE(alerts->isVisible());
    m.CurrentWorkspaceName = platform::Folders::AppPath() + "/charts/desk.wrk";
    g->parentWidget()->close();
    QApplication::processEvents();
    m.menu_update();
    EXPECT_TRUE(m.CurrentWorkspaceName.isEmpty());
    EXPECT_EQ(QORTEX1::recentFileMenu().captions[0], "&1 desk.wrk");
    EXPECT_FALSE(m.Chart_AlertWindow_MenuItem->isChecked());
    EXPECT_FALSE(alerts->isVisible());
}

TEST_F(MainformMenuTest, ToolBarAndStatusBarCommandsToggleTheirStrips)
{
    Mainform& m = load();
    m.View_ToolBar_MenuItem_Click();
    EXPECT_FALSE(m.View_ToolBar_MenuItem->isChecked());
    EXPECT_FALSE(m.Picture1->isVisible());
    item("View_ToolBar_MenuItem")->trigger();
    EXPECT_TRUE(m.View_ToolBar_MenuItem->isChecked());
    EXPECT_TRUE(m.Picture1->isVisible());
    item("View_StatusBar_MenuItem")->trigger();
    EXPECT_FALSE(m.Status_Bar_Panel->isVisible());
    m.ListPopUp_ExpandedView->trigger();
    EXPECT_TRUE(m.ListPopUp_ExpandedView->isChecked());
    m.ListPopUp_ExpandedView_Click();
    EXPECT_FALSE(m.ListPopUp_ExpandedView->isChecked());
}

// --- cursor modes

class CursorModeTest : public MainformMenuTest {
protected:
    void SetUp() override
    {
        MainformMenuTest::SetUp();
        load();
        a = openChart("A");
        b = openChart("B");
        main->mdiArea->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(a->parentWidget()));
        chart->selection(a).zooms = 2;
        main->menu_update();
        chart->calls.clear();
    }
    int16_t mode() const { return QORTEX1::globals().Cursor_Mode; }
    bool pressed(int i) const { return main->button(main->View_Toolbar, i)->isChecked(); }
    void clickView(int i) { main->button(main->View_Toolbar, i)->trigger(); }
    Graph_Window* a = nullptr;
    Graph_Window* b = nullptr;
};

TEST_F(CursorModeTest, ZoomInTwiceReturnsToSelection)
{
    clickView(3);
    EXPECT_EQ(mode(), 3);
    EXPECT_TRUE(pressed(3));
    EXPECT_EQ(chart->calls, QStringList({"Setup_Cursor_Mode A", "Setup_Cursor_Mode B"}));
    item("Chart_ZoomIn_MenuItem")->trigger();
    EXPECT_EQ(mode(), 1);
    EXPECT_TRUE(pressed(1));
    EXPECT_FALSE(pressed(3));
    EXPECT_TRUE(main->Chart_SelectionMode_MenuItem->isChecked());
}

TEST_F(CursorModeTest, CrossHairZoomReturnsToCrossHair)
{
    clickView(2);
    EXPECT_EQ(mode(), 2);
    EXPECT_TRUE(chart->calls.contains("Set_Cursor A"));
    clickView(3);
    // The chart reports its finished zoom.
    main->Setup_Cursor_Mode(3);
    EXPECT_EQ(mode(), 2);
    EXPECT_TRUE(pressed(2));
    EXPECT_TRUE(main->Chart_CrossHair_MenuItem->isChecked());
    EXPECT_TRUE(main->Chart_TrackingMode_MenuItem->isChecked());
    EXPECT_FALSE(main->Chart_SelectionMode_MenuItem->isChecked());
}

TEST_F(CursorModeTest, ZoomOutStepsBackAndEndsInTheModeBefore)
{
    clickView(4);
    EXPECT_EQ(mode(), 1);
    EXPECT_EQ(QORTEX1::globals().OldCursor_Mode, 4);
    EXPECT_EQ(chart->selection(a).zooms, 1);
    EXPECT_TRUE(chart->calls.contains("GraphZoomOut A"));
    EXPECT_TRUE(pressed(1));
    // With one zoom left the zoom-out button and item are disabled.
    EXPECT_FALSE(main->button(main->View_Toolbar, 4)->isEnabled());
    EXPECT_FALSE(item("Chart_ZoomOut_MenuItem")->isEnabled());
    EXPECT_FALSE(item("PopUp_ZoomOut_MenuItem")->isEnabled());

    // Zoom In, then Zoom Out before any zoom: back to the mode before Zoom In.
    clickView(2);
    clickView(3);
    main->Setup_Cursor_Mode(4);
    EXPECT_EQ(mode(), 2);
}

TEST_F(CursorModeTest, DrawingToolInCrossHairModeReleasesTheGroup)
{
    clickView(2);
    item("Drawing_Rectangle_MenuItem")->trigger();
    EXPECT_EQ(mode(), 11);
    EXPECT_EQ(QORTEX1::globals().DrawingStyle, 7);
    for (int i = 1; i <= 3; ++i)
        EXPECT_FALSE(pressed(i)) << i;
    EXPECT_FALSE(main->Chart_SelectionMode_MenuItem->isChecked());
    EXPECT_FALSE(main->Chart_TrackingMode_MenuItem->isChecked());
    EXPECT_FALSE(main->Chart_CrossHair_MenuItem->isChecked());
    EXPECT_TRUE(item("Drawing_Rectangle_MenuItem")->isChecked());
    EXPECT_FALSE(item("Drawing_Line_MenuItem")->isChecked());
    // A click on the empty frame in drawing mode leaves the selections alone.
    chart->calls.clear();
    main->MDIForm_Click();
    EXPECT_TRUE(chart->calls.isEmpty());
    main->Setup_Cursor_Mode(1);
    chart->calls.clear();
    main->MDIForm_Click();
    EXPECT_EQ(chart->calls, QStringList({"UnselectAll A", "UnselectAll B"}));
}

TEST_F(CursorModeTest, ViewButtonDuringASwitchDoesNothing)
{
    const int16_t arrangement = main->lastarrange;
    main->CursorSetupFlag = true;
    clickView(3);
    EXPECT_TRUE(pressed(1)) << "the click pressed nothing";
    EXPECT_FALSE(pressed(3));
    main->Window_Toolbar_ButtonClick(1);
    main->Chart_ZoomIn_MenuItem_Click();
    main->CursorSetupFlag = false;
    EXPECT_EQ(mode(), 1);
    EXPECT_TRUE(chart->calls.isEmpty());
    EXPECT_EQ(main->lastarrange, arrangement);
}

TEST_F(CursorModeTest, CrossHairWithoutAChartChangesOnlyTheMode)
{
    for (QMdiSubWindow* s : main->mdiArea->subWindowList())
        s->close();
    QApplication::processEvents();
    main->Setup_Cursor_Mode(2);
    EXPECT_EQ(mode(), 2);
    EXPECT_TRUE(main->Chart_CrossHair_MenuItem->isChecked());
    EXPECT_TRUE(errors->calls.empty());
}

// --- toolbars and pop-up

TEST_F(MainformMenuTest, StandardToolbarRunsTheMenuCommands)
{
    Mainform& m = load();
    Graph_Window* g = openChart("A");
    m.menu_update();
    // A chart without a file: Save As (its dialog, cancelled here).
    bool saveAsShown = false;
    corv::test::onNextModal<QFileDialog>([&](QFileDialog* d) {
        saveAsShown = d->windowTitle() == "Save As";
        QTest::keyClick(d, Qt::Key_Escape);
    });
    m.StandardNew_Toolbar_ButtonClick(3);
    EXPECT_TRUE(saveAsShown);
    g->GraphFileName = platform::Folders::AppPath() + "/charts/a.cht";
    m.button(m.StandardNew_Toolbar, 3)->trigger();
    // Cut and Copy are disabled until a series is selected.
    m.button(m.StandardNew_Toolbar, 7)->trigger();
    chart->selection(g).series = 1;
    m.menu_update();
    m.button(m.StandardNew_Toolbar, 7)->trigger();
    m.button(m.StandardNew_Toolbar, 8)->trigger();
    for (int i : {4, 6, 10, 11, 0})
        m.StandardNew_Toolbar_ButtonClick(i);
    // Save writes the chart to its own file (no name given).
    EXPECT_EQ(chart->calls, QStringList({"FileSave A ", "EditCut A", "EditCopy A"}));
    // Tooltips and descriptions as designed.
    EXPECT_EQ(m.button(m.StandardNew_Toolbar, 3)->toolTip(), "Save Chart");
    EXPECT_EQ(m.button(m.StandardNew_Toolbar, 3)->statusTip(), "Saves changes made to active chart");
    EXPECT_EQ(m.button(m.Format_Toolbar, 1)->statusTip(), "Changes style of selected item ");
}

TEST_F(MainformMenuTest, CtrlAltEOnTheStripReportsError18)
{
    Mainform& m = load();
    const struct {
        const char* name;
        Qt::KeyboardModifiers modifiers;
        bool reports;
    } rows[] = {
        {"E", Qt::NoModifier, false},
        {"Ctrl+E", Qt::ControlModifier, false},
        {"Alt+E", Qt::AltModifier, false},
        {"Ctrl+Shift+Alt+E", Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier, false},
        {"Ctrl+Alt+E", Qt::ControlModifier | Qt::AltModifier, true},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        errors->calls.clear();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_E, r.modifiers);
        QApplication::sendEvent(m.Picture1, &press);
        ASSERT_EQ(errors->calls.size(), r.reports ? 1u : 0u);
        if (r.reports) {
            const err::ErrorFacts& f = errors->calls[0].facts;
            EXPECT_EQ(f.number, 18);
            EXPECT_EQ(f.description, "User generated Bug Report");
            EXPECT_EQ(f.moduleName, "Mainform");
            EXPECT_EQ(f.procedureName, "Picture1_KeyDown");
        }
    }
}

TEST_F(MainformMenuTest, RecalculateChartRefreshesWithTheFlagRaised)
{
    Mainform& m = load();
    openChart("A");
    m.menu_update();
    item("PopUp_Recalculate_MenuItem")->trigger();
    EXPECT_EQ(chart->calls,
              QStringList({"markFilesForRefresh A", "zzz_Graph_Update A 1 recalc=1 \"Chart recalculate\""}));
    EXPECT_FALSE(QORTEX1::globals().GlobalRecalculateFlag);

    // A failing refresh answered with Continue still lowers the flag.
    chart->onRefresh = [](Graph_Window&) { err::raise(5, "refresh failed"); };
    m.PopUp_Recalculate_MenuItem_Click();
    EXPECT_EQ(errors->calls.size(), 1u);
    EXPECT_FALSE(QORTEX1::globals().GlobalRecalculateFlag);
}

TEST_F(MainformMenuTest, PopUpItemsRunTheMenuCommands)
{
    Mainform& m = load();
    openChart("A");
    m.menu_update();
    item("PopUp_Paste_MenuItem")->trigger();
    item("PopUp_ZoomIn_MenuItem")->trigger();
    EXPECT_EQ(QORTEX1::globals().Cursor_Mode, 3);
    item("PopUp_Format_MenuItem")->trigger();
    EXPECT_EQ(chart->calls.first(), "EditPaste A");
    EXPECT_EQ(m.commandLog, QStringList({"Format_Chart"}));
}

// --- public operations

TEST_F(MainformMenuTest, TutorTopics)
{
    Mainform& m = load(false);
    m.Help_InteractiveTutor->setChecked(true);
    HelpMod::globals().lastTutorTopic = 0;
    m.Tutorial_Update();
    EXPECT_EQ(HelpMod::globals().lastTutorTopic, 0) << "the frame is not visible yet";
    m.show();
    m.Tutorial_Update();
    EXPECT_EQ(HelpMod::globals().lastTutorTopic, 1);
    m.ChartCount = 1;
    m.Tutorial_Update();
    EXPECT_EQ(HelpMod::globals().lastTutorTopic, 10);
    openChart("A");
    m.Tutorial_Update();
    EXPECT_EQ(HelpMod::globals().lastTutorTopic, 11);
    QORTEX1::globals().Cursor_Mode = 3;
    m.Tutorial_Update();
    EXPECT_EQ(HelpMod::globals().lastTutorTopic, 109);
    HelpMod::globals().ExampleTutorialTopic = 4711;
    m.Tutorial_Update();
    EXPECT_EQ(HelpMod::globals().lastTutorTopic, 4711);
    m.Chart_FullScreen_MenuItem->setChecked(true);
    HelpMod::globals().lastTutorTopic = 0;
    const int unloads = HelpMod::globals().tutorUnloads;
    m.Tutorial_Update();
    EXPECT_EQ(HelpMod::globals().lastTutorTopic, 0);
    EXPECT_EQ(HelpMod::globals().tutorUnloads, unloads);
    m.Help_InteractiveTutor->setChecked(false);
    m.Tutorial_Update();
    EXPECT_EQ(HelpMod::globals().tutorUnloads, unloads + 1);
}

TEST_F(MainformMenuTest, PredictionLinesTakeTheirColoursFromTheBackground)
{
    Mainform& m = load();
    Graph_Window* g = openChart("A");
    const auto result = [](std::initializer_list<const char*> entries) {
        auto c = std::make_shared<CollectionObject>();
        for (const char* e : entries)
            c->items.add(rt::Variant::fromString(QString::fromLatin1(e)));
        return rt::Variant::fromObject(c);
    };
    const struct {
        const char* name;
        int32_t background;
        rt::Variant result;
        bool finished;
        QStringList adds;
    } rows[] = {
        {"two entries on black", 0x000000, result({"e1", "e2"}), true,
         {"Add A e1 format=0 style=4 color=ff8000 subgraph=0 skip=1",
          "Add A e2 format=1 style=4 color=00ff00 subgraph=0 skip=0"}},
        {"two entries on grey", 0x808080, result({"e1", "e2"}), true,
         {"Add A e1 format=0 style=4 color=ff8000 subgraph=0 skip=1",
          "Add A e2 format=1 style=4 color=00ff00 subgraph=0 skip=0"}},
        {"two entries on white", 0xFFFFFF, result({"e1", "e2"}), true,
         {"Add A e1 format=0 style=4 color=ff0000 subgraph=0 skip=1",
          "Add A e2 format=1 style=4 color=008000 subgraph=0 skip=0"}},
        {"three entries add only the third", 0x404040, result({"e1", "e2", "e3"}), true,
         {"Add A e3 format=1 style=2 color=00ff00 subgraph=0 skip=0"}},
        {"empty result", 0, rt::Variant(), true, {}},
        {"cancelled", 0, result({"e1", "e2"}), false, {}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        chart->calls.clear();
        g->background_color = r.background;
        WizObj wizard;
        wizard.Result = r.result;
        m.Finished_Insert_Prediction(g, wizard, r.finished);
        EXPECT_EQ(chart->calls, r.adds);
    }
}

TEST_F(MainformMenuTest, BrowserFailureTexts)
{
    load();
    EXPECT_EQ(Mainform::browserFailureText("http://x", 31),
              "Corvane Varrick Professional could not find a file association for http://x on your system. You "
              "should check that your browseris correctly installed and associated with this type of file.");
    EXPECT_EQ(Mainform::browserFailureText("http://x", 2),
              "Corvane Varrick Professional had a problem running your web browser. You should check that your "
              "browser is correctly installed. (Error2)");
    EXPECT_FALSE(main->ShellToBrowser(main.get(), platform::Folders::AppPath() + "/missing.html", 1));
    ASSERT_EQ(boxes->calls.size(), 1u);
    EXPECT_EQ(boxes->calls[0].title, "Browser Unavailable");
    EXPECT_EQ(boxes->calls[0].buttons, int(ui::vbExclamation));
    EXPECT_TRUE(boxes->calls[0].prompt.endsWith("(Error2)"));
}

} // namespace
} // namespace corv::test

namespace corv::test {
namespace {

TEST_F(MainformMenuTest, ExampleHelpWindowIsFoundAndBroughtToTheFront)
{
    Mainform& m = load();
    EXPECT_FALSE(m.isexamplehelpup());
    QWidget examples;
    examples.setWindowTitle("Corvane Trader Examples - Indicators");
    examples.show();
    EXPECT_TRUE(m.isexamplehelpup());
    examples.hide();
    EXPECT_FALSE(m.isexamplehelpup());
}

TEST_F(MainformMenuTest, PickerCallBackRunsTheFormatToolbarClick)
{
    Mainform& m = load();
    auto* style = qobject_cast<QToolButton*>(m.Format_Toolbar->widgetForAction(m.button(m.Format_Toolbar, 2)));
    ASSERT_NE(style, nullptr);
    m.DropDownForm_CallBack(style);
    EXPECT_EQ(m.commandLog, QStringList({"Format_Toolbar2"}));
    // While the menus are being updated the toolbar ignores every click.
    m.UpdatingMenu = true;
    m.StylePickerForm_CallBack(style);
    m.UpdatingMenu = false;
    EXPECT_EQ(m.commandLog.size(), 1);
}

TEST_F(MainformMenuTest, NewChartCancelledMakesNoWindowButUpdatesTheMenus)
{
    Mainform& m = load();
    m.setWindowTitle("changed");
    QTimer::singleShot(0, [] {
        WizChart* w = nullptr;
        waitFor([&] { return (w = dynamic_cast<WizChart*>(QApplication::activeModalWidget())) != nullptr; });
        if (w)
            w->Cancelbtn->click();
    });
    double freq = 6;
    m.New_Chart(freq);
    EXPECT_TRUE(m.chartWindows().isEmpty());
    EXPECT_EQ(m.windowTitle(), "Corvane Varrick Professional");
    EXPECT_EQ(ui::mousePointer(), 0);
}

} // namespace
} // namespace corv::test
