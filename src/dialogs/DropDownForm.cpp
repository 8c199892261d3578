#include "dialogs/DropDownForm.h"

#include "core/err/ProcFrame.h"
#include "core/forms/Titlefrm.h"
#include "core/helpers/Paths.h"
#include "core/rt/Clock.h"
#include "core/ui/Connect.h"
#include "core/ui/MessageBox.h"
#include "core/ui/Twips.h"
#include "dialogs/DialogSupport.h"
#include "dialogs/FileDialog.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>
#include <QVBoxLayout>

namespace corv {

namespace DropDownRules {

Place place(bool childMode, float btnx, float btny, float btnHeight, float ownerLeft, float ownerTop, double tppx,
            double tppy, int cxBorder, int cyBorder, int cySize)
{
    Place p;
    if (childMode) {
        p.left = btnx;
        p.top = float(btny + btnHeight + 2 * tppy);
    } else {
        p.left = float(ownerLeft + 2 * cxBorder * tppx + btnx);
        p.top = float(ownerTop + (cySize + 2 * cyBorder) * tppy + btny + btnHeight + 2 * tppy);
    }
    return p;
}

int32_t preselect(int32_t DropDownIndex, int32_t param2, int32_t param3)
{
    if (param2 <= 0)
        return 0;
    return DropDownIndex == 1 ? QORTEX1::zzz_GetDropDownColorIndex(param2)
                              : QORTEX1::zzz_GetDropDownStyleIndex(param2, param3);
}

bool mayHide(double shownSeconds, double nowSeconds)
{
    return nowSeconds - shownSeconds >= 0.45;
}

} // namespace DropDownRules

namespace {

double nowSeconds()
{
    return rt::Clock::current().now() * 86400.0;
}

QIcon swatch(int32_t color)
{
    QPixmap pm(16, 16);
    pm.fill(dialogs::windowsColor(color));
    QPainter(&pm).drawRect(0, 0, 15, 15);
    return QIcon(pm);
}

QToolButton* pickerButton(QWidget* parent, const QString& name, int picture)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setCheckable(true);
    b->setAutoRaise(true);
    b->setProperty("Picture", picture);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

} // namespace

DropDownForm::DropDownForm() : ui::Guarded<QWidget>(nullptr, Qt::Popup | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("DropDownForm"));
    setWindowTitle(QStringLiteral("Form2"));
    Color_Toolbar = new QWidget(this);
    Color_Toolbar->setObjectName(QStringLiteral("Color_Toolbar"));
    auto* grid = new QGridLayout(Color_Toolbar);
    grid->setContentsMargins(1, 1, 1, 1);
    grid->setSpacing(1);
    colorButtons.push_back(nullptr);
    for (int k = 1; k <= 48; ++k) {
        QToolButton* b = pickerButton(Color_Toolbar, QStringLiteral("Color%1").arg(k), k);
        b->setIcon(swatch(QORTEX1::zzz_GetDropDownColor(k + 9)));
        grid->addWidget(b, (k - 1) / 4, (k - 1) % 4);
        ui::connect(b, &QToolButton::clicked, this, [this, k] { buttonClick(k, "ClrTl BC"); });
        colorButtons.push_back(b);
    }
    Style_Toolbar = new QWidget(this);
    Style_Toolbar->setObjectName(QStringLiteral("Style_Toolbar"));
    auto* column = new QVBoxLayout(Style_Toolbar);
    column->setContentsMargins(1, 1, 1, 1);
    column->setSpacing(1);
    styleButtons.push_back(nullptr);
    for (int k = 1; k <= 9; ++k) {
        QToolButton* b = pickerButton(Style_Toolbar, QORTEX1::styleButtonText(k), k);
        b->setText(QORTEX1::styleButtonText(k));
        b->setToolTip(QORTEX1::styleButtonText(k));
        column->addWidget(b);
        ui::connect(b, &QToolButton::clicked, this, [this, k] { buttonClick(k, "StyTb BC"); });
        styleButtons.push_back(b);
    }
    Color_Toolbar->adjustSize();
    Style_Toolbar->adjustSize();
}

void DropDownForm::Initialize(DropDownOwner* ParentFrm)
{
    CORV_PROC("DropDownForm", "Initialize");
    ParentForm = ParentFrm;
    QWidget* owner = ParentFrm ? ParentFrm->ownerWindow() : nullptr;
    childMode_ = owner && owner == chooser::mainWindow();
}

