#include "core/AppContext.h"
#include "core/helpers/Progress.h"
#include "dialogs/PercentBarObject.h"
#include "../support/TestSupport.h"

#include <QMainWindow>
#include <QWindow>
#include <QStatusBar>

#include <gtest/gtest.h>

#include <map>

using namespace corv;

namespace {

// Counts the paint events each watched widget receives.
class PaintCounter : public QObject {
public:
    std::map<QObject*, int> paints;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            ++paints[o];
        return false;
    }
};

class PercentBarTest : public ::testing::Test {
protected:
    ScopedAppContext ctx;
    QMainWindow main;
    QWidget* statusBar1 = new QWidget;
    PercentBarObject rep;
    PaintCounter counter;

    void SetUp() override
    {
        main.resize(900, 400);
        main.statusBar()->addPermanentWidget(statusBar1);
        rep.attach(main.statusBar(), statusBar1);
        main.show();
        CORV_WAIT_FOR(main.windowHandle() && main.windowHandle()->isExposed(), 5000);
        for (QWidget* w : {(QWidget*)rep.PanelControl, (QWidget*)rep.LabelControl, (QWidget*)rep.StatusPanel})
            w->installEventFilter(&counter);
    }
    int paints(QWidget* w) { return counter.paints[w]; }
    bool barShown() const { return rep.PanelControl->isVisibleTo(rep.PanelControl->parentWidget()); }
};

} // namespace

TEST(PercentBarRules, AmpersandsAndTextColour)
{
    EXPECT_EQ(PercentBarRules::escapeAmpersands("S&P 500"), "S&&P 500");
    EXPECT_EQ(PercentBarRules::escapeAmpersands("&&a&"), "&&&&a&&");
    EXPECT_EQ(PercentBarRules::percentTextColor(50), 0);
    EXPECT_EQ(PercentBarRules::percentTextColor(51), 0xFFFFFF);
}

TEST_F(PercentBarTest, ProgressRunSavesAndRestoresTheStatusText)
{
    rep.ShowCaption("Updating chart ...");
    EXPECT_EQ(rep.caption(), " Updating chart ...");
    rep.ShowPercent("Reading S&P 500 into memory");
    EXPECT_TRUE(barShown());
    EXPECT_FALSE(statusBar1->isVisibleTo(&main));
    EXPECT_EQ(rep.caption(), "");
    EXPECT_EQ(rep.LabelControl->caption(), "Reading S&&P 500 into memory");
    EXPECT_EQ(rep.LabelControl->text(), "Reading S&P 500 into memory");
    EXPECT_EQ(rep.PanelControl->value(), 0);
    EXPECT_EQ(programProgress().caption(), "Reading S&P 500 into memory"); // one progress object

    rep.ShowCaption("dropped while progress shows");
    EXPECT_EQ(rep.caption(), "");
    rep.HidePercent();
    EXPECT_FALSE(barShown());
    EXPECT_FALSE(rep.LabelControl->isVisibleTo(&main));
    EXPECT_TRUE(statusBar1->isVisibleTo(&main));
    EXPECT_EQ(rep.caption(), " Updating chart ...");

    // Two ShowPercent calls: the second saves the empty text.
    rep.ShowPercent("a");
    rep.ShowPercent("b");
    rep.HidePercent();
    EXPECT_EQ(rep.caption(), "");
    // HidePercent without ShowPercent restores the text saved last.
    rep.ShowCaption("x");
    rep.HidePercent();
    EXPECT_EQ(rep.caption(), "");
    EXPECT_TRUE(statusBar1->isVisibleTo(&main));
}

TEST_F(PercentBarTest, UpdatePercentClampsColoursAndRepaintsOnlyOnChange)
{
    rep.ShowPercent("Loading");
    struct Row {
        const char* name;
        int16_t in;
        int shown;
        int32_t color;
        bool repaint;
    } rows[] = {
        {"above 100", 150, 100, 0xFFFFFF, true},
        {"same value", 100, 100, 0xFFFFFF, false},
        {"below 0", -5, 0, 0, true},
        {"fifty black", 50, 50, 0, true},
        {"fifty-one white", 51, 51, 0xFFFFFF, true},
        {"eighty", 80, 80, 0xFFFFFF, true},
        {"back to thirty", 30, 30, 0, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const int before = paints(rep.PanelControl);
        rep.UpdatePercent(r.in);
        EXPECT_EQ(rep.PanelControl->value(), r.shown);
        EXPECT_EQ(rep.PanelControl->foreColor(), r.color);
        EXPECT_EQ(paints(rep.PanelControl) > before, r.repaint);
    }
    rep.UpdatePercent(100);
    rep.HidePercent();
    rep.ShowPercent("again");
    EXPECT_EQ(rep.PanelControl->value(), 0);
    EXPECT_EQ(rep.PanelControl->foreColor(), 0);
    rep.HidePercent();
    // A hidden bar takes the value without showing.
    rep.UpdatePercent(40);
    EXPECT_EQ(rep.PanelControl->value(), 40);
    EXPECT_FALSE(barShown());
}

TEST_F(PercentBarTest, StatusTextRepaintsOnlyWhenItChanges)
{
    rep.ShowCaption("Updating chart ...");
    int before = paints(rep.StatusPanel);
    rep.ShowCaption("Updating chart ...");
    EXPECT_EQ(paints(rep.StatusPanel), before);
    rep.ShowCaption("Calculating ...");
    EXPECT_GT(paints(rep.StatusPanel), before);
    rep.HideCaption();
    EXPECT_EQ(rep.caption(), "");
    before = paints(rep.StatusPanel);
    rep.HideCaption();
    EXPECT_EQ(paints(rep.StatusPanel), before);
    rep.ShowCaption("Tom & Jerry && co");
    EXPECT_EQ(rep.StatusPanel->text(), " Tom & Jerry && co");
    // With the status area hidden the panels still change.
    main.statusBar()->hide();
    rep.ShowCaption("Saving");
    EXPECT_EQ(rep.caption(), " Saving");
}
