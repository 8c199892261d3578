#include "dialogs/RenameForm.h"

#include "core/AppContext.h"
#include "core/err/ProcFrame.h"
#include "core/helpers/DialogPlacement.h"
#include "core/ui/Connect.h"
#include "core/ui/Cursor.h"
#include "core/ui/InputBox.h"
#include "core/ui/MessageBox.h"
#include "core/ui/Twips.h"
#include "dialogs/DialogSupport.h"
#include "dialogs/FileDialog.h"
#include "dialogs/MessageBoxRules.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace corv {

namespace {

int px(float twips) { return ui::twipsToPixelsX(twips); }
int py(float twips) { return ui::twipsToPixelsY(twips); }

struct RenameState {
    QString returntext;
};

} // namespace

QString& RenameForm::returntext()
{
    return AppContext::current().state<RenameState>().returntext;
}

RenameForm::RenameForm(QWidget* parent)
    : ui::Guarded<QDialog>(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("RenameForm"));
    setWindowTitle(QStringLiteral("Rename"));
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setGeometry(px(120), py(360), px(5292), py(288));
    auto button = [this](const char* name, const char* caption, float left) {
        auto* b = new QPushButton(QString::fromLatin1(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(px(left), py(960), px(1692), py(372));
        b->setAutoDefault(false);
        return b;
    };
    Command1 = button("Command1", "&OK", 120);
    Command2 = button("Command2", "&Cancel", 1920);
    Command3 = button("Command3", "&Help", 3720);
    Command1->setDefault(true);
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label1->setGeometry(px(120), py(120), px(5292), py(252));
    setTabOrder(Text1, Command1);
    setTabOrder(Command1, Command2);
    setTabOrder(Command2, Command3);

    ui::connect(Command1, &QPushButton::clicked, this, [this] {
        returntext() = Text1->text();
        hide();
        done(QDialog::Accepted);
    });
    ui::connect(Command2, &QPushButton::clicked, this, [this] {
        returntext().clear();
        hide();
        done(QDialog::Rejected);
    });
    ui::connect(Command3, &QPushButton::clicked, this, [this] {
        CORV_PROC("RenameForm", "Command3_Click");
        QORTEX1::FormSmartMove(this, helpContext_, chooser::mainWindow(), 0, true);
    });
    setFixedSize(px(5535), py(1440));
}

void RenameForm::keyPressEvent(QKeyEvent* e)
{
    // Esc is Cancel's key; without Cancel it does nothing.
    if (e->key() == Qt::Key_Escape) {
        if (Command2->isVisible())
            Command2->click();
        return;
    }
    QDialog::keyPressEvent(e);
}

QString RenameForm::InputBox(const QString& Label, const QString& FormCaption, const QString& InitialValue,
                             int16_t HelpContext, bool OKOnly)
{
    CORV_PROC("RenameForm", "InputBox");
    const int pointer = ui::mousePointer();
    ui::setMousePointer(ui::vbArrow);
    Label1->setText(Label);
    setWindowTitle(FormCaption);
    Text1->setText(InitialValue);
    Text1->setSelection(0, int(InitialValue.size()));
    helpContext_ = HelpContext;
    if (OKOnly) {
        Label1->setWordWrap(true);
        Label1->resize(px(5430), Label1->height());
        Label1->resize(Label1->width(), std::max(0, Label1->heightForWidth(Label1->width())));
        const MessageBoxRules::InputLayout l = MessageBoxRules::okOnlyLayout(float(ui::pixelsToTwipsY(Label1->height())));
        Text1->move(Text1->x(), py(l.text1Top));
        Command1->move(px(l.okLeft), py(l.okTop));
        Command2->hide();
        Command3->hide();
        // The outer size less the frame and title bar that the window system adds.
        setFixedSize(px(l.windowWidth) - (frameGeometry().width() - width()),
                     py(l.windowHeight) - (frameGeometry().height() - height()));
    }
    QORTEX1::FormSmartMove(this, HelpContext, chooser::mainWindow(), 0, false);
    Text1->setFocus();
    dialogs::execModal(*this, [this] { Command1->click(); });
    ui::setMousePointer(pointer);
    return returntext();
}

QString InputBox(const QString& Label, const QString& FormCaption, const QString& InitialValue,
                 int16_t HelpContext, bool OKOnly)
{
    RenameForm form(chooser::mainWindow());
    return form.InputBox(Label, FormCaption, InitialValue, HelpContext, OKOnly);
}

namespace {

class RenameInputBoxes : public ui::InputBoxService {
public:
    QString inputBox(const QString& Label, const QString& FormCaption, const QString& InitialValue, int16_t HelpContext,
                     bool OKOnly) override
    {
        return corv::InputBox(Label, FormCaption, InitialValue, HelpContext, OKOnly);
    }
};

} // namespace

void installInputBoxes()
{
    ui::setDefaultInputBoxes([] { return std::make_shared<RenameInputBoxes>(); });
}

} // namespace corv
