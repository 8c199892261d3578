#include "indicators/forms/DLLParamForm.h"

#include "core/err/ProcFrame.h"
#include "core/helpers/DialogPlacement.h"
#include "core/ui/Connect.h"
#include "core/ui/MessageBox.h"
#include "indicators/DLLParamRules.h"
#include "indicators/forms/DialogWidgets.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace corv {

using forms::captioned;
using forms::make;

namespace {

constexpr double kWidth = 5385;
constexpr const char* const kUserLibraryCaption = "Modify DLL Parameter";
constexpr const char* const kExcelInputCaption = "Modify Excel Input";
constexpr const char* const kExcelOutputCaption = "Modify Excel Output";

QFont boldFont()
{
    QFont bold(QStringLiteral("MS Sans Serif"));
    bold.setPointSizeF(8.25);
    bold.setBold(true);
    return bold;
}

} // namespace

DLLParamForm::DLLParamForm(QWidget* parent) : ui::Guarded<QDialog>(parent)
{
    setObjectName(QStringLiteral("DLLParamForm"));
    setWindowTitle(QString::fromLatin1(kUserLibraryCaption));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(ui::twipsToPixelsX(kWidth), ui::twipsToPixelsY(4620));

    const struct {
        int index;
        const char* text;
        double l, t, w, h;
    } labels[] = {
        {5, "How does the DLL expect this parameter to be passed?", 240, 120, 5055, 255},
        {1, "Declaration &Type:", 360, 360, 1335, 255},
        {2, "Co&lumn:", 360, 600, 615, 255},
        {3, "Start &Row:", 2520, 600, 855, 255},
        {0, "How should Corvane Trader utilize the parameter?", 240, 960, 4575, 255},
    };
    for (const auto& l : labels) {
        Label1[l.index] = captioned<QLabel>(this, "Label1", l.text, l.l, l.t, l.w, l.h);
        Label1[l.index]->setProperty("Index", l.index);
    }
    Label1[5]->setFont(boldFont());
    Label1[0]->setFont(boldFont());
    DeclarationType = make<QComboBox>(this, "DeclarationType", 1680, 360, 3015, 315);
    Column = make<QLineEdit>(this, "Column", 1080, 600, 735, 285);
    StartRow = make<QLineEdit>(this, "StartRow", 3360, 600, 735, 285);
    Label1[1]->setBuddy(DeclarationType);
    Label1[2]->setBuddy(Column);
    Label1[3]->setBuddy(StartRow);
    for (QWidget* w : {static_cast<QWidget*>(Label1[2]), static_cast<QWidget*>(Column),
                       static_cast<QWidget*>(Label1[3]), static_cast<QWidget*>(StartRow)})
        w->hide();

    const struct {
        double t, w;
    } useGeometry[5] = {{1200, 2415}, {2520, 2055}, {2880, 3975}, {3240, 1335}, {3600, 1815}};
    auto* useGroup = new QButtonGroup(this);
    for (int k = 0; k < 5; ++k) {
        Use[k] = captioned<QRadioButton>(this, "Use", DLLParamRules::uses()[size_t(k)].caption, 360, useGeometry[k].t,
                                         useGeometry[k].w, 255);
        Use[k]->setProperty("Index", k);
        useGroup->addButton(Use[k], k);
        ui::connect(Use[k], &QRadioButton::toggled, this, [this, k](bool on) {
            if (on)
                Use_Click(k);
        });
    }
    InputName = make<QLineEdit>(this, "InputName", 2760, 1200, 1935, 285);
    ValueType[0] = captioned<QCheckBox>(this, "ValueType", "Time &Series (i.e. Close/Volume/Indicators)", 720, 1500,
                                        3375, 255);
    ValueType[1] = captioned<QCheckBox>(this, "ValueType", "&Numeric Value (i.e. 5/-10/4.53/0) of type:", 720, 1800,
                                        3255, 255);
    for (int k = 0; k < 2; ++k) {
        ValueType[k]->setProperty("Index", k);
        ui::connect(ValueType[k], &QCheckBox::toggled, this, [this, k] { ValueType_Click(k); });
    }
    NumericValueCombo = make<QComboBox>(this, "NumericValueCombo", 1200, 2040, 3495, 315);
    SingleCell = captioned<QCheckBox>(this, "SingleCell", "Ins&ert in single cell only", 1200, 2400, 2055, 255);
    SingleCell->setEnabled(false);
    SingleCell->hide();

    OK = captioned<QPushButton>(this, "OK", "&OK", 240, 4080, 1575, 375);
    OK->setDefault(true);
    Cancel = captioned<QPushButton>(this, "Cancel", "&Cancel", 1920, 4080, 1575, 375);
    Help = captioned<QPushButton>(this, "Help", "&Help", 3600, 4080, 1575, 375);
    ui::connect(OK, &QPushButton::clicked, this, [this] { OK_Click(); });
    ui::connect(Cancel, &QPushButton::clicked, this, [this] { Cancel_Click(); });
    ui::connect(Help, &QPushButton::clicked, this, [this] { Help_Click(); });

    Form_Load();
}

DLLParamForm::~DLLParamForm() = default;

void DLLParamForm::Form_Load()
{
    CORV_PROC("DLLParamForm", "Form_Load");
    for (const auto& d : DLLParamRules::declarationTypes())
        DeclarationType->addItem(QString::fromLatin1(d.text));
    DeclarationType->setCurrentIndex(-1);
    for (const auto& r : DLLParamRules::valueRanges())
        NumericValueCombo->addItem(QString::fromLatin1(r.text));
    NumericValueCombo->setCurrentIndex(0);
    NumericValueCombo->setEnabled(false);
    CancelFlag = false;
}

