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

namespace corv {

class FileDialog : public ui::Guarded<QDialog> {
public:
    explicit FileDialog(QWidget* parent = nullptr);

    // Lets the user pick a folder; "" on Cancel. The form itself is never shown.
    QString SelectDirectory(const QString& UserDirections);
    // Shows the category list with `current_category` preselected; the chosen code, -2 on Cancel.
    int16_t GetCategory(int16_t current_category);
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
