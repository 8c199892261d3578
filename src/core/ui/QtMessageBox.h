#pragma once
// The real message box of the windows side: a QMessageBox with the buttons, icon and default
// button of the flags value. Without a QApplication (a program without windows) the text goes to
// the log and the default button answers.

#include "core/ui/MessageBox.h"

namespace corv::ui {

class QtMessageBoxService : public MessageBoxService {
public:
    int msgBox(const QString& prompt, int buttons, const QString& title) override;
};

// Makes QtMessageBoxService the message box of every context that has none installed.
void installQtMessageBoxes();

} // namespace corv::ui
