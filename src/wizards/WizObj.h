#pragma once
// The wizard frame: it drives a wizard window's pages (topics), its Help, Back, Next and Cancel
// buttons, its layout and its help and tutor, and calls back into the window at each step of the
// run. The navigation and layout rules are WizardRules.h.

#include "core/rt/KeyedList.h"
#include "core/rt/Variant.h"
#include "core/ui/Guarded.h"
#include "wizards/WizardRules.h"

#include <QDialog>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

class QPushButton;
class QStatusBar;

namespace corv {

class WizObj;
namespace Qortex2 {
struct OptionTable;
}

// The generic option dialog that edits a run's option values (the options dialogs' Configure
// form): true after OK, when it has read its tree back into the value set.
using ConfigureFormDisplay =
    std::function<bool(const QString& caption, const Qortex2::OptionTable& table, rt::Collection& OptionValues,
                       rt::Collection& DefaultValues, rt::Collection& DefaultNames, int32_t helpid)>;
void setConfigureFormDisplay(ConfigureFormDisplay display);

// What a wizard window offers its frame. A call-back left as it is here counts as missing: the
// frame goes on as the missing member requires (or reports it, for the required ones).
class WizardWindow : public ui::Guarded<QDialog> {
public:
    explicit WizardWindow(QWidget* parent = nullptr);

    WizObj* wizardobj = nullptr;
    QStatusBar* StatusBar1 = nullptr;

    // Required: places the window (may replace `alignform`).
    virtual void WizardSmartMove(QWidget*& alignform);
    // The first topic; below 0 the wizard is not shown. Missing: topic 0.
    virtual std::optional<int16_t> WizardStart(rt::Variant& Result, rt::Variant& result2, rt::Variant& result3,
                                               rt::Variant& result4);
    // Required when the frame has option values.
    virtual void WizardOptionsSetup(bool fromOptionsButton);
    // True (-1) refuses the move. Missing: the move goes on.
    virtual std::optional<int16_t> WizardNextAbort(int16_t& CurrentTopic);
    virtual void WizardNextFinish(int16_t& CurrentTopic);
    // Any value other than 0 refuses the move.
    virtual std::optional<int16_t> WizardBackAbort(int16_t& CurrentTopic);
    // Required.
    virtual void WizardFinish(rt::Variant& Result, rt::Variant& result2, rt::Variant& result3, rt::Variant& result4);
    virtual void WizardCancel(rt::Variant& Result, rt::Variant& result2, rt::Variant& result3, rt::Variant& result4);
    virtual void WizardUnload();

protected:
    // The controls every wizard window has: the window sized to 5385 x 4410 twips, the Help,
    // Back, Next and Cancel buttons in a row at its bottom, the status bar, and `panels.size()`
    // empty pages of 5055 x 3375 twips named WizardPanel0, WizardPanel1, ...
    void buildStandardControls(QPushButton*& help, QPushButton*& back, QPushButton*& next, QPushButton*& cancel,
                               std::span<QWidget*> panels);

    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void changeEvent(QEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    // Previews keys: F1 from any control reaches the frame.
    void previewKeys();
};

class WizObj {
public:
    WizObj() = default;
    ~WizObj();

    rt::Variant Result, result2, result3, result4;
    bool KeepHourGlassAfterLoad = false;
    int16_t CurrentTopic = 0;
    bool OPTIONBUTTONFLAG = false;
    QPointer<QWidget> graph;
    QPointer<QWidget> alignform;
    QPointer<QPushButton> BackButton, NextButton, CancelButton, OPTIONBUTTON;
    // Finishing mode 1: the main window takes the frame when the run ends (the chart, the frame,
    // true when finished).
    std::function<void(QWidget* graph, WizObj& frame, bool finished)> Finished_Insert_Prediction;

    // Runs the wizard; mode 0 answers whether Result is not empty, mode 1 an empty value.
    rt::Variant Run2(int16_t mode, WizardWindow* frm, QPushButton* hlpbtn, QPushButton* BackBtn,
                     QPushButton* NextBtn, QPushButton* Cancelbtn, const std::vector<QWidget*>& panels);
    void NextButton_Click();
    void BackButton_Click();
    void CancelButton_Click();
    void HelpButton_Click();
    void WizardForm_Activate();
    void WizardForm_GotFocus() { WizardForm_Activate(); }
    void WizardForm_KeyDown(int16_t& KeyCode, int16_t& Shift);
    void WizardForm_Resize();
    int16_t SkipTopic(int16_t topic) const { return TopicSkip.get(topic); }
    void SkipTopic(int16_t topic, int16_t vNewValue) { TopicSkip.set(topic, vNewValue); }
    void AddPanel(QWidget* NewPanel);

    // The run's option values (created empty on first use).
    rt::Collection& OptionValues();
    void setOptionValues(std::shared_ptr<rt::Collection> values) { OptionValues_ = std::move(values); }
    // Forces one option; an option switched on adds its name and a CR to `txt`.
    void WizOptionSet(const QStringList& OptionNames, const QString& optionname, bool optionvalue, QString& txt);
    // Lets the user edit the run's option values; after OK the window applies them again.
    void OptionButton_Click(const QString& ConfigFormCaption, const Qortex2::OptionTable& table,
                            rt::Collection& DefaultOptionValues, rt::Collection& DefaultOptionNames, int32_t helpid);
    void RemovePanel(int16_t Panel);

    int16_t numberTopics() const { return NumberTopics; }
    QWidget* panel(int topic) const { return TopicPicture.at(size_t(topic)); }

private:
    void TopicJump(int16_t topic);
    void Halt(int16_t CancelFlag);
    void takePanel(int topic, QWidget* panel);
    void resetPointer();
    int helpContextOf(int topic) const;

    bool HelpOnTop = false;
    int16_t finishedmode = 0;
    int16_t NumberTopics = 0;
    WizardRules::TopicSkips TopicSkip;
    float minimum_width = 0, minimum_height = 0;
    std::vector<QPointer<QWidget>> oldparent;
    std::vector<QWidget*> TopicPicture;
    QPointer<WizardWindow> WizForm;
    QPointer<QPushButton> HelpButton;
    std::shared_ptr<rt::Collection> OptionValues_;
};

} // namespace corv
