#pragma once
// A scripted stand-in for the error report dialog, for tests: it records every showing with the
// facts and mode it was given and answers from its script; when the script is used up it gives
// `fallbackAnswer` (Continue unless set otherwise).
//
//     auto dialog = err::ScriptedErrorDialog::install({err::Answer::Retry});

#include "core/AppContext.h"
#include "core/program/ErrorHandler.h"

#include <deque>
#include <initializer_list>
#include <memory>
#include <vector>

namespace corv::err {

class ScriptedErrorDialog : public ErrorDialogService {
public:
    struct Call {
        ErrorFacts facts;
        DialogMode mode;
    };

    ScriptedErrorDialog() = default;
    explicit ScriptedErrorDialog(std::initializer_list<Answer> script)
    {
        for (Answer a : script)
            answers.push_back(code(a));
    }

    // Creates a dialog with the given script and installs it in the current AppContext.
    static std::shared_ptr<ScriptedErrorDialog> install(std::initializer_list<Answer> script = {})
    {
        auto d = std::make_shared<ScriptedErrorDialog>(script);
        AppContext::current().setService<ErrorDialogService>(d);
        return d;
    }

    int ask(const ErrorFacts& facts, DialogMode mode) override
    {
        calls.push_back({facts, mode});
        if (onAsk)
            onAsk(facts, mode);
        if (answers.empty())
            return fallbackAnswer;
        const int a = answers.front();
        answers.pop_front();
        return a;
    }

    std::deque<int> answers;
    int fallbackAnswer = code(Answer::Continue);
    std::vector<Call> calls;
    // Runs while the dialog is "up" (before it answers).
    std::function<void(const ErrorFacts&, DialogMode)> onAsk;
};

} // namespace corv::err
