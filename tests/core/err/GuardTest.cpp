#include "core/AppContext.h"
#include "core/err/ErrorTitleStack.h"
#include "core/err/Guard.h"
#include "core/program/ScriptedErrorDialog.h"
#include "core/ui/FormTimer.h"
#include "core/ui/MessageBox.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace corv;
using err::Answer;
using err::DialogMode;

namespace {

class GuardTest : public ::testing::Test {
protected:
    ScopedAppContext ctx{ScopedAppContext::KeepFolders};
};

void inner(int failAt)
{
    CORV_PROC("DataCluster", "NumberRows");
    if (failAt == 2)
        err::raise(11);
}

void outer(int failAt)
{
    CORV_PROC("Graph_Window", "zzz_Graph_Update");
    err::TitleScope step("Refresh");
    if (failAt == 1)
        err::raise(5, "outer failed");
    inner(failAt);
}

} // namespace

TEST_F(GuardTest, EndEndsTheProgram)
{
    EXPECT_EXIT(
        {
            err::ScriptedErrorDialog::install({Answer::End});
            err::guard([] { err::raise(5); });
            std::exit(0); // not reached
        },
        ::testing::ExitedWithCode(err::kEndExitCode), "");
}

TEST_F(GuardTest, EndWithoutDialogShowsTheErrorAndEnds)
{
    // The built-in fallback answers End after showing the error; the process must not survive.
    EXPECT_EXIT(
        {
            ui::ScriptedMessageBox::install();
            err::guard([] { err::raise(9); });
            std::exit(0);
        },
        ::testing::ExitedWithCode(err::kEndExitCode), "Error 9: Subscript out of range");
}

TEST_F(GuardTest, RetryRunsTheUnitAgain)
{
    auto dialog = err::ScriptedErrorDialog::install({Answer::Retry});
    int runs = 0;
    const int result = err::guard([&] {
        ++runs;
        if (runs == 1)
            err::raise(11);
        return 42;
    });
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(result, 42);
    ASSERT_EQ(dialog->calls.size(), 1u);
    EXPECT_EQ(dialog->calls[0].facts.number, 11);
    EXPECT_EQ(dialog->calls[0].facts.description, "Division by zero");
    EXPECT_EQ(dialog->calls[0].mode, DialogMode::Asking);
}

TEST_F(GuardTest, ContinueLeavesTheUnitWithItsDefault)
{
    auto dialog = err::ScriptedErrorDialog::install({Answer::Continue, Answer::Continue, Answer::Continue});
    bool after = false;
    err::guard([&] {
        err::raise(6);
        after = true;
    });
    EXPECT_FALSE(after);
    EXPECT_EQ(err::guard([]() -> int { err::raise(6); }), 0);
    EXPECT_EQ(err::guard([]() -> QString { err::raise(6); }), QString());
    EXPECT_EQ(err::guardOr([]() -> int { err::raise(6); }, -7), -7);
    EXPECT_EQ(dialog->calls.size(), 4u); // the first three from the script, one from the fallback
}

TEST_F(GuardTest, AnyOtherAnswerContinues)
{
    auto dialog = err::ScriptedErrorDialog::install();
    dialog->answers = {0};
    EXPECT_EQ(err::guardOr([]() -> int { err::raise(6); }, 9), 9);
}

TEST_F(GuardTest, CollectAsksAgainInReportMode)
{
    auto dialog = err::ScriptedErrorDialog::install({Answer::Collect, Answer::Collect, Answer::Retry});
    int runs = 0;
    err::guard([&] {
        if (++runs == 1)
            outer(2);
    });
    EXPECT_EQ(runs, 2);
    ASSERT_EQ(dialog->calls.size(), 3u);
    EXPECT_EQ(dialog->calls[0].mode, DialogMode::Asking);
    EXPECT_EQ(dialog->calls[1].mode, DialogMode::Report);
    EXPECT_EQ(dialog->calls[2].mode, DialogMode::Report);
    // The report mode sees the facts of the failure, not the collecting call's -1.
    EXPECT_EQ(dialog->calls[2].facts.number, 11);
    EXPECT_TRUE(err::handlerState().fHasReported);
}

