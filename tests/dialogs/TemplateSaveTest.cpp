#include "core/AppContext.h"
#include "core/ui/MessageBox.h"
#include "dialogs/ChooserRules.h"
#include "dialogs/FileDialog.h"
#include "dialogs/RenameForm.h"
#include "dialogs/TemplateTree.h"
#include "../support/TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <gtest/gtest.h>

#include <deque>
#include <functional>

using namespace corv;

namespace {

// Runs the steps one after the other, each on the next showing of a modal window (the same
// window shown again counts as a new showing).
class ModalScript : public QObject {
public:
    using Step = std::function<void(QWidget*)>;
    ModalScript() { qApp->installEventFilter(this); }
    ~ModalScript() override { qApp->removeEventFilter(this); }
    void add(Step s) { steps_.push_back({std::move(s), false}); }
    // A step on the chooser form that is still shown after an input box over it has closed.
    void addOnForm(Step s) { steps_.push_back({std::move(s), true}); }
    void start() { next(); }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Show) {
            auto* w = qobject_cast<QWidget*>(o);
            if (w && w->isWindow() && w->isModal()) {
                ++shows_;
                last_ = w;
            }
        }
        return false;
    }

private:
    void next()
    {
        if (steps_.empty())
            return;
        const int seen = handled_;
        const bool onForm = steps_.front().onForm;
        QTimer::singleShot(0, [this, seen, onForm] {
            QWidget* w = nullptr;
            if (onForm) {
                corv::test::waitFor([&] { return (w = dynamic_cast<FileDialog*>(QApplication::activeModalWidget())) != nullptr; },
                                    5000);
            } else {
                corv::test::waitFor([&] { return shows_ > seen && last_ && last_->isVisible(); }, 5000);
                ASSERT_GT(shows_, seen);
                w = last_;
            }
            ASSERT_NE(w, nullptr);
            handled_ = shows_;
            Step s = std::move(steps_.front().step);
            steps_.pop_front();
            next();
            s(w);
        });
    }
    struct Entry {
        Step step;
        bool onForm;
    };
    std::deque<Entry> steps_;
    int shows_ = 0;
    int handled_ = 0;
    QPointer<QWidget> last_;
};

QStringList treeTexts(const QTreeWidget* t)
{
    QStringList out;
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(t)); *it; ++it)
        out << Qortex2::nodeKey(*it) + ":" + (*it)->text(0) + ":" + QString::number(Qortex2::nodePicture(*it));
    return out;
}

QTreeWidgetItem* findNode(QTreeWidget* t, const QString& text)
{
    for (QTreeWidgetItemIterator it(t); *it; ++it)
        if ((*it)->text(0) == text)
            return *it;
    return nullptr;
}

void clickNode(QTreeWidget* t, const QString& text)
{
    QTreeWidgetItem* n = findNode(t, text);
    t->scrollToItem(n);
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->visualItemRect(n).center());
}

} // namespace

TEST(TemplateSaveRules, NameCheckPathsAndQuestions)
{
    for (const char* bad : {"a\\b", "a/b", "c:", "x*", "why?", "say \"hi\"", "<", ">", "a|b"})
        EXPECT_TRUE(FileDialogRules::hasInvalidFileNameChar(bad)) << bad;
    for (const char* good : {"", "   ", "My Template-2.v1", "CON", "end."})
        EXPECT_FALSE(FileDialogRules::hasInvalidFileNameChar(good)) << good;
    EXPECT_EQ(FileDialogRules::invalidFileNameMessage("a|b", "template file"),
              "The name you entered (a|b) is not a valid name.  Because the name is used to create a template file, "
              "you must only include valid windows file name characters in the name.  Please enter another name."
              "\r\rInvalid Characters are \\ / : * ? \" < > |");
    EXPECT_EQ(FileDialogRules::templatePath("/p/Template", "", "abc", "prd"), "/p/Template/abc.prd");
    EXPECT_EQ(FileDialogRules::templatePath("/p/Template", "Stocks/Daily", "abc", "prd"), "/p/Template/Stocks/Daily/abc.prd");
    EXPECT_EQ(FileDialogRules::templatePath("/p/Template", "", "abc.prd", "prd"), "/p/Template/abc.prd.prd");
    EXPECT_EQ(FileDialogRules::templatePath("/p/Template", "", "", "prd"), "/p/Template/.prd");
    EXPECT_EQ(FileDialogRules::templateOverwriteQuestion("/t/a.cht"),
              "The template file /t/a.cht already exists.  Did you want to write over the existing template file?");
}

