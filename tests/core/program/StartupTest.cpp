#include "FakeStartupSteps.h"

#include "core/AppContext.h"
#include "core/err/ErrorTitleStack.h"
#include "core/program/ScriptedErrorDialog.h"
#include "core/platform/FileSys.h"
#include "core/platform/Folders.h"
#include "core/program/AppMod.h"
#include "core/program/Mssch.h"
#include "core/settings/DownloadSettings.h"
#include "core/startup/ProgramVersion.h"
#include "core/startup/StartupState.h"
#include "core/startup/UserLock.h"
#include "core/ui/MessageBox.h"
#include "../../support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace corv;
using test::FakeStartupSteps;

namespace {

class StartupTest : public ::testing::Test {
protected:
    ScopedAppContext ctx;
    std::shared_ptr<FakeStartupSteps> steps = std::make_shared<FakeStartupSteps>();
    std::shared_ptr<ui::ScriptedMessageBox> boxes = ui::ScriptedMessageBox::install();
    std::shared_ptr<err::ScriptedErrorDialog> dialog = err::ScriptedErrorDialog::install();

    void SetUp() override
    {
        AppContext::current().setService<startup::StartupSteps>(steps);
        QDir().mkpath(app() + "/charts");
    }
    QString app() const { return platform::Folders::AppPath(); }

