// The arrangement of the chart windows, and the Tools > Options command.
#include "FrameTestSupport.h"

#include "core/helpers/Progress.h"
#include "core/ui/Cursor.h"
#include "dialogs/OptionsForm.h"

#include <QMenu>
#include <QPushButton>
#include <QTimer>

namespace corv::test {
namespace {

class ArrangeTest : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        load();
    }
    QMdiSubWindow* sub(Graph_Window* g) { return qobject_cast<QMdiSubWindow*>(g->parentWidget()); }
    QRect area() { return main->mdiArea->viewport()->rect(); }
};

TEST_F(ArrangeTest, WithoutChartsTheFirstArrangementIsAVerticalTile)
{
    main->lastarrange = 0;
    main->GraphArrange();
    EXPECT_EQ(main->lastarrange, 3);
    EXPECT_EQ(ui::mousePointer(), 0);
}

TEST_F(ArrangeTest, ASingleMaximisedChartStaysMaximised)
{
    Graph_Window* a = openChart("A");
    sub(a)->showMaximized();
    main->lastarrange = 0;
    main->GraphArrange();
    EXPECT_TRUE(sub(a)->isMaximized());
    EXPECT_EQ(main->lastarrange, 0);
    // In the normal state it is tiled to fill the client area.
    sub(a)->showNormal();
    sub(a)->setGeometry(10, 10, 100, 100);
    main->GraphArrange();
    EXPECT_EQ(sub(a)->geometry(), area());
    EXPECT_EQ(main->lastarrange, 3);
}

TEST_F(ArrangeTest, TwoMaximisedChartsAreTiledSideBySide)
{
    Graph_Window* a = openChart("A");
    Graph_Window* b = openChart("B");
    sub(a)->showMaximized();
    sub(b)->showMaximized();
    main->lastarrange = 0;
    main->GraphArrange();
    EXPECT_FALSE(sub(a)->isMaximized());
    EXPECT_FALSE(sub(b)->isMaximized());
    EXPECT_EQ(main->lastarrange, 3);
    const QRect ra = sub(a)->geometry(), rb = sub(b)->geometry();
    EXPECT_EQ(ra.top(), 0);
    EXPECT_EQ(rb.top(), 0);
    EXPECT_EQ(ra.height(), area().height());
    EXPECT_EQ(ra.width() + rb.width(), area().width());
    EXPECT_NE(ra.left(), rb.left());
    // The chart that was active is active again.
    EXPECT_EQ(main->activeChart(), b);
}

TEST_F(ArrangeTest, HorizontalTileStacksTopToBottomAndTheToolbarRecordsIt)
{
    Graph_Window* a = openChart("A");
    Graph_Window* b = openChart("B");
    main->button(main->Window_Toolbar, 2)->trigger();
    EXPECT_EQ(main->lastarrange, 3) << "disabled until the menus know of a chart";
    main->menu_update();
    main->button(main->Window_Toolbar, 2)->trigger();
    EXPECT_EQ(main->lastarrange, 2);
    const QRect ra = sub(a)->geometry(), rb = sub(b)->geometry();
    EXPECT_EQ(ra.left(), 0);
    EXPECT_EQ(rb.left(), 0);
    EXPECT_EQ(ra.width(), area().width());
    EXPECT_EQ(ra.height() + rb.height(), area().height());
    // Window_Tile orders as for the horizontal tile but tiles vertically.
    main->Window_Tile();
    EXPECT_EQ(main->lastarrange, 3);
    EXPECT_EQ(sub(a)->geometry().top(), 0);
    EXPECT_EQ(sub(b)->geometry().top(), 0);
}

TEST_F(ArrangeTest, AfterACascadeNothingMovesOnItsOwn)
{
    Graph_Window* a = openChart("A");
    openChart("B");
    main->Window_Cascade_MenuItem_Click();
    EXPECT_EQ(main->lastarrange, 1);
    EXPECT_EQ(ui::mousePointer(), 0);
    sub(a)->setGeometry(33, 44, 200, 150);
    main->GraphArrange();
    main->MDIForm_Resize();
    EXPECT_EQ(sub(a)->geometry(), QRect(33, 44, 200, 150));
}

