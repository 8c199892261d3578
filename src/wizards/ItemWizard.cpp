#include "wizards/ItemWizard.h"

#include "core/AppContext.h"
#include "core/helpers/DialogPlacement.h"
#include "model/Node.h"
#include "model/OutputObjectUtils.h"
#include "wizards/InstrumentLists.h"

#include <QListWidget>
#include <QPushButton>

namespace corv {

namespace {

struct WizardRunHookSlot {
    WizardRunHook hook;
};

} // namespace

void setWizardRunHook(WizardRunHook hook)
{
    AppContext::current().state<WizardRunHookSlot>().hook = std::move(hook);
}

bool runWizardWindow(WizObj& frame, WizardWindow& form, const std::function<bool()>& show)
{
    const WizardRunHook hook = AppContext::current().state<WizardRunHookSlot>().hook;
    if (!hook)
        return show();
    form.wizardobj = &frame;
    const int16_t start = form.WizardStart(frame.Result, frame.result2, frame.result3, frame.result4).value_or(0);
    if (start >= 0 && hook(form, frame)) {
        form.WizardFinish(frame.Result, frame.result2, frame.result3, frame.result4);
    } else {
        form.WizardCancel(frame.Result, frame.result2, frame.result3, frame.result4);
        frame.Result = rt::Variant();
    }
    form.WizardUnload();
    form.wizardobj = nullptr;
    return !frame.Result.isEmpty();
}

ItemWizard::ItemWizard(const QString& formName, const QString& caption, int pages, bool optionsButton,
                       QORTEX1::DialogPosition& place, QWidget* parent)
    : WizardWindow(parent), caption_(caption), place_(place)
{
    setObjectName(formName);
    setWindowTitle(caption);
    WizardPanel.resize(size_t(pages));
    buildStandardControls(HelpBtn, BackBtn, NextBtn, Cancelbtn, WizardPanel);
    if (optionsButton) {
        OptionsBtn = new QPushButton(QStringLiteral("&Options ..."), this);
        OptionsBtn->setObjectName(QStringLiteral("OptionsBtn"));
    }
    ObjectList = new QListWidget(WizardPanel[0]);
    ObjectList->setObjectName(QStringLiteral("ObjectList"));
    ObjectList->resize(WizardPanel[0]->size());
}

bool ItemWizard::run(WizObj& frame)
{
    return runWizardWindow(frame, *this, [&] {
        return frame.Run2(0, this, HelpBtn, BackBtn, NextBtn, Cancelbtn, WizardPanel).toBool();
    });
}

void ItemWizard::WizardSmartMove(QWidget*& alignform)
{
    QORTEX1::FormSmartMove_SavedPosition(this, -1, place_.left, place_.top, place_.width, place_.height, alignform, 0,
                                         false, false);
}

std::optional<int16_t> ItemWizard::WizardStart(rt::Variant& Result, rt::Variant&, rt::Variant&, rt::Variant& result4)
{
    objects.clear();
    ObjectList->clear();
    if (const rt::Collection* list = Qortex2::collectionOf(Result)) {
        for (const rt::Variant& v : *list) {
            auto node = v.isObject() ? std::dynamic_pointer_cast<Node>(v.object()) : nullptr;
            objects.push_back(node);
            ObjectList->addItem(node ? node->name : QString());
        }
    }
    const QString name = result4.isEmpty() ? QString() : result4.toString();
    setWindowTitle(name.isEmpty() ? caption_ : caption_ + QStringLiteral(" - [") + name + QStringLiteral("]"));
    return int16_t(0);
}

void ItemWizard::WizardOptionsSetup(bool) {}

void ItemWizard::WizardFinish(rt::Variant&, rt::Variant&, rt::Variant&, rt::Variant&) {}

} // namespace corv
