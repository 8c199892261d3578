#include "dialogs/MessageBox.h"

#include "core/err/ProcFrame.h"
#include "core/startup/StartupState.h"
#include "core/ui/Connect.h"
#include "core/ui/MessageBox.h"
#include "core/ui/Twips.h"
#include "dialogs/DialogSupport.h"
#include "dialogs/FileDialog.h"
#include "dialogs/MessageBoxRules.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTimer>

namespace corv {

namespace {

QString productTitle()
{
    const QString t = QORTEX1::startupGlobals().MSGBOXTITLE;
    return t.isEmpty() ? ui::programTitle() : t;
}

int px(float twips) { return ui::twipsToPixelsX(twips); }
int py(float twips) { return ui::twipsToPixelsY(twips); }

} // namespace

MessageBox::MessageBox(QWidget* owner)
    : ui::Guarded<QDialog>(owner ? owner : chooser::mainWindow(),
                           Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("MessageBox"));
    setWindowTitle(productTitle());
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label1->setGeometry(px(180), py(180), px(7530), py(255));
    BtnNo = new QPushButton(QStringLiteral("&No"), this);
    BtnNo->setObjectName(QStringLiteral("BtnNo"));
    BtnNo->setGeometry(px(3840), py(3540), px(1092), py(372));
    BtnYes = new QPushButton(QStringLiteral("&Yes"), this);
    BtnYes->setObjectName(QStringLiteral("BtnYes"));
    BtnYes->setGeometry(px(2520), py(3540), px(1092), py(372));
    setTabOrder(BtnNo, BtnYes);
    BtnNo->setDefault(true);
    ui::connect(BtnYes, &QPushButton::clicked, this, [this] { answer(6); });
    ui::connect(BtnNo, &QPushButton::clicked, this, [this] { answer(7); });
    setFixedSize(px(7875), py(4050));
}

void MessageBox::answer(int32_t code)
{
    returnval = code;
    hide();
    if (isModal())
        done(code);
}

void MessageBox::keyPressEvent(QKeyEvent* e)
{
    // Esc is the No button's key; while No is hidden it does nothing.
    if (e->key() == Qt::Key_Escape) {
        if (BtnNo->isVisible())
            BtnNo->click();
        return;
    }
    QDialog::keyPressEvent(e);
}

void MessageBox::closeEvent(QCloseEvent* e)
{
    // A close through the system's key answers what the last button answered.
    QDialog::closeEvent(e);
}

int32_t MessageBox::showModal()
{
    setModal(true);
    dialogs::execModal(*this, [this] { (BtnNo->isVisible() ? BtnNo : BtnYes)->click(); });
    return returnval;
}

int32_t MessageBox::Msg_Box(const QString& Prompt, int32_t Buttons, const QString& Title, bool Modal,
                            int32_t TextColor)
{
    CORV_PROC("MessageBox", "Msg_Box");
    setWindowTitle(Title.isEmpty() ? productTitle() : Title);
    QPalette pal = Label1->palette();
    const QColor color =
        TextColor == 0 ? QApplication::palette().color(QPalette::ButtonText) : dialogs::windowsColor(TextColor);
    pal.setColor(QPalette::WindowText, color);
    Label1->setPalette(pal);

    QString shown = Prompt;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    Label1->setText(shown);
    const int labelPx = Label1->heightForWidth(Label1->width());
    Label1->resize(Label1->width(), std::max(labelPx, 0));

    // A modeless window cannot stand beside an open modal one: it is shown modal instead, with
    // the one-button layout.
    const bool refused = !Modal && QApplication::activeModalWidget() != nullptr && QApplication::activeModalWidget() != this;
    int tb = style()->pixelMetric(QStyle::PM_TitleBarButtonSize, nullptr, this);
    if (tb <= 0)
        tb = 18;
    const float captionTwips = float(ui::twipsPerPixelY() * tb);
    const MessageBoxRules::Layout l =
        MessageBoxRules::msgBoxLayout(float(ui::pixelsToTwipsY(Label1->height())), Buttons, Modal, captionTwips);
    if (l.twoButtons) {
        BtnYes->setText(QStringLiteral("&Yes"));
        BtnNo->show();
        BtnNo->move(px(l.noLeft), py(l.buttonTop));
        BtnYes->setAutoDefault(false);
        BtnNo->setFocus();
    } else {
        BtnYes->setText(QStringLiteral("OK"));
        BtnNo->hide();
        BtnYes->setAutoDefault(true);
        BtnYes->setFocus();
    }
    BtnYes->move(px(l.yesLeft), py(l.buttonTop));
    setFixedSize(width(), std::max(1, py(l.windowHeight - captionTwips)));

    if (Modal || refused)
        return showModal();
    setModal(false);
    show();
    return 0;
}

} // namespace corv
