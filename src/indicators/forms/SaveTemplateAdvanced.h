#pragma once
// The Save Template Advanced dialog: the template's password, help file and topic, and how each
// inner parameter of the custom indicator is offered to the template's users (hidden, or under
// a template parameter number with a name, a default and a range). The caller sets alignform,
// SObject (a copy of its record), IObject, MappingChanged and graph, shows it modally, reads
// CancelFlag, SObject and MappingChanged while it is hidden and then deletes it. Its rules are
// SaveTemplateAdvancedRules; "&Modify" opens ParamMap on the selected row.

#include "core/rt/KeyedList.h"
#include "core/ui/Guarded.h"
#include "indicators/SaveTemplateAdvancedRules.h"
#include "indicators/forms/ParamMap.h"

#include <QDialog>

#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QTreeWidget;

namespace corv {

class IndicatorObject;
class SaveObject;

class SaveTemplateAdvanced : public ui::Guarded<QDialog>, public ParamMapParent {
public:
    static constexpr int kHelpContextID = 207;

    explicit SaveTemplateAdvanced(QWidget* parent = nullptr);
    ~SaveTemplateAdvanced() override;

    // The file-open dialog of Browse: (initial folder, filter text "name|pattern|...") -> the
    // chosen path, empty when cancelled. Tests replace it.
    using FileOpen = std::function<QString(QWidget* owner, const QString& initDir, const QString& filter)>;
    static FileOpen& fileOpen();

    // --- Members set and read by the caller ---
    bool CancelFlag = true;
    bool MappingChanged = false;
    double init_width = 0;
    double init_height = 0;
    QWidget* alignform = nullptr;
    QWidget* graph = nullptr;
    std::shared_ptr<SaveObject> SObject;
    std::shared_ptr<IndicatorObject> IObject;
    rt::Collection ParameterCodes;

    // --- Controls ---
    QLabel* Label1[5] = {};
    QCheckBox* UsePassword = nullptr;
    QLineEdit* Password = nullptr;
    QCheckBox* UseHelpFile = nullptr;
    QLineEdit* HelpFile = nullptr;
    QPushButton* Browse = nullptr;
    QLineEdit* HelpFileTopic = nullptr;
    QTreeWidget* ListView1 = nullptr;
    QPushButton* ModifyParam = nullptr;
    QPushButton* OK = nullptr;
    QPushButton* Cancel = nullptr;
    QPushButton* Help = nullptr;
    QStatusBar* StatusBar1 = nullptr;

    // --- Handlers ---
    void Form_Load();
    void UsePassword_Click();
    void UseHelpFile_Click();
    void Browse_Click();
    void ListView1_ColumnClick(int column);
    void ModifyParam_Click();
    void OK_Click();
    void Cancel_Click();

    // The rows of the list in list order (ParamMapParent).
    std::vector<ParamMapRules::MapRow> mapRows() const override;
    std::vector<SaveTemplateAdvancedRules::ListRow> listRows() const;

protected:
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void Form_Unload();
    void writeRows(const std::vector<SaveTemplateAdvancedRules::ListRow>& rows);
    SaveTemplateAdvancedRules::OptionsState options() const;
    bool loaded_ = false;
    int sortColumn_ = -1;
    bool sortAscending_ = true;
};

} // namespace corv
