#pragma once
// Window and list layout settings: the main window's geometry (end of the program section), the
// saved placements of the dialogs and wizards, the column widths of eight lists and the three
// wizard complexities (section "WindowStates").

#include "core/helpers/Globals.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace corv::QORTEX1 {

// One column list of section "WindowStates": its keys and variables.
struct ColumnListKey {
    const char* countKey;
    const char* listKey;
    int32_t Globals::*count;
    std::vector<int32_t> Globals::*widths;
    bool dropShortList; // a list shorter than its count loses its widths
};
const std::vector<ColumnListKey>& columnListKeys();

// The widths of a column list read back: elements 1 .. count (element 0 unused), each piece
// ending at ";" giving the next element; text after the last ";" gives nothing.
std::vector<int32_t> parseColumnWidths(const QString& text, int32_t count);
// The list text: each width with a blank before it when not negative, each followed by ";".
QString columnWidthsText(const std::vector<int32_t>& widths, int32_t count);

// The most columns a saved list may claim; a larger count reads as no saved widths.
inline constexpr int32_t kMaxSavedColumns = 4096;

} // namespace corv::QORTEX1
