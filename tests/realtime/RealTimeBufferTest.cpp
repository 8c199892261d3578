// The quote-buffer drain: its re-entrancy guard and the removal queue it serves.

#include "core/AppContext.h"
#include "realtime/RealTime.h"

#include <gtest/gtest.h>

using namespace corv;

namespace {

void registerItem(const QString& ticker, double frequency)
{
    RealTime::items().registeredItems.push_back(RealTime::RTItemKey(ticker, frequency, false));
}

TEST(RealTimeBuffer, DrainReturnsAtOnceWhileOneRunsOrALibraryCallRuns)
{
    ScopedAppContext ctx;
    auto& g = RealTime::items();
    registerItem("IBM", 6);
    RealTime::RTRemoveItem("IBM", 6, false);

    g.RTNumTimers = 1;
    RealTime::RTProcessBuffer();
    EXPECT_EQ(g.processBufferCalls, 0);
    EXPECT_EQ(g.removals.size(), 1u);

    g.RTNumTimers = 0;
    g.RTDLLCall = true;
    RealTime::RTProcessBuffer();
    EXPECT_EQ(g.processBufferCalls, 0);

    g.RTDLLCall = false;
    RealTime::RTProcessBuffer();
    EXPECT_EQ(g.processBufferCalls, 1);
    EXPECT_TRUE(g.removals.empty());
    EXPECT_TRUE(g.registeredItems.empty());
    EXPECT_EQ(g.RTNumTimers, 0); // the drain's own count is given back
}

TEST(RealTimeBuffer, RemovalCheckServesTheQueueFromInsideADrainAndRestoresTheCount)
{
    ScopedAppContext ctx;
    auto& g = RealTime::items();
    registerItem("MSFT", 1440);
    registerItem("AAPL", 1440);
    RealTime::RTRemoveItem("MSFT", 1440, false);
    g.RTNumTimers = 1;
    RealTime::RTRemoveClearCheck();
    EXPECT_TRUE(g.removals.empty());
    EXPECT_EQ(g.registeredItems, std::vector<QString>{RealTime::RTItemKey("AAPL", 1440, false)});
    EXPECT_EQ(g.RTNumTimers, 1);
}

} // namespace
