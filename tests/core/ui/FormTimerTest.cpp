#include "core/AppContext.h"
#include "core/program/ScriptedErrorDialog.h"
#include "core/ui/FormTimer.h"
#include "TestSupport.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace corv;

namespace {

class FormTimerTest : public ::testing::Test {
protected:
    ScopedAppContext ctx{ScopedAppContext::KeepFolders};
};

} // namespace

TEST_F(FormTimerTest, TicksOnlyWhenEnabledWithAnInterval)
{
    ui::FormTimer t;
    EXPECT_FALSE(t.enabled());
    EXPECT_EQ(t.interval(), 0);
    int ticks = 0;
    t.onTimer([&] { ++ticks; });

    t.setEnabled(true); // Interval 0: enabled but silent
    EXPECT_FALSE(t.isTicking());
    QTest::qWait(50);
    EXPECT_EQ(ticks, 0);

    t.setInterval(10);
    EXPECT_TRUE(t.isTicking());
    CORV_WAIT_FOR(ticks >= 2, 5000);

    t.setInterval(0); // stops ticking, stays enabled
    EXPECT_TRUE(t.enabled());
    EXPECT_FALSE(t.isTicking());
    const int before = ticks;
    QTest::qWait(50);
    EXPECT_EQ(ticks, before);

    t.setInterval(10);
    t.setEnabled(false);
    EXPECT_FALSE(t.isTicking());
    QTest::qWait(50);
    EXPECT_EQ(ticks, before);
    EXPECT_EQ(t.tickCount(), ticks);
}

TEST_F(FormTimerTest, ReEnablingRestartsTheInterval)
{
    ui::FormTimer t(1000, true);
    int ticks = 0;
    t.onTimer([&] { ++ticks; });
    QTest::qWait(600);
    t.setEnabled(false);
    t.setEnabled(true);
    QTest::qWait(600); // 1200 ms since the start, 600 since the restart
    EXPECT_EQ(ticks, 0);
    CORV_WAIT_FOR(ticks == 1, 5000);
}

TEST_F(FormTimerTest, NegativeIntervalIsAnInvalidPropertyValue)
{
    ui::FormTimer t;
    try {
        t.setInterval(-1);
        FAIL() << "no error";
    } catch (const err::RuntimeError& e) {
        EXPECT_EQ(e.number(), 380);
    }
    EXPECT_EQ(t.interval(), 0);
}

TEST_F(FormTimerTest, TickRunsGuarded)
{
    auto dialog = err::ScriptedErrorDialog::install();
    ui::FormTimer t(10, true);
    int ticks = 0;
    t.onTimer([&] {
        ++ticks;
        err::raise(11);
    });
    CORV_WAIT_FOR(ticks >= 2, 5000); // the handler's Continue keeps the timer going
    t.setEnabled(false);
    EXPECT_GE(dialog->calls.size(), 2u);
    EXPECT_EQ(dialog->calls[0].facts.number, 11);
}

TEST_F(FormTimerTest, HandlerMayDestroyItsTimer)
{
    auto* t = new ui::FormTimer(10, true);
    bool ran = false;
    t->onTimer([&] {
        ran = true;
        delete t;
    });
    CORV_WAIT_FOR(ran, 5000);
    QTest::qWait(30);
}

TEST_F(FormTimerTest, StopAllAndRestoreExactlyTheEnabledOnes)
{
    ui::FormTimer a(100, true);
    ui::FormTimer b(100, false);
    ui::FormTimer c(0, true); // enabled without an interval counts as enabled
    auto* d = new ui::FormTimer(100, true);
    const auto all = ui::FormTimer::all();
    for (ui::FormTimer* t : {&a, &b, &c, d})
        EXPECT_NE(std::find(all.begin(), all.end(), t), all.end());

    const ui::TimerSuspension stopped = ui::FormTimer::stopAll();
    EXPECT_EQ(stopped.timers.size(), 3u);
    for (ui::FormTimer* t : {&a, &b, &c, d})
        EXPECT_FALSE(t->enabled());

    delete d; // a timer that goes away while stopped is skipped
    b.setEnabled(false);
    ui::FormTimer::restoreAll(stopped);
    EXPECT_TRUE(a.enabled());
    EXPECT_TRUE(a.isTicking());
    EXPECT_FALSE(b.enabled());
    EXPECT_TRUE(c.enabled());
    EXPECT_FALSE(c.isTicking());
}

TEST_F(FormTimerTest, RegistryForgetsDestroyedTimers)
{
    const size_t before = ui::FormTimer::all().size();
    {
        ui::FormTimer t;
        EXPECT_EQ(ui::FormTimer::all().size(), before + 1);
    }
    EXPECT_EQ(ui::FormTimer::all().size(), before);
}
