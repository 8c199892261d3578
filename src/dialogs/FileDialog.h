#pragma once
// The shared chooser form: the folder chooser and the "Change Category" list.
//
// Every operation works on a freshly made form (the caller makes one per call). The form keeps
// the controls of every mode and shows only those of the mode in use; the rules of layout and
// placement are the plain functions of ChooserRules.h.

#include "core/ui/Guarded.h"

#include <QDialog>
#include <QStringList>

#include <cstdint>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace corv {

class FileDialog : public ui::Guarded<QDialog> {
public:
    explicit FileDialog(QWidget* parent = nullptr);

    // Lets the user pick a folder; "" on Cancel. The form itself is never shown.
    QString SelectDirectory(const QString& UserDirections);
    // Shows the category list with `current_category` preselected; the chosen code, -2 on Cancel.
    int16_t GetCategory(int16_t current_category);
    // Save As and Open dialogs placed over the main window, with a Help button at the topic; ""
    // on Cancel. Filters are display texts and patterns separated by "|".
    QString FileSaveAs(const QString& FileName, const QString& defaultExt, const QString& filter,
                       int16_t filterindex, const QString& initdir, QWidget* ParentForm, int32_t HelpTopic);
    QString FileOpen(const QString& initdir, const QString& defaultExt, const QString& filter,
                     int16_t filterindex, QWidget* ParentForm, bool multiselect);
    // The printer set-up; true when the user confirmed.
    bool PrintDialog(int32_t parenthwnd);
    // Open with several files for the main window's File > Open; filters in NUL-separated pairs.
    static QString FileOpenAPI(const QString& initdir, const QString& defaultExt, const QString& filter,
                               int16_t filterindex, QWidget* ParentForm);
    // Save As in plain mode, or in check-box mode ("Save data in chart", the program's own
    // replace question) for charts.
    static QString FileSaveAsAPI(const QString& FileName, const QString& defaultExt, const QString& filter,
                                 int16_t filterindex, const QString& initdir, QWidget* ParentForm,
                                 int32_t HelpTopic, bool& SaveDataInChart, bool ShowDataSavedFlag);
    static int32_t FARPROC(int32_t pfn) { return pfn; }

    // Asks for a template's name and folder below `pathname` (new folders may be added) and
    // answers the template file's full path; "" on Cancel. The caller writes the template.
    QString SaveTemplate(const QString& FileName, const QString& pathname, const QString& extension,
                         const QString& captn, int32_t helpcontextid);
    // True (after its message) when the name holds a character that file names cannot hold.
    bool zzz_InvalidFileName_Check(const QString& FileName, const QString& createdname);

    // Kept for old callers: no effect.
    QString zzzold_DirOpen() { return {}; }

    // Size of the form in twips; the layout rule runs on every change.
    void setSizeTwips(float width, float height);
    float leftTwips() const;
    int helpContextId() const { return helpContext_; }

    QPushButton* Command1 = nullptr; // OK
    QPushButton* Command2 = nullptr; // Cancel
    QPushButton* Command3 = nullptr; // Help
    QPushButton* Command4 = nullptr; // New Folder
    QLabel* Label3 = nullptr;
    QListWidget* List1 = nullptr;
    QLineEdit* Text1 = nullptr;
    QLabel* CreateIn_Label = nullptr;
    QTreeWidget* TreeView1 = nullptr;

    bool okflag = false;
    float tutorialleft = 0;
    QStringList newfolders;

protected:
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

    // Places the form beside the main window or the tutor and shows the tutor topic.
    void placeForm(int topic);
    // Shows the form modally; on a display nobody looks at it cancels by itself after a while.
    void showModal();
    // Height in twips of a caption-bar button.
    float captionButtonTwips() const;

private:
    // Places the hidden form where the dialog is to open and shows the tutor beside it.
    void placeCommonDialog(bool printer, int topic, QWidget* tutorForm);
    QString runFileDialog(bool save, const QString& FileName, const QString& defaultExt,
                          const QString& filter, int16_t filterindex, const QString& initdir,
                          int topic, bool multiselect, const char* chosenStep, const char* cancelStep);
    void Command4_Click();
    void TreeView1_Click();
    // The relative path of a node of the template tree ("" for the root).
    QString relativePath(const QTreeWidgetItem* node) const;
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void formKeyDown(int key, Qt::KeyboardModifiers modifiers);

    int helpContext_ = 0;
};

// The chooser's help and tutor calls, through the dialog placement host (nothing without one).
namespace chooser {
void setHelp(int topic);
void setTutor(int topic);
bool tutorChecked();
QWidget* mainWindow();
} // namespace chooser

} // namespace corv
