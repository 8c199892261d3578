// A fresh start end to end: the first run writes its defaults, reading them back gives the same
// settings, and every later write gives the same bytes.

#include "SettingsTestSupport.h"

#include "core/helpers/Globals.h"
#include "core/settings/DataDirList.h"
#include "core/settings/DownloadSettings.h"
#include "core/settings/MainSettings.h"
#include "core/settings/OrderSettings.h"
#include "core/settings/RealTimeSettings.h"

namespace corv::test {
namespace {

using namespace corv::QORTEX1;

class RoundTripTest : public SettingsTest {
protected:
    void SetUp() override
    {
        SettingsTest::SetUp();
        // What the installer leaves in the program folder.
        for (const char* n : {"mstrmir.tqr", "master.ndx", "master.adf"})
            writeFile(app(QStringLiteral("download/") + QString::fromLatin1(n)), "list");
        QDir().mkpath(app(QStringLiteral("download/data")));
    }

    // The settings files after one start and shutdown of the program.
    struct Files {
        QByteArray main, install, dirs;
    };
    Files startAndShutDown(bool& firstRun)
    {
        settingsDefaults();
        firstRun = !INI_Read();
        INI_read_dir();
        KVXRD_DL();
        INI_Write();
        INI_Write_Dir();
        return {file(iniPath()), file(win(QStringLiteral("corvtrader.ini"))), file(app(QStringLiteral("kvxrddir.ini")))};
    }
};

TEST_F(RoundTripTest, FreshStartWritesItsDefaultsAndLaterStartsKeepThem)
{
    bool firstRun = false;
    const Files first = startAndShutDown(firstRun);
    EXPECT_TRUE(firstRun);
    // Thursday 17 December 2026, a screen of 19200 x 14400 twips.
    EXPECT_EQ(first.main, readAll(dataPath("first-run-kvxparam.ini")));
    const QByteArray folder = platform::Folders::AppPath().toUtf8();
    EXPECT_EQ(first.install, "[Corvane Trader]\r\nDirectory16=" + folder + "\r\nDirectory=" + folder + "\r\n");
    EXPECT_EQ(first.dirs, QByteArray("[Corvane Trader Data Directories]\r\nCDROMPath=\r\nNumberDirectories=0\r\n"
                                     "[DataServer]\r\nServer=-1\r\nServerName=\r\nServerEndofDay=1\r\nTimeZone=0\r\n"));

    const Globals& g = globals();
    const Globals before = g;
    const OrderModule::SettingsGlobals orders = OrderModule::settingsGlobals();
    const RealTime::SettingsGlobals realTime = RealTime::settingsGlobals();

    const Files second = startAndShutDown(firstRun);
    EXPECT_FALSE(firstRun);
    // The values read back are those the first run held: the sizes that only a first run keeps,
    // the intraday dates kept as offsets, the order number the first run had.
    EXPECT_EQ(g.WizPred, before.WizPred);
    EXPECT_EQ(g.WizTrd, before.WizTrd);
    EXPECT_EQ(g.WindowHeight, before.WindowHeight);
    EXPECT_EQ(g.WindowMinMaxState, before.WindowMinMaxState);
    EXPECT_EQ(g.DefaultFirstDateLoaded, before.DefaultFirstDateLoaded);
    EXPECT_EQ(g.DefaultFirstDateDisplayed, before.DefaultFirstDateDisplayed);
    EXPECT_EQ(g.DefaultLastDateLoaded, before.DefaultLastDateLoaded);
    EXPECT_EQ(g.DefaultFirstDateLoadedFlag, before.DefaultFirstDateLoadedFlag);
    EXPECT_EQ(g.DefaultLastDateDisplayedFlag, before.DefaultLastDateDisplayedFlag);
    EXPECT_EQ(g.InsertPredictionSignal, before.InsertPredictionSignal);
    EXPECT_EQ(g.HideOutOfSampleDateInterface, before.HideOutOfSampleDateInterface);
    EXPECT_EQ(g.LimitNeedsTickBelow, before.LimitNeedsTickBelow);
    EXPECT_EQ(g.AllowTickbyTick, before.AllowTickbyTick);
    EXPECT_EQ(g.RealTimeServer, before.RealTimeServer);
    EXPECT_EQ(orders.SoundFile, OrderModule::settingsGlobals().SoundFile);
    EXPECT_EQ(OrderModule::settingsGlobals().NextOrderUniqueID, 0);
    EXPECT_EQ(OrderModule::settingsGlobals().ITLogLevel, orders.ITLogLevel);
    EXPECT_EQ(RealTime::settingsGlobals().RTAutoReconnect, realTime.RTAutoReconnect);
    EXPECT_EQ(RealTime::settingsGlobals().RTTradeStationDelay, 0);
    // The one setting that changes: the first run never looks up the M3 folder, so it writes it
    // empty, and an empty folder reads back as "\".
    EXPECT_EQ(before.UMDSPath, QString());
    EXPECT_EQ(g.UMDSPath, QStringLiteral("\\"));
    QByteArray expected = first.main;
    expected.replace("\r\nM3Path=\r\n", "\r\nM3Path=\\\r\n");
    EXPECT_EQ(second.main, expected);
    EXPECT_EQ(second.install, first.install);
    EXPECT_EQ(second.dirs, first.dirs);

    // From then on every start and shutdown writes the same bytes.
    const Files third = startAndShutDown(firstRun);
    EXPECT_EQ(third.main, second.main);
    EXPECT_EQ(third.install, second.install);
    EXPECT_EQ(third.dirs, second.dirs);
}

} // namespace
} // namespace corv::test
