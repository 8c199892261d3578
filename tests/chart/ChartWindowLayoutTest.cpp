// The chart window's layout through its real panels, split bars, tooltip and full-screen view.

#include "ChartWindowTestSupport.h"

#include "core/ui/Twips.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTimer>

namespace corv::test {
namespace {

class ChartWindowLayout : public ChartWindowTest {
protected:
    TestChart* chart()
    {
        TestChart* c = openChart({{"A", "Acme Corp"}});
        c->parentWidget()->showNormal();
        c->parentWidget()->setGeometry(0, 0, 900, 700);
        QCoreApplication::processEvents();
        return c;
    }
    // Drags a split bar with the left button held to a point in its own pixels.
    static void drag(QWidget* bar, QPoint to)
    {
        QMouseEvent move(QEvent::MouseMove, QPointF(to), bar->mapToGlobal(QPointF(to)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(bar, &move);
    }
    static double twipsH(const QWidget* w) { return ui::pixelsToTwipsY(w->height()); }
};

TEST_F(ChartWindowLayout, ViewFlagsChooseThePanelsAndSplitBars)
{
    TestChart* c = chart();
    EXPECT_TRUE(c->GraphPanel->isVisible());
    EXPECT_FALSE(c->SnapShotPanel->isVisible());
    EXPECT_FALSE(c->SSPanel1->isVisible());
    EXPECT_TRUE(c->Combo1->isVisible());

    c->SnapShotFlag = -1;
    c->Panel_Resize();
    EXPECT_TRUE(c->SnapShotPanel->isVisible());
    EXPECT_TRUE(c->SSPanel1->isVisible());
    // The chart takes 67 % of the width; the snapshot view starts beside it.
    EXPECT_NEAR(double(c->GraphPanel->width()) / c->Panel->width(), 0.67, 0.01);
    EXPECT_GT(c->SnapShotPanel->x(), c->GraphPanel->x() + c->GraphPanel->width() - 1);

    c->HistoricalFlag = -1;
    c->PortfolioFlag = -1;
    c->PortfolioSpread->setRowCount(200);
    c->Panel_Resize();
    EXPECT_TRUE(c->SSPanel2->isVisible());
    EXPECT_TRUE(c->SSPanel3->isVisible());
    // Top band, historical and portfolio share the height 50 : 25 : 25.
    EXPECT_NEAR(twipsH(c->HistoricalPanel) / twipsH(c->GraphPanel), 0.5, 0.03);
    EXPECT_NEAR(twipsH(c->PortfolioPanel) / twipsH(c->HistoricalPanel), 1.0, 0.03);
    EXPECT_GT(c->HistoricalPanel->y(), c->GraphPanel->y() + c->GraphPanel->height() - 1);
    // A portfolio of a few rows takes only the height they need, plus 120 twips; its saved
    // proportion stays the user's.
    c->PortfolioSpread->setRowCount(3);
    c->Panel_Resize();
    const double need = (ui::pixelsToTwipsY(c->PortfolioSpread->rowHeight(0)) + 0.8 * ui::twipsPerPixelY()) * 4 +
                        18 * ui::twipsPerPixelY();
    EXPECT_NEAR(twipsH(c->PortfolioPanel), need + 120, 2 * ui::twipsPerPixelY());
    EXPECT_EQ(c->PortfolioFraction, 0.25f);

    // Only the portfolio view: no selector bar, the view starts at the top.
    c->GraphFlag = 0;
    c->SnapShotFlag = 0;
    c->HistoricalFlag = 0;
    c->Panel_Resize();
    EXPECT_FALSE(c->Combo1->isVisible());
    EXPECT_FALSE(c->Frequency_Combo->isVisible());
    EXPECT_EQ(c->PortfolioPanel->y(), 0);
    EXPECT_FALSE(c->SSPanel3->isVisible());
    EXPECT_FALSE(c->GraphPanel->isVisible());
}

TEST_F(ChartWindowLayout, SplitBarDragsStayWithinTheirLimits)
{
    TestChart* c = chart();
    GraphWindowTestAccess a(*c);
    c->SnapShotFlag = -1;
    c->HistoricalFlag = -1;
    c->PortfolioFlag = -1;
    c->Panel_Resize();
    drag(c->SSPanel1, {5000, 1});
    EXPECT_FLOAT_EQ(a.snapShotFraction(), 0.1f);
    drag(c->SSPanel1, {-5000, 1});
    EXPECT_FLOAT_EQ(a.snapShotFraction(), 0.9f);
    drag(c->SSPanel2, {1, 5000});
    EXPECT_FLOAT_EQ(a.historicalFraction(), 0.05f);
    drag(c->SSPanel2, {1, -5000});
    EXPECT_LE(a.historicalFraction(), 0.95f);
    EXPECT_FLOAT_EQ(1 - a.historicalFraction() - a.portfolioFraction(), 0.05f); // the top band keeps its 0.05
    drag(c->SSPanel3, {1, 5000});
    EXPECT_FLOAT_EQ(a.portfolioFraction(), 0.05f);
    // Moving over a bar without a button changes nothing.
    const float before = a.snapShotFraction();
    QMouseEvent hover(QEvent::MouseMove, QPointF(300, 1), c->SSPanel1->mapToGlobal(QPointF(300, 1)), Qt::NoButton,
                      Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(c->SSPanel1, &hover);
    EXPECT_FLOAT_EQ(a.snapShotFraction(), before);
}

TEST_F(ChartWindowLayout, MovesAfterTheFirstVisiblePassMarkTheWorkspace)
{
    TestChart* c = chart();
    frame->calls.clear();
    c->parentWidget()->move(30, 40);
    QCoreApplication::processEvents();
    EXPECT_TRUE(frame->calls.contains("CurrentWorkspaceChangesMade 1"));
    frame->calls.clear();
    QORTEX1::globals().FormUnloadingFlag = true;
    c->parentWidget()->move(60, 40);
    QCoreApplication::processEvents();
    QORTEX1::globals().FormUnloadingFlag = false;
    EXPECT_FALSE(frame->calls.contains("CurrentWorkspaceChangesMade 1"));
}

TEST_F(ChartWindowLayout, AClickOnThePanelFocusesTheGraphOnlyWithTheChartView)
{
    TestChart* c = chart();
    c->Combo1->setFocus();
    QTest::mouseClick(c->GraphPanel, Qt::LeftButton);
    EXPECT_TRUE(c->Pego1->hasFocus());
    c->Combo1->setFocus();
    c->GraphFlag = 0;
    QTest::mouseClick(c->Panel, Qt::LeftButton);
    EXPECT_FALSE(c->Pego1->hasFocus());
}

TEST_F(ChartWindowLayout, TooltipShowsOverHotSpotsAndHidesWhenThePointerLeaves)
{
    TestChart* c = chart();
    c->ToolTipTimer->setInterval(1);
    c->ToolTipTimer->setEnabled(true);
    // Armed: no hand pointer yet, the box stays hidden and the timer runs.
    const long ticks = c->ToolTipTimer->tickCount();
    CORV_WAIT_FOR(c->ToolTipTimer->tickCount() > ticks, 2000);
    EXPECT_TRUE(c->ToolTip->isHidden());
    EXPECT_TRUE(c->ToolTipTimer->enabled());
    // Over a hot spot: shown at the next tick.
    c->Pego1->setArrowCursor(c->Pego1->HandCursor());
    CORV_WAIT_FOR(!c->ToolTip->isHidden(), 2000);
    // The pointer onto the box: hidden, the timer keeps running, and it comes back.
    QMouseEvent over(QEvent::MouseMove, QPointF(1, 1), c->ToolTipLabel->mapToGlobal(QPointF(1, 1)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(c->ToolTipLabel, &over);
    EXPECT_TRUE(c->ToolTip->isHidden());
    EXPECT_TRUE(frame->calls.contains("hideStatusCaption"));
    CORV_WAIT_FOR(!c->ToolTip->isHidden(), 2000);
    // The pointer leaves the hot spot: hidden, caption cleared, timer stopped.
    frame->calls.clear();
    c->Pego1->setArrowCursor(graph::PointerArrow);
    CORV_WAIT_FOR(c->ToolTip->isHidden(), 2000);
    EXPECT_FALSE(c->ToolTipTimer->enabled());
    EXPECT_EQ(frame->calls, QStringList({"hideStatusCaption"}));
}

TEST_F(ChartWindowLayout, FullScreenTitlesOnlyTheMaximisedView)
{
    TestChart* c = chart();
    // The maximised view is modal: read and closed from inside it.
    QString mainTitle = QStringLiteral("unset"), subTitle = QStringLiteral("unset");
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* maximised = dynamic_cast<GraphControl*>(w); maximised && maximised != c->Pego1 && w->isVisible()) {
                mainTitle = maximised->MainTitle();
                subTitle = maximised->SubTitle();
                maximised->close();
            }
    });
    c->FullScreen();
    EXPECT_EQ(mainTitle, "Acme Corp (A)");
    EXPECT_EQ(subTitle, "");
    EXPECT_EQ(c->Pego1->MainTitle(), "");
    EXPECT_EQ(c->Pego1->SubTitle(), "");
}

} // namespace
} // namespace corv::test
