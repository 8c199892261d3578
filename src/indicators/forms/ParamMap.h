#pragma once
// The display-properties dialog of one inner parameter of a template ("Modify Parameter's
// display properties"): hides the parameter or shows it under a template parameter number with
// a name, a default value and an optimisation range. The opener (the Save Template Advanced
// dialog) gives it its rows through ParamMapParent and its row Sel, fills ParamNum with
// addNumbers, prepares the controls, sets graph, shows it modally and reads the controls back
// while it is hidden. Its rules are ParamMapRules.

#include "core/ui/Guarded.h"
#include "indicators/ParamMapRules.h"

#include <QDialog>

#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace corv {

// What the dialog reads of its opener: the rows of its parameter list in list order.
class ParamMapParent {
public:
    virtual ~ParamMapParent() = default;
    virtual std::vector<ParamMapRules::MapRow> mapRows() const = 0;
};

class ParamMap : public ui::Guarded<QDialog> {
public:
    static constexpr int kHelpContextID = 228;

    // Loads the dialog for row sel (1-based) of the opener's list.
    ParamMap(ParamMapParent* parent, int16_t sel, QWidget* owner = nullptr);
    ~ParamMap() override;

    // --- Members ---
    ParamMapParent* Parent = nullptr;
    int16_t Sel = 0;
    bool CancelFlag = true;
    QString InitParamNum;
    QWidget* graph = nullptr;

    // --- Controls ---
    QRadioButton* Hidden = nullptr;
    QRadioButton* NotHidden = nullptr;
    QComboBox* ParamNum = nullptr;
    QLabel* Label1[2] = {};
    QLineEdit* ParamName = nullptr;
    QListWidget* List1 = nullptr;
    QCheckBox* DefaultCheck = nullptr;
    QLabel* Default = nullptr;
    QPushButton* ModifyDefault = nullptr;
    QLabel* ParamSpaceLabel[2] = {};
    QLineEdit* ParamSpace[2] = {};
    QPushButton* OK = nullptr;
    QPushButton* Cancel = nullptr;
    QPushButton* Help = nullptr;

    // Adds the numbers "1" to "n" to ParamNum, leaving it without a selection.
    void addNumbers(int n);

    // --- Handlers ---
    void Hidden_Click();
    void NotHidden_Click();
    void DefaultCheck_Click();
    void ParamNum_Click();
    void ModifyDefault_Click();
    void OK_Click();
    void Cancel_Click();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void Form_Load();
    std::vector<ParamMapRules::MapRow> rows() const;
    size_t selIndex() const;
    void setRangeEnabled(bool enabled);
    void setRange(const ParamMapRules::RangeEnds& ends);
    static void paint(QWidget* w, const QColor& c);
    static void paintText(QWidget* w, const QColor& c);
};

} // namespace corv
