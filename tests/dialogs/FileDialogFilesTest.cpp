#include "core/AppContext.h"
#include "core/helpers/DialogPlacement.h"
#include "core/helpers/Globals.h"
#include "core/ui/Cursor.h"
#include "core/ui/MessageBox.h"
#include "dialogs/ChooserRules.h"
#include "dialogs/FileDialog.h"
#include "DialogTestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace corv;
using namespace corv::FileDialogRules;

namespace {

const QChar NUL(0);

// Runs `act` on the next file dialog that shows modally.
void onNextFileDialog(std::function<void(QFileDialog*)> act)
{
    corv::test::onNextModal<QFileDialog>(std::move(act));
}

void typeAndAccept(QFileDialog* d, const QString& text)
{
    auto* name = d->findChild<QLineEdit*>("fileNameEdit");
    name->setText(text);
    QTest::keyClick(name, Qt::Key_Return);
}

void touch(const QString& path)
{
    ASSERT_TRUE(corv::test::writeAll(path, "x"));
}

class FileDialogsTest : public ::testing::Test {
protected:
    ScopedAppContext ctx;
    corv::test::ScopedPlacementHost placement{QRect(50, 50, 800, 600)};
    std::shared_ptr<corv::test::RecordingPlacementHost> host = placement.host;
    QWidget& mainWindow = placement.mainWindow;
    QTemporaryDir dir;
    QString at(const QString& name) const { return dir.path() + "/" + name; }
};

} // namespace

TEST(FileDialogRules, DialogWidthAndPlacement)
{
    EXPECT_FLOAT_EQ(dialogWidth(15, false), 6410);
    EXPECT_FLOAT_EQ(dialogWidth(15, true), 6610);
    EXPECT_FLOAT_EQ(dialogWidth(12, false), 6800);
    EXPECT_FLOAT_EQ(dialogWidth(12, true), 7000);

    const Geometry m{1000, 500, 12000, 9000};
    struct Row {
        const char* name;
        bool printer, tutor;
        float screenWidth;
        float left, top;
        TutorCall call;
    } rows[] = {
        {"file, tutor off", false, false, 19200, 1000 + 6000 - 3205, 500 + 4500 - 2500, TutorCall::None},
        {"file, tutor beside", false, true, 19200, 19200 * 0.335f - 3205, 500 + 4500 - 2500, TutorCall::SetTutor},
        {"file, narrow screen", false, true, 9600, 30, 500 + 4500 - 2500, TutorCall::SetTutorPos},
        {"printer, tutor off", true, false, 19200, 1000 + 6000 - 3305 - 750, 500 + 4500 - 3050, TutorCall::None},
        {"printer, tutor beside", true, true, 19200, 19200 * 0.335f - 750 - 3305, 500 + 4500 - 1545,
         TutorCall::SetTutor},
        {"printer, narrow screen", true, true, 9600, -720, 500 + 4500 - 3050, TutorCall::SetTutorPos},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const CommonPlacement p =
            placeCommonDialog(r.printer, r.tutor, m, r.screenWidth, 14400, dialogWidth(15, r.printer), 3090);
        EXPECT_FLOAT_EQ(p.left, r.left);
        EXPECT_FLOAT_EQ(p.top, r.top);
        EXPECT_TRUE(p.tutor == r.call);
        if (r.call == TutorCall::SetTutorPos) {
            const float dw = dialogWidth(15, r.printer);
            EXPECT_FLOAT_EQ(p.x, dw + 60);
            EXPECT_FLOAT_EQ(p.dx, r.screenWidth - (dw + 60));
            EXPECT_FLOAT_EQ(p.dy, 14400 * 0.95f);
        }
    }
}