TEST(TemplateTree, FoldersOnlyOrWithTemplatesAndTheNoTemplateEntry)
{
    ScopedAppContext ctx;
    QTemporaryDir dir;
    QDir d(dir.path());
    ASSERT_TRUE(d.mkpath("Stocks/Daily"));
    ASSERT_TRUE(d.mkpath("Empty"));
    ASSERT_TRUE(corv::test::writeAll(dir.path() + "/Stocks/Daily/Trend.cht", "x"));
    ASSERT_TRUE(corv::test::writeAll(dir.path() + "/Basic.cht", "x"));
    ASSERT_TRUE(corv::test::writeAll(dir.path() + "/notes.txt", "x"));
    QTreeWidget tree;

    EXPECT_TRUE(Qortex2::TemplateTreeViewFill(&tree, dir.path(), "*", "Templates", "", true, true, "", 1, true));
    EXPECT_EQ(treeTexts(&tree), (QStringList{"Key0:Templates:2", "Key1:Empty:1", "Key2:Stocks:1", "Key3:Daily:1"}));

    // Level 0 with templates: the empty folder goes, the no-template entry comes first.
    EXPECT_TRUE(Qortex2::TemplateTreeViewFill(&tree, dir.path(), "cht", "Templates", "(No Template)", true, true, "", 0,
                                              false));
    EXPECT_EQ(treeTexts(&tree), (QStringList{"(No Template):(No Template):3", "Key1:Stocks:2", "Key2:Daily:1",
                                             "Key3:Trend:3", "Key4:Basic:3"}));

    // A missing folder shows its root alone.
    tree.clear();
    Qortex2::TemplateTreeViewFill(&tree, dir.path() + "/none", "*", "Templates", "", true, true, "", 1, true);
    EXPECT_EQ(treeTexts(&tree), QStringList{"Key0:Templates:2"});
}

class TemplateSaveTest : public ::testing::Test {
protected:
    ScopedAppContext ctx;
    std::shared_ptr<ui::ScriptedMessageBox> boxes = ui::ScriptedMessageBox::install();
    QTemporaryDir dir;
    QString root;
    ModalScript script;
    void SetUp() override
    {
        root = dir.path() + "/Template";
        ASSERT_TRUE(QDir().mkpath(root + "/Stocks/Daily"));
    }
    static FileDialog* form(QWidget* w) { return dynamic_cast<FileDialog*>(w); }
    static void ok(QWidget* w) { QTest::mouseClick(form(w)->Command1, Qt::LeftButton); }
};

TEST_F(TemplateSaveTest, NameAndFolderGiveThePath)
{
    QString caption, label;
    script.add([&](QWidget* w) {
        FileDialog* f = form(w);
        caption = f->windowTitle();
        label = f->Label3->text();
        EXPECT_TRUE(f->TreeView1->isVisible());
        EXPECT_EQ(f->CreateIn_Label->text(), "Create In:");
        clickNode(f->TreeView1, "Daily");
        EXPECT_EQ(Qortex2::nodePicture(findNode(f->TreeView1, "Daily")), 2);
        EXPECT_EQ(Qortex2::nodePicture(findNode(f->TreeView1, "Templates")), 1);
        f->Text1->selectAll();
        QTest::keyClicks(f->Text1, "abc");
        QTest::keyClick(f->Text1, Qt::Key_Return);
    });
    script.start();
    FileDialog f;
    EXPECT_EQ(f.SaveTemplate("My Prediction Template", root, "prd", "Save Prediction Template", 312),
              root + "/Stocks/Daily/abc.prd");
    EXPECT_EQ(caption, "Save Prediction Template");
    EXPECT_EQ(label, "Name:");
}

