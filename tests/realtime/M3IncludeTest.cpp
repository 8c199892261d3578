// Progress routine of the M3 history read.

#include "core/AppContext.h"
#include "core/err/Error.h"
#include "core/helpers/Progress.h"
#include "core/program/ScriptedErrorDialog.h"
#include "realtime/M3Include.h"

#include <tqrind32/m3access.h>

#include <gtest/gtest.h>

#include <vector>

using namespace corv;

namespace {

// A view of the program's progress object that records the percentages shown.
struct RecordingBar : ProgressView {
    std::vector<int> shown;
    bool fail = false;
    void progressPercent(int32_t percent) override
    {
        if (fail)
            err::raise(5, "percent bar gone");
        shown.push_back(percent);
    }
};

TEST(M3Include, ShowsThePercentageNarrowedTo16Bits)
{
    ScopedAppContext ctx;
    auto bar = std::make_shared<RecordingBar>();
    programProgress().addView(bar);
    // The routine fits the library's progress type.
    TqrM3Progress routine = &M3Include::UMDS_UpdatePercent;
    routine(42);
    routine(100);
    routine(65535 + 8);  // narrowed to 16 bits: 7
    routine(65535);      // narrowed to 16 bits: -1, shown as 0
    routine(70000);      // narrowed to 16 bits: 4464, shown as 100
    routine(70000);      // the same again: not shown again
    EXPECT_EQ(bar->shown, (std::vector<int>{42, 100, 7, 0, 100}));
}

TEST(M3Include, AFailureIsReportedAndDoesNotReachTheCaller)
{
    ScopedAppContext ctx;
    auto dialog = err::ScriptedErrorDialog::install({err::Answer::Continue});
    auto bar = std::make_shared<RecordingBar>();
    bar->fail = true;
    programProgress().addView(bar);
    EXPECT_NO_THROW(M3Include::UMDS_UpdatePercent(10));
    ASSERT_EQ(dialog->calls.size(), 1u);
}

} // namespace