TEST(FileDialogRules, FiltersAnswersAndRememberedFolder)
{
    EXPECT_EQ(nameFilters("Text File (*.txt)|*.txt|All Files (*.*)|*.*", '|'),
              (QStringList{"Text File (*.txt) (*.txt)", "All Files (*.*) (*.*)"}));
    EXPECT_EQ(nameFilters(QString("All Corvane Trader Files (*.cht; *.wrk)") + NUL + "*.cht; *.wrk" + NUL + NUL, NUL),
              QStringList{"All Corvane Trader Files (*.cht; *.wrk) (*.cht *.wrk)"});
    EXPECT_EQ(filterPosition(0, 3), 0);
    EXPECT_EQ(filterPosition(2, 3), 1);
    EXPECT_EQ(filterPosition(9, 3), 0);

    EXPECT_EQ(controlFileName({"/d/a.cht"}), "/d/a.cht");
    EXPECT_EQ(controlFileName({"/d/a.cht", "/d/b.cht", "/d/c.wrk"}), QString("/d") + NUL + "a.cht" + NUL + "b.cht" + NUL + "c.wrk");
    EXPECT_EQ(lastPathOf("C:\\b.cht"), "C:");
    EXPECT_EQ(lastPathOf("/charts/b.cht"), "/charts");
    EXPECT_EQ(lastPathOf(QString("/d") + NUL + "a" + NUL + "b"), "/d");

    EXPECT_EQ(apiOpenResult({"/d/a.cht"}), QString("/d/a.cht") + NUL);
    EXPECT_EQ(apiOpenResult({"/d/a.cht", "/d/b.wrk"}), QString("/d") + NUL + "a.cht" + NUL + "b.wrk" + NUL + NUL);
    QStringList many;
    for (int i = 0; i < 120; ++i)
        many << QString("/d/chart%1.cht").arg(i, 3, 10, QChar('0'));
    EXPECT_EQ(apiOpenResult(many), ""); // does not fit the buffer
    EXPECT_EQ(replaceQuestion("/d/a.cht"), "/d/a.cht already exists.\rDo you want to replace it?");
}

TEST_F(FileDialogsTest, SaveAsAnswersThePathRemembersTheFolderAndOffersHelp)
{
    QORTEX1::globals().LastPath = "unchanged";
    QString seenFilter;
    onNextFileDialog([&](QFileDialog* d) {
        seenFilter = d->selectedNameFilter();
        QTest::mouseClick(d->findChild<QPushButton*>("HelpButton"), Qt::LeftButton);
        QTest::keyClick(d, Qt::Key_Escape);
    });
    FileDialog f1;
    EXPECT_EQ(f1.FileSaveAs("", "txt", "Text File (*.txt)|*.txt|All Files (*.*)|*.*", 0, dir.path(), &mainWindow, 189), "");
    EXPECT_EQ(QORTEX1::globals().LastPath, "unchanged");
    EXPECT_EQ(host->helpTopics, std::vector<int>{189});
    EXPECT_EQ(seenFilter, "Text File (*.txt)"); // the patterns are not shown twice

    onNextFileDialog([&](QFileDialog* d) { typeAndAccept(d, at("report")); });
    FileDialog f2;
    ui::setMousePointer(ui::vbDefault);
    EXPECT_EQ(f2.FileSaveAs("", "txt", "Text File (*.txt)|*.txt", 0, dir.path(), &mainWindow, 189), at("report.txt"));
    EXPECT_EQ(QORTEX1::globals().LastPath, dir.path());
    EXPECT_EQ(ui::mousePointer(), ui::vbHourglass);
}

TEST_F(FileDialogsTest, OpenWithSeveralFilesAnswersTheFolderAndTheNames)
{
    for (const char* n : {"a.cht", "b.cht", "c.wrk"})
        touch(at(n));
    onNextFileDialog([&](QFileDialog* d) { typeAndAccept(d, "\"a.cht\" \"b.cht\" \"c.wrk\""); });
    FileDialog f;
    const QString got = f.FileOpen(dir.path(), "cht", "Charts (*.cht)|*.cht|All Files (*.*)|*.*", 2, &mainWindow, true);
    EXPECT_EQ(got, dir.path() + NUL + "a.cht" + NUL + "b.cht" + NUL + "c.wrk");
    EXPECT_EQ(QORTEX1::globals().LastPath, dir.path());
    EXPECT_EQ(f.helpContextId(), 36);

    onNextFileDialog([&](QFileDialog* d) { typeAndAccept(d, "b.cht"); });
    EXPECT_EQ(FileDialog::FileOpenAPI(dir.path(), "cht", QString("Charts (*.cht)") + NUL + "*.cht" + NUL + NUL, 0, &mainWindow),
              at("b.cht") + NUL);
}

