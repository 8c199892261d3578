#include "core/helpers/Paths.h"

#include "core/err/Error.h"
#include "core/err/Guard.h"
#include "core/err/ProcFrame.h"
#include "core/helpers/Globals.h"
#include "core/platform/FileSys.h"
#include "core/platform/Folders.h"

#include <QDir>

#include <algorithm>

namespace corv::QORTEX1 {

namespace {

// 1 + the 0-based position of the last separator: the 1-based start of the file name.
int fileNameStart(const QString& path)
{
    const int slash = int(path.lastIndexOf(QLatin1Char('/')));
    const int backslash = int(path.lastIndexOf(QLatin1Char('\\')));
    return std::max(slash, backslash) + 2;
}

// A normal file of that path exists; a failing query counts as "not found".
bool fileExists(const QString& path)
{
    auto found = err::tryRun([&path] { return platform::FileSys::isFile(path); });
    return found && *found;
}

} // namespace

void zzz_charplace(QString& text, QChar c, const QString& replacement)
{
    CORV_PROC("QORTEX1", "zzz_charplace");
    // One pass over the text gives every occurrence replaced, as the repeated search from the
    // start does, and cannot loop when the replacement holds the character itself.
    text.replace(c, replacement);
}

QString GetPathName(const QString& fullfilename)
{
    CORV_PROC("QORTEX1", "GetPathName");
    return fullfilename.left(fileNameStart(fullfilename) - 1);
}

QString getfilename(const QString& fullfilename)
{
    CORV_PROC("QORTEX1", "getfilename");
    return fullfilename.mid(fileNameStart(fullfilename) - 1);
}

void SetLastPath(const QString& filepath)
{
    CORV_PROC("QORTEX1", "SetLastPath");
    const int i = fileNameStart(filepath);
    if (i < 2)
        err::raise(5);
    globals().LastPath = filepath.left(i - 2);
}

QString GetOmegaExportFileName(const QString& FileName)
{
    CORV_PROC("QORTEX1", "GetOmegaExportFileName");
    const QString charts = platform::Folders::AppPath() + QStringLiteral("/charts");
    const QString cht = QStringLiteral(".cht");
    const QString candidates[] = {
        charts + QLatin1Char('/') + FileName,
        charts + FileName,
        charts + QLatin1Char('/') + FileName + cht,
        charts + FileName + cht,
    };
    for (const QString& c : candidates) {
        if (fileExists(c))
            return c;
    }
    if (fileExists(FileName))
        return FileName;
    QString current = QDir::currentPath();
    if (!current.endsWith(QLatin1Char('/')))
        current += QLatin1Char('/');
    const QString inCurrent = current + FileName + cht;
    if (fileExists(inCurrent))
        return inCurrent;
    return FileName;
}

namespace {

struct Rgb {
    int r, g, b;
};

// The 48 picker colours, button 1 .. 48.
const Rgb kPickerColors[48] = {
    {255, 128, 128}, {255, 0, 0},     {192, 0, 0},     {128, 0, 0},     // red
    {255, 192, 128}, {255, 128, 0},   {192, 96, 0},    {128, 64, 0},    // orange
    {255, 255, 128}, {255, 255, 0},   {192, 192, 0},   {128, 128, 0},   // yellow
    {128, 255, 128}, {0, 255, 0},     {0, 192, 0},     {0, 128, 0},     // green
    {128, 255, 255}, {0, 255, 255},   {0, 192, 192},   {0, 128, 128},   // cyan
    {128, 192, 255}, {0, 128, 255},   {0, 96, 192},    {0, 64, 128},    // sky blue
    {128, 128, 255}, {0, 0, 255},     {0, 0, 192},     {0, 0, 128},     // blue
    {192, 128, 255}, {128, 0, 255},   {96, 0, 192},    {64, 0, 128},    // violet
    {255, 128, 255}, {255, 0, 255},   {192, 0, 192},   {128, 0, 128},   // magenta
    {255, 128, 192}, {255, 0, 128},   {192, 0, 96},    {128, 0, 64},    // rose
    {255, 255, 255}, {230, 230, 230}, {204, 204, 204}, {179, 179, 179}, // greys
    {153, 153, 153}, {128, 128, 128}, {64, 64, 64},    {0, 0, 0},
};

int32_t colorValue(const Rgb& c)
{
    return int32_t(c.r | (c.g << 8) | (c.b << 16));
}

struct StyleButton {
    const char* text;
    int32_t style;
    int32_t width;
};

// Buttons 1 .. 9 of the line-style picker.
const StyleButton kStyleButtons[9] = {
    {"Candlestick", 3, 0}, {"OHLC", 2, 0},       {"HLC", 1, 0},
    {"Thin Line", 4, 0},   {"Line", 4, 1},       {"Thick Line", 4, 2},
    {"Points", 5, 0},      {"Bars", 6, 0},       {"Area", 7, 0},
};

} // namespace

int32_t zzz_GetDropDownColor(int32_t image)
{
    CORV_PROC("QORTEX1", "zzz_GetDropDownColor");
    if (image >= 10 && image <= 57)
        return colorValue(kPickerColors[image - 10]);
    if (image == 58)
        return int32_t(kWindowBackgroundColor);
    return 0;
}

int32_t zzz_GetDropDownColorIndex(int32_t color)
{
    CORV_PROC("QORTEX1", "zzz_GetDropDownColorIndex");
    for (int k = 0; k < 48; ++k) {
        if (colorValue(kPickerColors[k]) == color)
            return k + 1;
    }
    if (color == 0xC0C0C0)
        return 44;
    if (color == 1)
        return 48;
    return -1;
}

void zzz_GetDropDownStyleWidth(int32_t ButtonImage, int32_t& style, int32_t& width)
{
    CORV_PROC("QORTEX1", "zzz_GetDropDownStyleWidth");
    if (ButtonImage < 1 || ButtonImage > 9)
        return;
    style = kStyleButtons[ButtonImage - 1].style;
    width = kStyleButtons[ButtonImage - 1].width;
}

QString styleButtonText(int32_t button)
{
    if (button < 1 || button > 9)
        return QString();
    return QString::fromLatin1(kStyleButtons[button - 1].text);
}

int32_t zzz_GetDropDownStyleIndex(int32_t style, int32_t width)
{
    CORV_PROC("QORTEX1", "zzz_GetDropDownStyleIndex");
    switch (style) {
    case 1: return 3;
    case 2: return 2;
    case 3: return 1;
    case 4:
        if (width >= 0 && width <= 2)
            return 4 + width;
        return 0;
    case 5: return 7;
    case 6: return 8;
    case 7: return 9;
    default: return -1;
    }
}

} // namespace corv::QORTEX1
