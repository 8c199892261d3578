// The tooltip's timer and pointer rules, the full-screen view's titles and the split strip's drags.

#include "chart/ChartTooltip.h"
#include "chart/RedrawGate.h"
#include "chart/SplitStrip.h"
#include "RedrawHostSupport.h"

#include "controls/FakeGraphControl.h"
#include "core/AppContext.h"
#include "core/ui/Twips.h"
#include "../support/TestSupport.h"

#include <QMouseEvent>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace corv;

namespace {

TEST(ChartTooltip, TimerTicks)
{
    const struct {
        const char* name;
        bool visible, hand;
        TooltipStep step;
    } rows[] = {
        {"armed, the pointer on a hot spot: shown", false, true, {true, false, true, false, false}},
        {"armed, the ordinary pointer: keeps waiting", false, false, {}},
        {"shown, the pointer still on the hot spot: stays", true, true, {}},
        {"shown, the pointer left: hidden, caption cleared, timer stopped", true, false, {false, true, true, true, true}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(tooltipTimerTick(r.visible, r.hand), r.step);
    }
    // Onto the box: hidden, but the timer runs on.
    EXPECT_EQ(tooltipPointerOverBox(), (TooltipStep{false, true, true, true, false}));
}

// Notes the titles in force when the maximised view opens.
class Control : public FakeGraphControl {
public:
    QString mainTitle, subTitle;

protected:
    void launchMaximized() override
    {
        mainTitle = MainTitle();
        subTitle = SubTitle();
        FakeGraphControl::launchMaximized();
    }
};

TEST(ChartTooltip, FullScreenTitlesOnlyTheMaximisedView)
{
    ScopedAppContext ctx{ScopedAppContext::KeepFolders};
    const struct {
        QString name, symbol, title;
    } rows[] = {{"Acme Corp", "ACME", "Acme Corp (ACME)"}, {"", "", " ()"}};
    for (const auto& r : rows) {
        SCOPED_TRACE(qPrintable(r.title));
        Control control;
        control.setSubTitle("Daily");
        test::NoDrawingHost host;
        RedrawGate gate(control, host);
        showFullScreen(control, gate, r.name, r.symbol);
        EXPECT_EQ(control.maximizeLaunches, 1);
        EXPECT_EQ(control.mainTitle, r.title);
        EXPECT_EQ(control.subTitle, "");
        EXPECT_EQ(control.MainTitle(), "");
        EXPECT_EQ(control.SubTitle(), "");
        EXPECT_EQ(control.calls, QStringList({"PEactions 4"}));
    }
}

TEST(SplitStrip, ReportsMovesOnlyWithAButtonHeld)
{
    SplitStrip strip(Qt::Vertical);
    strip.resize(4, 200);
    QSignalSpy spy(&strip, &SplitStrip::dragged);
    auto move = [&](QPointF at, Qt::MouseButtons buttons) {
        QMouseEvent e(QEvent::MouseMove, at, strip.mapToGlobal(at), Qt::NoButton, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(&strip, &e);
    };
    move(QPointF(2, 10), Qt::NoButton);
    EXPECT_EQ(spy.count(), 0);
    move(QPointF(-30, 10), Qt::LeftButton);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toDouble(), ui::pixelsToTwipsX(-30));
    EXPECT_EQ(spy.at(0).at(1).toDouble(), ui::pixelsToTwipsY(10));
}

} // namespace