TEST_F(FileDialogsTest, ChartSaveAsAsksBeforeReplacingAndReportsTheCheckBox)
{
    touch(at("old.cht"));
    const QString filter = QString("Corvane Trader Chart Files (*.cht)") + NUL + "*.cht" + NUL + "All Files (*.*)" + NUL + "*.*" + NUL + NUL;
    auto boxes = ui::ScriptedMessageBox::install({ui::vbNo, ui::vbYes});

    // No shows the dialog again with the last path; Cancel then answers nothing.
    QString secondName, okCaption, boxCaption;
    onNextFileDialog([&](QFileDialog* d) {
        okCaption = d->labelText(QFileDialog::Accept);
        boxCaption = d->findChild<QCheckBox*>("chkReadOnly")->text();
        typeAndAccept(d, at("old.cht"));
        onNextFileDialog([&](QFileDialog* again) {
            secondName = again->findChild<QLineEdit*>("fileNameEdit")->text();
            QTest::keyClick(again, Qt::Key_Escape);
        });
    });
    bool saveData = true;
    EXPECT_EQ(FileDialog::FileSaveAsAPI("", "cht", filter, 0, dir.path(), &mainWindow, 40, saveData, true), "");
    EXPECT_TRUE(saveData);
    EXPECT_EQ(okCaption, "Save");
    EXPECT_EQ(boxCaption, "Save data in chart");
    EXPECT_EQ(secondName, "old.cht");
    ASSERT_EQ(boxes->calls.size(), 1u);
    EXPECT_EQ(boxes->calls[0].prompt, at("old.cht") + " already exists.\rDo you want to replace it?");
    EXPECT_EQ(boxes->calls[0].buttons, ui::vbYesNo + ui::vbExclamation);

    // Yes answers the path with the box's state.
    onNextFileDialog([&](QFileDialog* d) {
        QTest::keyClick(d->findChild<QCheckBox*>("chkReadOnly"), Qt::Key_Space);
        typeAndAccept(d, at("old.cht"));
    });
    saveData = false;
    EXPECT_EQ(FileDialog::FileSaveAsAPI("", "cht", filter, 0, dir.path(), &mainWindow, 40, saveData, true), at("old.cht"));
    EXPECT_TRUE(saveData);

    // A new name asks nothing; plain mode leaves the flag alone.
    onNextFileDialog([&](QFileDialog* d) { typeAndAccept(d, at("new")); });
    EXPECT_EQ(FileDialog::FileSaveAsAPI("", "cht", filter, 0, dir.path(), &mainWindow, 40, saveData, true), at("new.cht"));
    EXPECT_FALSE(saveData);
    saveData = true;
    onNextFileDialog([&](QFileDialog* d) { typeAndAccept(d, at("Workspace1.wrk")); });
    EXPECT_EQ(FileDialog::FileSaveAsAPI(at("Workspace1.wrk"), "wrk", filter, 0, dir.path(), &mainWindow, 40, saveData, false),
              at("Workspace1.wrk"));
    EXPECT_TRUE(saveData);
    EXPECT_EQ(boxes->calls.size(), 2u);
}

TEST_F(FileDialogsTest, PrinterSetUpCancelledAnswersFalse)
{
    corv::test::onNextModal<QDialog>([](QDialog* d) {
        EXPECT_EQ(d->objectName(), "CommonDialog1");
        QTest::keyClick(d, Qt::Key_Escape);
    });
    FileDialog f;
    ui::setMousePointer(ui::vbDefault);
    EXPECT_FALSE(f.PrintDialog(0));
    EXPECT_EQ(f.helpContextId(), 42);
    EXPECT_EQ(ui::mousePointer(), ui::vbDefault);
}
