// The redraw gate: partial resets counted to a full rebuild, and the rubber band of a drawing
// being placed kept over the redraws.

#include "chart/RedrawGate.h"

#include "controls/FakeGraphControl.h"
#include "core/AppContext.h"
#include "core/err/ErrorTitleStack.h"
#include "../support/TestSupport.h"

#include <gtest/gtest.h>

using namespace corv;

namespace {

// A chart window as the gate sees it; records what the gate asked of it.
class Host : public RedrawHost {
public:
    bool placing = false;
    bool band = false;
    QStringList log;
    std::function<void()> duringPump;

    bool placingDrawing() const override { return placing; }
    bool rubberBandShown() const override { return band; }
    void setRubberBandShown(bool shown) override
    {
        band = shown;
        log << QStringLiteral("flag %1").arg(shown);
    }
    void toggleRubberBand() override
    {
        band = !band;
        log << (band ? "paint" : "erase");
    }
    void pumpMessages(const QString& routine) override
    {
        log << "pump " + routine;
        if (duringPump)
            duringPump();
    }
};

// A control that notes the breadcrumb in force when it is asked for a partial reset.
class Control : public FakeGraphControl {
public:
    QString titleAtPartialReset;

protected:
    void imagePartlyInvalidated(int first, int count) override
    {
        titleAtPartialReset = ErrorMod::globals().ErrorTitle;
        FakeGraphControl::imagePartlyInvalidated(first, count);
    }
};

class RedrawGateTest : public ::testing::Test {
protected:
    ScopedAppContext ctx{ScopedAppContext::KeepFolders};
    Control control;
    Host host;
    RedrawGate gate{control, host};

    int count(const QString& op) const { return int(control.calls.count(op)); }
};

TEST_F(RedrawGateTest, EveryFiveThousandthPartialRequestRebuildsTheWholeImage)
{
    for (int i = 0; i < 4999; ++i)
        gate.SetPEactions("zzz_Update_Graph_LastPrice", kRedrawPoints, 99, 1);
    EXPECT_EQ(count("PEpartialresetimage 99 1"), 4999);
    EXPECT_EQ(gate.PartialResetCount(), 4999);
    EXPECT_EQ(count("PEactions 0"), 0);

    gate.SetPEactions("zzz_Update_Graph_LastPrice", kRedrawPoints, 99, 1);
    EXPECT_EQ(count("PEpartialresetimage 99 1"), 4999);
    EXPECT_EQ(count("PEactions 0"), 1);
    EXPECT_EQ(gate.PartialResetCount(), 0);

    gate.SetPEactions("zzz_Update_Graph_LastPrice", kRedrawPoints, 100, 2);
    EXPECT_EQ(control.calls.mid(control.calls.size() - 2),
              QStringList({"PEactions 0", "PEpartialresetimage 100 2"}));
    EXPECT_EQ(gate.PartialResetCount(), 1);
}

TEST_F(RedrawGateTest, WholeImageActionsRestartTheCountAnInvalidationDoesNot)
{
    const struct {
        int action;
        int countAfter;
    } rows[] = {{kReinitializeResetImage, 0}, {kReinitialize, 0}, {kResetImage, 0}, {kInvalidateRect, 3}, {kLaunchMaximize, 0}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.action);
        control.calls.clear();
        for (int i = 0; i < 3; ++i)
            gate.SetPEactions("caller", kRedrawPoints, 5, 1);
        gate.SetPEactions("caller", row.action);
        EXPECT_EQ(control.calls.last(), QStringLiteral("PEactions %1").arg(row.action));
        EXPECT_EQ(gate.PartialResetCount(), row.countAfter);
        if (row.countAfter)
            gate.SetPEactions("caller", kResetImage);  // start the next row from 0
    }
    EXPECT_EQ(control.maximizeLaunches, 1);
}

TEST_F(RedrawGateTest, RubberBandOfADrawingBeingPlaced)
{
    const struct {
        const char* name;
        bool placing;
        int action;
        bool bandBefore;
        QStringList log;
        bool bandAfter;
    } rows[] = {
        {"a rebuild erases a painted band first", true, kResetImage, true, {"pump SetPEActions2", "erase"}, false},
        {"a full reset erases it too", true, kReinitializeResetImage, true, {"pump SetPEActions2", "erase"}, false},
        {"a rebuild leaves a band that is not painted", true, kResetImage, false, {"pump SetPEActions2"}, false},
        {"an invalidation paints the band again", true, kInvalidateRect, true,
         {"flag 0", "pump SetPEActions3", "paint"}, true},
        {"a partial repaint only lets the messages run", true, kRedrawPoints, true, {"pump SetPEActions1"}, true},
        {"a re-initialisation does nothing to the band", true, kReinitialize, true, {}, true},
        {"outside a drawing the band is never touched", false, kResetImage, true, {}, true},
        {"outside a drawing an invalidation leaves it", false, kInvalidateRect, true, {}, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        host.placing = row.placing;
        host.band = row.bandBefore;
        host.log.clear();
        gate.SetPEactions("caller", row.action, 0, 0);
        EXPECT_EQ(host.log, row.log);
        EXPECT_EQ(host.band, row.bandAfter);
    }
}

TEST_F(RedrawGateTest, AnInvalidationDoesNotPaintABandThatTheMessagesPaintedMeanwhile)
{
    host.placing = true;
    host.duringPump = [&] { host.toggleRubberBand(); };  // a mouse move painted it meanwhile
    gate.SetPEactions("caller", kInvalidateRect);
    EXPECT_EQ(host.log, QStringList({"flag 0", "pump SetPEActions3", "paint"}));
    EXPECT_TRUE(host.band);
}

TEST_F(RedrawGateTest, Breadcrumbs)
{
    control.setPoints(250);
    QString duringPump;
    host.placing = true;
    host.duringPump = [&] { duringPump = ErrorMod::globals().ErrorTitle; };
    gate.SetPEactions("zzz_Update_Graph_LastPrice", kRedrawPoints, 249, 1);
    EXPECT_EQ(duringPump, "Corvtrader [SetPEactionsA_-1 zzz_Update_Graph_LastPrice]");
    EXPECT_EQ(control.titleAtPartialReset,
              "Corvtrader [SetPEactionsB_-1 zzz_Update_Graph_LastPrice PEpartialresetimage(249,1) .points=250 "
              "ResetCount=1 MaxCount=0]");
    EXPECT_EQ(ErrorMod::globals().ErrorTitle, "Corvtrader [SetPEactionsD_-1 zzz_Update_Graph_LastPrice]");
    EXPECT_EQ(ErrorMod::globals().ErrorTitleCount, 0);

    gate.SetPEactions("FullScreen", kLaunchMaximize);
    EXPECT_EQ(ErrorMod::globals().ErrorTitle, "Corvtrader [SetPEactionsD_4 FullScreen]");
}

} // namespace
