#include "core/AppContext.h"
#include "core/err/Error.h"
#include "core/ui/Cursor.h"
#include "core/ui/MessageBox.h"
#include "core/ui/Twips.h"
#include "wizards/WizObj.h"
#include "wizards/WizardRules.h"
#include "../support/TestSupport.h"

#include <QApplication>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace corv;
using namespace corv::WizardRules;

namespace {

TopicSkips skips(std::vector<int16_t> flags)
{
    TopicSkips s;
    s.resize(int(flags.size()) - 1);
    for (size_t i = 0; i < flags.size(); ++i)
        s.set(int(i), flags[i]);
    return s;
}

// A wizard window of four pages that records the frame's calls.
class TestWizard : public WizardWindow {
public:
    QPushButton* HelpBtn = new QPushButton("&Help", this);
    QPushButton* BackBtn = new QPushButton("< &Back", this);
    QPushButton* NextBtn = new QPushButton("&Next >", this);
    QPushButton* Cancelbtn = new QPushButton("Cancel", this);
    std::vector<QWidget*> panels;
    QStringList calls;
    int16_t start = 0;
    int16_t refuseNextOn = -2;
    std::function<void()> onShown;

    TestWizard()
    {
        StatusBar1 = new QStatusBar(this);
        for (int i = 0; i < 4; ++i) {
            auto* p = new QWidget(this);
            p->setObjectName(QString("WizardPanel%1").arg(i));
            p->resize(ui::twipsToPixelsX(6000), ui::twipsToPixelsY(3600));
            p->setProperty("HelpContextID", i == 2 ? 0 : 300 + i);
            panels.push_back(p);
        }
        HelpBtn->resize(80, ui::twipsToPixelsY(360));
    }
    void WizardSmartMove(QWidget*&) override { calls << "move"; }
    std::optional<int16_t> WizardStart(rt::Variant& r, rt::Variant&, rt::Variant&, rt::Variant&) override
    {
        calls << "start";
        r = rt::Variant::fromString("preset");
        return start;
    }
    std::optional<int16_t> WizardNextAbort(int16_t& topic) override
    {
        calls << QString("nextAbort %1").arg(topic);
        return int16_t(topic == refuseNextOn ? -1 : 0);
    }
    void WizardNextFinish(int16_t& topic) override { calls << QString("nextFinish %1").arg(topic); }
    void WizardFinish(rt::Variant& r, rt::Variant& r2, rt::Variant&, rt::Variant&) override
    {
        calls << "finish";
        r = rt::Variant::fromString("chosen");
        r2 = rt::Variant::fromLong(wizardobj ? wizardobj->CurrentTopic : -9);
    }
    void WizardCancel(rt::Variant&, rt::Variant&, rt::Variant&, rt::Variant&) override { calls << "cancel"; }
    void WizardUnload() override { calls << "unload"; }

protected:
    void showEvent(QShowEvent* e) override
    {
        WizardWindow::showEvent(e);
        if (onShown)
            QTimer::singleShot(0, this, [this] { onShown(); });
    }
};

} // namespace

TEST(WizardRules, SkipFlagsAndSearches)
{
    TopicSkips s;
    EXPECT_EQ(s.get(3), kTrue); // beyond the flags reads as skipped
    s.set(3, 0);
    EXPECT_EQ(s.upper(), 3);
    EXPECT_EQ(s.get(3), 0);
    EXPECT_THROW(s.get(-1), err::RuntimeError);

    struct Row {
        const char* name;
        std::vector<int16_t> flags; // topics and the element after the last
        int requested, first;
    } rows[] = {
        {"requested shown", {0, 0, 0, 0}, 1, 1},
        {"skipped goes forward", {0, -1, 0, 0}, 1, 2},
        {"all later skipped goes back", {0, 0, -1, 0}, 2, 1},
        {"everything skipped gives 0", {-1, -1, -1, 0}, 1, 0},
        {"any non-zero counts as set", {0, 1, 0, 0}, 1, 2},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(firstTopic(skips(r.flags), r.requested, int(r.flags.size()) - 1), r.first);
    }
    const TopicSkips s4 = skips({0, 0, -1, 0, 0});
    EXPECT_EQ(nextJump(s4, 1, 4), 3);
    EXPECT_EQ(nextJump(s4, 3, 4), 4); // no further page: finish
    EXPECT_EQ(backJump(s4, 3), 1);
    EXPECT_EQ(backJump(skips({-1, -1, 0}), 1), 0); // topic 0 even when skipped
    EXPECT_THROW(backJump(s4, 0), err::RuntimeError);
    EXPECT_TRUE(nextFlag(s4, 1, 4));
    EXPECT_FALSE(nextFlag(skips({0, 0, 0, -1, 0}), 2, 4));
    EXPECT_FALSE(backFlag(s4, 0));
}

