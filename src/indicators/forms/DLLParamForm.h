#pragma once
// The Modify Parameter dialog of a user-defined indicator: edits one row of the indicator
// wizard's parameter list, either one routine parameter of a user library (SetupDLL) or one
// input (SetupExcelInput) or the output (SetupExcelOutput) of a worksheet indicator.
//
// The caller creates it (Form_Load fills the lists), calls one set-up operation, presets the
// controls, shows it modally and, once OK or Cancel hid it, reads CancelFlag and the controls
// before deleting it. Its texts, codes and checks are DLLParamRules.

#include "core/ui/Guarded.h"

#include <QDialog>

#include <cstdint>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace corv {

class DLLParamForm : public ui::Guarded<QDialog> {
public:
    static constexpr int32_t kUserLibraryHelp = 314;
    static constexpr int32_t kExcelInputHelp = 43;
    static constexpr int32_t kExcelOutputHelp = 44;

    explicit DLLParamForm(QWidget* parent = nullptr);
    ~DLLParamForm() override;

    // --- Set-up operations (one per edit) ---
    void SetupExcelInput();
    void SetupDLL();
    void SetupExcelOutput();

    bool CancelFlag = false;

    // --- Controls (Label1 index 4 does not exist) ---
    QLabel* Label1[6] = {};
    QComboBox* DeclarationType = nullptr;
    QLineEdit* Column = nullptr;
    QLineEdit* StartRow = nullptr;
    QRadioButton* Use[5] = {};
    QLineEdit* InputName = nullptr;
    QCheckBox* ValueType[2] = {};
    QComboBox* NumericValueCombo = nullptr;
    QCheckBox* SingleCell = nullptr;
    QPushButton* OK = nullptr;
    QPushButton* Cancel = nullptr;
    QPushButton* Help = nullptr;

    // --- Handlers ---
    void Form_Load();
    void OK_Click();
    void Cancel_Click();
    void Help_Click();
    void Use_Click(int Index);
    void ValueType_Click(int Index);

    // The help topic of the mode set up.
    int32_t helpTopic() const { return helpTopic_; }

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void reject() override;

private:
    // Column and start row with their labels at the top, shown.
    void showCellPlace();
    void moveTo(QWidget* w, double left, double top);
    void setHeightTwips(double height);
    void moveButtons(double top);
    void place();
    int32_t helpTopic_ = kUserLibraryHelp;
};

} // namespace corv