TEST_F(ArrangeTest, MinimisedAndHiddenChartsStayAsTheyAre)
{
    Graph_Window* a = openChart("A");
    Graph_Window* b = openChart("B");
    Graph_Window* c = openChart("C");
    sub(b)->showMinimized();
    sub(c)->hide();
    main->Window_Vertical_MenuItem_Click();
    EXPECT_TRUE(sub(b)->isMinimized());
    EXPECT_FALSE(sub(c)->isVisible());
    EXPECT_EQ(sub(a)->geometry(), area());
}

TEST_F(ArrangeTest, HorizontalTileUnderTheWaitPointerKeepsIt)
{
    openChart("A");
    const int16_t before = QORTEX1::HourGlassBegin();
    main->Window_Horizontal_MenuItem_Click();
    EXPECT_EQ(ui::mousePointer(), 11);
    QORTEX1::HourGlassEnd(before);
    main->Window_Horizontal_MenuItem_Click();
    EXPECT_EQ(ui::mousePointer(), 0);
}

// --- Tools > Options

TEST_F(ArrangeTest, OptionsHidesTheAlertsWindowWhileItIsOpen)
{
    openChart("A");
    main->menu_update();
    main->Chart_AlertWindow_MenuItem_Click();
    auto* alerts = qobject_cast<QWidget*>(Qortex2::globals().Alertform.data());
    ASSERT_TRUE(alerts->isVisible());
    QORTEX1::globals().Cursor_Mode = 2;
    chart->calls.clear();
    bool alertsVisibleDuring = true;
    bool sawDialog = false;
    QTimer::singleShot(0, [&] {
        waitFor([] { return dynamic_cast<OptionsForm*>(QApplication::activeModalWidget()) != nullptr; });
        auto* options = dynamic_cast<OptionsForm*>(QApplication::activeModalWidget());
        sawDialog = options != nullptr;
        alertsVisibleDuring = alerts->isVisible();
        if (options)
            options->CancelButton->click();
    });
    item("Tools_Program_Options")->trigger();
    EXPECT_TRUE(sawDialog);
    EXPECT_FALSE(alertsVisibleDuring);
    EXPECT_TRUE(alerts->isVisible());
    // In data-window mode the tracking cursor comes back.
    EXPECT_TRUE(chart->calls.contains("Set_Cursor A"));
    EXPECT_EQ(ui::mousePointer(), 0);

    // Hidden by its own item, the window stays hidden.
    main->Chart_AlertWindow_MenuItem_Click();
    QTimer::singleShot(0, [] {
        waitFor([] { return dynamic_cast<OptionsForm*>(QApplication::activeModalWidget()) != nullptr; });
        if (auto* options = dynamic_cast<OptionsForm*>(QApplication::activeModalWidget()))
            options->OKButton->click();
    });
    main->Tools_Program_Options_Click();
    EXPECT_FALSE(alerts->isVisible());
}

} // namespace
} // namespace corv::test

namespace corv::test {
namespace {

TEST_F(ArrangeTest, WindowMenuListsTheChartWindows)
{
    Graph_Window* a = openChart("Alpha");
    openChart("Beta");
    QMenu* window = main->menu("Window_Menu");
    const auto listed = [&] {
        QStringList out;
        for (QAction* act : window->actions())
            if (act->objectName().startsWith("Window_List"))
                out << act->text() + (act->isChecked() ? " *" : "");
        return out;
    };
    emit window->aboutToShow();
    EXPECT_EQ(listed(), QStringList({"&1 Alpha", "&2 Beta *"}));
    window->findChild<QAction*>("Window_List1")->trigger();
    EXPECT_EQ(main->activeChart(), a);
    emit window->aboutToShow();
    EXPECT_EQ(listed(), QStringList({"&1 Alpha *", "&2 Beta"}));
}

} // namespace
} // namespace corv::test
