#pragma once
// The one-line input box as a service: a prompt, a caption, an initial text and the answer typed.
//
// `ui::InputBox(...)` asks the service of the current AppContext. The windows side installs the
// real box (the program's rename dialog) as the default; tests install ui::ScriptedInputBox,
// which records every prompt and answers from its script.

#include <QString>

#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

namespace corv::ui {

class InputBoxService {
public:
    virtual ~InputBoxService() = default;
    // Shows the box modally and returns the text entered ("" when cancelled). With OKOnly the
    // box has only an OK button and cannot be cancelled.
    virtual QString inputBox(const QString& Label, const QString& FormCaption, const QString& InitialValue,
                             int16_t HelpContext, bool OKOnly) = 0;
};

// What a context's input box is when nobody installed one; without a default the call raises
// error 429, as no box can be shown.
using InputBoxFactory = std::function<std::shared_ptr<InputBoxService>()>;
void setDefaultInputBoxes(InputBoxFactory factory);

QString InputBox(const QString& Label, const QString& FormCaption, const QString& InitialValue,
                 int16_t HelpContext, bool OKOnly);

// A scripted input box for tests: records every call and answers from its script; a call
// beyond the script raises error 5, so that a question nobody expected ends the test.
class ScriptedInputBox : public InputBoxService {
public:
    struct Call {
        QString label;
        QString caption;
        QString initial;
        bool okOnly;
    };

    static std::shared_ptr<ScriptedInputBox> install(std::initializer_list<QString> script = {});

    QString inputBox(const QString& Label, const QString& FormCaption, const QString& InitialValue,
                     int16_t HelpContext, bool OKOnly) override;

    std::deque<QString> answers;
    std::vector<Call> calls;
};

} // namespace corv::ui
