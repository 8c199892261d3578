#include "core/program/ErrorHandler.h"

#include "core/AppContext.h"
#include "core/program/ErrorReporter.h"
#include "core/ui/FormTimer.h"
#include "core/ui/MessageBox.h"

#include <QDebug>
#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>

namespace corv::err {

namespace {

// Without an error report dialog: the error is shown in a plain message box and the program
// ends, as every choice of the real dialog does.
class MessageBoxErrorDialog : public ErrorDialogService {
public:
    int ask(const ErrorFacts&, DialogMode) override
    {
        // The error text that the asking call composed.
        const QString text = reportState().MessageString;
        qCritical().noquote() << text;
        ui::MsgBox(text, ui::vbOKOnly | ui::vbCritical, ui::programTitle());
        return code(Answer::End);
    }
};

} // namespace

HandlerState& handlerState()
{
    return AppContext::current().state<HandlerState>();
}

ErrorDialogService& errorDialog()
{
    return AppContext::current().serviceOr<ErrorDialogService>(
        [] { return std::make_shared<MessageBoxErrorDialog>(); });
}

int HandleError(const ErrorFacts& facts)
{
    HandlerState& st = handlerState();
    ++st.calls;
    st.RetCode = 0;
    const bool collecting = facts.number == kCollectingCall;
    if (!collecting || st.reports.empty()) {
        // Asking call: no timer-driven work may start and fail behind the dialog.
        st.reports.push_back(PendingReport{facts, ui::FormTimer::stopAll()});
    }
    st.fHasReported = collecting;
    const ErrorFacts shown = st.reports.back().facts;

    if (!collecting) {
        ReportState& r = reportState();
        r.foreground = QGuiApplication::focusWindow();
        const appMod::ProgramVersion v = appMod::programVersion();
        r.MessageString = composeMessage(shown, v);
        r.SubjectString = composeSubject(shown, v, r.MessageString);
        r.Report.clear(); // the bundle of an earlier error is not this error's report
    } else {
        try {
            collectReportBundle(shown);
        } catch (...) {
            qCritical("The error report could not be collected.");
        }
    }

    int answer;
    try {
        answer = errorDialog().ask(shown, collecting ? DialogMode::Report : DialogMode::Asking);
    } catch (...) {
        qCritical("The error report dialog failed.");
        answer = code(Answer::End);
    }
    // The dialog may have raised errors of its own that re-entered the handler; their reports
    // are finished by now, so ours is on top again.
    HandlerState& after = handlerState();
    after.RetCode = answer;
    if (answer == code(Answer::Collect)) {
        // The bundle was asked for: a fresh report folder on the first request, then the
        // failing procedure's dump, which the collecting call finds in Variables.txt.
        try {
            if (!collecting)
                prepareReportFolder();
            appendVariablesDump(shown);
        } catch (...) {
            qCritical("The error report folder could not be prepared.");
        }
    }
    if (answer != code(Answer::Collect) && !after.reports.empty()) {
        PendingReport done = std::move(after.reports.back());
        after.reports.pop_back();
        if (answer != code(Answer::End))
            ui::FormTimer::restoreAll(done.stoppedTimers);
    }
    return answer;
}

int HandleError(long number, const QString& description, const QString&, const QString& moduleName,
                const QString& procedureName, long lineNumber)
{
    if (number == kCollectingCall) {
        ErrorFacts f;
        f.number = kCollectingCall;
        return HandleError(f);
    }
    ErrorFacts f = currentFacts(number, description, QString(), lineNumber);
    f.moduleName = moduleName;
    f.procedureName = procedureName;
    f.source = moduleName.isEmpty() ? QString() : moduleName + QLatin1Char('.') + procedureName;
    return HandleError(f);
}

} // namespace corv::err
