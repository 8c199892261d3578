#include "core/AppContext.h"
#include "core/ui/MessageBox.h"
#include "TestSupport.h"
#include "core/ui/QtMessageBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace corv;
using namespace corv::ui;

namespace {

class MessageBoxTest : public ::testing::Test {
protected:
    ScopedAppContext ctx{ScopedAppContext::KeepFolders};
};

} // namespace

TEST_F(MessageBoxTest, FakeRecordsTextsByteForByteAndAnswersFromItsScript)
{
    auto box = ScriptedMessageBox::install({vbNo, vbRetry});
    const QString prompt = QString::fromUtf8("Impossible to send the error report automatically !\r\n\r\n"
                                             "Please send the message manually.\r\n  Thank you.\u00e9");
    EXPECT_EQ(MsgBox(prompt, vbYesNo + vbQuestion + vbSystemModal, "Corvane Trader"), vbNo);
    EXPECT_EQ(MsgBox("Again?", vbRetryCancel + vbCritical), vbRetry);
    // Script used up: the default button answers.
    EXPECT_EQ(MsgBox("Sure?", vbYesNoCancel + vbDefaultButton2), vbNo);
    EXPECT_EQ(MsgBox("Done"), vbOK);

    ASSERT_EQ(box->calls.size(), 4u);
    EXPECT_EQ(box->calls[0].prompt.toUtf8(), prompt.toUtf8());
    EXPECT_EQ(box->calls[0].buttons, 4 + 32 + 4096);
    EXPECT_EQ(box->calls[0].title, "Corvane Trader");
    EXPECT_EQ(box->calls[1].buttons, 21);
    EXPECT_TRUE(box->calls[1].title.isNull());
    EXPECT_EQ(box->calls[3].buttons, 0);
}

TEST(MsgBoxFlagsTest, ButtonsAndDefaults)
{
    struct Row {
        int flags;
        std::vector<int> answers;
        int def;
    } rows[] = {
        {vbOKOnly, {vbOK}, vbOK},
        {vbOKCancel + vbDefaultButton2, {vbOK, vbCancel}, vbCancel},
        {vbAbortRetryIgnore + vbDefaultButton3, {vbAbort, vbRetry, vbIgnore}, vbIgnore},
        {vbYesNoCancel + vbExclamation, {vbYes, vbNo, vbCancel}, vbYes},
        {vbYesNo + vbInformation + vbDefaultButton2, {vbYes, vbNo}, vbNo},
        {vbRetryCancel + vbDefaultButton3, {vbRetry, vbCancel}, vbRetry}, // no third button
    };
    for (const Row& r : rows) {
        EXPECT_EQ(msgBoxAnswers(r.flags), r.answers) << r.flags;
        EXPECT_EQ(msgBoxDefaultAnswer(r.flags), r.def) << r.flags;
    }
    EXPECT_EQ(vbOK + vbCancel + vbAbort + vbRetry + vbIgnore + vbYes + vbNo, 28);
}

TEST_F(MessageBoxTest, RealBoxShowsTheFlagsAndAnswersWithTheCodes)
{
    QString seenTitle, seenText;
    QMessageBox::Icon seenIcon = QMessageBox::NoIcon;
    int buttons = 0;
    QTimer::singleShot(0, [&] {
        CORV_WAIT_FOR(qobject_cast<QMessageBox*>(QApplication::activeModalWidget()), 5000);
        auto* mb = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        seenTitle = mb->windowTitle();
        seenText = mb->text();
        seenIcon = mb->icon();
        buttons = int(mb->buttons().size());
        QTest::keyClick(mb, Qt::Key_Return); // the default button
    });
    const int answer = QtMessageBoxService().msgBox("Save the chart?\r\nNow", vbYesNo + vbQuestion + vbDefaultButton2, "");
    EXPECT_EQ(answer, vbNo);
    EXPECT_EQ(seenTitle, "Corvane Trader");
    EXPECT_EQ(seenText, "Save the chart?\nNow");
    EXPECT_EQ(seenIcon, QMessageBox::Question);
    EXPECT_EQ(buttons, 2);

    QTimer::singleShot(0, [&] {
        CORV_WAIT_FOR(qobject_cast<QMessageBox*>(QApplication::activeModalWidget()), 5000);
        auto* mb = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        seenTitle = mb->windowTitle();
        QTest::keyClick(mb, Qt::Key_Escape);
    });
    setProgramTitle("Other");
    EXPECT_EQ(QtMessageBoxService().msgBox("x", vbOKCancel, ""), vbCancel);
    EXPECT_EQ(seenTitle, "Other");
}

TEST_F(MessageBoxTest, RealBoxAnswersItsDefaultButtonByItselfWhenNobodyCanSeeIt)
{
    ASSERT_TRUE(headlessDisplay()); // the tests run on the offscreen platform
    headlessAnswerMs() = 20;
    EXPECT_EQ(QtMessageBoxService().msgBox("Load the chart?", vbYesNo + vbDefaultButton2, ""), vbNo);
    EXPECT_EQ(QtMessageBoxService().msgBox("Done.", vbOKOnly, ""), vbOK);
}
