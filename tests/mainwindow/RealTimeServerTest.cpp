// Loading and unloading the real-time server's feed window, and the Data Sources command.
#include "FrameTestSupport.h"

#include "core/settings/RealTimeSettings.h"
#include "core/ui/Cursor.h"
#include "data/DataSourcesForm.h"
#include "data/FileModule.h"
#include "realtime/FeedWindows.h"
#include "realtime/RealTime.h"

namespace corv::test {
namespace {

class RealTimeServerTest : public FrameTest {
protected:
    QORTEX1::Globals& g = QORTEX1::globals();
};

TEST_F(RealTimeServerTest, LoadByServerNumber)
{
    Mainform& m = load(false);
    const struct {
        const char* name;
        int16_t server;
        bool ts2000i;
        const char* window; // nullptr: none loaded
        int16_t serverAfter;
    } rows[] = {
        {"QuoteCom", 2, false, "RTQuoteComLink", 2},
        {"TradeStation 2000i admitted", 4, true, "RTTradeStation", 4},
        {"TradeStation 2000i not admitted", 4, false, nullptr, 0},
        {"M3", 5, false, "RTUMDS", 5},
        {"feed hub", 6, false, "RTKVXFeed", 6},
        {"eSignal", 7, false, "RTESignal", 7},
        {"no feed window for 3", 3, false, nullptr, 0},
        {"no feed window for 8", 8, false, nullptr, 0},
        {"none", 0, false, nullptr, 0},
        {"not configured", -1, false, nullptr, -1},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        m.RealTimeServer_Unload();
        g.RealTimeServer = r.server;
        RealTime::settingsGlobals().RTUseTS2000IniFlag = r.ts2000i;
        m.RealTimeServer_Load();
        EXPECT_EQ(g.RealTimeServer, r.serverAfter);
        EXPECT_EQ(g.RTLinkLoaded, r.window != nullptr);
        if (r.window) {
            ASSERT_TRUE(g.RTLink);
            EXPECT_EQ(g.RTLink->objectName(), QLatin1String(r.window));
            EXPECT_TRUE(dynamic_cast<FeedWindow*>(g.RTLink.data())->loaded);
        } else {
            EXPECT_TRUE(g.RTLink.isNull());
        }
    }
    // Loading twice: the same window stays loaded, loaded once.
    m.RealTimeServer_Unload();
    g.RealTimeServer = 2;
    m.RealTimeServer_Load();
    m.RealTimeServer_Load();
    FeedWindow* quoteCom = FeedWindows::forServer(2);
    EXPECT_EQ(g.RTLink.data(), quoteCom);
    const int loads = quoteCom->loads;
    m.RealTimeServer_Load();
    EXPECT_EQ(quoteCom->loads, loads);
    const int unloads = quoteCom->unloads;
    m.RealTimeServer_Unload();
    EXPECT_EQ(quoteCom->unloads, unloads + 1);
    EXPECT_FALSE(quoteCom->loaded);
    EXPECT_TRUE(g.RTLink.isNull());
    EXPECT_FALSE(g.RTLinkLoaded);
    EXPECT_EQ(g.RealTimeServer, 0);
}

TEST_F(RealTimeServerTest, UnloadServesQueuedRemovalsEvenWithoutAWindow)
{
    Mainform& m = load(false);
    RealTime::items().registeredItems = {RealTime::RTItemKey("IBM", 6, false), RealTime::RTItemKey("MSFT", 6, false)};
    RealTime::RTRemoveItem("IBM", 6, false);
    g.RealTimeServer = 7;
    m.RealTimeServer_Unload();
    EXPECT_TRUE(RealTime::items().removals.empty());
    EXPECT_EQ(RealTime::items().registeredItems, std::vector<QString>({RealTime::RTItemKey("MSFT", 6, false)}));
    EXPECT_EQ(g.RealTimeServer, 0);
    EXPECT_EQ(FeedWindows::forServer(7)->unloads, 0);
}

TEST_F(RealTimeServerTest, ShutdownStoresTheConfiguredServerBeforeItUnloads)
{
    writeFile(app("kvxrddir.ini"), "[DataServer]\r\nServer=7\r\nServerName=\r\n");
    Mainform& m = load();
    m.RealTimeServer_Load();
    ASSERT_TRUE(g.RTLinkLoaded);
    item("Exit_MenuItem")->trigger();
    EXPECT_TRUE(file(app("kvxrddir.ini")).contains("Server=7\r\n"));
    EXPECT_EQ(g.RealTimeServer, 0);
    EXPECT_EQ(FeedWindows::forServer(7)->unloads, 1);
}

TEST_F(RealTimeServerTest, DataSourcesCommand)
{
    Mainform& m = load();
    // In normal state: a maximised chart adds its name to the frame's caption.
    openChart("A")->parentWidget()->showNormal();
    m.menu_update();
    m.Chart_AlertWindow_MenuItem_Click();
    auto* alerts = qobject_cast<QWidget*>(Qortex2::globals().Alertform.data());
    FileModule::Globals& files = FileModule::globals();
    const struct {
        const char* name;
        bool downloaded;
        QStringList refreshes;
    } rows[] = {
        {"nothing downloaded", false, {}},
        {"new data downloaded",
         true,
         {"zzz_Graph_Update A 1 recalc=0 \"downloading new data and applying splits/adjustments to old data\""}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        chart->calls.clear();
        files.DialDataDownloadUpdate = -1; // cleared before the dialog shows
        bool alertsShownDuring = true;
        DataSourcesForm::globals().showModal = [&] {
            alertsShownDuring = alerts->isVisible();
            files.DialDataDownloadUpdate = r.downloaded ? -1 : 0;
        };
        m.setWindowTitle("changed");
        item("Tools_RealTimeServer_MenuItem")->trigger();
        EXPECT_EQ(chart->calls, r.refreshes);
        EXPECT_FALSE(alertsShownDuring);
        EXPECT_TRUE(alerts->isVisible());
        EXPECT_EQ(m.windowTitle(), "Corvane Varrick Professional");
        EXPECT_EQ(ui::mousePointer(), 0);
        // The flag is not cleared after the command.
        EXPECT_EQ(files.DialDataDownloadUpdate != 0, r.downloaded);
    }
}

} // namespace
} // namespace corv::test
