#pragma once
// Path splitting, the folder of the last opened file, chart names from the command line or the
// TradeStation link, and the tables of the colour and line-style pickers.
//
// Paths: "/" and "\" both count as separators (paths read from files and settings may carry
// either).

#include <QString>

#include <cstdint>

namespace corv::QORTEX1 {

// Replaces every occurrence of `c` in `text` by `replacement` ("ES/H*": "/" by "%" gives "ES%H*").
void zzz_charplace(QString& text, QChar c, const QString& replacement);

// Everything up to and including the last separator ("" when there is none).
QString GetPathName(const QString& fullfilename);
// Everything after the last separator (the whole text when there is none).
QString getfilename(const QString& fullfilename);
// Sets LastPath to the folder of the file, without its trailing separator ("C:\b.cht" gives
// "C:"). Error 5 for a path without a separator; LastPath then keeps its value.
void SetLastPath(const QString& filepath);

// The chart file for a chart name or path: the first that exists of <AppPath>/charts/<name>,
// <AppPath>/charts<name>, the same with ".cht" added, the name itself, and <current folder>/
// <name>.cht; the name unchanged when none exists.
QString GetOmegaExportFileName(const QString& FileName);

// System colour of window backgrounds.
inline constexpr uint32_t kWindowBackgroundColor = 0x80000005u;

// The colour of a caller's image number (10 .. 57 the picker colours, 58 the window background);
// 0 for any other image.
int32_t zzz_GetDropDownColor(int32_t image);
// The colour picker's button (1 .. 48) of a colour value, or -1.
int32_t zzz_GetDropDownColorIndex(int32_t color);
// Style and width of a style-picker button image 1 .. 9; other images leave both unchanged.
void zzz_GetDropDownStyleWidth(int32_t ButtonImage, int32_t& style, int32_t& width);
// Text of a style-picker button 1 .. 9 ("Candlestick", "OHLC", "HLC", "Thin Line", "Line",
// "Thick Line", "Points", "Bars", "Area"); empty for any other.
QString styleButtonText(int32_t button);
// The style-picker button (1 .. 9) of a style and width; 0 for the line style with a width
// other than 0, 1 or 2; -1 for a style outside 1 .. 7.
int32_t zzz_GetDropDownStyleIndex(int32_t style, int32_t width);

} // namespace corv::QORTEX1
