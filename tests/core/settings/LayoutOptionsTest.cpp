// Window and list layout keys, the options / data-server / advanced sections, the wizard
// option-default tables and the registry helpers.

#include "SettingsTestSupport.h"

#include "core/err/Error.h"

#include "core/err/ErrorTitleStack.h"
#include "core/helpers/Globals.h"
#include "core/platform/Registry.h"
#include "core/settings/LayoutSettings.h"
#include "core/settings/MainSettings.h"
#include "core/settings/RegistryHelpers.h"
#include "core/settings/MetastockSettings.h"
#include "core/settings/OrderSettings.h"
#include "core/settings/RealTimeSettings.h"

namespace corv::test {
namespace {

using namespace corv::QORTEX1;
using platform::Profile;

class LayoutOptionsTest : public SettingsTest {
protected:
    void readWith(const QByteArray& content)
    {
        writeFile(iniPath(), content);
        ASSERT_TRUE(INI_Read());
    }
    QString stored(const char* section, const char* key)
    {
        return Profile::readRaw(section, key, iniPath()).value_or(QStringLiteral("<missing>"));
    }
};

TEST_F(LayoutOptionsTest, TutorMinusOneIgnoresTheMainWindowKeysButWritesThem)
{
    readWith("[Corvane Trader]\r\nInterActiveTutor=-1\r\nWindowLeft=300\r\nWindowState=0\r\n");
    EXPECT_EQ(globals().WindowLeft, 0);
    EXPECT_EQ(globals().WindowHeight, 13680);
    EXPECT_EQ(globals().WindowMinMaxState, 2);
    INI_Write();
    EXPECT_EQ(stored("Corvane Trader", "WindowLeft"), QStringLiteral("0"));
    EXPECT_EQ(stored("Corvane Trader", "WindowHeight"), QStringLiteral("13680"));
    EXPECT_EQ(stored("Corvane Trader", "WindowState"), QStringLiteral("2"));
}

TEST_F(LayoutOptionsTest, MainWindowGeometryRoundsHalvesToEven)
{
    readWith("[Corvane Trader]\r\nInterActiveTutor=1\r\nWindowLeft=1234.5\r\nWindowTop=1235.5\r\n"
             "WindowWidth=wide\r\nWindowState=1\r\n");
    EXPECT_EQ(globals().WindowLeft, 1234);
    EXPECT_EQ(globals().WindowTop, 1236);
    EXPECT_EQ(globals().WindowWidth, 19200);
    EXPECT_EQ(globals().WindowMinMaxState, 1);
}

TEST_F(LayoutOptionsTest, PlacementsReadInEveryForm)
{
    readWith("[Corvane Trader]\r\nInterActiveTutor=1\r\n[WindowStates]\r\nHideDataForm=10,20,30,40\r\n"
             "WizChart=100;200\r\nDataWindow= 1; 2; 3; 4\r\n");
    const Globals& g = globals();
    EXPECT_EQ(g.DirList, (DialogPosition{0, 0, 0, 0})); // missing key: no saved placement
    EXPECT_EQ(g.WizPred, (DialogPosition{0, 0, 0, 0})); // the built-in size survives only a first run
    EXPECT_EQ(g.HideDataForm, (DialogPosition{10, 20, 30, 40}));
    EXPECT_EQ(g.WizChart, (DialogPosition{100, 200, 0, 0}));
    INI_Write();
    EXPECT_TRUE(file(iniPath()).contains("\r\nDataWindow= 1; 2; 3; 4\r\n"));
}

TEST_F(LayoutOptionsTest, ColumnListsByRow)
{
    struct Case {
        const char* count;
        const char* list; // nullptr: no list key
        int32_t wizardCount;
        int32_t ordersCount;
        std::vector<int32_t> ordersWidths;
    };
    const std::vector<Case> cases = {
        {"3", "1000;2000;", 0, 3, {0, 1000, 2000, 0}},
        {"3", "1000;2000;3000", 0, 3, {0, 1000, 2000, 0}},
        {"5", nullptr, 0, 5, {0, 0, 0, 0, 0, 0}},
        {"3", " 1000.5; x;2001.5;9;", 3, 3, {0, 1000, 0, 2002}},
        {"abc", "1;", 0, 0, {}},
    };
    for (const Case& c : cases) {
        QByteArray ws = "[WindowStates]\r\nNumPredColumnWidths=" + QByteArray(c.count) +
                        "\r\nOpenOrdersListNumColumns=" + QByteArray(c.count) + "\r\n";
        if (c.list != nullptr)
            ws += "PredColumnWidths=" + QByteArray(c.list) + "\r\nOpenOrdersListColumnWidths=" + QByteArray(c.list) +
                  "\r\n";
        readWith("[Corvane Trader]\r\nInterActiveTutor=1\r\n" + ws);
        EXPECT_EQ(globals().WizPredNumColumns, c.wizardCount) << c.count << " " << (c.list ? c.list : "-");
        EXPECT_EQ(globals().OpenOrdersListNumColumns, c.ordersCount) << c.list;
        if (c.ordersCount > 0) {
            EXPECT_EQ(globals().OpenOrdersListColumnWidths, c.ordersWidths) << c.list;
        }
    }
}

TEST_F(LayoutOptionsTest, ColumnListTextAndNegativeCount)
{
    readWith("[Corvane Trader]\r\nInterActiveTutor=1\r\n[WindowStates]\r\nAlertListNumColumns=-2\r\n"
             "AlertListColumnWidths=5;6;\r\nNumTrdColumnWidths=0\r\nTrdColumnWidths=7;\r\n");
    EXPECT_EQ(globals().AlertListNumColumns, -2);
    globals().PositionsListNumColumns = 3;
    globals().PositionsListColumnWidths = {0, 1440, 900, 1215};
    INI_Write();
    const QByteArray bytes = file(iniPath());
    EXPECT_TRUE(bytes.contains("\r\nPositionsListNumColumns=3\r\nPositionsListColumnWidths= 1440; 900; 1215;\r\n"));
    EXPECT_TRUE(bytes.contains("\r\nAlertListNumColumns=-2\r\nAlertListColumnWidths=5;6;\r\n"));
    EXPECT_TRUE(bytes.contains("\r\nTrdColumnWidths=7;\r\n"));
    EXPECT_EQ(parseColumnWidths(QStringLiteral("1;2;3;4;"), 2), (std::vector<int32_t>{0, 1, 2}));
}

TEST_F(LayoutOptionsTest, AbsurdColumnCountReadsAsNoSavedWidths)
{
    readWith("[Corvane Trader]\r\nInterActiveTutor=1\r\n[WindowStates]\r\nAlertListNumColumns=2000000000\r\n");
    EXPECT_EQ(globals().AlertListNumColumns, 0);
}

TEST_F(LayoutOptionsTest, ComplexitiesComeBackUnchanged)
{
    readWith("[Corvane Trader]\r\nInterActiveTutor=1\r\n[WindowStates]\r\nTradingWizardDefaultComplexity=3\r\n"
             "PredictionWizardDefaultComplexity=x\r\n");
    EXPECT_EQ(Qortex2::globals().TradingWizardDefaultComplexity, 3);
    EXPECT_EQ(Qortex2::globals().PredictionWizardDefaultComplexity, 0);
    INI_Write();
    EXPECT_EQ(stored("WindowStates", "TradingWizardDefaultComplexity"), QStringLiteral("3"));
    EXPECT_EQ(stored("WindowStates", "IndicatorWizardDefaultComplexity"), QStringLiteral("0"));
}

TEST_F(LayoutOptionsTest, ReadingFormsOfTheOptionSections)
{
    readWith("[Corvane Trader]\r\nInterActiveTutor=1\r\n");
    const RealTime::SettingsGlobals& rtg = RealTime::settingsGlobals();
    EXPECT_TRUE(rtg.RTAutoReconnect); // no QuoteCom section
    EXPECT_EQ(rtg.RTReplaceData, 0);
    EXPECT_DOUBLE_EQ(rtg.RTTradeStationDelay, 0.25);
    EXPECT_EQ(globals().UMDSPath, QStringLiteral("C:\\M3\\"));
    EXPECT_TRUE(globals().AllowCCMObjective);

    struct Case {
        const char* advanced;
        bool limitNeedsTickBelow;
        bool rounding;
        bool tickByTick;
    };
    const Case cases[] = {
        {"LimitIfTouched=true\r\nROUNDING=no\r\nTICKBYTICK=False\r\n", false, true, true},
        {"LimitIfTouched=yes\r\nROUNDING=false\r\n", true, false, true},
        {"LimitIfTouched=TRUE\r\nROUNDING=FALSE\r\nTICKBYTICK=TRUE\r\n", false, false, true},
    };
    for (const Case& c : cases) {
        readWith("[Corvane Trader]\r\nInterActiveTutor=1\r\n[Advanced Options]\r\n" + QByteArray(c.advanced));
        EXPECT_EQ(globals().LimitNeedsTickBelow, c.limitNeedsTickBelow) << c.advanced;
        EXPECT_EQ(globals().RoundingFlag, c.rounding) << c.advanced;
        EXPECT_EQ(globals().AllowTickbyTick, c.tickByTick) << c.advanced;
    }

    for (const char* word : {"TRUE", "1", "yes"}) {
        readWith("[Corvane Trader]\r\nInterActiveTutor=1\r\n[QuoteCom]\r\nAutoReconnect=" + QByteArray(word) + "\r\n");
        EXPECT_TRUE(rtg.RTAutoReconnect) << word;
    }
    readWith("[Corvane Trader]\r\nInterActiveTutor=1\r\n[QuoteCom]\r\nAutoReconnect=False\r\nReplaceData=2\r\n"
             "[Options]\r\nNoChartUpdateOption=-1\r\nSimpleDateInterface=no\r\nInsertPredictionSignal=5\r\n"
             "[Advanced Options]\r\n"
             "IntTradingLog=0\r\nCrashSound=ding.wav\r\nCrashSoundRepeat=true\r\nUNLOADCUSTOMDLLS=True\r\n");
    EXPECT_FALSE(rtg.RTAutoReconnect);
    EXPECT_EQ(rtg.RTReplaceData, 2);
    EXPECT_EQ(globals().NoChartUpdateOption, -1);
    EXPECT_EQ(globals().InsertPredictionSignal, 5); // a 16-bit flag keeps the value it was given
    EXPECT_TRUE(globals().HideOutOfSampleDateInterface);
    EXPECT_EQ(OrderModule::settingsGlobals().ITLogLevel, 0);
    EXPECT_EQ(ErrorMod::globals().CrashSound, QStringLiteral("ding.wav"));
    EXPECT_TRUE(ErrorMod::globals().CrashSoundRepeat);
    EXPECT_EQ(globals().GlobalUnloadCustomDLLs, -1);

    readWith("[Corvane Trader]\r\nInterActiveTutor=1\r\n[Advanced Options]\r\nIntTradingLog=abc\r\n");
    EXPECT_EQ(OrderModule::settingsGlobals().ITLogLevel, 1);
}

TEST_F(LayoutOptionsTest, KeysWrittenOnlyWhileOnAndNeverWritten)
{
    readWith("[Corvane Trader]\r\nInterActiveTutor=1\r\n[Advanced Options]\r\nTICKBYTICK=False\r\nMETASTOCK=False\r\n"
             "CrashSound=ding.wav\r\n");
    EXPECT_FALSE(Metastock::settingsGlobals().NewMetaStock);
    INI_Write();
    EXPECT_EQ(stored("Advanced Options", "TICKBYTICK"), QStringLiteral("True"));
    EXPECT_EQ(stored("Advanced Options", "METASTOCK"), QStringLiteral("False"));
    EXPECT_EQ(stored("Advanced Options", "SHOWEXCELINDICATORS"), QStringLiteral("<missing>"));
    EXPECT_EQ(stored("Advanced Options", "CrashSound"), QStringLiteral("ding.wav"));
    EXPECT_FALSE(file(iniPath()).contains("CrashSoundRepeat"));
    EXPECT_EQ(stored("Options", "TradeStationDelay"), QStringLiteral("0.25"));
    EXPECT_EQ(stored("Options", "InsertPredictionSignal"), QStringLiteral("-1"));
}

TEST_F(LayoutOptionsTest, M3FolderFromTheRegistryFirst)
{
    readWith("[Corvane Trader]\r\nInterActiveTutor=1\r\n[M3]\r\nM3Path=\r\nM3On=true\r\n");
    EXPECT_EQ(globals().UMDSPath, QStringLiteral("\\"));
    EXPECT_TRUE(RealTime::settingsGlobals().RTUMDSFlag);

    using R = platform::Registry;
    platform::RegKey key = 0;
    ASSERT_EQ(R::RegCreateKeyEx(R::HKEY_LOCAL_MACHINE, QStringLiteral("Software\\MarketStream"), &key), 0);
    R::setString(key, QStringLiteral("Directory"), QStringLiteral("E:\\Market"));
    R::RegCloseKey(key);
    readWith("[Corvane Trader]\r\nInterActiveTutor=1\r\n[M3]\r\nM3Path=D:\\Other\\\r\n");
    EXPECT_EQ(globals().UMDSPath, QStringLiteral("E:\\Market\\"));
    INI_Write();
    EXPECT_EQ(stored("M3", "M3Path"), QStringLiteral("E:\\Market\\"));
}

TEST_F(LayoutOptionsTest, RegistryValuesOfEachType)
{
    using R = platform::Registry;
    platform::RegKey key = 0;
    ASSERT_EQ(R::RegCreateKeyEx(R::HKEY_LOCAL_MACHINE, QStringLiteral("Software\\Test"), &key), 0);
    R::setString(key, QStringLiteral("Dir"), QStringLiteral("C:\\M3\\"));
    R::setString(key, QStringLiteral("Empty"), QString());
    R::setDword(key, QStringLiteral("Count"), 1234);
    R::setDword(key, QStringLiteral("Negative"), -5);
    R::RegSetValueEx(key, QStringLiteral("Expand"), R::REG_EXPAND_SZ, QByteArray("%PATH%"));

    rt::Variant v = rt::Variant::fromString(QStringLiteral("before"));
    EXPECT_EQ(Registry::QueryValueEx(key, QStringLiteral("Expand"), v), -1);
    EXPECT_EQ(v.toString(), QStringLiteral("before"));
    EXPECT_EQ(Registry::QueryValueEx(key, QStringLiteral("Empty"), v), 0);
    EXPECT_EQ(v.toString(), QString());
    EXPECT_EQ(Registry::QueryValueEx(key, QStringLiteral("Nothing"), v), R::ERROR_FILE_NOT_FOUND);
    R::RegCloseKey(key);

    EXPECT_EQ(Registry::QueryValue(QStringLiteral("Software\\Test"), QStringLiteral("Dir")), QStringLiteral("C:\\M3\\"));
    EXPECT_EQ(Registry::QueryValue(QStringLiteral("Software\\Test"), QStringLiteral("Count")), QStringLiteral("1234"));
    EXPECT_EQ(Registry::QueryValue(QStringLiteral("Software\\Test"), QStringLiteral("Negative")), QStringLiteral("-5"));
    EXPECT_EQ(Registry::QueryValue(QStringLiteral("Software\\Test"), QStringLiteral("Expand")), QString());
    EXPECT_EQ(Registry::QueryValue(QStringLiteral("Software\\Missing"), QStringLiteral("Dir")), QString());
}

TEST_F(LayoutOptionsTest, WizardOptionDefaultTables)
{
    readWith("[Corvane Trader]\r\nInterActiveTutor=1\r\n"
             "[Prediction Option Defaults]\r\nNumPredOpt=4\r\nPredOpt1=Output Selection@-1\r\nPredOpt2=@0\r\n"
             "PredOpt3=no separator\r\nPredOpt4=Odd@5\r\nPredOpt7=Surplus@-1\r\n"
             "[Indicator Option Defaults]\r\nNumIndOpt=3\r\nIndOpt1=Move Category Buttons@0\r\nIndOpt2=broken\r\n"
             "IndOpt3=Save/Modify Custom Indicators@-1\r\n");
    Qortex2::Globals& q = Qortex2::globals();
    ASSERT_EQ(q.PredDefaultOptionNames->count(), 3);
    EXPECT_EQ(q.PredDefaultOptionNames->item(1).toString(), QStringLiteral("Output Selection"));
    EXPECT_EQ(q.PredDefaultOptionValues->item(1).toLong(), -1);
    EXPECT_EQ(q.PredDefaultOptionNames->item(2).toString(), QString());
    EXPECT_EQ(q.PredDefaultOptionValues->item(3).toLong(), 5);
    EXPECT_EQ(q.TrdDefaultOptionNames->count(), 0);
    EXPECT_EQ(q.IndDefaultOptionNames->count(), 2);

    // The catalogue completes the indicator table; only its first three entries are written.
    q.IndDefaultOptionNames->add(rt::Variant::fromString(QStringLiteral("Oscillators")));
    q.IndDefaultOptionValues->add(rt::Variant::fromLong(-1));
    q.IndDefaultOptionNames->add(rt::Variant::fromString(QStringLiteral("Volume")));
    q.IndDefaultOptionValues->add(rt::Variant::fromLong(0));
    INI_Write();
    const QByteArray bytes = file(iniPath());
    EXPECT_TRUE(bytes.contains("[Prediction Option Defaults]\r\nNumPredOpt=3\r\nPredOpt1=Output Selection@-1\r\n"
                               "PredOpt2=@0\r\nPredOpt3=Odd@5\r\nPredOpt4=Odd@5\r\nPredOpt7=Surplus@-1\r\n"))
        << bytes.constData();
    EXPECT_TRUE(bytes.contains("[Trading Strategy Option Defaults]\r\nNumTrdOpt=0\r\n"));
    EXPECT_TRUE(bytes.contains("[Indicator Option Defaults]\r\nNumIndOpt=3\r\nIndOpt1=Move Category Buttons@0\r\n"
                               "IndOpt2=Save/Modify Custom Indicators@-1\r\nIndOpt3=Oscillators@-1\r\n"));

    writeFile(iniPath(), "[Corvane Trader]\r\nInterActiveTutor=1\r\n[Trading Strategy Option Defaults]\r\n"
                         "NumTrdOpt=1\r\nTrdOpt1=Name@x\r\n");
    EXPECT_THROW(INI_Read(), err::RuntimeError);
}

} // namespace
} // namespace corv::test
