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

// ---- The progress object --------------------------------------------------------------------

namespace {

// Records every call a view of a progress object receives.
struct RecordingView : ProgressView {
    QStringList events;
    void progressShown(const QString& c) override { events << "shown " + c; }
    void progressPercent(int32_t p) override { events << "percent " + QString::number(p); }
    void progressCaption(const QString& c) override { events << "caption " + c; }
    void progressTimeRemaining(const QString& t) override { events << "time " + t; }
    void progressHidden() override { events << "hidden"; }
};

} // namespace

TEST_F(ProgressTest, ProgressObjectTellsItsViewsOnlyOfChanges)
{
    ProgressObject progress;
    auto view = std::make_shared<RecordingView>();
    progress.addView(view);
    EXPECT_EQ(progress.percent(), -1);

    progress.setCaption("before"); // not shown: kept, not told
    progress.ShowPercent("Exporting");
    EXPECT_TRUE(progress.shown());
    struct Row {
        const char* name;
        int16_t in;
        int16_t clamped;
    } rows[] = {{"zero, as shown", 0, 0}, {"a value", 42, 42}, {"the same again", 42, 42},
                {"below 0", -5, 0},      {"above 100", 150, 100}, {"100 again", 100, 100}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        int16_t value = r.in;
        progress.UpdatePercent(value);
        EXPECT_EQ(value, r.clamped); // clamped in the caller's variable
        EXPECT_EQ(progress.percent(), r.clamped);
    }
    progress.setCaption("Exporting");  // unchanged
    progress.setCaption("Writing");
    progress.HidePercent();
    progress.HidePercent();            // already hidden
    EXPECT_FALSE(progress.shown());
    EXPECT_EQ(view->events, (QStringList{"shown Exporting", "percent 42", "percent 0", "percent 100",
                                         "caption Writing", "hidden"}));
}

TEST_F(ProgressTest, ProgressObjectEstimatesAtMostOnceASecondWhileThePercentageStays)
{
    const double start = 40000.25;
    auto clock = rt::installFakeClock(start + 29.8 * kSecond);
    ProgressObject progress;
    auto view = std::make_shared<RecordingView>();
    progress.addView(view);
    progress.ShowPercent("Training");

    EXPECT_EQ(progress.setProgress(50, 100, true, start), 50);
    EXPECT_EQ(progress.timeRemaining(), "Approximately 30 secs remaining"); // 29.8 s to go
    clock->advanceSeconds(0.5);
    // Same percentage within the second: 30.3 s to go would read "40 secs", but is not worked out.
    EXPECT_EQ(progress.setProgress(50, 100, true, start), -1);
    EXPECT_EQ(progress.timeRemaining(), "Approximately 30 secs remaining");
    clock->advanceSeconds(40);
    EXPECT_EQ(progress.setProgress(50.2f, 100, true, start), -1); // a second has passed
    EXPECT_EQ(progress.timeRemaining(), "Approximately 1 min 10 secs remaining");
    EXPECT_EQ(progress.setProgress(80, 100, true, start), 80);    // a new percentage: at once
    EXPECT_EQ(progress.timeRemaining(), "Approximately 20 secs remaining");
    progress.setProgress(80, 100, false, start);                  // no estimate wanted
    EXPECT_EQ(progress.timeRemaining(), "");
    EXPECT_EQ(view->events,
              (QStringList{"shown Training", "percent 50", "time Approximately 30 secs remaining",
                           "time Approximately 1 min 10 secs remaining", "percent 80",
                           "time Approximately 20 secs remaining", "time "}));

    // The percentage follows the rule of the progress windows.
    struct Row {
        float done, total;
        int32_t percent;
    } rows[] = {{-5, 100, 0}, {12.5f, 100, 12}, {13.5f, 100, 14}, {99.9f, 100, 99}, {150, 100, 100}, {5, 0, 100}};
    for (const Row& r : rows)
        EXPECT_EQ(ProgressObject::wholePercent(r.done, r.total), r.percent) << r.done << " of " << r.total;
}