TEST_F(TemplateSaveTest, NewFoldersAreMadeOnSaveParentFirstAndNeverOnCancel)
{
    for (bool save : {false, true}) {
        SCOPED_TRACE(save ? "saved" : "cancelled");
        script.add([](QWidget* w) { QTest::mouseClick(form(w)->Command4, Qt::LeftButton); });
        script.add([](QWidget* w) {
            auto* r = dynamic_cast<RenameForm*>(w);
            ASSERT_NE(r, nullptr);
            EXPECT_EQ(r->Text1->text(), "New Folder");
            QTest::keyClicks(r->Text1, "Futures");
            QTest::keyClick(r->Text1, Qt::Key_Return);
        });
        // A folder inside the new one, after a refused name.
        script.addOnForm([](QWidget* w) { QTest::mouseClick(form(w)->Command4, Qt::LeftButton); });
        script.add([](QWidget* w) {
            auto* r = dynamic_cast<RenameForm*>(w);
            QTest::keyClicks(r->Text1, "a:b");
            QTest::keyClick(r->Text1, Qt::Key_Return);
        });
        script.add([](QWidget* w) {
            auto* r = dynamic_cast<RenameForm*>(w);
            ASSERT_NE(r, nullptr);
            EXPECT_EQ(r->Text1->text(), "New Folder"); // asked again
            QTest::keyClicks(r->Text1, "Weekly");
            QTest::keyClick(r->Text1, Qt::Key_Return);
        });
        script.addOnForm([save](QWidget* w) {
            FileDialog* f = form(w);
            EXPECT_EQ(f->newfolders.size(), 2);
            EXPECT_EQ(f->TreeView1->currentItem()->text(0), "Weekly");
            // The template goes elsewhere; the new folders are made all the same.
            clickNode(f->TreeView1, "Stocks");
            if (save)
                ok(w);
            else
                QTest::mouseClick(f->Command2, Qt::LeftButton);
        });
        script.start();
        FileDialog f;
        boxes->calls.clear();
        const QString got = f.SaveTemplate("abc", root, "scn", "Save Ticker Scanning Template", 0);
        EXPECT_EQ(got, save ? root + "/Stocks/abc.scn" : "");
        EXPECT_EQ(QDir(root + "/Futures/Weekly").exists(), save);
        ASSERT_EQ(boxes->calls.size(), 1u);
        EXPECT_EQ(boxes->calls[0].title, "File Dialog");
        EXPECT_TRUE(boxes->calls[0].prompt.startsWith("The name you entered (a:b) is not a valid name.  Because the name is "
                                                      "used to create a template file folder,"));
    }
}

TEST_F(TemplateSaveTest, InvalidNameAndOverwriteQuestionShowTheDialogAgain)
{
    ASSERT_TRUE(corv::test::writeAll(root + "/old.cht", "x"));
    boxes->answers = {ui::vbOK, ui::vbNo, ui::vbYes};
    int showings = 0;
    auto typeAndOk = [&](const QString& name) {
        script.add([&, name](QWidget* w) {
            ++showings;
            FileDialog* f = form(w);
            f->Text1->selectAll();
            QTest::keyClicks(f->Text1, name);
            ok(w);
        });
    };
    typeAndOk("bad?");
    typeAndOk("old");
    script.add([&](QWidget* w) {
        ++showings;
        EXPECT_EQ(form(w)->Text1->text(), "old"); // as the user left it
        ok(w);
    });
    script.start();
    FileDialog f;
    EXPECT_EQ(f.SaveTemplate("x", root, "cht", "Save Chart As Template", 135), root + "/old.cht");
    EXPECT_EQ(showings, 3);
    ASSERT_EQ(boxes->calls.size(), 3u);
    EXPECT_EQ(boxes->calls[1].prompt, FileDialogRules::templateOverwriteQuestion(root + "/old.cht"));
    EXPECT_EQ(boxes->calls[1].buttons, ui::vbYesNo);
    EXPECT_EQ(boxes->calls[1].title, "");
}
