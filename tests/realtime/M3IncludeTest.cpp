// Progress routine of the M3 history read.

#include "core/AppContext.h"
#include "core/err/Error.h"
#include "core/program/ScriptedErrorDialog.h"
#include "model/PercentProgress.h"
#include "realtime/M3Include.h"

#include <tqrind32/m3access.h>

#include <gtest/gtest.h>

#include <vector>

using namespace corv;

namespace {

struct RecordingBar : PercentProgress {
    std::vector<int> shown;
    bool fail = false;
    void UpdatePercent(int16_t& percent) override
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
    AppContext::current().setService<PercentProgress>(bar);
    // The routine fits the library's progress type.
    TqrM3Progress routine = &M3Include::UMDS_UpdatePercent;
    routine(42);
    routine(100);
    routine(70000);  // 70000 narrowed to 16 bits: 4464
    EXPECT_EQ(bar->shown, (std::vector<int>{42, 100, 4464}));
}

TEST(M3Include, AFailureIsReportedAndDoesNotReachTheCaller)
{
    ScopedAppContext ctx;
    auto dialog = err::ScriptedErrorDialog::install({err::Answer::Continue});
    auto bar = std::make_shared<RecordingBar>();
    bar->fail = true;
    AppContext::current().setService<PercentProgress>(bar);
    EXPECT_NO_THROW(M3Include::UMDS_UpdatePercent(10));
    ASSERT_EQ(dialog->calls.size(), 1u);
}

} // namespace
