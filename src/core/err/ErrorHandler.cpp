#include "core/err/ErrorHandler.h"

#include "core/AppContext.h"
#include "core/ui/FormTimer.h"
#include "core/ui/MessageBox.h"

#include <QDebug>

#include <cstdio>
#include <cstdlib>

namespace corv::err {

namespace {

// Without an error report dialog: the error is shown in a plain message box and the program
// ends, as every choice of the real dialog does.
class MessageBoxErrorDialog : public ErrorDialogService {
public:
    int ask(const ErrorFacts& f, DialogMode) override
    {
        QString text = QStringLiteral("An unexpected error has occurred in this application: ")
            + QStringLiteral("\r\n\r\n");
        if (!f.errorTitle.isEmpty())
            text += f.errorTitle + QStringLiteral("\r\n");
        text += QStringLiteral("Error %1: %2").arg(f.number).arg(f.description);
        if (!f.moduleName.isEmpty())
            text += QStringLiteral("\r\nLocation: %1 %2 %3")
                        .arg(f.moduleName, f.procedureName)
                        .arg(f.line);
        qCritical().noquote() << text;
        ui::MsgBox(text, ui::vbOKOnly | ui::vbCritical, ui::programTitle());
        return code(Answer::End);
    }
};

void restoreTop(HandlerState& st)
{
    if (st.stoppedTimers.empty())
        return;
    auto top = st.stoppedTimers.back();
    st.stoppedTimers.pop_back();
    ui::FormTimer::restoreAll(*top);
}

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
    if (!collecting) {
        // Asking call: no timer-driven work may start and fail behind the dialog.
        st.stoppedTimers.push_back(std::make_shared<ui::TimerSuspension>(ui::FormTimer::stopAll()));
        st.facts = facts;
        st.fHasReported = false;
    } else {
        st.fHasReported = true;
    }

    int answer;
    try {
        answer = errorDialog().ask(st.facts, collecting ? DialogMode::Report : DialogMode::Asking);
    } catch (...) {
        qCritical("The error report dialog failed.");
        answer = code(Answer::End);
    }
    // The dialog may have raised errors of its own that re-entered the handler.
    HandlerState& after = handlerState();
    after.RetCode = answer;
    if (answer != code(Answer::Collect) && answer != code(Answer::End))
        restoreTop(after);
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

void endProgram()
{
    std::fflush(nullptr);
    std::quick_exit(kEndExitCode);
}

} // namespace corv::err
