#include "core/AppContext.h"
#include "core/err/Error.h"
#include "core/ui/MessageBox.h"
#include "dialogs/PrintDialog.h"
#include "dialogs/ReportRules.h"
#include "DialogTestSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>

using namespace corv;

namespace {

// A printer that records what is printed: each text with its x position and underline state.
class RecordingPrinter : public ReportPrinter {
public:
    QStringList names{"Laser", "Inkjet"};
    int current = 0;
    int16_t orient = 1;
    bool underline = false;
    double x = 0;
    QStringList printed; // "x|text|u" per piece, "<EOL>" for a line end
    int documentsEnded = 0;
    QStringList printerNames() override { return names; }
    QString currentPrinter() override { return names.value(current); }
    void selectPrinter(int i) override { current = i; }
    void followDefaultPrinter() override {}
    int16_t orientation() override { return orient; }
    void setOrientation(int16_t o) override { orient = o; }
    bool printSetup(QWidget*) override { return false; }
    void setFontName(const QString& n) override { printed << "font " + n; }
    void setFontSize(int16_t s) override { printed << "size " + QString::number(s); }
    void setUnderline(bool on) override { underline = on; }
    double currentX() override { return x; }
    void setCurrentX(double v) override { x = v; }
    bool failing = false;
    double textWidth(const QString& t) override
    {
        if (failing)
            err::raise(482, "Printer error");
        return 10.0 * t.size(); // 10 units a character
    }
    void print(const QString& t, bool endLine) override
    {
        if (!t.isEmpty())
            printed << QString("%1|%2|%3").arg(x).arg(t).arg(underline ? "u" : "");
        x += textWidth(t);
        if (endLine) {
            printed << "<EOL>";
            x = 0;
        }
    }
    void endDoc() override { ++documentsEnded; }
};

class FakeChart : public ReportChart {
public:
    QStringList calls;
    void ExportView(int16_t view, int16_t sep, const QString& fileName, ReportFile* file) override
    {
        calls << QString("view %1 %2 '%3' %4").arg(view).arg(sep).arg(fileName).arg(file ? "file" : "none");
        if (file) {
            file->writeLine("Date\tClose");
            file->close();
        } else if (fileName.isEmpty() && sep == 2) {
            QApplication::clipboard()->setText("\"Date\"\t\"Close\"\r");
        }
    }
    void ExportImage(bool bitmap, int32_t w, int32_t h, const QString& fileName) override
    {
        calls << QString("image %1 %2x%3 '%4'").arg(bitmap).arg(w).arg(h).arg(fileName);
    }
    void PrintImage() override { calls << "print image"; }
};

void onNextPrintDialog(std::function<void(PrintDialog*)> act)
{
    corv::test::onNextModal<PrintDialog>(std::move(act));
}

void tick(QListWidget* l, int row)
{
    QListWidgetItem* it = l->item(row);
    const QRect r = l->visualItemRect(it);
    // The check box sits at the left of the row.
    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, QPoint(r.left() + r.height() / 2, r.center().y()));
}

class PrintDialogTest : public ::testing::Test {
protected:
    ScopedAppContext ctx;
    std::shared_ptr<ui::ScriptedMessageBox> boxes = ui::ScriptedMessageBox::install();
    std::shared_ptr<RecordingPrinter> printer = std::make_shared<RecordingPrinter>();
    QTemporaryDir dir;
    void SetUp() override { setReportPrinter(printer); }
    // A dialog left with OK on the destination option, without showing it.
    std::unique_ptr<PrintDialog> chosen(int destination, const QString& file = QString())
    {
        auto d = std::make_unique<PrintDialog>();
        d->SetupOption[size_t(destination)]->click();
        d->FileName->setText(file);
        return d;
    }
};

QTreeWidget* listView(QWidget* owner)
{
    auto* lv = new QTreeWidget(owner);
    lv->setHeaderLabels({"Name", "Net Profit"});
    lv->addTopLevelItem(new QTreeWidgetItem(QStringList{"Long", "1,250.00"}));
    return lv;
}

} // namespace

