#include "core/AppContext.h"
#include "core/platform/FileSys.h"

#include "../../support/TestSupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace corv::platform {
namespace {

class FileSysTest : public ::testing::Test {
protected:
    ScopedAppContext ctx;
    QString root() const { return ctx.root(); }
    void touch(const QString& rel)
    {
        const QString p = root() + "/" + rel;
        QDir().mkpath(QFileInfo(p).absolutePath());
        ASSERT_TRUE(test::writeAll(p, "x"));
    }
};

TEST_F(FileSysTest, PathSplitting)
{
    EXPECT_EQ(FileSys::splitPath("C:\\M3\\data/file.txt"), (QStringList{"C:", "M3", "data", "file.txt"}));
    EXPECT_EQ(FileSys::splitPath("//a\\\\b/"), (QStringList{"a", "b"}));
    EXPECT_EQ(FileSys::fileName("charts\\x.cht"), "x.cht");
    EXPECT_EQ(FileSys::fileName("a/b/"), "");
    EXPECT_EQ(FileSys::fileName("x.cht"), "x.cht");
    EXPECT_EQ(FileSys::folderOf("a\\b/c.txt"), "a/b");
    EXPECT_EQ(FileSys::folderOf("/c.txt"), "/");
    EXPECT_EQ(FileSys::folderOf("c.txt"), "");
    EXPECT_TRUE(FileSys::hasNoFolder("win.ini"));
    EXPECT_FALSE(FileSys::hasNoFolder("x\\win.ini"));
    EXPECT_EQ(FileSys::toInternal("a\\b\\c"), "a/b/c");
}

TEST_F(FileSysTest, CaseInsensitiveLookup)
{
    touch("app/Charts/MyChart.CHT");
    touch("app/Download/Data/master.ndx");
    const QString r = root();
    struct { QString asked; QString expected; } cases[] = {
        {r + "/app/Charts/MyChart.CHT", r + "/app/Charts/MyChart.CHT"},
        {r + "/APP/charts/mychart.cht", r + "/app/Charts/MyChart.CHT"},
        {r + "\\app\\CHARTS\\MYCHART.cht", r + "/app/Charts/MyChart.CHT"},
        {r + "/app/download/DATA/Master.NDX", r + "/app/Download/Data/master.ndx"},
        {r + "/app/charts/", r + "/app/Charts"},
        {r + "/app/charts/../Download", r + "/app/Charts/../Download"},
        {r + "/app/charts/missing.cht", ""},
        {r + "/app/nofolder/mychart.cht", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FileSys::findCaseInsensitive(c.asked), c.expected) << c.asked.toStdString();

    // An exact spelling wins over another one that differs in case only.
    touch("app/Charts/mychart.cht");
    EXPECT_EQ(FileSys::findCaseInsensitive(r + "/app/charts/mychart.cht"), r + "/app/Charts/mychart.cht");
    EXPECT_EQ(FileSys::findCaseInsensitive(r + "/app/charts/MyChart.CHT"), r + "/app/Charts/MyChart.CHT");

    EXPECT_TRUE(FileSys::exists(r + "/APP/CHARTS"));
    EXPECT_TRUE(FileSys::isDir(r + "/APP/CHARTS"));
    EXPECT_FALSE(FileSys::isFile(r + "/APP/CHARTS"));
    EXPECT_TRUE(FileSys::isFile(r + "/app/charts/MYCHART.CHT"));
    EXPECT_FALSE(FileSys::isDir(r + "/app/charts/MYCHART.CHT"));
    EXPECT_FALSE(FileSys::exists(r + "/app/none"));
}

TEST_F(FileSysTest, MakeFolderReusesAnySpellingAndCreatesTheRest)
{
    QDir().mkpath(root() + "/download");
    // The existing folder serves; only the missing part is created, in the spelling asked for.
    EXPECT_EQ(FileSys::makeFolder(root() + "/Download/Data"), root() + "/download/Data");
    EXPECT_TRUE(QFileInfo(root() + "/download/Data").isDir());
    EXPECT_FALSE(QFileInfo::exists(root() + "/Download"));
    EXPECT_EQ(FileSys::makeFolder(root() + "\\DOWNLOAD\\data"), root() + "/download/Data");
    EXPECT_EQ(FileSys::makeFolder(root() + "/new/deeper"), root() + "/new/deeper");
    // A file of that name is in the way: no folder.
    touch("plain");
    EXPECT_EQ(FileSys::makeFolder(root() + "/Plain/sub"), QString());
    EXPECT_EQ(FileSys::makeFolder(root() + "/plain"), QString());
}

TEST_F(FileSysTest, ReadOnlyComesFromPermissionBits)
{
    touch("app/_KVXTemp1.cht");
    const QString p = root() + "/app/_KVXTemp1.cht";
    EXPECT_FALSE(FileSys::isReadOnly(p));
    ASSERT_TRUE(FileSys::setReadOnly(root() + "/APP/_kvxtemp1.CHT", true));
    EXPECT_TRUE(FileSys::isReadOnly(p));
    EXPECT_FALSE(QFileInfo(p).permissions() & (QFileDevice::WriteOwner | QFileDevice::WriteGroup
                                                | QFileDevice::WriteOther));
    ASSERT_TRUE(FileSys::setReadOnly(p, false));
    EXPECT_FALSE(FileSys::isReadOnly(p));
    EXPECT_FALSE(FileSys::isReadOnly(root() + "/app/missing"));
    EXPECT_FALSE(FileSys::setReadOnly(root() + "/app/missing", true));
}

TEST_F(FileSysTest, SafeNames)
{
    struct { QString in; QString out; } cases[] = {
        {"MSFT", "MSFT"},
        {"Trend...", "Trend..."},
        {"a..b", "a..b"},
        {"ES Z4 (CME)", "ES Z4 (CME)"},
        {QString::fromUtf8("Café"), QString::fromUtf8("Café")},
        {"A/B", "A_B"},
        {"..\\..\\etc", ".._.._etc"},
        {"../x", ".._x"},
        {"/", "_"},
        {"..", "__"},
        {".", "_"},
        {"", "_"},
        {QString("x\ty\nz"), "x_y_z"},
        {QString("a") + QChar(0) + "b", "a_b"},
        {QString("a") + QChar(127), "a_"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FileSys::safeName(c.in), c.out) << c.in.toStdString();
        EXPECT_TRUE(FileSys::isSafeName(c.out)) << c.out.toStdString();
        EXPECT_EQ(FileSys::isSafeName(c.in), c.in == c.out) << c.in.toStdString();
    }
}

TEST_F(FileSysTest, WildcardsAndListing)
{
    struct { const char* name; const char* pattern; bool match; } cases[] = {
        {"a.cht", "*.cht", true},      {"A.CHT", "*.cht", true},     {"a.chtx", "*.cht", false},
        {"a.cht", "*.*", true},        {"noext", "*.*", true},       {"noext", "*", true},
        {"_KVXTemp12.cht", "_kvxtemp*.cht", true},                  {"x.cht", "?.cht", true},
        {"xy.cht", "?.cht", false},    {"abc", "a*c", true},         {"abcd", "a*c", false},
        {"a*c", "a*c", true},          {"", "*", true},              {"", "?", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FileSys::matchesPattern(c.name, c.pattern), c.match) << c.name << " " << c.pattern;

    touch("app/charts/b.cht");
    touch("app/charts/A.CHT");
    touch("app/charts/c.txt");
    touch("app/charts/d.chtx");
    QDir().mkpath(root() + "/app/charts/e.cht");
    EXPECT_EQ(FileSys::list(root() + "/APP/Charts/*.cht"), (QStringList{"A.CHT", "b.cht"}));
    EXPECT_EQ(FileSys::list(root() + "\\app\\charts\\*.CHT", FileSys::Dirs), QStringList{"e.cht"});
    EXPECT_EQ(FileSys::list(root() + "/app/charts/*.*", FileSys::FilesAndDirs),
              (QStringList{"A.CHT", "b.cht", "c.txt", "d.chtx", "e.cht"}));
    EXPECT_EQ(FileSys::list(root() + "/app/charts/c.TXT"), QStringList{"c.txt"});
    EXPECT_TRUE(FileSys::list(root() + "/app/missing/*.cht").isEmpty());
}

} // namespace
} // namespace corv::platform
