#pragma once
// The Save Template dialog: names a custom indicator built in the indicator wizard, files it as
// a template and registers it with the known templates; also modifies an existing template.
// The caller sets SObject, IObject, alignform and graph, shows it modally, reads CancelFlag and
// ReconstructOriginal while it is hidden and then deletes it. Its rules are SaveTemplateRules.

#include "core/ui/Guarded.h"

#include <QDialog>

#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace corv {

class IndicatorObject;
class SaveObject;

class SaveTemplate : public ui::Guarded<QDialog> {
public:
    static constexpr int kHelpContextID = 206;

    explicit SaveTemplate(QWidget* parent = nullptr);
    ~SaveTemplate() override;

    // --- Members set and read by the caller ---
    std::shared_ptr<SaveObject> SObject;
    std::shared_ptr<IndicatorObject> IObject;
    bool CancelFlag = true;
    bool ReconstructOriginal = false;
    bool MappingChanged = false;
    QWidget* alignform = nullptr;
    QWidget* graph = nullptr;
    // Whether the main window offers new trading strategies (their categories are listed then).
    bool tradingStrategiesEnabled = true;

    // --- Controls ---
    QLabel* Label1[5] = {};
    QLineEdit* LocalName = nullptr;
    QComboBox* Category = nullptr;
    QLabel* Indicator_Formula = nullptr;
    QPushButton* ReconstructIndicator = nullptr;
    QPushButton* OK = nullptr;
    QPushButton* Cancel = nullptr;
    QPushButton* Help = nullptr;
    QPushButton* Advanced = nullptr;

    // --- Handlers ---
    void Form_Load();
    void OK_Click();
    void Cancel_Click();
    void Advanced_Click();
    void ReconstructIndicator_Click();

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void Form_Activate();
    double textWidthTwips(const QString& text) const;
    bool loaded_ = false;
};

} // namespace corv