    // The steps logged, without their markers.
    QStringList names() const
    {
        QStringList out;
        for (const QString& s : steps->log)
            out << s.left(s.indexOf('@'));
        return out;
    }
    void touch(const QString& path, bool readOnly)
    {
        ASSERT_TRUE(test::writeAll(path, "x"));
        platform::FileSys::setReadOnly(path, readOnly);
    }
};

TEST(VersionText, TableOfRevisions)
{
    const struct {
        int major, minor, revision;
        const char* text;
    } rows[] = {
        {5, 2, 0, "Release 5.2 ALPHA 1"},
        {5, 2, 19, "Release 5.2 ALPHA 20"},
        {5, 2, 20, "Release 5.2 BETA 1"},
        {5, 2, 39, "Release 5.2 BETA 20"},
        {5, 2, 40, "Release 5.2 Release Candidate 1"},
        {5, 2, 59, "Release 5.2 Release Candidate 20"},
        {5, 2, 60, "Release 5.2"},
        {5, 2, 61, "Release 5.2 Revision 1"},
        {5, 2, 75, "Release 5.2 Revision 15"},
        {5, 10, 60, "Release 5.10"},
    };
    for (const auto& r : rows)
        EXPECT_EQ(appMod::ReleaseLabel(r.major, r.minor, r.revision), QString::fromLatin1(r.text)) << r.revision;
}

TEST(VersionText, FolderWithoutTrailingSeparator)
{
    EXPECT_EQ(appMod::dropTrailingSeparator("C:\\"), "C:");
    EXPECT_EQ(appMod::dropTrailingSeparator("D:\\Apps\\Charting"), "D:\\Apps\\Charting");
    EXPECT_EQ(appMod::dropTrailingSeparator("/opt/corvane/"), "/opt/corvane");
}

TEST_F(StartupTest, EntryBuildsVersionTextShowsSplashAndRunsStartUp)
{
    appMod::Main(QString());
    const appMod::ProgramVersion v = appMod::programVersion();
    EXPECT_EQ(Qortex2::GlobalReleaseLabel(), appMod::ReleaseLabel(v.major, v.minor, v.revision));
    ASSERT_FALSE(steps->log.isEmpty());
    EXPECT_EQ(steps->log.first(), "showSplash@appmod MN2");
    EXPECT_EQ(steps->log.at(1), "CryptoSetup@main");
    const auto& g = QORTEX1::startupGlobals();
    EXPECT_EQ(g.AppPath, app());
    EXPECT_EQ(g.windir, platform::Folders::windir());
    EXPECT_EQ(g.winsys, platform::Folders::winsys());
    EXPECT_TRUE(QFileInfo(g.winsys).isDir());
    EXPECT_EQ(ErrorMod::globals().ErrorTitleCount, 0); // every push popped
}

TEST_F(StartupTest, ClientRunsStartUpWithoutVersionTextOrSplash)
{
    QORTEX1::startupGlobals().DistributedGAClient = true;
    appMod::Main_Init();
    QORTEX1::mssch();
    EXPECT_TRUE(Qortex2::GlobalReleaseLabel().isEmpty());
    EXPECT_FALSE(steps->log.join(' ').contains("showSplash"));
}

TEST_F(StartupTest, StepOrderAndMarkersOfANormalStart)
{
    steps->iniRead = true; // not the first run; no command line; no autosave copies
    steps->showVideos = 1;
    QORTEX1::mssch();
    const QStringList expected = {
        "CryptoSetup@main",
        "quanetInit@main2",
        "INI_Read@main3",
        "helperCheck@main5",
        "SetupOmega@main6",
        "loadMainform@main9",
        "disableMainform@main9",
        "splashTopmost@main10",
        "showMainform@main10",
        "splashNotTopmost@main10",
        "writeDownloadSettings@main11",
        "readListSeparator@main12",
        "caption:Mapping Indicators@main13",
        "Load_Ind_Info@main13",
        "hideCaption@main13",
        "WizardOptions_Initialize_Pred@main14",
        "WizardOptions_Initialize_Trd@main14",
        "WizardOptions_Initialize_Ind@main14",
        "Load_Custom_Indicators@main15",
        "hideCaption@main15",
        "GlobalPointValues_Load@main16",
        "enableMainform@main16",
        "hideSplash@main16",
        "unloadSplash@main16",
        "SetDefaultFiles@main18", // the three markers stand back to back
        "enableMainform@main18",
        "RealTimeCheck@main20",
        "SetTutor:1@main20",
        "videosChecked@main20",
        "VideoHelpOnStartup@main23",
    };
    EXPECT_EQ(steps->log, expected);
    EXPECT_EQ(ErrorMod::globals().ErrorTitleCount, 0);
    // The last marker set stays the error title after the routine's pop.
    EXPECT_TRUE(ErrorMod::globals().ErrorTitleCollection.at(1).startsWith("Corvtrader ["));

    const auto& g = QORTEX1::startupGlobals();
    EXPECT_EQ(g.MSGBOXTITLE, "Corvane Trader");
    EXPECT_EQ(g.DownloadPath, app() + "/Download");
    EXPECT_TRUE(QFileInfo(g.DownloadDataPath).isDir()); // created with its parent in one step
    EXPECT_EQ(g.OSType, "4");
    EXPECT_EQ(g.HelpFile, app() + "/tutor.hlp");
    // Main window extent from Left -60, Top -45, Width 15000, Height 11000.
    EXPECT_FLOAT_EQ(g.mainformmaxwidth, 14880);
    EXPECT_FLOAT_EQ(g.MainFormMaxLeft, 0);
    EXPECT_FLOAT_EQ(g.mainformmaxheight, 10910);
    EXPECT_FLOAT_EQ(g.mainformmaxtop, 0);
    EXPECT_FLOAT_EQ(g.DeskTopLeft, -1280 * 15);
    EXPECT_FLOAT_EQ(g.DeskTopWidth, 2304 * 15);
    EXPECT_TRUE(boxes->calls.empty());
}

TEST_F(StartupTest, EveryMarkerIsReachedInOrder)
{
    // The markers appear in the title stack's top entry in order; collect them from the pumps.
    QStringList seen;
    steps->iniRead = true;
    QORTEX1::mssch();
    for (const QString& s : steps->log) {
        const QString m = s.mid(s.indexOf('@') + 1);
        if (seen.isEmpty() || seen.last() != m)
            seen << m;
    }
    // Every marker seen is in the official order.
    const QStringList order = {"main", "main2", "main3", "main4", "main5", "main6", "main7", "main8",
                               "main9", "main10", "main11", "main12", "main13", "main14", "main15",
                               "main16", "main17", "main175", "main18", "main19", "main20", "main21",
                               "main22", "main23"};
    int at = -1;
    for (const QString& m : seen) {
        const int i = order.indexOf(m);
        ASSERT_GT(i, at) << m.toStdString();
        at = i;
    }
}

TEST_F(StartupTest, FirstRunOpensTheFirstExampleChartAndOffersNoAutosave)
{
    steps->iniRead = false;
    touch(app() + "/charts/_KVXTemp1.cht", true);
    QORTEX1::mssch();
    const QString example = app() + "/charts/Example 1 - Colors and Simple Indicators.cht";
    EXPECT_TRUE(steps->log.contains("openChart:" + example + "||show@main22"));
    EXPECT_TRUE(steps->log.contains("ChartCount+1@main22"));
    EXPECT_TRUE(steps->log.contains("SetExampleHelp:" + example + "@main22"));
    EXPECT_TRUE(boxes->calls.empty());
    EXPECT_TRUE(platform::FileSys::isReadOnly(app() + "/charts/_KVXTemp1.cht"));
}

TEST_F(StartupTest, CommandLineInQuotesOpensTheChart)
{
    steps->cmd = "  \"" + app() + "/charts/My Chart.cht\" ";
    QORTEX1::mssch();
    EXPECT_TRUE(steps->log.contains("GetOmegaExportFileName:" + app() + "/charts/My Chart.cht@main8"));
    EXPECT_TRUE(steps->log.contains("openChart:" + app() + "/charts/My Chart.cht||show@main22"));
}

TEST_F(StartupTest, CommandLineEndingsDecideWhatOpens)
{
    {
        steps->cmd = "/tmp/desk.wrk";
        QORTEX1::mssch();
        EXPECT_TRUE(steps->log.contains("WorkSpaceOpen:/tmp/desk.wrk@main22"));
    }
    steps->log.clear();
    touch(app() + "/charts/_KVXTemp1.cht", true);
    steps->cmd = "/tmp/notes.txt";
    QORTEX1::mssch();
    const QString all = steps->log.join(' ');
    EXPECT_FALSE(all.contains("openChart"));
    EXPECT_FALSE(all.contains("WorkSpaceOpen"));
    EXPECT_TRUE(boxes->calls.empty()); // no autosave offer either
}

TEST_F(StartupTest, SetupInLowerCaseIsAFileName)
{
    steps->cmd = "setup32";
    QORTEX1::mssch();
    EXPECT_FALSE(QORTEX1::startupGlobals().TradeStationExport);
    EXPECT_TRUE(steps->log.contains("GetOmegaExportFileName:setup32@main8"));
}

TEST_F(StartupTest, ImportRequestThroughBridgeLibraryAnswersLookbackAndMinimises)
{
    QDir().mkpath(app() + "/Omega");
    ASSERT_TRUE(test::writeAll(app() + "/Omega/ES_12%03.CSV", "a\r\nb\r\n25\r\nd\r\n"));
    steps->cmd = " Setup32";
    steps->dependency = true;
    steps->importInfo32 = {QString("/c/x.cht") + QChar(0) + QChar(0), "ES 12/03  ", "Data1", QString("ES 12/03") + QChar(0)};
    QORTEX1::mssch();
    EXPECT_TRUE(QORTEX1::startupGlobals().TradeStationExport);
    const QStringList tail = steps->log.mid(steps->log.indexOf("NoWarning=True@main22"));
    const QStringList expected = {
        "NoWarning=True@main22",
        "openChart:/c/x.cht|ES 12/03|show@main22",
        "NoWarning=False@main22",
        "ChartCount+1@main22",
        "SetExampleHelp:/c/x.cht@main22",
        "OmegaImportDependency:Data1|ES 12/03@main22",
        "KVXrdLookback32:25@main22",
        "minimiseChart@main22",
        "KVXrdImportDone32@main22",
        "minimiseMainform@main22",
    };
    EXPECT_EQ(tail.mid(0, expected.size()), expected);
    EXPECT_TRUE(steps->log.contains("TradeStation5=True@main8"));
}

TEST_F(StartupTest, ImportRequestThroughOleLink)
{
    steps->cmd = "Setup";
    steps->importInfoOle = {"/c/y.cht", "SP", "Data1", "SP"};
    QORTEX1::mssch();
    EXPECT_TRUE(steps->log.contains("TradeStation5=False@main8"));
    EXPECT_TRUE(steps->log.contains("oleImportInfo@main8"));
    EXPECT_TRUE(steps->log.contains("oleSetLookback:0@main22"));
    EXPECT_TRUE(steps->log.contains("oleImportDone@main22"));
}

TEST_F(StartupTest, ImportRequestWithoutChartSendsNoLookback)
{
    steps->cmd = "Setup32";
    steps->importInfo32 = {"", "", "", ""};
    QORTEX1::mssch();
    const QString all = steps->log.join(' ');
    EXPECT_FALSE(all.contains("openChart"));
    EXPECT_FALSE(all.contains("Lookback"));
    EXPECT_TRUE(all.contains("KVXrdImportDone32"));
}

TEST(StartupRules, LookbackAndTickerNames)
{
    EXPECT_EQ(QORTEX1::lookbackFromLine("1"), 0);
    EXPECT_EQ(QORTEX1::lookbackFromLine("1.0"), 0);
    EXPECT_EQ(QORTEX1::lookbackFromLine("25"), 25);
    EXPECT_THROW(QORTEX1::lookbackFromLine("abc"), err::RuntimeError);
    EXPECT_EQ(QORTEX1::exportTickerName("ES 12/03"), "ES_12%03");
    EXPECT_EQ(QORTEX1::exportTickerName("A.B*"), "A@B!");
    EXPECT_EQ(QORTEX1::cleanImportText(QString(" abc ") + QChar(0) + QChar(0)), "abc "); // blanks first, then NULs
    EXPECT_EQ(QORTEX1::cleanImportText(QString(3, QChar(0))), "");
    EXPECT_EQ(QORTEX1::osTypeOf(2, 5, 0), "4");
    EXPECT_EQ(QORTEX1::osTypeOf(2, 4, 0), "2");
    EXPECT_EQ(QORTEX1::osTypeOf(1, 4, 10), "3");
    EXPECT_EQ(QORTEX1::osTypeOf(1, 4, 0), "1");
    EXPECT_EQ(QORTEX1::osTypeOf(0, 9, 9), "");
}

TEST_F(StartupTest, AutosaveCopiesAreOfferedOneByOne)
{
    touch(app() + "/charts/_KVXTemp1.cht", true);
    touch(app() + "/charts/_KVXTemp2.cht", true);
    touch(app() + "/charts/_KVXTemp3.cht", false); // never offered
    boxes->answers = {ui::vbYes, ui::vbNo};
    QORTEX1::mssch();
    ASSERT_EQ(boxes->calls.size(), 2u);
    const QString first = app() + "/charts/_KVXTemp1.cht";
    EXPECT_EQ(boxes->calls[0].prompt,
              "Corvane Trader has found the temporary chart file " + first
                  + ".  This temporary chart was saved prior to the last premature exit of the Corvane Trader.  "
                    "Would you like to load this chart and restart at the point where this chart was saved?\r\r"
                    "If you choose NO, you will not be prompted to reload the chart again, however you can reload "
                    "it manually using the File->Open menu item.");
    EXPECT_EQ(boxes->calls[0].buttons, ui::vbYesNo);
    EXPECT_EQ(boxes->calls[0].title, "Corvane Trader");
    EXPECT_TRUE(steps->log.contains("openChart:" + first + "||show@main22"));
    EXPECT_FALSE(steps->log.join(' ').contains("_KVXTemp2.cht||"));
    for (int i = 1; i <= 3; ++i)
        EXPECT_FALSE(platform::FileSys::isReadOnly(app() + QString("/charts/_KVXTemp%1.cht").arg(i)));
    EXPECT_TRUE(QFileInfo::exists(app() + "/charts/_KVXTemp2.cht")); // the copies stay
}

TEST_F(StartupTest, ClientLeavesAutosaveCopiesUntouched)
{
    QORTEX1::startupGlobals().DistributedGAClient = true;
    touch(app() + "/charts/_KVXTemp1.cht", true);
    QORTEX1::mssch();
    EXPECT_TRUE(boxes->calls.empty());
    EXPECT_TRUE(platform::FileSys::isReadOnly(app() + "/charts/_KVXTemp1.cht"));
}

TEST_F(StartupTest, SecondInstanceWithRegisteredWindowEnds)
{
    steps->prevInstance = true;
    steps->hwnd = 0;
    QORTEX1::mssch();
    EXPECT_FALSE(steps->ended); // still in its start-up: this one goes on

    steps->log.clear();
    steps->splashShown = true;
    steps->hwnd = 1234;
    QORTEX1::mssch();
    EXPECT_TRUE(steps->ended);
    EXPECT_EQ(steps->log, (QStringList{"CryptoSetup@main", "hideSplash@main", "endProgram@main"}));
    ASSERT_EQ(boxes->calls.size(), 1u);
    EXPECT_EQ(boxes->calls[0].prompt,
              "Another instance of Corvane Trader is already running on this machine.  Only one instance of "
              "Corvane Trader can be running at any given time.");
    EXPECT_EQ(boxes->calls[0].buttons, ui::vbExclamation);
}

TEST_F(StartupTest, MissingTradeStationHelperEnds)
{
    steps->helperPresent = false;
    QORTEX1::mssch();
    EXPECT_TRUE(steps->ended);
    ASSERT_EQ(boxes->calls.size(), 1u);
    EXPECT_EQ(boxes->calls[0].prompt,
              "The Corvane Trader Setup program did not install the file omega16.exe to the directory '"
                  + QORTEX1::startupGlobals().winsys
                  + "'.  Please uninstall and then reinstall Corvane Trader to fix this problem.");
    EXPECT_EQ(steps->log.last(), "endProgram@main5");
}

TEST_F(StartupTest, DownloadFoldersOfAnotherLetterCaseServe)
{
    QDir().mkpath(app() + "/download");
    QORTEX1::mssch();
    EXPECT_FALSE(QFileInfo::exists(app() + "/Download"));
    EXPECT_TRUE(QFileInfo(app() + "/download/Data").isDir());
    EXPECT_EQ(QORTEX1::startupGlobals().DownloadDataPath, app() + "/Download/Data"); // found as spelled
}

TEST_F(StartupTest, TutorIsReopenedWhenItWasOn)
{
    steps->tutorChecked = true;
    QORTEX1::mssch();
    const int i = steps->log.indexOf("tutorUnchecked@main20");
    ASSERT_GE(i, 0);
    EXPECT_EQ(steps->log.at(i + 1), "Help_InteractiveTutor_Click@main20");
}

TEST_F(StartupTest, AFailingStepIsReportedWithTheMarker)
{
    struct Failing : FakeStartupSteps {
        int fails = 1;
        void Load_Ind_Info() override
        {
            rec("Load_Ind_Info");
            if (fails-- > 0)
                err::raise(53, "File not found");
        }
    };
    auto failing = std::make_shared<Failing>();
    AppContext::current().setService<startup::StartupSteps>(failing);
    dialog->answers = {err::code(err::Answer::Retry)};
    QORTEX1::mssch();
    ASSERT_EQ(dialog->calls.size(), 1u);
    EXPECT_EQ(dialog->calls[0].facts.errorTitle, "Corvtrader [main13]");
    EXPECT_EQ(dialog->calls[0].facts.moduleName, "QORTEX1");
    EXPECT_EQ(dialog->calls[0].facts.procedureName, "mssch");
    EXPECT_EQ(failing->log.count("Load_Ind_Info@main13"), 2); // retried
}

// A program folder without the delivered download list starts without an error: the start-up
// makes the download folders in the spelling the download settings look for, and the list in its
// empty form.
TEST_F(StartupTest, FirstStartWithoutTheDeliveredDownloadFiles)
{
    struct RealDownloadSettings : FakeStartupSteps {
        void writeDownloadSettings() override
        {
            rec("writeDownloadSettings");
            QORTEX1::KVXRD_DL();
        }
    };
    auto first = std::make_shared<RealDownloadSettings>();
    first->iniRead = false;
    AppContext::current().setService<startup::StartupSteps>(first);
    ASSERT_FALSE(platform::FileSys::exists(app() + "/Download"));

    QORTEX1::mssch();
    EXPECT_TRUE(dialog->calls.empty());
    EXPECT_TRUE(first->log.contains("writeDownloadSettings@main11"));
    // The start goes on to the first run's example chart.
    EXPECT_EQ(first->log.filter("openChart:" + app() + "/charts/Example 1").size(), 1);
    // One spelling: the folders created are the ones looked up, and there is no second one.
    EXPECT_EQ(QDir(app()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).filter("download", Qt::CaseInsensitive),
              QStringList{"Download"});
    EXPECT_EQ(QDir(app() + "/Download").entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{"Data"});
    EXPECT_EQ(test::readAll(app() + "/Download/Data/mstrmir.tqr"), QByteArray("1\r\n"));
    EXPECT_TRUE(QFileInfo(app() + "/Download/Data/master.ndx").isFile());
    EXPECT_TRUE(QFileInfo(app() + "/Download/Data/master.adf").isFile());
    EXPECT_EQ(test::readAll(app() + "/Download/mstrmir.tqr"), QByteArray("1\r\n"));
}

TEST_F(StartupTest, MainEndReleasesTablesAndEnds)
{
    QORTEX1::MainEnd();
    EXPECT_TRUE(QORTEX1::startupGlobals().MainFormUnloaded);
    EXPECT_EQ(names(), (QStringList{"releaseTradeStationLinks", "releaseInstrumentCollections",
                                    "eraseInstrumentTable", "endProgram"}));
}

} // namespace

TEST(UserLockTest, HolderIsSeenUntilTheLockIsReleased)
{
    const QString name = QStringLiteral("Corvtrader.test.%1.lock").arg(QCoreApplication::applicationPid());
    EXPECT_EQ(startup::userLockHolder(name), 0);
    {
        auto held = startup::userLock(name);
        ASSERT_TRUE(held->tryLock(0));
        EXPECT_EQ(startup::userLockHolder(name), QCoreApplication::applicationPid());
    }
    EXPECT_EQ(startup::userLockHolder(name), 0); // released with its owner
}
