#include "core/AppContext.h"
#include "core/err/ErrorTitleStack.h"
#include "core/forms/PercentCompleteWidgets.h"
#include "core/helpers/Progress.h"
#include "core/rt/Clock.h"
#include "core/ui/Cursor.h"
#include "core/ui/Pump.h"
#include "TestSupport.h"

#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <gtest/gtest.h>

using namespace corv;
using namespace corv::QORTEX1;

namespace {

class ProgressTest : public ::testing::Test {
protected:
    ScopedAppContext ctx{ScopedAppContext::KeepFolders};
};

struct FakePanel : PercentPanel {
    int32_t flood = 0;
    int32_t color = 0;
    int floodWrites = 0, colorWrites = 0, refreshes = 0;
    int32_t floodPercent() const override { return flood; }
    void setFloodPercent(int32_t p) override { flood = p; ++floodWrites; }
    int32_t foreColor() const override { return color; }
    void setForeColor(int32_t c) override { color = c; ++colorWrites; }
    void refresh() override { ++refreshes; }
};

struct FakeLabel : CaptionLabel {
    QString text;
    int writes = 0;
    QString caption() const override { return text; }
    void setCaption(const QString& t) override { text = t; ++writes; }
};

constexpr double kSecond = 1.0 / 86400;

} // namespace

TEST_F(ProgressTest, WaitCursorNests)
{
    ui::setMousePointer(ui::vbDefault);
    const int16_t outer = HourGlassBegin();
    EXPECT_EQ(outer, 0);
    EXPECT_EQ(ui::mousePointer(), 11);
    const int16_t inner = HourGlassBegin();
    EXPECT_EQ(inner, 11);
    HourGlassEnd(inner); // already the hourglass: nothing changes
    EXPECT_EQ(ui::mousePointer(), 11);
    HourGlassEnd(outer);
    EXPECT_EQ(ui::mousePointer(), 0);
    HourGlassEnd(0); // equal: nothing
    EXPECT_EQ(ui::mousePointer(), 0);

    ui::setMousePointer(ui::vbCrosshair);
    const int16_t saved = HourGlassBegin();
    HourGlassEnd(saved);
    EXPECT_EQ(ui::mousePointer(), ui::vbCrosshair);
    ui::setMousePointer(ui::vbDefault);
}

TEST_F(ProgressTest, DoEventsLogNamesTheStepWhileThePumpRuns)
{
    ErrorMod::ErrorTitlePush("outer");
    const qint32 depth = ErrorMod::globals().ErrorTitleCount;
    QString seen;
    qint32 seenDepth = 0;
    QTimer::singleShot(0, [&] {
        seen = ErrorMod::globals().ErrorTitle;
        seenDepth = ErrorMod::globals().ErrorTitleCount;
    });
    DoEventsLog("x");
    EXPECT_EQ(seen, "Corvtrader [DoeventsLog x]");
    EXPECT_EQ(seenDepth, depth + 1);
    EXPECT_EQ(ErrorMod::globals().ErrorTitleCount, depth);
    ErrorMod::ErrorTitlePop();
}

TEST_F(ProgressTest, ThrottledPump)
{
    ui::PumpState& st = ui::pumpState();
    double t = 0;
    bool input = false;
    st.timeOfDay = [&] { return t; };
    st.inputWaiting = [&] { return input; };
    struct Step {
        double last;
        double now;
        bool input;
        bool pumps;
    } steps[] = {
        {100, 100.3, false, false},
        {100, 100.3, true, true},
        {100, 100.6, false, true},
        {100, 100.5, false, false}, // exactly half a second does not pump
        {86000, 10, false, true},   // past midnight
    };
    for (const Step& s : steps) {
        st.LastDoEventsTime = s.last;
        t = s.now;
        input = s.input;
        const long before = st.pumps;
        VrnDoevents("trd zzz_optimize_perchartpage1", true);
        EXPECT_EQ(st.pumps - before, s.pumps ? 1 : 0) << s.now;
        EXPECT_EQ(st.LastDoEventsTime, s.pumps ? s.now : s.last) << s.now;
    }
}

