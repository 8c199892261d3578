#pragma once
// A font that fits the user's language for the chart window's symbol and name boxes and table
// views: the user's locale gives a Windows font character set, which picks a named East Asian
// font at 9 points or is set as the font's character set.

class QWidget;

#include <cstdint>

namespace corv::Module1 {

// The character set of a Windows locale identifier (1 DEFAULT_CHARSET for any not in the table).
int32_t charsetOfLocale(int32_t lcid);
// The Windows locale identifier of the user's locale: the system locale's language and country
// for the locales of the table, 1033 (English, United States) for any other.
int32_t GetUserDefaultLCID();
int32_t GetLocaleCharset();

// The character set of a control's font (set by SetFontCharset); 1 when none was set. Text is
// Unicode here, so the set only picks the font; it is kept as the control's property
// "FontCharset".
int32_t fontCharset(const QWidget* obj);
// East Asian sets switch the control's font to a font of that script at 9 points; any other only
// sets the character set, leaving name and size.
void SetFontCharset(QWidget* obj, int32_t chset);

} // namespace corv::Module1
