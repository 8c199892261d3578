#pragma once
// What the indicator, prediction, trading-strategy and alert wizards share while they are least
// forms: a wizard window with its pages that opens on the objects the frame's Result holds (one
// per chart page) and lists their names, and the way a caller runs one.
//
// LEAST FORM: the pages hold nothing but the list of the objects; finishing leaves Result as it
// came (the objects are not changed), cancelling empties it (the frame does). The wizards' own
// pages, checks and creation come with their subsystems.
//
// Tests replace the showing of a wizard window through setWizardRunHook: the hook sees the
// window once it has taken its objects and answers whether the run was finished.

#include "core/helpers/Globals.h"
#include "wizards/WizObj.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QListWidget;

namespace corv {

class Node;

// Answers in place of showing a wizard window: true for Finish, false for Cancel.
using WizardRunHook = std::function<bool(WizardWindow& form, WizObj& frame)>;
void setWizardRunHook(WizardRunHook hook);

// Runs a wizard window with its frame: `show` (the frame's Run2) unless a hook is installed, in
// which case the window takes its start (WizardStart), the hook answers and the window finishes
// or cancels as the frame would. True when the run was finished with a Result.
bool runWizardWindow(WizObj& frame, WizardWindow& form, const std::function<bool()>& show);

class ItemWizard : public WizardWindow {
public:
    // A window named `formName` with `pages` pages, and an "&Options ..." button when asked;
    // `place` is the window's remembered position.
    ItemWizard(const QString& formName, const QString& caption, int pages, bool optionsButton,
               QORTEX1::DialogPosition& place, QWidget* parent = nullptr);

    QPushButton *HelpBtn = nullptr, *BackBtn = nullptr, *NextBtn = nullptr, *Cancelbtn = nullptr;
    QPushButton* OptionsBtn = nullptr;
    std::vector<QWidget*> WizardPanel;
    QListWidget* ObjectList = nullptr;

    // The objects the wizard works on, one per chart page in page order.
    std::vector<std::shared_ptr<Node>> objects;

    // Runs the wizard (mode 0) with its controls and every page; true when it was finished.
    bool run(WizObj& frame);

    void WizardSmartMove(QWidget*& alignform) override;
    // Takes the objects of Result; the caption names result4 when it is given.
    std::optional<int16_t> WizardStart(rt::Variant& Result, rt::Variant& result2, rt::Variant& result3,
                                       rt::Variant& result4) override;
    void WizardOptionsSetup(bool fromOptionsButton) override;
    void WizardFinish(rt::Variant& Result, rt::Variant& result2, rt::Variant& result3, rt::Variant& result4) override;

protected:
    QString caption_;
    QORTEX1::DialogPosition& place_;
};

} // namespace corv
