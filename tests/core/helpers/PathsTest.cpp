#include "core/AppContext.h"
#include "core/helpers/Globals.h"
#include "core/helpers/Paths.h"
#include "core/platform/Folders.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace corv;
using namespace corv::QORTEX1;

namespace {

void touch(const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

} // namespace

TEST(PathsTest, CharPlace)
{
    struct Row {
        const char* text;
        char c;
        const char* r;
        const char* result;
    } rows[] = {
        {"ES/H*", '/', "%", "ES%H*"},
        {"ES/H*", '*', "!", "ES/H!"},
        {"A/B/C/", '/', "%", "A%B%C%"},
        {"ABC", '/', "%", "ABC"},
        {"/", '/', "%", "%"},
        {"", '/', "%", ""},
        {"a/b", '/', "//", "a//b"}, // a replacement holding the character does not loop
    };
    for (const Row& r : rows) {
        QString t = QString::fromLatin1(r.text);
        zzz_charplace(t, QLatin1Char(r.c), QString::fromLatin1(r.r));
        EXPECT_EQ(t, QString::fromLatin1(r.result)) << r.text;
    }
}

TEST(PathsTest, SplitAndLastPath)
{
    ScopedAppContext ctx(ScopedAppContext::KeepFolders);
    struct Row {
        const char* path;
        const char* folder;
        const char* file;
    } rows[] = {
        {"C:\\a\\b.cht", "C:\\a\\", "b.cht"},
        {"b.cht", "", "b.cht"},
        {"C:\\a\\", "C:\\a\\", ""},
        {"/home/u/charts/ES.cht", "/home/u/charts/", "ES.cht"},
        {"C:\\a/b\\c.cht", "C:\\a/b\\", "c.cht"},
        {"", "", ""},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(GetPathName(r.path), QString::fromLatin1(r.folder)) << r.path;
        EXPECT_EQ(getfilename(r.path), QString::fromLatin1(r.file)) << r.path;
    }
    SetLastPath("C:\\a\\b.cht");
    EXPECT_EQ(globals().LastPath, "C:\\a");
    SetLastPath("C:\\b.cht");
    EXPECT_EQ(globals().LastPath, "C:");
    SetLastPath("/home/u/charts/ES.cht");
    EXPECT_EQ(globals().LastPath, "/home/u/charts");
    EXPECT_EQ(test::errorOf([] { SetLastPath("b.cht"); }), 5);
    EXPECT_EQ(globals().LastPath, "/home/u/charts");
}

TEST(PathsTest, ChartFileFromAName)
{
    ScopedAppContext ctx;
    const QString charts = platform::Folders::AppPath() + "/charts";
    QTemporaryDir cwd;
    const QString oldCwd = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(cwd.path()));

    EXPECT_EQ(GetOmegaExportFileName("ES"), "ES"); // nothing anywhere

    touch(cwd.path() + "/ES.cht");
    EXPECT_EQ(GetOmegaExportFileName("ES"), QDir::currentPath() + "/ES.cht");
    EXPECT_EQ(GetOmegaExportFileName("ES.cht"), "ES.cht"); // the name itself

    touch(charts + "/ES.cht");
    EXPECT_EQ(GetOmegaExportFileName("ES"), charts + "/ES.cht");
    touch(charts + "/NQ");
    EXPECT_EQ(GetOmegaExportFileName("NQ"), charts + "/NQ");
    // A name that begins with a separator.
    EXPECT_EQ(QDir::cleanPath(GetOmegaExportFileName("/NQ")), charts + "/NQ");
    EXPECT_EQ(QDir::cleanPath(GetOmegaExportFileName("/ES")), charts + "/ES.cht");
    // A folder of that name is no chart file.
    QDir().mkpath(charts + "/YM.cht");
    EXPECT_EQ(GetOmegaExportFileName("YM"), "YM");

    QDir::setCurrent(oldCwd);
}

TEST(PathsTest, ColourPicker)
{
    EXPECT_EQ(zzz_GetDropDownColor(10), 0x8080FF); // light red 255, 128, 128
    EXPECT_EQ(zzz_GetDropDownColor(11), 0x0000FF);
    EXPECT_EQ(zzz_GetDropDownColor(30), 0xFFC080); // sky blue light: 128, 192, 255
    EXPECT_EQ(zzz_GetDropDownColor(31), 0xFF8000); // sky blue full: 0, 128, 255
    EXPECT_EQ(zzz_GetDropDownColor(49), 0x400080); // rose dark 128, 0, 64
    EXPECT_EQ(zzz_GetDropDownColor(50), 0xFFFFFF);
    EXPECT_EQ(zzz_GetDropDownColor(53), 0xB3B3B3);
    EXPECT_EQ(zzz_GetDropDownColor(57), 0x000000);
    EXPECT_EQ(zzz_GetDropDownColor(58), int32_t(0x80000005u));
    EXPECT_EQ(zzz_GetDropDownColor(9), 0);
    EXPECT_EQ(zzz_GetDropDownColor(59), 0);

    // Every picker colour but black maps back to its button; black's button is 48.
    for (int image = 10; image <= 57; ++image)
        EXPECT_EQ(zzz_GetDropDownColorIndex(zzz_GetDropDownColor(image)), image - 9) << image;
    EXPECT_EQ(zzz_GetDropDownColorIndex(0xC0C0C0), 44);
    EXPECT_EQ(zzz_GetDropDownColorIndex(1), 48);
    EXPECT_EQ(zzz_GetDropDownColorIndex(int32_t(0x80000005u)), -1);
    EXPECT_EQ(zzz_GetDropDownColorIndex(0x123456), -1);
}

TEST(PathsTest, StylePicker)
{
    const int32_t styles[] = {3, 2, 1, 4, 4, 4, 5, 6, 7};
    const int32_t widths[] = {0, 0, 0, 0, 1, 2, 0, 0, 0};
    const char* texts[] = {"Candlestick", "OHLC",   "HLC",  "Thin Line", "Line",
                           "Thick Line",  "Points", "Bars", "Area"};
    for (int b = 1; b <= 9; ++b) {
        EXPECT_EQ(styleButtonText(b), QString::fromLatin1(texts[b - 1])) << b;
        int32_t style = -9, width = -9;
        zzz_GetDropDownStyleWidth(b, style, width);
        EXPECT_EQ(style, styles[b - 1]) << b;
        EXPECT_EQ(width, widths[b - 1]) << b;
        EXPECT_EQ(zzz_GetDropDownStyleIndex(style, width), b) << b;
    }
    int32_t style = 8, width = 3;
    zzz_GetDropDownStyleWidth(10, style, width);
    zzz_GetDropDownStyleWidth(0, style, width);
    EXPECT_EQ(style, 8);
    EXPECT_EQ(width, 3);
    EXPECT_EQ(styleButtonText(0), QString());
    EXPECT_EQ(styleButtonText(10), QString());
    EXPECT_EQ(zzz_GetDropDownStyleIndex(4, 3), 0);
    EXPECT_EQ(zzz_GetDropDownStyleIndex(4, -1), 0);
    EXPECT_EQ(zzz_GetDropDownStyleIndex(8, 0), -1);
    EXPECT_EQ(zzz_GetDropDownStyleIndex(0, 0), -1);
    EXPECT_EQ(zzz_GetDropDownStyleIndex(2, 7), 2); // width ignored but for lines
    EXPECT_EQ(zzz_GetDropDownStyleIndex(7, 2), 9);
}
