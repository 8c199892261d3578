// Which folders user libraries load from without asking, and the confirmed folders kept in the
// main settings file.

#include "OutsideTestSupport.h"

#include "core/platform/Profile.h"
#include "indicators/UserLibraryTrust.h"

namespace corv::test {
namespace {

class UserLibraryTrustTest : public OutsideIndicatorTest {
protected:
    const QString root = QFileInfo(ctx.root()).canonicalFilePath();
    const QString settings = app + "/kvxparam.ini";
};

TEST_F(UserLibraryTrustTest, OnlyTheProgramsOwnFoldersAreTrustedAtFirst)
{
    QDir().mkpath(app + "/Template");
    QDir().mkpath(app + "/download/data");
    QDir().mkpath(root + "/mine");
    struct Row {
        const char* name;
        QString path;
        bool trusted;
    };
    const Row rows[] = {
        {"template folder", app + "/Template/x.so", true},
        {"program folder", app + "/x.so", true},
        {"system folder", root + "/windows/system/x.so", true},
        {"program folder by another way", app + "/download/../x.so", true},
        {"subfolder of the program folder", app + "/download/data/x.so", false},
        {"Windows folder", root + "/windows/x.so", false},
        {"folder elsewhere", root + "/mine/x.so", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(userlibtrust::isTrusted(row.path), row.trusted);
    }
}

TEST_F(UserLibraryTrustTest, AConfirmedFolderIsKeptInTheSettingsOnceByItsRealPath)
{
    QDir().mkpath(root + "/mine");
    QDir().mkpath(root + "/other");
    ASSERT_TRUE(QFile::link(root + "/mine", root + "/alias"));
    EXPECT_TRUE(writeAll(settings, "[Options]\r\nX=1\r\n"));

    userlibtrust::confirmFolder(root + "/alias");
    userlibtrust::confirmFolder(root + "/mine/");
    userlibtrust::confirmFolder(root + "/other");
    EXPECT_EQ(readAll(settings), ("[Options]\r\nX=1\r\n[Custom Indicator Folders]\r\nFolder1=" + root + "/mine\r\nFolder2=" +
                                  root + "/other\r\n")
                                     .toUtf8());
    platform::Profile::clearCache(); // read back from the file
    EXPECT_EQ(userlibtrust::confirmedFolders(), (QStringList{root + "/mine", root + "/other"}));
    EXPECT_TRUE(userlibtrust::isTrusted(root + "/mine/x.so"));
    EXPECT_TRUE(userlibtrust::isTrusted(root + "/alias/x.so"));
    EXPECT_FALSE(userlibtrust::isTrusted(root + "/mine/sub/x.so"));
}

TEST_F(UserLibraryTrustTest, TheQuestionNamesTheFileTheIndicatorAndTheChart)
{
    QDir().mkpath(root + "/mine");
    const QString CR = "\r";
    EXPECT_EQ(userlibtrust::questionText(root + "/mine/Trend.so", "TR(High)", "Chart 1"),
              "The indicator 'TR(High)' of the chart 'Chart 1' is calculated by the custom indicator library "
              "Trend.so in the folder " + root + "/mine, which is not one of Corvane Trader's folders." + CR + CR +
                  "A custom indicator library runs with all the rights of your user account.  Load it only when "
                  "you trust its provider." + CR + CR + "Load custom indicator libraries from " + root +
                  "/mine now and from now on?");
    EXPECT_TRUE(userlibtrust::questionText(root + "/mine/Trend.so", "TR(High)", "")
                    .startsWith("The indicator 'TR(High)' is calculated by the custom indicator library Trend.so"));
}

} // namespace
} // namespace corv::test