TEST_F(ProgressTest, ProgressObjectCancelLastsUntilTheNextRun)
{
    ProgressObject progress;
    progress.ShowPercent("Optimising");
    EXPECT_FALSE(progress.cancelRequested());
    progress.requestCancel();
    EXPECT_TRUE(progress.cancelRequested());
    progress.HidePercent();
    EXPECT_TRUE(progress.cancelRequested()); // the work that stopped can still see why
    progress.ShowPercent("Scanning");
    EXPECT_FALSE(progress.cancelRequested());
}

TEST_F(ProgressTest, ProgressObjectViewsComeAndGo)
{
    ProgressObject progress;
    auto kept = std::make_shared<RecordingView>();
    auto removed = std::make_shared<RecordingView>();
    auto dropped = std::make_shared<RecordingView>();
    progress.addView(kept);
    progress.addView(removed);
    progress.addView(dropped);
    progress.removeView(removed.get());
    dropped.reset(); // a view that is gone is passed over
    progress.ShowPercent("x");
    EXPECT_EQ(kept->events, QStringList{"shown x"});
    EXPECT_TRUE(removed->events.isEmpty());

    // A scope shows the progress and hides it on every way out.
    kept->events.clear();
    try {
        ProgressScope scope(progress, "Loading");
        err::raise(5, "failed half-way");
    } catch (const err::RuntimeError&) {
    }
    EXPECT_EQ(kept->events, (QStringList{"shown Loading", "hidden"}));
    // The program's object belongs to the current context.
    EXPECT_EQ(&programProgress(), &programProgress());
    EXPECT_EQ(programProgress().percent(), -1);
}

TEST_F(ProgressTest, PanelAndLabelAsAViewOfTheProgressObject)
{
    auto clock = rt::installFakeClock(40000 + 60 * kSecond);
    ProgressObject progress;
    FakePanel panel;
    FakeLabel label;
    const auto view = std::make_shared<PercentCompleteView>(panel, label); // views are held weakly
    progress.addView(view);
    progress.ShowPercent("Training");
    progress.setProgress(75, 100, true, 40000);
    EXPECT_EQ(panel.flood, 75);
    EXPECT_EQ(panel.color, 0xFFFFFF);
    EXPECT_EQ(label.text, "Approximately 30 secs remaining");
    progress.setProgress(20, 100, true, 40000);
    EXPECT_EQ(panel.flood, 20);
    EXPECT_EQ(panel.color, 0);
    EXPECT_EQ(panel.refreshes, 2);
}

TEST_F(ProgressTest, StatusBarPercentDisplayShowsTheProgressObject)
{
    QLabel caption;
    QProgressBar bar;
    caption.show();
    bar.show();
    ProgressObject progress;
    auto view = std::make_shared<ProgressBarView>(&caption, &bar);
    progress.addView(view);
    EXPECT_TRUE(caption.isHidden()); // hidden until the progress is shown
    EXPECT_TRUE(bar.isHidden());

    progress.ShowPercent("Reading IBM into memory");
    EXPECT_FALSE(caption.isHidden());
    EXPECT_FALSE(bar.isHidden());
    EXPECT_EQ(caption.text(), "Reading IBM into memory");
    EXPECT_EQ(bar.value(), 0);
    int16_t p = 64;
    progress.UpdatePercent(p);
    EXPECT_EQ(bar.value(), 64);
    progress.setCaption("Reading MSFT into memory");
    EXPECT_EQ(caption.text(), "Reading MSFT into memory");
    progress.HidePercent();
    EXPECT_TRUE(caption.isHidden());
    EXPECT_TRUE(bar.isHidden());
    progress.ShowPercent("again");
    EXPECT_EQ(bar.value(), 0); // a new run starts at 0
}
