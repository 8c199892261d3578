#pragma once
// The central error handler's entry.
//
// Every failure that reaches a guard (err::guard) is handed to HandleError with the facts of the
// raise point. HandleError stops every form timer, asks the error dialog service what to do and
// answers with the code that the guard carries out:
//
//   3  End       end the program at once (err::endProgram)
//   4  Retry     run the guarded unit again from its start
//   5  Continue  leave the unit as at its normal end (never given by the real dialog)
//   8  Collect   the user asked to view or send the report: the caller calls HandleError again
//                with error number -1 (the collecting call) and acts on the new answer
//   other        as Continue
//
// The timers stay stopped through the collecting call and are restarted at the end of the call
// whose answer is neither End nor Collect.
//
// The dialog is a service of the AppContext (`setService<err::ErrorDialogService>`); without one
// the handler shows the error in a plain message box and ends the program. Tests install
// err::ScriptedErrorDialog.

#include "core/err/Error.h"
#include "core/err/HandlerEntry.h"
#include "core/ui/FormTimer.h"

#include <vector>

namespace corv::err {

enum class DialogMode {
    Asking, // first showing: the user reads the error and chooses
    Report  // after the report bundle was collected: view or send it at once
};

class ErrorDialogService {
public:
    virtual ~ErrorDialogService() = default;
    // Shows the error report dialog modally and returns the handler's answer code.
    virtual int ask(const ErrorFacts& facts, DialogMode mode) = 0;
};

// One report from its asking call to the end of the call that does not answer Collect.
struct PendingReport {
    ErrorFacts facts;                 // as the asking call received them
    ui::TimerSuspension stoppedTimers; // the timers the asking call stopped
};

// Handler state for the whole run (in the current AppContext).
struct HandlerState {
    qint32 RetCode = 0;        // the answer being prepared
    bool fHasReported = false; // false in the asking call, true in the collecting call
    int calls = 0;             // number of HandleError calls so far
    // Reports in progress, innermost last (an error while the dialog is up nests a report).
    std::vector<PendingReport> reports;
};

HandlerState& handlerState();

// The installed dialog service, or the plain message-box fallback.
ErrorDialogService& errorDialog();

// The entry: an asking call for any number but -1, the collecting call for -1 (the facts of the
// asking call are used then). Returns the answer code.
int HandleError(const ErrorFacts& facts);

// The form every procedure's error path used: builds the facts from the present state.
// The program name is not used.
int HandleError(long number, const QString& description, const QString& programName,
                const QString& moduleName, const QString& procedureName, long lineNumber);

} // namespace corv::err