TEST_F(ProgressTest, TimeRemainingTexts)
{
    struct Row {
        double left; // days
        const char* text;
    } rows[] = {
        {1 + 5.5 / 24, "Approximately 1 day 6 hrs remaining"},
        {3 + 0.1 / 24, "Approximately 3 days 1 hr remaining"},
        {(2 + 37.0 / 60) / 24, "Approximately 2 hrs 40 mins remaining"},
        {(1 + 2.0 / 60) / 24, "Approximately 1 hr 5 mins remaining"},
        {(23 * 60 + 12) * kSecond, "Approximately 25 mins remaining"},
        {(7 * 60 + 24) * kSecond, "Approximately 8 mins remaining"},
        {(60 + 12) * kSecond, "Approximately 1 min 20 secs remaining"},
        {33 * kSecond, "Approximately 40 secs remaining"},
        {(2 * 60 + 1) * kSecond, "Approximately 3 mins remaining"},
        {(15 * 60 + 59) * kSecond, "Approximately 16 mins remaining"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(timeRemainingText(r.left), QString::fromLatin1(r.text)) << r.left;
}

TEST_F(ProgressTest, PercentOnThePanel)
{
    struct Row {
        float num, total;
        int32_t percent;
        int32_t color;
    } rows[] = {
        {5, 0, 100, 0xFFFFFF}, {150, 100, 100, 0xFFFFFF}, {-5, 100, 0, 0},
        {99.5f, 100, 99, 0xFFFFFF}, {99.9f, 100, 99, 0xFFFFFF}, {100, 100, 100, 0xFFFFFF},
        {12.5f, 100, 12, 0}, {13.5f, 100, 14, 0}, {50, 100, 50, 0}, {51, 100, 51, 0xFFFFFF},
    };
    rt::installFakeClock(40000);
    for (const Row& r : rows) {
        SCOPED_TRACE(::testing::Message() << r.num << " of " << r.total);
        FakePanel panel;
        panel.flood = -7;
        FakeLabel label;
        EXPECT_EQ(UpdatePercentComplete(r.num, r.total, false, 40000, panel, label), r.percent);
        EXPECT_EQ(panel.flood, r.percent);
        EXPECT_EQ(panel.color, r.color);
        EXPECT_EQ(panel.refreshes, 1);
        // The same whole percentage again: panel untouched.
        EXPECT_EQ(UpdatePercentComplete(r.num, r.total, false, 40000, panel, label), -1);
        EXPECT_EQ(panel.floodWrites, 1);
        EXPECT_EQ(panel.refreshes, 1);
        EXPECT_EQ(label.writes, 0); // already empty
    }
}

TEST_F(ProgressTest, TimeRemainingOnTheLabel)
{
    const double start = 40000.25;
    auto clock = rt::installFakeClock(start + 14 * kSecond);
    FakePanel panel;
    FakeLabel label;
    label.text = "old";
    UpdatePercentComplete(5, 100, true, start, panel, label);
    EXPECT_EQ(label.text, ""); // under 15 seconds and under 10 %

    UpdatePercentComplete(10, 100, true, start, panel, label);
    EXPECT_EQ(label.text, "Approximately 3 mins remaining"); // 9 x 14 s = 2 min 6 s

    clock->set(start + 16 * kSecond);
    UpdatePercentComplete(0, 100, true, start, panel, label);
    EXPECT_EQ(label.text, "Approximately 20 secs remaining"); // the elapsed time itself

    clock->set(start + 3700 * kSecond);
    UpdatePercentComplete(50, 100, true, start, panel, label);
    EXPECT_EQ(label.text, "Approximately 1 hr 5 mins remaining");
    const int writes = label.writes;
    UpdatePercentComplete(50, 100, true, start, panel, label);
    EXPECT_EQ(label.writes, writes); // same text: not written again

    UpdatePercentComplete(50, 100, false, start, panel, label);
    EXPECT_EQ(label.text, "");
}

TEST_F(ProgressTest, PlatformFamily)
{
    EXPECT_EQ(getOSVersion(), 2);
}

TEST_F(ProgressTest, RealProgressBarAndLabel)
{
    QProgressBar bar;
    QLabel label;
    ProgressBarPanel panel(&bar);
    LabelCaption caption(&label);
    rt::installFakeClock(40000 + 60 * kSecond);
    EXPECT_EQ(UpdatePercentComplete(75, 100, true, 40000, panel, caption), 75);
    EXPECT_EQ(bar.value(), 75);
    EXPECT_EQ(panel.foreColor(), 0xFFFFFF);
    EXPECT_EQ(bar.palette().color(QPalette::HighlightedText), QColor(Qt::white));
    EXPECT_EQ(label.text(), "Approximately 30 secs remaining"); // 20 s left
    EXPECT_EQ(UpdatePercentComplete(75.2f, 100, true, 40000, panel, caption), -1);
    EXPECT_EQ(UpdatePercentComplete(20, 100, true, 40000, panel, caption), 20);
    EXPECT_EQ(panel.foreColor(), 0);
}
