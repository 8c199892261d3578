#include "core/AppContext.h"
#include "core/program/ScriptedErrorDialog.h"
#include "core/ui/StopSignals.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <unistd.h>

using namespace corv;

namespace {

int gForeignCalls = 0;
extern "C" void foreignHandler(int) { ++gForeignCalls; }

class StopSignalsTest : public ::testing::Test {
protected:
    ScopedAppContext ctx{ScopedAppContext::KeepFolders};
};

} // namespace

TEST_F(StopSignalsTest, EachStopSignalReachesTheEventLoop)
{
    const struct {
        const char* name;
        int signal;
    } rows[] = {{"SIGTERM", SIGTERM}, {"SIGINT", SIGINT}};
    std::vector<int> seen;
    ui::StopSignals stop([&](int s) { seen.push_back(s); });
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        seen.clear();
        ASSERT_EQ(::kill(::getpid(), r.signal), 0);
        CORV_WAIT_FOR(!seen.empty(), 5000);
        EXPECT_EQ(seen, std::vector<int>{r.signal});
    }
}

TEST_F(StopSignalsTest, AFailingStopGoesToTheErrorHandler)
{
    auto dialog = err::ScriptedErrorDialog::install();
    bool ran = false;
    ui::StopSignals stop([&](int) {
        ran = true;
        err::raise(52, "Bad file name or number");
    });
    ASSERT_EQ(::kill(::getpid(), SIGTERM), 0);
    CORV_WAIT_FOR(ran, 5000);
    ASSERT_EQ(dialog->calls.size(), 1u);
    EXPECT_EQ(dialog->calls[0].facts.number, 52);
}

TEST_F(StopSignalsTest, TheReplacedHandlersComeBack)
{
    struct sigaction foreign = {}, before[2] = {};
    foreign.sa_handler = foreignHandler;
    sigemptyset(&foreign.sa_mask);
    ASSERT_EQ(::sigaction(SIGTERM, &foreign, &before[0]), 0);
    ASSERT_EQ(::sigaction(SIGINT, &foreign, &before[1]), 0);
    {
        ui::StopSignals stop([](int) {});
        EXPECT_THROW(ui::StopSignals([](int) {}), err::RuntimeError); // one at a time
    }
    gForeignCalls = 0;
    ASSERT_EQ(::kill(::getpid(), SIGTERM), 0);
    ASSERT_EQ(::kill(::getpid(), SIGINT), 0);
    EXPECT_EQ(gForeignCalls, 2);
    ::sigaction(SIGTERM, &before[0], nullptr);
    ::sigaction(SIGINT, &before[1], nullptr);
}
