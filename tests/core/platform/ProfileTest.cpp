#include "core/AppContext.h"
#include "core/platform/Folders.h"
#include "core/platform/Profile.h"

#include "../../support/TestSupport.h"

#include <QFile>
#include <QFileDevice>
#include <QDateTime>

#include <gtest/gtest.h>

#include <climits>
#include <random>

namespace corv::platform {
namespace {

using test::readAll;
using test::writeAll;

class ProfileTest : public ::testing::Test {
protected:
    ScopedAppContext ctx;
    QString path(const QString& name) const { return Folders::windir() + "/" + name; }
    QString get(const QString& sec, const QString& key, const QString& def = "DEF",
                const QString& file = "t.ini")
    {
        return Profile::GetPrivateProfileString(sec, key, def, file);
    }
};

struct ReadCase {
    const char* name;
    QByteArray file;
    const char* section;
    const char* key;
    const char* expected;
};

TEST_F(ProfileTest, ReadRules)
{
    const ReadCase cases[] = {
        {"plain CRLF", "[S]\r\nK=v\r\n", "S", "K", "v"},
        {"LF only, no final line end", "[S]\nK=v", "S", "K", "v"},
        {"blanks around key and value", "[S]\n  K \t=   v w  \n", "S", "K", "v w"},
        {"double quotes dropped", "[S]\nK=\" v \"\n", "S", "K", " v "},
        {"single quotes dropped", "[S]\nK='v'\n", "S", "K", "v"},
        {"unmatched quotes kept", "[S]\nK=\"v'\n", "S", "K", "\"v'"},
        {"a lone quote kept", "[S]\nK=\"\n", "S", "K", "\""},
        {"names without regard to case", "[sEcTiOn]\nkEy=v\n", "SECTION", "key", "v"},
        {"blanks inside brackets", "[ S ]\nK=v\n", "S", "K", "v"},
        {"first key of a name wins", "[S]\nK=1\nk=2\n", "S", "K", "1"},
        {"first section of a name wins", "[S]\nA=1\n[s]\nA=2\n", "S", "A", "1"},
        {"only the first section is searched", "[S]\nA=1\n[s]\nB=2\n", "S", "B", "DEF"},
        {"key present and empty", "[S]\nK=\n", "S", "K", ""},
        {"key present with blanks only", "[S]\nK=   \n", "S", "K", ""},
        {"missing key", "[S]\nX=1\n", "S", "K", "DEF"},
        {"missing section", "[T]\nK=1\n", "S", "K", "DEF"},
        {"key of another section", "[T]\nK=1\n[S]\n", "S", "K", "DEF"},
        {"comment line is no key", "[S]\n;K=1\n", "S", "K", "DEF"},
        {"line without = is no key", "[S]\nK\n", "S", "K", "DEF"},
        {"key before any section", "K=1\n[S]\n", "S", "K", "DEF"},
        {"value holding =", "[S]\nK=a=b\n", "S", "K", "a=b"},
        {"empty section name in call", "[S]\nK=1\n", "", "K", "DEF"},
        {"empty key name in call", "[S]\nK=1\n", "S", "", "DEF"},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(writeAll(path("t.ini"), c.file));
        Profile::clearCache();
        EXPECT_EQ(get(c.section, c.key), QString::fromUtf8(c.expected));
    }
}

TEST_F(ProfileTest, MissingFileGivesDefaultWithTrailingBlanksRemoved)
{
    EXPECT_EQ(get("S", "K", "abc  \t"), "abc");
    EXPECT_EQ(get("S", "K", "  abc"), "  abc");
    EXPECT_EQ(get("S", "K", QString()), "");
    EXPECT_FALSE(get("S", "K", QString()).isNull());
}

TEST_F(ProfileTest, ReadBufferCutsLongValues)
{
    const QByteArray v130(130, 'x');
    ASSERT_TRUE(writeAll(path("t.ini"), "[S]\r\nK=" + v130 + "\r\nS127=" + QByteArray(127, 'y')
                                              + "\r\n"));
    EXPECT_EQ(get("S", "K").size(), 127);
    EXPECT_EQ(get("S", "S127"), QString(127, 'y'));
    EXPECT_EQ(Profile::GetPrivateProfileString("S", "K", "", "t.ini", 101), QString(100, 'x'));
    EXPECT_EQ(Profile::GetPrivateProfileString("S", "K", "", "t.ini", 1), "");
    EXPECT_EQ(Profile::GetPrivateProfileString("S", "none", QString(200, 'd'), "t.ini").size(), 127);
    // The whole value stays available to callers that need it.
    EXPECT_EQ(Profile::readRaw("S", "K", "t.ini").value().size(), 130);
}

TEST_F(ProfileTest, FileWithoutFolderLivesInWindowsFolderAndIgnoresCase)
{
    ASSERT_TRUE(Profile::WritePrivateProfileString("Corvane Trader", "Directory", "/opt/x",
                                                   "corvtrader.ini"));
    EXPECT_EQ(readAll(path("corvtrader.ini")), "[Corvane Trader]\r\nDirectory=/opt/x\r\n");

    ASSERT_TRUE(writeAll(path("OMEGA.INI"), "[Main]\r\nProg=C:\\Omega\r\n"));
    EXPECT_EQ(get("Main", "Prog", "-1", "omega.ini"), "C:\\Omega");
    ASSERT_TRUE(Profile::WritePrivateProfileString("Main", "RootDir", "C:\\", "omega.ini"));
    EXPECT_FALSE(QFile::exists(path("omega.ini")));
    EXPECT_EQ(readAll(path("OMEGA.INI")), "[Main]\r\nProg=C:\\Omega\r\nRootDir=C:\\\r\n");

    // A path with a folder is used as it stands; "\" separates too.
    const QString own = ctx.root() + "\\app\\kvxparam.ini";
    ASSERT_TRUE(Profile::WritePrivateProfileString("S", "K", "1", own));
    EXPECT_EQ(readAll(ctx.root() + "/app/kvxparam.ini"), "[S]\r\nK=1\r\n");
}

TEST_F(ProfileTest, WriteKeepsEverythingElseByteForByte)
{
    ASSERT_TRUE(writeAll(path("t.ini"), "; header comment\n"
                                        "junk before sections\n"
                                        "[A]\n"
                                        "x = 1\n"
                                        "garbage line\n"
                                        "\n"
                                        "[B]\r\n"
                                        "Y=2\r\n"
                                        "y=dup\r\n"
                                        "[a]\n"
                                        "x=later duplicate"));
    ASSERT_TRUE(Profile::WritePrivateProfileString("a", "Z", "3", "t.ini"));   // new key
    ASSERT_TRUE(Profile::WritePrivateProfileString("b", "y", "5", "t.ini"));   // replace
    ASSERT_TRUE(Profile::WritePrivateProfileString("C", "k", " v ", "t.ini")); // new section
    EXPECT_EQ(readAll(path("t.ini")), "; header comment\r\n"
                                      "junk before sections\r\n"
                                      "[A]\r\n"
                                      "x = 1\r\n"
                                      "garbage line\r\n"
                                      "Z=3\r\n"
                                      "\r\n"
                                      "[B]\r\n"
                                      "Y=5\r\n"
                                      "y=dup\r\n"
                                      "[a]\r\n"
                                      "x=later duplicate\r\n"
                                      "[C]\r\n"
                                      "k= v \r\n");
    EXPECT_EQ(get("C", "K"), "v");
}

TEST_F(ProfileTest, NewFileAndRepeatedWrites)
{
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(Profile::WritePrivateProfileString("Advanced Options", "A", "1", "n.ini"));
        ASSERT_TRUE(Profile::WritePrivateProfileString("Corvane Trader", "B", "True", "n.ini"));
        ASSERT_TRUE(Profile::WritePrivateProfileString("Advanced Options", "C", "", "n.ini"));
        ASSERT_TRUE(Profile::WritePrivateProfileString("Corvane Trader", "D", QString(), "n.ini"));
    }
    EXPECT_EQ(readAll(path("n.ini")), "[Advanced Options]\r\nA=1\r\nC=\r\n"
                                      "[Corvane Trader]\r\nB=True\r\nD=\r\n");
    EXPECT_EQ(get("Corvane Trader", "D", "DEF", "n.ini"), "");
}

TEST_F(ProfileTest, RejectedWrites)
{
    EXPECT_FALSE(Profile::WritePrivateProfileString("", "K", "v", "t.ini"));
    EXPECT_FALSE(Profile::WritePrivateProfileString("S", " ", "v", "t.ini"));
    EXPECT_FALSE(QFile::exists(path("t.ini")));

    // A read-only file stays as it is.
    const QByteArray before = "[S]\nK=1\n";
    ASSERT_TRUE(writeAll(path("ro.ini"), before));
    ASSERT_TRUE(QFile::setPermissions(path("ro.ini"), QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    EXPECT_FALSE(Profile::WritePrivateProfileString("S", "K", "2", "ro.ini"));
    EXPECT_EQ(readAll(path("ro.ini")), before);
    EXPECT_EQ(get("S", "K", "", "ro.ini"), "1");

    // A missing folder is not created.
    EXPECT_FALSE(Profile::WritePrivateProfileString("S", "K", "1", ctx.root() + "/nofolder/x.ini"));
}

TEST_F(ProfileTest, LineBreaksInNamesAndValuesCannotAddLines)
{
    ASSERT_TRUE(Profile::WritePrivateProfileString("S", "K", "a\r\n[T]\nX=1", "t.ini"));
    EXPECT_EQ(readAll(path("t.ini")), "[S]\r\nK=a  [T] X=1\r\n");
    EXPECT_EQ(get("T", "X"), "DEF");
}

// A lone CR inside a line reads as the blank the writer writes for it, so a section or key named
// by what was read from the file is the one written and read again.
TEST_F(ProfileTest, LoneCrInANameReadsAsTheWriterWritesIt)
{
    // The shared reproducer holds exactly these bytes; a clone without it uses them directly.
    const QByteArray repro("[ab\rcd]\n");
    const QString shared = test::sharedPath("repro/profile-cr-in-section-name.ini");
    if (QFile::exists(shared)) {
        ASSERT_EQ(readAll(shared), repro);
    }
    ASSERT_TRUE(writeAll(path("t.ini"), repro));
    Profile::clearCache();
    const QStringList names = Profile::sectionNames("t.ini");
    ASSERT_EQ(names, QStringList{"ab cd"});
    ASSERT_TRUE(Profile::WritePrivateProfileString(names.front(), "K", "v", "t.ini"));
    EXPECT_EQ(get(names.front(), "K"), "v");
    EXPECT_EQ(get("ab\rcd", "K"), "v"); // the name as the file spells it
    EXPECT_EQ(readAll(path("t.ini")), QByteArray("[ab\rcd]\r\nK=v\r\n")); // into the section found
    Profile::clearCache();
    EXPECT_EQ(get("ab\rcd", "K"), "v");

    // A key name holding a lone CR follows the same rule.
    ASSERT_TRUE(writeAll(path("k.ini"), "[S]\nk\rx=1\n"));
    Profile::clearCache();
    EXPECT_EQ(get("S", "k x", "DEF", "k.ini"), "1");
    ASSERT_TRUE(Profile::WritePrivateProfileString("S", "k\rx", "2", "k.ini"));
    Profile::clearCache();
    EXPECT_EQ(get("S", "k\rx", "DEF", "k.ini"), "2");
    EXPECT_EQ(readAll(path("k.ini")), QByteArray("[S]\r\nk x=2\r\n"));
    EXPECT_TRUE(Profile::deleteKey("S", "k\rx", "k.ini"));
    EXPECT_EQ(readAll(path("k.ini")), QByteArray("[S]\r\n"));
    EXPECT_TRUE(Profile::deleteSection("S", "k.ini"));
}

TEST_F(ProfileTest, Windows1252RoundTrip)
{
    const QString text = QString::fromUtf8("é€ caf\xC3\xA9");
    ASSERT_TRUE(Profile::WritePrivateProfileString(QString::fromUtf8("Séction"), "K", text, "t.ini"));
    EXPECT_EQ(readAll(path("t.ini")), QByteArray("[S\xE9" "ction]\r\nK=\xE9\x80 caf\xE9\r\n"));
    Profile::clearCache();
    EXPECT_EQ(get(QString::fromUtf8("SÉCTION"), "k"), text);
    // A character outside the code page is written as '?'.
    ASSERT_TRUE(Profile::WritePrivateProfileString("S", "K", QString::fromUtf8("a\xE2\x86\x92" "b"), "u.ini"));
    EXPECT_EQ(readAll(path("u.ini")), "[S]\r\nK=a?b\r\n");
}

TEST_F(ProfileTest, GarbageInputNeitherCrashesNorLosesTheFile)
{
    std::mt19937 rng(12345);
    const char alphabet[] = "[]=;\r\n\t \"'ab\0\xff\x80\x9d";
    for (int round = 0; round < 40; ++round) {
        QByteArray bytes;
        const int n = int(rng() % 2000);
        for (int i = 0; i < n; ++i) {
            bytes.append(round % 2 ? char(rng() & 0xFF)
                                   : alphabet[rng() % (sizeof(alphabet) - 1)]);
        }
        ASSERT_TRUE(writeAll(path("g.ini"), bytes));
        Profile::clearCache();
        (void)get("a", "b", "", "g.ini");
        (void)get("]", "[", "", "g.ini");
        // A key written into any section read from the file is read again.
        for (const QString& name : Profile::sectionNames("g.ini")) {
            if (name.isEmpty())
                continue; // "[]": every call refuses an empty section name
            ASSERT_TRUE(Profile::WritePrivateProfileString(name, "Written", "w", "g.ini")) << round;
            EXPECT_EQ(get(name, "Written", "", "g.ini"), "w") << round;
        }
        ASSERT_TRUE(writeAll(path("g.ini"), bytes));
        Profile::clearCache();
        ASSERT_TRUE(Profile::WritePrivateProfileString("New", "Key", "v", "g.ini"));
        Profile::clearCache();
        EXPECT_EQ(get("New", "Key", "", "g.ini"), "v") << round;
        // Nothing of the original bytes is lost (apart from line ends becoming CRLF).
        QByteArray after = readAll(path("g.ini"));
        QByteArray original = bytes;
        after.replace("\r", "");
        original.replace("\r", "");
        EXPECT_TRUE(after.contains(original.left(original.lastIndexOf('\n') + 1))) << round;
    }
}

TEST_F(ProfileTest, IntegerRead)
{
    ASSERT_TRUE(writeAll(path("t.ini"), "[S]\nA=12\nB= -7 \nC=12abc\nD=abc\nE=\nF=99999999999\n"
                                        "G=-99999999999\nH=+3\n"));
    struct { const char* key; int expected; } cases[] = {
        {"A", 12}, {"B", -7}, {"C", 12}, {"D", 0}, {"E", 42}, {"missing", 42},
        {"F", INT_MAX}, {"G", INT_MIN}, {"H", 3},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Profile::GetPrivateProfileInt("S", c.key, 42, "t.ini"), c.expected) << c.key;
}

TEST_F(ProfileTest, CacheSeesChangesMadeOutside)
{
    ASSERT_TRUE(writeAll(path("t.ini"), "[S]\nK=1\n"));
    EXPECT_EQ(get("S", "K"), "1");
    // Same size, other contents: the modification time tells.
    ASSERT_TRUE(writeAll(path("t.ini"), "[S]\nK=2\n"));
    {
        QFile f(path("t.ini"));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-100),
                                  QFileDevice::FileModificationTime));
    }
    EXPECT_EQ(get("S", "K"), "2");
    ASSERT_TRUE(writeAll(path("t.ini"), "[S]\nK=three\n"));
    EXPECT_EQ(get("S", "K"), "three");
    QFile::remove(path("t.ini"));
    EXPECT_EQ(get("S", "K"), "DEF");
}

