#pragma once
// Small helpers the dialogs share: places in twips, the bold caption font, Windows colour values
// and the modal showing that answers by itself on a display nobody looks at.

#include <QColor>
#include <QFont>
#include <QRect>

#include <cstdint>
#include <functional>

class QDialog;

namespace corv::dialogs {

// A rectangle given in twips, in pixels.
QRect twipsRect(float left, float top, float width, float height);
// Bold 8.25-point "MS Sans Serif" of the dialogs' captions.
QFont boldSansSerif();
// A 0x00BBGGRR colour value.
QColor windowsColor(int32_t color);
// Shows the dialog modally. On a display nobody looks at (ui::headlessDisplay) `answer` runs
// after ui::headlessAnswerMs() while the dialog is still shown, so that it never hangs.
int execModal(QDialog& dialog, const std::function<void()>& answer);

} // namespace corv::dialogs
