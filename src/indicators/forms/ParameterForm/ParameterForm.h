#pragma once
// The "Edit Parameter" dialog (least form): chooses one parameter value, either a number typed
// into its value box or one data series of the chart. The caller sets the members of the first
// block, calls Show(1) (modal) and reads CancelFlag, resultnumeric, numericresult and Result.
// The chart offers its data series through dataCollection(); what the full dialog adds (the
// tree of chart outputs, several choices, optimisation links) is not here.

#include "core/rt/KeyedList.h"
#include "core/ui/Guarded.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace corv {

class OutputObject;

class ParameterForm : public ui::Guarded<QDialog> {
public:
    explicit ParameterForm(QWidget* parent = nullptr);
    ~ParameterForm() override;

    // The data series a chart window offers as inputs (its data catalogue); installed by the
    // chart side, empty when none is installed.
    using DataCollection = std::function<std::vector<std::shared_ptr<OutputObject>>(QWidget* graph)>;
    static DataCollection& dataCollection();

    // --- Set before Show ---
    int16_t paramcode = 0;
    bool resultnumeric = false;
    float numericresult = 0;
    QString result2;
    QWidget* alignform = nullptr;
    bool MultiSelectFlag = false;
    bool ReturnCollection = false;
    QWidget* graph = nullptr;
    QString Caption;

    // --- Read after Show ---
    bool CancelFlag = true;
    // With ReturnCollection: entry 1 is a collection of the chosen series' output references.
    rt::Collection Result;

    // Shows the dialog; style 1 is modal and returns when it is hidden.
    void Show(int style);

    // --- Controls ---
    QLabel* ValueLabel = nullptr;
    QLineEdit* Value = nullptr;
    QLabel* SeriesLabel = nullptr;
    QListWidget* Series = nullptr;
    QPushButton* OK = nullptr;
    QPushButton* Cancel = nullptr;

    void OK_Click();
    void Cancel_Click();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void Form_Load();
    std::vector<std::shared_ptr<OutputObject>> offered_;
};

} // namespace corv
