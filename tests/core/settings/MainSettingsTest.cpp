// The main settings file and the install record: first run, encodings, section order, round trip.

#include "SettingsTestSupport.h"

#include "core/err/Error.h"
#include "core/helpers/Globals.h"
#include "core/settings/MainSettings.h"
#include "core/settings/SettingsText.h"
#include "core/settings/DirectoryList.h"
#include "core/settings/OrderSettings.h"
#include "core/settings/RealTimeSettings.h"

namespace corv::test {
namespace {

using namespace corv::QORTEX1;
using platform::Profile;

class MainSettingsTest : public SettingsTest {};

TEST_F(MainSettingsTest, FirstRunKeepsDefaultsAndFirstWriteCreatesSectionsInOrder)
{
    EXPECT_FALSE(INI_Read());
    const Globals& g = globals();
    EXPECT_EQ(g.InterActiveTutor, 1);
    EXPECT_EQ(g.WindowHeight, 13680); // 95 % of 14400
    EXPECT_EQ(g.WindowWidth, 19200);
    EXPECT_EQ(g.WindowMinMaxState, 2);
    EXPECT_EQ(g.DefaultForeColor, 15132390);
    EXPECT_EQ(g.WizPred, (DialogPosition{0, 0, 13590, 6045}));
    EXPECT_EQ(g.WizTrd, (DialogPosition{0, 0, 8610, 5655}));
    EXPECT_TRUE(g.LimitNeedsTickBelow);
    EXPECT_TRUE(g.AllowTickbyTick);
    EXPECT_FALSE(g.AllowCCMObjective); // set only by a reading that gets past the first-run rule
    EXPECT_EQ(OrderModule::settingsGlobals().SoundFile, QStringLiteral("BONK.WAV"));
    EXPECT_EQ(OrderModule::settingsGlobals().ITLogLevel, 1);
    EXPECT_EQ(RealTime::settingsGlobals().eSignalTimeOut, 30);

    INI_Write();
    EXPECT_EQ(Profile::sectionNames(iniPath()),
              (QStringList{"Advanced Options", "Corvane Trader", "WindowStates", "Options", "QuoteCom", "M3",
                           "Omega Options", "Prediction Option Defaults", "Trading Strategy Option Defaults"}));
    const QByteArray bytes = file(iniPath());
    EXPECT_TRUE(bytes.startsWith("[Advanced Options]\r\n"
                                 "UNLOADCUSTOMDLLS=False\r\n"
                                 "PaperTradingMethod=2\r\n"
                                 "eSignalTimeOut=30\r\n"
                                 "TS2000i=False\r\n"
                                 "LimitIfTouched=False\r\n"
                                 "OPTIMIZATIONOUTPUT=False\r\n"
                                 "ROUNDING=False\r\n"
                                 "TICKBYTICK=True\r\n"
                                 "IntTradingLog=1\r\n"))
        << bytes.left(400).constData();
    EXPECT_TRUE(bytes.contains("\r\nDirList= 0; 0; 0; 0\r\n"));
    EXPECT_TRUE(bytes.contains("\r\nWizPred= 0; 0; 13590; 6045\r\n"));
    EXPECT_TRUE(bytes.contains("\r\nIntegratedTradingAccountPassword=\r\n"));
    EXPECT_TRUE(bytes.contains("\r\nM3Path=\r\n"));
    EXPECT_EQ(links->calls.value(0), QStringLiteral("BinSave_Categories"));
    EXPECT_EQ(Profile::GetPrivateProfileString("Corvane Trader", "Directory", "", "corvtrader.ini"),
              platform::Folders::AppPath());

    // The file written after a first run reads as a normal start.
    EXPECT_TRUE(INI_Read());
    EXPECT_TRUE(globals().AllowCCMObjective);
}

TEST_F(MainSettingsTest, EmptyTutorValueIsAFirstRun)
{
    writeFile(iniPath(), "[Corvane Trader]\r\nInterActiveTutor=\r\nShowVideoofDay=0\r\nWindowState=0\r\n"
                         "[Options]\r\nAutoSaveMode=0\r\n");
    EXPECT_FALSE(INI_Read());
    EXPECT_EQ(globals().ShowVideoofDayFlag, 1);
    EXPECT_EQ(globals().WindowMinMaxState, 2);
    EXPECT_EQ(globals().AutoSaveMode, 1);
}

TEST_F(MainSettingsTest, ProgramSectionFlagsReadFalseOnlyForFalse)
{
    struct Case {
        const char* stored;
        bool expected;
    };
    const Case cases[] = {{"false", false}, {"FALSE", false}, {"Falsehood", false}, {"True", true},
                          {"0", true},      {"No", true},     {"", true},           {"fals", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "stored \"" << c.stored << '"');
        writeFile(iniPath(), QByteArray("[Corvane Trader]\r\nInterActiveTutor=1\r\nDefaultXAxisGridFlag=") +
                                 c.stored + "\r\n");
        ASSERT_TRUE(INI_Read());
        EXPECT_EQ(globals().DefaultXaxisGridFlag, c.expected);
        EXPECT_TRUE(globals().DefaultYaxisGridFlag); // missing: unchanged default
    }
}

TEST_F(MainSettingsTest, LongValueArrivesCutTo127Characters)
{
    const QByteArray sound(130, 'w');
    writeFile(iniPath(), "[Corvane Trader]\r\nInterActiveTutor=0\r\nSoundFile=" + sound + "\r\n");
    ASSERT_TRUE(INI_Read());
    EXPECT_EQ(OrderModule::settingsGlobals().SoundFile, QString(127, QLatin1Char('w')));
}

TEST_F(MainSettingsTest, InstallRecordPaths)
{
    struct Case {
        const char* installedFrom;
        const char* videoPath;
        const char* expectedFrom;
        const char* expectedVideo;
    };
    const Case cases[] = {
        {"D:\\", "E:\\", "D:", "E:\\Video"},
        {"D:\\Setup\\", "E:\\Media", "D:\\Setup", "E:\\Media\\Video"},
        {"D:\\Setup", "", "D:\\Setup", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "installed from " << c.installedFrom << ", video " << c.videoPath);
        writeFile(win("corvtrader.ini"), QByteArray("[Corvane Trader]\r\nInstalledFrom=") + c.installedFrom +
                                             "\r\nVideoPath=" + c.videoPath + "\r\n");
        INI_Read();
        EXPECT_EQ(FileModule::directoryGlobals().installedfrompath, QString::fromLatin1(c.expectedFrom));
        EXPECT_EQ(globals().VideoPath, QString::fromLatin1(c.expectedVideo));
    }
}

TEST_F(MainSettingsTest, ProgramVideoFolderPrefersVideos)
{
    INI_Read();
    EXPECT_TRUE(globals().VideoPath2.isEmpty());
    writeFile(app("Video/intro.exe"), "x");
    INI_Read();
    EXPECT_EQ(globals().VideoPath2, app("Video"));
    writeFile(app("Videos/intro.exe"), "x");
    INI_Read();
    EXPECT_EQ(globals().VideoPath2, app("Videos"));
}

TEST_F(MainSettingsTest, WritingTwiceKeepsOneValuePerKeyAndUnknownKeys)
{
    writeFile(iniPath(), "[Corvane Trader]\r\nInterActiveTutor=0\r\nDownloader=1\r\n");
    ASSERT_TRUE(INI_Read());
    INI_Write();
    const QByteArray first = file(iniPath());
    INI_Write();
    EXPECT_EQ(file(iniPath()), first);
    EXPECT_EQ(first.count("\r\nWindowLeft="), 1);
    EXPECT_TRUE(first.contains("\r\nDownloader=1\r\n"));
}

TEST_F(MainSettingsTest, RoundTripKeepsEverySetting)
{
    writeFile(iniPath(), "[Corvane Trader]\r\nInterActiveTutor=0\r\n");
    ASSERT_TRUE(INI_Read());
    Globals& g = globals();
    g.ShowVideoofDayFlag = 0;
    g.VideoofDay = 17;
    g.ShowVideosOnStartup = 0;
    g.DefaultBackColor = 16777215;
    g.DefaultPriceColor = 255;
    g.DefaultXaxisGridFlag = false;
    g.WindowLeft = -120;
    g.WindowWidth = 9000;
    g.WindowMinMaxState = 0;
    g.DirList = DialogPosition{1200, 900, 6480.5f, 5055};
    g.WizPredNumColumns = 3;
    g.WizPredColumnWidths = {0, 1440, 900, 1215};
    g.RetrainSensitivity = 4;
    g.InsertPredictionSignal = 0;
    g.NoChartUpdateOption = -1;
    g.RoundingFlag = true;
    g.UMDSPath = QStringLiteral("D:\\M3\\");
    auto& o = OrderModule::settingsGlobals();
    o.IntegratedTradingFlag = true;
    o.IntegratedTradingAccountNumber = QStringLiteral("U123");
    o.IntegratedTradingAccountPassword = QStringLiteral("s3cret!");
    o.NextOrderUniqueID = 10042;
    g.recentfile[0] = app("a.cht");
    writeFile(app("a.cht"), "x");
    Qortex2::globals().PredictionWizardDefaultComplexity = 2;
    INI_Write();

    EXPECT_FALSE(file(iniPath()).contains("s3cret!"));
    settingsDefaults();
    o.IntegratedTradingAccountPassword.clear();
    ASSERT_TRUE(INI_Read());
    EXPECT_EQ(g.ShowVideoofDayFlag, 0);
    EXPECT_EQ(g.VideoofDay, 17);
    EXPECT_EQ(g.ShowVideosOnStartup, 0);
    EXPECT_EQ(g.DefaultBackColor, 16777215);
    EXPECT_EQ(g.DefaultPriceColor, 255);
    EXPECT_FALSE(g.DefaultXaxisGridFlag);
    EXPECT_EQ(g.WindowLeft, -120);
    EXPECT_EQ(g.WindowWidth, 9000);
    EXPECT_EQ(g.WindowMinMaxState, 0);
    EXPECT_EQ(g.DirList, (DialogPosition{1200, 900, 6480.5f, 5055}));
    EXPECT_EQ(g.WizPredNumColumns, 3);
    EXPECT_EQ(g.WizPredColumnWidths, (std::vector<int32_t>{0, 1440, 900, 1215}));
    EXPECT_EQ(g.RetrainSensitivity, 4);
    EXPECT_EQ(g.InsertPredictionSignal, 0);
    EXPECT_EQ(g.NoChartUpdateOption, -1);
    EXPECT_TRUE(g.RoundingFlag);
    EXPECT_EQ(g.UMDSPath, QStringLiteral("D:\\M3\\"));
    EXPECT_TRUE(o.IntegratedTradingFlag);
    EXPECT_EQ(o.IntegratedTradingAccountNumber, QStringLiteral("U123"));
    EXPECT_EQ(o.IntegratedTradingAccountPassword, QStringLiteral("s3cret!"));
    EXPECT_EQ(o.NextOrderUniqueID, 10042);
    EXPECT_EQ(g.recentfile[0], app("a.cht"));
    EXPECT_EQ(Qortex2::globals().PredictionWizardDefaultComplexity, 2);
}

TEST_F(MainSettingsTest, TextsRoundTripInTheAnsiCodePage)
{
    writeFile(iniPath(), "[Corvane Trader]\r\nInterActiveTutor=1\r\n");
    ASSERT_TRUE(INI_Read());
    auto& o = OrderModule::settingsGlobals();
    o.SoundFile = QString::fromUtf8("Gl\u00f6ckchen = 1;2 \u20ac.wav");
    o.IntegratedTradingServerName = QStringLiteral("  Broker  "); // blanks around a value are dropped
    o.IntegratedTradingAccountNumber = QStringLiteral("[A-1]");
    const QString recent = app(QString::fromUtf8("charts/R&&D \u00e9t\u00e9 [1].cht"));
    writeFile(recent, "x");
    globals().recentfile[0] = recent;
    INI_Write();
    const QByteArray bytes = file(iniPath());
    EXPECT_TRUE(bytes.contains("\r\nSoundFile=Gl\xf6" "ckchen = 1;2 \x80.wav\r\n"));
    EXPECT_TRUE(bytes.contains("\r\nIntegratedTradingBrokerage=  Broker  \r\n"));
    EXPECT_TRUE(bytes.contains("\r\nRecentFile1=[" + rt::ansi::encode(recent) + "]\r\n"));

    settingsDefaults();
    ASSERT_TRUE(INI_Read());
    EXPECT_EQ(o.SoundFile, QString::fromUtf8("Gl\u00f6ckchen = 1;2 \u20ac.wav"));
    EXPECT_EQ(o.IntegratedTradingServerName, QStringLiteral("Broker"));
    EXPECT_EQ(o.IntegratedTradingAccountNumber, QStringLiteral("[A-1]"));
    EXPECT_EQ(globals().recentfile[0], recent);
}

TEST_F(MainSettingsTest, NumberTooLargeForItsVariableIsAnError)
{
    writeFile(iniPath(), "[Corvane Trader]\r\nInterActiveTutor=0\r\n[Options]\r\nRetrainSensitivity=40000\r\n");
    try {
        INI_Read();
        FAIL() << "no error";
    } catch (const err::RuntimeError& e) {
        EXPECT_EQ(e.number(), 6);
    }
}

TEST(SettingsTextTest, StrFormOfNumbers)
{
    ScopedAppContext ctx;
    EXPECT_EQ(settings::numberListText(1200, 900, -6480.25, 0), QStringLiteral(" 1200; 900;-6480.25; 0"));
    EXPECT_EQ(settings::singleListText(0.1f, 2.5f, -0.5f, 1e7f), QStringLiteral(" .1; 2.5;-.5; 1E+07"));
    EXPECT_DOUBLE_EQ(settings::leadingNumber(QStringLiteral("  -.5x")), -0.5);
    EXPECT_DOUBLE_EQ(settings::leadingNumber(QStringLiteral("12e2;")), 1200);
    EXPECT_DOUBLE_EQ(settings::leadingNumber(QStringLiteral("abc")), 0);
}

} // namespace
} // namespace corv::test
