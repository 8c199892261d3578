#include "core/ui/MessageBox.h"

#include "core/AppContext.h"

#include <QDebug>
#include <QGuiApplication>

#include <algorithm>

namespace corv::ui {

namespace {

struct HeadlessState {
    int answerMs = 10000;
};

struct TitleState {
    QString title = QStringLiteral("Corvane Trader");
};

} // namespace

std::vector<int> msgBoxAnswers(int buttons)
{
    switch (buttons & 7) {
    case vbOKCancel: return {vbOK, vbCancel};
    case vbAbortRetryIgnore: return {vbAbort, vbRetry, vbIgnore};
    case vbYesNoCancel: return {vbYes, vbNo, vbCancel};
    case vbYesNo: return {vbYes, vbNo};
    case vbRetryCancel: return {vbRetry, vbCancel};
    default: return {vbOK};
    }
}

int msgBoxDefaultAnswer(int buttons)
{
    const std::vector<int> answers = msgBoxAnswers(buttons);
    const size_t which = static_cast<size_t>((buttons & 0xF00) >> 8);
    return which < answers.size() ? answers[which] : answers.front();
}

bool headlessDisplay()
{
    const QString p = QGuiApplication::platformName();
    return p == QLatin1String("offscreen") || p == QLatin1String("minimal");
}

int& headlessAnswerMs()
{
    return AppContext::current().state<HeadlessState>().answerMs;
}

QString programTitle()
{
    return AppContext::current().state<TitleState>().title;
}

void setProgramTitle(const QString& title)
{
    AppContext::current().state<TitleState>().title = title;
}

namespace {

// Without a window system: the text goes to the log and the default button answers.
class LogMessageBoxService : public MessageBoxService {
public:
    int msgBox(const QString& prompt, int buttons, const QString&) override
    {
        qWarning().noquote() << prompt;
        return msgBoxDefaultAnswer(buttons);
    }
};

MessageBoxFactory& defaultFactory()
{
    static MessageBoxFactory factory;
    return factory;
}

} // namespace

void setDefaultMessageBoxes(MessageBoxFactory factory)
{
    defaultFactory() = std::move(factory);
}

MessageBoxService& messageBoxes()
{
    return AppContext::current().serviceOr<MessageBoxService>([]() -> std::shared_ptr<MessageBoxService> {
        if (const MessageBoxFactory& make = defaultFactory())
            return make();
        return std::make_shared<LogMessageBoxService>();
    });
}

int MsgBox(const QString& prompt, int buttons, const QString& title)
{
    return messageBoxes().msgBox(prompt, buttons, title);
}

std::shared_ptr<ScriptedMessageBox> ScriptedMessageBox::install(std::initializer_list<int> script)
{
    auto box = std::make_shared<ScriptedMessageBox>(script);
    AppContext::current().setService<MessageBoxService>(box);
    return box;
}

QStringList ScriptedMessageBox::prompts() const
{
    QStringList out;
    for (const Call& c : calls)
        out << c.prompt;
    return out;
}

int ScriptedMessageBox::msgBox(const QString& prompt, int buttons, const QString& title)
{
    calls.push_back({prompt, buttons, title});
    if (answers.empty())
        return msgBoxDefaultAnswer(buttons);
    const int a = answers.front();
    answers.pop_front();
    return a;
}

} // namespace corv::ui
