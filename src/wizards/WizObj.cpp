#include "wizards/WizObj.h"

#include "core/err/Error.h"
#include "core/err/Guard.h"
#include "core/err/ProcFrame.h"
#include "core/helpers/DialogPlacement.h"
#include "core/ui/Connect.h"
#include "core/ui/Cursor.h"
#include "core/ui/MessageBox.h"
#include "core/ui/Twips.h"
#include "dialogs/FileDialog.h"
#include "dialogs/HelpMod.h"
#include "wizards/OptionCatalogue.h"
#include "core/AppContext.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QStatusBar>

namespace corv {

namespace {

[[noreturn]] void missingMember()
{
    err::raise(438, QStringLiteral("Object doesn't support this property or method"));
}

void setTwips(QWidget* w, const WizardRules::Rect& r)
{
    if (w)
        w->setGeometry(ui::twipsToPixelsX(r.left), ui::twipsToPixelsY(r.top), ui::twipsToPixelsX(r.width),
                       ui::twipsToPixelsY(r.height));
}

float widthTwips(const QWidget* w) { return float(ui::pixelsToTwipsX(w->width())); }
float heightTwips(const QWidget* w) { return float(ui::pixelsToTwipsY(w->height())); }

void setTutor(int topic, QWidget* form, bool onTop)
{
    if (auto host = QORTEX1::dialogPlacementHost())
        host->SetTutor(topic, form, onTop ? -1 : 0, false);
    HelpMod::SetTutor(topic, form, onTop, false);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The window's side

WizardWindow::WizardWindow(QWidget* parent)
    : ui::Guarded<QDialog>(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
}

void WizardWindow::buildStandardControls(QPushButton*& help, QPushButton*& back, QPushButton*& next,
                                         QPushButton*& cancel, std::span<QWidget*> panels)
{
    resize(ui::twipsToPixelsX(5385), ui::twipsToPixelsY(4410));
    const auto button = [this](const char* name, const char* caption, double left) {
        auto* b = new QPushButton(QString::fromLatin1(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(ui::rectFromTwips(left, 3960, 1095, 375));
        return b;
    };
    help = button("HelpBtn", "&Help", 0);
    back = button("BackBtn", "< &Back", 1200);
    next = button("NextBtn", "&Next >", 2400);
    cancel = button("Cancelbtn", "&Cancel", 3600);
    next->setDefault(true);
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    for (size_t i = 0; i < panels.size(); ++i) {
        panels[i] = new QWidget(this);
        panels[i]->setObjectName(QStringLiteral("WizardPanel%1").arg(i));
        panels[i]->resize(ui::twipsToPixelsX(5055), ui::twipsToPixelsY(3375));
    }
}

void WizardWindow::WizardSmartMove(QWidget*&) { missingMember(); }
std::optional<int16_t> WizardWindow::WizardStart(rt::Variant&, rt::Variant&, rt::Variant&, rt::Variant&)
{
    return std::nullopt;
}
void WizardWindow::WizardOptionsSetup(bool) { missingMember(); }
std::optional<int16_t> WizardWindow::WizardNextAbort(int16_t&) { return std::nullopt; }
void WizardWindow::WizardNextFinish(int16_t&) {}
std::optional<int16_t> WizardWindow::WizardBackAbort(int16_t&) { return std::nullopt; }
void WizardWindow::WizardFinish(rt::Variant&, rt::Variant&, rt::Variant&, rt::Variant&) { missingMember(); }
void WizardWindow::WizardCancel(rt::Variant&, rt::Variant&, rt::Variant&, rt::Variant&) {}
void WizardWindow::WizardUnload() {}

void WizardWindow::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    if (wizardobj)
        wizardobj->WizardForm_Resize();
}

void WizardWindow::keyPressEvent(QKeyEvent* e)
{
    if (wizardobj) {
        int16_t key = int16_t(e->key() == Qt::Key_F1 ? 112 : 0);
        int16_t shift = 0;
        wizardobj->WizardForm_KeyDown(key, shift);
    }
    // No close box: Esc does not end the run.
    if (e->key() == Qt::Key_Escape)
        return;
    QDialog::keyPressEvent(e);
}

bool WizardWindow::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F1 && wizardobj) {
        err::guard([this] {
            int16_t key = 112, shift = 0;
            wizardobj->WizardForm_KeyDown(key, shift);
        });
        return true;
    }
    return ui::Guarded<QDialog>::eventFilter(watched, e);
}

void WizardWindow::changeEvent(QEvent* e)
{
    QDialog::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && isActiveWindow() && wizardobj)
        wizardobj->WizardForm_Activate();
}

void WizardWindow::focusInEvent(QFocusEvent* e)
{
    QDialog::focusInEvent(e);
    if (wizardobj)
        wizardobj->WizardForm_GotFocus();
}

void WizardWindow::previewKeys()
{
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
}

// ---------------------------------------------------------------------------------------------
// The frame

WizObj::~WizObj() = default;

void WizObj::resetPointer()
{
    ui::setMousePointer(ui::vbArrow);
    ui::setMousePointer(ui::vbDefault);
}

int WizObj::helpContextOf(int topic) const
{
    if (topic < 0 || topic >= NumberTopics)
        return 0;
    return TopicPicture[size_t(topic)]->property("HelpContextID").toInt();
}

void WizObj::takePanel(int topic, QWidget* panel)
{
    TopicPicture[size_t(topic)] = panel;
    panel->hide();
    oldparent[size_t(topic)] = panel->parentWidget();
    panel->setParent(WizForm);
    panel->hide();
}

rt::Variant WizObj::Run2(int16_t mode, WizardWindow* frm, QPushButton* hlpbtn, QPushButton* BackBtn,
                         QPushButton* NextBtn, QPushButton* Cancelbtn, const std::vector<QWidget*>& panels)
{
    CORV_PROC("WizObj", "Run2");
    WizForm = frm;
    HelpButton = hlpbtn;
    BackButton = BackBtn;
    NextButton = NextBtn;
    CancelButton = Cancelbtn;
    err::ignoreErrors([&] { frm->wizardobj = this; });
    NumberTopics = int16_t(panels.size());
    if (NumberTopics < 1)
        err::raise(9, QStringLiteral("Subscript out of range"));
    TopicPicture.resize(size_t(NumberTopics));
    oldparent.resize(size_t(NumberTopics));
    TopicSkip.resize(NumberTopics);
    for (int k = 0; k < NumberTopics; ++k)
        takePanel(k, panels[size_t(k)]);
    ui::connect(hlpbtn, &QPushButton::clicked, frm, [this] { HelpButton_Click(); });
    ui::connect(BackBtn, &QPushButton::clicked, frm, [this] { BackButton_Click(); });
    ui::connect(NextBtn, &QPushButton::clicked, frm, [this] { NextButton_Click(); });
    ui::connect(Cancelbtn, &QPushButton::clicked, frm, [this] { CancelButton_Click(); });

    minimum_width = WizardRules::minimumWidth(widthTwips(panels[0]), ui::twipsPerPixelX());
    minimum_height = WizardRules::minimumHeight(heightTwips(panels[0]), heightTwips(hlpbtn), ui::twipsPerPixelY());
    frm->resize(ui::twipsToPixelsX(minimum_width), ui::twipsToPixelsY(minimum_height));
    WizardForm_Resize();

    QWidget* align = alignform;
    frm->WizardSmartMove(align);
    alignform = align;

    int16_t i = 0;
    err::ignoreErrors([&] { i = frm->WizardStart(Result, result2, result3, result4).value_or(0); });
    if (i >= 0) {
        if (OPTIONBUTTONFLAG)
            frm->WizardOptionsSetup(false);
        i = int16_t(WizardRules::firstTopic(TopicSkip, i, NumberTopics));
        TopicJump(i);
        if (!KeepHourGlassAfterLoad)
            resetPointer();
        finishedmode = mode;
        err::ignoreErrors([&] {
            if (ui::headlessDisplay()) {
                ui::singleShot(ui::headlessAnswerMs(), frm, [this] {
                    if (WizForm && WizForm->isVisible())
                        CancelButton_Click();
                });
            }
            frm->exec();
        });
    }
    if (finishedmode == 0) {
        err::ignoreErrors([&] { frm->wizardobj = nullptr; });
        frm->hide();
        alignform = nullptr;
        WizForm = nullptr;
        return rt::Variant::fromBoolean(!Result.isEmpty());
    }
    return rt::Variant();
}

void WizObj::TopicJump(int16_t topic)
{
    CORV_PROC("WizObj", "TopicJump");
    if (topic < 0 || topic >= NumberTopics)
        return;
    const int16_t oldtopic = CurrentTopic;
    CurrentTopic = topic;
    const bool nextflag = WizardRules::nextFlag(TopicSkip, CurrentTopic, NumberTopics);
    const bool backflag = CurrentTopic > 0 && WizardRules::backFlag(TopicSkip, CurrentTopic);
    QWidget* p = TopicPicture[size_t(CurrentTopic)];
    p->raise();
    p->show();
    if (oldtopic != topic && oldtopic >= 0 && oldtopic < NumberTopics)
        TopicPicture[size_t(oldtopic)]->hide();
    NextButton->setText(nextflag ? QStringLiteral("&Next >") : QStringLiteral("&Finished"));
    BackButton->setEnabled(backflag);
    if (!chooser::tutorChecked())
        HelpMod::UnloadTutor(false);
    const int id = helpContextOf(CurrentTopic);
    if (id > 0)
        setTutor(id, WizForm && WizForm->isVisible() ? static_cast<QWidget*>(WizForm) : alignform.data(), HelpOnTop);
}

void WizObj::NextButton_Click()
{
    CORV_PROC("WizObj", "NextButton_Click");
    BackButton->setEnabled(true);
    NextButton->setEnabled(true);
    CancelButton->setEnabled(true);
    ui::setMousePointer(ui::vbHourglass);
    int16_t answer = 0;
    err::ignoreErrors([&] { answer = WizForm->WizardNextAbort(CurrentTopic).value_or(0); });
    if (answer == WizardRules::kTrue) {
        if (CurrentTopic == 0)
            BackButton->setEnabled(false);
        resetPointer();
        return;
    }
    const int jump = WizardRules::nextJump(TopicSkip, CurrentTopic, NumberTopics);
    if (jump < NumberTopics) {
        TopicJump(int16_t(jump));
        resetPointer();
        err::ignoreErrors([&] { WizForm->WizardNextFinish(CurrentTopic); });
    } else {
        Halt(0);
    }
}

void WizObj::BackButton_Click()
{
    CORV_PROC("WizObj", "BackButton_Click");
    int16_t answer = 0;
    err::ignoreErrors([&] { answer = WizForm->WizardBackAbort(CurrentTopic).value_or(0); });
    if (answer != 0)
        return;
    TopicJump(int16_t(WizardRules::backJump(TopicSkip, CurrentTopic)));
}

void WizObj::CancelButton_Click()
{
    CORV_PROC("WizObj", "CancelButton_Click");
    Halt(1);
}

void WizObj::Halt(int16_t CancelFlag)
{
    CORV_PROC("WizObj", "Halt");
    HelpMod::UnloadTutor(chooser::tutorChecked());
    for (int k = 0; k < NumberTopics; ++k) {
        QWidget* saved = oldparent[size_t(k)];
        if (saved != WizForm.data())
            TopicPicture[size_t(k)]->setParent(saved);
    }
    if (CancelFlag == 0) {
        WizForm->WizardFinish(Result, result2, result3, result4);
    } else {
        err::ignoreErrors([&] { WizForm->WizardCancel(Result, result2, result3, result4); });
        Result = rt::Variant();
    }
    err::ignoreErrors([&] { WizForm->WizardUnload(); });
    if (QWidget* m = chooser::mainWindow())
        m->setEnabled(true);
    if (WizForm->isVisible()) {
        WizForm->hide();
        err::ignoreErrors([] {
            for (QWidget* w : QApplication::topLevelWidgets())
                w->update();
        });
    }
    if (finishedmode == 1) {
        if (Finished_Insert_Prediction)
            Finished_Insert_Prediction(graph, *this, CancelFlag == 0);
        err::ignoreErrors([&] { WizForm->wizardobj = nullptr; });
        alignform = nullptr;
        WizForm = nullptr;
    }
}

void WizObj::HelpButton_Click()
{
    CORV_PROC("WizObj", "HelpButton_Click");
    const int id = helpContextOf(CurrentTopic);
    if (id > 0)
        QORTEX1::FormSmartMove(WizForm, id, alignform, HelpOnTop ? -1 : 0, true);
    else
        ui::MsgBox(QStringLiteral("No help topic is set for this wizard screen."), ui::vbInformation, QString());
}

void WizObj::WizardForm_Activate()
{
    if (HelpMod::globals().CurrentTutorTopic == -1)
        setTutor(helpContextOf(CurrentTopic), WizForm, HelpOnTop);
}

void WizObj::WizardForm_KeyDown(int16_t& KeyCode, int16_t&)
{
    if (KeyCode == 112)
        HelpButton_Click();
}

void WizObj::WizardForm_Resize()
{
    CORV_PROC("WizObj", "WizardForm_Resize");
    if (!WizForm || WizForm->isMinimized() || !CancelButton)
        return;
    const float width = widthTwips(WizForm), height = heightTwips(WizForm);
    if (minimum_width - 10 > width) {
        WizForm->resize(ui::twipsToPixelsX(minimum_width), WizForm->height());
        return;
    }
    if (minimum_height - 10 > height) {
        WizForm->resize(WizForm->width(), ui::twipsToPixelsY(minimum_height));
        return;
    }
    if (!WizForm->StatusBar1)
        missingMember();
    const WizardRules::Layout l =
        WizardRules::layout(width, height, ui::twipsPerPixelX(), ui::twipsPerPixelY(), OPTIONBUTTONFLAG);
    // The status bar docks at the bottom.
    WizForm->StatusBar1->setGeometry(0, WizForm->height() - WizForm->StatusBar1->sizeHint().height(), WizForm->width(),
                                     WizForm->StatusBar1->sizeHint().height());
    setTwips(CancelButton, l.cancel);
    setTwips(NextButton, l.next);
    setTwips(BackButton, l.back);
    setTwips(HelpButton, l.help);
    if (OPTIONBUTTONFLAG)
        setTwips(OPTIONBUTTON, l.options);
    for (int k = 0; k < NumberTopics; ++k)
        setTwips(TopicPicture[size_t(k)], l.panel);
}

namespace {
struct ConfigureFormSlot {
    ConfigureFormDisplay display;
};
} // namespace

void setConfigureFormDisplay(ConfigureFormDisplay display)
{
    AppContext::current().state<ConfigureFormSlot>().display = std::move(display);
}

rt::Collection& WizObj::OptionValues()
{
    if (!OptionValues_)
        OptionValues_ = std::make_shared<rt::Collection>();
    return *OptionValues_;
}

void WizObj::WizOptionSet(const QStringList& OptionNames, const QString& optionname, bool optionvalue, QString& txt)
{
    Qortex2::WizOptionSet(OptionValues(), OptionNames, optionname, optionvalue, txt);
}

void WizObj::OptionButton_Click(const QString& ConfigFormCaption, const Qortex2::OptionTable& table,
                                rt::Collection& DefaultOptionValues, rt::Collection& DefaultOptionNames, int32_t helpid)
{
    CORV_PROC("WizObj", "OptionButton_Click");
    const ConfigureFormDisplay& display = AppContext::current().state<ConfigureFormSlot>().display;
    if (!display || !display(ConfigFormCaption, table, OptionValues(), DefaultOptionValues, DefaultOptionNames, helpid))
        return;
    WizForm->WizardOptionsSetup(true);
    WizardForm_Resize();
}

void WizObj::AddPanel(QWidget* NewPanel)
{
    CORV_PROC("WizObj", "AddPanel");
    ++NumberTopics;
    TopicPicture.resize(size_t(NumberTopics));
    oldparent.resize(size_t(NumberTopics));
    TopicSkip.resize(NumberTopics);
    takePanel(NumberTopics - 1, NewPanel);
    WizardForm_Resize();
}

void WizObj::RemovePanel(int16_t Panel)
{
    CORV_PROC("WizObj", "RemovePanel");
    if (Panel < 0)
        err::raise(9, QStringLiteral("Subscript out of range"));
    if (Panel >= NumberTopics)
        return;
    if (NumberTopics == 1)
        err::raise(9, QStringLiteral("Subscript out of range"));
    QWidget* saved = oldparent[size_t(Panel)];
    if (saved != WizForm.data())
        TopicPicture[size_t(Panel)]->setParent(saved);
    for (int i = Panel; i <= NumberTopics - 2; ++i)
        TopicPicture[size_t(i)] = TopicPicture[size_t(i) + 1];
    --NumberTopics;
    TopicPicture.resize(size_t(NumberTopics));
    oldparent.resize(size_t(NumberTopics));
    TopicSkip.resize(NumberTopics);
}

} // namespace corv