void DropDownForm::DisplayDropDown(int32_t DropDownIndex, float btnx, float btny, QToolButton* btn,
                                   int32_t imageoffset, bool Param1, int32_t param2, int32_t param3)
{
    CORV_PROC("DropDownForm", "DisplayDropDown");
    ui::setProgramTitle(QStringLiteral("Corvtrader [DropDown Disp]"));
    QWidget* T = DropDownIndex == 1 ? Color_Toolbar : Style_Toolbar;
    QWidget* owner = ParentForm ? ParentForm->ownerWindow() : nullptr;

    const double tppx = ui::twipsPerPixelX(), tppy = ui::twipsPerPixelY();
    const float btnHeight = btn ? float(ui::pixelsToTwipsY(btn->height())) : 0;
    QPoint ownerPos = owner ? owner->frameGeometry().topLeft() : QPoint();
    const DropDownRules::Place p =
        DropDownRules::place(childMode_, btnx, btny, btnHeight, float(ownerPos.x() * tppx), float(ownerPos.y() * tppy),
                             tppx, tppy, 1, 1, 18);
    QPoint at(ui::twipsToPixelsX(p.left), ui::twipsToPixelsY(p.top));
    // Child mode places in the main window's client co-ordinates; the popup itself lives on the
    // screen.
    if (childMode_ && owner)
        at = owner->mapToGlobal(at);
    T->move(0, 0);
    for (QToolButton* b : colorButtons)
        if (b)
            b->setChecked(false);
    for (QToolButton* b : styleButtons)
        if (b)
            b->setChecked(false);
    const int32_t pre = DropDownRules::preselect(DropDownIndex, param2, param3);
    if (DropDownIndex == 1) {
        if (pre > 0 && pre <= 48)
            colorButtons[size_t(pre)]->setChecked(true);
    } else {
        for (int k = 1; k <= 3; ++k)
            styleButtons[size_t(k)]->setEnabled(Param1);
        if (pre > 0 && pre <= 9)
            styleButtons[size_t(pre)]->setChecked(true);
    }
    Color_Toolbar->setVisible(DropDownIndex == 1);
    Style_Toolbar->setVisible(DropDownIndex == 2);
    setGeometry(QRect(at, T->size()));
    SourceButton = btn;
    SourceImageOffset = imageoffset;
    DropDownShow_TimeStamp = nowSeconds();
    show();
}

void DropDownForm::buttonClick(int picture, const char* cause)
{
    CORV_PROC("DropDownForm", "Toolbar_ButtonClick");
    if (!SourceButton)
        return;
    const int pictureNumber = picture + SourceImageOffset;
    SourceButton->setProperty("Picture", pictureNumber);
    if (SourceImageOffset == 9)
        SourceButton->setIcon(swatch(QORTEX1::zzz_GetDropDownColor(pictureNumber)));
    else
        SourceButton->setText(QORTEX1::styleButtonText(pictureNumber));
    QToolButton* button = SourceButton;
    if (ParentForm)
        ParentForm->DropDownForm_CallBack(button);
    SourceButton = nullptr;
    HideForm(QString::fromLatin1(cause));
}

bool DropDownForm::hideNow()
{
    if (!DropDownRules::mayHide(DropDownShow_TimeStamp, nowSeconds()))
        return false;
    hiding_ = true;
    hide();
    hiding_ = false;
    return true;
}

void DropDownForm::HideForm(const QString& TriggerEventText)
{
    CORV_PROC("DropDownForm", "HideForm");
    Q_UNUSED(TriggerEventText);
    hideNow();
}

void DropDownForm::closeEvent(QCloseEvent* e)
{
    // A click elsewhere closes the popup: that is activity in the owner, which clears the
    // owner's mouse-over flag; within 0.45 seconds of the showing the picker stays open.
    if (hiding_) {
        e->accept();
        return;
    }
    if (ParentForm)
        ParentForm->clearMouseOverFlag();
    if (DropDownRules::mayHide(DropDownShow_TimeStamp, nowSeconds()))
        e->accept();
    else
        e->ignore();
}

void DropDownForm::keyPressEvent(QKeyEvent* e)
{
    CORV_PROC("DropDownForm", "Form_KeyDown");
    bugReportKey(e->key(), e->modifiers());
}

} // namespace corv
