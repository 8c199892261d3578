#include "core/ui/InputBox.h"

#include "core/AppContext.h"
#include "core/err/Error.h"

namespace corv::ui {

namespace {

InputBoxFactory& defaultFactory()
{
    static InputBoxFactory factory;
    return factory;
}

} // namespace

void setDefaultInputBoxes(InputBoxFactory factory)
{
    defaultFactory() = std::move(factory);
}

QString InputBox(const QString& Label, const QString& FormCaption, const QString& InitialValue, int16_t HelpContext,
                 bool OKOnly)
{
    auto box = AppContext::current().service<InputBoxService>();
    if (!box && defaultFactory()) {
        box = defaultFactory()();
        AppContext::current().setService<InputBoxService>(box);
    }
    if (!box)
        err::raise(429, QStringLiteral("No input box can be shown"));
    return box->inputBox(Label, FormCaption, InitialValue, HelpContext, OKOnly);
}

std::shared_ptr<ScriptedInputBox> ScriptedInputBox::install(std::initializer_list<QString> script)
{
    auto box = std::make_shared<ScriptedInputBox>();
    box->answers.assign(script.begin(), script.end());
    AppContext::current().setService<InputBoxService>(box);
    return box;
}

QString ScriptedInputBox::inputBox(const QString& Label, const QString& FormCaption, const QString& InitialValue,
                                   int16_t, bool OKOnly)
{
    calls.push_back({Label, FormCaption, InitialValue, OKOnly});
    if (answers.empty())
        err::raise(5, QStringLiteral("The input box \"%1\" was not expected").arg(FormCaption));
    QString a = answers.front();
    answers.pop_front();
    return a;
}

} // namespace corv::ui
