#include "core/AppContext.h"
#include "core/ui/Cursor.h"
#include "core/ui/Twips.h"
#include "dialogs/MessageBox.h"
#include "dialogs/MessageBoxRules.h"
#include "dialogs/RenameForm.h"
#include "DialogTestSupport.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace corv;

namespace {

using corv::test::onNextModal;

} // namespace

TEST(MessageBoxRules, ButtonPlacesAndHeights)
{
    const MessageBoxRules::Layout two = MessageBoxRules::msgBoxLayout(600, 291, true, 270);
    EXPECT_TRUE(two.twoButtons);
    EXPECT_FLOAT_EQ(two.yesLeft, 2733);
    EXPECT_FLOAT_EQ(two.noLeft, 4065);
    EXPECT_FLOAT_EQ(two.buttonTop, 180 + 600 + 240);
    EXPECT_FLOAT_EQ(two.windowHeight, 270 + 180 + 600 + 240 + 372 + 240);
    for (int32_t b : {64, 65}) {
        const MessageBoxRules::Layout one = MessageBoxRules::msgBoxLayout(600, b, true, 270);
        EXPECT_FALSE(one.twoButtons);
        EXPECT_FLOAT_EQ(one.yesLeft, 3399);
    }
    EXPECT_TRUE(MessageBoxRules::msgBoxLayout(600, 0, true, 270).twoButtons);   // 0 is not told apart
    EXPECT_FALSE(MessageBoxRules::msgBoxLayout(600, 291, false, 270).twoButtons); // modeless

    const MessageBoxRules::InputLayout in = MessageBoxRules::okOnlyLayout(750);
    EXPECT_FLOAT_EQ(in.text1Top, 120 + 750 + 120);
    EXPECT_FLOAT_EQ(in.okLeft, 5670);
    EXPECT_FLOAT_EQ(in.okTop, 120);
    EXPECT_FLOAT_EQ(in.windowWidth, 7602);
    EXPECT_FLOAT_EQ(in.windowHeight, in.text1Top + 288 + 120 + 360);
}

class MessageBoxFormTest : public ::testing::Test {
protected:
    ScopedAppContext ctx;
};

