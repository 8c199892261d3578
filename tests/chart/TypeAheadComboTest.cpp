// The type-ahead helper on a real editable combo box: completion while typing, commit on Enter or
// a choice from the list, revert on Escape or leaving.

#include "chart/TypeAheadCombo.h"

#include "core/AppContext.h"
#include "../support/TestSupport.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

using namespace corv;

namespace {

const QString kSeparator = QString(QChar(0x2014)) + QString(QChar(0x2014));

class TypeAheadComboTest : public ::testing::Test {
protected:
    ScopedAppContext ctx{ScopedAppContext::KeepFolders};
    QWidget window;
    QComboBox* box = new QComboBox(&window);
    QLineEdit* other = new QLineEdit(&window);
    TypeAheadCombo* typeAhead = nullptr;
    int commits = 0, undos = 0;

    void open(const QStringList& entries, int shown = 0)
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(box);
        layout->addWidget(other);
        box->addItems(entries);
        typeAhead = new TypeAheadCombo(box);
        QObject::connect(typeAhead, &TypeAheadCombo::committed, [this] { ++commits; });
        QObject::connect(typeAhead, &TypeAheadCombo::undoRequested, [this] { ++undos; });
        helper().Combo_SetListIndex(box, shown);
        window.show();
        QApplication::setActiveWindow(&window);
        box->setFocus();
        CORV_WAIT_FOR(box->hasFocus(), 2000);
    }
    ComboObject& helper() { return typeAhead->helper(); }
    void type(const QString& keys) { QTest::keyClicks(box, keys); }
    void key(Qt::Key k) { QTest::keyClick(box, k); }
    QString text() const { return box->lineEdit()->text(); }
    QString selected() const { return box->lineEdit()->selectedText(); }
    int caret() const { return box->lineEdit()->cursorPosition(); }
    int index() const { return combobox::listIndex(box); }
};

TEST_F(TypeAheadComboTest, AWholeEntryMatchBeatsAnEarlierPrefixMatch)
{
    open({"MSFT", "MS", "MSA"}, 2);
    box->lineEdit()->selectAll();
    type("m");
    EXPECT_EQ(text(), "MSFT");
    EXPECT_EQ(selected(), "SFT");
    EXPECT_EQ(index(), 0);
    type("s");
    EXPECT_EQ(text(), "MS");
    EXPECT_EQ(selected(), "");
    EXPECT_EQ(caret(), 2);
    EXPECT_EQ(index(), 1);
    EXPECT_EQ(commits + undos, 0);
    key(Qt::Key_Return);
    EXPECT_EQ(commits, 1);
    EXPECT_EQ(helper().oldtext, "MS");
}

TEST_F(TypeAheadComboTest, TheFirstPrefixMatchStaysHoweverShortALaterOne)
{
    open({"XYZ", "ABCD", "AB"});
    box->lineEdit()->selectAll();
    type("a");
    EXPECT_EQ(text(), "ABCD");
    EXPECT_EQ(selected(), "BCD");
}

TEST_F(TypeAheadComboTest, TypedLettersMatchInAnyCaseAndShowTheEntrysOwn)
{
    open({"Acme", "MSFT"});
    box->lineEdit()->selectAll();
    type("ACM");
    EXPECT_EQ(text(), "Acme");
    EXPECT_EQ(selected(), "e");
}

TEST_F(TypeAheadComboTest, EnterCommitsATextThatMatchesNoEntry)
{
    open({"MSFT", "IBM"});
    box->lineEdit()->selectAll();
    type("zq");
    EXPECT_EQ(text(), "zq");
    EXPECT_EQ(caret(), 2);
    EXPECT_EQ(index(), -1);
    key(Qt::Key_Return);
    EXPECT_EQ(commits, 1);
    EXPECT_EQ(index(), -1);
    EXPECT_EQ(helper().oldselection, -1);
    EXPECT_EQ(selected(), "zq");
    // The same text again is no change.
    key(Qt::Key_Return);
    EXPECT_EQ(commits, 1);
    EXPECT_EQ(undos, 1);
}

TEST_F(TypeAheadComboTest, EnterOnAnEmptyTextOrSpacesRevertsToTheCommittedEntry)
{
    for (const QString& typed : {QString(), QStringLiteral("   ")}) {
        SCOPED_TRACE(typed.size());
        undos = 0;
        if (!typeAhead)
            open({"MSFT", "IBM"}, 1);
        box->lineEdit()->selectAll();
        key(Qt::Key_Delete);
        type(typed);
        key(Qt::Key_Return);
        EXPECT_EQ(undos, 1);
        EXPECT_EQ(text(), "IBM");
        EXPECT_EQ(index(), 1);
        EXPECT_EQ(selected(), "IBM");
    }
    EXPECT_EQ(commits, 0);
}

TEST_F(TypeAheadComboTest, EscapeRevertsAndAsksForUndo)
{
    open({"MSFT", "IBM"}, 1);
    box->lineEdit()->selectAll();
    type("m");
    EXPECT_EQ(text(), "MSFT");
    key(Qt::Key_Escape);
    EXPECT_EQ(undos, 1);
    EXPECT_EQ(text(), "IBM");
    EXPECT_EQ(index(), 1);
}

