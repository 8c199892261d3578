#include "core/AppContext.h"
#include "core/err/Error.h"
#include "core/program/ScriptedErrorDialog.h"
#include "core/helpers/DialogPlacement.h"
#include "core/ui/Cursor.h"
#include "dialogs/ChooserRules.h"
#include "dialogs/FileDialog.h"
#include "DialogTestSupport.h"

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include "core/ui/Twips.h"

#include <gtest/gtest.h>

using namespace corv;
using namespace corv::FileDialogRules;

namespace {

} // namespace

TEST(ChooserRules, ButtonsTreeAndNewFolderFollowTheFormSize)
{
    const Layout l = layoutFor(4965, 3090, 1332, 120, 120, 1080, 372, 270);
    EXPECT_FLOAT_EQ(l.buttonLeft, 4965 - 120 - 1332 - 60);
    EXPECT_FLOAT_EQ(l.text1Width, l.buttonLeft - 240 - 120);
    EXPECT_FLOAT_EQ(l.treeWidth, l.buttonLeft - 240 - 120);
    EXPECT_FLOAT_EQ(l.treeHeight, 3090 - 1080 - 270 - 200);
    EXPECT_FLOAT_EQ(l.command4Top, 1080 + l.treeHeight - 372); // bottoms line up
}

TEST(ChooserRules, PlacementBesideTheTutorOrCentredOnTheMainWindow)
{
    const Geometry main{1000, 2000, 12000, 9000};
    const Placement centred = placeChooser(19200, false, main, 5136, 3264);
    EXPECT_FLOAT_EQ(centred.left, 1000 + 6000 - 2568);
    EXPECT_FLOAT_EQ(centred.top, 2000 + 4500 - 1632);
    EXPECT_FALSE(centred.showTutor);
    const Placement tutor = placeChooser(19200, true, main, 5136, 3264);
    EXPECT_FLOAT_EQ(tutor.left, 19200 * 0.335f - 2568);
    EXPECT_FLOAT_EQ(tutor.top, centred.top);
    EXPECT_TRUE(tutor.showTutor);
    // A small screen gives a negative edge; the Help button never goes left of 30 twips.
    const Placement small = placeChooser(9600, true, main, 7000, 7000);
    EXPECT_LT(small.tutorialleft, 0);
    EXPECT_FLOAT_EQ(helpButtonLeft(small.tutorialleft), 30);
    EXPECT_FLOAT_EQ(helpButtonLeft(500), 500);
}

TEST(ChooserRules, CategoryListHoldsTwentyEntriesSortedWithoutRegardToCase)
{
    const std::vector<CategoryEntry> e = categoryEntries();
    QStringList texts;
    for (const CategoryEntry& x : e)
        texts << x.text + "=" + QString::number(x.code);
    EXPECT_EQ(texts.join("|").toStdString(),
              "(Miscellaneous Instruments)=-1|Bonds=10|Canadian Stocks=16|Cash=9|CPC symbol=13|"
              "Currency Options=5|Exchange Rates=15|Forex=12|Future Options=1|Futures=0|"
              "Futures (Continuous)=17|Index Options=8|Indexes=4|Industry Groups=14|"
              "Miscellaneous Instruments=20|Money Market Funds=7|Mutual Funds=6|Spreads=11|"
              "Stock Options=3|Stocks=2");
}