TEST_F(MessageBoxFormTest, ModalAnswersSixSevenAndOkAnswersSix)
{
    struct Row {
        const char* name;
        int32_t buttons;
        enum { Enter, Esc, Yes, EscThenOk } action;
        int32_t expected;
        bool twoButtons;
    } rows[] = {
        {"enter is No", 291, Row::Enter, 7, true},
        {"esc is No", 291, Row::Esc, 7, true},
        {"yes", 291, Row::Yes, 6, true},
        {"zero shows two buttons", 0, Row::Yes, 6, true},
        {"ok answers six", 65, Row::Enter, 6, false},
        {"esc does nothing without No", 64, Row::EscThenOk, 6, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        MessageBox box;
        bool noShown = false, stillOpenAfterEsc = false;
        QString yesText, focused, title;
        onNextModal<MessageBox>([&](MessageBox* b) {
            noShown = b->BtnNo->isVisible();
            yesText = b->BtnYes->text();
            title = b->windowTitle();
            focused = b->focusWidget() ? b->focusWidget()->objectName() : "";
            switch (r.action) {
            case Row::Enter:
                QTest::keyClick(b->focusWidget() ? b->focusWidget() : b, Qt::Key_Return);
                break;
            case Row::Esc:
                QTest::keyClick(b, Qt::Key_Escape);
                break;
            case Row::Yes:
                QTest::mouseClick(b->BtnYes, Qt::LeftButton);
                break;
            case Row::EscThenOk:
                QTest::keyClick(b, Qt::Key_Escape);
                stillOpenAfterEsc = b->isVisible();
                QTest::mouseClick(b->BtnYes, Qt::LeftButton);
                break;
            }
        });
        EXPECT_EQ(box.Msg_Box("Do you agree with the terms of using integrated trading?", r.buttons, "", true, 255),
                  r.expected);
        EXPECT_EQ(noShown, r.twoButtons);
        EXPECT_EQ(yesText, r.twoButtons ? "&Yes" : "OK");
        EXPECT_EQ(focused, r.twoButtons ? "BtnNo" : "BtnYes");
        EXPECT_EQ(title, "Corvane Trader");
        EXPECT_EQ(box.Label1->palette().color(QPalette::WindowText), QColor(255, 0, 0));
        if (r.action == Row::EscThenOk) {
            EXPECT_TRUE(stillOpenAfterEsc);
        }
    }
}

TEST_F(MessageBoxFormTest, ModelessReturnsAtOnceUnlessAModalWindowIsOpen)
{
    MessageBox box;
    EXPECT_EQ(box.Msg_Box("Order filled", 65, "Broker", false, 0), 0);
    EXPECT_TRUE(box.isVisible());
    EXPECT_FALSE(box.BtnNo->isVisible());
    EXPECT_EQ(box.windowTitle(), "Broker");
    EXPECT_EQ(box.Label1->palette().color(QPalette::WindowText), QApplication::palette().color(QPalette::ButtonText));
    QTest::mouseClick(box.BtnYes, Qt::LeftButton);
    EXPECT_FALSE(box.isVisible());
    EXPECT_EQ(box.returnval, 6);

    // Asked while a modal window is open: shown modal with one button.
    QDialog modal;
    int32_t nested = -1;
    bool nestedNo = true;
    QTimer::singleShot(0, [&] {
        CORV_WAIT_FOR(QApplication::activeModalWidget() == &modal, 5000);
        MessageBox inner;
        onNextModal<MessageBox>([&](MessageBox* b) {
            nestedNo = b->BtnNo->isVisible();
            QTest::mouseClick(b->BtnYes, Qt::LeftButton);
        });
        nested = inner.Msg_Box("About to establish a connection with the broker", 65, "Broker", false, 0);
        modal.accept();
    });
    modal.exec();
    EXPECT_EQ(nested, 6);
    EXPECT_FALSE(nestedNo);
}

TEST_F(MessageBoxFormTest, LongerPromptMakesATallerWindowOfTheSameWidth)
{
    MessageBox a, b;
    a.Msg_Box("One line", 65, "", false, 0);
    QString longText;
    for (int i = 0; i < 12; ++i)
        longText += "Line of the message that goes on\r";
    b.Msg_Box(longText, 65, "", false, 0);
    EXPECT_EQ(a.width(), b.width());
    EXPECT_GT(b.height(), a.height() + 100);
    a.hide();
    b.hide();
}

TEST_F(MessageBoxFormTest, InputBoxAnswersTheEntryOrEmpty)
{
    struct Row {
        const char* name;
        bool okOnly;
        std::function<void(RenameForm*)> act;
        QString expected;
    } rows[] = {
        {"typing replaces the selected text",
         false,
         [](RenameForm* f) {
             QTest::keyClicks(f->Text1, "Gold");
             QTest::keyClick(f->Text1, Qt::Key_Return);
         },
         "Gold"},
        {"ok keeps the initial text", false, [](RenameForm* f) { QTest::mouseClick(f->Command1, Qt::LeftButton); },
         "New Folder"},
        {"esc cancels", false, [](RenameForm* f) { QTest::keyClick(f->Text1, Qt::Key_Escape); }, ""},
        {"ok on an empty entry", false,
         [](RenameForm* f) {
             QTest::keyClick(f->Text1, Qt::Key_Backspace);
             QTest::keyClick(f->Text1, Qt::Key_Return);
         },
         ""},
        {"ok only: esc does nothing",
         true,
         [](RenameForm* f) {
             QTest::keyClick(f->Text1, Qt::Key_Escape);
             EXPECT_TRUE(f->isVisible());
             EXPECT_FALSE(f->Command2->isVisible());
             EXPECT_FALSE(f->Command3->isVisible());
             QTest::keyClicks(f->Text1, "MyRSI");
             QTest::keyClick(f->Text1, Qt::Key_Return);
         },
         "MyRSI"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        int pointerInside = -1;
        QString caption;
        onNextModal<RenameForm>([&](RenameForm* f) {
            pointerInside = ui::mousePointer();
            caption = f->windowTitle();
            r.act(f);
        });
        ui::setMousePointer(ui::vbHourglass);
        EXPECT_EQ(InputBox("Enter a the name for the new folder:", "New Folder", r.okOnly ? "" : "New Folder", 92, r.okOnly),
                  r.expected);
        EXPECT_EQ(pointerInside, ui::vbArrow);
        EXPECT_EQ(ui::mousePointer(), ui::vbHourglass);
        EXPECT_EQ(caption, "New Folder");
    }
}

TEST_F(MessageBoxFormTest, OkOnlyInputBoxGrowsWithItsWrappedPrompt)
{
    RenameForm shortForm, longForm;
    int shortHeight = 0, longHeight = 0, okLeft = 0;
    onNextModal<RenameForm>([&](RenameForm* f) {
        shortHeight = f->frameGeometry().height();
        QTest::mouseClick(f->Command1, Qt::LeftButton);
    });
    shortForm.InputBox("Name:", "Rename Custom Indicator", "", 0, true);
    QString prompt = "The custom indicator MyRSI that you are trying to use differs from the custom indicator of the "
                     "same name that is saved on disk.\r\r";
    prompt += prompt + prompt;
    onNextModal<RenameForm>([&](RenameForm* f) {
        longHeight = f->frameGeometry().height();
        okLeft = f->Command1->x();
        QTest::mouseClick(f->Command1, Qt::LeftButton);
    });
    longForm.InputBox(prompt, "Rename Custom Indicator", "", 0, true);
    EXPECT_GT(longHeight, shortHeight);
    EXPECT_EQ(okLeft, ui::twipsToPixelsX(5670));
}