TEST_F(ProfileTest, BatchWritesOnceAtTheEnd)
{
    {
        Profile::Batch batch;
        for (int i = 0; i < 5; ++i)
            ASSERT_TRUE(Profile::WritePrivateProfileString("S", QString("K%1").arg(i), "v", "t.ini"));
        EXPECT_FALSE(QFile::exists(path("t.ini")));
        EXPECT_EQ(get("S", "K3"), "v");
        {
            Profile::Batch inner;
            ASSERT_TRUE(Profile::WritePrivateProfileString("S", "K0", "w", "t.ini"));
        }
        EXPECT_FALSE(QFile::exists(path("t.ini")));
    }
    EXPECT_EQ(readAll(path("t.ini")), "[S]\r\nK0=w\r\nK1=v\r\nK2=v\r\nK3=v\r\nK4=v\r\n");
}

TEST_F(ProfileTest, DeleteKeyAndSection)
{
    ASSERT_TRUE(writeAll(path("t.ini"), "[S]\nA=1\n;c\nB=2\na=3\n[T]\nX=1\n[s]\nA=9\n"));
    ASSERT_TRUE(Profile::deleteKey("s", "a", "t.ini"));
    EXPECT_EQ(readAll(path("t.ini")), "[S]\r\n;c\r\nB=2\r\n[T]\r\nX=1\r\n[s]\r\nA=9\r\n");
    ASSERT_TRUE(Profile::deleteSection("S", "t.ini"));
    EXPECT_EQ(readAll(path("t.ini")), "[T]\r\nX=1\r\n");
    EXPECT_TRUE(Profile::deleteKey("none", "x", "missing.ini"));
    EXPECT_FALSE(QFile::exists(path("missing.ini")));
    EXPECT_EQ(Profile::sectionNames("t.ini"), QStringList{"T"});
}

} // namespace
} // namespace corv::platform
