#pragma once
// LEAST FORM of the indicator wizard's user-library page: the parameter list of a user-defined
// indicator (a user-library routine or a worksheet) as rows of texts, and its Modify Parameter
// button, which edits the selected row through the Modify Parameter dialog. The rest of the
// indicator wizard (its pages, the row list widget, turning the rows into the indicator) comes
// with the wizard itself.

#include <QString>

#include <cstdint>
#include <set>
#include <vector>

class QWidget;

namespace corv {
class DLLParamForm;
}

namespace corv::WizInd {

// One row of the parameter list. A user-library row uses `use`, `declaration` and `valueType`;
// a worksheet row `name`, `valueType`, `singleCell`, `startRow` and `column` (its last row, the
// output, only the last two).
struct UserParamRow {
    QString use;         // "Input(Close)", "Output", "# of Bars", "Date", "Ignore"
    QString declaration; // "ByRef Single (float *)", ...
    QString name;        // "Input(Close)" or "Date"
    QString valueType;   // "Time Series", "Numeric Value(Integer)", both joined by " or ", or ""
    QString singleCell;  // "Yes" or ""
    QString startRow;
    QString column;
};

struct UserLibraryPage {
    QWidget* window = nullptr; // the wizard window
    int16_t functionCode = 0;  // catalogue function code of the indicator being defined
    int32_t helpTopic = 0;     // the page's tutor topic
    std::vector<UserParamRow> rows;
    std::set<int> editedRows; // 1-based
};

// Edits row n (1-based) in the dialog; an OK writes the row back and marks it edited.
void DLLModifyParam_Click(UserLibraryPage& page, int n);

// The dialog's controls preset from row n, and the row written back from them.
void presetRow(DLLParamForm& f, const UserParamRow& row, int n, bool excel, bool output);
void writeBackRow(const DLLParamForm& f, UserParamRow& row, bool excel, bool output);

} // namespace corv::WizInd
