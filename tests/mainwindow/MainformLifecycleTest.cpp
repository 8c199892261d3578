// The main window's load, shutdown and resize.
#include "FrameTestSupport.h"

#include "adapters/link/TradeStationLink.h"
#include "chart/ChartFrame.h"
#include "core/settings/RecentFiles.h"
#include "core/ui/Twips.h"
#include "data/FileModule.h"
#include "dialogs/HelpMod.h"
#include "orders/OrderModule.h"
#include "realtime/FeedWindows.h"

#include <QLabel>
#include <QLineEdit>

namespace corv::test {
namespace {

class MainformLifecycleTest : public FrameTest {};

TEST_F(MainformLifecycleTest, FirstRunThenExitWritesTheSettingsByteForByte)
{
    ASSERT_FALSE(QORTEX1::startupGlobals().ini_read_flag);
    Mainform& m = load();
    EXPECT_TRUE(QORTEX1::globals().MainformLoadedFlag);
    EXPECT_TRUE(QFileInfo(app("charts")).isDir());
    EXPECT_EQ(m.windowState(), Qt::WindowMaximized);
    item("Exit_MenuItem")->trigger();
    EXPECT_EQ(file(iniPath()), readAll(dataPath("first-run-kvxparam.ini")));
    EXPECT_TRUE(QORTEX1::startupGlobals().MainFormUnloaded);
    EXPECT_TRUE(steps->ended);
    EXPECT_TRUE(steps->log.contains("releaseTradeStationLinks@"));
}

TEST_F(MainformLifecycleTest, VideoOfTheDayIsSwitchedOffOnlyOnAFirstRunWithoutVideos)
{
    const struct {
        const char* name;
        bool firstRun;
        const char* videoPath;
        int16_t expected;
    } rows[] = {
        {"first run, no video folder", true, "", 0},
        {"first run with videos", true, "/videos", 1},
        {"later run", false, "", 1},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        main.reset();
        QORTEX1::startupGlobals().ini_read_flag = !r.firstRun;
        QORTEX1::globals().VideoPath = QString::fromLatin1(r.videoPath);
        QORTEX1::globals().ShowVideoofDayFlag = 1;
        load(false);
        EXPECT_EQ(QORTEX1::globals().ShowVideoofDayFlag, r.expected);
    }
}

TEST_F(MainformLifecycleTest, SavedGeometryIsBroughtOntoTheScreen)
{
    const struct {
        const char* name;
        int32_t left, top, width, height;
        int16_t state;
        int32_t eLeft, eTop, eWidth, eHeight;
        Qt::WindowStates eState;
    } rows[] = {
        {"fits", 1500, 1200, 9000, 6000, 0, 1500, 1200, 9000, 6000, Qt::WindowNoState},
        {"wider than the screen", 3000, 0, 25000, 6000, 0, 0, 0, 19200, 6000, Qt::WindowNoState},
        {"left edge off screen", -3000, -450, 9000, 6000, 0, 0, 0, 9000, 6000, Qt::WindowNoState},
        {"past the right and bottom", 15000, 12000, 9000, 6000, 0, 10200, 8400, 9000, 6000, Qt::WindowNoState},
        {"saved minimised starts maximised", 0, 0, 9000, 6000, 1, 0, 0, 9000, 6000, Qt::WindowMaximized},
        {"saved maximised", 0, 0, 9000, 6000, 2, 0, 0, 9000, 6000, Qt::WindowMaximized},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        main.reset();
        QORTEX1::Globals& g = QORTEX1::globals();
        g.WindowLeft = r.left;
        g.WindowTop = r.top;
        g.WindowWidth = r.width;
        g.WindowHeight = r.height;
        g.WindowMinMaxState = r.state;
        Mainform& m = load(false);
        EXPECT_EQ(g.WindowLeft, r.eLeft);
        EXPECT_EQ(g.WindowTop, r.eTop);
        EXPECT_EQ(g.WindowWidth, r.eWidth);
        EXPECT_EQ(g.WindowHeight, r.eHeight);
        EXPECT_EQ(m.windowState(), r.eState);
        EXPECT_EQ(g.pretutorwindowstate, r.eState == Qt::WindowMaximized ? 2 : 0);
        if (r.eState == Qt::WindowNoState) {
            EXPECT_EQ(m.frameGeometry().x(), ui::twipsToPixelsX(r.eLeft));
            EXPECT_EQ(m.frameGeometry().width(), ui::twipsToPixelsX(r.eWidth));
        }
    }
}

TEST_F(MainformLifecycleTest, TheDdeFeedHubServerLoadsAtOnce)
{
    const struct {
        const char* name;
        int16_t server;
        const char* program;
        int loads;
    } rows[] = {{"feed hub fed by Dexarch", 6, "Dexarch", 1},
                {"another feed hub program", 6, "velnor_kvx", 0},
                {"eSignal", 7, "Dexarch", 0}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        main.reset();
        // The load reads the server from the data-directory list.
        writeFile(app("kvxrddir.ini"), QStringLiteral("[DataServer]\r\nServer=%1\r\nServerName=%2\r\n")
                                           .arg(r.server)
                                           .arg(QString::fromLatin1(r.program))
                                           .toLatin1());
        FeedWindow* feed = FeedWindows::forServer(r.server);
        feed->unload();
        const int before = feed->loads;
        QORTEX1::globals().RTLinkLoaded = false;
        load(false);
        EXPECT_EQ(feed->loads, before + r.loads);
        EXPECT_EQ(QORTEX1::globals().RTLinkLoaded, r.loads == 1);
    }
}

class RecordingOmegaLink : public FileModule::OmegaLink {
public:
    QList<qint64> windows;
    int importsDone = 0, exportsDone = 0;
    QStringList info;
    qint16 lookback = -1;
    QStringList importInfo() override { return info; }
    void setLookback(qint16 l) override { lookback = l; }
    void importDone() override { ++importsDone; }
    void exportDone() override { ++exportsDone; }
    void SetKVXrdhwnd(qint64 w) override { windows << w; }
};

TEST_F(MainformLifecycleTest, CommandWindowIsHandedOutAndWithdrawn)
{
    const struct {
        const char* name;
        int unloadMode;
        bool linkWithdrawn;
    } rows[] = {{"closed by the user", 0, true}, {"the session ends", 2, false}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        main.reset();
        auto link = std::make_shared<RecordingOmegaLink>();
        FileModule::globals().omegaLink = link;
        FileModule::globals().Omega16Enabled = -1;
        Mainform& m = load();
        const qint64 handle = qint64(m.Text2->winId());
        EXPECT_EQ(link->windows, QList<qint64>({handle}));
        EXPECT_EQ(adapters::tradeStationLink().registeredWindow, handle);
        EXPECT_EQ(adapters::tradeStationLink().bridgeWindow, handle);
        EXPECT_EQ(FeedHub::registration().window, handle);
        EXPECT_NE(FeedHub::registration().callback, nullptr);

        const int brokerage = OrderModule::brokerage().unloads;
        m.CurrentWorkspaceName = app("charts/desk.wrk");
        m.MDIForm_QueryUnload(r.unloadMode);
        m.MDIForm_Unload();
        EXPECT_EQ(link->windows.size(), r.linkWithdrawn ? 2 : 1);
        EXPECT_EQ(adapters::tradeStationLink().registeredWindow, 0);
        EXPECT_EQ(adapters::tradeStationLink().bridgeWindow, 0);
        EXPECT_EQ(FeedHub::registration().window, 0);
        EXPECT_EQ(OrderModule::brokerage().unloads, brokerage + 1);
        EXPECT_TRUE(Qortex2::globals().Alertform.isNull());
        EXPECT_EQ(m.StatusBar.caption(), " Shutting down ...");
        // The open workspace heads the recent-file list written with the settings.
        EXPECT_EQ(QORTEX1::recentFileMenu().captions[0], "&1 desk.wrk");
        EXPECT_TRUE(file(iniPath()).contains("desk.wrk"));
        EXPECT_TRUE(steps->ended);
    }
}

TEST_F(MainformLifecycleTest, ActivationByTheUserTouchesNoChart)
{
    Mainform& m = load();
    openChart("A");
    chart->calls.clear();
    m.MDIForm_Activate();
    EXPECT_TRUE(chart->calls.isEmpty());
    m.ignoreactivate = -1;
    m.MDIForm_Activate();
    EXPECT_EQ(chart->calls, QStringList({"Form_Activate A"}));
}

TEST_F(MainformLifecycleTest, MinimiseAndRestore)
{
    QORTEX1::globals().WindowMinMaxState = 0;
    QORTEX1::globals().WindowWidth = 9000;
    QORTEX1::globals().WindowHeight = 6000;
    Mainform& m = load();
    ASSERT_EQ(m.windowState(), Qt::WindowNoState);
    m.Chart_AlertWindow_MenuItem_Click();
    auto* alerts = qobject_cast<QWidget*>(Qortex2::globals().Alertform.data());
    ASSERT_TRUE(alerts && alerts->isVisible());
    QWidget wizard1, wizard2;
    m.MinimizedForm << &wizard1 << &wizard2;
    const QORTEX1::Globals before = QORTEX1::globals();
    const int unloads = HelpMod::globals().tutorUnloads;

    m.setWindowState(Qt::WindowMinimized);
    const QORTEX1::Globals& g = QORTEX1::globals();
    EXPECT_EQ(g.WindowMinMaxState, 1);
    EXPECT_EQ(g.WindowLeft, before.WindowLeft);
    EXPECT_EQ(g.WindowWidth, before.WindowWidth);
    EXPECT_EQ(HelpMod::globals().tutorUnloads, unloads + 1);
    EXPECT_FALSE(alerts->isVisible());
    EXPECT_EQ(m.MinimizedForm.size(), 2);

    m.setWindowState(Qt::WindowNoState);
    EXPECT_EQ(g.WindowMinMaxState, 0);
    EXPECT_EQ(g.lastwindowstate, 1);
    EXPECT_TRUE(alerts->isVisible());
    EXPECT_TRUE(wizard1.isVisible());
    EXPECT_FALSE(wizard2.isVisible());
    EXPECT_EQ(m.MinimizedForm.size(), 1);
    m.setWindowState(Qt::WindowMaximized);
    EXPECT_TRUE(wizard2.isVisible());
    EXPECT_EQ(g.WindowMinMaxState, 2);
    EXPECT_EQ(g.WindowWidth, before.WindowWidth) << "maximised keeps the last normal geometry";
    EXPECT_EQ(m.LastNonMinimizedWindowState, 2);
}

// The chart windows reach the main window through the chart frame it installs: the owner of their
// dialogs and the status bar's caption.
TEST_F(MainformLifecycleTest, ChartsReachTheMainWindowThroughTheChartFrame)
{
    Mainform& m = load();
    EXPECT_EQ(chartFrame().mainWindow(), &m);
    chartFrame().showStatusCaption("Saving a.cht");
    EXPECT_EQ(m.StatusBar.caption(), " Saving a.cht");
}

TEST_F(MainformLifecycleTest, StatusBarPanelsFollowTheDataServer)
{
    const struct {
        const char* name;
        int16_t server;
        int panels;
        double width;
    } rows[] = {{"no server", 0, 2, 3350}, {"QuoteCom", 2, 4, 7950}, {"eSignal", 7, 3, 5650}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        main.reset();
        Mainform& m = load();
        QORTEX1::globals().RealTimeServer = r.server;
        m.MDIForm_Resize();
        EXPECT_EQ(m.StatusBar1Panels.size(), r.panels);
        EXPECT_EQ(m.StatusBar1->property("twipsWidth").toDouble(), r.width);
        EXPECT_EQ(m.StatusBar1->width(), ui::twipsToPixelsX(r.width));
    }
}

TEST_F(MainformLifecycleTest, HiddenOptimisationClientNeverShowsItsFrame)
{
    Mainform& m = load();
    QORTEX1::startupGlobals().DistributedGAClientHidden = true;
    m.MDIForm_Resize();
    EXPECT_FALSE(m.isVisible());
    QORTEX1::startupGlobals().DistributedGAClientHidden = false;
}

} // namespace
} // namespace corv::test