TEST(WizardRules, LayoutOfFourAndFiveButtons)
{
    const Layout four = layout(9000, 6000, 15, 15, false);
    const float w = (9000 - 120 - 960) / 4.0f;
    EXPECT_FLOAT_EQ(four.cancel.width, w);
    EXPECT_FLOAT_EQ(four.cancel.left, 9000 - 120 - 240 - w);
    EXPECT_FLOAT_EQ(four.cancel.top, 6000 - 420 - 240 - 360);
    EXPECT_FLOAT_EQ(four.next.left, four.cancel.left - 240 - w);
    EXPECT_FLOAT_EQ(four.back.left, four.next.left - w); // Back and Next touch
    EXPECT_FLOAT_EQ(four.help.left, 240);
    EXPECT_FLOAT_EQ(four.panel.left, 240);
    EXPECT_FLOAT_EQ(four.panel.top, 240);
    EXPECT_FLOAT_EQ(four.panel.width, 9000 - 120 - 480);
    EXPECT_FLOAT_EQ(four.panel.height, four.help.top - 480);
    const Layout five = layout(9000, 6000, 15, 15, true);
    EXPECT_FLOAT_EQ(five.cancel.width, (9000 - 120 - 1200) / 5.0f);
    EXPECT_FLOAT_EQ(five.help.left, 240);
    EXPECT_FLOAT_EQ(five.options.left, five.back.left - 240 - five.cancel.width);
    EXPECT_FLOAT_EQ(minimumWidth(6000, 15), 6000 + 480 + 120);
    EXPECT_FLOAT_EQ(minimumHeight(3600, 360, 15), 420 + 3600 + 480 + 360 + 240);
}

class WizObjTest : public ::testing::Test {
protected:
    ScopedAppContext ctx;
    std::shared_ptr<ui::ScriptedMessageBox> boxes = ui::ScriptedMessageBox::install();
    TestWizard wiz;
    WizObj frame;
    rt::Variant run(int16_t mode = 0)
    {
        wiz.wizardobj = &frame;
        return frame.Run2(mode, &wiz, wiz.HelpBtn, wiz.BackBtn, wiz.NextBtn, wiz.Cancelbtn, wiz.panels);
    }
    bool shown(int topic) const { return wiz.panels[size_t(topic)]->isVisible(); }
};

TEST_F(WizObjTest, NextWalksTheUnskippedTopicsAndFinishes)
{
    frame.SkipTopic(2, -1);
    QStringList captions;
    std::vector<bool> backEnabled;
    wiz.onShown = [&] {
        captions << wiz.NextBtn->text();
        backEnabled.push_back(wiz.BackBtn->isEnabled());
        EXPECT_TRUE(shown(0));
        QTest::mouseClick(wiz.NextBtn, Qt::LeftButton);
        EXPECT_TRUE(shown(1));
        EXPECT_FALSE(shown(0));
        captions << wiz.NextBtn->text();
        backEnabled.push_back(wiz.BackBtn->isEnabled());
        QTest::mouseClick(wiz.NextBtn, Qt::LeftButton); // passes over topic 2
        EXPECT_EQ(frame.CurrentTopic, 3);
        captions << wiz.NextBtn->text();
        QTest::mouseClick(wiz.BackBtn, Qt::LeftButton);
        EXPECT_EQ(frame.CurrentTopic, 1);
        QTest::mouseClick(wiz.NextBtn, Qt::LeftButton);
        QTest::mouseClick(wiz.NextBtn, Qt::LeftButton); // Finished
    };
    const rt::Variant answer = run();
    EXPECT_TRUE(answer.toBool());
    EXPECT_EQ(captions, (QStringList{"&Next >", "&Next >", "&Finished"}));
    EXPECT_EQ(backEnabled, (std::vector<bool>{false, true}));
    EXPECT_EQ(wiz.calls, (QStringList{"move", "start", "nextAbort 0", "nextFinish 1", "nextAbort 1", "nextFinish 3",
                                      "nextAbort 1", "nextFinish 3", "nextAbort 3", "finish", "unload"}));
    EXPECT_EQ(frame.Result.toString(), "chosen");
    EXPECT_EQ(frame.result2.toLong(), 3);
    EXPECT_FALSE(wiz.isVisible());
    EXPECT_EQ(wiz.wizardobj, nullptr);
    // The panels lived on the wizard window itself: they stay there.
    EXPECT_EQ(wiz.panels[0]->parentWidget(), &wiz);
}