TEST_F(TypeAheadComboTest, BackspaceAfterACompletionTakesTheTypedLetterWithTheTail)
{
    open({"MSFT", "IBM"}, 1);
    box->lineEdit()->selectAll();
    type("ms");
    EXPECT_EQ(text(), "MSFT");
    EXPECT_EQ(selected(), "FT");
    // "S" and the tail go; the "M" left completes as when it was typed.
    key(Qt::Key_Backspace);
    EXPECT_EQ(text(), "MSFT");
    EXPECT_EQ(selected(), "SFT");
    type("s");
    EXPECT_EQ(text(), "MSFT");
    EXPECT_EQ(selected(), "FT");
}

TEST_F(TypeAheadComboTest, BackspaceWithoutACompletionIsPlain)
{
    open({"MSFT", "IBM"}, 1);
    box->lineEdit()->selectAll();
    type("zq");
    key(Qt::Key_Backspace);
    EXPECT_EQ(text(), "z");
}

TEST_F(TypeAheadComboTest, TypingInTheMiddleNeverCompletes)
{
    open({"MSFT", "MSA"}, 1);
    box->lineEdit()->selectAll();
    type("s");
    EXPECT_EQ(text(), "s");
    key(Qt::Key_Home);
    type("m");
    EXPECT_EQ(text(), "ms");
    EXPECT_EQ(caret(), 1);
    EXPECT_EQ(selected(), "");
}

TEST_F(TypeAheadComboTest, ArrowKeysMoveWithoutCommittingAndStepOverSeparators)
{
    open({"AAA", kSeparator, "BBB", "CCC"});
    key(Qt::Key_Down);
    EXPECT_EQ(text(), "BBB");
    EXPECT_EQ(index(), 2);
    EXPECT_EQ(commits + undos, 0);
    key(Qt::Key_Up);
    EXPECT_EQ(text(), "AAA");
    EXPECT_EQ(commits + undos, 0);
    key(Qt::Key_Down);
    key(Qt::Key_Down);
    EXPECT_EQ(text(), "CCC");
    key(Qt::Key_Return);
    EXPECT_EQ(commits, 1);
    EXPECT_EQ(helper().oldselection, 3);
}

TEST_F(TypeAheadComboTest, AChoiceFromTheListCommitsAtOnce)
{
    open({"AAA", kSeparator, "BBB"});
    box->showPopup();
    QAbstractItemView* view = box->view();
    CORV_WAIT_FOR(view->isVisible(), 2000);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(2, 0)).center());
    EXPECT_EQ(text(), "BBB");
    EXPECT_EQ(commits, 1);
    EXPECT_EQ(helper().oldtext, "BBB");

    // A separator chosen puts back what the box showed.
    box->showPopup();
    CORV_WAIT_FOR(view->isVisible(), 2000);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(1, 0)).center());
    EXPECT_EQ(text(), "BBB");
    EXPECT_EQ(index(), 2);
    EXPECT_EQ(commits, 1);
}

TEST_F(TypeAheadComboTest, LeavingTheBoxRestoresTheCommittedEntry)
{
    open({"MSFT", "IBM"}, 1);
    box->lineEdit()->selectAll();
    type("ms");
    EXPECT_EQ(text(), "MSFT");
    other->setFocus();
    CORV_WAIT_FOR(other->hasFocus(), 2000);
    EXPECT_EQ(text(), "IBM");
    EXPECT_EQ(index(), 1);
    EXPECT_EQ(selected(), "");
    EXPECT_EQ(commits + undos, 0);
}

TEST_F(TypeAheadComboTest, UndoReturnsToTheLastCommittedEntryOnlyWhenNoneIsShown)
{
    {
        // A helper whose box was never set undoes to entry 0.
        QComboBox plain;
        plain.setEditable(true);
        plain.addItems({"MSFT", "IBM", "AAPL"});
        plain.setCurrentIndex(2);
        ComboObject fresh;
        fresh.Combo_UndoTextSelection(&plain);
        EXPECT_EQ(plain.currentText(), "AAPL");  // an entry is shown: nothing changes
        combobox::setText(&plain, "xyz");
        fresh.Combo_UndoTextSelection(&plain);
        EXPECT_EQ(plain.lineEdit()->text(), "MSFT");
        EXPECT_EQ(combobox::listIndex(&plain), 0);
    }
    open({"MSFT", "IBM", "AAPL"}, 2);
    helper().Combo_UndoTextSelection(box);
    EXPECT_EQ(text(), "AAPL");
    combobox::setText(box, "xyz");
    helper().Combo_UndoTextSelection(box);
    EXPECT_EQ(text(), "AAPL");
    EXPECT_EQ(selected(), "AAPL");  // the box has the focus: the whole text selected
    EXPECT_EQ(commits + undos, 0);
}

} // namespace
