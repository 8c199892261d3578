#include "wizards/WizIndUserParams.h"

#include "core/err/ProcFrame.h"
#include "core/helpers/DialogPlacement.h"
#include "core/ui/Twips.h"
#include "indicators/DLLParamRules.h"
#include "indicators/FunctionCodes.h"
#include "indicators/forms/DLLParamForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

namespace corv::WizInd {

namespace {

using namespace DLLParamRules;

// The array form of the user-library call: one call with whole columns.
constexpr int16_t kArrayCallCode = 10000;

// The use named by a row text: an input when it holds "Input", else the first use whose row
// text it holds; -1 for none.
int useOf(const QString& text)
{
    for (int k = 0; k < int(uses().size()); ++k)
        if (text.contains(QLatin1String(uses()[size_t(k)].rowText)))
            return k;
    return -1;
}

// An input's name and value types from its texts.
void presetInput(DLLParamForm& f, const QString& useText, const QString& valueType)
{
    f.InputName->setText(innerText(useText));
    f.ValueType[0]->setChecked(valueType.contains(QLatin1String("Time Series")));
    if (valueType.contains(QLatin1String("Numeric Value"))) {
        f.ValueType[1]->setChecked(true);
        f.NumericValueCombo->setCurrentText(innerText(valueType));
    }
}

void chooseUse(DLLParamForm& f, int use, int n)
{
    f.Use[use]->setChecked(true);
    if (use != kInput)
        f.InputName->setText(QStringLiteral("Param #") + QString::number(n));
}

int chosenUse(const DLLParamForm& f)
{
    for (int k = 0; k < 5; ++k)
        if (f.Use[k]->isChecked())
            return k;
    return -1;
}

QString inputValueType(const DLLParamForm& f)
{
    return valueTypeText(f.ValueType[0]->isChecked(), f.ValueType[1]->isChecked(), f.NumericValueCombo->currentText());
}

} // namespace

void presetRow(DLLParamForm& f, const UserParamRow& row, int n, bool excel, bool output)
{
    if (!excel) {
        const int use = useOf(row.use);
        if (use >= 0)
            chooseUse(f, use, n);
        if (use == kInput)
            presetInput(f, row.use, row.valueType);
        f.DeclarationType->setCurrentText(row.declaration);
        return;
    }
    if (!output) {
        if (row.name.contains(QLatin1String("Input"))) {
            chooseUse(f, kInput, n);
            presetInput(f, row.name, row.valueType);
            f.SingleCell->setChecked(f.ValueType[1]->isChecked() && row.singleCell == QLatin1String("Yes"));
        } else if (row.name.contains(QLatin1String("Date"))) {
            chooseUse(f, kDate, n);
        }
    }
    f.StartRow->setText(row.startRow);
    f.Column->setText(row.column);
}

void writeBackRow(const DLLParamForm& f, UserParamRow& row, bool excel, bool output)
{
    const int use = chosenUse(f);
    if (!excel) {
        if (use >= 0)
            row.use = useRowText(use, f.InputName->text());
        row.declaration = f.DeclarationType->currentText();
        row.valueType = use == kInput ? inputValueType(f) : QString();
        return;
    }
    row.startRow = f.StartRow->text();
    row.column = columnText(f.Column->text());
    if (output)
        return;
    row.singleCell.clear();
    if (use == kInput) {
        row.name = useRowText(kInput, f.InputName->text());
        row.valueType = inputValueType(f);
        if (f.SingleCell->isChecked() && f.ValueType[1]->isChecked())
            row.singleCell = QStringLiteral("Yes");
    } else if (use == kDate) {
        row.name = QStringLiteral("Date");
        row.valueType.clear();
    }
}

void DLLModifyParam_Click(UserLibraryPage& page, int n)
{
    CORV_PROC("WizInd", "DLLModifyParam_Click");
    if (n < 1 || size_t(n) > page.rows.size())
        return;
    UserParamRow& row = page.rows[size_t(n - 1)];
    const bool excel = page.functionCode == QORTEX1::kExcelSheetCode;
    const bool output = excel && size_t(n) == page.rows.size();
    DLLParamForm f;
    if (page.window)
        f.move(page.window->pos() + QPoint(ui::twipsToPixelsX(240), ui::twipsToPixelsY(240)));
    if (excel) {
        if (output)
            f.SetupExcelOutput();
        else
            f.SetupExcelInput();
    } else {
        f.SetupDLL();
        f.Use[kNumberOfValues]->setEnabled(page.functionCode == kArrayCallCode);
    }
    presetRow(f, row, n, excel, output);
    f.exec();
    if (!f.CancelFlag) {
        page.editedRows.insert(n);
        writeBackRow(f, row, excel, output);
    }
    const auto host = QORTEX1::dialogPlacementHost();
    if (host && host->interactiveTutorChecked())
        host->SetTutor(page.helpTopic, page.window, 0, false);
}

} // namespace corv::WizInd
