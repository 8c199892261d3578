// The program section: colour block, tutor and video keys, default date tables, recent files and
// the brokerage password.

#include "SettingsTestSupport.h"

#include "core/helpers/Globals.h"
#include "core/settings/MainSettings.h"
#include "core/settings/ProgramSection.h"
#include "core/settings/OrderSettings.h"

namespace corv::test {
namespace {

using namespace corv::QORTEX1;

class ProgramSectionTest : public SettingsTest {
protected:
    void readWith(const QByteArray& keys)
    {
        writeFile(iniPath(), "[Corvane Trader]\r\nInterActiveTutor=1\r\n" + keys);
        ASSERT_TRUE(INI_Read());
    }
};

TEST_F(ProgramSectionTest, PriceColourFiveKeepsTheWholeColourBlock)
{
    readWith("DefaultChartPriceColor=5\r\nDefaultChartBackColor=255\r\nDefaultLowerRangeColor=1\r\n");
    EXPECT_EQ(globals().DefaultPriceColor, 65280);
    EXPECT_EQ(globals().DefaultBackColor, 0);
    EXPECT_EQ(globals().DefaultLowerRangeColor, 192);
    readWith("DefaultChartBackColor=255\r\n");
    EXPECT_EQ(globals().DefaultBackColor, 0);
    readWith("DefaultChartPriceColor=16\r\nDefaultChartBackColor=255\r\nDefaultChartGridColor=grey\r\n");
    EXPECT_EQ(globals().DefaultPriceColor, 16);
    EXPECT_EQ(globals().DefaultBackColor, 255);
    EXPECT_EQ(globals().DefaultGridColor, 8421504);
}

TEST_F(ProgramSectionTest, TutorAndVideoKeys)
{
    readWith("ShowVideoofDay=0\r\n");
    EXPECT_EQ(globals().ShowVideosOnStartup, 0); // takes the value just read as its default
    EXPECT_EQ(globals().VideoofDay, 0);
    readWith("VideoofDay=abc\r\n");
    EXPECT_EQ(globals().VideoofDay, 1);
    writeFile(iniPath(), "[Corvane Trader]\r\nInterActiveTutor=yes\r\n");
    ASSERT_TRUE(INI_Read());
    EXPECT_EQ(globals().InterActiveTutor, 1);
    readWith("");
    EXPECT_EQ(OrderModule::settingsGlobals().NextOrderUniqueID, 10000);
}

TEST_F(ProgramSectionTest, BuiltInDateTablesFollowTheWeekdayRule)
{
    // Thursday 17 December 2026 (weekday 5).
    EXPECT_DOUBLE_EQ(defaultDateFromOffset(today, -100), today - 100); // 5 + (-2) = 3
    EXPECT_DOUBLE_EQ(defaultDateFromOffset(today, -4), today - 6);     // 5 + (-4) = 1: two more days
    EXPECT_DOUBLE_EQ(defaultDateFromOffset(today, -12), today - 14);   // 5 + (-5) = 0
    readWith("");
    const Globals& g = globals();
    EXPECT_DOUBLE_EQ(g.DefaultFirstDateLoaded[6], today - 744);
    EXPECT_DOUBLE_EQ(g.DefaultFirstDateDisplayed[6], today - 372);
    EXPECT_DOUBLE_EQ(g.DefaultFirstDateLoaded[13], today - 3);
    EXPECT_DOUBLE_EQ(g.DefaultFirstDateDisplayed[22], today - 372);
    EXPECT_DOUBLE_EQ(g.DefaultLastDateLoaded[1], rt::DateSerial(2026, 12, 31));
    EXPECT_EQ(g.DefaultFirstDateLoadedFlag[9], 1);
    EXPECT_EQ(g.DefaultLastDateDisplayedFlag[9], 0);
}

TEST_F(ProgramSectionTest, OlderDateKeysFillMonthlyWeeklyAndDaily)
{
    readWith("DefaultFirstDateLoaded=40000.4\r\nDefaultLastDateLoadedFlag=-1\r\n");
    const Globals& g = globals();
    for (int n : {4, 5, 6}) {
        SCOPED_TRACE(::testing::Message() << "frequency " << n);
        EXPECT_DOUBLE_EQ(g.DefaultFirstDateLoaded[size_t(n)], 40000);
        EXPECT_EQ(g.DefaultLastDateLoadedFlag[size_t(n)], -1);
    }
    EXPECT_DOUBLE_EQ(g.DefaultFirstDateLoaded[3], today - 744);
    EXPECT_DOUBLE_EQ(g.DefaultFirstDateLoaded[7], today - 100);
}

TEST_F(ProgramSectionTest, IntradayFirstDatesAreKeptAsOffsets)
{
    readWith("");
    Globals& g = globals();
    g.DefaultFirstDateLoaded[7] = today - 30;
    g.DefaultFirstDateDisplayed[7] = today - 28;
    g.DefaultFirstDateLoaded[6] = 45000;
    g.DefaultFirstDateLoadedFlag[7] = -1;
    INI_Write();
    const QByteArray bytes = file(iniPath());
    EXPECT_TRUE(bytes.contains("\r\nDefaultDates7=-30;-28; 46387; 46387\r\nDefaultDateFlags7=-1; 1; 0; 0\r\n"))
        << bytes.constData();
    EXPECT_TRUE(bytes.contains("\r\nDefaultDates6= 45000;"));
    EXPECT_DOUBLE_EQ(g.DefaultFirstDateLoaded[7], today - 30); // the table keeps absolute dates

    clock->set(today + 11); // Monday 28 December: -30 reaches back past a weekend, two days more
    settingsDefaults();
    ASSERT_TRUE(INI_Read());
    EXPECT_DOUBLE_EQ(g.DefaultFirstDateLoaded[7], today + 11 - 32);
    EXPECT_DOUBLE_EQ(g.DefaultFirstDateDisplayed[7], today + 11 - 28);
    EXPECT_EQ(g.DefaultFirstDateLoadedFlag[7], -1);
    EXPECT_DOUBLE_EQ(g.DefaultFirstDateLoaded[6], 45000);
}

TEST_F(ProgramSectionTest, DateListsWithMissingFields)
{
    readWith("DefaultDates3=40000;40100\r\nDefaultDateFlags3=0\r\nDefaultDates2=40000\r\nDefaultDates1=x;1;2;3\r\n");
    const Globals& g = globals();
    EXPECT_DOUBLE_EQ(g.DefaultFirstDateLoaded[3], 40000);
    EXPECT_DOUBLE_EQ(g.DefaultFirstDateDisplayed[3], 0);
    EXPECT_EQ(g.DefaultFirstDateLoadedFlag[3], 0);
    EXPECT_EQ(g.DefaultFirstDateDisplayedFlag[3], 0);
    EXPECT_DOUBLE_EQ(g.DefaultFirstDateLoaded[2], 0); // no separator: all four 0
    EXPECT_DOUBLE_EQ(g.DefaultFirstDateLoaded[1], today - 744); // not a number: built-in
}

TEST_F(ProgramSectionTest, LongRecentFileIsWrittenInPiecesAndReadBackWhole)
{
    readWith("");
    const QString folder = app(QStringLiteral("charts/") + QString(100, QLatin1Char('d')));
    QString path = folder + QLatin1Char('/');
    path += QString(250 - path.size() - 4, QLatin1Char('f')) + QStringLiteral(".cht");
    ASSERT_EQ(path.size(), 250);
    writeFile(path, "x");
    globals().recentfile[0] = path;
    INI_Write();
    const QByteArray bytes = file(iniPath());
    const QByteArray p = path.toLatin1();
    EXPECT_TRUE(bytes.contains("\r\nRecentFile1=[" + p.left(120) + "]\r\nRecentFile1a=[" + p.mid(120, 120) +
                               "]\r\nRecentFile1aa=[" + p.mid(240) + "]\r\n"));
    globals().recentfile[0].clear();
    ASSERT_TRUE(INI_Read());
    EXPECT_EQ(globals().recentfile[0], path);
}

TEST_F(ProgramSectionTest, ShorterRecentFileIsNotJoinedToContinuationKeysLeftBehind)
{
    readWith("");
    // A path of 119 characters: its one piece in brackets is 121 characters long.
    QString path = app(QStringLiteral("charts/"));
    path += QString(119 - path.size() - 4, QLatin1Char('s')) + QStringLiteral(".cht");
    ASSERT_EQ(path.size(), 119);
    writeFile(path, "x");
    const QByteArray stale = "RecentFile1=[" + QByteArray(120, 'o') + "]\r\nRecentFile1a=[" + QByteArray(120, 'o') +
                             "]\r\nRecentFile1aa=[old.cht]\r\n";
    writeFile(iniPath(), "[Corvane Trader]\r\nInterActiveTutor=1\r\n" + stale);
    ASSERT_TRUE(INI_Read());
    globals().recentfile = {path, "", "", ""};
    INI_Write();
    const QByteArray bytes = file(iniPath());
    EXPECT_TRUE(bytes.contains("\r\nRecentFile1=[" + path.toLatin1() + "]\r\nRecentFile1a=[" + QByteArray(120, 'o') +
                               "]\r\n")); // the writer leaves the older continuation keys alone
    globals().recentfile[0].clear();
    ASSERT_TRUE(INI_Read());
    EXPECT_EQ(globals().recentfile[0], path);
}

TEST_F(ProgramSectionTest, RecentFilesLoseDuplicatesAndMissingFiles)
{
    for (const char* n : {"a.cht", "b.cht", "c.wrk"})
        writeFile(app(n), "x");
    const QByteArray a = app("a.cht").toLatin1(), b = app("b.cht").toLatin1(), c = app("c.wrk").toLatin1();
    const QByteArray gone = app("gone.cht").toLatin1();
    readWith("RecentFile1=[" + a + "]\r\nRecentFile2=[" + a.toUpper() + "]\r\nRecentFile3=[" + b + "]\r\n");
    EXPECT_EQ(globals().recentfile, (std::array<QString, 4>{app("a.cht"), app("b.cht"), "", ""}));

    // An entry that moves up into the place of a removed copy is compared as well.
    readWith("RecentFile1=[" + a + "]\r\nRecentFile2=[" + a + "]\r\nRecentFile3=[" + a.toUpper() + "]\r\nRecentFile4=[" +
             b + "]\r\n");
    EXPECT_EQ(globals().recentfile, (std::array<QString, 4>{app("a.cht"), app("b.cht"), "", ""}));

    readWith("RecentFile1=[" + a + "]\r\nRecentFile2=[" + gone + "]\r\nRecentFile3=[" + b + "]\r\nRecentFile4=[" + c +
             "]\r\n");
    EXPECT_EQ(globals().recentfile, (std::array<QString, 4>{app("a.cht"), app("b.cht"), app("c.wrk"), ""}));

    // An empty second entry ends the list: the later entries are not examined.
    readWith("RecentFile1=[" + a + "]\r\nRecentFile3=[" + gone + "]\r\nRecentFile4=[" + gone + "]\r\n");
    EXPECT_EQ(globals().recentfile, (std::array<QString, 4>{app("a.cht"), "", QString(gone), QString(gone)}));
}

TEST_F(ProgramSectionTest, PasswordGoesToTheSecretStoreAndTheKeyIsWrittenEmpty)
{
    readWith("IntegratedTradingAccountNumber=ABCDE\r\nIntegratedTradingAccountPassword=tfdsfu\r\n");
    auto& o = OrderModule::settingsGlobals();
    // The older scrambled form is unscrambled with the account number's length plus the offset.
    EXPECT_EQ(o.IntegratedTradingAccountPassword, QStringLiteral("secret"));
    EXPECT_TRUE(links->calls.contains(QStringLiteral("DeCryptoString %1").arg(5 + kLegacyPasswordKeyOffset)));

    INI_Write();
    EXPECT_TRUE(file(iniPath()).contains("\r\nIntegratedTradingAccountPassword=\r\n"));
    EXPECT_FALSE(file(iniPath()).contains("tfdsfu"));
    EXPECT_EQ(secrets->read(kSecretService, kBrokeragePasswordKey), std::optional<QString>(QStringLiteral("secret")));

    o.IntegratedTradingAccountPassword.clear();
    links->calls.clear();
    ASSERT_TRUE(INI_Read());
    EXPECT_EQ(o.IntegratedTradingAccountPassword, QStringLiteral("secret"));
    EXPECT_TRUE(links->calls.filter(QStringLiteral("DeCryptoString")).isEmpty());

    // A program that never used integrated trading leaves the store alone.
    {
        ScopedAppContext inner;
        struct CountingStore : platform::SessionSecretStore {
            int uses = 0;
            std::optional<QString> read(const QString& s, const QString& k) override
            {
                ++uses;
                return SessionSecretStore::read(s, k);
            }
            bool remove(const QString& s, const QString& k) override
            {
                ++uses;
                return SessionSecretStore::remove(s, k);
            }
        };
        auto counting = std::make_shared<CountingStore>();
        platform::SecretStore::install(counting);
        inner.context().setService<QORTEX1::SettingsLinks>(links);
        QDir().mkpath(platform::Folders::AppPath());
        writeFile(iniPath(), "[Corvane Trader]\r\nInterActiveTutor=1\r\n");
        ASSERT_TRUE(INI_Read());
        INI_Write();
        EXPECT_EQ(counting->uses, 0);
    }

    // An empty password removes the stored secret.
    o.IntegratedTradingAccountPassword.clear();
    INI_Write();
    EXPECT_FALSE(secrets->read(kSecretService, kBrokeragePasswordKey).has_value());
}

} // namespace
} // namespace corv::test
