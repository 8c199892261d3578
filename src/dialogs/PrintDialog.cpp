#include "dialogs/PrintDialog.h"

#include "core/err/Error.h"
#include "core/err/Guard.h"
#include "core/err/ProcFrame.h"
#include "core/helpers/DialogPlacement.h"
#include "core/platform/Folders.h"
#include "core/ui/Connect.h"
#include "core/ui/Cursor.h"
#include "core/ui/MessageBox.h"
#include "core/ui/Twips.h"
#include "dialogs/DialogSupport.h"
#include "dialogs/FileDialog.h"
#include "dialogs/HelpMod.h"
#include "dialogs/ReportRules.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>

namespace corv {

namespace {

using dialogs::boldSansSerif;

QRect tw(float left, float top, float width, float height)
{
    return dialogs::twipsRect(left, top, width, height);
}

template <class W>
W* make(QWidget* parent, const char* name, const QRect& r)
{
    auto* w = new W(parent);
    w->setObjectName(QString::fromLatin1(name));
    w->setGeometry(r);
    return w;
}

} // namespace

PrintDialog::PrintDialog(QWidget* parent)
    : ui::Guarded<QDialog>(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("PrintDialog"));
    setWindowTitle(QStringLiteral("Print"));
    setFixedSize(ui::twipsToPixelsX(6510), ui::twipsToPixelsY(3120));
    SSTab1 = make<QTabWidget>(this, "SSTab1", tw(120, 120, 4935, 2895));
    auto* setup = new QWidget;
    auto* selection = new QWidget;
    SSTab1->addTab(setup, QStringLiteral("&Setup"));
    SSTab1->addTab(selection, QStringLiteral("S&election"));

    Label2 = make<QLabel>(setup, "Label2", tw(240, 480 - 360, 4455, 255));
    Label2->setText(QStringLiteral("Select a destination"));
    Label2->setFont(boldSansSerif());
    const char* optionCaptions[] = {"&Printer:", "&File:", "C&lipboard"};
    const float optionTops[] = {840, 1680, 2160};
    for (int i = 0; i < 3; ++i) {
        SetupOption[size_t(i)] = make<QRadioButton>(setup, "SetupOption", tw(360, optionTops[i] - 360, 975, 252));
        SetupOption[size_t(i)]->setProperty("Index", i);
        SetupOption[size_t(i)]->setText(QString::fromLatin1(optionCaptions[i]));
    }
    PrinterList = make<QComboBox>(setup, "PrinterList", tw(1320, 840 - 360, 2295, 315));
    Properties = make<QPushButton>(setup, "Properties", tw(3720, 840 - 360, 1095, 315));
    Properties->setText(QStringLiteral("P&roperties ..."));
    Frame1 = make<QWidget>(setup, "Frame1", tw(600, 1200 - 360, 3972, 252));
    PrinterOrientation[0] = make<QRadioButton>(Frame1, "PrinterOrientation", tw(720, 0, 852, 192));
    PrinterOrientation[0]->setText(QStringLiteral("Por&trait"));
    PrinterOrientation[1] = make<QRadioButton>(Frame1, "PrinterOrientation", tw(1680, 0, 1092, 192));
    PrinterOrientation[1]->setText(QStringLiteral("L&andscape"));
    FileName = make<QLineEdit>(setup, "FileName", tw(1320, 1680 - 360, 2535, 288));
    Browse = make<QPushButton>(setup, "Browse", tw(3960, 1680 - 360, 852, 288));
    Browse->setText(QStringLiteral("&Browse ..."));
    Label1 = make<QLabel>(selection, "Label1", tw(240, 480 - 360, 4455, 255));
    Label1->setText(QStringLiteral("Select the items that you want to print."));
    Label1->setFont(boldSansSerif());
    List1 = make<QListWidget>(selection, "List1", tw(240, 720 - 360, 4455, 1860));
    OK = make<QPushButton>(this, "OK", tw(5160, 360, 1215, 372));
    OK->setText(QStringLiteral("&OK"));
    Cancel = make<QPushButton>(this, "Cancel", tw(5160, 840, 1215, 372));
    Cancel->setText(QStringLiteral("&Cancel"));
    Help = make<QPushButton>(this, "Help", tw(5160, 1680, 1215, 372));
    Help->setText(QStringLiteral("&Help"));
    OK->setDefault(true);
    for (QPushButton* b : {Cancel, Help, Properties, Browse})
        b->setAutoDefault(false);
    SetupOption[0]->setChecked(true);