TEST(ReportRules, OkChecksAndTexts)
{
    using namespace ReportRules;
    struct Row {
        const char* name;
        int ticked, destination;
        bool allowFile, allowClip;
        QString message;
    } rows[] = {
        {"nothing ticked", 0, Printer, true, true, "You haven't selected anything to print."},
        {"two to a file, not allowed", 2, TextFile, false, true, "You may only select one item to print to a file."},
        {"two to a file, allowed", 2, TextFile, true, false, ""},
        {"two to the clipboard", 2, Clipboard, true, false, "You may only select one item to copy to the clipboard."},
        {"two to the printer", 2, Printer, false, false, ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(okCheck(r.ticked, r.destination, r.allowFile, r.allowClip), r.message);
    }
    EXPECT_EQ(cannotWriteMessage("/no/such/x.txt"),
              "Can not write to '/no/such/x.txt'.\r\rCheck to make sure that the path exists, the filename is valid, the "
              "file is not marked read-only and the file is not being used by another program.");
    Table t{{"A", "B", "C", "D", "E"}, {{"1", "2", "3", "4", "5"}}};
    EXPECT_EQ(textLines(t, 1), (QStringList{"A", "1"}));
    EXPECT_EQ(textLines(t, 200), (QStringList{"A\tB\tC\tD\tE", "1\t2\t3\t4\t5"}));
    EXPECT_EQ(textLines(Table{{"Name"}, {}}, 200), QStringList{"Name"});
}

TEST_F(PrintDialogTest, StartsLandscapeOnThePrinterAndOkSetsTheOrientation)
{
    PrintDialog d;
    d.SelectionList = {"Chart", "Snapshot view", "Historical view"};
    d.SelectedList = {2};
    std::vector<int32_t> seenTicked;
    bool landscape = false, fileEnabled = true;
    onNextPrintDialog([&](PrintDialog* p) {
        landscape = p->PrinterOrientation[1]->isChecked();
        fileEnabled = p->FileName->isEnabled();
        EXPECT_EQ(p->PrinterList->currentText(), "Laser");
        p->SSTab1->setCurrentIndex(1);
        for (int i = 0; i < p->List1->count(); ++i)
            if (p->List1->item(i)->checkState() == Qt::Checked)
                seenTicked.push_back(i + 1);
        tick(p->List1, 1); // untick the second
        QTest::mouseClick(p->OK, Qt::LeftButton);
        // Nothing ticked: the message, the selection tab, the dialog stays.
        EXPECT_TRUE(p->isVisible());
        EXPECT_EQ(p->SSTab1->currentIndex(), 1);
        p->SSTab1->setCurrentIndex(0);
        QTest::mouseClick(p->OK, Qt::LeftButton);
        EXPECT_EQ(p->SSTab1->currentIndex(), 1);
        tick(p->List1, 0);
        tick(p->List1, 2);
        QTest::keyClick(p->List1, Qt::Key_Return);
    });
    d.showModal();
    EXPECT_TRUE(landscape);
    EXPECT_FALSE(fileEnabled);
    EXPECT_EQ(seenTicked, std::vector<int32_t>{2});
    EXPECT_FALSE(d.CancelFlag);
    EXPECT_EQ(d.SelectedList, (std::vector<int32_t>{1, 3}));
    EXPECT_EQ(printer->orient, 2);
    ASSERT_EQ(boxes->calls.size(), 2u);
    EXPECT_EQ(boxes->calls[0].prompt, "You haven't selected anything to print.");
    EXPECT_EQ(boxes->calls[0].title, "Print");
    EXPECT_EQ(boxes->calls[0].buttons, ui::vbExclamation);
}

TEST_F(PrintDialogTest, WithoutPrintersTheFileIsTheDestinationAndCancelKeepsTheSelection)
{
    printer->names.clear();
    PrintDialog d;
    d.SelectionList = {"Chart", "Statistics"};
    d.SelectedList = {1};
    onNextPrintDialog([&](PrintDialog* p) {
        EXPECT_TRUE(p->SetupOption[1]->isChecked());
        EXPECT_FALSE(p->SetupOption[0]->isEnabled());
        EXPECT_FALSE(p->PrinterList->isEnabled());
        EXPECT_FALSE(p->Properties->isEnabled());
        EXPECT_FALSE(p->PrinterOrientation[0]->isEnabled());
        EXPECT_TRUE(p->FileName->isEnabled());
        QTest::keyClick(p, Qt::Key_Escape);
    });
    d.showModal();
    EXPECT_TRUE(d.CancelFlag);
    EXPECT_EQ(d.SelectedList, std::vector<int32_t>{1});
}

TEST_F(PrintDialogTest, SeveralItemsToAFileOnlyWhenAllowedAndBrowseLowerCases)
{
    for (bool allowed : {false, true}) {
        SCOPED_TRACE(allowed ? "allowed" : "refused");
        boxes->calls.clear();
        PrintDialog d;
        d.SelectionList = {"A", "B"};
        d.SelectedList = {1, 2};
        d.AllowMultipleSelectionToFile = allowed;
        d.FileName->setText("/old/Chart.txt");
        const QString target = dir.path() + "/Reports/Out.TXT";
        onNextPrintDialog([&](PrintDialog* p) {
            QTest::mouseClick(p->SetupOption[1], Qt::LeftButton);
            corv::test::onNextModal<QFileDialog>([&](QFileDialog* f) {
                auto* name = f->findChild<QLineEdit*>("fileNameEdit");
                name->setText(target);
                QTest::keyClick(name, Qt::Key_Return);
            });
            QTest::mouseClick(p->Browse, Qt::LeftButton);
            QTest::mouseClick(p->OK, Qt::LeftButton);
            if (p->isVisible())
                QTest::mouseClick(p->Cancel, Qt::LeftButton);
        });
        QDir().mkpath(dir.path() + "/Reports");
        d.showModal();
        EXPECT_EQ(d.FileName->text(), target.toLower());
        EXPECT_EQ(d.CancelFlag, !allowed);
        EXPECT_EQ(boxes->calls.size(), allowed ? 0u : 1u);
    }
}

TEST_F(PrintDialogTest, FileReportIsWindows1252WithCrLfAndTabs)
{
    const QString path = dir.path() + "/Prediction.txt";
    auto d = chosen(ReportRules::TextFile, path);
    ASSERT_TRUE(d->Setup());
    d->ChangeFont("Arial");
    d->ChangeFontSize(11);
    d->ChangeUnderline(true);
    d->Output(QString::fromUtf8("Caf\u00e9 \u20ac5"));
    d->ChangeUnderline(false);
    d->Output("");
    QWidget owner;
    d->zzz_printlistview(listView(&owner), 200);
    auto* list = new QListWidget(&owner);
    list->addItems({"A", "B"});
    d->zzz_print_list(list);
    d->EndDocument();
    EXPECT_EQ(corv::test::readAll(path),
              QByteArray("Caf\xe9 \x80" "5\r\n\r\nName\tNet Profit\r\nLong\t1,250.00\r\nA\r\nB\r\n"));
    EXPECT_TRUE(printer->printed.isEmpty()); // font changes reach only the printer

    // A spreadsheet view goes into the open report file and closes it; later lines are lost.
    auto g = chosen(ReportRules::TextFile, path);
    ASSERT_TRUE(g->Setup());
    FakeChart chart;
    g->Output("Snapshot");
    g->zzz_print_grid(&chart, 3);
    g->Output("after");
    g->EndDocument();
    EXPECT_EQ(corv::test::readAll(path), QByteArray("Snapshot\r\nDate\tClose\r\n"));
    EXPECT_EQ(chart.calls, QStringList{"view 3 2 '" + path + "' file"});
}

TEST_F(PrintDialogTest, SetupThatCannotOpenTheFileSaysSoAndLaterOutputIsDropped)
{
    const QString path = dir.path() + "/missing/Chart.txt";
    auto d = chosen(ReportRules::TextFile, path);
    EXPECT_FALSE(d->Setup());
    ASSERT_EQ(boxes->calls.size(), 1u);
    EXPECT_EQ(boxes->calls[0].prompt, ReportRules::cannotWriteMessage(path));
    EXPECT_EQ(boxes->calls[0].title, "Print");
    EXPECT_EQ(boxes->calls[0].buttons, ui::vbExclamation);
    d->Output("x");
    d->EndDocument();
    EXPECT_EQ(boxes->calls.size(), 1u);
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(PrintDialogTest, ClipboardReportEndsEachLineWithCr)
{
    auto d = chosen(ReportRules::Clipboard);
    ASSERT_TRUE(d->Setup());
    d->Output("A");
    d->Output("B");
    d->EndDocument();
    EXPECT_EQ(QApplication::clipboard()->text(), "A\rB\r");

    // Setup starts empty again; a view on the clipboard is taken into the text as it stands.
    FakeChart chart;
    ASSERT_TRUE(d->Setup());
    d->zzz_print_grid(&chart, 3);
    d->Output("X");
    d->zzz_print_graph(&chart);
    d->EndDocument();
    EXPECT_EQ(QApplication::clipboard()->text(), "\"Date\"\t\"Close\"\rX\r");
    EXPECT_EQ(chart.calls, (QStringList{"view 3 2 '' none", "image 0 16510x10160 ''"}));
}

TEST_F(PrintDialogTest, PrinterReportLinesUpTheColumnsAndUnderlinesTheHeadings)
{
    auto d = chosen(ReportRules::Printer);
    ASSERT_TRUE(d->Setup());
    d->ChangeFont("Arial");
    d->ChangeFontSize(11);
    QWidget owner;
    d->zzz_printlistview(listView(&owner), 200);
    d->Output("");
    FakeChart chart;
    d->zzz_print_graph(&chart);
    d->zzz_print_grid(&chart, 5);
    d->EndDocument();
    // Column 2 starts at the wider of "Name" and "Long" (40) plus four spaces (40).
    EXPECT_EQ(printer->printed, (QStringList{"font Arial", "size 11", "0|Name|u", "80|Net Profit|u", "<EOL>", "0|Long|",
                                             "80|1,250.00|", "<EOL>", "<EOL>"}));
    EXPECT_EQ(chart.calls, (QStringList{"print image", "view 5 4 '' none"}));
    EXPECT_EQ(printer->documentsEnded, 1);
    EXPECT_EQ(printer->orient, 2); // the picture's print leaves the chosen orientation
}

TEST_F(PrintDialogTest, PrinterFailureInAListViewIsReportedAndTheReportGoesOn)
{
    auto d = chosen(ReportRules::Printer);
    ASSERT_TRUE(d->Setup());
    QWidget owner;
    printer->failing = true;
    d->zzz_printlistview(listView(&owner), 200);
    printer->failing = false;
    d->Output("next");
    ASSERT_EQ(boxes->calls.size(), 1u);
    EXPECT_EQ(boxes->calls[0].prompt, "An error was encountered trying to print: Error Number 482 - Printer error");
    EXPECT_EQ(boxes->calls[0].buttons, ui::vbOKOnly);
    EXPECT_EQ(printer->printed, (QStringList{"0|next|", "<EOL>"}));
}