TEST_F(WizObjTest, RefusedNextOnTheFirstTopicAndCancel)
{
    wiz.refuseNextOn = 0;
    wiz.onShown = [&] {
        ui::setMousePointer(ui::vbHourglass);
        QTest::mouseClick(wiz.NextBtn, Qt::LeftButton);
        EXPECT_EQ(frame.CurrentTopic, 0);
        EXPECT_FALSE(wiz.BackBtn->isEnabled());
        EXPECT_EQ(ui::mousePointer(), ui::vbDefault);
        QTest::mouseClick(wiz.Cancelbtn, Qt::LeftButton);
    };
    EXPECT_FALSE(run().toBool());
    EXPECT_TRUE(frame.Result.isEmpty());
    EXPECT_TRUE(wiz.calls.contains("cancel"));
    EXPECT_FALSE(wiz.calls.contains("finish"));
}

TEST_F(WizObjTest, NegativeStartShowsNothingAndAnswersTheStartsResult)
{
    wiz.start = -1;
    bool everShown = false;
    wiz.onShown = [&] { everShown = true; };
    EXPECT_TRUE(run().toBool()); // WizardStart filled Result
    EXPECT_FALSE(everShown);
    EXPECT_EQ(wiz.calls, (QStringList{"move", "start"}));
}

TEST_F(WizObjTest, HelpWithoutATopicSaysSoAndF1ActsAsHelp)
{
    wiz.start = 2;
    frame.SkipTopic(2, 0);
    wiz.onShown = [&] {
        EXPECT_EQ(frame.CurrentTopic, 2);
        QTest::keyClick(&wiz, Qt::Key_F1);
        QTest::mouseClick(wiz.HelpBtn, Qt::LeftButton);
        QTest::mouseClick(wiz.Cancelbtn, Qt::LeftButton);
    };
    run();
    ASSERT_EQ(boxes->calls.size(), 2u);
    EXPECT_EQ(boxes->calls[0].prompt, "No help topic is set for this wizard screen.");
    EXPECT_EQ(boxes->calls[0].buttons, ui::vbInformation);
}

TEST_F(WizObjTest, FinishingModeOneHandsTheFrameOverAndPanelsGoBackToTheirContainer)
{
    QWidget container(&wiz);
    wiz.panels[3]->setParent(&container);
    bool finishedSeen = false;
    WizObj* handed = nullptr;
    frame.Finished_Insert_Prediction = [&](QWidget*, WizObj& f, bool finished) {
        handed = &f;
        finishedSeen = finished;
    };
    wiz.onShown = [&] {
        for (int i = 0; i < 4; ++i)
            QTest::mouseClick(wiz.NextBtn, Qt::LeftButton);
    };
    EXPECT_TRUE(run(1).isEmpty());
    EXPECT_EQ(handed, &frame);
    EXPECT_TRUE(finishedSeen);
    EXPECT_EQ(wiz.panels[3]->parentWidget(), &container);
}

TEST_F(WizObjTest, WindowKeepsItsMinimumSize)
{
    wiz.onShown = [&] {
        const int minW = wiz.width();
        EXPECT_EQ(minW, ui::twipsToPixelsX(minimumWidth(6000, ui::twipsPerPixelX())));
        wiz.resize(minW + 40, wiz.height()); // larger: laid out at that width
        EXPECT_EQ(wiz.width(), minW + 40);
        EXPECT_EQ(wiz.Cancelbtn->geometry().right() + 1, ui::twipsToPixelsX(ui::pixelsToTwipsX(minW + 40) - 8 * ui::twipsPerPixelX() - 240));
        wiz.resize(minW - 1, wiz.height()); // one pixel (15 twips) below: snaps back
        EXPECT_EQ(wiz.width(), minW);
        QTest::mouseClick(wiz.Cancelbtn, Qt::LeftButton);
    };
    run();
}