TEST(ChooserRules, ChosenFolderDropsTheTrailingSeparatorButKeepsARoot)
{
    struct Row {
        const char* name;
        QString in, out;
    } rows[] = {
        {"plain", "/data/market", "/data/market"},
        {"trailing", "/data/market/", "/data/market"},
        {"root", "/", "/"},
        {"drive", "D:\\", "D:/"},
        {"drive folder", "D:\\Quotes\\", "D:/Quotes"},
        {"cancel", "", ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(chosenFolder(r.in), r.out);
    }
}

class ChooserFormTest : public ::testing::Test {
protected:
    ScopedAppContext ctx;
    corv::test::ScopedPlacementHost placement{QRect(100, 100, 800, 600)};
    std::shared_ptr<corv::test::RecordingPlacementHost> host = placement.host;
};

TEST_F(ChooserFormTest, FreshFormShowsOnlyItsButtons)
{
    FileDialog f;
    EXPECT_TRUE(f.Label3->isHidden());
    EXPECT_TRUE(f.List1->isHidden());
    EXPECT_TRUE(f.Text1->isHidden());
    EXPECT_TRUE(f.TreeView1->isHidden());
    EXPECT_TRUE(f.CreateIn_Label->isHidden());
    EXPECT_TRUE(f.Command4->isHidden());
    EXPECT_EQ(f.Command1->text(), "&OK");
    EXPECT_EQ(f.Command2->text(), "&Cancel");
    EXPECT_EQ(f.Command3->text(), "&Help");
    EXPECT_EQ(f.Command4->text(), "&New Folder ...");
    EXPECT_TRUE(f.Command1->isDefault());
    EXPECT_FALSE(f.okflag);
}

TEST_F(ChooserFormTest, CategoryChosenByDoubleClickOkOrCancelled)
{
    struct Row {
        const char* name;
        int16_t current;
        QString preselected; // "" none
        enum { DoubleClick, Ok, Cancel, EscThenCancel } action;
        QString clicked;
        int16_t expected;
    } rows[] = {
        {"double-click answers at once", 2, "Stocks", Row::DoubleClick, "Forex", 12},
        {"bracketed miscellaneous", -1, "(Miscellaneous Instruments)", Row::Ok, "", -1},
        {"unbracketed twenty", 20, "Miscellaneous Instruments", Row::Ok, "", 20},
        {"omega exports preselect nothing", 18, "", Row::Ok, "", -2},
        {"cancel", 4, "Indexes", Row::Cancel, "", -2},
        {"esc does nothing", 4, "Indexes", Row::EscThenCancel, "", -2},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        FileDialog f;
        QString seenTitle, seenSelected;
        bool stillShownAfterEsc = false;
        int topRow = -1;
        QTimer::singleShot(0, [&] {
            FileDialog* d = corv::test::waitForModal<FileDialog>();
            ASSERT_NE(d, nullptr);
            seenTitle = d->windowTitle();
            const auto sel = d->List1->selectedItems();
            seenSelected = sel.isEmpty() ? QString() : sel.first()->text();
            topRow = d->List1->row(d->List1->itemAt(2, 2));
            switch (r.action) {
            case Row::DoubleClick: {
                QListWidgetItem* it = d->List1->findItems(r.clicked, Qt::MatchExactly).value(0);
                d->List1->scrollToItem(it);
                const QPoint p = d->List1->visualItemRect(it).center();
                QTest::mouseClick(d->List1->viewport(), Qt::LeftButton, {}, p);
                QTest::mouseDClick(d->List1->viewport(), Qt::LeftButton, {}, p);
                break;
            }
            case Row::Ok:
                QTest::keyClick(d->List1, Qt::Key_Return);
                break;
            case Row::Cancel:
                QTest::mouseClick(d->Command2, Qt::LeftButton);
                break;
            case Row::EscThenCancel:
                QTest::keyClick(d->List1, Qt::Key_Escape);
                stillShownAfterEsc = d->isVisible();
                QTest::mouseClick(d->Command2, Qt::LeftButton);
                break;
            }
        });
        ui::setMousePointer(ui::vbDefault);
        EXPECT_EQ(f.GetCategory(r.current), r.expected);
        EXPECT_EQ(seenTitle, "Change Category");
        EXPECT_EQ(seenSelected, r.preselected);
        if (r.preselected.isEmpty()) {
            EXPECT_EQ(topRow, 0);
        }
        if (r.action == Row::EscThenCancel) {
            EXPECT_TRUE(stillShownAfterEsc);
        }
        EXPECT_EQ(ui::mousePointer(), ui::vbHourglass); // for the caller to reset
        EXPECT_EQ(f.helpContextId(), 35);
    }
}

TEST_F(ChooserFormTest, TutorPlacementHelpButtonAndF1)
{
    host->tutor = true;
    FileDialog f;
    int leftAfterHelp = -1;
    QTimer::singleShot(0, [&] {
        FileDialog* d = corv::test::waitForModal<FileDialog>();
        ASSERT_NE(d, nullptr);
        d->move(900, d->y());
        QTest::mouseClick(d->Command3, Qt::LeftButton);
        leftAfterHelp = d->x();
        QTest::keyClick(d->List1, Qt::Key_F1);
        QTest::mouseClick(d->Command2, Qt::LeftButton);
    });
    f.GetCategory(2);
    EXPECT_EQ(host->tutorTopics, std::vector<int>{35});
    EXPECT_EQ(host->helpTopics, (std::vector<int>{35, 35}));
    EXPECT_EQ(leftAfterHelp, ui::twipsToPixelsX(helpButtonLeft(f.tutorialleft)));
}

TEST_F(ChooserFormTest, CtrlAltEFromAnyControlMakesAUserBugReport)
{
    auto dialog = err::ScriptedErrorDialog::install();
    FileDialog f;
    f.List1->show();
    f.show();
    QTest::keyClick(f.List1, Qt::Key_E, Qt::ControlModifier | Qt::AltModifier);
    QTest::keyClick(f.List1, Qt::Key_E, Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
    ASSERT_EQ(dialog->calls.size(), 1u);
    EXPECT_EQ(dialog->calls[0].facts.number, 18);
    EXPECT_EQ(dialog->calls[0].facts.description, "User generated Bug Report");
    EXPECT_EQ(dialog->calls[0].facts.source, "FileDialog.Form_KeyDown");
}

TEST_F(ChooserFormTest, SelectDirectoryAnswersTheChosenFolderOrEmpty)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir("Quotes"));
    const QString target = dir.path() + "/Quotes";
    for (bool accept : {true, false}) {
        SCOPED_TRACE(accept ? "chosen" : "cancelled");
        FileDialog f;
        QString directions;
        QTimer::singleShot(0, [&] {
            QFileDialog* b = corv::test::waitForModal<QFileDialog>();
            ASSERT_NE(b, nullptr);
            directions = b->findChild<QLabel*>("lpszTitle")->text();
            if (!accept) {
                QTest::keyClick(b, Qt::Key_Escape);
                return;
            }
            auto* name = b->findChild<QLineEdit*>("fileNameEdit");
            name->setText(target);
            QTest::keyClick(name, Qt::Key_Return);
        });
        const QString got = f.SelectDirectory("Select a folder which contains market data files:");
        EXPECT_EQ(directions, "Select a folder which contains market data files:");
        EXPECT_EQ(got, accept ? target : QString());
        EXPECT_EQ(ui::mousePointer(), ui::vbHourglass);
        EXPECT_TRUE(f.isHidden());
        EXPECT_EQ(f.helpContextId(), 62);
    }
}
