#pragma once
// Message boxes with the run time's MsgBox arguments and answers.
//
// `ui::MsgBox(prompt, buttons, title)` asks the message-box service of the current AppContext:
// the real one (core/ui/QtMessageBox.h) shows a QMessageBox; tests install
// ui::ScriptedMessageBox, which records every prompt, flags value and title and answers from a
// script. An empty title shows the program's title (programTitle()).

#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

namespace corv::ui {

// The buttons/icon/default-button flags value.
enum MsgBoxStyle : int {
    vbOKOnly = 0,
    vbOKCancel = 1,
    vbAbortRetryIgnore = 2,
    vbYesNoCancel = 3,
    vbYesNo = 4,
    vbRetryCancel = 5,
    vbCritical = 16,
    vbQuestion = 32,
    vbExclamation = 48,
    vbInformation = 64,
    vbDefaultButton1 = 0,
    vbDefaultButton2 = 256,
    vbDefaultButton3 = 512,
    vbDefaultButton4 = 768,
    vbApplicationModal = 0,
    vbSystemModal = 4096,
    vbMsgBoxHelpButton = 16384,
    vbMsgBoxSetForeground = 65536,
    vbMsgBoxRight = 524288,
    vbMsgBoxRtlReading = 1048576,
};

// The answers.
enum MsgBoxResult : int {
    vbOK = 1,
    vbCancel = 2,
    vbAbort = 3,
    vbRetry = 4,
    vbIgnore = 5,
    vbYes = 6,
    vbNo = 7,
};

class MessageBoxService {
public:
    virtual ~MessageBoxService() = default;
    // Shows the box modally and returns the answer (vbOK .. vbNo).
    virtual int msgBox(const QString& prompt, int buttons, const QString& title) = 0;
};

// What the message-box service of a context is when nobody installed one. The windows side sets
// the real message box (installQtMessageBoxes of core/ui/QtMessageBox.h) when a program starts;
// until then the prompt goes to the log and the default button answers.
using MessageBoxFactory = std::function<std::shared_ptr<MessageBoxService>()>;
void setDefaultMessageBoxes(MessageBoxFactory factory);

// The installed service, or the default one.
MessageBoxService& messageBoxes();

int MsgBox(const QString& prompt, int buttons = vbOKOnly, const QString& title = QString());

// The answers a flags value offers, in button order ({vbYes, vbNo} for vbYesNo).
std::vector<int> msgBoxAnswers(int buttons);
// The answer of the default button of a flags value (what Enter gives).
int msgBoxDefaultAnswer(int buttons);

// A display that nobody looks at (the offscreen or minimal platform of tests and batch runs).
// A modal window shown there answers by itself after headlessAnswerMs() (10 seconds; the error
// report dialog waits three times as long), so that a window that nobody expected never hangs
// the program; the window writes its text to the log first.
bool headlessDisplay();
int& headlessAnswerMs();

// The program's title, shown by boxes without a title of their own ("Corvane Trader").
QString programTitle();
void setProgramTitle(const QString& title);

// A scripted message box for tests: records every call and answers from its script; when the
// script is used up it answers with the box's default button.
class ScriptedMessageBox : public MessageBoxService {
public:
    struct Call {
        QString prompt;
        int buttons;
        QString title;
    };

    ScriptedMessageBox() = default;
    explicit ScriptedMessageBox(std::initializer_list<int> script) : answers(script) {}

    // Creates one with the given script and installs it in the current AppContext.
    static std::shared_ptr<ScriptedMessageBox> install(std::initializer_list<int> script = {});

    int msgBox(const QString& prompt, int buttons, const QString& title) override;

    // The prompts shown so far, in order.
    QStringList prompts() const;

    std::deque<int> answers;
    std::vector<Call> calls;
};

} // namespace corv::ui