    for (int i = 0; i < 3; ++i)
        ui::connect(SetupOption[size_t(i)], &QRadioButton::clicked, this, [this, i] { SetupOption_Click(i); });
    for (int i = 0; i < 2; ++i)
        ui::connect(PrinterOrientation[size_t(i)], &QRadioButton::clicked, this,
                    [this, i] { Orientation = int16_t(i + 1); });
    ui::connect(PrinterList, &QComboBox::activated, this, [](int index) { reportPrinter().selectPrinter(index); });
    ui::connect(Properties, &QPushButton::clicked, this, [this] { Properties_Click(); });
    ui::connect(Browse, &QPushButton::clicked, this, [this] { Browse_Click(); });
    ui::connect(SSTab1, &QTabWidget::currentChanged, this, [this](int tab) { SSTab1_Click(tab); });
    ui::connect(OK, &QPushButton::clicked, this, [this] { OK_Click(); });
    ui::connect(Cancel, &QPushButton::clicked, this, [this] { Cancel_Click(); });
    ui::connect(Help, &QPushButton::clicked, this, [this] {
        QORTEX1::FormSmartMove(this, helpContext_, chooser::mainWindow(), 0, true);
    });
    Form_Load();
}

void PrintDialog::Form_Load()
{
    CORV_PROC("PrintDialog", "Form_Load");
    err::ignoreErrors([this] {
        PrinterList->addItems(reportPrinter().printerNames());
        PrinterList->setCurrentText(reportPrinter().currentPrinter());
    });
    PrinterOrientation[1]->setChecked(true);
    Orientation = 2;
    FileName->setEnabled(false);
    Browse->setEnabled(false);
    helpContext_ = 223;
    QORTEX1::FormSmartMove(this, 223, chooser::mainWindow(), 0, false);
}

void PrintDialog::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!activated_) {
        activated_ = true;
        Form_Activate();
    }
}

