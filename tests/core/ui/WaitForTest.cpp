// The wait helper of the tests: a condition that never holds must fail the test and stop it.
#include "TestSupport.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

bool reachedAfterWait = false;

void waitForAConditionThatNeverHolds()
{
    reachedAfterWait = false;
    CORV_WAIT_FOR(1 + 1 == 3, 30);
    reachedAfterWait = true;
}

} // namespace

TEST(WaitFor, ConditionThatNeverHoldsFailsTheTestAndStopsIt)
{
    EXPECT_FATAL_FAILURE(waitForAConditionThatNeverHolds(), "condition never held within 30 ms: 1 + 1 == 3");
    EXPECT_FALSE(reachedAfterWait);
}

TEST(WaitFor, FalseConditionAnswersFalseOnlyAfterTheTimeout)
{
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(corv::test::waitFor([] { return false; }, 50));
    EXPECT_GE(clock.elapsed(), 50);
}

TEST(WaitFor, ConditionMadeTrueByTheEventLoopIsSeen)
{
    QObject context;
    bool fired = false;
    QTimer::singleShot(10, &context, [&] { fired = true; });
    EXPECT_TRUE(corv::test::waitFor([&] { return fired; }, 5000));
    CORV_WAIT_FOR(fired, 5000); // holds at once: no failure
}
