#include "core/AppContext.h"
#include "core/err/ErrorTitleStack.h"
#include "core/program/ScriptedErrorDialog.h"
#include "core/ui/Connect.h"
#include "core/ui/Cursor.h"
#include "core/ui/Guarded.h"
#include "core/ui/Pump.h"
#include "core/ui/Twips.h"
#include "TestSupport.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

using namespace corv;

namespace {

class GuardedUiTest : public ::testing::Test {
protected:
    ScopedAppContext ctx{ScopedAppContext::KeepFolders};
};

struct Receiver : QObject {
    QString last;
    int calls = 0;
    void nameChanged(const QString& text)
    {
        ++calls;
        last = text;
        if (text == "bad")
            err::raise(13);
    }
};

class KeyForm : public ui::Guarded<QWidget> {
public:
    int keys = 0;

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        ++keys;
        if (e->key() == Qt::Key_E && e->modifiers() == (Qt::ControlModifier | Qt::AltModifier))
            err::raise(18, "User generated Bug Report");
    }
};

} // namespace

TEST_F(GuardedUiTest, ConnectCatchesTheSlotsFailureAndAsksTheHandler)
{
    auto dialog = err::ScriptedErrorDialog::install({err::Answer::Continue, err::Answer::Retry});
    QLineEdit edit;
    int runs = 0;
    int failures = 0;
    ui::connect(&edit, &QLineEdit::textChanged, &edit, [&](const QString& text) {
        CORV_PROC("RenameForm", "Text1_Change");
        ++runs;
        if (text == "x" && failures < 2) {
            ++failures;
            err::raise(5);
        }
    });
    edit.setText("x"); // fails, Continue
    EXPECT_EQ(runs, 1);
    edit.setText("");
    EXPECT_EQ(runs, 2);
    edit.setText("x"); // fails, Retry: runs again and succeeds
    EXPECT_EQ(runs, 4);
    ASSERT_EQ(dialog->calls.size(), 2u);
    EXPECT_EQ(dialog->calls[0].facts.source, "RenameForm.Text1_Change");
}

TEST_F(GuardedUiTest, ConnectToMembersAndToFewerArguments)
{
    auto dialog = err::ScriptedErrorDialog::install();
    QLineEdit edit;
    Receiver r;
    int bare = 0;
    ui::connect(&edit, &QLineEdit::textChanged, &r, &Receiver::nameChanged);
    ui::connect(&edit, &QLineEdit::textChanged, [&] { ++bare; });
    edit.setText("good");
    edit.setText("bad");
    EXPECT_EQ(r.calls, 2);
    EXPECT_EQ(r.last, "bad");
    EXPECT_EQ(bare, 2);
    ASSERT_EQ(dialog->calls.size(), 1u);
    EXPECT_EQ(dialog->calls[0].facts.number, 13);
}

TEST_F(GuardedUiTest, GuardedWidgetHandlesItsEventsInsideTheGuard)
{
    auto dialog = err::ScriptedErrorDialog::install();
    KeyForm form;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_E, Qt::ControlModifier | Qt::AltModifier);
    QCoreApplication::sendEvent(&form, &press);
    EXPECT_EQ(form.keys, 1);
    ASSERT_EQ(dialog->calls.size(), 1u);
    EXPECT_EQ(dialog->calls[0].facts.number, 18);
    EXPECT_EQ(dialog->calls[0].facts.description, "User generated Bug Report");
}

TEST_F(GuardedUiTest, PostedAndDelayedCallsRunGuarded)
{
    auto dialog = err::ScriptedErrorDialog::install();
    QObject context;
    bool posted = false, delayed = false;
    ui::post(&context, [&] { posted = true; err::raise(5); });
    ui::singleShot(5, &context, [&] { delayed = true; err::raise(6); });
    CORV_WAIT_FOR(posted && delayed, 5000);
    ASSERT_EQ(dialog->calls.size(), 2u);
}

TEST_F(GuardedUiTest, DoEventsLogNamesTheStepAndLeavesTheStackAsFound)
{
    ErrorMod::ErrorTitlePush("outer");
    QString titleDuringPump;
    qint32 countDuringPump = 0;
    QObject context;
    ui::post(&context, [&] {
        titleDuringPump = ErrorMod::globals().ErrorTitle;
        countDuringPump = ErrorMod::globals().ErrorTitleCount;
    });
    ui::doEventsLog("Mn2");
    EXPECT_EQ(titleDuringPump, "Corvtrader [DoeventsLog Mn2]");
    EXPECT_EQ(countDuringPump, 2);
    EXPECT_EQ(ErrorMod::globals().ErrorTitleCount, 1);
}

TEST_F(GuardedUiTest, ThrottledPumpRunsAtMostEveryHalfSecondUnlessInputWaits)
{
    ui::PumpState& st = ui::pumpState();
    double now = 36000.0;
    bool input = false;
    st.timeOfDay = [&] { return now; };
    st.inputWaiting = [&] { return input; };

    struct Step {
        double at;
        bool input;
        bool pumps;
    } steps[] = {
        {36000.0, false, true},  // first call of the run
        {36000.3, false, false}, // 0.3 s later
        {36000.3, true, true},   // input waiting
        {36000.8, false, false}, // exactly 0.5 s after the last pump
        {36000.9, false, true},  // 0.6 s
        {10.0, false, true},     // past midnight
    };
    long pumps = 0;
    for (const Step& s : steps) {
        now = s.at;
        input = s.input;
        ui::throttledDoEvents("trd zzz_optimize_perchartpage1", true);
        if (s.pumps)
            ++pumps;
        EXPECT_EQ(st.pumps, pumps) << s.at;
    }
    EXPECT_EQ(st.LastDoEventsTime, 10.0);
    EXPECT_EQ(ErrorMod::globals().ErrorTitleCount, 0);
}

TEST_F(GuardedUiTest, NestedWaitCursor)
{
    ui::setMousePointer(ui::vbCrosshair);
    {
        ui::WaitCursor outer;
        EXPECT_EQ(ui::mousePointer(), ui::vbHourglass);
        ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        {
            ui::WaitCursor inner;
            EXPECT_EQ(ui::WaitCursor::depth(), 2);
        }
        EXPECT_EQ(ui::mousePointer(), ui::vbHourglass);
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    EXPECT_EQ(ui::WaitCursor::depth(), 0);
    EXPECT_EQ(ui::mousePointer(), ui::vbCrosshair);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::CrossCursor);
    ui::setMousePointer(ui::vbDefault);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(TwipsTest, FifteenTwipsPerPixelAt96Dpi)
{
    ASSERT_EQ(QGuiApplication::primaryScreen()->logicalDotsPerInchX(), 96.0);
    EXPECT_EQ(ui::twipsPerPixelX(), 15.0);
    EXPECT_EQ(ui::twipsPerPixelY(), 15.0);
    EXPECT_EQ(ui::twipsToPixelsX(1440), 96);
    EXPECT_EQ(ui::twipsToPixelsY(7), 0);
    EXPECT_EQ(ui::twipsToPixelsY(8), 1);
    EXPECT_EQ(ui::pixelsToTwipsX(16), 240.0);
    EXPECT_EQ(ui::rectFromTwips(240, 3960, 1515, 435), QRect(16, 264, 101, 29));
    EXPECT_EQ(ui::twipsToPixels(1440, 12), 120); // 120 dpi
    EXPECT_EQ(ui::twipsToPixels(37.5, 15), 2); // halves go to the even pixel
    EXPECT_EQ(ui::twipsToPixels(22.5, 15), 2);
    EXPECT_EQ(ui::pixelsToTwips(10, 12), 120.0);
}