void PrintDialog::Form_Activate()
{
    CORV_PROC("PrintDialog", "Form_Activate");
    for (const QString& s : std::as_const(SelectionList)) {
        auto* item = new QListWidgetItem(s, List1);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    for (int32_t p : SelectedList)
        if (p >= 1 && p <= List1->count())
            List1->item(p - 1)->setCheckState(Qt::Checked);
    if (PrinterList->count() == 0) {
        Properties->setEnabled(false);
        PrinterList->clear();
        PrinterList->setEnabled(false);
        PrinterOrientation[0]->setEnabled(false);
        PrinterOrientation[1]->setEnabled(false);
        SetupOption[1]->setChecked(true);
        SetupOption_Click(1);
        SetupOption[0]->setEnabled(false);
    }
    ui::setMousePointer(ui::vbDefault);
}

void PrintDialog::SetupOption_Click(int index)
{
    const bool printer = index == 0, file = index == 1;
    PrinterList->setEnabled(printer);
    PrinterOrientation[0]->setEnabled(printer);
    PrinterOrientation[1]->setEnabled(printer);
    Properties->setEnabled(printer);
    FileName->setEnabled(file);
    Browse->setEnabled(file);
}

void PrintDialog::Properties_Click()
{
    CORV_PROC("PrintDialog", "Properties_Click");
    ReportPrinter& p = reportPrinter();
    if (p.printSetup(this)) {
        p.followDefaultPrinter();
        PrinterList->setCurrentText(p.currentPrinter());
        const int16_t o = p.orientation();
        PrinterOrientation[o == 1 ? 0 : 1]->setChecked(true);
        Orientation = o == 1 ? 1 : 2;
    } else {
        err::ignoreErrors([&] { p.setOrientation(Orientation); });
    }
}

void PrintDialog::Browse_Click()
{
    CORV_PROC("PrintDialog", "Browse_Click");
    FileDialog chooser;
    const QString chosen = chooser.FileSaveAs(FileName->text(), QStringLiteral("txt"),
                                              QStringLiteral("Text File (*.txt)|*.txt|All Files (*.*)|*.*"), 0,
                                              platform::Folders::AppPath(), this, 189);
    if (!chosen.isEmpty())
        FileName->setText(chosen.toLower());
    ui::setMousePointer(ui::vbDefault);
}

void PrintDialog::SSTab1_Click(int tab)
{
    helpContext_ = tab == 0 ? 223 : TutorTopic;
    if (auto host = QORTEX1::dialogPlacementHost())
        host->SetTutor(helpContext_, isVisible() ? this : host->mainWindow(), 0, false);
}

void PrintDialog::closeTutor()
{
    if (!chooser::tutorChecked())
        HelpMod::UnloadTutor(false);
}

void PrintDialog::OK_Click()
{
    CORV_PROC("PrintDialog", "OK_Click");
    std::vector<int32_t> ticked;
    for (int i = 0; i < List1->count(); ++i)
        if (List1->item(i)->checkState() == Qt::Checked)
            ticked.push_back(i + 1);
    const QString refusal = ReportRules::okCheck(int(ticked.size()), destination(), AllowMultipleSelectionToFile,
                                                 AllowMultipleSelectionToClipboard);
    if (!refusal.isEmpty()) {
        ui::MsgBox(refusal, ui::vbExclamation, windowTitle());
        SSTab1->setCurrentIndex(1);
        return;
    }
    CancelFlag = false;
    SelectedList = ticked;
    err::ignoreErrors([this] { reportPrinter().setOrientation(Orientation); });
    hide();
    done(QDialog::Accepted);
    closeTutor();
}

void PrintDialog::Cancel_Click()
{
    CancelFlag = true;
    hide();
    done(QDialog::Rejected);
    closeTutor();
}

void PrintDialog::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        Cancel->click();
        return;
    }
    QDialog::keyPressEvent(e);
}

void PrintDialog::showModal()
{
    dialogs::execModal(*this, [this] { Cancel->click(); });
}

int PrintDialog::destination() const
{
    for (int i = 0; i < 3; ++i)
        if (SetupOption[size_t(i)]->isChecked())
            return i;
    return ReportRules::Printer;
}

bool PrintDialog::Setup()
{
    CORV_PROC("PrintDialog", "Setup");
    switch (destination()) {
    case ReportRules::TextFile:
        if (!filenum.open(FileName->text())) {
            ui::MsgBox(ReportRules::cannotWriteMessage(FileName->text()), ui::vbExclamation, QStringLiteral("Print"));
            return false;
        }
        break;
    case ReportRules::Clipboard:
        ClipboardText.clear();
        break;
    default:
        break;
    }
    return true;
}

void PrintDialog::ChangeFont(const QString& FontName)
{
    if (destination() == ReportRules::Printer)
        err::ignoreErrors([&] { reportPrinter().setFontName(FontName); });
}

void PrintDialog::ChangeUnderline(bool Underline)
{
    if (destination() == ReportRules::Printer)
        err::ignoreErrors([&] { reportPrinter().setUnderline(Underline); });
}

void PrintDialog::ChangeFontSize(int16_t size)
{
    if (destination() == ReportRules::Printer)
        err::ignoreErrors([&] { reportPrinter().setFontSize(size); });
}