TEST_F(GuardTest, FactsArePicturedAtTheRaisePoint)
{
    auto dialog = err::ScriptedErrorDialog::install();
    ErrorMod::ErrorTitlePush("main");
    err::guard([] {
        CORV_PROC("appMod", "Main");
        outer(2);
    });
    ASSERT_EQ(dialog->calls.size(), 1u);
    const err::ErrorFacts& f = dialog->calls[0].facts;
    EXPECT_EQ(f.number, 11);
    EXPECT_EQ(f.moduleName, "DataCluster");
    EXPECT_EQ(f.procedureName, "NumberRows");
    EXPECT_EQ(f.source, "DataCluster.NumberRows");
    EXPECT_GT(f.line, 0);
    EXPECT_TRUE(f.file.endsWith("GuardTest.cpp"));
    EXPECT_EQ(f.procedureChain(), "appMod.Main > Graph_Window.zzz_Graph_Update > DataCluster.NumberRows");
    ASSERT_EQ(f.frames.size(), 3u);
    EXPECT_EQ(f.frameDepth, 3);
    EXPECT_STREQ(f.frames[1].procedure, "zzz_Graph_Update");
    // The breadcrumb of `outer` was popped by unwinding, but the picture holds it.
    EXPECT_EQ(f.errorTitle, "Corvtrader [Refresh]");
    EXPECT_EQ(f.titleCount, 2);
    EXPECT_EQ(f.titles, QStringList({"Corvtrader [main]", "Corvtrader [Refresh]"}));
    EXPECT_EQ(ErrorMod::Stack2Lines(f.titleCount, f.firstTitleIndex, f.titles),
              QStringList({"Corvtrader [main]", "Corvtrader [Refresh]"}));
    // Everything unwound.
    EXPECT_EQ(err::frameDepth(), 0);
    EXPECT_EQ(ErrorMod::globals().ErrorTitleCount, 1);
}

TEST_F(GuardTest, ForeignExceptionsBecomeRunTimeErrors)
{
    auto dialog = err::ScriptedErrorDialog::install();
    err::guard([] { throw std::out_of_range("index 12"); });
    err::guard([] { throw std::bad_alloc(); });
    err::guard([] { throw 3; });
    ASSERT_EQ(dialog->calls.size(), 3u);
    EXPECT_EQ(dialog->calls[0].facts.number, 9);
    EXPECT_EQ(dialog->calls[0].facts.description, "index 12");
    EXPECT_EQ(dialog->calls[1].facts.number, 7);
    EXPECT_EQ(dialog->calls[1].facts.description, "Out of memory");
    EXPECT_EQ(dialog->calls[2].facts.number, 51);
}

TEST_F(GuardTest, TryRunSwallowsAndRecords)
{
    auto dialog = err::ScriptedErrorDialog::install();
    err::Err().Number = 99;
    EXPECT_TRUE(err::tryRun([] {}));
    EXPECT_EQ(err::Err().Number, 0); // cleared at the start of the region

    EXPECT_FALSE(err::tryRun([] { outer(2); }));
    EXPECT_EQ(err::Err().Number, 11);
    EXPECT_EQ(err::Err().Description, "Division by zero");
    EXPECT_EQ(err::Err().Source, "DataCluster.NumberRows");

    const std::optional<int> v = err::tryRun([] { return 5; });
    ASSERT_TRUE(v);
    EXPECT_EQ(*v, 5);
    EXPECT_FALSE(err::tryRun([]() -> int { err::raise(13); }));
    EXPECT_EQ(err::Err().Number, 13);

    EXPECT_TRUE(dialog->calls.empty());
    EXPECT_EQ(err::frameDepth(), 0);
    EXPECT_FALSE(err::inResumeNextRegion());
}

TEST_F(GuardTest, IgnoreErrorsRunsEveryStatementAndKeepsTheLastFailure)
{
    auto dialog = err::ScriptedErrorDialog::install();
    int ran = 0;
    err::ignoreErrors([&] { ++ran; err::raise(5); }, [&] { ++ran; err::raise(6); }, [&] { ++ran; });
    EXPECT_EQ(ran, 3);
    EXPECT_EQ(err::Err().Number, 6);
    EXPECT_EQ(err::Err().Description, "Overflow");
    EXPECT_TRUE(dialog->calls.empty());
}

TEST_F(GuardTest, RaiseInNestedTryRunInsideGuardIsNotReported)
{
    auto dialog = err::ScriptedErrorDialog::install();
    bool reachedEnd = false;
    err::guard([&] {
        CORV_PROC("Mainform", "Timer1_Timer");
        err::tryRun([] { err::tryRun([] { outer(1); }); err::raise(13); });
        reachedEnd = true;
    });
    EXPECT_TRUE(reachedEnd);
    EXPECT_TRUE(dialog->calls.empty());
    EXPECT_EQ(err::Err().Number, 13);
}

