#pragma once
// The windows side's part of the program-wide services.
//
// The layers below the windows reach the user only through interfaces (the central error
// handler's entry, the message-box service). A program with windows calls
// installDesktopServices once, before its first guarded unit, so that a failure reaches the
// error handler with its report dialog and a message box is a real QMessageBox.

namespace corv {

void installDesktopServices();

} // namespace corv