void PrintDialog::Output(const QString& text)
{
    err::ignoreErrors([&] {
        switch (destination()) {
        case ReportRules::Printer:
            reportPrinter().print(text, true);
            break;
        case ReportRules::TextFile:
            filenum.writeLine(text);
            break;
        default:
            ClipboardText += ReportRules::clipboardLine(text);
            break;
        }
    });
}

void PrintDialog::EndDocument()
{
    err::ignoreErrors([&] {
        switch (destination()) {
        case ReportRules::Printer:
            reportPrinter().endDoc();
            break;
        case ReportRules::TextFile:
            filenum.close();
            break;
        default:
            QApplication::clipboard()->clear();
            QApplication::clipboard()->setText(ClipboardText);
            break;
        }
    });
}

void PrintDialog::zzz_printlistview(QTreeWidget* lstview, int16_t columns)
{
    CORV_PROC("PrintDialog", "zzz_printlistview");
    ReportRules::Table t;
    const QTreeWidgetItem* header = lstview->headerItem();
    for (int j = 0; j < lstview->columnCount(); ++j)
        t.headings << header->text(j);
    for (int i = 0; i < lstview->topLevelItemCount(); ++i) {
        QStringList cells;
        for (int j = 0; j < lstview->columnCount(); ++j)
            cells << lstview->topLevelItem(i)->text(j);
        t.rows.push_back(cells);
    }
    if (destination() != ReportRules::Printer) {
        for (const QString& line : ReportRules::textLines(t, columns))
            Output(line);
        return;
    }
    try {
        ReportPrinter& p = reportPrinter();
        const std::vector<double> widths =
            ReportRules::columnWidths(t, columns, [&p](const QString& s) { return p.textWidth(s); });
        const double spacing = p.textWidth(QStringLiteral("    "));
        const int n = int(widths.size());
        auto printRow = [&](const QStringList& cells) {
            for (int j = 0; j < n; ++j) {
                const double oldx = p.currentX();
                p.print(j < cells.size() ? cells[j] : QString(), false);
                if (j < n - 1)
                    p.setCurrentX(oldx + widths[size_t(j)] + spacing);
            }
            p.print(QString(), true);
        };
        p.setUnderline(true);
        printRow(t.headings);
        p.setUnderline(false);
        for (const QStringList& row : t.rows)
            printRow(row);
    } catch (...) {
        const err::ErrorFacts facts = err::factsOfCurrentException();
        ui::MsgBox(QStringLiteral("An error was encountered trying to print: Error Number ") +
                       QString::number(facts.number) + QStringLiteral(" - ") + facts.description,
                   ui::vbOKOnly, QString());
    }
}

void PrintDialog::zzz_print_list(QListWidget* list)
{
    for (int i = 0; i < list->count(); ++i)
        Output(list->item(i)->text());
}

void PrintDialog::zzz_print_graph(ReportChart* SelectedForm)
{
    CORV_PROC("PrintDialog", "zzz_print_graph");
    switch (destination()) {
    case ReportRules::Printer:
        SelectedForm->PrintImage();
        err::ignoreErrors([this] { reportPrinter().setOrientation(Orientation); });
        break;
    case ReportRules::TextFile:
        SelectedForm->ExportImage(false, 16510, 10160, FileName->text());
        break;
    default:
        SelectedForm->ExportImage(false, 16510, 10160, QString());
        break;
    }
}

void PrintDialog::zzz_print_grid(ReportChart* SelectedForm, int16_t gridnumber)
{
    CORV_PROC("PrintDialog", "zzz_print_grid");
    switch (destination()) {
    case ReportRules::Printer:
        SelectedForm->ExportView(gridnumber, 4, QString(), nullptr);
        break;
    case ReportRules::TextFile:
        SelectedForm->ExportView(gridnumber, 2, FileName->text(), &filenum);
        break;
    default:
        SelectedForm->ExportView(gridnumber, 2, QString(), nullptr);
        ClipboardText += QApplication::clipboard()->text();
        break;
    }
}

} // namespace corv