TEST_F(GuardTest, GuardInsideResumeNextRegionStillReports)
{
    // An event handler run by a pump inside a resume-next region has its own error path.
    auto dialog = err::ScriptedErrorDialog::install();
    err::tryRun([] {
        err::guard([] { err::raise(5); });
        EXPECT_TRUE(err::inResumeNextRegion());
    });
    EXPECT_EQ(dialog->calls.size(), 1u);
    ASSERT_FALSE(dialog->calls.empty());
    EXPECT_EQ(dialog->calls[0].facts.number, 5);
}

TEST_F(GuardTest, HandlerStopsTimersWhileTheDialogIsUp)
{
    auto dialog = err::ScriptedErrorDialog::install({Answer::Collect, Answer::Continue});
    ui::FormTimer running(1000, true);
    ui::FormTimer off(1000, false);
    std::vector<bool> seen;
    dialog->onAsk = [&](const err::ErrorFacts&, DialogMode) {
        seen.push_back(running.enabled());
        seen.push_back(off.enabled());
    };
    err::guard([] { err::raise(5); });
    EXPECT_EQ(seen, std::vector<bool>({false, false, false, false}));
    EXPECT_TRUE(running.enabled());
    EXPECT_TRUE(running.isTicking());
    EXPECT_FALSE(off.enabled());
    EXPECT_TRUE(err::handlerState().reports.empty());
}

TEST_F(GuardTest, HandleErrorWithProcedureNames)
{
    auto dialog = err::ScriptedErrorDialog::install({Answer::Retry});
    EXPECT_EQ(err::HandleError(11, "", "Corvtrader", "DataCluster", "NumberRows", 250), 4);
    ASSERT_EQ(dialog->calls.size(), 1u);
    const err::ErrorFacts& f = dialog->calls[0].facts;
    EXPECT_EQ(f.description, "Division by zero");
    EXPECT_EQ(f.source, "DataCluster.NumberRows");
    EXPECT_EQ(f.line, 250);
    EXPECT_EQ(err::handlerState().RetCode, 4);
}

TEST_F(GuardTest, FramesDeeperThanTheRecordAreCounted)
{
    auto dialog = err::ScriptedErrorDialog::install();
    std::function<void(int)> recurse = [&](int n) {
        CORV_PROC("Deep", "Recurse");
        if (n == 0)
            err::raise(28);
        recurse(n - 1);
    };
    err::guard([&] { recurse(600); });
    ASSERT_EQ(dialog->calls.size(), 1u);
    EXPECT_EQ(dialog->calls[0].facts.frameDepth, 601);
    EXPECT_EQ(dialog->calls[0].facts.frames.size(), size_t(err::detail::kFrameCapacity));
    EXPECT_EQ(err::frameDepth(), 0);
}

TEST(RuntimeErrorTest, StandardTexts)
{
    EXPECT_EQ(err::RuntimeError(6, "").description(), "Overflow");
    EXPECT_EQ(err::RuntimeError(18, "User generated Bug Report").description(), "User generated Bug Report");
    EXPECT_EQ(err::RuntimeError(12345, "").description(), "Application-defined or object-defined error");
    EXPECT_STREQ(err::RuntimeError(11, "").what(), "Error 11: Division by zero");
}

TEST_F(GuardTest, ErrorWhileTheDialogIsUpKeepsTheOuterReport)
{
    auto dialog = err::ScriptedErrorDialog::install({Answer::Continue /*inner*/, Answer::Collect,
                                                     Answer::Continue});
    ui::FormTimer running(1000, true);
    bool nested = false;
    dialog->onAsk = [&](const err::ErrorFacts&, DialogMode) {
        if (!nested) {
            nested = true;
            err::guard([] { err::raise(6); }); // an event handler failing behind the dialog
            EXPECT_FALSE(running.enabled()); // still stopped for the outer report
        }
    };
    err::guard([] { err::raise(11); });
    ASSERT_EQ(dialog->calls.size(), 3u);
    EXPECT_EQ(dialog->calls[0].facts.number, 11);
    EXPECT_EQ(dialog->calls[1].facts.number, 6);
    EXPECT_EQ(dialog->calls[2].facts.number, 11);
    EXPECT_EQ(dialog->calls[2].mode, DialogMode::Report);
    EXPECT_TRUE(running.enabled());
    EXPECT_TRUE(err::handlerState().reports.empty());
}