void DLLParamForm::moveTo(QWidget* w, double left, double top)
{
    w->move(ui::twipsToPixelsX(left), ui::twipsToPixelsY(top));
}

void DLLParamForm::setHeightTwips(double height)
{
    setFixedSize(ui::twipsToPixelsX(kWidth), ui::twipsToPixelsY(height));
}

void DLLParamForm::moveButtons(double top)
{
    moveTo(OK, 240, top);
    moveTo(Cancel, 1920, top);
    moveTo(Help, 3600, top);
}

void DLLParamForm::place()
{
    QORTEX1::FormSmartMove(this, helpTopic_, nullptr, 0, false);
}

void DLLParamForm::showCellPlace()
{
    moveTo(Label1[2], 360, 360);
    moveTo(Column, 1080, 360);
    moveTo(Label1[3], 2520, 360);
    moveTo(StartRow, 3360, 360);
    for (QWidget* w : {static_cast<QWidget*>(Label1[2]), static_cast<QWidget*>(Column),
                       static_cast<QWidget*>(Label1[3]), static_cast<QWidget*>(StartRow)})
        w->show();
    Label1[1]->hide();
    DeclarationType->hide();
    for (int k : {1, 2, 4})
        Use[k]->hide();
}

void DLLParamForm::SetupExcelInput()
{
    CORV_PROC("DLLParamForm", "SetupExcelInput");
    setWindowTitle(QString::fromLatin1(kExcelInputCaption));
    Label1[5]->setText(QStringLiteral("Where should Corvane Trader get the input from?"));
    showCellPlace();
    SingleCell->show();
    moveTo(Use[3], 360, 2760);
    moveButtons(3120);
    setHeightTwips(3975);
    Label1[0]->setText(QStringLiteral("How should Corvane Trader setup the input?"));
    helpTopic_ = kExcelInputHelp;
    place();
}

void DLLParamForm::SetupDLL()
{
    CORV_PROC("DLLParamForm", "SetupDLL");
    helpTopic_ = kUserLibraryHelp;
    place();
}

void DLLParamForm::SetupExcelOutput()
{
    CORV_PROC("DLLParamForm", "SetupExcelOutput");
    setWindowTitle(QString::fromLatin1(kExcelOutputCaption));
    Label1[5]->setText(QStringLiteral("Where should Corvane Trader get the output from?"));
    showCellPlace();
    SingleCell->hide();
    Use[3]->hide();
    moveButtons(960);
    setHeightTwips(1815);
    Label1[0]->hide();
    for (QWidget* w : {static_cast<QWidget*>(Use[0]), static_cast<QWidget*>(InputName),
                       static_cast<QWidget*>(ValueType[0]), static_cast<QWidget*>(ValueType[1]),
                       static_cast<QWidget*>(NumericValueCombo)})
        w->hide();
    helpTopic_ = kExcelOutputHelp;
    place();
}

void DLLParamForm::Use_Click(int Index)
{
    const bool input = Index == DLLParamRules::kInput;
    ValueType[0]->setEnabled(input);
    ValueType[1]->setEnabled(input);
    InputName->setEnabled(input);
    const bool number = input && ValueType[1]->isChecked();
    NumericValueCombo->setEnabled(number);
    SingleCell->setEnabled(number);
}

void DLLParamForm::ValueType_Click(int)
{
    const bool number = ValueType[1]->isChecked();
    NumericValueCombo->setEnabled(number);
    SingleCell->setEnabled(number);
}

void DLLParamForm::OK_Click()
{
    CORV_PROC("DLLParamForm", "OK_Click");
    DLLParamRules::Entries e;
    const QString caption = windowTitle();
    e.mode = caption == QLatin1String(kUserLibraryCaption) ? DLLParamRules::Mode::UserLibrary
             : caption == QLatin1String(kExcelInputCaption) ? DLLParamRules::Mode::ExcelInput
                                                             : DLLParamRules::Mode::ExcelOutput;
    for (int k = 0; k < 5; ++k)
        if (Use[k]->isChecked())
            e.use = k;
    e.inputName = InputName->text();
    e.series = ValueType[0]->isChecked();
    e.number = ValueType[1]->isChecked();
    e.declaration = DeclarationType->currentText();
    e.numberOfValuesAllowed = Use[DLLParamRules::kNumberOfValues]->isEnabled();
    e.startRow = StartRow->text();
    e.column = Column->text();
    const QString message = DLLParamRules::checkEntries(e);
    if (!message.isEmpty()) {
        ui::MsgBox(message, ui::vbOKOnly, QStringLiteral("Modify Parameter"));
        return;
    }
    CancelFlag = false;
    hide();
}

void DLLParamForm::Cancel_Click()
{
    CancelFlag = true;
    hide();
}

void DLLParamForm::Help_Click()
{
    QORTEX1::FormSmartMove(this, helpTopic_, nullptr, 0, true);
}

void DLLParamForm::reject()
{
    Cancel_Click();
    QDialog::reject();
}

void DLLParamForm::keyPressEvent(QKeyEvent* e)
{
    CORV_PROC("DLLParamForm", "Form_KeyDown");
    if (!forms::dialogKey(e, [this] { reject(); }))
        QDialog::keyPressEvent(e);
}

} // namespace corv
